/*
 * Converts between dates and their text forms through one fixed English locale, so output does not
 * change with the machine's settings. Failure travels as a value: invalid dates format to empty
 * text and unreadable text parses to an invalid QDate. Period functions turn "yyyyMM" into the
 * first day of its month, calculate on that date and, where text is wanted, format it back.
 */
#include "platform/runtime/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace orv::dates {
namespace {
const QLocale& english() {
  static const QLocale c(QLocale::English, QLocale::UnitedStates);
  return c;
}
}  // namespace

QString format(const QDate& d, const QString& pattern) {
  return d.isValid() ? english().toString(d, pattern) : QString();
}

QString isoDate(const QDate& d) { return format(d, QStringLiteral("yyyy-MM-dd")); }
QString shownDate(const QDate& d) { return format(d, QStringLiteral("MM/dd/yyyy")); }
QString period(const QDate& d) { return format(d, QStringLiteral("yyyyMM")); }
QString longDay(const QDate& d) { return format(d, QStringLiteral("dd MMM yyyy")); }
QString longDate(const QDate& d) { return format(d, QStringLiteral("MMMM dd, yyyy")); }
QString monthYear(const QDate& d) { return format(d, QStringLiteral("MMM yyyy")); }
QString isoDateTime(const QDateTime& t) {
  return t.isValid() ? english().toString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QString monthName(int month) { return english().monthName(month, QLocale::LongFormat); }
QString shortMonthName(int month) { return english().monthName(month, QLocale::ShortFormat); }

QDate parseDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // Whatever follows a "T" or a space is matched but ignored, so a date-time yields its date
  // alone.
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})([T ].*)?$"));
  static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})( .*)?$"));
  static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
  // The first pattern that fits decides: "2024-02-30" fits this one and returns an invalid QDate
  // without trying the others.
  if (auto m = iso.match(t); m.hasMatch())
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (auto m = us.match(t); m.hasMatch())
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
  if (auto m = compact.match(t); m.hasMatch())
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  return {};
}

bool isPeriod(const QString& text) { return periodStart(text).isValid(); }

QDate periodStart(const QString& p) {
  static const QRegularExpression re(QStringLiteral("^(\\d{4})(\\d{2})$"));
  const auto m = re.match(p.trimmed());
  if (!m.hasMatch()) return {};
  // The pattern lets any two digits through as a month; QDate itself makes "202413" invalid.
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
}

QDate periodEnd(const QString& p) {
  const QDate s = periodStart(p);
  // Stepping back from the next month's first day handles every month length: "202402" goes to
  // March 1 and then February 29.
  return s.isValid() ? s.addMonths(1).addDays(-1) : QDate();
}

QString addMonths(const QString& p, int months) {
  const QDate s = periodStart(p);
  // Years carry over: "202411" plus 3 gives "202502", and a negative count goes back.
  return s.isValid() ? period(s.addMonths(months)) : QString();
}

}  // namespace orv::dates
