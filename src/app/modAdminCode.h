#pragma once
#include <QString>

namespace orv::app {

// The administrator code that guards the settings and user-rights forms.
// It is a setting of the hospital (the parameter ADMINCODE), kept only as
// an argon2id hash; until an administrator changes it, the program's
// default code holds.
bool VerifyAdminCode(const QString& code);
// Replaces the code; the hash is written, never the code.
void ChangeAdminCode(const QString& newCode);

// The parameter that holds the hash.
inline constexpr const char* kAdminCodeParameter = "ADMINCODE";
// The shortest code an administrator may choose.
inline constexpr int kAdminCodeMinLength = 8;

}  // namespace orv::app
