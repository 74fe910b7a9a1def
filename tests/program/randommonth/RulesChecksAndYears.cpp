#include "RandomMonth.h"

namespace randommonth {

// The schedule of each month before the one played (closed, and opened
// again at times): All = what the books owe on each payables account.
Verdict everyScheduleIsTheAccount(Month& m) {
  for (QDate month = m.first.addMonths(-2); month < m.first; month = month.addMonths(1)) {
    const QDate end = month.addMonths(1).addDays(-1);
    const db::Recordset all = m.c().Call(QStringLiteral("sp_Report_APSchedule"), {dates::period(month), QString()});
    for (const QString& account : kPayables)
      if (auto v = differ(QStringLiteral("AP schedule of %1 %2 All / books").arg(dates::period(month), account),
                          tieout::sumColumn(all, QStringLiteral("Balance"), account),
                          -booksBalance(m, account, end) - tieout::feesWaiting(m.c(), account, end)))
        return v;
  }
  return std::nullopt;
}

// A year-end close that no longer stands is told: while an income or
// expense account of the year does not net to nothing in the ledger, or
// the next year's forwarded opening is not the year's closing balances,
// the statements of the year (and of the next) carry the message.
Verdict staleYearEndTold(Month& m) {
  for (auto y = m.c().OpenRecordset(QStringLiteral("SELECT Year FROM YearEndState ORDER BY Year")); !y.Eof(); y.MoveNext()) {
    const QString year = y.Text(0).trimmed(), start = yearStartPeriod(m, year.toInt());
    const QString end = dates::addMonths(start, 11), nextStart = yearStartPeriod(m, year.toInt() + 1);
    const db::Recordset open = m.c().OpenRecordset(
        QStringLiteral("SELECT g.Code, SUM(g.Debit) - SUM(g.Credit) FROM GL g JOIN ACCTCODE a ON a.Code = g.Code WHERE "
                       "a.Type IN ('IN', 'EX') AND g.Period >= ? AND g.Period <= ? GROUP BY g.Code, g.Dept HAVING "
                       "SUM(g.Debit) <> SUM(g.Credit) ORDER BY g.Code"),
        {start, end});
    if (!open.Eof() && database::yearEndStatementNote(m.c(), end).isEmpty())
      return Broken{QStringLiteral("year-end close of %1: %2 left open, statements of %1 told").arg(year, open.Text(0).trimmed()),
                    text(open.Money(1)), QStringLiteral("told")};
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'FB' AND Period = ?"), {nextStart}).isValid()) continue;
    // The first year kept opens from its entered balances, not from this
    // closing; and a year whose own opening is told stale closes on it: the
    // openings rule follows both from the books' own lines.
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BegBalance WHERE Year = ? AND Code = '' AND (Debit <> 0 OR Credit <> 0)"),
                     {QString::number(year.toInt() + 1)})
            .isValid() ||
        m.c().Scalar(QStringLiteral("SELECT 1 FROM YearForwardState WHERE Year = ? AND Due <> 0"), {year}).isValid())
      continue;
    const db::Recordset off = m.c().OpenRecordset(
        QStringLiteral("SELECT x.Code, SUM(x.Bal) FROM (SELECT g.Code, g.Dept, g.Debit - g.Credit AS Bal FROM GL g JOIN "
                       "ACCTCODE a ON a.Code = g.Code WHERE a.Type IN ('AS', 'LI', 'EQ') AND g.Period >= ? AND g.Period <= ? "
                       "UNION ALL SELECT Code, Dept, Credit - Debit FROM GL WHERE BatchType = 'FB' AND Period = ?) x "
                       "GROUP BY x.Code, x.Dept HAVING SUM(x.Bal) <> 0 ORDER BY x.Code"),
        {start, end, nextStart});
    if (!off.Eof() && database::yearEndStatementNote(m.c(), nextStart).isEmpty())
      return Broken{QStringLiteral("opening of %1 on %2 / closing of %3, statements of %1 told")
                        .arg(QString::number(year.toInt() + 1), off.Text(0).trimmed(), year),
                    text(off.Money(1)), QStringLiteral("told")};
  }
  return std::nullopt;
}

// The unreleased checks of each bank at the month's end: none the bank
// cleared by then, and no manual check (counted as released).
Verdict unreleasedAreNotReleased(Month& m) {
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT BankID FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext())
    for (auto r = m.c().Call(QStringLiteral("sp_Report_UnreleasedChecks"), {b.Value(0), dates::isoDate(m.last)}); !r.Eof();
         r.MoveNext()) {
      const QDate cleared = r.Value(QStringLiteral("Date_Cleared")).toDate();
      if (r.Text(QStringLiteral("CVNo")).trimmed().isEmpty() || (cleared.isValid() && cleared <= m.last))
        return Broken{QStringLiteral("unreleased checks of %1 at the month's end: check %2").arg(b.Text(0), r.Text(QStringLiteral("CheckNo"))),
                      QStringLiteral("listed"), cleared.isValid() ? QStringLiteral("cleared") : QStringLiteral("manual")};
    }
  return std::nullopt;
}

// The open items of a liability the other-payables vouchers settle, less
// what the live vouchers paid on them, are what the books still owe on it
// (nothing else moves these accounts in the month).
Verdict otherItemsAreTheLiability(Month& m) {
  for (const QString& account : kLiabilities) {
    Currency open;
    for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext())
      open += r.Money(QStringLiteral("a"));
    if (auto v = differ(QStringLiteral("open items of %1 / books").arg(account), open, -booksBalance(m, account, m.last)))
      return v;
  }
  return std::nullopt;
}

// What live vouchers pay for a receipt the doctors' report lists is never
// more than the hospital reports for it now, whatever it changed after
// paying: the retrieved fees of a receipt and kind, whichever doctor they
// were paid to, and every fee of a receipt and doctor the hospital reports
// (a hand-entered fee of a doctor it does not report on that receipt is a
// fee of its own); and no fee voucher is of nothing or less.
// The hospital lowering a paid fee leaves it paid above what it reports
// (the program takes no payment back on its own); a step of the program
// raising what is paid there is the fault.
Verdict feesPaidAtMostReported(Month& m) {
  const QString live = QStringLiteral("FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 ");
  const db::Recordset byKind = m.c().OpenRecordset(
      QStringLiteral("SELECT p.ReceiptNum || ' (' || p.TransType || ')', p.Paid, h.Reported, CASE WHEN h.RefNum IS NULL "
                     "THEN 0 ELSE 1 END FROM (SELECT d.ReceiptNum, "
                     "d.TransType, SUM(d.Amount) AS Paid ") +
      live +
      QStringLiteral("AND d.TransType IS NOT NULL GROUP BY d.ReceiptNum, d.TransType) p LEFT JOIN (SELECT RefNum, TransType, "
                     "SUM(Amount) AS Reported FROM BILLING.tbDoctorsFee GROUP BY RefNum, TransType) h ON h.RefNum = "
                     "p.ReceiptNum AND h.TransType = p.TransType ORDER BY 1"));
  const db::Recordset byDoctor = m.c().OpenRecordset(
      QStringLiteral("SELECT p.ReceiptNum || ' of ' || p.DoctorID, p.Paid, h.Reported, CASE WHEN h.RefNum IS NULL THEN 0 "
                     "ELSE 1 END FROM (SELECT d.ReceiptNum, "
                     "d.DoctorID, SUM(d.Amount) AS Paid ") +
      live +
      QStringLiteral("GROUP BY d.ReceiptNum, d.DoctorID) p LEFT JOIN (SELECT RefNum, DoctorID, SUM(Amount) AS Reported FROM "
                     "BILLING.tbDoctorsFee GROUP BY RefNum, DoctorID) h ON h.RefNum = p.ReceiptNum AND h.DoctorID = "
                     "p.DoctorID ORDER BY 1"));
  QMap<QString, Currency> paid;
  Verdict raised;
  for (const db::Recordset& r : {byKind, byDoctor})
    for (db::Recordset i = r; !i.Eof(); i.MoveNext()) {
      const QString receipt = i.Text(0).trimmed();
      paid[receipt] = i.Money(1);
      // A pair the hospital no longer reports (a doctor merged away) is
      // still remembered, so that a lowered figure it reports again later
      // is not taken for a payment raised since.
      if (i.Int(3) == 0) continue;
      if (!raised && i.Money(1) > Currency() && i.Money(1) > i.Money(2) && i.Money(1) > m.paidBefore.value(receipt))
        raised = Broken{QStringLiteral("receipt %1 paid on live vouchers / reported by the hospital").arg(receipt),
                        text(i.Money(1)), text(i.Money(2))};
    }
  if (raised) return raised;
  m.paidBefore = paid;
  const db::Recordset v = m.c().OpenRecordset(QStringLiteral("SELECT a.Voucher, a.Amount FROM AP a WHERE a.Cancelled = 0 AND "
                                                             "a.Amount <= 0 AND %1 ORDER BY 1")
                                                  .arg(QLatin1String(kFeeVoucher)));
  if (!v.Eof())
    return Broken{QStringLiteral("fee voucher %1's amount").arg(v.Text(0)), text(v.Money(1)),
                  QStringLiteral("more than 0.00")};
  return std::nullopt;
}

// A voucher approved for payment holds what was approved: an edit since
// took the approval back.
Verdict approvalsAreOfWhatStands(Month& m) {
  for (auto a = m.approvedAs.cbegin(); a != m.approvedAs.cend(); ++a) {
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? AND Cancelled = 0 AND ApprovedDate IS NOT NULL"),
                      {a.key()})
             .isValid())
      continue;
    const QString now = voucherAsApproved(m, a.key());
    if (now != a.value()) return Broken{QStringLiteral("approved voucher %1 now / as approved").arg(a.key()), now, a.value()};
  }
  return std::nullopt;
}

// A check is voided or staled exactly when a live document books its
// reversal on its bank: the batch or voucher it names holds its amount on
// the bank's account, dated in the month of the void or stale.
Verdict checkStatesAreTheBooks(Month& m) {
  for (auto k = m.c().OpenRecordset(QStringLiteral(
           "SELECT k.CheckNo, k.GLBank, k.Amount, k.Batch, k.AdjustBook, k.Date_Adjusted FROM CHECKS k WHERE k.Cancelled "
           "= 0 AND k.Date_Adjusted IS NOT NULL ORDER BY k.CheckID"));
       !k.Eof(); k.MoveNext()) {
    const bool voided = k.Text(4).trimmed() == QLatin1String("JV");
    const QString document = k.Text(3).trimmed(), bank = k.Text(1).trimmed();
    const QString period = dates::period(k.Date(5));
    const db::Recordset r = m.c().OpenRecordset(
        voided ? QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) - COALESCE(SUM(d.Credit), 0) FROM JV h JOIN JVDT d ON "
                                "d.Batch = h.Batch WHERE h.Batch = ? AND h.Cancelled = 0 AND d.Code = ? AND h.Period = ?")
               : QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) - COALESCE(SUM(d.Credit), 0) FROM AP h JOIN APDT d ON "
                                "d.Voucher = h.Voucher WHERE h.Voucher = ? AND h.Cancelled = 0 AND d.Code = ? AND h.Period = ?"),
        {document, bank, period});
    if (auto v = differ(QStringLiteral("check %1 %2 by %3: its reversal on %4 in %5")
                            .arg(k.Text(0), voided ? QStringLiteral("voided") : QStringLiteral("staled"), document, bank, period),
                        r.Money(0), k.Money(2)))
      return v;
  }
  return std::nullopt;
}

// Each year's opening is the year before's closing, as the journal's own
// lines give it, unless the program tells that a year-end close or a
// forwarding is to be run again; the first year kept opens from its entered
// balances, to which every line of an earlier year adds its effect (an
// income or expense line through the retained earnings).
Verdict openingsAreTheClosings(Month& m) {
  const QVariant first = m.c().Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = '' AND (Debit <> 0 OR "
                                                     "Credit <> 0)"));
  if (!first.isValid() || first.isNull()) return std::nullopt;
  const int kept = first.toInt();
  for (auto y = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = 'FB' ORDER BY 1"));
       !y.Eof(); y.MoveNext()) {
    const QString start = y.Text(0);
    const int year = yearStartingIn(m, start);
    if (year == 0) continue;  // a year's opening left where its year no longer starts
    if (!database::yearEndChangedAfter(m.c(), start).isEmpty()) continue;  // told: to be run again
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM YearEndState WHERE Year = ? AND Changed <> 0"), {QString::number(year - 1)})
            .isValid() ||
        m.c().Scalar(QStringLiteral("SELECT 1 FROM YearForwardState WHERE Year = ? AND Due <> 0"), {QString::number(year)})
            .isValid())
      continue;
    // What the opening should hold, by account.
    // The year before's closing from the books' own lines: the first year
    // kept's entered balances and every line before the year, its earlier
    // openings left out (one of them may be told stale).
    QMap<QString, Currency> expected;
    const QString before = start;
    // (An account moved to an income or expense group before a close
    // closes its whole balance, its entered opening too, into the retained
    // earnings; the first year kept opens with its entered balances as
    // they are.)
    const auto closesInto = [&](const QString& code, const QString& type) {
      const QString t = type.trimmed().toUpper();
      return t == QLatin1String("IN") || t == QLatin1String("EX") ? app::RetainedEarning.trimmed() : code.trimmed();
    };
    if (year >= kept) {
      for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT b.Acct, COALESCE(a.Type, ''), b.Debit - b.Credit FROM BegBalance b "
                                                       "LEFT JOIN ACCTCODE a ON a.Code = b.Acct WHERE b.Year = ? AND b.Code = ''"),
                                        {QString::number(kept)});
           !b.Eof(); b.MoveNext())
        expected[year > kept ? closesInto(b.Text(0), b.Text(1)) : b.Text(0).trimmed()] += b.Money(2);
    }
    for (auto g = m.c().OpenRecordset(QStringLiteral("SELECT g.Code, a.Type, SUM(g.Debit - g.Credit) FROM GL g JOIN ACCTCODE a "
                                                     "ON a.Code = g.Code WHERE g.Period < ? AND g.BatchType <> 'FB' GROUP BY "
                                                     "g.Code, a.Type"),
                                      {before});
         !g.Eof(); g.MoveNext())
      expected[closesInto(g.Text(0), g.Text(1))] += g.Money(2);
    QMap<QString, Currency> opening;
    for (auto o = m.c().OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit - Credit) FROM GL WHERE BatchType = 'FB' AND "
                                                     "Period = ? GROUP BY Code"),
                                      {start});
         !o.Eof(); o.MoveNext())
      opening[o.Text(0).trimmed()] += o.Money(1);
    QStringList codes = expected.keys() + opening.keys();
    codes.removeDuplicates();
    codes.sort();
    for (const QString& code : codes)
      if (auto v = differ(QStringLiteral("opening of %1 in %2 / the journal's lines").arg(code).arg(year), opening.value(code),
                          expected.value(code)))
        return v;
  }
  return std::nullopt;
}

// ---- put back: the payables papers' lines
// Each fee voucher took its fees as its list showed them.
Verdict feesPaidAsListed(Month& m) {
  if (m.paidUnlisted.isEmpty()) return std::nullopt;
  return Broken{QStringLiteral("fee paid / listed: ") + m.paidUnlisted.first(), QStringLiteral("paid"), QStringLiteral("listed")};
}

// Print Details of Readers Fee lists each reading of the day last
// retrieved, the batch's lines, once: those of no fee too.
Verdict readersPrintListsEveryReading(Month& m) {
  const QDate on = dayOf(m.c().Scalar(QStringLiteral("SELECT MAX(ReportDate) FROM tbUploadRetrieval WHERE UploadKind = '21'")));
  if (!on.isValid()) return std::nullopt;
  qint64 printed = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_UploadedReadersFee"), {on}); !r.Eof(); r.MoveNext()) ++printed;
  const qint64 staged =
      m.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM tbUploadReadersFee WHERE ResultDate = ?"), {on}).toLongLong();
  if (printed == staged) return std::nullopt;
  return Broken{QStringLiteral("Print Details of Readers Fee of %1: readings printed / staged").arg(day(on)),
                QString::number(printed), QString::number(staged)};
}

// VAT purchases: each AP voucher's purchases are what its input tax (12 %)
// was computed on, its discount taken off; a centavo allowed for each line's
// rounding (the voucher's last line takes the journal's). A fixed-asset
// delivery's VAT is of its cost before its discount while the paper takes
// the discount off: a finding left to its own decision, so those vouchers
// are left out.
Verdict vatLinesAreTheirTax(Month& m) {
  m.c().Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, SUM(PurchaseAmount), SUM(InputTax), COUNT(*) FROM "
                                                   "tbVATPurchaseLines l WHERE EmployeeID = ? AND Source = 'AP' AND APVoucher "
                                                   "NOT LIKE 'CM%' AND NOT EXISTS (SELECT 1 FROM INVOICE i WHERE i.APVoucher "
                                                   "= l.APVoucher AND i.SourceType = 'FA') GROUP BY APVoucher ORDER BY "
                                                   "APVoucher"),
                                    {kUser});
       !r.Eof(); r.MoveNext())
    if (qAbs(r.Money(1).raw() * 12 - r.Money(2).raw() * 100) > (r.Value(3).toLongLong() * 100 + 50) * 100)
      return Broken{QStringLiteral("VAT purchases of %1: purchases x 12 % / input tax").arg(r.Text(0)),
                    text(r.Money(1)) + QStringLiteral(" x 12 %"), text(r.Money(2))};
  return std::nullopt;
}

}  // namespace randommonth
