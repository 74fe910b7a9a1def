#include "RandomMonth.h"

namespace randommonth {

// No deposit takes from a cash-on-hand point more than it holds. (A
// receipt the hospital cancels after its day was deposited leaves the
// drawer short, below nothing: the cashier's refund, not the deposit's.)
Verdict drawersNeverBelowNothing(Month& m) {
  const auto r = m.c().OpenRecordset(QStringLiteral("SELECT depdate, COHID, EndBalance FROM BILLING.tbCashDepositCOH WHERE "
                                                  "depdate >= ? AND EndBalance < 0 AND Deposited > 0 ORDER BY depdate, "
                                                  "COHID"),
                                   {m.first});
  if (r.Eof()) return std::nullopt;
  return Broken{QStringLiteral("cash on hand %1 after the deposit of %2").arg(r.Text(1).trimmed(), day(r.Date(0))),
                text(r.Money(2)), QStringLiteral("0.00 or more")};
}

// The returns of a receipt credited by live memos come to no more than
// the receipt.
Verdict returnsWithinTheirReceipt(Month& m) {
  const auto r = m.c().OpenRecordset(QStringLiteral(
      "SELECT h.SupplierID, h.PONumber, SUM(d.TotalNetCost), (SELECT COALESCE(SUM(pd.TotalNetCost), 0) FROM "
      "INVENTORY.tbInvRRHeader ph JOIN INVENTORY.tbInvRRDetails pd ON pd.RecordNumber = ph.RecordNumber WHERE "
      "ph.SupplierID = h.SupplierID AND ph.TransNum = h.PONumber AND ph.SummaryCode = 'PU' AND ph.PU_ID = 1 AND "
      "ph.CorrectionEntry = 0) FROM INVENTORY.tbInvRRHeader h JOIN INVENTORY.tbInvRRDetails d ON d.RecordNumber = "
      "h.RecordNumber JOIN AP a ON a.Voucher = h.Voucher WHERE h.SummaryCode = 'RS' AND h.PU_ID = 1 AND a.Cancelled = 0 "
      "AND COALESCE(h.PONumber, '') <> '' AND h.TransDate >= ? GROUP BY h.SupplierID, h.PONumber ORDER BY h.SupplierID, "
      "h.PONumber"),
      {m.first});
  for (auto x = r; !x.Eof(); x.MoveNext())
    if (x.Money(2) > x.Money(3))
      return Broken{QStringLiteral("returns of %1's invoice %2 credited / received").arg(x.Text(0).trimmed(), x.Text(1).trimmed()),
                    text(x.Money(2)), text(x.Money(3))};
  return std::nullopt;
}

// Every live document is dated in a month with a period, which a closing
// can take.
Verdict documentsInMonthsWithPeriods(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    const auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.%2, h.Period FROM %1 h WHERE COALESCE(h.Cancelled, 0) = 0 AND "
                                                    "h.Period >= ? AND NOT EXISTS (SELECT 1 FROM PERIODS p WHERE p.Period = h.Period) ORDER BY 1")
                                         .arg(QLatin1String(b.header), QLatin1String(b.key)),
                                     {m.period()});
    if (!r.Eof())
      return Broken{QStringLiteral("%1 %2: its month's period").arg(QLatin1String(b.code), r.Text(0).trimmed()),
                    r.Text(1).trimmed(), QStringLiteral("none")};
  }
  return std::nullopt;
}

// Print PF Vouchers of each day lists the day's live fee vouchers, each at
// its amount.
Verdict pfVouchersPrintTheLiveOnes(Month& m) {
  for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT ReportDate FROM PFVoucher WHERE ReportDate >= ? AND "
                                                 "COALESCE(VoucherType, 'PF') <> 'RF' ORDER BY 1"),
                                  {m.first});
       !d.Eof(); d.MoveNext()) {
    QMap<QString, Currency> printed;
    for (auto r = m.c().Call(QStringLiteral("sp_Report_PFVoucher"), {dates::isoDate(d.Date(0))}); !r.Eof(); r.MoveNext())
      printed[r.Text(QStringLiteral("PFVoucher")).trimmed()] = r.Money(QStringLiteral("VoucherAmount"));
    Currency live;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT a.Amount FROM PFVoucher v JOIN AP a ON a.Voucher = v.PFVoucher "
                                                   "WHERE v.ReportDate = ? AND COALESCE(v.VoucherType, 'PF') <> 'RF' AND "
                                                   "a.Cancelled = 0"),
                                    {d.Value(0)});
         !r.Eof(); r.MoveNext())
      live += r.Money(0);
    Currency total;
    for (const Currency& c : printed) total += c;
    if (auto v = differ(QStringLiteral("Print PF Vouchers of %1 / live vouchers").arg(day(d.Date(0))), total, live)) return v;
  }
  return std::nullopt;
}

// The CD book's withholding alphalist takes the income the working paper
// takes for the check vouchers and debit memos.
Verdict cdAlphalistOnTheBase(Month& m) {
  const Currency alphalist = tieout::sumColumn(
      m.c().Call(QStringLiteral("sp_Report_WTaxAlphaList"), {m.period(), m.period(), QString()}), QStringLiteral("Gross"));
  Currency base;
  for (auto r = withholdingDetailOf(m); !r.Eof(); r.MoveNext())
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM CDB WHERE CVNo = ?"), {r.Text(QStringLiteral("DocNo"))}).isValid())
      base += r.Money(QStringLiteral("Base"));
  return differ(QStringLiteral("CD alphalist's income / working paper's base of CD documents"), alphalist, base);
}

// The cashiers' check counts as collected the receipts the collection
// uploads count: every receipt of the month not cancelled (status "C").
Verdict cashiersCheckCountsTheUploadsReceipts(Month& m) {
  const Currency paper = tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_VerifyCashier"), {m.period(), m.period()}),
                                           QStringLiteral("Collected"));
  const Currency books = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbCashReceipt WHERE "
                                                          "TransDate >= ? AND TransDate < ? AND COALESCE(Status, '') <> 'C'"),
                                           {m.first, m.last.addDays(1)})
                             .Money(0);
  return differ(QStringLiteral("cashiers' check collected / receipts not cancelled"), paper, books);
}

}  // namespace randommonth
