// The demo hospital's payees and what they are paid under: terms, payable
// types, withholding-tax codes, and the hospital-system doctors and inventory
// suppliers the payees stand for.
#include "masters/payees/data/PayeesData.h"

namespace orv::database::demo {
namespace {

// Keeps the demo rows in constant tables and writes them through one connection, with one insert
// statement per table run once for each row. Rows refer to one another by plain code: a payee
// names its payable type, terms and tax code, and each doctor and supplier names its payee. No
// code here checks those references, so a changed code must be changed wherever it is repeated.
// The fill goes from the set-up tables to the payees, then to the doctors and suppliers with their
// links, so that a code is on file before another row names it.
struct Terms {
  int id;
  const char* name;
  // Whole days, 0 for payment on delivery; sp_Update_Terms accepts 0 to 999, a check these direct
  // inserts do not pass through.
  int days;
  const char* status;
  // 1 marks payment by post-dated check, otherwise 0. Terms 3 and 6 are both 30 days and active,
  // and differ in this flag.
  int pdc;
};

// Terms 7 is the one row with status "I"; no payee below uses it.
const Terms kTerms[] = {
    {1, "Cash on Delivery", 0, "A", 0},  {2, "15 Days", 15, "A", 0},
    {3, "30 Days", 30, "A", 0},          {4, "45 Days", 45, "A", 0},
    {5, "60 Days", 60, "A", 0},          {6, "Post-Dated Check, 30 Days", 30, "A", 1},
    {7, "120 Days", 120, "I", 0},
};

struct PayableType {
  int code;
  const char* description;
  // Stored as APTYPE.AcctCode. The account codes of a type must be in the chart or empty, as
  // sp_Update_PayableType demands of its callers.
  const char* purchaseAcct;
  const char* apAcct;
  // Empty for a type that names no input-tax account, as types 7 and 10 do.
  const char* inputTaxAcct;
  const char* discountAcct;
};

// Payees refer to these rows by the number in front, so renumbering a type means changing apType
// in kPayees too.
const PayableType kTypes[] = {
    {1, "Medicines", "1050", "2010", "1060", "5090"},
    {2, "Medical Supplies", "1051", "2010", "1060", "5090"},
    {3, "Laboratory Reagents", "1052", "2010", "1060", "5090"},
    {4, "X-Ray Films and Supplies", "1053", "2010", "1060", "5090"},
    {5, "Office Supplies", "1054", "2020", "1060", ""},
    {6, "Utilities", "6110", "2020", "1060", ""},
    {7, "Professional Fees", "6210", "2021", "", ""},
    {8, "Repairs and Maintenance", "6410", "2020", "1060", ""},
    {9, "Medical Equipment", "1072", "2020", "1060", ""},
    {10, "Government Remittances", "2031", "2020", "", ""},
};

struct TaxCode {
  const char* code;
  const char* description;
  // A whole percent, passed through percent() before it is stored. Payees repeat it in wtxRate.
  int percent;
  const char* account;  // '' books to the settings' withholding-tax account
};

// Expanded withholding: goods 1%, services 2%, rentals 5%, professional
// fees 10% or 15% by the payee's yearly gross income.
const TaxCode kTaxCodes[] = {
    {"WI158", "Purchase of goods - individual supplier", 1, ""},
    {"WC158", "Purchase of goods - corporate supplier", 1, ""},
    {"WI160", "Purchase of services - individual supplier", 2, ""},
    {"WC160", "Purchase of services - corporate supplier", 2, ""},
    {"WI120", "Contractors - individual", 2, ""},
    {"WC120", "Contractors - corporation", 2, ""},
    {"WI100", "Rentals - individual lessor", 5, ""},
    {"WC100", "Rentals - corporate lessor", 5, ""},
    {"WI010", "Professional fees - individual, gross income up to 720,000", 10, "2034"},
    {"WI011", "Professional fees - individual, gross income over 720,000", 15, "2034"},
    {"WC010", "Professional fees - corporation, gross income up to 720,000", 10, "2034"},
    {"WC011", "Professional fees - corporation, gross income over 720,000", 15, "2034"},
};

// The fields stand in the order of the VEND insert's placeholders, except that INRate and the VAT
// text, which have no field here, are supplied by the fill.
struct Payee {
  // At most 8 characters, the size sp_Insert_Vend allows a code. The leading letter is not the
  // class: D0004 is a medical group with no class, so it is not treated as a doctor.
  const char* id;
  const char* company;
  const char* addr1;
  const char* addr2;
  const char* phone;
  const char* tin;
  const char* contact;
  const char* cls;  // D doctor, A inventory supplier, C disbursing officer
  // A code of kTypes, or 0 for none, as the petty cash custodian has.
  int apType;
  // An id of kTerms, or 0 for none. S0001 has type 1 and terms 3: medicines, paid in 30 days.
  int terms;
  // A code of kTaxCodes, or empty when nothing is withheld.
  const char* atc;
  // Repeats the percent of the code in atc: WI011 goes with 15, WC158 with 1, an empty code with
  // 0. Change the two together.
  int wtxRate;
  // Also decides the VAT text written to VEND: 12 gives "VAT REGISTERED", 0 gives "NON-VAT".
  int vatRate;
  // The three name parts are filled for persons, including those who trade under a business name
  // such as S0005, and empty for companies.
  const char* lastName;
  const char* firstName;
  const char* middleName;
  // Empty means no utility, while "0" is a real tag (water). sp_Maintenance_MergeVendors relies on
  // that difference when it decides whether a tag moves over.
  const char* utilityTag;  // the utility billed, by its index digit
  const char* utilityName;
};

// These codes set where new ones start, since nextVendorCode takes the highest number after the
// letter plus one: a new class D payee gets D0005, although D0004 has no class, and a new class A
// payee gets A0001, because the suppliers here begin with S.
const Payee kPayees[] = {
    {"S0001", "LUZON PHARMA DISTRIBUTORS, INC.", "45 Pioneer Street, Barangka Ilaya", "Mandaluyong City",
     "(02) 8631-2045", "004-512-338-000", "Carmela R. Lim", "A", 1, 3, "WC158", 1, 12, "", "", "", "", ""},
    {"S0002", "METRO MEDICAL SUPPLY CORPORATION", "1120 Quezon Boulevard, Quiapo", "Manila", "(02) 8733-1180",
     "005-221-904-000", "Rodel T. Aquino", "A", 2, 3, "WC158", 1, 12, "", "", "", "", ""},
    {"S0003", "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "Unit 804 Cityland Tower, Ortigas Avenue", "Pasig City",
     "(02) 8910-4471", "006-318-772-000", "Joy M. Dizon", "A", 3, 4, "WC158", 1, 12, "", "", "", "", ""},
    {"S0004", "VISAYAS IMAGING SUPPLIES CO.", "88 Mabini Street, Ermita", "Manila", "(02) 8525-3309",
     "007-440-126-000", "Henry S. Tan", "A", 4, 3, "WC158", 1, 12, "", "", "", "", ""},
    {"S0005", "RIZAL OFFICE SUPPLIES TRADING", "217 Recto Avenue, Sta. Cruz", "Manila", "(02) 8711-6652",
     "412-903-558-000", "Nelia P. Ramos", "", 5, 1, "WI158", 1, 12, "RAMOS", "NELIA", "PASCUAL", "", ""},
    {"S0006", "ALLIED BIOMEDICAL ENGINEERING SERVICES", "32 Scout Rallos Street", "Quezon City",
     "(02) 8372-0914", "008-675-231-000", "Engr. Paolo V. Cruz", "", 8, 3, "WC160", 2, 12, "", "", "", "", ""},
    {"U0001", "LUZON ELECTRIC DISTRIBUTION CORPORATION", "Ortigas Avenue", "Pasig City", "16211",
     "000-101-528-000", "Business Center", "", 6, 2, "WC160", 2, 12, "", "", "", "1", "ELECTRIC"},
    {"U0002", "METRO WATERWORKS SERVICES, INC.", "Katipunan Road, Balara", "Quezon City", "1626",
     "005-393-442-000", "Customer Service", "", 6, 2, "WC160", 2, 12, "", "", "", "0", "WATER"},
    {"U0003", "PINOY TELECOMMUNICATIONS CORPORATION", "Ramon Cojuangco Building, Makati Avenue", "Makati City",
     "171", "000-488-793-000", "Corporate Accounts", "", 6, 2, "WC160", 2, 12, "", "", "", "2", "TELEPHONE"},
    {"U0004", "BAYANIHAN LAUNDRY SERVICES", "14 Kalentong Street", "Mandaluyong City", "(02) 8532-7781",
     "215-664-019-000", "Marites G. Santos", "", 6, 2, "WI160", 2, 12, "SANTOS", "MARITES", "GOMEZ", "3", "LAUNDRY"},
    {"U0005", "GUARDIAN SECURITY AGENCY, INC.", "59 E. Rodriguez Sr. Avenue", "Quezon City", "(02) 8721-4450",
     "006-902-317-000", "Col. Arnel B. Reyes (Ret.)", "", 6, 2, "WC160", 2, 12, "", "", "", "4", "SECURITY"},
    {"U0006", "SOUTHERN OXYGEN AND GAS CORPORATION", "Km. 18 West Service Road", "Paranaque City",
     "(02) 8823-5107", "004-776-580-000", "Dispatch Office", "", 6, 2, "WC158", 1, 12, "", "", "", "5", "GAS"},
    {"D0001", "DR. RAMON S. VILLANUEVA", "Room 305, Medical Arts Building", "Sta. Cruz, Manila", "0917-811-2034",
     "123-456-789-000", "", "D", 7, 1, "WI010", 10, 0, "VILLANUEVA", "RAMON", "SANTOS", "", ""},
    {"D0002", "DRA. CRISTINA L. BAUTISTA", "Room 310, Medical Arts Building", "Sta. Cruz, Manila", "0918-552-7710",
     "234-567-890-000", "", "D", 7, 1, "WI011", 15, 12, "BAUTISTA", "CRISTINA", "LOPEZ", "", ""},
    {"D0003", "DR. EMMANUEL P. NAVARRO", "Radiology Department", "Sta. Cruz, Manila", "0920-334-1198",
     "345-678-901-000", "", "D", 7, 1, "WI010", 10, 0, "NAVARRO", "EMMANUEL", "PADILLA", "", ""},
    {"D0004", "CARDIOVASCULAR ASSOCIATES MEDICAL GROUP, INC.", "Room 401, Medical Arts Building",
     "Sta. Cruz, Manila", "(02) 8711-0342", "009-118-246-000", "Dr. Jaime O. Ferrer", "", 7, 1, "WC010", 10, 12, "",
     "", "", "", ""},
    {"G0001", "BUREAU OF INTERNAL REVENUE", "Revenue District Office No. 31, Sta. Cruz", "Manila", "(02) 8538-3200",
     "000-000-000-000", "", "", 10, 1, "", 0, 0, "", "", "", "", ""},
    {"G0002", "SOCIAL SECURITY SYSTEM", "East Avenue, Diliman", "Quezon City", "1455", "", "", "", 10, 1, "", 0, 0,
     "", "", "", "", ""},
    {"G0003", "PHILIPPINE HEALTH INSURANCE CORPORATION", "709 Shaw Boulevard", "Pasig City", "(02) 8441-7442", "",
     "", "", 10, 1, "", 0, 0, "", "", "", "", ""},
    {"G0004", "HOME DEVELOPMENT MUTUAL FUND (PAG-IBIG)", "Atrium Building, Makati Avenue", "Makati City",
     "(02) 8724-4244", "", "", "", 10, 1, "", 0, 0, "", "", "", "", ""},
    {"G0005", "CITY TREASURER OF MANILA", "Manila City Hall, Padre Burgos Avenue", "Ermita, Manila",
     "(02) 8527-4962", "", "", "", 10, 1, "", 0, 0, "", "", "", "", ""},
    {"C0001", "ANA B. MENDOZA (PETTY CASH CUSTODIAN)", "1207 Rizal Avenue, Sta. Cruz", "Manila", "", "", "", "C",
     0, 0, "", 0, 0, "MENDOZA", "ANA", "BERNARDO", "", ""},
};

// The hospital system's doctors paid through the doctor payees: their
// names, TIN and rates are what the payables use for these payees.
struct Doctor {
  const char* id;
  // Must be a payee of class D; the VAT preparation looks up a linked doctor for that class alone.
  const char* payee;
  const char* lastName;
  const char* firstName;
  const char* middleName;
  // Repeats the payee's TIN. The VAT reports print the doctor's names and TIN in place of the
  // payee's, so a difference between the two would show there.
  const char* tin;
  int wtxRate;
  int vatRate;
};

const Doctor kDoctors[] = {
    {"DR-0101", "D0001", "VILLANUEVA", "RAMON", "SANTOS", "123-456-789-000", 10, 0},
    {"DR-0102", "D0002", "BAUTISTA", "CRISTINA", "LOPEZ", "234-567-890-000", 15, 12},
    {"DR-0103", "D0003", "NAVARRO", "EMMANUEL", "PADILLA", "345-678-901-000", 10, 0},
};

// The inventory system's suppliers paid through the supplier payees.
struct Supplier {
  const char* id;
  // Must be a payee of class A, the class for which the VAT preparation reads a linked supplier.
  const char* payee;
  const char* name;
  // When not empty, this TIN replaces the payee's in the VAT reports, and the two addresses below
  // replace the payee's in any case.
  const char* tin;
  const char* address1;
  const char* address2;
  const char* contact;
};

const Supplier kSuppliers[] = {
    {"SUP-0001", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", "004-512-338-000", "45 Pioneer Street, Barangka Ilaya",
     "Mandaluyong City", "Carmela R. Lim"},
    {"SUP-0002", "S0002", "METRO MEDICAL SUPPLY CORPORATION", "005-221-904-000", "1120 Quezon Boulevard, Quiapo",
     "Manila", "Rodel T. Aquino"},
    {"SUP-0003", "S0003", "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "006-318-772-000",
     "Unit 804 Cityland Tower, Ortigas Avenue", "Pasig City", "Joy M. Dizon"},
    {"SUP-0004", "S0004", "VISAYAS IMAGING SUPPLIES CO.", "007-440-126-000", "88 Mabini Street, Ermita", "Manila",
     "Henry S. Tan"},
};

}  // namespace

// Uses plain inserts with no conflict clause, so the tables must not hold these codes yet; a tax
// code, for one, is unique in WTAXCODE. It begins and commits no transaction itself, which leaves
// that to the caller.
void fillPayees(db::Connection& c) {
  db::Statement terms(c, QStringLiteral("INSERT INTO TERMS (TermsID, Terms, NoDays, Status, PDC) VALUES (?, ?, ?, ?, ?)"));
  for (const Terms& t : kTerms) terms.Execute(db::Params{t.id, latin(t.name), t.days, latin(t.status), t.pdc});

  // Status 'A' and VATClass '0' are fixed in the statement; '0' is also what sp_Update_PayableType
  // always stores.
  db::Statement type(c, QStringLiteral(
                            "INSERT INTO APTYPE (Code, Description, Status, VATClass, AcctCode, APAcct, ITxAcctCode, "
                            "DisAcctCode) VALUES (?, ?, 'A', '0', ?, ?, ?, ?)"));
  for (const PayableType& t : kTypes)
    type.Execute(db::Params{t.code, latin(t.description), latin(t.purchaseAcct), latin(t.apAcct),
                            latin(t.inputTaxAcct), latin(t.discountAcct)});

  db::Statement tax(c, QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES (?, ?, ?, ?)"));
  for (const TaxCode& t : kTaxCodes)
    tax.Execute(db::Params{latin(t.code), latin(t.description), percent(t.percent), latin(t.account)});

  // The placeholders must match the Params below in number and order. Active is the literal 1, so
  // every demo payee appears in the payee search. These rows skip sp_Insert_Vend and its fitting
  // of texts to the column widths, so keep names within 50 characters and addresses within 70.
  db::Statement payee(c, QStringLiteral(
                             "INSERT INTO VEND (VendorID, Company, ADDR1, ADDR2, Phone, TIN, Contact, Class, APType, "
                             "APTerm, ATC, WTXRate, VatRate, INRate, LastName, FirstName, MiddleName, VAT, Active, "
                             "costCenterTag, CostCenterTagName) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"));
  for (const Payee& p : kPayees)
    payee.Execute(db::Params{latin(p.id), latin(p.company), latin(p.addr1), latin(p.addr2), latin(p.phone),
                             latin(p.tin), latin(p.contact), latin(p.cls), p.apType, p.terms, latin(p.atc),
                             percent(p.wtxRate), percent(p.vatRate), percent(0), latin(p.lastName),
                             latin(p.firstName), latin(p.middleName),
                             p.vatRate > 0 ? QStringLiteral("VAT REGISTERED") : QStringLiteral("NON-VAT"),
                             latin(p.utilityTag), latin(p.utilityName)});

  // Status 'A' matters: the VAT preparation ignores linked doctors with any other status.
  db::Statement doctor(c, QStringLiteral(
                              "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum, "
                              "WithholdingTax, VAT, Status) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"));
  db::Statement doctorLink(c, QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES (?, ?)"));
  for (const Doctor& d : kDoctors) {
    doctor.Execute(db::Params{latin(d.id), latin(d.lastName), latin(d.firstName), latin(d.middleName), latin(d.tin),
                              percent(d.wtxRate), percent(d.vatRate)});
    // The link row is what ties the two files together. For DR-0101 it pairs the doctor with
    // D0001.
    doctorLink.Execute(db::Params{latin(d.id), latin(d.payee)});
  }
  // isVAT is fixed at 1, which agrees with the 12 percent VAT rate of all four linked payees. A
  // supplier without VAT would need a field of its own.
  db::Statement supplier(c, QStringLiteral(
                                "INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, Address1, Address2, "
                                "ContactPerson, isVAT, Status) VALUES (?, ?, ?, ?, ?, ?, 1, 'A')"));
  db::Statement supplierLink(c, QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES (?, ?)"));
  for (const Supplier& s : kSuppliers) {
    supplier.Execute(db::Params{latin(s.id), latin(s.name), latin(s.tin), latin(s.address1), latin(s.address2),
                                latin(s.contact)});
    supplierLink.Execute(db::Params{latin(s.id), latin(s.payee)});
  }
}

}  // namespace orv::database::demo
