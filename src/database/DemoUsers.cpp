// The demo hospital's parameters and its two users. The users come without
// passwords: the sign-in component gives the administrator one, and the
// hospital its administrator code, on the first start (only argon2id hashes
// are ever stored); there is no built-in code.
#include "database/Demo.h"

namespace orv::database::demo {

void fillSettingsAndUsers(db::Connection& c, const QDate& today) {
  (void)today;
  // Rows for every client; the hospital may add rows of its own.
  const char* const parameters[][2] = {
      {"CHECKFORMAT", "000000"},
      {"CVFORMAT", "000000"},
      {"VOUCHERFORMAT", "000000"},
      {"ENABLEDUEDATEENTRYINAP", "Y"},
      {"ENABLETERMSENTRYINAP", "Y"},
      {"ENABLEPAYABLETYPEENTRYINAP", "Y"},
      {"ENABLETRANSACTIONPOSTING", "Y"},
      {"ENABLEDEBITMEMO", "Y"},
      // Checks go to the payee from the disbursement office, so that a
      // printed check can be released, then cleared.
      {"ISDIRECTCHECKRELEASE", "Y"},
      {"REPORTAPDETAILEDPAGES", "5"},
      {"REPORTCDDETAILEDPAGES", "5"},
      {"FIXEDASSETCODELINK", "CAT"},
      {"REVIEWNAME", "ELENA B. MARQUEZ"},
      {"REVIEWEDBYPOSITION", "Accounting Supervisor"},
      {"VERIFIEDBYPOSITION", "Chief Accountant"},
      {"APPROVEDBYPOSITION", "Hospital Administrator"},
      {"NOTEDBY", "DR. RAFAEL T. LOPEZ"},
      {"NOTEDBYPOSITION", "Medical Director"},
  };
  db::Statement param(c, QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"));
  for (const auto& p : parameters) param.Execute(db::Params{QString::fromLatin1(p[0]), QString::fromLatin1(p[1])});

  const struct {
    const char *employee, *userID, *last, *first, *middle, *rights;
  } users[] = {
      {kDemoAdminEmployee, kDemoAdminUserID, "VILLANUEVA", "CARMEN", "REYES", "S"},
      {kDemoClerkEmployee, kDemoClerkUserID, "AQUINO", "ROBERTO", "MENDOZA", ""},
  };
  for (const auto& u : users)
    c.Execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, "
                             "UserID, PasswordHash, DeptCode, UserRights, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              db::Params{QString::fromLatin1(u.employee), QString::fromLatin1(u.last), QString::fromLatin1(u.first),
                         QString::fromLatin1(u.middle), QString::fromLatin1(u.userID), db::Params::null(),
                         QStringLiteral("55"), QString::fromLatin1(u.rights), 1});

  // The administrator holds every right; the payables clerk only "AP".
  db::Statement access(c, QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES (?, ?, 1)"));
  const auto ids = c.OpenRecordset(QStringLiteral("SELECT AccessID FROM ACCESSTYPES ORDER BY Sequence"));
  for (const auto& row : ids.Rows()) access.Execute(db::Params{QString::fromLatin1(kDemoAdminEmployee), row[0]});
  access.Execute(db::Params{QString::fromLatin1(kDemoClerkEmployee), QStringLiteral("AP")});
}

}  // namespace orv::database::demo
