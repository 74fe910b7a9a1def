/*
 * Connects the sign-in component to this program's database layer: hospitalDatabase fills a set of
 * callbacks and constants, and the component works through them, so all its knowledge of the demo
 * users and the administrator code comes from here.
 */
#include "app/SignInDatabase.h"

#include "app/modAdminCode.h"
#include "database/Database.h"
#include "database/Demo.h"
#include "platform/signin/PasswordHash.h"

namespace orv::app {

signin::HospitalDatabase hospitalDatabase() {
  signin::HospitalDatabase h;
  h.open = [](const db::ConnectionInfo& info, bool create) {
    return database::openDatabase(info, create ? database::OpenMode::Create : database::OpenMode::Existing);
  };
  h.isEmpty = [](db::Connection& c) { return database::isEmptyHospital(c); };
  h.createDemo = [](db::Connection& c) { database::createDemoHospital(c); };
  h.setAdminCode = [](db::Connection& c, const QString& code) { SetAdminCode(c, code); };
  h.demoAdministrator = QString::fromLatin1(database::demo::kDemoAdminUserID);
  h.demoClerk = QString::fromLatin1(database::demo::kDemoClerkUserID);
  h.minimumSecretLength = kAdminCodeMinLength;
  return h;
}

void setDemoPasswords(db::Connection& c, const QString& adminPassword, const QString& clerkPassword) {
  // Each password is tested on its own, so a call may set one user's and pass over the other's.
  if (!adminPassword.isEmpty())
    signin::setUserPassword(c, QString::fromLatin1(database::demo::kDemoAdminUserID), adminPassword);
  if (!clerkPassword.isEmpty())
    signin::setUserPassword(c, QString::fromLatin1(database::demo::kDemoClerkUserID), clerkPassword);
}

}  // namespace orv::app
