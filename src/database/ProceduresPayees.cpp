// Stored procedures of the payees, payable types, terms and tax codes.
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

// sp_Search_Vend(mode, criteria, class)
//   mode 1: the payee of that code (trimmed, without regard to case),
//           active or not, with its VEND columns;
//   mode 0: the candidates for a text, Company, VendorID, TIN, Class: the
//           active payees whose code or name begins with the text, by name;
//   mode 2: one row, RecCount, the number of rows mode 0 lists.
// A class other than "" keeps only the payees of that class.
Recordset spSearchVend(Connection& c, const QVariantList& args) {
  const int mode = searchMode(args, 2, "sp_Search_Vend");
  const QString criteria = arg(args, 1).toString().trimmed();
  const QString cls = arg(args, 2).toString().trimmed();

  const db::Dialect& d = c.dialect();
  QString where;
  Params params;
  if (mode == 1) {
    where = QStringLiteral("VendorID = ?");
    params.add(criteria);
  } else {
    where = QStringLiteral("Active <> 0 AND (%1 OR %2)")
                .arg(d.startsWith(QStringLiteral("VendorID")), d.startsWith(QStringLiteral("Company")));
    params.add(db::Dialect::startsWithPattern(criteria)).add(db::Dialect::startsWithPattern(criteria));
  }
  if (!cls.isEmpty()) {
    where += QStringLiteral(" AND Class = ?");
    params.add(cls);
  }
  switch (mode) {
    case 1:
      return c.OpenRecordset(
          QStringLiteral("SELECT VendorID, Company, ADDR1, ADDR2, Phone, VAT, City, PROV, ZIP, TIN, Contact, Fax,"
                         " Class, WTax, LastName, FirstName, MiddleName, Active, APType, APTerm, WTXRate, VatRate,"
                         " INRate, ATC FROM VEND WHERE ") +
              where,
          params);
    case 2:
      return c.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM VEND WHERE ") + where, params);
    default:
      return c.OpenRecordset(
          QStringLiteral("SELECT Company AS \"Company\", VendorID AS \"VendorID\", TIN AS \"TIN\", Class AS \"Class\" FROM VEND WHERE ") + where +
              QStringLiteral(" ORDER BY Company, VendorID"),
          params);
  }
}

}  // namespace

void registerPayeesProcedures() { db::ProcedureRegistry::add(QStringLiteral("sp_Search_Vend"), spSearchVend); }

}  // namespace orv::database
