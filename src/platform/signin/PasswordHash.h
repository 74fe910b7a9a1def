#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::signin {

// Salted argon2id hashes (libsodium's encoded form, which carries the salt
// and the cost). A password is never stored or compared in the clear.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

// The cost of new hashes: libsodium's interactive limits unless changed
// (tests lower them to stay fast).
void setHashCost(unsigned long long opsLimit, size_t memLimit);
void useInteractiveHashCost();

// Gives a user of PASSWORD.tbPasswordMain (by sign-in name) a new password;
// false when no such user.
bool setUserPassword(db::Connection& c, const QString& userID, const QString& password);

// Whether a user (by sign-in name) still waits for a first password; false
// when there is no such user.
bool userNeedsPassword(db::Connection& c, const QString& userID);

}  // namespace orv::signin
