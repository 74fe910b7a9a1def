/*
 * Binds the reconciliation menu entries of the disbursement book and one entry of the GL window to
 * what they run. A disbursement entry first asks for a month, a day or a range of days together
 * with a bank, and does nothing more when that dialog is cancelled. The answers then go to a
 * clearing or reconciliation form, or to a print. The GL entry asks nothing beforehand and opens
 * its form directly.
 */
#include "bank/recon/Register.h"

#include <QDate>

#include "app/clsParameters.h"
#include "app/modPeriods.h"
#include "bank/recon/frmBankRecon.h"
#include "bank/recon/frmCheckClear.h"
#include "bank/recon/frmChkClear_2.h"
#include "bank/recon/frmChkOutstanding.h"
#include "platform/forms/Form.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectDateBank.h"
#include "ui/modReportPrints.h"

namespace orv::subsystems {
namespace {

using ui::dialogs::frmSelectDateBank;
using ui::dialogs::frmSelectDateRangeBank;
using ui::dialogs::frmSelectPeriodBank;

// A month and a bank asked for; false when the dialog is cancelled.
bool reconAskPeriod(QString& period, QString& account, qint16& bank) {
  return forms::instance<frmSelectPeriodBank>().ShowDialog(period, account, bank);
}

// The dialog also gives the bank's name, which is dropped here. Its argument order differs from
// this function's, and date, name and account are all QString, so swapping two of them would still
// compile.
bool reconAskDate(QString& date, QString& account, qint16& bank) {
  QString name;
  return forms::instance<frmSelectDateBank>().ShowDialog(date, bank, name, account);
}

// "&Cleared Checks Data Entry": a day (daily clearing) or a month's last day,
// and a bank.
void mnuRecon0() {
  QString date, account;
  qint16 bank = 0;
  if (app::Parameters().EnableDailyCheckClearing()) {
    if (!reconAskDate(date, account, bank)) return;
  } else {
    QString period;
    if (!reconAskPeriod(period, account, bank)) return;
    // The month becomes its last day as ISO text, so a period of February 2024 gives 2024-02-29.
    date = app::GetPeriodEndDate(period).toString(QStringLiteral("yyyy-MM-dd"));
  }
  // The form takes its day, bank and account through these fields, so they are set before it is
  // shown.
  auto& f = forms::instance<bank::frmCheckClear>();
  f.ClearingDate = date;
  f.BankID = QString::number(bank);
  f.AcctCode = account;
  f.ShowModal();
}

// The entry name gets the book's prefix, so "mnuRecon2" is registered as "frmCDB.mnuRecon2". The
// context and parent widget are not passed on, as these actions take no arguments.
void registerReconAction(const char* entry, std::function<void()> fn) {
  ui::registerBookAction(QStringLiteral("frmCDB.") + QString::fromLatin1(entry),
                         [fn = std::move(fn)](const ui::BookContext&, QWidget*) { fn(); });
}

}  // namespace

void register_bank_recon() {
  registerReconAction("mnuRecon0", mnuRecon0);
  registerReconAction("mnuClearNoncheck", [] {
    QString date, account;
    qint16 bank = 0;
    if (reconAskDate(date, account, bank)) forms::instance<bank::frmChkClear_2>().ShowDialog(date, account);
  });
  registerReconAction("mnuRecon2", [] {
    QString period, account;
    qint16 bank = 0;
    if (reconAskPeriod(period, account, bank)) forms::instance<bank::frmBankRecon>().ShowDialog(period, account);
  });
  registerReconAction("mnuRecon3", [] {
    QString period, account;
    qint16 bank = 0;
    if (reconAskPeriod(period, account, bank)) ui::PrintOutstandingChecks(period, account, QString());
  });
  registerReconAction("mnuClearedTransactions", [] {
    QString period, account;
    qint16 bank = 0;
    if (!reconAskPeriod(period, account, bank)) return;
    ui::PrintClearedBankTransactions(app::GetPeriodStartDate(period), app::GetPeriodEndDate(period), account);
  });
  registerReconAction("mnuClearedTransactionsRange", [] {
    QString first, last, account;
    if (!forms::instance<frmSelectDateRangeBank>().ShowDialogCode(first, last, account)) return;
    // Both ends arrive as ISO text; text in another form would give an invalid QDate rather than
    // an error.
    ui::PrintClearedBankTransactions(QDate::fromString(first, Qt::ISODate), QDate::fromString(last, Qt::ISODate),
                                     account);
  });
  registerReconAction("mnuDepositInTransit", [] {
    QString date, account;
    qint16 bank = 0;
    if (reconAskDate(date, account, bank)) ui::ReconDepositInTransitByDate(account, QDate::fromString(date, Qt::ISODate));
  });
  registerReconAction("mnuRecon5", [] {
    QString period, account;
    qint16 bank = 0;
    if (reconAskPeriod(period, account, bank)) ui::PrintBankReconReport(period, account);
  });
  // The GL window's "&Outstanding Checks": manual checks, the bank picked on the form.
  ui::registerBookAction(QStringLiteral("frmGL.mnuRecon1"), [](const ui::BookContext&, QWidget* parent) {
    auto& form = forms::instance<bank::frmChkOutstanding>();
    form.TransType = QStringLiteral("MANUAL");
    form.ShowModal(parent);
  });
}

}  // namespace orv::subsystems
