#pragma once
// The months and headings of the ledger's statements, worked out from the
// reporting month in one place. Pure: no database, no globals read; dates
// are written with English month names whatever the locale.
#include <QDate>
#include <QString>

namespace orv::ledger::statements {

// The months of a statement for the reporting month P ("yyyyMM").
struct StatementPeriods {
  QString P;          // the reporting month
  QDate E;            // P's last day
  QString C;          // the month before P (January: the December before)
  QString L;          // P one year earlier
  QString compare;    // the plain balance sheet's comparison: C, or L with the switch "1"
  QDate F;            // the first day of the month before E's month
  QDate B;            // the last day of the month before E's month
  QDate previousEnd;  // C's last day
};

// Refuses a month that is not six digits with a month 01 to 12 with
// "Period «…» is not valid." (located at the handler's procedure).
StatementPeriods statementPeriods(const QString& period, const QString& compareSwitch,
                                  const QString& procedure = QStringLiteral("StatementPeriods"));

// The date written with a Qt date pattern and English month names.
QString englishDate(const QDate& date, const QString& pattern);
// The same, in capitals.
QString englishDateUpper(const QDate& date, const QString& pattern);

// "FOR THE THIRD MONTH ENDED MARCH, 2024"; December gives "".
QString monthEndedHeading(const QDate& end);

// first, the em dash, last.
QString rangeLabel(const QString& first, const QString& last);

// The account detail's range from its first day S to its last day T: "Mar
// 2024" for one month, "Jan to Mar 2024" within a year, else "Dec 2023 to
// Jan 2024".
QString accountRangeText(const QDate& first, const QDate& last);

// "Mar 2024 to May 2024": the last days of two months.
QString monthsRangeText(const QString& firstPeriod, const QString& lastPeriod);

// Whether the text is a reporting month (six digits, month 01 to 12).
bool isReportingMonth(const QString& period);

// The month's first and last day; an invalid month gives null dates.
QDate monthStart(const QString& period);
QDate monthEnd(const QString& period);

}  // namespace orv::ledger::statements
