// Look-ups of the application core: account titles, user rights and who
// may use the accounting program.
#include "database/ProcedureSets.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// Users of this department may use the accounting program.
constexpr const char* kAccountingDept = "55";

// fn_AccountTitle(account, second code) → one row, column Description.
// The account's title; with a second code that names a cost center, the
// title followed by " - " and the cost center's description. An unknown
// account gives Null.
Recordset fnAccountTitle(Connection& c, const QVariantList& args) {
  const QString code = arg(args, 0).toString().trimmed();
  const QString second = arg(args, 1).toString().trimmed();
  const Recordset acct =
      c.OpenRecordset(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), Params{code});
  QVariant title;
  if (!acct.Eof()) {
    title = acct.Text(0);
    if (!second.isEmpty()) {
      const Recordset cc =
          c.OpenRecordset(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), Params{second});
      if (!cc.Eof()) title = acct.Text(0) + QStringLiteral(" - ") + cc.Text(0);
    }
  }
  return Recordset({QStringLiteral("Description")}, {db::Row{title}});
}

// sp_Load_UserAccess(employee code) → AccessID, CanAccess; 0..n rows.
// The user's rows in the order of the rights list; rows of an id that the
// list does not offer come last, so that the rights form can still show
// and keep them.
Recordset spLoadUserAccess(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral(
                             "SELECT a.AccessID AS AccessID, a.CanAccess AS CanAccess FROM ACCESS a"
                             " LEFT JOIN ACCESSTYPES t ON t.AccessID = a.AccessID"
                             " WHERE a.UserID = ?"
                             " ORDER BY CASE WHEN t.Sequence IS NULL THEN 1 ELSE 0 END, t.Sequence, a.AccessID"),
                         Params{arg(args, 0).toString()});
}

// sp_CheckUser(employee code) → LastName, FirstName, MiddleName of an
// active user of the accounting department; no row otherwise. Never a
// password column.
Recordset spCheckUser(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM PASSWORD.tbPasswordMain"
                                        " WHERE EmployeeID = ? AND Active = 1 AND trim(COALESCE(DeptCode, '')) = ?"
                                        " LIMIT 1"),
                         Params{arg(args, 0).toString(), QString::fromLatin1(kAccountingDept)});
}

}  // namespace

void registerLookupsProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("fn_AccountTitle"), fnAccountTitle);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_UserAccess"), spLoadUserAccess);
  db::ProcedureRegistry::add(QStringLiteral("sp_CheckUser"), spCheckUser);
}

}  // namespace orv::database
