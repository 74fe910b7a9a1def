#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"

namespace orv::app {

// Accounting periods: a period is a month, written "yyyyMM".
//
// The strict procedures (GetPeriodStartDate, GetPeriodEndDate,
// GetPreviousPeriod, GetLastYearPeriod) take a numeric text of exactly six
// characters and raise "Period «…» is not valid." otherwise. The month is not
// tested: month 13 is January of the next year, month 00 December of the
// year before. Errors carry this module's location.

// The date's period.
QString GetPeriod(const QDate& date);
// The first and the last day of the period.
QDate GetPeriodStartDate(const QString& period);
QDate GetPeriodEndDate(const QString& period);
// The month before; the same month a year earlier.
QString GetPreviousPeriod(const QString& period);
QString GetLastYearPeriod(const QString& period);
// The month before, or "" (never an error) when the text is not a month.
QString GetLastPeriod(const QString& period);
// Whether the date lies in the period of PERIODS (a period PERIODS does not
// hold accepts any date); otherwise says "Date is not covered by the
// period." and answers false. The time of day is ignored.
bool ValidPeriodDate(const QDateTime& date, const QString& period, db::Connection& c = db::DBConnection());
bool ValidPeriodDate(const QDate& date, const QString& period, db::Connection& c = db::DBConnection());
// Whether the book's month is still open: GL holds no row of the book
// (BatchType) and period. Shows nothing. It is the forms' early answer; the
// books' procedures refuse a closed month themselves (database/Periods.h).
bool IsBookOpen(const QString& book, const QString& period, db::Connection& c = db::DBConnection());

}  // namespace orv::app
