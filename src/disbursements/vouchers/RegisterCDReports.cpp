// The prints of the disbursement book window, each registered as the action
// "frmCDB.<entry>": its dialog, then its report in the viewer. A cancelled
// dialog prints nothing; an error (a missing layout too) shows the
// "Application Error" box and the window stays.
#include <functional>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/vouchers/CDReports.h"
#include "disbursements/vouchers/Register.h"
#include "ledger/PeriodDialogs.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectDateBank.h"
#include "ui/dialogs/frmSelectDateEntity.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/dialogs/frmSelectRange.h"
#include "ui/modReportPrints.h"

namespace orv::subsystems {
namespace {

using disbursements::CDReport;
using ui::dialogs::frmSelectDate;
using ui::dialogs::frmSelectDateBank;
using ui::dialogs::frmSelectDateEntity;
using ui::dialogs::frmSelectDateRangeBank;
using ui::dialogs::frmSelectPeriod;
using ui::dialogs::frmSelectPeriodBank;
using ui::dialogs::frmSelectQuarter;
using ui::dialogs::frmSelectRange;
using ui::dialogs::frmSelectReportDate;

// How an entry asks its values; each fills the answers in the order
// cdReport reads them and is false when the user cancelled.
using CDAsk = std::function<bool(QStringList&)>;

bool cdAskPeriodBank(QStringList& answers) {
  QString period, account;
  qint16 bank = 0;
  if (!forms::instance<frmSelectPeriodBank>().ShowDialog(period, account, bank)) return false;
  answers = {period, account};
  return true;
}

bool cdAskDates(QStringList& answers) {
  QString first, last;
  bool check = false;
  if (!forms::instance<frmSelectDate>().ShowDialog(first, last, check)) return false;
  answers = {first, last};
  return true;
}

bool cdAskPeriod(QStringList& answers) {
  QString period;
  if (!forms::instance<frmSelectPeriod>().ShowDialog(period)) return false;
  answers = {period};
  return true;
}

bool cdAskQuarter(QStringList& answers) {
  auto& q = forms::instance<frmSelectQuarter>();
  q.ShowModal();
  if (!q.Valid()) return false;
  answers = {q.Year(), QString::number(q.Quarter())};
  return true;
}

bool cdAskDateBank(QStringList& answers) {
  QString date, name, account;
  qint16 bank = 0;
  if (!forms::instance<frmSelectDateBank>().ShowDialog(date, bank, name, account)) return false;
  answers = {date, QString::number(bank), name};
  return true;
}

void registerCDPrint(const char* entry, CDAsk ask) {
  const QString name = QString::fromLatin1(entry);
  ui::registerBookAction(QStringLiteral("frmCDB.") + name, [name, ask = std::move(ask)](const ui::BookContext&, QWidget*) {
    // The dialog is the entry's handler; the print names its own procedure.
    QStringList answers;
    bool asked = false;
    forms::RunHandler(QStringLiteral("frmCDB"), name + QStringLiteral("_Click"), [&] { asked = ask(answers); });
    if (!asked) return;
    forms::RunHandler(QStringLiteral("frmCDB"), disbursements::cdReportProcedure(name), [&] {
      const CDReport report = disbursements::cdReport(name, answers);
      disbursements::openCDReport(report);
      disbursements::showCDReport(report);
    });
  });
}

void registerCDAction(const char* entry, const char* procedure, std::function<void()> body) {
  const QString handler = QString::fromLatin1(procedure);
  ui::registerBookAction(QStringLiteral("frmCDB.") + QString::fromLatin1(entry),
                         [handler, body = std::move(body)](const ui::BookContext&, QWidget*) {
                           forms::RunHandler(QStringLiteral("frmCDB"), handler, body);
                         });
}

// "Print check voucher": the settings reloaded, a range of check voucher
// numbers (printed numbers for edition "3"), the edition's file.
void cdPrintCheckVoucher() {
  const QString user = app::CurrentUser ? app::CurrentUser->EmployeeName() : QString();
  app::Parameters().LoadParameters();
  const QString reviewedBy = app::Parameters().ReviewedBy();
  const QString edition = app::Parameters().ChkVoucherVersion();
  int kind = disbursements::checkVoucherRangeKind(edition);
  QString from, to;
  if (!forms::instance<frmSelectRange>().ShowDialog(kind, from, to, app::CVNoFormat)) return;
  const CDReport report = disbursements::checkVoucherReport(edition, from, to, user, reviewedBy);
  disbursements::openCDReport(report);
  disbursements::showCDReport(report);
}

// "Check &Endorsement": a range of check numbers proposed at the last one
// issued; the hourglass until the viewer closes.
void cdPrintEndorsement() {
  QString from = disbursements::endorsementProposal(), to = from;
  int kind = 2;
  if (!forms::instance<frmSelectRange>().ShowDialog(kind, from, to)) return;
  forms::Hourglass busy;
  const CDReport report = disbursements::endorsementReport(from, to, app::ServerDate().date());
  disbursements::openCDReport(report);
  disbursements::showCDReport(report);
}

// "Print RF Voucher (Single)": the voucher typed in; nothing for an empty
// answer or Cancel.
void cdPrintRFVoucher() {
  const auto voucher = forms::InputBox(QStringLiteral("Enter voucher to print"), QStringLiteral("Voucher"));
  if (!voucher || voucher->isEmpty()) return;
  ui::PrintRFVoucher(*voucher);
}

}  // namespace

void register_cd_reports() {
  registerCDAction("mnuChk6", "mnuChk6_Click", cdPrintCheckVoucher);
  registerCDAction("mnuCheckEndorsement", "Report_CheckEndorsement", cdPrintEndorsement);
  registerCDAction("mnuRFV2", "mnuRFV2_Click", cdPrintRFVoucher);
  registerCDPrint("mnuRecon4", cdAskPeriodBank);
  registerCDPrint("mnuStaledCheck", cdAskPeriodBank);
  registerCDPrint("mnuClearedCheckDate", [](QStringList& answers) {
    QString first, last, account;
    if (!forms::instance<frmSelectDateRangeBank>().ShowDialogCode(first, last, account)) return false;
    answers = {first, last, account};
    return true;
  });
  registerCDPrint("mnuPFV2", [](QStringList& answers) {
    QString date;
    bool check = false;
    if (!forms::instance<frmSelectReportDate>().ShowDialog(date, check)) return false;
    answers = {date};
    return true;
  });
  registerCDPrint("mnuReportPFMonthly", cdAskPeriod);
  registerCDPrint("mnuReportPFCertificateMonth", cdAskPeriod);
  registerCDPrint("mnuReportPFQuarterly", cdAskQuarter);
  registerCDPrint("mnuReportPFCertificate", cdAskQuarter);
  registerCDPrint("mnuRFV3", cdAskDates);
  registerCDPrint("mnuReportJournalBook", cdAskDates);
  registerCDPrint("mnuCancelledChecks", cdAskDates);
  registerCDPrint("mnuReportAnalysisAccount", [](QStringList& answers) {
    QString a, b, code, name;
    if (!forms::instance<frmSelectDateEntity>().ShowDialogAccount(a, b, code, name)) return false;
    answers = {a, b, code, name};
    return true;
  });
  registerCDPrint("mnuReportAnalysisPayee", [](QStringList& answers) {
    QString a, b, code, name;
    if (!forms::instance<frmSelectDateEntity>().ShowDialogVend(a, b, code, name)) return false;
    answers = {a, b, code, name};
    return true;
  });
  registerCDPrint("mnuReportSummaryPostDatedChecks", cdAskDateBank);
  registerCDPrint("mnuReportChecksForRelease", cdAskDateBank);
  registerCDPrint("mnuReportUnreleasedChecks", cdAskDateBank);
  registerCDPrint("mnuReportReleasedChecks", [](QStringList& answers) {
    QString first, last;
    qint16 bank = 0;
    if (!forms::instance<frmSelectDateRangeBank>().ShowDialog(first, last, bank)) return false;
    answers = {first, last, QString::number(bank)};
    return true;
  });
  // "CDB &Detailed": the period dialog's book with the sundry book on, else
  // the cross-tab of a range of days.
  ui::registerBookAction(QStringLiteral("frmCDB.mnurpt3"), [](const ui::BookContext&, QWidget*) {
    bool sundry = false;
    forms::RunHandler(QStringLiteral("frmCDB"), QStringLiteral("mnurpt3_Click"),
                      [&] { sundry = app::Parameters().EnableCDBDetailedSundry(); });
    if (sundry) {
      ledger::showPeriodDialog(90, 0, QString());
      return;
    }
    forms::RunHandler(QStringLiteral("frmCDB"), QStringLiteral("CDBDetailedCrossTab"), [] {
      QStringList answers;
      if (!cdAskDates(answers)) return;
      const CDReport report = disbursements::cdReport(QStringLiteral("mnurpt3"), answers);
      disbursements::openCDReport(report);
      disbursements::showCDReport(report);
    });
  });
}

}  // namespace orv::subsystems
