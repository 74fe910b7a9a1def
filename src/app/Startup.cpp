// The program's start, from the sign-in to the main window.
#include "app/SignInDatabase.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modGeneral.h"
#include "app/modReportContext.h"
#include "app/module1.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/BookContext.h"

namespace orv::app {
namespace {
std::function<std::unique_ptr<signin::clsCurrentUser>()> g_makeSignIn;
}

std::unique_ptr<signin::clsCurrentUser> CurrentUser;
QString ServerName;
std::unique_ptr<clsUserAccess> UserAccess;
namespace {
// The book windows ask the user's rights through the shared window layer:
// wherever the rights are kept, the check is in.
[[maybe_unused]] const bool g_bookWindowRights = (ui::setRightsCheck([](const QString& right) {
                                                    return UserAccess && UserAccess->CanAccess(right);
                                                  }),
                                                  true);
}  // namespace
QString UserCode;
int CVNumberingMode = 0;
QString CheckNoFormat, CVNoFormat;

void setSignInFactory(std::function<std::unique_ptr<signin::clsCurrentUser>()> make) {
  g_makeSignIn = std::move(make);
}

QString GetServerName(const QString& connectionString) {
  try {
    // After "Server" and its equals sign (or from the seventh character when
    // there is no "Server"), up to the next ";" or the end of the text.
    const int p = int(connectionString.indexOf(QLatin1String("Server"), 0, Qt::CaseInsensitive));
    const QString rest = connectionString.mid(p < 0 ? 6 : p + 7);
    const int q = int(rest.indexOf(u';'));
    return q < 0 ? rest : rest.left(q);
  }
  ORV_CATCH_RETHROW("module1", "GetServerName")
}

void Main() {
  forms::setStartingUp(true);
  struct StartedUp {
    ~StartedUp() { forms::setStartingUp(false); }
  } startedUp;
  try {
    forms::tellDatabaseLockWaits();
    CurrentUser = g_makeSignIn ? g_makeSignIn() : std::make_unique<signin::clsCurrentUser>();
    if (!CurrentUser->hasHospitalDatabase()) CurrentUser->setHospitalDatabase(hospitalDatabase());
    CurrentUser->setPasswordDeptCode(QStringLiteral("55"));
    CurrentUser->ShowMain();
    if (!CurrentUser->Connected()) return;  // cancelled: nothing shown, nothing said
    ServerName = GetServerName(CurrentUser->ConnectionString());
    // The component's connection itself; it already reads rows into memory,
    // works on ACCOUNTING and allows each command 120 seconds.
    db::setDBConnection(CurrentUser->SQLConnection());
    UserAccess = std::make_unique<clsUserAccess>();
    UserAccess->LoadSettings(CurrentUser->EmployeeCode());
    ResetGlobalVariables();
    UserCode = CurrentUser->EmployeeCode();
    CVNumberingMode = 0;
    Parameters().LoadParameters();
    MainHospitalSettings();
    SetReportContext();
    forms::instance<frmMain>().Show();
  } catch (const forms::ProgramEnd&) {
    throw;
  }
  ORV_CATCH_RETHROW("module1", "Main")
}

}  // namespace orv::app
