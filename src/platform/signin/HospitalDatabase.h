#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace orv::signin {

// What the sign-in needs of the hospital's database. The schema, the demo
// hospital and the hospital's settings belong to the layers above the
// sign-in, so the program hands these to the component at start-up.
struct HospitalDatabase {
  // Opens the database the settings name and brings its schema up to date.
  // With create set a new database may be made (the embedded demo's first
  // start); otherwise a missing database is an error.
  std::function<std::unique_ptr<db::Connection>(const db::ConnectionInfo& info, bool create)> open;
  // Whether the database holds no hospital yet.
  std::function<bool(db::Connection& c)> isEmpty;
  // Fills an empty database with the demo hospital.
  std::function<void(db::Connection& c)> createDemo;
  // Sets the hospital's administrator code (kept only as a hash).
  std::function<void(db::Connection& c, const QString& code)> setAdminCode;
  // The demo hospital's administrator and payables clerk (user IDs).
  QString demoAdministrator, demoClerk;
  // The shortest password or administrator code a user may choose.
  int minimumSecretLength = 8;
};

}  // namespace orv::signin
