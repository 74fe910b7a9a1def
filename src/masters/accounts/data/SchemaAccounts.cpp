// Chart of accounts, GL groups, cost centers and fiscal years (the months
// themselves, PERIODS, belong to the core).
#include "masters/accounts/data/AccountsData.h"

namespace orv::schema::detail {

void appendAccountSteps(QList<Step>& steps) {
  Step s;
  s.version = 10;
  s.title = QStringLiteral("Chart of accounts, cost centers and calendar");
  s.tables << table(QStringLiteral("ACCTCODE"), R"(
    Code code!
    Description text
    GLGroup code               -- '' or Null: no group
    Mast_Dept code!=''         -- 'MAS' for a reporting-only account
    Type code!=''              -- copied from the group: AS, LI, IN, EX, EQ
    Subsidiary int!=0          -- 1: lines need a department
    DefaultDept code
    BudgetClassID code
    VendorID code
  )", R"(
    PK(Code)
    IX(GLGroup)
    IX(Description)
    IX(Mast_Dept)
  )");
  s.tables << table(QStringLiteral("GLGROUP"), R"(
    GLGroup code!
    Description text
    MainGroup code             -- '' or Null: a main group
    Type code
    Class code(1)
  )", R"(
    PK(GLGroup)
    IX(MainGroup)
    IX(Type, Class)
  )");
  // Utility rates are percentages of each utility's expense.
  s.tables << table(QStringLiteral("CSTCTR"), R"(
    CstCtr code!
    Description text
    Water rate4
    Electric rate4
    Telephone rate4
    Laundry rate4
    Security rate4
    Gas rate4
  )", R"(
    PK(CstCtr)
    IX(Description)
  )");
  s.tables << table(QStringLiteral("FiscalYears"), R"(
    FiscalYear code!
    StartDate date
    EndDate date
  )", "PK(FiscalYear)");
  steps << s;

  // The use checks of an account (sp_VerifyAcct) look its code up in the
  // large tables by the code alone.
  Step uses;
  uses.version = 123;
  uses.title = QStringLiteral("Account use checks");
  const std::pair<const char*, const char*> looked[] = {
      {"APDT", "Code"},          {"CDBDT", "Code"},          {"JVDT", "Code"},
      {"ARDT", "Code"},          {"CRBDT", "Code"},          {"tbDailyCharges", "Code"},
      {"tbDailyCollection", "Code"}, {"BegBalance", "Acct"},  {"BEGBALDT", "Acct"},
      {"AP", "Acct"},            {"INVOICE", "InvCode"},     {"APCDB", "ACCT"},
      {"VouchersPayable", "Acct"}, {"FinancialBalance", "Code"}};
  for (const auto& [name, column] : looked) {
    Index ix;
    ix.columns = {QString::fromLatin1(column)};
    ix.name = indexName(table(QString::fromLatin1(name), ""), ix);
    uses.addIndexes << qMakePair(QString::fromLatin1(name), ix);
  }
  steps << uses;
}

}  // namespace orv::schema::detail
