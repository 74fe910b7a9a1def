#include "RandomMonth.h"

namespace randommonth {

// What a live upload batch of the month books, by kind and day: the
// inventory relieved (8, 13, 14) or the retail stock taken to cost (11),
// the AR closing account's credits (2: the patient's own share is debited
// to the same account here), the payroll's debits (10).
QMap<QString, Currency> uploadBatchFigures(Month& m, const QString& kinds, const QString& what) {
  QMap<QString, Currency> out;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchType, h.BatchDate, %3 FROM %1 h JOIN %2 d ON "
                                                 "d.Batch = h.Batch CROSS JOIN SYS y WHERE y.SysID = 1 AND h.Cancelled = 0 "
                                                 "AND h.BatchType IN %4 AND h.BatchDate >= ? GROUP BY h.BatchType, "
                                                 "h.BatchDate, h.Batch ORDER BY h.BatchDate")
                                      .arg(kinds == QLatin1String("('2')") ? QStringLiteral("AR") : QStringLiteral("JV"),
                                           kinds == QLatin1String("('2')") ? QStringLiteral("ARDT") : QStringLiteral("JVDT"),
                                           what, kinds),
                                  {m.first});
       !r.Eof(); r.MoveNext()) {
    const QString key = bookedKey(r.Text(0).trimmed().toInt(), r.Date(1));
    if (out.contains(key)) out[key + QStringLiteral(" again")] = r.Money(2);  // two live batches of a kind's day
    else out[key] = r.Money(2);
  }
  return out;
}

Verdict batchesAreTheirDays(Month& m, const QMap<QString, Currency>& batches, const QString& what) {
  for (auto b = batches.cbegin(); b != batches.cend(); ++b) {
    if (b.key().endsWith(QLatin1String(" again")))
      return Broken{QStringLiteral("live batches of %1").arg(b.key().chopped(6)), QStringLiteral("2"), QStringLiteral("1")};
    if (auto v = differ(QStringLiteral("batch of %1: %2 / the day's rows when booked").arg(b.key(), what), b.value(),
                        m.booked.value(b.key())))
      return v;
  }
  return std::nullopt;
}

// Each issuance line's cost is credited to its inventory account by one
// live batch at most: a day is booked as both issuances (8) or as retail
// (13) and consumption (14), never both ways, and each batch relieves what
// its day's lines of its kind cost when it was put to the book.
Verdict issuanceCostRelievedOnce(Month& m) {
  const QString relieved = QStringLiteral("COALESCE(SUM(CASE WHEN d.Code IN %1 THEN d.Credit ELSE 0 END), 0)")
                               .arg(QLatin1String(kInventoryAccounts));
  const QMap<QString, Currency> batches = uploadBatchFigures(m, QStringLiteral("('8', '13', '14')"), relieved);
  for (auto b = batches.cbegin(); b != batches.cend(); ++b)
    if (b.key().startsWith(QLatin1String("8 "))) {
      const QString d = b.key().mid(2);
      for (const char* other : {"13 ", "14 "})
        if (batches.contains(QLatin1String(other) + d))
          return Broken{QStringLiteral("issuances of %1 booked as both and as %2").arg(d, QLatin1String(other).trimmed()),
                        QStringLiteral("2 batches"), QStringLiteral("1")};
    }
  return batchesAreTheirDays(m, batches, QStringLiteral("inventory credited"));
}

// The cost of sales, the discharges and the payroll: each day's live batch
// books the day's rows as they stood when it was put to the book.
Verdict otherUploadsAreTheirDays(Month& m) {
  if (auto v = batchesAreTheirDays(m,
                                   uploadBatchFigures(m, QStringLiteral("('11')"), QStringLiteral("COALESCE(SUM(d.Credit), 0)")),
                                   QStringLiteral("retail stock taken to cost")))
    return v;
  if (auto v = batchesAreTheirDays(
          m, uploadBatchFigures(m, QStringLiteral("('2')"),
                                QStringLiteral("COALESCE(SUM(CASE WHEN d.Code = y.ARAcct THEN d.Credit ELSE 0 END), 0)")),
          QStringLiteral("AR closing account credited")))
    return v;
  return batchesAreTheirDays(m, uploadBatchFigures(m, QStringLiteral("('10')"), QStringLiteral("COALESCE(SUM(d.Debit), 0)")),
                             QStringLiteral("payroll debited"));
}

// Each live cost of sales takes the cost of its day's retail issuances
// alone: the lines of the day as they stood when it was put to the book,
// those the hospital marks retail, at their cost; a consumption issuance
// of the same day is no sale.
Verdict costOfSalesIsTheRetailIssuances(Month& m) {
  if (m.issuedBooked.isEmpty()) return std::nullopt;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, COALESCE(SUM(d.Debit), 0), COALESCE(SUM(d.Credit), 0) "
                                                 "FROM JV h JOIN JVDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND "
                                                 "h.BatchType = '11' AND h.BatchDate >= ? GROUP BY h.Batch, h.BatchDate "
                                                 "ORDER BY 1"),
                                  {m.first});
       !b.Eof(); b.MoveNext()) {
    const QDate on = dayOf(b.Value(0));
    const auto noted = m.issuedBooked.constFind(bookedKey(11, on));
    if (noted == m.issuedBooked.constEnd()) continue;
    Currency retail;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT IssuanceNum, LineNo, COALESCE(Amount, 0) FROM INVENTORY.tbInvIssuance "
                                                   "WHERE IssueDate >= ? AND IssueDate < ? AND COALESCE(IsRetail, 0) = 1"),
                                      {on, on.addDays(1)});
         !r.Eof(); r.MoveNext())
      if (noted->contains(r.Text(0).trimmed() + u'|' + QString::number(r.Int(1)))) retail += centavos(r.Money(2).raw());
    if (auto v = differ(QStringLiteral("cost of sales of %1: cost debited / its retail issuances").arg(day(on)), b.Money(1), retail))
      return v;
    if (auto v = differ(QStringLiteral("cost of sales of %1: stock credited / its retail issuances").arg(day(on)), b.Money(2), retail))
      return v;
  }
  return std::nullopt;
}

// Each live batch of the discharges and the payroll books its day on the
// accounts (and cost centers) the links named when the day was put to the
// book (or retrieved, for the day the window held), account by account.
Verdict uploadsOnTheirLinksAccounts(Month& m) {
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchType, h.BatchDate, d.Code, COALESCE(d.Dept, ''), "
                                                 "SUM(d.Debit - d.Credit) FROM AR h JOIN ARDT d ON d.Batch = h.Batch "
                                                 "WHERE h.Cancelled = 0 AND h.BatchType = '2' AND h.BatchDate >= ? "
                                                 "GROUP BY h.BatchType, h.BatchDate, d.Code, COALESCE(d.Dept, '') "
                                                 "UNION ALL SELECT h.BatchType, h.BatchDate, d.Code, COALESCE(d.Dept, ''), "
                                                 "SUM(d.Debit - d.Credit) FROM JV h JOIN JVDT d ON d.Batch = h.Batch "
                                                 "WHERE h.Cancelled = 0 AND h.BatchType = '10' AND h.BatchDate >= ? "
                                                 "GROUP BY h.BatchType, h.BatchDate, d.Code, COALESCE(d.Dept, '') ORDER BY 1, 2"),
                                  {m.first, m.first});
       !b.Eof();) {
    const int kind = b.Text(0).trimmed().toInt();
    const QDate on = dayOf(b.Value(1));
    QMap<QString, Currency> booked;
    for (; !b.Eof() && b.Text(0).trimmed().toInt() == kind && dayOf(b.Value(1)) == on; b.MoveNext()) {
      const QString centre = kind == 2 ? QString() : b.Text(3).trimmed().toUpper();
      booked[centre.isEmpty() ? b.Text(2).trimmed() : b.Text(2).trimmed() + QStringLiteral(" / ") + centre] += b.Money(4);
    }
    const auto expected = m.bookedTo.constFind(bookedKey(kind, on));
    if (expected == m.bookedTo.constEnd()) continue;
    // The AR closing account's credit on a discharge is the charges' (the
    // rule of the days above): here its debits of the patient's share.
    const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
    for (const QString& account : QSet<QString>(booked.keyBegin(), booked.keyEnd()) +
                                      QSet<QString>(expected->keyBegin(), expected->keyEnd())) {
      if (account == QLatin1String(kNoCostCenter)) continue;
      Currency got = booked.value(account), want = expected->value(account);
      if (kind == 2 && account == ar) {
        got = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) FROM AR h JOIN ARDT d ON d.Batch = h.Batch "
                                                 "WHERE h.Cancelled = 0 AND h.BatchType = '2' AND h.BatchDate = ? AND d.Code = ?"),
                                  {on, account})
                  .Money(0);
      }
      if (auto v = differ(QStringLiteral("%1 of %2 on %3 / the day's rows by their links").arg(kindName(kind), day(on), account),
                          got, want))
        return v;
    }
  }
  return std::nullopt;
}

}  // namespace randommonth
