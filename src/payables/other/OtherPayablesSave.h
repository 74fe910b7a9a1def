#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "payables/VoucherSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The saves of the other-payables windows: the other-payables voucher, the
// line-less vouchers-payable header and a voucher's beginning balances.
// Each runs in one transaction on the connection given; a refusal raises
// VoucherRefusal (nothing written, no number used), a failure AppError.
namespace orv::payables {

// The messages of numbers that others took or changed meanwhile.
QString takenMeanwhileText(const QString& voucher);
QString changedMeanwhileText();

// One journal line: its grid row is its SeqNo (blank rows leave gaps).
struct OtherJournalLine {
  qint16 row = 0;
  QString code;  // lines without an account are not written
  QString description;
  Currency debit;
  Currency credit;
};

// One open item the voucher pays: its row in the list is its SeqNo.
struct OtherItemPaid {
  qint16 row = 0;
  QString reference;  // "APV No.": the batch type, a blank and the batch number
  QString batchType;
  QString batchNum;
  QDate batchDate;  // none stored as Null
  Currency amount;  // items paying nothing are not written
};

// The header fields both other-payables saves write through sp_Update_AP.
struct OtherHeaderFields {
  QString voucher;        // as shown
  bool isNew = true;      // false: the voucher loaded for editing
  qint64 rowVersion = 0;  // the header's version when it was loaded
  QDate voucherDate;
  QString vendorID;
  QString payee;
  QString particular;
  Currency amount;
  qint16 terms = 0;
  QDate dueDate;
  qint16 apType = 0;
  QString account;  // the liability account (an other-payables voucher pays its items)
  QString userCode;
};

struct OtherVoucherEntry : OtherHeaderFields {
  bool proposed = false;  // a new voucher still holding the number proposed to it
  QList<OtherJournalLine> lines;
  QList<OtherItemPaid> items;
  int itemRows = 2;  // the open-items list's row count, header row included
};

// Saves an other-payables voucher; answers the number it was saved under.
// A new voucher still holding its proposal draws its number again; a typed
// number must still be free. An edited voucher is locked and must be the
// version loaded, still an other-payables voucher of the same account, not
// paid, cancelled or posted. The stored and the new month must be open.
// What the window checks is refused here too: no amount, items paid that do
// not total the amount, the settings' payables account not credited with
// the amount, lines that do not balance, and an item that is not an open
// item of the liability account (named). The voucher is owed on the account
// its journal credits the payee on (AP.Acct, the trade flag by it); the
// liability (`account`) is kept in AP.OthersAcct and on its items. Each
// item's journal batch is held (its header row locked for share) from its
// check to the commit, so that a cancel of the batch waits for the save or
// the save for the cancel. An approved voucher saved with another payee,
// amount or journal lines waits for approval again.
QString saveOtherVoucher(db::Connection& c, const OtherVoucherEntry& entry);

// A vouchers-payable header: an AP voucher without journal lines, payable on
// a liability account.
struct VoucherHeaderEntry : OtherHeaderFields {};

// Saves the header. A new number someone saved meanwhile is refused, never
// overwritten; an edited header is locked and must be the version loaded,
// not cancelled, posted or used by journal lines.
void saveVoucherHeader(db::Connection& c, const VoucherHeaderEntry& entry);

// One beginning-balance line; its grid row is its line number.
struct BeginningLine {
  qint16 row = 0;
  QDate date;
  QString particulars;
  Currency debit;
  Currency credit;
};

// A "BB" line as stored, to tell whether another user changed them.
struct StoredBeginningLine {
  QDate date;
  qint64 seqNo = 0;
  Currency debit;
  Currency credit;
  QString particulars;
  bool operator==(const StoredBeginningLine&) const = default;
};

// The voucher's "BB" lines up to the cut-off, by date and line number.
QList<StoredBeginningLine> readBeginningLines(db::Connection& c, const QString& voucher, const QDate& cutOff);

// Replaces the voucher's "BB" lines up to the cut-off with the lines given
// (those with an amount), on the account the voucher is owed on (its "BB"
// lines', else its header's), `account` (the settings' payables account)
// when it names none. Refused when the stored lines are no longer those
// loaded.
void saveBeginningLines(db::Connection& c, const QString& voucher, const QDate& cutOff, const QString& account,
                        const QList<StoredBeginningLine>& loaded, const QList<BeginningLine>& lines);

}  // namespace orv::payables

namespace orv::payables {

// A voucher's supplier references as the references window shows them: its
// documents (INVOICE, Source "AP"), not its advances, by line number.
struct StoredReference {
  int seqNo = 0;
  QString invoice, rr, po;
  QDate invDate;
  Currency amount;
  bool withheld = false;  // tax was withheld on it (APWTAX)
  bool vat = false;       // it carries VAT (INVOICE.AmountVAT)
  bool operator==(const StoredReference&) const = default;
};
QList<StoredReference> readReferences(db::Connection& c, const QString& voucher);

// One row of the references grid: its row is its new line number; a loaded
// row names the line number it was loaded from (0 for a new row).
struct ReferenceRow {
  qint16 row = 0;
  int loadedSeq = 0;
  QString invoice, rr, po;
  QDate invDate;
  Currency amount;
};

// Replaces the voucher's references with the rows given. A
// loaded row keeps what the window does not show (VAT, rates, record
// numbers) and takes its withholding to its new line number; one with VAT
// whose amount changes keeps the amount its VAT was booked on
// (INVOICE.BookedAmount), so that the VAT purchases stay the voucher's
// however its references are split; the advances and a debit memo's
// documents stay as they are. Refused when the stored references are no
// longer those loaded, for a cancelled voucher, and when a row with tax
// withheld or with VAT would go.
void saveReferences(db::Connection& c, const QString& voucher, const QList<StoredReference>& loaded,
                    const QList<ReferenceRow>& rows);

}  // namespace orv::payables
