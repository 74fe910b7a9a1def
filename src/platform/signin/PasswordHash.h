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

// The demo hospital's two users with the given passwords (an empty one
// leaves that user without a password, unable to sign in).
void setDemoPasswords(db::Connection& c, const QString& adminPassword, const QString& clerkPassword);
// Whether the demo administrator still waits for a password.
bool demoAdministratorNeedsPassword(db::Connection& c);

}  // namespace orv::signin
