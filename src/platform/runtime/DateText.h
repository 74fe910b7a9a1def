#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace orv::dates {

// Text forms of dates used across the program. Month names are English
// whatever the machine's locale.
QString isoDate(const QDate& d);        // "yyyy-MM-dd", between forms and procedures
QString shownDate(const QDate& d);      // "MM/dd/yyyy", on screen
QString period(const QDate& d);         // "yyyyMM"
QString longDay(const QDate& d);        // "dd MMM yyyy"
QString longDate(const QDate& d);       // "MMMM dd, yyyy"
QString monthYear(const QDate& d);      // "MMM yyyy"
QString isoDateTime(const QDateTime& t);  // "yyyy-MM-ddTHH:mm:ss"

QString monthName(int month);       // "January"
QString shortMonthName(int month);  // "Jan"

// Formats with a Qt-style pattern ("MM/dd/yyyy", "MMMM dd, yyyy" …) using
// English month and day names.
QString format(const QDate& d, const QString& pattern);

// Reads "yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "yyyyMMdd", ISO date-times.
// An invalid QDate when the text is none of them.
QDate parseDate(const QString& text);

// Periods "yyyyMM".
bool isPeriod(const QString& text);
QDate periodStart(const QString& period);  // invalid for a malformed period
QDate periodEnd(const QString& period);
QString addMonths(const QString& period, int months);

}  // namespace orv::dates
