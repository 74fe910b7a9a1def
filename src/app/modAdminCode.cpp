#include "app/modAdminCode.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/PasswordHash.h"

namespace orv::app {
namespace {

// The hash of the program's default administrator code (see the README);
// the code itself is not kept anywhere.
const char* const kDefaultAdminCodeHash =
    "$argon2id$v=19$m=65536,t=2,p=1$L7YzN45rsETbI/cNRkIiVw$s4G9t+sn4qYYT9VoaKDaz/+neAoROOPW1qrRt+9Nl+Y";

// The stored hash: the hospital's own row before the row for every client.
QString storedHash() {
  const db::Recordset rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND (Client = '' OR Client = "
                     "(SELECT COALESCE(Client, '') FROM SYS)) ORDER BY CASE WHEN Client = '' THEN 1 ELSE 0 END "
                     "LIMIT 1"),
      db::Params{QString::fromLatin1(kAdminCodeParameter)});
  const QString hash = rs.Eof() ? QString() : rs.Text(0).trimmed();
  return hash.isEmpty() ? QString::fromLatin1(kDefaultAdminCodeHash) : hash;
}

}  // namespace

bool VerifyAdminCode(const QString& code) {
  try {
    return !code.isEmpty() && signin::verifyPassword(storedHash(), code);
  }
  ORV_CATCH_RETHROW("module1", "VerifyAdminCode")
}

void ChangeAdminCode(const QString& newCode) {
  try {
    if (newCode.size() < kAdminCodeMinLength)
      throw AppError(errInvalidArgument, QStringLiteral("Orvanta.module1"),
                     QStringLiteral("The administrator code must have at least %1 characters.")
                         .arg(kAdminCodeMinLength));
    Parameters().UpdateParameters(QString::fromLatin1(kAdminCodeParameter), signin::hashPassword(newCode),
                                  QStringLiteral("Administrator code (argon2id hash)"));
  }
  ORV_CATCH_RETHROW("module1", "ChangeAdminCode")
}

}  // namespace orv::app
