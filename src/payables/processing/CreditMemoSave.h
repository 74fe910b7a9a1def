#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "payables/VoucherSave.h"
#include "payables/data/Payables.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// Credit memos: payables headers numbered "CM" with a negative amount, their
// journal lines and the supplier documents they list. Both memo windows
// (the manual one and the one built from a return to a supplier) hand the
// memo to saveCreditMemo, which writes it in one transaction. Nothing here
// shows anything: a refusal is thrown as payables::VoucherRefusal, a
// failure as AppError; either way nothing stays written and no number is
// used up.
namespace orv::processing {

// One journal line; lines without an account are not written (an amount
// without one is refused).
struct CreditMemoLine {
  QString code;
  QString dept;
  QString description;
  Currency debit;
  Currency credit;
  qint16 seqNo = 0;  // its grid row; gaps are kept
};

// One supplier document listed on the memo (rows without an invoice, RR and
// PO number are not written).
struct CreditMemoDocument {
  qint16 seqNo = 0;
  QString invoice;  // up to 40 characters are stored
  QString rr;
  QString po;
  QDate invDate;    // none is Null
  Currency amount;  // positive, as entered
  // A memo of a return: the return and its free-goods companion.
  QString recordNumber, fgRecordNumber;
  Currency fgAmount, discount, vat;
};

struct CreditMemoEntry {
  QString voucher;  // the number box as shown
  // The number the box was given as a proposal (GetNextCreditMemo). A new
  // memo still showing it draws its number inside the save; another typed
  // number is used as typed.
  QString preview;
  bool edit = false;      // a memo loaded from file and saved over
  qint64 rowVersion = 0;  // the header's version when it was loaded
  QString reference;      // the payables voucher the memo is against
  QString vendorID;
  QString payee;
  QString particular;
  QDate voucherDate;
  QDate dueDate;
  qint16 terms = 0;   // 0: none
  qint16 apType = 0;  // 0: "(COMPOUND ENTRY)"
  Currency amount;    // positive, as entered; stored negated
  QString userCode;
  QList<CreditMemoLine> lines;
  QList<CreditMemoDocument> documents;
  // A memo of a return: the records stamped with its number (the return
  // and its free-goods companion). Such a memo is always new.
  QStringList returns;
};

// Writes the memo under memo.voucher inside the caller's transaction:
// header (sp_Update_AP, the amount negated, the reference as the
// document's reference, on the payables account its lines move and trade
// exactly when that is the settings' one), its lines (under one
// VoucherWriting) and its documents replace what was stored, then the
// written lines are checked: they balance and the lines on the memo's
// payables account net the memo amount. Refused (VoucherRefusal): lines on
// two payables accounts, and a reference to a voucher owed on another
// payables account than the memo's.
void WriteCreditMemo(db::Connection& c, const CreditMemoEntry& memo);

// Checks and saves the memo in one transaction; answers the number stored.
// A new memo draws its number (or takes the typed one when free), an edited
// one is locked and refused when it may no longer change; the returns are
// stamped once; the counter SYS.CreditMemo moves forward past the number of
// a new memo.
QString saveCreditMemo(db::Connection& c, const CreditMemoEntry& memo);

// Why a stored memo may no longer change (paid, cancelled, posted), in the
// order the user is told; none when it may.
std::optional<payables::VoucherRefusal> memoEditRefusal(const database::VoucherState& state);

// A stored memo as the windows load it. `fromReturn` names the return it
// was credited from (empty for a manual memo).
struct LoadedCreditMemo {
  CreditMemoEntry entry;
  database::VoucherState state;
  QString fromReturn;
};
// Reads a memo in one transaction; none when the number is not on file.
std::optional<LoadedCreditMemo> loadCreditMemo(db::Connection& c, const QString& voucher);

// The number after "CM" of a memo number; -1 when it is no number.
qint64 creditMemoSequence(const QString& voucher);

}  // namespace orv::processing
