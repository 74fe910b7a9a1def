#pragma once
#include <QDate>

#include "platform/db/Connection.h"

// The demo hospital a new user works in on the first start. Each subsystem
// adds its own master data from its own file.
namespace orv::database::demo {

void fillCore(db::Connection& c, const QDate& today);

}  // namespace orv::database::demo
