/*
 * Works out the months, dates and heading texts of a ledger statement from a "yyyyMM" month.
 * statementPeriods checks the month once and derives the rest from its first day, so month lengths
 * and year changes are left to QDate. The text functions below take dates or months and share
 * englishDate for their month names.
 */
#include "ledger/statements/StatementPeriods.h"

#include <QLocale>

#include "database/Periods.h"
#include "platform/runtime/AppError.h"

namespace orv::ledger::statements {

bool isReportingMonth(const QString& period) { return database::isValidPeriod(period); }

QDate monthStart(const QString& period) {
  // The check comes first because the digits are cut out by position; anything else ends as a null
  // date.
  if (!isReportingMonth(period)) return {};
  return QDate(period.left(4).toInt(), period.right(2).toInt(), 1);
}

QDate monthEnd(const QString& period) {
  const QDate start = monthStart(period);
  // Stepping back from the next month's first day gives the right length: 202402 goes to
  // 2024-03-01, then 2024-02-29.
  return start.isValid() ? start.addMonths(1).addDays(-1) : QDate();
}

namespace {
QString statementMonthOf(const QDate& d) { return d.toString(QStringLiteral("yyyyMM")); }
}  // namespace

StatementPeriods statementPeriods(const QString& period, const QString& compareSwitch, const QString& procedure) {
  if (!isReportingMonth(period))
    throw AppError(kObjectErrorBase, AppError::location(QStringLiteral("frmGL"), procedure),
                   database::invalidPeriodMessage(period));
  StatementPeriods s;
  s.P = period;
  // For 202403: E is 2024-03-31, C 202402, L 202303, F 2024-02-01, and B and previousEnd
  // 2024-02-29.
  const QDate first = monthStart(period);
  s.E = monthEnd(period);
  s.C = statementMonthOf(first.addMonths(-1));
  s.L = statementMonthOf(first.addYears(-1));
  s.compare = compareSwitch == QLatin1String("1") ? s.L : s.C;
  s.F = first.addMonths(-1);
  s.B = first.addDays(-1);
  s.previousEnd = s.B;
  return s;
}

QString englishDate(const QDate& date, const QString& pattern) {
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(date, pattern);
}

QString englishDateUpper(const QDate& date, const QString& pattern) { return englishDate(date, pattern).toUpper(); }

QString monthEndedHeading(const QDate& end) {
  // The ordinals as the statement has always printed them.
  static const char* const kOrdinals[] = {"FIRST", "SECOND",  "THIRD",  "FORTH", "FIFTH",   "SIXTH",
                                          "SEVENTH", "EIGTH", "NINTH", "TENTH", "ELEVENTH"};
  if (!end.isValid()) return QString();
  // The year's last month: the statement is the year's.
  if (end.month() == 12) return QStringLiteral("FOR THE YEAR ENDED ") + englishDateUpper(end, QStringLiteral("MMMM d, yyyy"));
  return QStringLiteral("FOR THE %1 MONTH ENDED ").arg(QString::fromLatin1(kOrdinals[end.month() - 1])) +
         englishDateUpper(end, QStringLiteral("MMMM, yyyy"));
}

QString rangeLabel(const QString& first, const QString& last) { return first + QChar(0x2014) + last; }

QString accountRangeText(const QDate& first, const QDate& last) {
  const QString monthYear = QStringLiteral("MMM yyyy");
  // The year is compared too, so March 2023 to March 2024 keeps both years.
  if (first.year() == last.year() && first.month() == last.month()) return englishDate(last, monthYear);
  if (first.year() == last.year())
    return englishDate(first, QStringLiteral("MMM")) + QStringLiteral(" to ") + englishDate(last, monthYear);
  return englishDate(first, monthYear) + QStringLiteral(" to ") + englishDate(last, monthYear);
}

// Equal months are not merged as in accountRangeText: "Mar 2024 to Mar 2024".
QString monthsRangeText(const QString& firstPeriod, const QString& lastPeriod) {
  const QString monthYear = QStringLiteral("MMM yyyy");
  return englishDate(monthEnd(firstPeriod), monthYear) + QStringLiteral(" to ") +
         englishDate(monthEnd(lastPeriod), monthYear);
}

}  // namespace orv::ledger::statements
