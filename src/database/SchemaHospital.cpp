// The hospital system's side: staged upload lines, the links of hospital
// codes to accounts, and professional and readers' fees.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

// Builds one schema step that declares tables for staged upload lines, for links from hospital and
// payroll codes to accounts, departments and payees, and for doctors' and readers' fees. Calling
// it creates nothing in a database: it appends the step to the list, and the upgrade makes the
// tables when it runs that version. No foreign keys are declared, so code that writes these rows
// must keep the codes matching across tables.
void appendHospitalSteps(QList<Step>& steps) {
  Step s;
  // A database that has had version 80 does not run it again, so a column added to the
  // declarations below would not reach it; such a change needs a later step from its owner's
  // block.
  s.version = 80;
  s.title = QStringLiteral("Hospital upload, code links and doctors' fees");
  // Each retrieval replaces all rows of its kind.
  s.tables << table(QStringLiteral("tbUploadData"), R"(
    UploadKind code!
    ReportDate date!
    SeqNo int!
    Tag code
    AccountCode code @account
    AccountName text
    Debit money!=0
    Credit money!=0
    DueDate date
    TaxDate date
    CostingCode code
    RefNum code
    IDNum code
    RevenueID code
    ItemID code
    PayrollCode code
    EmployeeID code
  )", R"(
    PK(UploadKind, ReportDate, SeqNo)
    IX(UploadKind, AccountCode)
  )");
  // ItemID is in the key and refuses Null, so the code's own row is an ordinary key: (R1, '') and
  // (R1, A) can stand together, but a second (R1, '') is refused.
  s.tables << table(QStringLiteral("RevenueCode"), R"(
    RevenueID code!
    ItemID code!=''            -- '' is the revenue code's own row
    ChargeInAcct code @account
    ChargeOutAcct code @account
    CashAcct code @account
    Dept code
    RFAmountPercent rate4      -- percent
    RFAmountFixed money
  )", "PK(RevenueID, ItemID)");
  s.tables << table(QStringLiteral("CardLink"), R"(
    CardID code!
    GLCode code!='' @account
  )", "PK(CardID)");
  // Fund codes are whole numbers kept as text; the check keeps casts safe.
  s.tables << table(QStringLiteral("PC_FundCodes"), R"(
    Code code!
    Description text
    OTaxacct code!='' @account
  )", R"(
    PK(Code)
    CHECK(Code <> '' AND ltrim(Code, '0123456789') = '')
  )");
  s.tables << table(QStringLiteral("payroll_payableName"), R"(
    PPNameCode code!
    PPDescription text
  )", "PK(PPNameCode)");
  s.tables << table(QStringLiteral("Payroll_Dept_Link"), R"(
    pdCode code!
    PDept text
    aCode code!=''
    aDept text
  )", "PK(pdCode)");
  s.tables << table(QStringLiteral("Payroll_Codes_Link"), R"(
    ppCode code!
    pDescription text
    aCode code!='' @account
    ADescription text
    Subsidiary int!=0          -- 0 none, 1 payroll department, 2 DefaultDept
    DefaultDept code!=''
  )", "PK(ppCode)");
  // ACode may be Null here, while CardLink and Payroll_Codes_Link default theirs to '', so a test
  // for one form does not find the other.
  s.tables << table(QStringLiteral("tbVUNO_Acct_CodeLink"), R"(
    PCode code!
    ACode code @account
  )", "PK(PCode)");
  s.tables << table(QStringLiteral("PFVoucher"), R"(
    PFVoucher code!
    ReportDate date
    VoucherType code           -- PF or RF
    Encoder code
    TransDate datetime
  )", "PK(PFVoucher)");
  // Professional-fee transactions, pending until a voucher takes them.
  s.tables << table(QStringLiteral("PFVoucherDetails"), R"(
    ReceiptDate date!
    SeqNo int!
    RowNo int
    ReceiptNum code
    PFVoucher code             -- '' or Null: pending
    DoctorID code
    VendorID code
    Company text
    AccountNum code
    IDNum code
    Patient text
    Amount money!=0
    Tax money!=0
    DrShare money!=0
    TransType code
    TaxRate rate6!=0           -- a fraction
    VatRate rate6!=0           -- a fraction
    SC_PWD code
    Handling money!=0
    PHICID code
    IsHemoProcedure flag!=0
    IsHouseCase flag!=0
    HouseCase money!=0
    BankChargeRate rate6!=0    -- a fraction
    BankCharge money!=0
    HandlingAmount money!=0
    VAT money!=0
    DrCode code @account
  )", R"(
    PK(ReceiptDate, SeqNo)
    IX(PFVoucher)
    IX(DoctorID)
  )");
  // VatRate is a percent here but a fraction in PFVoucherDetails: 12 percent is 12 in this table
  // and 0.12 in that one, so a rate carried between them must be scaled by 100.
  s.tables << table(QStringLiteral("tbDailyReadersFee"), R"(
    SeqNo int!
    IDNum code
    ResultDate date
    ReaderID code
    Patient text
    RefNum code
    ReadersFee money!=0
    Voucher code               -- Null: unassigned
    SC_PWD code
    VatRate rate4!=0           -- percent
    Tax money!=0
    IsCash flag
    IsPHIC flag
    IsHospital flag
    ForPayment flag!=0
    RevenueID code
    ItemID code
  )", R"(
    PK(SeqNo)
    IX(IDNum)
    IX(Voucher)
    IX(ReaderID)
  )");
  // The key allows a doctor one payee at most, while the plain index on VendorID lets several
  // doctors share one.
  s.tables << table(QStringLiteral("VENDDOCTOR"), R"(
    DoctorID code!
    VendorID code
  )", R"(
    PK(DoctorID)
    IX(VendorID)
  )");
  steps << s;
}

}  // namespace orv::schema::detail
