// Stored procedures of the cost centers, the accounting periods and the
// fiscal years: their saves and the use checks that guard their deletes.
#include <QDate>
#include <utility>

#include "database/InUse.h"
#include "database/Periods.h"
#include "masters/calendar/data/CalendarData.h"
#include "database/ProcedureSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// sp_VerifyCstCtr(code) → one row (Source, Uses) per place that holds the
// cost center; none when it is free to delete.
Recordset spVerifyCstCtr(Connection& c, const QVariantList& args) {
  return UseList::of(QStringLiteral("cost center")).find(c, arg(args, 0).toString());
}

// sp_VerifyPeriod(period) → one row (Source, Uses) per place that uses the
// month; none when it is free to delete.
Recordset spVerifyPeriod(Connection& c, const QVariantList& args) {
  return UseList::of(QStringLiteral("period")).find(c, arg(args, 0).toString());
}

// How a save treats the key: the windows say whether the user is adding a
// record ("NEW") or editing one loaded from the list ("EDIT"); any other
// text adds or replaces.
enum class SaveMode { Upsert, New, Edit };
SaveMode saveMode(const QVariant& v) {
  const QString mode = v.toString().trimmed().toUpper();
  if (mode == QLatin1String("NEW")) return SaveMode::New;
  if (mode == QLatin1String("EDIT")) return SaveMode::Edit;
  return SaveMode::Upsert;
}

// Inserts a new row unless its key is taken meanwhile: true when inserted.
// A second user adding the same key waits for the first and then inserts
// nothing, so the first row is never replaced.
bool insertNew(Connection& c, const QString& table, const QString& key, const QStringList& columns,
               const QVariantList& values) {
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  return c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), key),
                   Params(values)) > 0;
}

// sp_Update_CstCtr(code, description, mode) adds a cost center or replaces
// its description; the rates are left alone. The trimmed code is the key;
// an empty code or description is refused. Mode "NEW" refuses a code on
// file, "EDIT" a code no longer on file (another user deleted it); ''
// adds or replaces.
Recordset spUpdateCstCtr(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_CstCtr";
  const QString code = arg(args, 0).toString().trimmed();
  const QString description = arg(args, 1).toString().trimmed();
  const SaveMode mode = saveMode(arg(args, 2));
  if (code.isEmpty()) refuse(self, QStringLiteral("The cost center needs a code."));
  if (description.isEmpty()) refuse(self, QStringLiteral("The cost center needs a description."));
  const QString duplicate = QStringLiteral("'%1' already exists. Please select another code.").arg(code);
  if (mode != SaveMode::New &&
      c.Execute(QStringLiteral("UPDATE CSTCTR SET Description = ? WHERE CstCtr = ?"), Params{description, code}) > 0)
    return {};
  if (mode == SaveMode::Edit)
    refuse(self, QStringLiteral("Cost center '%1' was deleted by another user; it was not saved.").arg(code));
  if (!insertNew(c, QStringLiteral("CSTCTR"), QStringLiteral("CstCtr"), {QStringLiteral("CstCtr"), QStringLiteral("Description")},
                 {code, description}))
    refuse(self, duplicate);
  return {};
}

// A date argument: a QDate, or one of the date texts the callers use.
QDate calendarDateArg(const QVariantList& args, int i) {
  const QVariant v = arg(args, i);
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  return dates::parseDate(v.toString().trimmed());
}

QString shown(const QDate& d) { return dates::shownDate(d); }

// The dates of a period or year: both valid, the start not after the end.
std::pair<QDate, QDate> checkedRange(const char* procedure, const QVariantList& args) {
  const QDate start = calendarDateArg(args, 1);
  const QDate end = calendarDateArg(args, 2);
  if (!start.isValid() || !end.isValid()) refuse(procedure, QStringLiteral("Please enter a valid date."));
  if (start > end)
    refuse(procedure, QStringLiteral("The start date %1 is after the end date %2.").arg(shown(start), shown(end)));
  return {start, end};
}

// The earliest and latest date of the month's live documents.
std::pair<QDate, QDate> documentDates(Connection& c, const QString& period) {
  const QString sql = QStringLiteral(
      "SELECT min(d), max(d) FROM ("
      " SELECT VoucherDate AS d FROM AP WHERE Period = ? AND Cancelled = 0"
      " UNION ALL SELECT CVDate FROM CDB WHERE Period = ? AND Cancelled = 0"
      " UNION ALL SELECT BatchDate FROM JV WHERE Period = ? AND Cancelled = 0"
      " UNION ALL SELECT BatchDate FROM AR WHERE Period = ?"
      " UNION ALL SELECT BatchDate FROM CRB WHERE Period = ?) docs");
  const Recordset rs = c.OpenRecordset(sql, Params{period, period, period, period, period});
  return {rs.Date(0), rs.Date(1)};
}

// sp_Update_Period(period, start, end, voucher, voucher changed, mode) adds
// or updates one month of the calendar, in one transaction:
// - the period is "yyyyMM" with a month 01 to 12, the dates valid and the
//   start not after the end;
// - a month with rows in the ledger (GL) keeps its dates;
// - the dates must hold every live document of the month;
// - the AP voucher counter (a whole number, or Null for none) is written
//   only when the caller says the user changed it, and never below the
//   value stored: the voucher entry forms raise it as they issue numbers.
// Mode "NEW" refuses a month on file, "EDIT" one no longer on file; ''
// adds or updates. A new row never replaces one another user added.
Recordset spUpdatePeriod(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Period";
  const QString period = arg(args, 0).toString().trimmed();
  if (!isValidPeriod(period)) refuse(self, invalidPeriodMessage(period));
  const auto [start, end] = checkedRange(self, args);
  const bool voucherChanged = arg(args, 4).toBool();
  QVariant voucher;
  if (voucherChanged) {
    const QString text = arg(args, 3).toString().trimmed();
    if (!text.isEmpty()) {
      bool ok = false;
      const qint64 n = text.toLongLong(&ok);
      if (!ok || n < 0) refuse(self, QStringLiteral("The AP voucher number must be a whole number."));
      voucher = n;
    }
  }

  const Recordset stored = c.OpenRecordset(
      QStringLiteral("SELECT PD_Start, PD_END, APVoucher FROM PERIODS WHERE Period = ?") +
          (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
      Params{period});
  const bool exists = !stored.Eof();
  const SaveMode mode = saveMode(arg(args, 5));
  if (mode == SaveMode::New && exists) refuse(self, QStringLiteral("Code already exists!"));
  if (mode == SaveMode::Edit && !exists)
    refuse(self, QStringLiteral("Period '%1' was deleted by another user; it was not saved.").arg(period));
  const bool datesChange = !exists || stored.Date(QStringLiteral("PD_Start")) != start ||
                           stored.Date(QStringLiteral("PD_END")) != end;
  if (datesChange) {
    if (exists && c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE Period = ? LIMIT 1"), Params{period}).isValid())
      refuse(self, QStringLiteral("Period '%1' has been closed into the ledger: its dates %2 - %3 cannot change.")
                       .arg(period, shown(stored.Date(QStringLiteral("PD_Start"))),
                            shown(stored.Date(QStringLiteral("PD_END")))));
    const auto [first, last] = documentDates(c, period);
    if ((first.isValid() && first < start) || (last.isValid() && last > end))
      refuse(self, QStringLiteral("Period '%1' has documents dated from %2 to %3; its dates must include them.")
                       .arg(period, shown(first), shown(last)));
  }
  if (voucherChanged && exists && !stored.IsNull(QStringLiteral("APVoucher"))) {
    const qint64 current = stored.Int(QStringLiteral("APVoucher"));
    if (voucher.isNull() || voucher.toLongLong() < current)
      refuse(self, QStringLiteral("The AP voucher number of period '%1' is already %2; it cannot be lowered.")
                       .arg(period)
                       .arg(current));
  }

  if (exists) {
    c.Execute(QStringLiteral("UPDATE PERIODS SET PD_Start = ?, PD_END = ? WHERE Period = ?"),
              Params{start, end, period});
    if (voucherChanged)
      c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = ? WHERE Period = ?"), Params{voucher, period});
  } else if (!insertNew(c, QStringLiteral("PERIODS"), QStringLiteral("Period"),
                        {QStringLiteral("Period"), QStringLiteral("PD_Start"), QStringLiteral("PD_END"),
                         QStringLiteral("APVoucher")},
                        {period, start, end, voucher})) {
    refuse(self, QStringLiteral("Code already exists!"));
  }
  return {};
}

// The fiscal year's row, held until the caller's transaction ends
// (PostgreSQL: FOR UPDATE); Eof when it is not on file.
Recordset lockedFiscalYear(Connection& c, const QString& year) {
  return c.OpenRecordset(QStringLiteral("SELECT FiscalYear, StartDate, EndDate FROM FiscalYears WHERE FiscalYear = ?") +
                             (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                         Params{year});
}

// The first and last month from `start` to `end` that hold ledger lines;
// empty when none does.
std::pair<QString, QString> ledgerMonthsIn(Connection& c, const QDate& start, const QDate& end) {
  const Recordset r = c.OpenRecordset(
      QStringLiteral("SELECT MIN(Period), MAX(Period) FROM GL WHERE Period >= ? AND Period <= ? AND Code <> ''"),
      Params{start.toString(QStringLiteral("yyyyMM")), end.toString(QStringLiteral("yyyyMM"))});
  return {r.Text(0).trimmed(), r.Text(1).trimmed()};
}

// Refuses the change of a fiscal year whose months hold ledger lines: the
// year-end steps and the statements count the ledger's years by them.
void refuseUsedFiscalYear(const char* self, Connection& c, const QString& year, const QDate& start, const QDate& end,
                          const QString& what) {
  const auto [first, last] = ledgerMonthsIn(c, start, end);
  if (first.isEmpty()) return;
  refuse(self, QStringLiteral("Fiscal year '%1' has ledger lines in %2: it cannot be %3.")
                   .arg(year, first == last ? first : QStringLiteral("%1 to %2").arg(first, last), what));
}

// sp_Update_FiscalYear(year, start, end, mode) adds or updates one fiscal
// year: the year's name is not empty, the dates are valid and the start is
// not after the end. Modes as sp_Update_Period's. The dates of a year whose
// months (as stored, or as they would be) hold ledger lines do not change.
Recordset spUpdateFiscalYear(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_FiscalYear";
  const QString year = arg(args, 0).toString().trimmed();
  if (year.isEmpty()) refuse(self, QStringLiteral("The fiscal year needs a name."));
  const auto [start, end] = checkedRange(self, args);
  const SaveMode mode = saveMode(arg(args, 3));
  if (mode != SaveMode::New) {
    const Recordset stored = lockedFiscalYear(c, year);
    if (!stored.Eof()) {
      const QDate was = stored.Date(QStringLiteral("StartDate")), wasEnd = stored.Date(QStringLiteral("EndDate"));
      if (was != start || wasEnd != end) {
        refuseUsedFiscalYear(self, c, year, was, wasEnd, QStringLiteral("changed"));
        refuseUsedFiscalYear(self, c, year, start, end, QStringLiteral("changed"));
      }
      c.Execute(QStringLiteral("UPDATE FiscalYears SET StartDate = ?, EndDate = ? WHERE FiscalYear = ?"),
                Params{start, end, year});
      return {};
    }
  }
  if (mode == SaveMode::Edit)
    refuse(self, QStringLiteral("Fiscal year '%1' was deleted by another user; it was not saved.").arg(year));
  if (!insertNew(c, QStringLiteral("FiscalYears"), QStringLiteral("FiscalYear"),
                 {QStringLiteral("FiscalYear"), QStringLiteral("StartDate"), QStringLiteral("EndDate")},
                 {year, start, end}))
    refuse(self, QStringLiteral("Code already exists!"));
  return {};
}

// sp_Delete_FiscalYear(year) deletes one fiscal year, unless its months hold
// ledger lines. A year no longer on file is left as it is.
Recordset spDeleteFiscalYear(Connection& c, const QVariantList& args) {
  const char* self = "sp_Delete_FiscalYear";
  const QString year = arg(args, 0).toString().trimmed();
  const Recordset stored = lockedFiscalYear(c, year);
  if (stored.Eof()) return {};
  refuseUsedFiscalYear(self, c, year, stored.Date(QStringLiteral("StartDate")), stored.Date(QStringLiteral("EndDate")),
                       QStringLiteral("deleted"));
  c.Execute(QStringLiteral("DELETE FROM FiscalYears WHERE FiscalYear = ?"), Params{year});
  return {};
}

}  // namespace

void registerCalendarProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_CstCtr"), spUpdateCstCtr);
  db::ProcedureRegistry::add(QStringLiteral("sp_VerifyCstCtr"), spVerifyCstCtr);
  db::ProcedureRegistry::add(QStringLiteral("sp_VerifyPeriod"), spVerifyPeriod);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Period"), spUpdatePeriod);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_FiscalYear"), spUpdateFiscalYear);
  db::ProcedureRegistry::add(QStringLiteral("sp_Delete_FiscalYear"), spDeleteFiscalYear);
}

}  // namespace orv::database
