#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "platform/signin/RetryGate.h"

namespace orv::app {

// The administrator code that guards the settings and user-rights forms.
// It is a setting of the hospital (the parameter ADMINCODE), kept only as
// an argon2id hash. There is no built-in code: the demo's first start and
// the set-up of a hospital set it, and until then nothing opens behind it.

// Whether the hospital has an administrator code.
bool HasAdminCode();
bool HasAdminCode(db::Connection& c);
// Whether the code is the hospital's; false when none is set.
bool VerifyAdminCode(const QString& code);
// Replaces the code on the program's connection (or the one given); the
// hash is written, never the code.
void ChangeAdminCode(const QString& newCode);
void SetAdminCode(db::Connection& c, const QString& newCode);

// The failed tries at the hospital's code, kept in its database.
signin::RetryGate AdminCodeGate(db::Connection& c);

// The parameter that holds the hash.
inline constexpr const char* kAdminCodeParameter = "ADMINCODE";
// The shortest code an administrator may choose.
inline constexpr int kAdminCodeMinLength = 8;

}  // namespace orv::app
