#include "ledger/periods/Register.h"

#include "app/FormOpeners.h"
#include "ui/FormOpeners.h"
#include "app/modBooks.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/periods/frmBuildEquity.h"
#include "ledger/periods/frmEntPeriod.h"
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
}

}  // namespace orv::subsystems
