// Payees, payable types, payment terms, withholding-tax codes and the
// prepared VAT purchases.
#include "masters/payees/data/PayeesData.h"

namespace orv::schema::detail {

// Adds a single step that carries seven table definitions and, in its apply function, the rows
// that two of them start with. Further columns sit in steps of their own: RowVersion reaches
// APTYPE, TERMS and WTAXCODE in step 125 and VEND in step 129.
void appendPayeeSteps(QList<Step>& steps) {
  Step s;
  s.version = 20;
  s.title = QStringLiteral("Payees, terms, payable types and tax codes");
  // Active splits the payees between two filtered indexes, "Active <> 0" in step 700 and "Active =
  // 0" in step 701. A null would match neither filter, so the column has to hold a value in each
  // row.
  s.tables << table(QStringLiteral("VEND"), R"(
    VendorID code(8)!
    Company text(50)
    ADDR1 text(70)
    ADDR2 text(70)
    Phone text(25)
    Fax text(25)
    VAT text(30)               -- VAT registration text, not an amount
    City text(40)
    PROV text
    ZIP code
    TIN code(30)
    Contact text(50)
    ACCT code(12)
    Class code(1)              -- D doctor, A inventory supplier, C disbursing officer
    WTax text
    LastName text(50)
    FirstName text(50)
    MiddleName text(50)
    APType int!=0
    APTerm int!=0
    WTXRate rate4!=0           -- percent
    VatRate rate4!=0           -- percent
    INRate rate4               -- percent
    ATC code
    Active flag!=1
    costCenterTag code         -- utility billed: its index digit
    CostCenterTagName code
  )", R"(
    PK(VendorID)
    IX(Company)
    IX(Class)
  )");
  // With Status leading the second index, the types of one status can be read already sorted by
  // description.
  s.tables << table(QStringLiteral("APTYPE"), R"(
    Code int!
    Description text
    Status code(1)!='A'
    VATClass code!='0'
    AcctCode code @account     -- purchase account
    APAcct code @account       -- '' means the settings' AP account
    ITxAcctCode code @account
    DisAcctCode code @account
  )", R"(
    PK(Code)
    IX(Status, Description)
  )");
  // NoDays is a plain int here; the range is kept by termsDays, which accepts whole numbers from 0
  // to 999.
  s.tables << table(QStringLiteral("TERMS"), R"(
    TermsID int!
    Terms text!
    NoDays int!=0
    Status code(1)!='A'
    PDC flag!=0
  )", R"(
    PK(TermsID)
    IX(Status)
  )");
  // A TaxPercent of 2 means two percent, not 0.02. The limits of 0 to 100 and four decimals come
  // from taxPercent, not from the column.
  s.tables << table(QStringLiteral("WTAXCODE"), R"(
    TaxCode code!
    TaxDesc text
    TaxPercent rate4!=0        -- percent
    GLCode code @account       -- '' means the settings' withholding-tax account
  )", R"(
    PK(TaxCode)
    IX(TaxPercent)
  )");
  s.tables << table(QStringLiteral("VendClass"), R"(
    ClassCode code(1)!
    Description text
  )", "PK(ClassCode)");
  s.tables << table(QStringLiteral("tbATC"), R"(
    ATC code!
    Description text
    Status code(1)
  )", "PK(ATC)");
  // Work rows of the VAT purchases report, kept apart per preparing user.
  s.tables << table(QStringLiteral("tbVATPurchases"), R"(
    EmployeeID code!
    RowNo int!
    VendorID code
    TIN code
    RegisteredName text
    LastName text
    FirstName text
    MiddleName text
    Address1 text
    Address2 text
    PurchaseAmount money       -- taxable purchases, net of VAT
    InputTax money
    PeriodEnd date
  )", "PK(EmployeeID, RowNo)");
  // The inserts need VendClass and tbATC to exist already. They are plain INSERTs, so running them
  // again over the same rows would fail on the primary keys.
  s.apply = [](db::Connection& c) {
    const char* classes[][2] = {
        {"D", "Doctor"}, {"A", "Inventory supplier"}, {"C", "Disbursing officer"}};
    for (const auto& r : classes)
      c.Execute(QStringLiteral("INSERT INTO VendClass (ClassCode, Description) VALUES (?, ?)"),
                db::Params{QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
    // The tax authority's alphanumeric tax codes for expanded withholding.
    const char* atcs[][2] = {
        {"WI010", "Professional fees - individual, gross income not over 720,000"},
        {"WI011", "Professional fees - individual, gross income over 720,000"},
        {"WC010", "Professional fees - corporation, gross income not over 720,000"},
        {"WC011", "Professional fees - corporation, gross income over 720,000"},
        {"WI100", "Rentals of real and personal property - individual"},
        {"WC100", "Rentals of real and personal property - corporation"},
        {"WI120", "Income payments to contractors - individual"},
        {"WC120", "Income payments to contractors - corporation"},
        {"WI158", "Purchases of goods by top withholding agents - individual"},
        {"WC158", "Purchases of goods by top withholding agents - corporation"},
        {"WI160", "Purchases of services by top withholding agents - individual"},
        {"WC160", "Purchases of services by top withholding agents - corporation"},
    };
    // Status is written as 'A' in the statement because tbATC, unlike APTYPE and TERMS, declares
    // no default for it.
    for (const auto& r : atcs)
      c.Execute(QStringLiteral("INSERT INTO tbATC (ATC, Description, Status) VALUES (?, ?, 'A')"),
                db::Params{QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
  };
  // The list takes a copy, so tables and apply must be filled in before this line.
  steps << s;
}

}  // namespace orv::schema::detail
