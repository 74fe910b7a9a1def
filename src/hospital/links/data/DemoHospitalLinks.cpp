// The demo hospital system's codes and the links of this system, so that
// every case the link windows show is there:
//   - 40 revenue codes: "LB" (laboratory) with 30 items, a few linked on
//     their own; "PT" without an out-patient account; "XR" (x-ray) with a readers'-fee share of 15 % and items,
//     one with a fixed fee of 150.00; "MD" (doctors' fees) whose cash
//     account, 2021, is the doctors' payable; "RA" without items; "FL"
//     inactive; "VC" and the item "LB030" without accounts; "RB" (room and
//     board) on an account that needs a department;
//   - the client edition's income accounts on most codes and a few items;
//   - 8 payroll departments (ENGINEERING unlinked) and 20 payroll codes
//     (UNIF unlinked; the deductions on 2032 and 2035 and the other
//     payables without a department, the earnings by payroll department,
//     two by a department of their own); the hospital upload's demo
//     payrolls are on these codes, for D02 and D03;
//   - 6 payable names, one with an apostrophe.
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::database::demo {
namespace {

struct RevenueCodeRow {
  const char* code;
  const char* description;
  const char* withItems;
  const char* status;
  const char* income;  // the client edition's income account
  // The code's own links; nullptr: no row.
  const char* inpatient;
  const char* outpatient;
  const char* cash;
  const char* dept;
  int rfPercent = 0;
};

const RevenueCodeRow kRevenueCodes[] = {
    {"AN", "ANESTHESIA", "N", "A", "4050", "4050", "4050", "4050", "OR"},
    {"AM", "AMBULANCE SERVICES", "N", "A", "4590", "4590", "4590", "4590", "ADM"},
    {"AU", "AUDIOMETRY", "N", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"BB", "BLOOD BANK", "Y", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"CA", "CARDIAC CATHETERIZATION", "N", "A", "4050", "4050", "4050", "4050", "OR"},
    {"CS", "CENTRAL SUPPLY", "Y", "A", "4080", "4080", "4080", "4080", "CSR"},
    {"CT", "CT SCAN", "Y", "A", "4040", "4040", "4040", "4040", "RAD", 10},
    {"DR", "DELIVERY ROOM", "N", "A", "4050", "4050", "4050", "4050", "OR"},
    {"DT", "DIETARY", "N", "A", "4590", "4590", "4590", "4590", "DIET"},
    {"EC", "ECG", "N", "A", "4030", "4030", "4030", "4030", "LAB", 20},
    {"EE", "EEG", "N", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"EN", "ENDOSCOPY", "N", "A", "4050", "4050", "4050", "4050", "OR"},
    {"ER", "EMERGENCY ROOM", "N", "A", "4060", "4060", "4060", "4060", "ER"},
    {"FL", "FLUOROSCOPY", "N", "I", "4040", "4040", "4040", "", "RAD"},
    {"HD", "HEMODIALYSIS", "N", "A", "4590", "4590", "4590", "4590", "ICU"},
    {"HS", "HISTOPATHOLOGY", "N", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"IC", "INTENSIVE CARE UNIT", "N", "A", "4070", "4070", "4070", "4070", "ICU"},
    {"LB", "LABORATORY", "Y", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"MC", "MEDICAL CERTIFICATE", "N", "A", "", "4590", "4590", "4590", "ADM"},
    {"MD", "DOCTORS' FEES", "N", "A", "", "2021", "2021", "2021", ""},
    {"MM", "MAMMOGRAPHY", "N", "A", "4040", "4040", "4040", "4040", "RAD", 15},
    {"MR", "MRI", "Y", "A", "4040", "4040", "4040", "4040", "RAD", 10},
    {"MS", "MEDICAL SUPPLIES", "Y", "A", "4080", "4080", "4080", "4080", "CSR"},
    {"NB", "NEBULIZATION", "N", "A", "4080", "4080", "4080", "4080", "CSR"},
    {"NI", "NEONATAL INTENSIVE CARE", "N", "A", "4070", "4070", "4070", "4070", "ICU"},
    {"NU", "NUCLEAR MEDICINE", "N", "A", "4040", "4040", "4040", "4040", "RAD"},
    {"OR", "OPERATING ROOM", "N", "A", "4050", "4050", "4050", "4050", "OR"},
    {"OT", "OCCUPATIONAL THERAPY", "N", "A", "4590", "4590", "4590", "4590", "ADM"},
    {"OX", "OXYGEN", "N", "A", "4080", "4080", "4080", "4080", "CSR"},
    {"PA", "PATHOLOGY", "N", "A", "4030", "4030", "4030", "4030", "LAB"},
    {"PH", "PHARMACY", "Y", "A", "4020", "4020", "4020", "4020", "PHA"},
    // Physical therapy is not yet linked for out-patients.
    {"PT", "PHYSICAL THERAPY", "N", "A", "4590", "4590", "", "4590", "ADM"},
    {"RA", "RADIOLOGY - OTHERS", "N", "A", "4040", "4040", "4040", "4040", "RAD"},
    {"RB", "ROOM AND BOARD", "N", "A", "4010", "4010", "4010", "4010", "NS2"},
    {"RT", "RESPIRATORY THERAPY", "N", "A", "4590", "4590", "4590", "4590", "ICU"},
    {"ST", "SPEECH THERAPY", "N", "A", "4590", "4590", "4590", "4590", "ADM"},
    {"US", "ULTRASOUND", "Y", "A", "4040", "4040", "4040", "4040", "RAD", 10},
    {"VC", "VACCINES", "N", "A", "", nullptr, nullptr, nullptr, nullptr},
    {"XR", "X-RAY", "Y", "A", "4040", "4040", "4040", "4040", "RAD", 15},
    {"2D", "2D ECHO", "N", "A", "4040", "4040", "4040", "4040", "RAD", 15},
};

const char* const kLabItems[] = {
    "COMPLETE BLOOD COUNT",    "URINALYSIS",          "FECALYSIS",          "FASTING BLOOD SUGAR",
    "LIPID PROFILE",           "CREATININE",          "BLOOD UREA NITROGEN", "URIC ACID",
    "SGPT",                    "SGOT",                "SODIUM",             "POTASSIUM",
    "CHLORIDE",                "HBA1C",               "PROTHROMBIN TIME",   "APTT",
    "BLOOD TYPING",            "CROSSMATCHING",       "DENGUE NS1",         "HEPATITIS B SCREENING",
    "PREGNANCY TEST",          "THYROID PANEL",       "CULTURE AND SENSITIVITY", "GRAM STAIN",
    "ACID-FAST BACILLI",       "ARTERIAL BLOOD GAS",  "TROPONIN I",         "PLATELET COUNT",
    "ESR",                     "MISCELLANEOUS LABORATORY",
};

const char* const kXrayItems[] = {"CHEST PA", "CHEST PA AND LATERAL", "SKULL SERIES", "ABDOMEN SUPINE",
                                  "PELVIS AP", "SPINE LUMBOSACRAL", "EXTREMITIES", "KUB"};

const char* const kPharmacyItems[] = {"PARACETAMOL 500MG TAB", "AMOXICILLIN 500MG CAP", "CEFUROXIME 750MG VIAL",
                                      "D5LR 1L", "OMEPRAZOLE 40MG VIAL"};

struct Department {
  const char* code;
  const char* name;
  const char* costCenter;  // "" unlinked
};

const Department kPayrollDepartments[] = {
    {"D01", "ADMINISTRATION", "ADM"}, {"D02", "NURSING SERVICE", "NS2"}, {"D03", "LABORATORY", "LAB"},
    {"D04", "RADIOLOGY", "RAD"},      {"D05", "PHARMACY", "PHA"},        {"D06", "DIETARY", "DIET"},
    {"D07", "EMERGENCY ROOM", "ER"},  {"D08", "ENGINEERING AND MAINTENANCE", ""},
};

struct PayrollCode {
  const char* code;
  const char* description;
  const char* account;  // nullptr: unlinked
  int rule;
  const char* department;
};

const PayrollCode kPayrollCodes[] = {
    {"BASIC", "BASIC SALARY", "6010", 1, ""},
    {"OT", "OVERTIME PAY", "6010", 1, ""},
    {"ND", "NIGHT DIFFERENTIAL", "6010", 1, ""},
    {"HOL", "HOLIDAY PAY", "6010", 1, ""},
    {"COLA", "COST OF LIVING ALLOWANCE", "6010", 1, ""},
    {"HAZ", "HAZARD PAY", "6010", 1, ""},
    {"RATA", "REPRESENTATION AND TRANSPORTATION ALLOWANCE", "6010", 2, "ADM"},
    {"13TH", "13TH MONTH PAY", "6030", 1, ""},
    {"BONUS", "PERFORMANCE BONUS", "6030", 2, "ADM"},
    {"SSSER", "SSS EMPLOYER SHARE", "6020", 1, ""},
    {"PHER", "PHILHEALTH EMPLOYER SHARE", "6020", 1, ""},
    {"PIER", "PAG-IBIG EMPLOYER SHARE", "6020", 1, ""},
    {"WTAX", "WITHHOLDING TAX ON COMPENSATION", "2032", 0, ""},
    {"SSS", "SSS CONTRIBUTION", "2035", 0, ""},
    {"PHIC", "PHILHEALTH CONTRIBUTION", "2035", 0, ""},
    {"HDMF", "PAG-IBIG CONTRIBUTION", "2035", 0, ""},
    {"LOAN", "SALARY LOAN", "1041", 0, ""},
    {"CADV", "CASH ADVANCE", "1041", 0, ""},
    {"NET", "NET PAY", "2041", 0, ""},
    {"UNIF", "UNIFORM DEDUCTION", nullptr, 0, ""},
};

struct PayableName {
  const char* code;
  const char* description;
};

const PayableName kPayableNames[] = {
    {"SSS", "SOCIAL SECURITY SYSTEM"},         {"PHIC", "PHILHEALTH"},
    {"HDMF", "PAG-IBIG FUND"},                 {"BIR", "BUREAU OF INTERNAL REVENUE"},
    {"COOP", "EMPLOYEES' CREDIT COOPERATIVE"}, {"BDO", "PAYROLL ACCOUNT - BDO"},
};

QVariant orNull(int percentage) { return percentage ? percent(percentage) : QVariant(); }

}  // namespace

void fillHospitalLinks(db::Connection& c, const QDate&) {
  db::Statement code(c, QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, "
                                       "Status, GLCode) VALUES (?, ?, ?, ?, ?)"));
  db::Statement link(c, QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, "
                                       "CashAcct, Dept, RFAmountPercent, RFAmountFixed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const RevenueCodeRow& r : kRevenueCodes) {
    code.Execute(db::Params{latin(r.code), latin(r.description), latin(r.withItems), latin(r.status), latin(r.income)});
    if (r.inpatient)
      link.Execute(db::Params{latin(r.code), QString(), latin(r.inpatient), latin(r.outpatient), latin(r.cash),
                              latin(r.dept), orNull(r.rfPercent), QVariant()});
  }

  db::Statement item(c, QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueItem (RevenueID, ItemID, Description, "
                                       "Status, GLCode) VALUES (?, ?, ?, ?, ?)"));
  int n = 0;
  for (const char* name : kLabItems) {
    ++n;
    // Every third test has an income account of its own.
    item.Execute(db::Params{QStringLiteral("LB"), QStringLiteral("LB%1").arg(n, 3, 10, QLatin1Char('0')), latin(name),
                            n == 29 ? QStringLiteral("I") : QStringLiteral("A"),
                            n % 3 == 0 ? QStringLiteral("4030") : QString()});
  }
  // Tests sent out to a partner laboratory: their cash goes to the partner.
  for (int i : {23, 24, 25})
    link.Execute(db::Params{QStringLiteral("LB"), QStringLiteral("LB%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("4030"), QStringLiteral("4030"), QStringLiteral("2020"), QStringLiteral("LAB"),
                            QVariant(), QVariant()});
  // Blood typing and crossmatching are the blood bank's.
  for (int i : {17, 18})
    link.Execute(db::Params{QStringLiteral("LB"), QStringLiteral("LB%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("4030"), QStringLiteral("4030"), QStringLiteral("4030"), QStringLiteral("ER"),
                            percent(5), QVariant()});
  // A link begun but not finished: a department and no accounts.
  link.Execute(db::Params{QStringLiteral("LB"), QStringLiteral("LB030"), QString(), QString(), QString(),
                          QStringLiteral("LAB"), QVariant(), QVariant()});

  n = 0;
  for (const char* name : kXrayItems) {
    ++n;
    item.Execute(db::Params{QStringLiteral("XR"), QStringLiteral("XR%1").arg(n, 3, 10, QLatin1Char('0')), latin(name),
                            QStringLiteral("A"), QStringLiteral("4040")});
  }
  // The skull series is read for a fixed fee.
  link.Execute(db::Params{QStringLiteral("XR"), QStringLiteral("XR003"), QStringLiteral("4040"), QStringLiteral("4040"),
                          QStringLiteral("4040"), QStringLiteral("RAD"), QVariant(),
                          db::Params::money(Currency::parse(QStringLiteral("150.00")))});
  n = 0;
  for (const char* name : kPharmacyItems) {
    ++n;
    item.Execute(db::Params{QStringLiteral("PH"), QStringLiteral("PH%1").arg(n, 3, 10, QLatin1Char('0')), latin(name),
                            QStringLiteral("A"), QStringLiteral("4020")});
  }

  db::Statement dept(c, QStringLiteral("INSERT INTO PAYROLL.tbPayrollDept (pdCode, PDept) VALUES (?, ?)"));
  db::Statement deptLink(c, QStringLiteral("INSERT INTO Payroll_Dept_Link (pdCode, PDept, aCode, aDept) "
                                           "SELECT ?, ?, CstCtr, Description FROM CSTCTR WHERE CstCtr = ?"));
  for (const Department& d : kPayrollDepartments) {
    dept.Execute(db::Params{latin(d.code), latin(d.name)});
    if (*d.costCenter) deptLink.Execute(db::Params{latin(d.code), latin(d.name), latin(d.costCenter)});
  }

  db::Statement payrollCode(c, QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) VALUES (?, ?)"));
  db::Statement codeLink(c, QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, ADescription, "
                                           "Subsidiary, DefaultDept) SELECT ?, ?, Code, Description, ?, ? FROM ACCTCODE "
                                           "WHERE Code = ?"));
  for (const PayrollCode& p : kPayrollCodes) {
    payrollCode.Execute(db::Params{latin(p.code), latin(p.description)});
    if (p.account)
      codeLink.Execute(db::Params{latin(p.code), latin(p.description), p.rule, latin(p.department), latin(p.account)});
  }

  db::Statement name(c, QStringLiteral("INSERT INTO payroll_payableName (PPNameCode, PPDescription) VALUES (?, ?)"));
  for (const PayableName& p : kPayableNames) name.Execute(db::Params{latin(p.code), latin(p.description)});
}

}  // namespace orv::database::demo
