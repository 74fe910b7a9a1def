/*
 * Keeps the registered openers of the ledger's dialogs and passes each show call on to its opener,
 * and writes the current and reporting periods. Both period functions write the database first and
 * the program's globals last, so an error thrown on the way leaves the globals as they were.
 */
#include "ledger/PeriodDialogs.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::ledger {
namespace {

// A static inside a function is built on first use, so an opener can be registered at any point of
// start-up.
PeriodDialogOpener& periodDialogOpener() {
  static PeriodDialogOpener o;
  return o;
}
PeriodDialogOpener& yearDialogOpener() {
  static PeriodDialogOpener o;
  return o;
}
std::function<void(qint16, qint16)>& rangeDialogOpener() {
  static std::function<void(qint16, qint16)> o;
  return o;
}

}  // namespace

void setPeriodDialogOpener(PeriodDialogOpener opener) { periodDialogOpener() = std::move(opener); }
void setYearDialogOpener(PeriodDialogOpener opener) { yearDialogOpener() = std::move(opener); }
void setPeriodRangeDialogOpener(std::function<void(qint16, qint16)> opener) { rangeDialogOpener() = std::move(opener); }

void showPeriodDialog(qint16 option, qint16 subOption, const QString& title) {
  // Calling an empty std::function would throw, hence the test.
  if (periodDialogOpener()) periodDialogOpener()(option, subOption, title);
}
void showYearDialog(qint16 option, qint16 subOption, const QString& title) {
  if (yearDialogOpener()) yearDialogOpener()(option, subOption, title);
}
void showPeriodRangeDialog(qint16 option, qint16 subOption) {
  if (rangeDialogOpener()) rangeDialogOpener()(option, subOption);
}

void setCurrentPeriod(db::Connection& c, qint16 option, const QString& period) {
  // A column name cannot be bound as a parameter, so it comes from this fixed list; the period
  // itself is bound.
  const char* column = option == 51 ? "GLPeriod" : option == 61 ? "APPeriod" : option == 71 ? "CDBPeriod" : nullptr;
  if (!column)
    throw AppError(kRethrowNumber, AppError::location(QStringLiteral("ledger"), QStringLiteral("setCurrentPeriod")),
                   QStringLiteral("Option %1 sets no current period.").arg(option));
  c.Execute(QStringLiteral("UPDATE SYS SET %1 = ?").arg(QLatin1String(column)), db::Params{period});
  (option == 51 ? app::glperiod : option == 61 ? app::APPERIOD : app::CDBPERIOD) = period;
}

void prepareFinance(db::Connection& c, const QString& period) {
  {
    // The inner block ends the transaction's scope before the globals are set.
    db::Transaction t(c);
    c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{period, period});
    c.Call(QStringLiteral("sp_PrepareFinance"), {period});
    t.commit();
  }
  app::rptpdstart = period;
  app::rptpdEnd = period;
}

}  // namespace orv::ledger
