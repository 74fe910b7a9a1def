#pragma once
// What the two credit memo windows share: the save's checks in their order
// and the save itself with its refusals told.
#include <QString>
#include <optional>

#include "payables/processing/CreditMemoSave.h"
#include "platform/runtime/Currency.h"

namespace orv::processing {

// The fields the checks read.
struct MemoFormFields {
  QString number;     // the number box, trimmed
  QString firstCode;  // the account of the first line, trimmed
  QString vendorID;   // trimmed
  int typeIndex = 0;  // 0: the blank item
  int termsIndex = 0;
  Currency debits, credits;  // every line, with or without an account
};

// A refused check: its message, whether it is told as information, and
// where the focus goes.
struct MemoFormRefusal {
  enum Focus { Stay, Accounts, Vendor };
  QString text;
  bool notice = false;
  Focus focus = Stay;
};

// The first check the fields fail, in the order the clerk is told.
std::optional<MemoFormRefusal> memoFormRefusal(const MemoFormFields& f);

// Saves the memo through saveCreditMemo under the form's error handling;
// a refusal is told. Answers the number stored, or none.
std::optional<QString> saveMemoFromForm(const QString& formName, const CreditMemoEntry& entry);

}  // namespace orv::processing
