#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "platform/signin/HospitalDatabase.h"

namespace orv::app {

// What the sign-in component needs of the hospital's database: opening it
// (schema brought up to date), the demo hospital, the administrator code.
// Main hands it to the component before the sign-in runs.
signin::HospitalDatabase hospitalDatabase();

// Gives the demo hospital's administrator and payables clerk passwords (an
// empty one leaves that user without a password, unable to sign in).
void setDemoPasswords(db::Connection& c, const QString& adminPassword, const QString& clerkPassword);

}  // namespace orv::app
