#pragma once
// What the data library of the doctors' and readers' fees declares for its
// own files: the procedures of the fee windows and saves, the schema step
// of its tables and the demo's fees.
#include <QDate>
#include <QHash>
#include <QSet>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerFeeRetrievalProcedures();
void registerFeeVoucherProcedures();
void registerReadersFeeProcedures();
void registerDoctorProcedures();
// The fee vouchers' approval check (FeeVoucherChecks.cpp).
void registerFeeVoucherChecks();
// A reader's withholding on a fee: the fee × the percent (ten-thousandths of
// a percent), exact, half-even to two decimals.
Currency readersFeeTax(Currency fee, qint64 percentRaw);

// The voucher kinds of PFVoucher.VoucherType.
inline const QString kFeeKindPF = QStringLiteral("PF");
inline const QString kFeeKindRF = QStringLiteral("RF");
inline const QString kFeeKindPE = QStringLiteral("PE");

// A rate kept as a fraction in millionths (rate6), from a procedure
// argument: the fraction's text ("0.12", "0.035") or a number; Null or
// empty is 0. Read exactly: never through a four-decimal amount.
qint64 feeRateArg(const char* procedure, const QVariant& v);
// The fraction's text of a rate in millionths: 120000 is "0.120000".
QString feeRateText(qint64 millionths);

// Holds the retrieval of a day (its ISO date) or of the PHIC fees ("PH")
// until the caller's transaction ends: whatever draws a day's receipt
// sequence (SeqNo) takes it first. PostgreSQL only; SQLite's write
// transaction already runs alone.
void holdFeeRetrieval(db::Connection& c, const QString& what);
// Holds every day of a range the same way, in date order.
void holdFeeRetrievalDays(db::Connection& c, const QDate& from, const QDate& to);
// Holds receipts (their OR numbers, compared without regard to case) until
// the caller's transaction ends, so that two saves paying it, hand-entered
// or retrieved, whichever doctor, check for it one after the other. Taken
// after the days and before the voucher's number, in OR-number order (the
// function sorts them).
// PostgreSQL only, as above.
void holdFeeReceipts(db::Connection& c, const QStringList& orNos);

// Why a doctors' fee the hospital reports cannot be paid as it stands: what
// the incomplete fees say of it, and what a save of it is refused with.
// Built for a set of fees in one read of their receipts: what live vouchers
// pay on them (retrieved fees by doctor and kind, hand-entered ones) and
// what the hospital reports of them. `receipts` is a SELECT of one column
// named ReceiptNum (with its values), the receipts of the fees asked about.
// reason() reads ReceiptNum, DoctorID, TransType, ReceiptDate, Amount and
// CancelledVoucher (the cancelled voucher it was on, "" for none) at the
// recordset's current row. In the order asked: a receipt number or doctor
// code holding a control character (kept as it is: it is how the fee is
// matched again); a fee not above zero; a date in a month with no period set
// up; a fee of a cancelled voucher the hospital no longer reports for its
// doctor; the receipt on a live hand-entered voucher of the doctor; then,
// paying this fee would take what live vouchers pay past what the hospital
// now reports: for the receipt and kind (paid to another doctor, or lowered
// since it was listed), for the receipt and doctor over all kinds (paid
// under another kind), or for the receipt whole while a payment of another
// doctor and kind stands that the hospital no longer reports. "" when it can
// be paid. A voucher no check has paid yet is named "(not yet paid)".
class FeeHolds {
 public:
  explicit FeeHolds(db::Connection& c);
  FeeHolds(db::Connection& c, const QString& receipts, const db::Params& params = {});
  // Reads the receipts of another SELECT as well (a save reads its fees' a
  // batch at a time).
  void add(db::Connection& c, const QString& receipts, const db::Params& params = {});
  // Reads these receipts (as stored), a few hundred a statement.
  void addReceipts(db::Connection& c, const QStringList& receipts);
  // The reason of each row of `rs` (its ReceiptNum, DoctorID, TransType,
  // ReceiptDate, Amount and CancelledVoucher), in its order.
  QStringList reasons(const db::Recordset& rs) const;
  QString reason(const QString& receipt, const QString& doctor, const QString& kind, const QDate& day, Currency amount,
                 const QString& cancelledVoucher) const;
  // For a receipt and doctor, their codes matched as reason() matches them:
  // what the hospital reports now over all kinds (0 when none), and what the
  // live vouchers other than `voucher` pay of it, hand-entered or retrieved.
  Currency reportedFor(const QString& receipt, const QString& doctor) const;
  Currency paidElsewhere(const QString& receipt, const QString& doctor, const QString& voucher) const;

 private:
  struct Fee {
    QString doctor, kind;  // kind "" for a hand-entered receipt
    Currency amount;
    QString voucher, shown;  // a payment's voucher, and its number as shown
    bool paid = false;       // a check (or other document) paid the voucher
  };
  struct Receipt {
    QList<Fee> paid, reported;
  };
  QSet<QString> periods_;
  QSet<int> months_;  // the periods as yyyy * 100 + MM
  QHash<QString, Receipt> receipts_;
};
// The months (yyyyMM) that have their period.
QSet<QString> setUpPeriods(db::Connection& c);
// A fee on no voucher or on a cancelled one (`alias` the fee row's).
QString openFeeSql(const QString& alias);

// The refusal of a readers' fee (its reference) whose number no longer
// holds the reading the clerk's list showed.
QString readersFeeMovedRefusal(const QString& refNum);
// A pending readers' fee whose tax changed while a save was taking it (the
// reader's rate).
QString readersFeeChangedRefusal(const QString& refNum);
// A pending fee, professional or readers' (its receipt or reference), whose
// figures differ from those its list showed: "The fee of <ref> changed since
// the list was loaded: load the pending fees again."
QString feeChangedRefusal(const QString& ref);

// The refusal of a voucher number that is not of the kind asked for.
QString feeKindRefusal(const QString& voucher, const QString& kind);

// What the assignment procedures of both kinds of fee require, each refusal
// raised as the procedure's (refuse):
// the voucher a fee goes on: of the kind asked, or none yet and no other
// voucher of that number; not paid, posted or cancelled; in an open month.
// Answers its kind as stored ("" when it has no row yet). The voucher stays
// locked (lockVoucher).
QString requireFeeVoucher(db::Connection& c, const char* procedure, const QString& voucher, const QString& kind);
// The voucher a fee is released from: when live, not paid, not posted and in
// an open month (a cancelled or deleted voucher's fees are free).
void requireReleasable(db::Connection& c, const char* procedure, const QString& voucher);
// Whether another voucher holding a fee still keeps it: on file (`missing`
// answers for a voucher not on file) and not cancelled. Read as committed,
// without the voucher's lock: a save holds its own voucher and then its fees,
// so waiting here on another voucher would wait crosswise on a save that
// waits for these fees. A cancellation is never undone, so a voucher read as
// cancelled stays so; one read as live while being cancelled is refused.
bool feeVoucherLive(db::Connection& c, const QString& voucher, bool missing);
// " FOR UPDATE" (" FOR UPDATE OF alias") on PostgreSQL inside a
// transaction, to end a SELECT whose rows stay locked until it ends; nothing
// on SQLite, whose write transaction holds the whole database.
QString lockedRows(const db::Connection& c, const QString& alias = {});
}  // namespace orv::database

namespace orv::schema::detail {
void appendFeeSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The fee settings, the doctors' fees of the three days before the demo
// day, the readings of the two days before it, each day posted as the
// hospital upload posts its readers' fees; the saved voucher is added by
// the fees' subsystem (it saves through the payables save).
void fillFees(db::Connection& c, const QDate& today);
// The books' side of the doctors' fees, after the fee vouchers: each day's
// doctors' fees the cashiers collected or charged (the hand-entered
// receipts included) taken up on the doctors' fees payable.
void fillFeeAccruals(db::Connection& c, const QDate& today);
}
