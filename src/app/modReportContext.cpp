/*
 * Gathers the application's globals, parameters and look-ups into one context and hands it to the
 * report service. The same filling routine runs once at set-up and is also left in the context as
 * its refresh, so both give the same fields. The bank check look-up is kept apart, so it may be
 * registered before or after the context is set.
 */
#include "app/modReportContext.h"

#include <QCoreApplication>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/modReports.h"

namespace orv::app {
namespace {

std::function<QString(int)>& bankCheckReportLookup() {
  static std::function<QString(int)> lookup;
  return lookup;
}

void fill(ui::ReportContext& c) {
  c.applicationFolder = QCoreApplication::applicationDirPath();
  c.client = Client;
  c.userName = GetEmployeeName(UserCode);
  // Without a signed-in user the name stays empty; the pointer is tested before use.
  c.signedInName = CurrentUser ? CurrentUser->EmployeeName() : QString();
  c.majorVersion = ORVANTA_VERSION_MAJOR;
  c.alwaysShowPrintDialog = Parameters().AlwaysShowPrintDialog();
  c.reportAPVoucher = Parameters().ReportAPVoucher();
  c.hospitalName = Company;
  c.hospitalAddress = Address1;
  c.postedBy = Postedby;
  c.verifiedBy = VerifiedBy;
  c.approvedBy = ApprovedBy;
}

}  // namespace

void SetReportContext() {
  ui::ReportContext c;
  fill(c);
  c.refresh = fill;
  c.reloadParameters = [] { Parameters().LoadParameters(); };
  c.accountName = [](const QString& account) { return GetAcctName(account); };
  c.bankCheckReport = bankCheckReportLookup();
  ui::setReportContext(c);
}

void setBankCheckReportLookup(std::function<QString(int bankCode)> lookup) {
  // The copy is stored before the move; reversed, the kept look-up would be left without its
  // function.
  bankCheckReportLookup() = lookup;
  ui::reportContext().bankCheckReport = std::move(lookup);
}

}  // namespace orv::app
