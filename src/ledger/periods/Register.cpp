#include "ledger/periods/Register.h"

#include "app/FormOpeners.h"
#include "ui/FormOpeners.h"
#include "app/modBooks.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/periods/frmBuildEquity.h"
#include "ledger/periods/frmEntPeriod.h"
#include "ledger/periods/frmRepDate.h"
#include "ledger/periods/frmRepPrd.h"
#include "ledger/periods/PeriodReports.h"
#include "books/journal/BookReports.h"
#include "ledger/periods/frmRepYear.h"
#include "platform/forms/Form.h"
#include "ui/BookContext.h"

namespace orv::subsystems {

namespace {

void registerLedgerPeriodAction(const char* name, qint16 option) {
  ui::registerBookAction(QString::fromLatin1(name), [option](const ui::BookContext&, QWidget*) {
    ledger::showPeriodDialog(option, 0, QString());
  });
}

// An entry of a book window that prints over a range of months; the
// fixed-asset schedule first notes whose lines it lists ("" leaves it).
void registerLedgerRangeAction(const char* name, qint16 option, qint16 subOption, const char* source = "") {
  const QString from = QString::fromLatin1(source);
  ui::registerBookAction(QString::fromLatin1(name), [option, subOption, from](const ui::BookContext&, QWidget*) {
    if (!from.isEmpty()) app::FixedAssetSource = from;
    ledger::showPeriodRangeDialog(option, subOption);
  });
}

// An entry of a book window that prints a month: the period dialog with
// the option of a member of the period reports.
void registerLedgerMonthAction(const char* name, qint16 option, qint16 subOption) {
  ui::registerBookAction(QString::fromLatin1(name), [option, subOption](const ui::BookContext&, QWidget*) {
    ledger::showPeriodDialog(option, subOption, QString());
  });
}

void registerLedgerDayAction(const char* name, qint16 option) {
  ui::registerBookAction(QString::fromLatin1(name), [option](const ui::BookContext&, QWidget*) {
    forms::instance<ledger::periods::frmRepDate>().ShowDialog(option);
  });
}

// The journal window's book reports of a month: the option by the open
// book ("" when the book has none); the detailed books of the receivables
// and cash receipts print their own editions unless their setting is "1".
qint16 journalMonthOption(const QString& entry, const QString& book) {
  if (entry == QLatin1String("mnuReportAdjustmentAP")) return 105;
  const bool detailed = entry == QLatin1String("mnuReport1");
  if (book == QLatin1String("JV")) return detailed ? 98 : 99;
  if (book == QLatin1String("CR")) return detailed ? 92 : 93;
  if (book == QLatin1String("AR")) return detailed ? 96 : 97;
  return 0;
}

}  // namespace

// The period dialog opens with the option the calling entry set
// (FormOption/FormSubOption) or the one its action names; the disbursement
// window's actions are registered by name before that window lands.
void register_ledger_periods() {
  ledger::setPeriodDialogOpener([](qint16 option, qint16 sub, const QString& title) {
    forms::instance<ledger::periods::frmEntPeriod>().ShowDialog(option, sub, title);
  });
  ledger::setYearDialogOpener([](qint16 option, qint16 sub, const QString&) {
    forms::instance<ledger::periods::frmRepYear>().ShowDialog(option, sub);
  });
  ledger::setPeriodRangeDialogOpener([](qint16 option, qint16 sub) {
    forms::instance<ledger::periods::frmRepPrd>().ShowDialog(option, sub, QString());
  });
  app::registerFormOpener(QStringLiteral("frmRepPrd"), [](QWidget*) {
    ledger::showPeriodRangeDialog(app::FormOption, app::FormSubOption);
  });
  app::registerFormOpener(QStringLiteral("frmRepYear"), [](QWidget*) {
    ledger::showYearDialog(app::FormOption, app::FormSubOption, QString());
  });
  app::registerFormOpener(QStringLiteral("frmEntPeriod"), [](QWidget*) {
    ledger::showPeriodDialog(app::FormOption, app::FormSubOption, QString());
  });
  app::registerFormOpener(QStringLiteral("frmBuildEquity"), [](QWidget* frame) {
    forms::instance<ledger::periods::frmBuildEquity>().ShowModal(frame);
  });
  app::registerFormOpener(QStringLiteral("frmRepDate"), [](QWidget*) {
    forms::instance<ledger::periods::frmRepDate>().ShowDialog(app::FormOption);
  });
  // The reports of a month of the payables, disbursement and journal windows.
  static const struct {
    const char* name;
    qint16 option, subOption;
  } kMonthEntries[] = {
      {"frmAP.mnuRep2", 8, 2},        {"frmAP.mnuRep5", 8, 7},     {"frmAP.mnuRep4", 8, 4},
      {"frmAP.mnuRep14", 8, 11},      {"frmAP.mnuVAT0", 8, 6},     {"frmAP.mnuVAT1", 8, 66},
      {"frmAP.mnuOutput", 8, 660},    {"frmAP.mnuDetailed", 8, 661}, {"frmAP.mnuRep9", 95, 0},
      {"frmAP.mnuRep10", 101, 0},     {"frmAP.mnuRep11", 8, 8},    {"frmAP.mnuRep15", 8, 13},
      {"frmAP.mnuReportPharamcyInventory", 109, 0}, {"frmAP.mnuReportInventoryCSR", 112, 0},
      {"frmAP.mnuReportRepairMaintenance", 110, 0}, {"frmCDB.mnurpt4", 91, 0},
      {"frmCDB.mnurpt8", 102, 0},     {"frmCDB.mnuCDBSundrySummary", 107, 0}, {"frmCDB.mnurpt10", 104, 0},
      {"frmCDB.mnurpt5", 34, 0},      {"frmCDB.mnuWTax0", 40, 0},  {"frmCDB.mnuWTax1", 41, 0},
      {"frmCDB.mnuWTax2", 35, 0},     {"frmCDB.mnuWTax3", 36, 0},  {"frmCDB.mnuWTax4", 37, 0},
      {"frmCDB.mnuWTax5", 38, 0},     {"frmCDB.mnuWTax6", 39, 0},
      {"frmCDB.mnuReportRepairMaintenance", 111, 0},
  };
  for (const auto& e : kMonthEntries) registerLedgerMonthAction(e.name, e.option, e.subOption);
  // The detailed books that replace a window's own entry by name.
  app::registerFormOpener(QStringLiteral("frmAP.mnuRep8.Sundry"), [](QWidget*) { ledger::showPeriodDialog(94, 0, QString()); });
  app::registerFormOpener(QStringLiteral("frmCDB.mnurpt3.Sundry"), [](QWidget*) { ledger::showPeriodDialog(90, 0, QString()); });
  registerLedgerDayAction("frmAP.mnuRep12", 8);
  registerLedgerDayAction("frmCDB.mnurpt0", 31);
  registerLedgerDayAction("frmCDB.mnurpt9", 103);
  for (const char* entry : {"mnuReport1", "mnuReport2", "mnuReportAdjustmentAP"}) {
    const QString name = QString::fromLatin1(entry);
    ui::registerBookAction(QStringLiteral("frmGeneral.") + name, [name](const ui::BookContext& book, QWidget* parent) {
      if (books::journal::runBookReport(name, parent)) return;
      const qint16 option = journalMonthOption(name, book.code);
      if (option && ledger::periods::findPeriodReport(option, 0, app::Client))
        ledger::showPeriodDialog(option, 0, QString());
    });
  }
  registerLedgerPeriodAction("frmAP.mnuInv7", 21);
  registerLedgerPeriodAction("frmAP.mnuGen0", 61);
  registerLedgerPeriodAction("frmCDB.mnuChk9", 22);
  registerLedgerPeriodAction("frmCDB.mnuGen0", 71);
  registerLedgerRangeAction("frmAP.mnuRegister2", 8, 0);
  registerLedgerRangeAction("frmAP.mnuRep1", 8, 1);
  registerLedgerRangeAction("frmAP.mnuRep7", 8, 6);
  registerLedgerRangeAction("frmAP.mnuAsset0", 8, 10, "APV");
  registerLedgerRangeAction("frmAP.mnuAsset1", 8, 12);
  registerLedgerRangeAction("frmCDB.mnurpt2", 35, 35);
  registerLedgerRangeAction("frmCDB.mnuAsset0", 8, 10, "CV");
  registerLedgerRangeAction("frmCDB.mnuWTax7", 40, 0);
}

}  // namespace orv::subsystems
