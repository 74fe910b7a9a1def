// Periods and the closed-month test.
#include "app/modPeriods.h"

#include "app/module1.h"
#include "database/Periods.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::app {
namespace {

// The month is as written and may lie outside 1 to 12; dateSerial carries it into the year.
struct YearMonth {
  int year;
  int month;
};

// The strict test: a numeric text of six characters; its first four and
// last two characters as whole numbers.
YearMonth strictPeriod(const QString& period, const char* procedure) {
  // The parse serves only as a test and its value is dropped. Its AppError is swallowed so that a
  // wrong length and a non-numeric text both end in the same message, under the calling
  // procedure's name.
  bool numeric = period.size() == 6;
  if (numeric) {
    try {
      Currency::parse(period);
    } catch (const AppError&) {
      numeric = false;
    }
  }
  if (!numeric)
    throw AppError(kObjectErrorBase, AppError::location(QStringLiteral("module1"), QString::fromLatin1(procedure)),
                   database::invalidPeriodMessage(period));
  // Currency counts in units of 1/kScale, so the rounded raw value is divided back to a whole
  // number: "202403" gives 2024 and 3.
  const auto whole = [](const QString& part) { return int(Value(part).rounded(0).raw() / Currency::kScale); };
  return {whole(period.left(4)), whole(period.right(2))};
}

// Day d of month m of year y, the month carried into the year as the
// calendar does; a year outside 100 to 9999 is an overflow.
QDate dateSerial(int year, int month, int day) {
  // Counting from 1 January lets month and day run past their ends. Month 13 of 2024 is 1 January
  // 2025, and day 0 of March 2024 is 29 February.
  const QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
  // The range is tested after the carry, so month 13 of 9999 is refused although the year given
  // was in range.
  if (!d.isValid() || d.year() < 100 || d.year() > 9999)
    throw AppError(errOverflow, QStringLiteral("Orvanta.module1"), QStringLiteral("Overflow"));
  return d;
}

}  // namespace

QString GetPeriod(const QDate& date) {
  try {
    return dates::period(date);
  }
  ORV_CATCH_RETHROW("module1", "GetPeriod")
}

QDate GetPeriodStartDate(const QString& period) {
  try {
    const auto p = strictPeriod(period, "GetPeriodStartDate");
    return dateSerial(p.year, p.month, 1);
  }
  ORV_CATCH_RETHROW("module1", "GetPeriodStartDate")
}

QDate GetPeriodEndDate(const QString& period) {
  try {
    const auto p = strictPeriod(period, "GetPeriodEndDate");
    // Day 0 of the following month is the last day of this one, which needs no table of month
    // lengths: "202402" gives 29 February 2024, and December goes through month 13.
    return dateSerial(p.year, p.month + 1, 0);
  }
  ORV_CATCH_RETHROW("module1", "GetPeriodEndDate")
}

QString GetPreviousPeriod(const QString& period) {
  try {
    const auto p = strictPeriod(period, "GetPreviousPeriod");
    // January becomes month 0, which dateSerial turns into December: "202401" gives "202312".
    return dates::period(dateSerial(p.year, p.month - 1, 1));
  }
  ORV_CATCH_RETHROW("module1", "GetPreviousPeriod")
}

QString GetLastYearPeriod(const QString& period) {
  try {
    const auto p = strictPeriod(period, "GetLastYearPeriod");
    return dates::period(dateSerial(p.year - 1, p.month, 1));
  }
  ORV_CATCH_RETHROW("module1", "GetLastYearPeriod")
}

QString GetLastPeriod(const QString& period) {
  if (period.size() != 6) return QString();
  // Reading the text as a real date refuses months 00 and 13, which the strict procedures carry
  // over.
  const QDate first =
      QDate::fromString(period.left(4) + u'-' + period.right(2) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  if (!first.isValid()) return QString();
  return dates::period(first.addMonths(-1));
}

bool ValidPeriodDate(const QDateTime& date, const QString& period, db::Connection& c) {
  // Dropping the time keeps an afternoon on the period's last day inside the period.
  return ValidPeriodDate(date.date(), period, c);
}

bool ValidPeriodDate(const QDate& date, const QString& period, db::Connection& c) {
  try {
    const auto rs =
        c.OpenRecordset(QStringLiteral("SELECT PD_Start, PD_END FROM PERIODS WHERE Period = ?"), db::Params{period});
    if (rs.Eof()) return true;
    // Both end days belong to the period.
    if (date >= rs.Date(QStringLiteral("PD_Start")) && date <= rs.Date(QStringLiteral("PD_END"))) return true;
    // The user is told here, so a caller that gets false needs no message of its own.
    forms::MsgBox(QStringLiteral("Date is not covered by the period."), forms::vbExclamation + forms::vbOKOnly);
    return false;
  }
  ORV_CATCH_RETHROW("module1", "ValidPeriodDate")
}

bool IsBookOpen(const QString& book, const QString& period, db::Connection& c) {
  try {
    return database::isMonthOpen(c, book, period);
  }
  ORV_CATCH_RETHROW("module1", "IsBookOpen")
}

}  // namespace orv::app
