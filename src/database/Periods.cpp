// The closed-month check every writer of a book document calls, and the
// lock that keeps it apart from the month's closing.
#include "database/Periods.h"

#include <QDate>

#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

// The two 32-bit keys of the advisory lock of a book's month: a stable hash
// of the book code (the same in every running copy) and the period.
std::pair<qint32, qint32> monthLockKeys(const QString& book, const QString& period) {
  quint32 h = 2166136261u;  // FNV-1a
  for (const char ch : (QStringLiteral("orvanta.month.") + book.trimmed().toUpper()).toUtf8()) {
    h ^= quint8(ch);
    h *= 16777619u;
  }
  bool ok = false;
  const qint32 month = period.trimmed().toInt(&ok);
  return {qint32(h), ok ? month : 0};
}

void lockMonth(db::Connection& c, const QString& book, const QString& period, bool exclusive) {
  if (!c.isPostgres()) return;
  const auto [bookKey, monthKey] = monthLockKeys(book, period);
  c.Execute(exclusive ? QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)")
                      : QStringLiteral("SELECT pg_advisory_xact_lock_shared(?, ?)"),
            db::Params{bookKey, monthKey});
}

QString monthText(const QString& period) {
  const QDate d = dates::periodStart(period);
  return d.isValid() ? QStringLiteral("%1 (%2)").arg(dates::format(d, QStringLiteral("MMMM yyyy")), period) : period;
}

}  // namespace

QString invalidPeriodMessage(const QString& period) {
  return QStringLiteral("Period %1%2%3 is not valid.").arg(QChar(0xAB), period, QChar(0xBB));
}

QString noPeriodMessage(const QString& period) {
  const QString p = period.trimmed();
  const QDate d = isValidPeriod(p) ? dates::periodStart(p) : QDate();
  return QStringLiteral("No period is set up for %1.")
      .arg(d.isValid() ? dates::format(d, QStringLiteral("MMMM yyyy")) : p);
}

bool isPeriodSetUp(db::Connection& c, const QString& period) {
  return c.Scalar(QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"), db::Params{period.trimmed()}).isValid();
}

QString closedMonthMessage(const QString& book, const QString& period) {
  return QStringLiteral("The %1 book is closed for %2.").arg(book.trimmed().toUpper(), monthText(period.trimmed()));
}

bool isValidPeriod(const QString& period) {
  if (period.size() != 6) return false;
  for (const QChar ch : period)
    if (ch < u'0' || ch > u'9') return false;
  const int month = period.right(2).toInt();
  return month >= 1 && month <= 12;
}

bool isMonthOpen(db::Connection& c, const QString& book, const QString& period) {
  return !c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ? LIMIT 1"),
                   db::Params{book, period})
              .isValid();
}

void requireOpenMonth(db::Connection& c, const QString& procedure, const QString& book, const QString& period) {
  const QString p = period.trimmed();
  if (p.isEmpty()) return;
  lockMonth(c, book, p, false);
  if (!isMonthOpen(c, book, p))
    throw AppError(errRefused, AppError::location(QStringLiteral("database"), procedure), closedMonthMessage(book, p));
}

void requirePeriodSetUp(db::Connection& c, const QString& procedure, const QString& period) {
  const QString p = period.trimmed();
  if (p.isEmpty() || isPeriodSetUp(c, p)) return;
  throw AppError(errRefused, AppError::location(QStringLiteral("database"), procedure), noPeriodMessage(p));
}

void requireOpenMonths(db::Connection& c, const QString& procedure, const QString& book, const QString& oldPeriod,
                       const QString& newPeriod) {
  // A document is dated only in a month that has its period: it could never
  // be closed otherwise. (Its old month is not asked: a document dated
  // there before may still be moved out.)
  requirePeriodSetUp(c, procedure, newPeriod);
  // The lower period first, so that two saves lock the same months in the same order.
  const QString a = oldPeriod.trimmed(), b = newPeriod.trimmed();
  const bool oldFirst = a <= b;
  requireOpenMonth(c, procedure, book, oldFirst ? a : b);
  if (a != b) requireOpenMonth(c, procedure, book, oldFirst ? b : a);
}

void lockMonthForClosing(db::Connection& c, const QString& book, const QString& period) {
  lockMonth(c, book, period.trimmed(), true);
}

}  // namespace orv::database
