/*
 * Builds the SQL test for a released check and the refusals that keep a document consistent with
 * the checks it voided or staled. The refusals of cancelling and saving start from
 * checksAdjustedBy, which reads the live adjusted checks from CHECKS; when it finds none, the
 * document passes. Otherwise the document's date, its net on the checks' accounts and, for a JV
 * batch, its net on the check voucher's other accounts are compared with what the checks require.
 * The first mismatch comes back as a sentence for the clerk, and an empty string means no
 * objection. Nothing is written to the database.
 */
#include "bank/data/CheckStates.h"

#include <QMap>

#include "platform/runtime/DateText.h"

namespace orv::bank {

QString checkReleasedSql(const QString& k, bool byDay) {
  // The day's placeholder sits inside the EXISTS, so a check with no voucher counts as released
  // whatever the day, yet with byDay the caller must still bind one value here.
  return QStringLiteral("(COALESCE(%1.CVNo, '') = '' OR EXISTS (SELECT 1 FROM CheckOR o WHERE o.CVNo = %1.CVNo"
                        " AND o.CheckNo = %1.CheckNo AND o.BankID = %1.BankID AND o.ORDate IS NOT NULL%2))")
      .arg(k, byDay ? QStringLiteral(" AND o.ORDate <= ?") : QString());
}

QList<AdjustedByDocument> checksAdjustedBy(db::Connection& c, const QString& book, const QString& document) {
  QList<AdjustedByDocument> out;
  // The LEFT JOIN keeps a check whose bank has no BANK row; its bank name is then empty, but it
  // still holds the document.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT k.CheckNo, COALESCE(b.Description, ''), COALESCE(k.GLBank, ''), k.Amount,"
                     " k.Date_Adjusted, k.ChkDate, COALESCE(k.CVNo, '') FROM CHECKS k"
                     " LEFT JOIN BANK b ON b.BankID = k.BankID WHERE k.Batch = ? AND k.AdjustBook = ?"
                     " AND k.Cancelled = 0 AND k.Date_Adjusted IS NOT NULL ORDER BY k.CheckNo, k.CheckID"),
      db::Params{document.trimmed(), book});
  for (db::Recordset r = rs; !r.Eof(); r.MoveNext())
    out << AdjustedByDocument{r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2).trimmed(), r.Money(3), r.Date(4),
                              r.Date(5), r.Text(6).trimmed()};
  return out;
}

namespace {

QString adjustingVerb(const QString& book) {
  return book == QLatin1String("AP") ? QStringLiteral("staled") : QStringLiteral("voided");
}

QString documentKind(const QString& book) {
  return book == QLatin1String("AP") ? QStringLiteral("Voucher") : QStringLiteral("Batch");
}

}  // namespace

QString adjustedCheckCancelRefusal(db::Connection& c, const QString& book, const QString& document,
                                   const QString& shown) {
  const QList<AdjustedByDocument> checks = checksAdjustedBy(c, book, document);
  if (checks.isEmpty()) return {};
  // One check is enough to refuse; the list is ordered by CheckNo, so the lowest is the one named.
  const AdjustedByDocument& k = checks.first();
  return QStringLiteral("%1 %2 cannot be cancelled: it %3 check %4 of %5. To take the %6 back, use \"Unvoid Checks\" "
                        "in the disbursement book.")
      .arg(documentKind(book), shown.trimmed().isEmpty() ? document.trimmed() : shown.trimmed(), adjustingVerb(book),
           k.checkNo, k.bank, book == QLatin1String("AP") ? QStringLiteral("stale") : QStringLiteral("void"));
}

QString adjustingDateRefusal(const QDate& date, const QDate& adjusted, const QDate& checkDate) {
  // A missing adjusted or check date drops its own half of the rule, while an invalid document
  // date fails whichever half remains. For a void on 10 June of a check dated 5 June, 3 June is
  // refused although the month matches, and 30 June passes.
  const bool inMonth = !adjusted.isValid() || (date.isValid() && date.year() == adjusted.year() &&
                                               date.month() == adjusted.month());
  const bool afterCheck = !checkDate.isValid() || (date.isValid() && date >= checkDate);
  if (inMonth && afterCheck) return {};
  const QString after = checkDate.isValid()
                            ? QStringLiteral("on or after the check's date %1").arg(dates::shownDate(checkDate))
                            : QString();
  // Here the month test passed for want of an adjusted date, so the check date is what failed and
  // the text in after cannot be empty.
  if (!adjusted.isValid()) return QStringLiteral("so it must be dated ") + after + u'.';
  return QStringLiteral("so it must stay dated in %1%2.")
      .arg(dates::format(adjusted, QStringLiteral("MMMM yyyy")), after.isEmpty() ? QString() : QStringLiteral(", ") + after);
}

QString adjustedCheckSaveRefusal(db::Connection& c, const QString& book, const QString& document,
                                 const QString& shown, const QList<AccountAmount>& lines, const QDate& date) {
  const QList<AdjustedByDocument> checks = checksAdjustedBy(c, book, document);
  if (checks.isEmpty()) return {};
  // What the checks of each account come to, against what the lines book.
  QMap<QString, Currency> owed, booked;
  // Amounts are summed by account, since one document may adjust several checks drawn on the same
  // one: checks of 3,000 and 2,000 need a net debit of 5,000 there. Upper-casing the keys on both
  // sides makes the match ignore case.
  for (const AdjustedByDocument& k : checks) owed[k.account.toUpper()] += k.amount;
  for (const AccountAmount& l : lines) booked[l.account.trimmed().toUpper()] += l.net;
  const QString named = shown.trimmed().isEmpty() ? document.trimmed() : shown.trimmed();
  // Dates are tested for all the checks before any amount, so a wrong date is reported first.
  for (const AdjustedByDocument& k : checks)
    if (const QString moved = adjustingDateRefusal(date, k.adjusted, k.checkDate); !moved.isEmpty())
      return QStringLiteral("%1 %2 cannot be saved: it %3 check %4 of %5, %6")
          .arg(documentKind(book), named, adjustingVerb(book), k.checkNo, k.bank, moved);
  for (const AdjustedByDocument& k : checks) {
    // An account the lines no longer mention reads as zero from the map, so removing the line is
    // refused like changing its amount.
    if (booked.value(k.account.toUpper()) == owed.value(k.account.toUpper())) continue;
    return QStringLiteral("%1 %2 cannot be saved: it %3 check %4 of %5, so its lines on %6 must still debit the "
                          "check's %7.")
        .arg(documentKind(book), named, adjustingVerb(book), k.checkNo, k.bank, k.account,
             owed.value(k.account.toUpper()).rounded(2).format(QStringLiteral("#,##0.00")));
  }
  return {};
}

QString voidBatchSidesRefusal(db::Connection& c, const QString& batch, const QString& shown,
                              const QList<AccountAmount>& lines) {
  const QList<AdjustedByDocument> checks = checksAdjustedBy(c, QStringLiteral("JV"), batch);
  QMap<QString, Currency> booked;
  for (const AccountAmount& l : lines) booked[l.account.trimmed().toUpper()] += l.net;
  const QString named = shown.trimmed().isEmpty() ? batch.trimmed() : shown.trimmed();
  for (const AdjustedByDocument& k : checks) {
    // A manual check has no voucher whose lines the batch could be held to.
    if (k.cvNo.isEmpty()) continue;
    // The check's own account is left out because adjustedCheckSaveRefusal tests that side.
    const db::Recordset sides = c.OpenRecordset(
        QStringLiteral("SELECT Code, SUM(Debit) - SUM(Credit) FROM CDBDT WHERE CVNo = ? AND Code <> ? "
                       "GROUP BY Code ORDER BY Code"),
        db::Params{k.cvNo, k.account});
    for (db::Recordset r = sides; !r.Eof(); r.MoveNext()) {
      const QString code = r.Text(0).trimmed();
      const Currency voucher = r.Money(1);
      // The batch must book the exact opposite of the voucher's net. A tax account the voucher
      // credited by 100 gives −100 here, so the batch must net +100 on it; otherwise the refusal
      // asks for a debit of 100.00.
      if (booked.value(code.toUpper()) == -voucher) continue;
      const bool debited = voucher > Currency();
      return QStringLiteral("Batch %1 cannot be saved: it voided check %2 of %3, so its lines on %4 must still %5 %6, "
                            "as the check voucher %7 it.")
          .arg(named, k.checkNo, k.bank, code,
               debited ? QStringLiteral("credit") : QStringLiteral("debit"),
               (debited ? voucher : -voucher).rounded(2).format(QStringLiteral("#,##0.00")),
               debited ? QStringLiteral("debited") : QStringLiteral("credited"));
    }
  }
  return {};
}

}  // namespace orv::bank
