#include "RandomMonth.h"

namespace randommonth {

// The day of a date or a time stamp as a row holds it (SQLite hands a
// stamp over as text).
QDate dayOf(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<QDateTime>()) return v.toDateTime().date();
  if (v.metaType() == QMetaType::fromType<QDate>()) return v.toDate();
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString text(const Currency& m) { return m.format(QStringLiteral("#,##0.00")); }

QString day(const QDate& d) { return d.toString(QStringLiteral("d MMM")); }

// To the centavo, halves away from zero.
Currency centavos(qint64 raw) {
  const qint64 whole = (std::abs(raw) + 50) / 100 * 100;
  return Currency::fromRaw(raw < 0 ? -whole : whole);
}

bool spare(const char* fault) {
  return qEnvironmentVariable("ORVANTA_RANDOM_SPARE").split(u',').contains(QLatin1String(fault));
}

Years yearsOf(quint64 seed) {
  if (g_fixedSeeds) return Years::AfterTheDemo;
  if (seed % 4 == 0) return Years::NextJanuary;
  if (seed % 8 == 2) return Years::FromApril;
  return Years::AfterTheDemo;
}

thread_local db::Connection* Month::clerk = nullptr;

// The first month of a year by its name, as the hospital keeps its years
// now (its fiscal years' rows, which a step may change, when it keeps
// fiscal years).
QString yearStartPeriod(Month& m, int year) {
  if (m.fiscal)
    if (const QDate start = dayOf(m.c().Scalar(QStringLiteral("SELECT StartDate FROM FiscalYears WHERE FiscalYear = ?"),
                                               {QString::number(year)}));
        start.isValid())
      return dates::period(start);
  return QString::number(year) + QStringLiteral("01");
}

// The year whose first month a period is (0 when none), the name its
// forwarded rows are kept under.
int yearStartingIn(Month& m, const QString& period) {
  if (!m.fiscal) return period.mid(4) == QLatin1String("01") ? period.left(4).toInt() : 0;
  for (int year : {period.left(4).toInt(), period.left(4).toInt() + 1})
    if (yearStartPeriod(m, year) == period) return year;
  return 0;
}

// A balance-sheet account's balance in the books at the day (debit
// positive): the live documents' lines of every book dated by then from
// the first year kept on, and the ledger's rows that no book holds (the
// first year's opening, beginning balances posted by month), the later
// years' forwarded openings left out (a change before them may leave them
// due to be run again).
namespace {
Currency booksBalanceRead(Month& m, const QString& code, const QDate& asOf) {
  const QString from = m.keptStart, to = dates::period(asOf);
  // One statement: the ledger's rows of no book, then each book's lines.
  QStringList parts{QStringLiteral("SELECT Debit - Credit AS Net FROM GL WHERE Code = ? AND Period >= ? AND Period <= ? "
                                   "AND BatchType NOT IN ('AP', 'CD', 'AR', 'CR', 'JV') AND (BatchType <> 'FB' OR Period = ?)")};
  db::Params p{code, from, to, from};
  for (const tieout::Book& b : tieout::kBooks) {
    parts << QStringLiteral("SELECT d.Debit - d.Credit FROM %1 h JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 "
                            "AND d.Code = ? AND h.Period >= ? AND h.Period <= ? AND h.%4 <= ?")
                 .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key), QLatin1String(b.date));
    p.add(code);
    p.add(from);
    p.add(to);
    p.add(asOf);
  }
  return m.c()
      .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(x.Net), 0) FROM (%1) x").arg(parts.join(QStringLiteral(" UNION ALL "))), p)
      .Money(0);
}
}  // namespace

Currency booksBalance(Month& m, const QString& code, const QDate& asOf) {
  const QString key = QStringLiteral("books %1 %2").arg(code, dates::isoDate(asOf));
  // Kept while nothing it read is written, when only the rules due are
  // checked; else while the rules look after a step.
  if (schedule::Tracker* due = schedule::current())
    return due->remembered(key, std::function<Currency()>([&] { return booksBalanceRead(m, code, asOf); }));
  if (const auto kept = m.sums.constFind(key); kept != m.sums.cend()) return *kept;
  const Currency total = booksBalanceRead(m, code, asOf);
  m.sums.insert(key, total);
  return total;
}

// What the month's live documents of the books moved an account by (credit
// positive), in the books named.
Currency booksCredited(Month& m, const QString& code, const QStringList& books) {
  Currency total;
  for (const tieout::Book& b : tieout::kBooks)
    if (books.contains(QLatin1String(b.code)))
      total += m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Credit), 0) - COALESCE(SUM(d.Debit), 0) FROM %1 h "
                                                "JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND d.Code = ? "
                                                "AND h.Period = ?")
                                     .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)),
                                 {code, m.period()})
                   .Money(0);
  return total;
}

bool monthClosedIn(Month& m, const char* book) {
  return m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ?"),
                    {QString::fromLatin1(book), m.period()})
      .isValid();
}

QList<Open> openVouchers(Month& m, const QString& vendor) {
  QList<Open> out;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {vendor, QStringLiteral("NEW")}); !r.Eof(); r.MoveNext())
    if (r.Money(QStringLiteral("APVBalance")) > Currency())
      out << Open{r.Text(QStringLiteral("APVoucher")).trimmed(), r.Text(QStringLiteral("Acct")).trimmed(),
                  r.Money(QStringLiteral("APVBalance")), r.Date(QStringLiteral("APVDate"))};
  return out;
}

QList<Open> someOf(Month& m, QList<Open> open, int most) {
  QList<Open> out;
  while (!open.isEmpty() && out.size() < most) {
    Open o = open.takeAt(m.between(0, int(open.size()) - 1));
    o.balance = m.partOf(o.balance);
    out << o;
  }
  return out;
}

// The date of a payment of the vouchers: any, or, sparing late
// applications, none before the last of them.
QDate paymentDay(Month& m, const QList<Open>& paid) {
  QDate d = m.someDay();
  if (spare("late-application"))
    for (const Open& o : paid) d = std::max(d, o.date);
  return d;
}

QString bankAccount(Month& m, int bank) {
  return m.c().Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), {bank}).toString().trimmed();
}

// The account a withholding code's tax is credited to, as the voucher
// windows fill it in: the code's own, else the settings' withholding
// account.
QString withholdingAccountOf(Month& m, const QString& code) {
  const QVariant a = m.c().Scalar(QStringLiteral("SELECT TRIM(t.GLCode) FROM WTAXCODE t WHERE t.TaxCode = ?"), {code});
  if (!a.toString().isEmpty()) return a.toString();
  return m.c().Scalar(QStringLiteral("SELECT TRIM(y.WTax) FROM SYS y ORDER BY y.SysID LIMIT 1")).toString();
}

QString nextCheckNo(Month& m, int bank) {
  qint64 n = m.c().Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = ?"), {bank}).toLongLong();
  while (!disbursements::usedCheckNumberMessage(m.c(), qint16(bank), QString::number(n)).isEmpty()) ++n;
  return QString::number(n);
}

}  // namespace randommonth
