#pragma once
#include <QDate>

#include "platform/db/Connection.h"

// The demo hospital a new user works in on the first start. Each subsystem
// adds its own master data from its own file.
namespace orv::database::demo {

void fillCore(db::Connection& c, const QDate& today);

// The parameters and the two users (an administrator with every right, a
// payables clerk with "AP"), without passwords.
inline constexpr const char* kDemoAdminEmployee = "E0001";
inline constexpr const char* kDemoAdminUserID = "ADMIN";
inline constexpr const char* kDemoClerkEmployee = "E0002";
inline constexpr const char* kDemoClerkUserID = "APCLERK";
void fillSettingsAndUsers(db::Connection& c, const QDate& today);

}  // namespace orv::database::demo
