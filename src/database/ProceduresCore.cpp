// Stored procedures of the application core.
#include "database/ProcedureSets.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// sp_Update_Parameters(Code, Value, Description)
// Rule: the row that LoadParameters would read for the code is the one
// written: the hospital's own row when it has one, else the all-clients row,
// else a new all-clients row. Codes match without regard to case.
Recordset spUpdateParameters(Connection& c, const QVariantList& args) {
  const QString code = arg(args, 0).toString().trimmed();
  if (code.isEmpty())
    throw AppError(errRefused, QStringLiteral("Orvanta.database.sp_Update_Parameters"),
                   QStringLiteral("Parameter code is required."));
  const QString value = arg(args, 1).toString();
  const QString description = arg(args, 2).toString();
  const QString client = c.Scalar(QStringLiteral("SELECT COALESCE(Client, '') FROM SYS")).toString();

  const char* update =
      "UPDATE PARAMETERS SET ParamValue = ?, Description = ? WHERE Code = ? AND Client = ?";
  if (!client.isEmpty() &&
      c.Execute(QString::fromLatin1(update), Params{value, description, code, client}) > 0)
    return {};
  // The all-clients row: a null text would bind as NULL and match nothing.
  if (c.Execute(QString::fromLatin1(update), Params{value, description, code, QStringLiteral("")}) > 0) return {};
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client, Description) VALUES (?, ?, '', ?)"),
            Params{code, value, description});
  return {};
}

}  // namespace

void registerCoreProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Parameters"), spUpdateParameters);
}

}  // namespace orv::database
