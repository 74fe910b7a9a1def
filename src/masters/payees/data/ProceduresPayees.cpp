// Stored procedures of the payees, payable types, terms and tax codes.
#include <optional>

#include "masters/payees/data/PayeesData.h"
#include "database/ProcedureSupport.h"
#include "database/SearchMode.h"
#include "masters/payees/data/SetupRules.h"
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
//           active payees whose code or name begins with the text, by name
//           (the code breaking ties); every active payee for no text;
//   mode 2: one row, RecCount, the number of rows mode 0 lists.
// A class other than "" keeps only the payees of that class.
db::ListingStatement searchVendStatement(Connection& c, const QVariantList& args) {
  const int mode = searchMode(args, 2, "sp_Search_Vend");
  const QString criteria = arg(args, 1).toString().trimmed();
  const QString cls = arg(args, 2).toString().trimmed();

  const db::Dialect& d = c.dialect();
  const QString byClass = cls.isEmpty() ? QString() : QStringLiteral(" AND Class = ?");
  Params params;
  if (mode == 1) {
    params.add(criteria);
    if (!cls.isEmpty()) params.add(cls);
    return {QStringLiteral("SELECT VendorID, Company, ADDR1, ADDR2, Phone, VAT, City, PROV, ZIP, TIN, Contact, Fax,"
                           " Class, WTax, LastName, FirstName, MiddleName, Active, APType, APTerm, WTXRate, VatRate,"
                           " INRate, ATC FROM VEND WHERE VendorID = ?") +
                byClass,
            params};
  }
  QString from, order, count;
  if (criteria.isEmpty()) {
    // No text: every code begins with it, so no prefix is searched.
    from = QStringLiteral("VEND WHERE Active <> 0") + byClass;
    order = nameOrder(d, QStringLiteral("Company"), QStringLiteral("VendorID"), false);
    if (!cls.isEmpty()) {
      params.add(cls);
    } else {
      // Every active payee: all payees less the inactive ones, two counts
      // that read an index each (the inactive ones a small index of their
      // own), where counting the active ones reads the whole table.
      count = QStringLiteral("(SELECT COUNT(*) FROM VEND) - (SELECT COUNT(*) FROM VEND WHERE Active = 0)");
    }
  } else {
    // The payees whose code begins with the text, then those whose name
    // does and whose code does not: each a range of its own index, which
    // holds every column listed, so the list and its count read the two
    // indexes alone (one condition "code or name" visits every matching
    // row of the table). On PostgreSQL each range also lists the folded
    // name the list is ordered by, as its index holds it, so that sorting
    // the matches does not fold every name again.
    const QString code = d.startsWith(QStringLiteral("VendorID"));
    const QString name = d.startsWith(QStringLiteral("Company"));
    const QString columns = d.isPostgres() ? QStringLiteral("VendorID, Company, TIN, Class, lower(Company::text) AS pick_name")
                                           : QStringLiteral("VendorID, Company, TIN, Class");
    from = QStringLiteral("(SELECT %4 FROM VEND WHERE Active <> 0 AND %1%3"
                          " UNION ALL SELECT %4 FROM VEND WHERE Active <> 0 AND %2 AND NOT (%1)%3) pick")
               .arg(code, name, byClass, columns);
    order = d.isPostgres() ? QStringLiteral(" ORDER BY pick_name, VendorID")
                           : nameOrder(d, QStringLiteral("Company"), QStringLiteral("VendorID"), true);
    const QString pattern = db::Dialect::startsWithPattern(criteria);
    params.add(pattern);
    if (!cls.isEmpty()) params.add(cls);
    params.add(pattern).add(pattern);
    if (!cls.isEmpty()) params.add(cls);
  }
  if (mode == 2)
    return count.isEmpty() ? db::ListingStatement{QStringLiteral("SELECT COUNT(*) AS RecCount FROM ") + from, params}
                           : db::ListingStatement{QStringLiteral("SELECT %1 AS RecCount").arg(count), Params()};
  return {QStringLiteral("SELECT Company AS \"Company\", VendorID AS \"Vendor ID\", TIN AS \"TIN\", Class AS \"Class\" "
                         "FROM ") +
              from + order,
          params, count.isEmpty() ? QString() : QStringLiteral("SELECT ") + count, Params()};
}

Recordset spSearchVend(Connection& c, const QVariantList& args) {
  const db::ListingStatement s = searchVendStatement(c, args);
  return c.OpenRecordset(s.sql, s.params);
}

// The pick list reads mode 0 a page at a time.
std::optional<db::ListingStatement> searchVendListing(Connection& c, const QVariantList& args) {
  if (searchMode(args, 2, "sp_Search_Vend") != 0) return std::nullopt;
  return searchVendStatement(c, args);
}


// ---------------------------------------------------------------- set-up saves
//
// The saves of the payable types, terms and tax codes. Each refuses what its
// window refuses, so that no other caller can store what the window would
// not. A record loaded for editing carries its change counter (RowVersion);
// the save gives it back as its last argument and is refused when another
// user saved the record in between. Without a counter (Null) the record is
// saved as it stands.

// sp_Update_PayableType(code | 'NEW', description, 'A' | 'I', VAT class
// (ignored: always '0'), purchase, AP, input-tax and discount accounts
// [, RowVersion]) → one row, Code. NEW adds a type under the next code;
// otherwise the type of that code is replaced. The description may not be
// blank; each account is empty or a code of the chart.
Recordset spUpdatePayableType(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_PayableType";
  const std::optional<qint64> code = numberedCode(proc, arg(args, 0));
  const QStringList columns{QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("VATClass"),
                            QStringLiteral("AcctCode"),    QStringLiteral("APAcct"), QStringLiteral("ITxAcctCode"),
                            QStringLiteral("DisAcctCode")};
  const QVariantList values{descriptionArg(proc, arg(args, 1)), statusArg(proc, arg(args, 2)), QStringLiteral("0"),
                            accountArg(c, proc, arg(args, 4)), accountArg(c, proc, arg(args, 5)),
                            accountArg(c, proc, arg(args, 6)), accountArg(c, proc, arg(args, 7))};
  if (!code) return codeRow(insertNumbered(c, proc, QStringLiteral("APTYPE"), QStringLiteral("Code"), columns, values));
  updateNumbered(c, proc, QStringLiteral("APTYPE"), QStringLiteral("Code"), *code, columns, values,
                 rowVersionArg(arg(args, 8)));
  return codeRow(*code);
}

// sp_Update_Terms(code | 'NEW', description, days, 'A' | 'I', post-dated
// check flag 1 | 0 [, RowVersion]) → one row, Code; as sp_Update_PayableType,
// on TERMS. The days are a whole number from 0 to 999.
Recordset spUpdateTerms(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_Terms";
  const std::optional<qint64> code = numberedCode(proc, arg(args, 0));
  const QString daysText = arg(args, 2).toString();
  if (!isNumber(daysText)) refuse(proc, kInvalidNumber);
  const std::optional<int> days = termsDays(daysText);
  if (!days) refuse(proc, kDaysRange);
  const QString pdc = arg(args, 4).toString().trimmed();
  if (pdc != QStringLiteral("0") && pdc != QStringLiteral("1") && pdc != QStringLiteral("true") &&
      pdc != QStringLiteral("false"))
    refuse(proc, QStringLiteral("The post-dated check flag must be 1 or 0."));
  const QStringList columns{QStringLiteral("Terms"), QStringLiteral("NoDays"), QStringLiteral("Status"),
                            QStringLiteral("PDC")};
  const QVariantList values{descriptionArg(proc, arg(args, 1)), *days, statusArg(proc, arg(args, 3)),
                            (pdc == QStringLiteral("1") || pdc == QStringLiteral("true")) ? 1 : 0};
  if (!code) return codeRow(insertNumbered(c, proc, QStringLiteral("TERMS"), QStringLiteral("TermsID"), columns, values));
  updateNumbered(c, proc, QStringLiteral("TERMS"), QStringLiteral("TermsID"), *code, columns, values,
                 rowVersionArg(arg(args, 5)));
  return codeRow(*code);
}

// sp_Update_TaxAcctCode, called by named parameters (db::Command):
//   @TAXCODE      the code, trimmed; never empty
//   @DESCRIPTION  kept as typed; never blank
//   @TAXPERCENT   the rate in percent, a number from 0 to 100 (four decimals)
//   @GLCODE       the tax's own account: empty, or a code of the chart; not
//                 given (Null), an existing code keeps its account
//   @ADDONLY      1: the code is new; a code that exists, even one another
//                 user added an instant ago, is refused, never overwritten
//   @ROWVERSION   the change counter of the code as loaded
// Adds a code that does not exist, or updates the description, rate and
// account of one that does. Codes compare without regard to case.
const QList<db::ProcedureParameter> kTaxAcctCodeParameters{
    {QStringLiteral("@TAXCODE"), db::ProcedureParameter::Text, 10},
    {QStringLiteral("@DESCRIPTION"), db::ProcedureParameter::Text, 150},
    {QStringLiteral("@TAXPERCENT"), db::ProcedureParameter::Money, 0},
    {QStringLiteral("@GLCODE"), db::ProcedureParameter::Text, 20},
    {QStringLiteral("@ADDONLY"), db::ProcedureParameter::Flag, 0},
    {QStringLiteral("@ROWVERSION"), db::ProcedureParameter::Integer, 0},
};

Recordset spUpdateTaxAcctCode(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_TaxAcctCode";
  const QString code = arg(args, 0).toString().trimmed();
  if (code.isEmpty()) refuse(proc, QStringLiteral("The tax code cannot be empty."));
  for (int i : {0, 1, 3}) {
    const db::ProcedureParameter& p = kTaxAcctCodeParameters[i];
    if (arg(args, i).toString().size() > p.size)
      refuse(proc, QStringLiteral("%1 is longer than %2 characters.").arg(p.name).arg(p.size));
  }
  const QString description = descriptionArg(proc, arg(args, 1));
  const QVariant percentArg = arg(args, 2);
  const std::optional<Currency> percent =
      percentArg.metaType() == QMetaType::fromType<Currency>() ? taxPercent(percentArg.value<Currency>().toString())
                                                               : taxPercent(percentArg.toString());
  if (!percent) refuse(proc, kPercentRange);
  const bool keepAccount = arg(args, 3).isNull();
  const QString account = keepAccount ? QString() : accountArg(c, proc, arg(args, 3));
  const bool addOnly = arg(args, 4).toBool() || arg(args, 4).toString().trimmed() == QStringLiteral("1");
  const std::optional<qint64> version = rowVersionArg(arg(args, 5));

  const QString insert = QStringLiteral(
      "INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES (?, ?, ?, ?) ON CONFLICT (TaxCode) DO NOTHING");
  const Params insertParams{code, description, Params::money(*percent), account};
  if (addOnly) {
    if (c.Execute(insert, insertParams) != 1) refuse(proc, kTaxCodeExists);
    return {};
  }
  QString sql = QStringLiteral("UPDATE WTAXCODE SET TaxDesc = ?, TaxPercent = ?");
  Params params{description, Params::money(*percent)};
  if (!keepAccount) {
    // The withholding already saved keeps the account its journal
    // credited: the code's rows that name no account of their own take the
    // one the code leaves (else the settings' withholding account). The
    // code's row is locked first; a refusal below undoes this too.
    const Recordset old = c.OpenRecordset(
        QStringLiteral("SELECT COALESCE(NULLIF(t.GLCode, ''), (SELECT y.WTax FROM SYS y ORDER BY y.SysID LIMIT 1)) "
                       "FROM WTAXCODE t WHERE t.TaxCode = ?") +
            (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
        Params{code});
    const QString before = old.Eof() ? QString() : old.Text(0).trimmed();
    if (!before.isEmpty() && before.compare(account, Qt::CaseInsensitive) != 0)
      for (const char* rows : {"UPDATE WTAX SET Acct = ? WHERE TaxCODE = ? AND COALESCE(Acct, '') = ''",
                               "UPDATE APWTAX SET Acct = ? WHERE TaxCode = ? AND COALESCE(Acct, '') = ''"})
        c.Execute(QString::fromLatin1(rows), Params{before, code});
    sql += QStringLiteral(", GLCode = ?");
    params.add(account);
  }
  sql += QStringLiteral(", RowVersion = RowVersion + 1 WHERE TaxCode = ?");
  params.add(QVariant(code));
  if (version) {
    sql += QStringLiteral(" AND RowVersion = ?");
    params.add(QVariant(*version));
  }
  if (c.Execute(sql, params) == 1) return {};
  if (version) refuse(proc, kChangedByAnotherUser);
  if (c.Execute(insert, insertParams) != 1) refuse(proc, kChangedByAnotherUser);
  return {};
}

}  // namespace

void registerPayeesProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Vend"), spSearchVend, db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addListing(QStringLiteral("sp_Search_Vend"), searchVendListing);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_PayableType"), spUpdatePayableType);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Terms"), spUpdateTerms);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_TaxAcctCode"), spUpdateTaxAcctCode, kTaxAcctCodeParameters);
}

}  // namespace orv::database
