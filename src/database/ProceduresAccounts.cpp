// Stored procedures of the chart of accounts, cost centers and calendar.
#include "database/ProcedureSets.h"
#include "database/SearchMode.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// An account's type and class are its group's, or the main group's when the
// group leaves them blank; an account without a group keeps its own type.
const char* kAcctFrom =
    " FROM ACCTCODE a"
    " LEFT JOIN GLGROUP g ON g.GLGroup = a.GLGroup"
    " LEFT JOIN GLGROUP m ON m.GLGroup = g.MainGroup";
const char* kAcctType = "COALESCE(NULLIF(g.Type, ''), NULLIF(m.Type, ''), a.Type, '')";
const char* kAcctClass = "COALESCE(NULLIF(g.Class, ''), m.Class, '')";

// sp_Search_Acct(mode, criteria, class)
//   mode 1: the account of that code (trimmed, without regard to case):
//           Code, Description, Type, Subsidiary, IsBankAcct (the code is
//           some bank's account), Class, GLGroup;
//   mode 0: the candidates for a text, "Account Title", Code, "GL Group":
//           the accounts whose code or title begins with the text, by title;
//   mode 2: one row, RecCount, the number of rows mode 0 lists;
//   mode 3: the master (reporting-only) accounts, "Account Title", Code,
//           Type; with a criteria other than "%" or "" only those whose
//           title begins with it.
// Modes 0 and 2 match a prefix of the code or the title, never a text
// inside the title: that is what an index can serve over a large chart.
// The class "ALL" lists every account; any other class only the accounts
// of that class.
Recordset spSearchAcct(Connection& c, const QVariantList& args) {
  const int mode = searchMode(args, 3, "sp_Search_Acct");
  const QString criteria = arg(args, 1).toString().trimmed();
  const QString cls = arg(args, 2).toString().trimmed();

  const db::Dialect& d = c.dialect();
  QString where;
  Params params;
  if (mode == 1) {
    where = QStringLiteral("a.Code = ?");
    params.add(criteria);
  } else if (mode == 3) {
    where = QStringLiteral("a.Mast_Dept = 'MAS'");
    if (!criteria.isEmpty() && criteria != QStringLiteral("%")) {
      where += QStringLiteral(" AND ") + d.startsWith(QStringLiteral("a.Description"));
      params.add(db::Dialect::startsWithPattern(criteria));
    }
  } else {
    where = QStringLiteral("(%1 OR %2)").arg(d.startsWith(QStringLiteral("a.Code")),
                                             d.startsWith(QStringLiteral("a.Description")));
    params.add(db::Dialect::startsWithPattern(criteria)).add(db::Dialect::startsWithPattern(criteria));
  }
  if (cls.compare(QStringLiteral("ALL"), Qt::CaseInsensitive) != 0) {
    where += QStringLiteral(" AND %1 = ?").arg(QString::fromLatin1(kAcctClass));
    params.add(cls);
  }

  QString select;
  switch (mode) {
    case 1:
      select = QStringLiteral(
                   "SELECT a.Code AS Code, a.Description AS Description, %1 AS Type,"
                   " COALESCE(a.Subsidiary, 0) AS Subsidiary,"
                   " CASE WHEN EXISTS (SELECT 1 FROM BANK b WHERE b.Acct = a.Code) THEN 1 ELSE 0 END AS IsBankAcct,"
                   " %2 AS Class, a.GLGroup AS GLGroup")
                   .arg(QString::fromLatin1(kAcctType), QString::fromLatin1(kAcctClass));
      break;
    case 0:
      select = QStringLiteral("SELECT a.Description AS \"Account Title\", a.Code AS \"Code\", a.GLGroup AS \"GL Group\"");
      break;
    case 2:
      return c.OpenRecordset(
          QStringLiteral("SELECT COUNT(*) AS RecCount%1 WHERE %2").arg(QString::fromLatin1(kAcctFrom), where), params);
    case 3:
      select = QStringLiteral("SELECT a.Description AS \"Account Title\", a.Code AS \"Code\", %1 AS \"Type\"")
                   .arg(QString::fromLatin1(kAcctType));
      break;
  }
  const QString order = mode == 1 ? QString() : QStringLiteral(" ORDER BY a.Description, a.Code");
  return c.OpenRecordset(select + QString::fromLatin1(kAcctFrom) + QStringLiteral(" WHERE ") + where + order, params);
}

// sp_Search_Inv_Location() → the inventory locations linked to a cost
// center: Location, CstCtr (the code a pick returns), LocationID; by
// location name.
Recordset spSearchInvLocation(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT l.Location AS Location, k.CSTCTR AS CstCtr, l.LocationID AS LocationID"
      " FROM INVENTORY.tbInvLocation l JOIN CSTCTRLOCATION k ON k.LocationID = l.LocationID"
      " WHERE COALESCE(k.CSTCTR, '') <> ''"
      " ORDER BY l.Location, l.LocationID"));
}

}  // namespace

void registerAccountsProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Acct"), spSearchAcct);
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Inv_Location"), spSearchInvLocation);
}

}  // namespace orv::database
