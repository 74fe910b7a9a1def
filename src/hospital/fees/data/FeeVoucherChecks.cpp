// A professional-fee voucher at its approval: approved only while the
// hospital still reports what it pays.
#include "hospital/fees/data/FeesData.h"
#include "payables/data/Payables.h"

namespace orv::database {

using db::Connection;
using db::Params;

namespace {

// The receipts a voucher's approval checks, held as the fee saves hold them.
void holdApprovedReceipts(Connection& c, const QString& voucher) {
  if (!c.isPostgres()) return;
  QStringList receipts;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT DISTINCT ReceiptNum FROM PFVoucherDetails WHERE PFVoucher = ?"),
                                 Params{voucher.trimmed()});
       !rs.Eof(); rs.MoveNext())
    receipts << rs.Text(0);
  holdFeeReceipts(c, receipts);
}

// A professional-fee voucher is approved only while what the live vouchers
// pay for each receipt and doctor it pays stays within what the hospital
// reports for them now, over all kinds: a fee lowered, re-coded to another
// doctor or merged away since it was saved is refused, naming the receipt,
// the voucher's figure and the hospital's. Hand-entered receipts and
// readers' fees are not the hospital's doctors' report.
QString hospitalChangedFee(Connection& c, const VoucherState& s) {
  if (s.feeKind != kFeeKindPF) return {};
  // What the hospital reports and the other vouchers pay, read as a fee's
  // save reads them.
  const FeeHolds holds(c, QStringLiteral("SELECT ReceiptNum FROM PFVoucherDetails WHERE PFVoucher = ?"),
                       Params{s.voucher});
  const auto fees = c.OpenRecordset(
      QStringLiteral("SELECT x.ReceiptNum, x.DoctorID, SUM(x.Amount) AS Own FROM PFVoucherDetails x WHERE "
                     "x.PFVoucher = ? AND x.TransType IS NOT NULL GROUP BY x.ReceiptNum, x.DoctorID "
                     "ORDER BY MIN(x.ReceiptDate), MIN(x.SeqNo)"),
      Params{s.voucher});
  for (auto r = fees; !r.Eof(); r.MoveNext()) {
    const Currency own = r.Money(QStringLiteral("Own")), others = holds.paidElsewhere(r.Text(0), r.Text(1), s.voucher),
                   reported = holds.reportedFor(r.Text(0), r.Text(1));
    if (own + others <= reported) continue;
    QString shown = c.Scalar(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), Params{s.voucher})
                        .toString()
                        .trimmed();
    if (shown.isEmpty()) shown = s.voucher;
    const QString money = QStringLiteral("#,##0.00");
    return QStringLiteral("Receipt %1 of doctor %2 is on voucher %3 for %4%5; the hospital now reports %6 for it. "
                          "Cancel the voucher and retrieve the doctors' fees again.")
        .arg(r.Text(0).trimmed(), r.Text(1).trimmed(), shown, own.format(money),
             others.isZero() ? QString()
                             : QStringLiteral(" (other vouchers pay %1 of it)").arg(others.format(money)),
             reported.format(money));
  }
  return {};
}

}  // namespace

void registerFeeVoucherChecks() {
  addApprovalCheck(QStringLiteral("doctors' fees"), holdApprovedReceipts, hospitalChangedFee);
}

}  // namespace orv::database
