#include "RandomMonth.h"

namespace randommonth {

QMap<QString, Through> journalThrough(Month& m, const QString& period, const QString& where, const QVariantList& params) {
  const QString yearStart = dates::period(m.yearStart(m.yearOf(QDate::fromString(period + QStringLiteral("01"), QStringLiteral("yyyyMMdd")))));
  QMap<QString, Through> out;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT g.Code, SUM(g.Debit - g.Credit), SUM(CASE WHEN g.Period = ? AND g.BatchType NOT IN ('FB', 'YC') "
                          "THEN g.Debit ELSE 0 END), SUM(CASE WHEN g.Period = ? AND g.BatchType NOT IN ('FB', 'YC') THEN "
                          "g.Credit ELSE 0 END) FROM GL g JOIN ACCTCODE a ON a.Code = g.Code WHERE %1 AND g.Period <= ? AND "
                          "g.Period >= CASE WHEN a.Type IN ('IN', 'EX') THEN ? ELSE ? END AND NOT (g.BatchType = 'FB' AND "
                          "(a.Type IN ('IN', 'EX') OR g.Period <> ?)) AND NOT (g.BatchType = 'YC' AND g.Period >= ?) "
                          "GROUP BY g.Code")
               .arg(where),
           QVariantList{period, period} + params + QVariantList{period, yearStart, m.keptStart, m.keptStart, yearStart});
       !r.Eof(); r.MoveNext())
    out[r.Text(0).trimmed()] = Through{r.Money(1), r.Money(2), r.Money(3)};
  return out;
}

// Across a year's end (the long runs' months of a new year or of fiscal
// years), the statements are the journal's lines, in the month and the
// month before, unless they tell that a year's steps are to be run again:
// "Acct Group Schedules" of some groups, account by account; the retained
// earnings statement's ending and the balance sheet's (Format 2's equity
// note) retained earnings, the account and the year's net income.
Verdict statementsAcrossTheYears(Month& m) {
  if (m.years == Years::AfterTheDemo) return std::nullopt;
  for (const QString& period : {dates::period(m.first.addMonths(-1)), m.period()}) {
    if (!database::yearEndStatementNote(m.c(), period).isEmpty()) continue;
    const QString groups = QStringLiteral("a.GLGroup IN ('CIB', 'ACCR', 'REPM', 'UTIL', 'RE')");
    const QMap<QString, Through> lines = journalThrough(m, period, groups, {});
    for (const char* group : {"CIB", "ACCR", "REPM", "UTIL", "RE"})
      for (auto r = m.c().Call(QStringLiteral("sp_Report_GLGroupSchedule"), {period, QLatin1String(group)}); !r.Eof(); r.MoveNext()) {
        const QString code = r.Text(QStringLiteral("Code")).trimmed();
        const Through t = lines.value(code);
        for (const auto& [column, books] : {std::pair{"Balance", t.balance}, {"Debit", t.debit}, {"Credit", t.credit}})
          if (auto v = differ(QStringLiteral("group schedule %1 of %2, %3's %4 / the journal's lines").arg(QLatin1String(group), period, code, QLatin1String(column)),
                              r.Money(QLatin1String(column)), books))
            return v;
      }
    const QString retained = app::RetainedEarning.trimmed();
    Currency ending;
    for (const Through& t : journalThrough(m, period, QStringLiteral("(a.Code = ? OR a.Type IN ('IN', 'EX'))"), {retained}))
      ending -= t.balance;
    const db::Recordset statement =
        m.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {period, QString(), QString(), QString(), QStringLiteral("R")});
    if (!statement.Eof())
      if (auto v = differ(QStringLiteral("retained earnings statement of %1: its ending / the journal's lines").arg(period),
                          Currency::fromRaw(statement.Value(QStringLiteral("RetainedEnd")).toLongLong()), ending))
        return v;
    const db::Recordset note = m.c().Call(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("3"), period});
    if (auto v = differ(QStringLiteral("balance sheet's equity note of %1: retained earnings / the journal's lines").arg(period),
                        Currency::fromRaw(note.Value(QStringLiteral("RetainedAmount")).toLongLong()), ending))
      return v;
  }
  return std::nullopt;
}

// No account the ledger's lines use was made a master account (whose
// lines no closing can take into the ledger).
Verdict noMasterAccountOverLines(Month& m) {
  if (m.masterOverLines.isEmpty()) return std::nullopt;
  return Broken{QStringLiteral("account %1, which the ledger's lines use, made a master account").arg(m.masterOverLines.first()),
                QStringLiteral("saved"), QStringLiteral("refused")};
}

// "Expenses Per Department" of the year to the month: each cost center
// and account once (codes compared as the engine compares them), at the
// ledger's expense lines. Long runs only: only their steps type a code so.
Verdict expensesPerDepartmentAreTheLines(Month& m) {
  if (g_fixedSeeds) return std::nullopt;
  const QString start = dates::period(m.yearStart(m.yearOf(m.first)));
  QMap<QString, Currency> paper, books;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_GLExpenses"), {start, m.period()}); !r.Eof(); r.MoveNext()) {
    const QString key = r.Text(0).trimmed().toUpper() + u' ' + r.Text(2).trimmed();
    if (paper.contains(key)) return Broken{QStringLiteral("Expenses Per Department, %1").arg(key), QStringLiteral("twice"), QStringLiteral("once")};
    paper[key] = r.Money(4);
  }
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT UPPER(COALESCE(g.Dept, '')), g.Code, SUM(g.Debit - g.Credit) FROM GL g "
                                                   "JOIN ACCTCODE a ON a.Code = g.Code WHERE a.Type = 'EX' AND g.Period >= ? AND "
                                                   "g.Period <= ? AND g.BatchType <> 'YC' GROUP BY UPPER(COALESCE(g.Dept, '')), "
                                                   "g.Code"),
                                    {start, m.period()});
       !r.Eof(); r.MoveNext())
    if (!r.Money(2).isZero()) books[r.Text(0).trimmed() + u' ' + r.Text(1).trimmed()] = r.Money(2);
  for (auto i = books.cbegin(); i != books.cend(); ++i)
    if (auto v = differ(QStringLiteral("Expenses Per Department, %1 / the lines").arg(i.key()), paper.value(i.key()), i.value())) return v;
  for (auto i = paper.cbegin(); i != paper.cend(); ++i)
    if (!books.contains(i.key())) return differ(QStringLiteral("Expenses Per Department, %1 / the lines").arg(i.key()), i.value(), {});
  return std::nullopt;
}

// The fixed assets' vouchers and the pay lists' kept credits.
// The fixed-asset deliveries the month's live vouchers pay: their cost (the
// register's) is what those vouchers debit outside input tax, their VAT what
// they debit to it.
Verdict assetVouchersAreTheirDeliveries(Month& m) {
  const db::Recordset delivered = m.c().OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(f.TotalCost), 0), COALESCE(SUM(f.VAT), 0) FROM FIXEDASSET.tbFACAHeader f JOIN AP a "
                     "ON a.Voucher = f.Voucher WHERE a.Cancelled = 0 AND a.Period = ?"),
      {m.period()});
  const db::Recordset booked = m.c().OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(CASE WHEN d.Code = '1060' THEN 0 ELSE d.Debit END), 0), COALESCE(SUM(CASE WHEN "
                     "d.Code = '1060' THEN d.Debit - d.Credit ELSE 0 END), 0) FROM APDT d JOIN AP a ON a.Voucher = d.Voucher "
                     "WHERE a.Cancelled = 0 AND a.Period = ? AND a.Voucher IN (SELECT f.Voucher FROM FIXEDASSET.tbFACAHeader f)"),
      {m.period()});
  if (auto v = differ(QStringLiteral("fixed-asset deliveries' cost / their vouchers' debits but input tax"), delivered.Money(0),
                      booked.Money(0)))
    return v;
  return differ(QStringLiteral("fixed-asset deliveries' VAT / their vouchers' input tax"), delivered.Money(1), booked.Money(1));
}

// A payee's credit a document kept on a payables account other than the
// settings' one: its pay list offers it on that account.
Verdict payListsOfferKeptCreditsOnTheirAccounts(Month& m) {
  const db::Recordset kept = m.c().OpenRecordset(
      QStringLiteral("SELECT v.VendorID, v.Voucher, MIN(k.ACCT) FROM Vouchers v JOIN APCDB k ON k.APVoucher = v.Voucher AND "
                     "k.CVNo = v.DocNum AND k.CVSeries = v.Source WHERE COALESCE(v.VendorID, '') <> '' AND COALESCE(k.ACCT, '') <> '' "
                     "GROUP BY v.VendorID, v.Voucher HAVING MIN(k.ACCT) <> (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1) "
                     "ORDER BY 1, 2"));
  for (db::Recordset r = kept; !r.Eof(); r.MoveNext())
    for (auto l = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {r.Text(0).trimmed(), QStringLiteral("NEW")}); !l.Eof();
         l.MoveNext())
      if (l.Text(QStringLiteral("APVoucher")).trimmed() == r.Text(1).trimmed() &&
          l.Text(QStringLiteral("Acct")).trimmed() != r.Text(2).trimmed())
        return Broken{QStringLiteral("pay list of %1: credit %2's account").arg(r.Text(0).trimmed(), r.Text(1).trimmed()),
                      l.Text(QStringLiteral("Acct")).trimmed(), r.Text(2).trimmed()};
  return std::nullopt;
}

// ---- fees and receipts changed after their day was booked

// A doctor's receipt is paid on one kind of live voucher: hand-entered or
// of the fees retrieved, never both.
Verdict receiptPaidOnOneKind(Month& m) {
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral(
      "SELECT d.ReceiptNum, d.DoctorID FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 "
      "GROUP BY d.ReceiptNum, d.DoctorID HAVING MIN(CASE WHEN d.TransType IS NULL THEN 0 ELSE 1 END) <> "
      "MAX(CASE WHEN d.TransType IS NULL THEN 0 ELSE 1 END) ORDER BY 1, 2"));
  if (r.Eof()) return std::nullopt;
  return Broken{QStringLiteral("receipt %1 of %2: live vouchers paying it, hand-entered and retrieved")
                    .arg(r.Text(0).trimmed(), r.Text(1).trimmed()),
                QStringLiteral("2 kinds"), QStringLiteral("1")};
}

// A fee a live voucher paid again after the hospital re-coded it and its
// voucher was cancelled is one the hospital reports for that doctor.
Verdict recodedFeesPaidToTheirDoctor(Month& m) {
  for (const QStringList& p : m.paidAfterRecoding)
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE "
                                    "a.Voucher = ? AND a.Cancelled = 0 AND d.ReceiptNum = ? AND d.DoctorID = ? AND "
                                    "d.TransType = ? AND NOT EXISTS (SELECT 1 FROM BILLING.tbDoctorsFee h WHERE h.RefNum "
                                    "= d.ReceiptNum AND h.DoctorID = d.DoctorID AND h.TransType = d.TransType)"),
                     {p[0], p[1], p[2], p[3]})
            .isValid())
      return Broken{QStringLiteral("fee %1 on %2: paid to / reported for").arg(p[1], p[0]), p[2],
                    m.c().Scalar(QStringLiteral("SELECT MIN(DoctorID) FROM BILLING.tbDoctorsFee WHERE RefNum = ?"), {p[1]})
                        .toString()};
  return std::nullopt;
}

// A PF voucher debits each of its fees on the fee's own debit account.
Verdict pfVoucherDebitsItsFeesAccounts(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT x.Voucher, x.Code, x.Fees, (SELECT COALESCE(SUM(l.Debit - l.Credit), 0) FROM APDT l WHERE l.Voucher = "
           "x.Voucher AND l.Code = x.Code) FROM (SELECT a.Voucher AS Voucher, d.DrCode AS Code, SUM(d.Amount) AS Fees FROM "
           "PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = a.Voucher WHERE "
           "a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') = 'PF' AND a.Period = ? GROUP BY a.Voucher, d.DrCode) x "
           "ORDER BY 1, 2"),
                                    {m.period()});
       !r.Eof(); r.MoveNext())
    if (auto v = differ(QStringLiteral("PF voucher %1 on %2: debited / its fees").arg(r.Text(0), r.Text(1).trimmed()),
                        r.Money(3), r.Money(2)))
      return v;
  return std::nullopt;
}

// A receipt the hospital cancelled after its day was booked is taken back
// by the collection of its cancel date booked after the cancel: while the
// books hold it on its day and that collection stands, they hold its
// taking back too. A batch of that day booked before the cancel (its
// booking again refused) is not that collection.
Verdict cancelledReceiptsTakenBack(Month& m) {
  for (auto it = m.toTakeBack.cbegin(); it != m.toTakeBack.cend(); ++it) {
    const db::Recordset marks = m.c().OpenRecordset(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN l.Amount > 0 THEN l.Amount ELSE 0 END), 0), COALESCE(SUM(CASE WHEN "
                       "l.Amount < 0 THEN -l.Amount ELSE 0 END), 0), (SELECT COUNT(*) FROM CRB b WHERE b.BatchDate = ? AND "
                       "b.BatchType = ? AND b.Cancelled = 0 AND TRIM(b.Batch) <> ?) FROM tbAcctgLink l JOIN CRB k ON k.Batch = l.BATCHNO AND "
                       "k.Cancelled = 0 WHERE l.BookCode = 'CR' AND l.RefNum = ?"),
        {it->first, QString::number(it->second), m.takeBackWaits.value(it.key()), it.key()});
    const Currency booked = Currency::fromRaw(marks.Value(0).toLongLong()),
                   takenBack = Currency::fromRaw(marks.Value(1).toLongLong());
    if (booked.isZero() || marks.Value(2).toLongLong() == 0) continue;
    if (auto v = differ(QStringLiteral("receipt %1 cancelled on %2: taken back / booked").arg(it.key(), day(it->first)),
                        takenBack, booked))
      return v;
  }
  return std::nullopt;
}

}  // namespace randommonth
