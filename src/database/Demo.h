#pragma once
#include <QDate>
#include <QList>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The demo hospital a new user works in on the first start. The application
// core fills its settings row and users; each data library adds its own part
// (addFill) from its own files.
namespace orv::database::demo {

// A part of the demo. The parts run in one transaction in the order of their
// ranks, a part after those it reads: the core's settings 0, the months 10,
// the chart of accounts 20, the payees 30, the banks 40, the parameters and
// users 50, the check vouchers 60, the journal batches 70, the beginning
// balances 80, the payables vouchers 90 (numbers are drawn in this order).
using Fill = std::function<void(db::Connection&, const QDate& today)>;
void addFill(int rank, Fill fill);
// The ranks of the parts added so far, in the order they were added: which
// demo this program builds (the parts of the windows' libraries are added only
// where those libraries are).
QList<int> fillRanks();

// Helpers of the fill tables: a Latin-1 literal, and a whole percentage as a
// rate column stores it.
inline QString latin(const char* s) { return QString::fromLatin1(s); }
inline QVariant percent(int p) { return db::Params::money(Currency(p)); }

// The settings row and the hospital's tax registration (rank 0).
void fillCore(db::Connection& c, const QDate& today);
// The parameters and the two users (an administrator with every right, a
// payables clerk with "AP"), without passwords (rank 50).
inline constexpr const char* kDemoAdminEmployee = "E0001";
inline constexpr const char* kDemoAdminUserID = "ADMIN";
inline constexpr const char* kDemoClerkEmployee = "E0002";
inline constexpr const char* kDemoClerkUserID = "APCLERK";
void fillSettingsAndUsers(db::Connection& c, const QDate& today);

}  // namespace orv::database::demo
