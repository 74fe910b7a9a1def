// The upload's days in closed months. A closed month's batches are never
// booked again, and nothing booked later waits on booking them again: what
// the hospital changes afterwards that would change a closed day is booked
// in the open period, by the open day whose batch already holds it, else
// by the first open day of the same kind (the first day of the first open
// month after it); that batch names the closed days it corrects:
// - a discharge the hospital sets back into a closed month stays booked by
//   the open day whose live batch holds it, booked again with it (one not
//   booked yet is booked on its own day, which is refused: closed);
// - a receipt the hospital cancels with a date in a closed month, after
//   its day was booked, is taken back by the collection of that first open
//   day;
// - a company's payment on account booked on a closed day on another
//   account than the one a discharge of the open months put the company's
//   share on is moved there by the collection of that first open day.
#include "database/Periods.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/runtime/DateText.h"

namespace orv::database {

using db::Connection;
using db::Params;

namespace {

QDate firstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }

}  // namespace

bool isUploadDayClosed(Connection& c, const QString& book, const QDate& day) {
  return !isMonthOpen(c, book, dates::period(day));
}

QDate firstOpenUploadDay(Connection& c, const QString& book, const QDate& closedDay) {
  QDate month = firstOfMonth(closedDay).addMonths(1);
  // The months after the last one closed are open: the walk ends there.
  while (!isMonthOpen(c, book, dates::period(month))) month = month.addMonths(1);
  return month;
}

QDate closedDaysBefore(Connection& c, const QString& book, const QDate& day) {
  if (day.day() != 1 || !isUploadDayClosed(c, book, day.addDays(-1))) return day;
  QDate from = firstOfMonth(day.addDays(-1));
  // The months before the first one closed are open (no closing row).
  while (isUploadDayClosed(c, book, from.addDays(-1))) from = firstOfMonth(from.addDays(-1));
  return from;
}

QString closedDaysCorrectedText(Connection& c, const UploadKind& k, const QDate& day, const QString& batch) {
  // A kind's staged lines are read by walking the staged table (no index
  // leads with the kind): a discharge reads its batch's items instead.
  if (k.kind == 2 ? !c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'AR' AND Period < ?"),
                              Params{dates::period(day)})
                         .isValid()
                  : closedDaysBefore(c, k.Book(), day) == day)
    return {};
  // The closed days the staged lines correct: the discharge days of the
  // admissions it books, the cancel days of the receipts it takes back,
  // the days of the company payments it moves (SourcePart 9, the day in
  // ItemID).
  QList<QPair<QString, Params>> reads;
  const QString staged = stagedKindSql(c, QStringLiteral("t.UploadKind"));
  if (k.kind == 2)
    reads << qMakePair(QStringLiteral("SELECT DISTINCT %1 FROM tbUploadOpenItem o JOIN BILLING.tbPatient p ON p.IDNum "
                                      "= o.IDNum WHERE o.BookCode = 'AR' AND o.Batch = ? AND o.Item = 'CLOSING' AND "
                                      "p.DcrDate < ?")
                           .arg(dayOfSql(c, QStringLiteral("p.DcrDate"))),
                       Params{batch, day});
  else if (k.kind == 4 || k.kind == 20 || k.kind == 15)
    reads << qMakePair(QStringLiteral("SELECT DISTINCT %1 FROM tbUploadData t JOIN BILLING.tbCashReceipt r ON r.ORNo = "
                                      "t.RefNum WHERE %2 AND t.SourcePart < 0 AND r.CancelDate < ?")
                           .arg(dayOfSql(c, QStringLiteral("r.CancelDate")), staged),
                       Params{k.Staged(), day})
          << qMakePair(QStringLiteral("SELECT DISTINCT t.ItemID FROM tbUploadData t WHERE %1 AND t.SourcePart = 9")
                           .arg(staged),
                       Params{k.Staged()});
  QList<QDate> days;
  for (const auto& [sql, p] : reads)
    for (auto r = c.OpenRecordset(sql, p); !r.Eof(); r.MoveNext()) {
      const QDate d = r.Value(0).toDate().isValid() ? r.Value(0).toDate() : dates::parseDate(r.Text(0));
      if (d.isValid() && d < day && !days.contains(d) && isUploadDayClosed(c, k.Book(), d)) days << d;
    }
  if (days.isEmpty()) return {};
  std::sort(days.begin(), days.end());
  QStringList shown;
  for (const QDate& d : days) shown << uploadDayText(d);
  return QStringLiteral("corrects closed %1").arg(shown.join(QStringLiteral(", ")));
}

QString dischargedOnUploadDaySql(Connection& c, const QDate& day, QVariantList& bounds) {
  const QString within = withinDaysSql(QStringLiteral("p.DcrDate"));
  bounds = dayBounds(day);
  const QString batch = c.Scalar(QStringLiteral("SELECT Batch FROM AR WHERE BatchType = '2' AND BatchDate = ? AND "
                                                "Cancelled = 0"),
                                 Params{day})
                            .toString()
                            .trimmed();
  if (batch.isEmpty()) return within;
  // The end of the last month closed before the day's.
  const QString closed = c.Scalar(QStringLiteral("SELECT MAX(Period) FROM GL WHERE BatchType = 'AR' AND Period < ?"),
                                  Params{dates::period(day)})
                             .toString()
                             .trimmed();
  if (closed.isEmpty()) return within;
  const QDate closedEnd = QDate::fromString(closed + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).addMonths(1);
  bounds << closedEnd << batch;
  // Each side found by its own key: the day's by the discharge date, the
  // batch's by its items.
  return QStringLiteral("(%1 OR (p.DcrDate < ? AND p.IDNum IN (SELECT o.IDNum FROM tbUploadOpenItem o WHERE "
                        "o.BookCode = 'AR' AND o.Batch = ? AND o.Item IN ('CLOSING', 'SHARE'))))")
      .arg(within);
}

}  // namespace orv::database
