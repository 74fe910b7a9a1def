// The demo hospital's chart of accounts: a small private general hospital
// in Metro Manila, VAT-registered, a top withholding agent.
#include "masters/accounts/data/AccountsData.h"

namespace orv::database::demo {
namespace {

// One row of GLGROUP. An empty mainGroup marks a group at the top; COH and CIB name CASH instead
// and so are its sub-groups. Both still spell out their own type and class, because fillAccounts
// copies an account's type straight from its own group and does not climb to the main group.
struct Group {
  const char* code;
  const char* description;
  const char* mainGroup;
  const char* type;
  const char* cls;
};

// Classes: assets and liabilities C current, O non-current; income R
// routine, O other; expenses C general, D discount, P operating, O other.
const Group kGroups[] = {
    {"CASH", "CASH AND CASH EQUIVALENTS", "", "AS", "C"},
    {"COH", "CASH ON HAND", "CASH", "AS", "C"},
    {"CIB", "CASH IN BANKS", "CASH", "AS", "C"},
    {"REC", "RECEIVABLES", "", "AS", "C"},
    {"INV", "INVENTORIES", "", "AS", "C"},
    {"PREP", "PREPAYMENTS AND OTHER CURRENT ASSETS", "", "AS", "C"},
    {"PPE", "PROPERTY AND EQUIPMENT", "", "AS", "O"},
    {"APT", "ACCOUNTS PAYABLE - TRADE", "", "LI", "C"},
    {"APNT", "ACCOUNTS PAYABLE - NON-TRADE", "", "LI", "C"},
    {"TAXP", "TAXES PAYABLE", "", "LI", "C"},
    {"ACCR", "ACCRUED EXPENSES AND OTHER PAYABLES", "", "LI", "C"},
    {"LTL", "LONG-TERM LOANS PAYABLE", "", "LI", "O"},
    {"CAP", "CAPITAL STOCK", "", "EQ", ""},
    {"RE", "RETAINED EARNINGS", "", "EQ", ""},
    {"REV", "REVENUE FROM HOSPITAL SERVICES", "", "IN", "R"},
    {"OINC", "OTHER INCOME", "", "IN", "O"},
    {"COS", "COST OF SALES", "", "EX", "C"},
    {"DISC", "DISCOUNTS AND ALLOWANCES", "", "EX", "D"},
    {"SAL", "SALARIES AND EMPLOYEE BENEFITS", "", "EX", "P"},
    {"UTIL", "UTILITIES", "", "EX", "P"},
    {"PFEE", "PROFESSIONAL FEES", "", "EX", "P"},
    {"SUPP", "SUPPLIES EXPENSE", "", "EX", "P"},
    {"REPM", "REPAIRS AND MAINTENANCE", "", "EX", "P"},
    {"DEPR", "DEPRECIATION", "", "EX", "P"},
    {"TAXL", "TAXES AND LICENSES", "", "EX", "P"},
    {"OEXP", "OTHER EXPENSES", "", "EX", "O"},
};

// One row of ACCTCODE, less its type, which the insert takes from the group. The group has to be a
// code from kGroups, and a non-empty defaultDept should be a code from kCostCenters. mastDept
// stands last because it has a default, which lets ordinary accounts leave it out.
struct Account {
  const char* code;
  const char* description;
  const char* group;
  int subsidiary;  // 1: lines need a department
  const char* defaultDept;
  const char* mastDept = "";
};

// Only 1020 sets the last field, to "MAS", which makes it a master account for reporting; the bank
// accounts that take lines, 1021 to 1023, sit beside it in the same group CIB. A subsidiary of 1
// does not require a default department: 4010 has NS2, while 6010 has none, so nothing is
// suggested for its lines.
const Account kAccounts[] = {
    {"1010", "Cash on Hand - Cashier", "COH", 0, ""},
    {"1015", "Petty Cash Fund", "COH", 0, ""},
    {"1020", "Cash in Banks", "CIB", 0, "", "MAS"},
    {"1021", "Cash in Bank - BDO Current Account", "CIB", 0, ""},
    {"1022", "Cash in Bank - Metrobank Current Account", "CIB", 0, ""},
    {"1023", "Cash in Bank - Land Bank Current Account", "CIB", 0, ""},
    {"1030", "Accounts Receivable - In-Patients", "REC", 0, ""},
    {"1031", "Accounts Receivable - Out-Patients", "REC", 0, ""},
    {"1032", "Accounts Receivable - PhilHealth", "REC", 0, ""},
    {"1033", "Accounts Receivable - HMOs and Companies", "REC", 0, ""},
    {"1039", "Allowance for Doubtful Accounts", "REC", 0, ""},
    {"1040", "Advances to Suppliers", "PREP", 0, ""},
    {"1041", "Advances to Officers and Employees", "PREP", 0, ""},
    {"1050", "Inventory - Medicines", "INV", 0, "PHA"},
    {"1051", "Inventory - Medical Supplies", "INV", 0, "CSR"},
    {"1052", "Inventory - Laboratory Reagents", "INV", 0, "LAB"},
    {"1053", "Inventory - X-Ray Films and Supplies", "INV", 0, "RAD"},
    {"1054", "Inventory - Office Supplies", "INV", 0, "ADM"},
    {"1060", "Input VAT", "PREP", 0, ""},
    {"1061", "Creditable Withholding Tax", "PREP", 0, ""},
    {"1062", "Prepaid Insurance", "PREP", 0, ""},
    {"1070", "Land", "PPE", 0, ""},
    {"1071", "Hospital Building", "PPE", 0, ""},
    {"1072", "Medical Equipment", "PPE", 0, ""},
    {"1073", "Furniture and Fixtures", "PPE", 0, ""},
    {"1074", "Transportation Equipment", "PPE", 0, ""},
    {"1079", "Accumulated Depreciation", "PPE", 0, ""},
    {"2010", "Accounts Payable - Trade", "APT", 0, ""},
    {"2020", "Accounts Payable - Non-Trade", "APNT", 0, ""},
    {"2021", "Doctors' Fees Payable", "APNT", 0, ""},
    {"2030", "Output VAT", "TAXP", 0, ""},
    {"2031", "Withholding Tax Payable - Expanded", "TAXP", 0, ""},
    {"2032", "Withholding Tax Payable - Compensation", "TAXP", 0, ""},
    {"2034", "Withholding Tax Payable - Professional Fees", "TAXP", 0, ""},
    {"2035", "SSS, PhilHealth and Pag-IBIG Contributions Payable", "TAXP", 0, ""},
    {"2040", "Accrued Expenses Payable", "ACCR", 0, ""},
    {"2041", "Accrued Salaries and Wages", "ACCR", 0, ""},
    {"2050", "Bank Loan Payable", "LTL", 0, ""},
    {"3010", "Capital Stock", "CAP", 0, ""},
    {"3020", "Retained Earnings", "RE", 0, ""},
    {"3030", "Income for the Year", "RE", 0, ""},
    {"4010", "Room and Board", "REV", 1, "NS2"},
    {"4020", "Pharmacy Sales", "REV", 0, "PHA"},
    {"4030", "Laboratory Fees", "REV", 0, "LAB"},
    {"4040", "Radiology Fees", "REV", 0, "RAD"},
    {"4050", "Operating and Delivery Room Fees", "REV", 0, "OR"},
    {"4060", "Emergency Room Fees", "REV", 0, "ER"},
    {"4070", "Intensive Care Unit Fees", "REV", 0, "ICU"},
    {"4080", "Medical Supplies Sales", "REV", 0, "CSR"},
    {"4510", "Interest Income", "OINC", 0, ""},
    {"4520", "Rental Income", "OINC", 0, ""},
    {"4590", "Miscellaneous Income", "OINC", 0, ""},
    {"5010", "Cost of Medicines Sold", "COS", 0, "PHA"},
    {"5020", "Cost of Medical Supplies Used", "COS", 0, "CSR"},
    {"5030", "Cost of Laboratory Reagents Used", "COS", 0, "LAB"},
    {"5040", "Cost of X-Ray Films Used", "COS", 0, "RAD"},
    {"5090", "Purchase Discounts", "COS", 0, ""},
    {"5910", "Senior Citizen and PWD Discounts", "DISC", 1, ""},
    {"5920", "Employee and Dependent Discounts", "DISC", 1, ""},
    {"6010", "Salaries and Wages", "SAL", 1, ""},
    {"6020", "SSS, PhilHealth and Pag-IBIG Contributions", "SAL", 1, ""},
    {"6030", "13th Month Pay and Bonuses", "SAL", 1, ""},
    {"6110", "Electricity", "UTIL", 1, ""},
    {"6120", "Water", "UTIL", 1, ""},
    {"6130", "Telephone and Internet", "UTIL", 1, ""},
    {"6140", "Laundry Services", "UTIL", 1, ""},
    {"6150", "Security Services", "UTIL", 1, ""},
    {"6160", "Medical Gases and LPG", "UTIL", 1, ""},
    {"6210", "Professional Fees", "PFEE", 0, ""},
    {"6310", "Office Supplies Used", "SUPP", 1, "ADM"},
    {"6410", "Repairs and Maintenance", "REPM", 1, ""},
    {"6510", "Depreciation Expense", "DEPR", 1, ""},
    {"6610", "Taxes and Licenses", "TAXL", 0, "ADM"},
    {"6710", "Insurance Expense", "OEXP", 0, "ADM"},
    {"6720", "Transportation and Travel", "OEXP", 0, "ADM"},
    {"6790", "Miscellaneous Expense", "OEXP", 0, "ADM"},
};

// One row of CSTCTR: a department and its part of six shared expenses. The six shares are plain
// integers in a fixed order, so a swapped pair in a row would compile and go unnoticed.
struct CostCenter {
  const char* code;
  const char* description;
  // Shares of each utility's expense, percent; each utility adds up to 100.
  int water, electric, telephone, laundry, security, gas;
};

// A change to one share needs an opposite change in the same column of another row. Water, for
// example, runs 5 + 0 + 3 + 10 + 2 + 10 + 12 + 5 + 15 + 15 + 8 + 15 = 100. A new department
// therefore has to take its shares from the others, or enter with zeros.
const CostCenter kCostCenters[] = {
    {"ADM", "ADMINISTRATION", 5, 10, 25, 0, 10, 0},
    {"BILL", "BILLING AND ACCOUNTING", 0, 0, 5, 0, 5, 0},
    {"PHA", "PHARMACY", 3, 6, 8, 0, 8, 0},
    {"LAB", "LABORATORY", 10, 10, 8, 5, 6, 5},
    {"RAD", "RADIOLOGY", 2, 15, 5, 2, 6, 0},
    {"ER", "EMERGENCY ROOM", 10, 8, 10, 12, 12, 10},
    {"OR", "OPERATING AND DELIVERY ROOM", 12, 12, 6, 20, 8, 25},
    {"CSR", "CENTRAL SUPPLY ROOM", 5, 4, 4, 6, 6, 5},
    {"NS2", "NURSING STATION - 2ND FLOOR WARDS", 15, 10, 8, 20, 12, 15},
    {"NS3", "NURSING STATION - 3RD FLOOR PRIVATE ROOMS", 15, 10, 10, 20, 12, 10},
    {"ICU", "INTENSIVE CARE UNIT", 8, 10, 6, 15, 10, 25},
    {"DIET", "DIETARY", 15, 5, 5, 0, 5, 5},
};

}  // namespace

// Fills the groups, accounts, cost centers and fiscal years, then points the settings in SYS at
// the new accounts. The groups have to come before the accounts, whose insert reads them. These
// are plain inserts that neither look for nor replace existing rows, so the function is meant for
// tables that do not hold these codes yet.
void fillAccounts(db::Connection& c, const QDate& today) {
  // The statement is prepared once and run again for each row with new parameters; the other
  // tables below are filled in the same way.
  db::Statement group(c, QStringLiteral(
                             "INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) VALUES (?, ?, ?, ?, ?)"));
  for (const Group& g : kGroups)
    group.Execute(db::Params{latin(g.code), latin(g.description), latin(g.mainGroup), latin(g.type), latin(g.cls)});

  // An account takes its type from its group.
  db::Statement account(c, QStringLiteral(
                               "INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary, DefaultDept) "
                               "SELECT ?, ?, GLGroup, ?, Type, ?, ? FROM GLGROUP WHERE GLGroup = ?"));
  // The parameters follow the question marks in the SQL, not the order of the fields in Account:
  // the group comes last because it belongs to the WHERE clause. For 1050 the query finds group
  // INV and stores GLGroup INV and Type AS with default department PHA. A group code missing from
  // GLGROUP would select no row, and the account would be left out without an error.
  for (const Account& a : kAccounts)
    account.Execute(db::Params{latin(a.code), latin(a.description), latin(a.mastDept), a.subsidiary,
                               latin(a.defaultDept), latin(a.group)});

  db::Statement center(c, QStringLiteral(
                              "INSERT INTO CSTCTR (CstCtr, Description, Water, Electric, Telephone, Laundry, Security, Gas) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  // The shares are bound in the order of the column list, which matches the order of the fields in
  // CostCenter.
  for (const CostCenter& cc : kCostCenters)
    center.Execute(db::Params{latin(cc.code), latin(cc.description), percent(cc.water), percent(cc.electric),
                              percent(cc.telephone), percent(cc.laundry), percent(cc.security), percent(cc.gas)});

  // The year is stored as text, and both dates belong to the year: lastClosedYear looks up
  // StartDate by this text when the ledger runs on fiscal years.
  db::Statement year(c, QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES (?, ?, ?)"));
  // Covers last year, this year and next year, each a full calendar year. With today in 2025 the
  // rows are 2024, 2025 and 2026, and the first runs from 1 January to 31 December 2024.
  for (int y = today.year() - 1; y <= today.year() + 1; ++y)
    year.Execute(db::Params{QString::number(y), QDate(y, 1, 1), QDate(y, 12, 31)});

  // The fifteen values pair with the columns by position, so a column added in the middle needs
  // its value at the same place. All of them are account codes from kAccounts except CashInBank,
  // which takes the group code CIB. WTax and EWTax share account 2031, while VATCode gets the
  // input VAT account 1060 and Vatable the output VAT account 2030. The update has no WHERE clause
  // and inserts nothing: SYS must already hold its row, or no setting is stored.
  c.Execute(QStringLiteral(
                "UPDATE SYS SET CSHAcct = ?, APAcct = ?, WTax = ?, VATCode = ?, Vatable = ?, CashInBank = ?, "
                "ARAcct = ?, CRBAcct = ?, RetainedEarning = ?, FixedAsset = ?, ProfitLoss = ?, EWTax = ?, "
                "AEAcct = ?, payAcct = ?, apnontrade = ?"),
            db::Params{QStringLiteral("1021"), QStringLiteral("2010"), QStringLiteral("2031"), QStringLiteral("1060"),
                       QStringLiteral("2030"), QStringLiteral("CIB"), QStringLiteral("1030"), QStringLiteral("1010"),
                       QStringLiteral("3020"), QStringLiteral("1072"), QStringLiteral("3030"), QStringLiteral("2031"),
                       QStringLiteral("2040"), QStringLiteral("2041"), QStringLiteral("2020")});
}

}  // namespace orv::database::demo
