// The code links of the hospital system's business classes, AR codes and
// companies: the receivable accounts the discharged-patient uploads book to.
#include "database/CodeHolds.h"
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// sp_Load_CompanyARClass(code): BusinessClass (the description) and ARGL
// (its link's account, '' for none); no row for an unknown class.
Recordset spLoadCompanyARClass(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral("SELECT COALESCE(P.Description, '') AS BusinessClass, COALESCE(A.ACode, '') AS ARGL "
                                        "FROM BUILD_FILE.tbCoBusinessClass P "
                                        "LEFT JOIN tbVUNO_Acct_CodeLink A ON A.PCode = P.Code WHERE P.Code = ?"),
                         Params{codeArg(args, 0)});
}

// sp_Update_CompanyARClass(code, description, account, title): the class's
// receivable account (tbVUNO_Acct_CodeLink), added or replaced; '' keeps a
// link without an account. Refuses a class the hospital system does not
// hold and an account not on file (held until the caller commits).
Recordset spUpdateCompanyARClass(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_CompanyARClass";
  const QString code = codeArg(args, 0);
  if (!c.Scalar(QStringLiteral("SELECT Code FROM BUILD_FILE.tbCoBusinessClass WHERE Code = ?"), Params{code}).isValid())
    refuse(self, QStringLiteral("Business class %1 does not exist.").arg(quoted(code)), errNotOnFile);
  const QString account = codeArg(args, 2);
  holdCodes(c, Master::Account, {account});
  c.Execute(c.dialect().upsert(QStringLiteral("tbVUNO_Acct_CodeLink"), {QStringLiteral("PCode"), QStringLiteral("ACode")},
                               {QStringLiteral("PCode")}),
            Params{code, account});
  return {};
}

// sp_Load_ARCode(code): ARDescription, DrCode, DrName, CrCode, CrName and
// Income ("I", "D" or '') of the AR code.
Recordset spLoadARCode(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral(
                             "SELECT COALESCE(R.ARDescription, '') AS ARDescription, COALESCE(R.DebitCode, '') AS DrCode, "
                             "COALESCE(D.Description, '') AS DrName, COALESCE(R.CreditCode, '') AS CrCode, "
                             "COALESCE(K.Description, '') AS CrName, COALESCE(R.Income, '') AS Income "
                             "FROM BUILD_FILE.tbCoARCode R LEFT JOIN ACCTCODE D ON D.Code = R.DebitCode "
                             "LEFT JOIN ACCTCODE K ON K.Code = R.CreditCode WHERE R.ARCode = ?"),
                         Params{codeArg(args, 0)});
}

// sp_Update_ARCode(code, description, debit account, credit account,
// income): the AR code, added or replaced. Refuses an empty code, an income
// other than "I", "D" and '', and an account not on file.
Recordset spUpdateARCode(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_ARCode";
  const QString code = codeArg(args, 0);
  if (code.isEmpty()) refuse(self, QStringLiteral("Please enter the code."));
  const QString income = codeArg(args, 4).toUpper();
  if (!income.isEmpty() && income != QLatin1String("I") && income != QLatin1String("D"))
    refuse(self, QStringLiteral("The income kind must be I, D or empty."));
  const QString debit = codeArg(args, 2), credit = codeArg(args, 3);
  holdCodes(c, Master::Account, {debit, credit});
  c.Execute(c.dialect().upsert(QStringLiteral("BUILD_FILE.tbCoARCode"),
                               {QStringLiteral("ARCode"), QStringLiteral("ARDescription"), QStringLiteral("DebitCode"),
                                QStringLiteral("CreditCode"), QStringLiteral("Income")},
                               {QStringLiteral("ARCode")}),
            Params{code, textArg(args, 1), debit, credit, income});
  return {};
}

// sp_Load_CompanyARCode(code): Company, ARGL and Description (the account's
// title) of the company.
Recordset spLoadCompanyARCode(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(QStringLiteral("SELECT COALESCE(P.Company, '') AS Company, COALESCE(P.ARGL, '') AS ARGL, "
                                        "COALESCE(A.Description, '') AS Description FROM BUILD_FILE.tbCoCompany P "
                                        "LEFT JOIN ACCTCODE A ON A.Code = P.ARGL WHERE P.AccountNum = ?"),
                         Params{codeArg(args, 0)});
}

}  // namespace

void registerCodeLinkProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("sp_Load_CompanyARClass"), spLoadCompanyARClass, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_CompanyARClass"), spUpdateCompanyARClass, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_ARCode"), spLoadARCode, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_ARCode"), spUpdateARCode, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Load_CompanyARCode"), spLoadCompanyARCode, reads);
}

}  // namespace orv::database
