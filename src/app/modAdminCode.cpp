/*
 * Looks up one stored hash and uses it both to tell whether a code exists and to check a typed
 * one, so the two agree on which row counts. Replacing the code goes through a stored procedure
 * with the new hash. The retry gate is only built here: checking a code neither asks it nor tells
 * it the result, so a caller does both, as the password prompt does.
 */
#include "app/modAdminCode.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/PasswordHash.h"

namespace orv::app {
namespace {

// The stored hash: the hospital's own row before the row for every client;
// empty when there is none.
QString storedHash(db::Connection& c) {
  // With a row for client '' and one for the client in SYS, the CASE gives 1 and 0, so LIMIT 1
  // keeps the client's own row.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND (Client = '' OR Client = "
                     "(SELECT COALESCE(Client, '') FROM SYS)) ORDER BY CASE WHEN Client = '' THEN 1 ELSE 0 END "
                     "LIMIT 1"),
      db::Params{QString::fromLatin1(kAdminCodeParameter)});
  return rs.Eof() ? QString() : rs.Text(0).trimmed();
}

}  // namespace

bool HasAdminCode(db::Connection& c) {
  try {
    return !storedHash(c).isEmpty();
  }
  ORV_CATCH_RETHROW("module1", "HasAdminCode")
}

bool HasAdminCode() { return HasAdminCode(DBConnection()); }

bool VerifyAdminCode(const QString& code) {
  try {
    const QString hash = storedHash(DBConnection());
    return !hash.isEmpty() && !code.isEmpty() && signin::verifyPassword(hash, code);
  }
  ORV_CATCH_RETHROW("module1", "VerifyAdminCode")
}

void SetAdminCode(db::Connection& c, const QString& newCode) {
  try {
    // Checked before hashing, since the length can't be told from the hash: 7 characters are
    // refused, 8 pass.
    if (newCode.size() < kAdminCodeMinLength)
      throw AppError(errInvalidArgument, QStringLiteral("Orvanta.module1"),
                     QStringLiteral("The administrator code must have at least %1 characters.")
                         .arg(kAdminCodeMinLength));
    c.Call(QStringLiteral("sp_Update_Parameters"), {QString::fromLatin1(kAdminCodeParameter),
                                                    signin::hashPassword(newCode),
                                                    QStringLiteral("Administrator code (argon2id hash)")});
  }
  ORV_CATCH_RETHROW("module1", "SetAdminCode")
}

signin::RetryGate AdminCodeGate(db::Connection& c) {
  const QString client = c.Scalar(QStringLiteral("SELECT COALESCE(Client, '') FROM SYS")).toString().trimmed();
  return signin::RetryGate(c, QString::fromLatin1(signin::RetryGate::kAdminCode), client);
}

void ChangeAdminCode(const QString& newCode) { SetAdminCode(DBConnection(), newCode); }

}  // namespace orv::app
