#pragma once
#include <QDate>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The demo hospital a new user works in on the first start. Each subsystem
// adds its own master data from its own file.
namespace orv::database::demo {

void fillCore(db::Connection& c, const QDate& today);

// Helpers of the fill tables: a Latin-1 literal, and a whole percentage as a
// rate column stores it.
inline QString latin(const char* s) { return QString::fromLatin1(s); }
inline QVariant percent(int p) { return db::Params::money(Currency(p)); }

// GL groups, chart of accounts, cost centers, fiscal years and the settings
// row's default accounts.
void fillAccounts(db::Connection& c, const QDate& today);
// Payment terms, payable types, withholding-tax codes and payees.
void fillPayees(db::Connection& c);
// Bank accounts with their check numbering.
void fillBanks(db::Connection& c);
// The parameters and the two users (an administrator with every right, a
// payables clerk with "AP"), without passwords.
inline constexpr const char* kDemoAdminEmployee = "E0001";
inline constexpr const char* kDemoAdminUserID = "ADMIN";
inline constexpr const char* kDemoClerkEmployee = "E0002";
inline constexpr const char* kDemoClerkUserID = "APCLERK";
void fillSettingsAndUsers(db::Connection& c, const QDate& today);
// Check vouchers of the payables windows: two advances of S0001 and a
// payment of S0002 on account.
void fillVouchers(db::Connection& c, const QDate& today);
// One unposted batch in each journal book (JV, AR, CR).
void fillJournals(db::Connection& c, const QDate& today);
// The entered beginning balances of the demo year, balanced.
void fillBegBalances(db::Connection& c, const QDate& today);
// The advances account and the payables vouchers: one open, one posted, one
// paid by part of a payment on account; one applies part of an advance.
void fillPayables(db::Connection& c, const QDate& today);

}  // namespace orv::database::demo
