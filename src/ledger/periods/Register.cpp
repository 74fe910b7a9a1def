#include "ledger/periods/Register.h"

#include "app/FormOpeners.h"
#include "ui/FormOpeners.h"
#include "app/modBooks.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/periods/frmBuildEquity.h"
#include "ledger/periods/frmEntPeriod.h"
#include "ledger/periods/frmRepPrd.h"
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
