// The demo's business classes, companies, AR codes, cards, charge-slip
// suffixes and petty-cash funds with their links:
//   - 6 business classes: HMO, CORPORATE and GOVERNMENT linked, SENIOR
//     CITIZEN unlinked (so the default account, DISCHARGECODE 1030, shows),
//     an inactive one and one without a status;
//   - 15 companies on the receivable accounts, one without an account;
//   - 8 AR codes: the senior-citizen and employee discounts on 5910 and
//     5920, company and PhilHealth shares;
//   - 5 cards: VISA and MASTERCARD linked, AMERICAN EXPRESS unlinked, an
//     inactive one;
//   - 10 charge-slip suffixes with their cost centers, one on "ORS", a cost
//     center no longer in the chart of cost centers;
//   - 3 petty-cash funds, codes 1, 2 and 9.
#include "hospital/links/data/HospitalLinksData.h"

namespace orv::database::demo {

void fillHospitalCodeLinks(db::Connection& c, const QDate&) {
  // The receivables of discharged patients: the default of unlinked classes.
  if (c.Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = '1030' WHERE Code = 'DISCHARGECODE'")) == 0)
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('DISCHARGECODE', '1030', '')"));

  struct ClassRow {
    const char* code;
    const char* name;
    QVariant status;
    const char* account;  // nullptr: unlinked
  };
  const ClassRow classes[] = {
      {"HMO", "HEALTH MAINTENANCE ORGANIZATIONS", true, "1033"},
      {"CORP", "CORPORATE ACCOUNTS", true, "1033"},
      {"GOVT", "GOVERNMENT AGENCIES", true, "1031"},
      {"SC", "SENIOR CITIZENS", true, nullptr},
      {"INS", "INSURANCE COMPANIES", false, "1033"},
      {"PHIC", "PHILHEALTH MEMBERS", QVariant(), "1032"},
  };
  for (const ClassRow& k : classes) {
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoBusinessClass (Code, Description, Status) VALUES (?, ?, ?)"),
              db::Params{latin(k.code), latin(k.name), k.status});
    if (k.account)
      c.Execute(QStringLiteral("INSERT INTO tbVUNO_Acct_CodeLink (PCode, ACode) VALUES (?, ?)"),
                db::Params{latin(k.code), latin(k.account)});
  }

  const char* const companies[][3] = {
      {"C001", "MAXICARE HEALTHCARE CORPORATION", "1033"}, {"C002", "INTELLICARE", "1033"},
      {"C003", "MEDICARD PHILIPPINES", "1033"},           {"C004", "PHILCARE", "1033"},
      {"C005", "VALUCARE", "1033"},                       {"C006", "PHILIPPINE HEALTH INSURANCE CORP.", "1032"},
      {"C007", "SAN MIGUEL CORPORATION", "1033"},         {"C008", "AYALA LAND, INC.", "1033"},
      {"C009", "MERALCO", "1033"},                        {"C010", "DEPARTMENT OF HEALTH", "1031"},
      {"C011", "CITY GOVERNMENT OF PASIG", "1031"},       {"C012", "PAG-IBIG FUND", "1031"},
      {"C013", "ST. LUKE'S EMPLOYEES' COOPERATIVE", "1033"}, {"C014", "ASIANLIFE AND GENERAL", "1033"},
      {"C015", "NEW HORIZON TRAVEL", ""},
  };
  for (const auto& k : companies)
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCompany (AccountNum, Company, ARGL, Status) VALUES (?, ?, ?, ?)"),
              db::Params{latin(k[0]), latin(k[1]), latin(k[2]),
                         QString::fromLatin1(k[0]) == QLatin1String("C014") ? QStringLiteral("I") : QStringLiteral("A")});

  const char* const arCodes[][5] = {
      {"SC", "SENIOR CITIZEN DISCOUNT", "5910", "1030", "D"},
      {"PWD", "PERSONS WITH DISABILITY DISCOUNT", "5910", "1030", "D"},
      {"EMP", "EMPLOYEE DISCOUNT", "5920", "1030", "D"},
      {"DEP", "EMPLOYEE'S DEPENDENT DISCOUNT", "5920", "1030", "D"},
      {"COMP", "COMPANY SHARE", "1033", "1030", ""},
      {"HMO", "HMO SHARE", "1033", "1030", ""},
      {"PHIC", "PHILHEALTH SHARE", "1032", "1030", ""},
      {"MISC", "MISCELLANEOUS INCOME ADJUSTMENT", "1030", "4590", "I"},
  };
  for (const auto& k : arCodes)
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription, DebitCode, CreditCode, Income) "
                             "VALUES (?, ?, ?, ?, ?)"),
              db::Params{latin(k[0]), latin(k[1]), latin(k[2]), latin(k[3]), latin(k[4])});

  const char* const cards[][4] = {{"VISA", "VISA", "A", "1033"},
                                  {"MC", "MASTERCARD", "A", "1033"},
                                  {"AMEX", "AMERICAN EXPRESS", "A", nullptr},
                                  {"JCB", "JCB", "A", "1033"},
                                  {"DINERS", "DINERS CLUB", "I", "1033"}};
  for (const auto& k : cards) {
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCard (CardID, Card, Status) VALUES (?, ?, ?)"),
              db::Params{latin(k[0]), latin(k[1]), latin(k[2])});
    if (k[3])
      c.Execute(QStringLiteral("INSERT INTO CardLink (CardID, GLCode) VALUES (?, ?)"),
                db::Params{latin(k[0]), latin(k[3])});
  }

  const char* const suffixes[][3] = {
      {"L", "LABORATORY", "LAB"},         {"X", "RADIOLOGY", "RAD"},      {"P", "PHARMACY", "PHA"},
      {"E", "EMERGENCY ROOM", "ER"},      {"O", "OPERATING ROOM", "ORS"}, {"C", "CENTRAL SUPPLY", "CSR"},
      {"N2", "2ND FLOOR WARDS", "NS2"},   {"N3", "3RD FLOOR ROOMS", "NS3"}, {"I", "INTENSIVE CARE UNIT", "ICU"},
      {"D", "DIETARY", "DIET"},
  };
  for (const auto& k : suffixes)
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoChargeSlipSuffix (Suffix, Location, CstCtr) VALUES (?, ?, ?)"),
              db::Params{latin(k[0]), latin(k[1]), latin(k[2])});

  const char* const funds[][3] = {{"1", "ADMINISTRATION PETTY CASH FUND", "2030"},
                                  {"2", "NURSING SERVICE PETTY CASH FUND", "2030"},
                                  {"9", "EMERGENCY ROOM REVOLVING FUND", ""}};
  for (const auto& k : funds)
    c.Execute(QStringLiteral("INSERT INTO PC_FundCodes (Code, Description, OTaxacct) VALUES (?, ?, ?)"),
              db::Params{latin(k[0]), latin(k[1]), latin(k[2])});
}

}  // namespace orv::database::demo
