// The payroll system's codes and departments with their links: each code
// to the account it posts to and its department rule (Payroll_Codes_Link),
// each payroll department to a cost center (Payroll_Dept_Link).
//
// The department rule: 0 no department, 1 the employee's payroll
// department (through its cost center), 2 the code's own department
// (DefaultDept).
#include "database/CodeHolds.h"
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// sp_Payroll_LoadCodes(''): every payroll code with its link: ppCode,
// pDescription, aCode and ADescription (the account and its title, '' when
// unlinked), Subsidiary (the rule, 0 when unlinked), DefaultDept and
// DefaultDeptDesc; by code.
Recordset spPayrollLoadCodes(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT P.ppCode, COALESCE(P.pDescription, '') AS pDescription, COALESCE(L.aCode, '') AS aCode, "
      "COALESCE(A.Description, L.ADescription, '') AS ADescription, COALESCE(L.Subsidiary, 0) AS Subsidiary, "
      "COALESCE(L.DefaultDept, '') AS DefaultDept, COALESCE(D.Description, '') AS DefaultDeptDesc "
      "FROM PAYROLL.tbPayrollCode P LEFT JOIN Payroll_Codes_Link L ON L.ppCode = P.ppCode "
      "LEFT JOIN ACCTCODE A ON A.Code = L.aCode LEFT JOIN CSTCTR D ON D.CstCtr = L.DefaultDept "
      "ORDER BY P.ppCode"));
}

// sp_Payroll_LoadDept(search): the payroll departments whose name begins
// with the text (every one for ''), each with its cost center: pdCode,
// PDept, aCode, aDept ('' when unlinked); by code. The text is matched
// literally: % and _ are no wildcards.
Recordset spPayrollLoadDept(Connection& c, const QVariantList& args) {
  const QString search = codeArg(args, 0);
  QString sql = QStringLiteral(
      "SELECT D.pdCode, COALESCE(D.PDept, '') AS PDept, COALESCE(L.aCode, '') AS aCode, "
      "COALESCE(L.aDept, '') AS aDept FROM PAYROLL.tbPayrollDept D LEFT JOIN Payroll_Dept_Link L ON L.pdCode = D.pdCode");
  Params params;
  if (!search.isEmpty()) {
    sql += QStringLiteral(" WHERE ") + c.dialect().startsWith(QStringLiteral("D.PDept"));
    params.add(db::Dialect::startsWithPattern(search));
  }
  return c.OpenRecordset(sql + QStringLiteral(" ORDER BY D.pdCode"), params);
}

// sp_Update_Payroll_Codes_Link(code, description, account, account name,
// Null, Null, Null, rule, department): the code's link, added or replaced.
// An empty account with rule 0 removes the link (the code is then unlinked
// again). Refuses a rule other than 0, 1 and 2, an account or department not
// on file (held until the caller commits), an empty account with a rule,
// and rule 2 without a department. The account's title is kept as the chart
// has it.
Recordset spUpdatePayrollCodesLink(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Payroll_Codes_Link";
  const QString code = codeArg(args, 0);
  if (code.isEmpty()) refuse(self, QStringLiteral("The payroll code is required."));
  const QVariant ruleArg = db::arg(args, 7);
  bool ok = true;
  const int rule = ruleArg.isNull() ? 0 : ruleArg.toString().trimmed().toInt(&ok);
  if (!ok || rule < 0 || rule > 2) refuse(self, QStringLiteral("The department rule must be 0, 1 or 2."));
  const QString account = codeArg(args, 2);
  const QString department = codeArg(args, 8);
  if (account.isEmpty()) {
    if (rule != 0) refuse(self, QStringLiteral("Please assign the account of payroll code %1.").arg(code));
    c.Execute(QStringLiteral("DELETE FROM Payroll_Codes_Link WHERE ppCode = ?"), Params{code});
    return {};
  }
  if (rule == 2 && department.isEmpty()) refuse(self, QStringLiteral("Please assign the default department."));
  holdCodes(c, Master::Account, {account});
  holdCodes(c, Master::CostCenter, {department});
  const QString title =
      c.Scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), Params{account}).toString();
  const QStringList columns{QStringLiteral("ppCode"),     QStringLiteral("pDescription"), QStringLiteral("aCode"),
                            QStringLiteral("ADescription"), QStringLiteral("Subsidiary"), QStringLiteral("DefaultDept")};
  c.Execute(c.dialect().upsert(QStringLiteral("Payroll_Codes_Link"), columns, {QStringLiteral("ppCode")}),
            Params{code, textArg(args, 1).trimmed(), account, title, rule, department});
  return {};
}

}  // namespace

void registerPayrollLinkProcedures() {
  using db::CallAtomicity;
  using db::ProcedureRegistry;
  const auto reads = CallAtomicity::RefusesBeforeWriting;
  ProcedureRegistry::add(QStringLiteral("sp_Payroll_LoadCodes"), spPayrollLoadCodes, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Payroll_LoadDept"), spPayrollLoadDept, reads);
  ProcedureRegistry::add(QStringLiteral("sp_Update_Payroll_Codes_Link"), spUpdatePayrollCodesLink, reads);
}

}  // namespace orv::database
