#pragma once
#include <QString>
#include <optional>

#include "payables/processing/CreditMemoSave.h"

// A supplier credit memo built from a return to the supplier of the
// inventory system: the return (with its free-goods companion) gives the
// memo's date, payee, document row and journal lines; the receipt it
// returns goods of gives its payable type, terms and reference.
namespace orv::processing {

struct ReturnMemo {
  CreditMemoEntry entry;  // returns: the regular return and the companion
  QString supplierID;
  QString supplierName;
  bool payeeLinked = false;  // the supplier's payee: locked on the form
  bool donation = false;
  QString regularRecord;  // empty for a free-goods return
  QString freeRecord;     // the free-goods return, itself or the companion
  qint16 sourceType = -1; // the source voucher's payable type; -1 none
  QString sourceTerms;    // its terms code; empty none
};

// Reads a pending return into a new memo (the number left empty). Refuses
// a return credited meanwhile ("This return (Record Number: n) was already
// credited by CM…") or gone ("Return (Record Number: n) is no longer on
// file.") with payables::VoucherRefusal.
ReturnMemo loadReturnMemo(db::Connection& c, const QString& record);

// Refuses (payables::VoucherRefusal, naming both figures) a return that,
// with the returns of its receipt already credited, gives back more than
// the receipt received: the item costs of the supplier's returns whose
// PONumber is the receipt's invoice (TransNum) against the receipts'.
// Free goods count on neither side; a return naming no receipt on file is
// not measured. Inside the memo's save, after it holds the counters (so two
// clerks' saves count each other's returns in turn) and before its returns
// are stamped.
void refuseReturnsAboveReceipt(db::Connection& c, const QStringList& returns);

// The journal lines of a return memo from its document row: the payables
// (or donation) account, discount and free goods debited, each item group
// credited, input VAT credited. The line on the payables account is the
// memo amount (amount − discount + VAT), also returned in `amount`.
QList<CreditMemoLine> returnMemoLines(db::Connection& c, const ReturnMemo& memo, Currency* amount = nullptr);

// An account's title and subsidiary setting; none when not in the chart.
struct AccountOnFile {
  QString title;
  qint16 subsidiary = 0;
};
std::optional<AccountOnFile> accountOnFile(db::Connection& c, const QString& code);

}  // namespace orv::processing
