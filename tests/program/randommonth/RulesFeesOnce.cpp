#include "RandomMonth.h"

namespace randommonth {

// What live vouchers pay for each receipt and doctor of the hospital's
// doctors' report, and what of it approved vouchers (or vouchers a check
// pays) hold, never rises above what the hospital reports for that
// receipt and doctor now, over all kinds (a fee re-coded or merged away
// reports nothing for its first doctor). A figure the hospital lowered
// after it was paid or approved stands as it was; it may not rise.
Verdict feesPaidOrApprovedAtMostReported(Month& m) {
  QMap<QString, Currency> now;
  Verdict raised;
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT p.ReceiptNum, p.DoctorID, p.Live, p.Approved, (SELECT COALESCE(SUM(h.Amount), 0) FROM "
           "BILLING.tbDoctorsFee h WHERE h.RefNum = p.ReceiptNum AND h.DoctorID = p.DoctorID) FROM (SELECT d.ReceiptNum, "
           "d.DoctorID, SUM(d.Amount) AS Live, SUM(CASE WHEN a.ApprovedDate IS NOT NULL OR EXISTS (SELECT 1 FROM APCDB k "
           "WHERE k.APVoucher = a.Voucher) THEN d.Amount ELSE 0 END) AS Approved FROM PFVoucherDetails d JOIN AP a ON "
           "a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 AND d.TransType IS NOT NULL GROUP BY d.ReceiptNum, d.DoctorID) p "
           "ORDER BY 1, 2"));
       !r.Eof(); r.MoveNext()) {
    const QString pair = r.Text(0).trimmed() + QStringLiteral(" of ") + r.Text(1).trimmed();
    const Currency reported = r.Money(4);
    for (const auto& [what, amount] : {std::pair{QStringLiteral("paid on live vouchers"), r.Money(2)},
                                       std::pair{QStringLiteral("approved or paid by check"), r.Money(3)}}) {
      const QString key = what + u' ' + pair;
      now[key] = amount;
      if (!raised && amount > Currency() && amount > reported && amount > m.approvedBefore.value(key))
        raised = Broken{QStringLiteral("receipt %1 %2 / reported by the hospital over all kinds").arg(pair, what),
                        text(amount), text(reported)};
    }
  }
  if (raised) return raised;
  m.approvedBefore = now;
  return std::nullopt;
}

// Each doctors' fee account holds its fees collected and not yet on a
// live voucher: 2029 (the doctors' cash account for a while) the cash fees
// of the days whose live collection batch credits "MD" on it; 2021, the
// doctors' payable, besides the open fee vouchers the aging shows, the
// rest of the fees waiting. A paid fee's day booked again on the other
// account moves the fee from the account its payment debited.
Verdict doctorsFeeAccountsHoldTheirUnpaidFees(Month& m) {
  const Currency onOther =
      m.c()
          .OpenRecordset(QStringLiteral(
              "SELECT COALESCE(SUM(f.Amount), 0) FROM BILLING.tbDoctorsFee f WHERE f.TransType NOT IN ('AR', 'PH') AND "
              "EXISTS (SELECT 1 FROM CRB b JOIN tbUploadRevenueAccount u ON u.BookCode = 'CR' AND u.Batch = b.Batch WHERE "
              "b.BatchType IN ('4', '20') AND b.Cancelled = 0 AND b.BatchDate = f.TransDate AND u.RevenueID = 'MD' AND "
              "u.AccountCode = '2029') AND NOT EXISTS (SELECT 1 FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
              "d.PFVoucher WHERE a.Cancelled = 0 AND d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID)"))
          .Money(0);
  // A fee paid from 2029 whose receipt no live batch takes up (its day's
  // collection gone from the books, and no live charges batch of any day
  // booking its slip) stays debited there until a day books it again.
  const Currency unbooked =
      m.c()
          .OpenRecordset(QStringLiteral(
              "SELECT COALESCE(SUM(d.Amount), 0) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE "
              "a.Cancelled = 0 AND d.DrCode = '2029' AND NOT EXISTS (SELECT 1 FROM tbAcctgLink l JOIN CRB b ON b.Batch = "
              "l.BATCHNO AND b.Cancelled = 0 AND b.BatchType IN ('4', '20') AND b.BatchDate = d.ReceiptDate WHERE "
              "l.BookCode = 'CR' AND l.RefNum = d.ReceiptNum AND l.Amount >= 0) AND NOT EXISTS (SELECT 1 FROM tbAcctgLink "
              "l JOIN AR b ON b.Batch = l.BATCHNO AND b.Cancelled = 0 AND b.BatchType IN ('1', '19') WHERE l.BookCode = "
              "'AR' AND l.RefNum = d.ReceiptNum)"))
          .Money(0);
  if (auto v = differ(QStringLiteral("2029 in the books / its fees not on a live voucher, less its paid fees no batch takes up"),
                      -booksBalance(m, QStringLiteral("2029"), m.last), onOther - unbooked))
    return v;
  return differ(QStringLiteral("2021 in the books less its open fee vouchers / its fees not on a live voucher"),
                -booksBalance(m, QStringLiteral("2021"), m.last) -
                    tieout::sumColumn(agingOf(m, m.last), QStringLiteral("Balance"), QStringLiteral("2021")),
                waitingOn(m, QStringLiteral("2021"), m.last) - onOther);
}

}  // namespace randommonth
