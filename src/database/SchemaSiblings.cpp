// The hospital system's own databases as this program reads them: created
// for the embedded engine and the demo hospital; on the hospital's server
// they already exist. PASSWORD's users table belongs to the core.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {
namespace {

// Fills the caller's step with the INVENTORY tables. Each table() call gives the qualified name,
// the columns one to a line, and then the keys. The columns named in a PK carry the ! mark
// throughout the file, so a column added to a key needs the mark as well.
void inventory(Step& s) {
  // TransNum has an index but is not the key, so two records may share one. The other index starts
  // with SupplierID and so serves searches by supplier, or by supplier and voucher; a search by
  // Voucher alone cannot seek on it.
  s.tables << table(QStringLiteral("INVENTORY.tbInvRRHeader"), R"(
    RecordNumber int!
    SupplierID code
    SummaryCode code           -- PU receipt, RS return
    TransNum code
    TransDate date
    InvoiceDate date
    PONumber code
    RRNumber code
    DocNum code
    LocationID code
    PU_ID int                  -- purchase type
    TermsID int
    Status code(1)             -- P posted
    Voucher code               -- voucher or credit memo that took it up
    CorrectionEntry int!=0
    Remarks text
    PORecordNumber code
  )", R"(
    PK(RecordNumber)
    IX(SupplierID, Voucher)
    IX(TransNum)
  )");
  // LineNo is unique only within its RecordNumber. vwRRDetails joins these lines to the header
  // with an inner join, so a line whose header is absent does not appear in that view.
  s.tables << table(QStringLiteral("INVENTORY.tbInvRRDetails"), R"(
    RecordNumber int!
    LineNo int!
    ItemID code
    Quantity rate4
    ListCost money             -- unit cost
    Discount money
    VatRate rate4              -- percent
    VAT money
    TotalNetCost money         -- after discount, VAT included
  )", "PK(RecordNumber, LineNo)");
  // vwRRDetails reaches this table by a left join: a receipt line whose ItemID has no row here is
  // still listed, with a null name and description.
  s.tables << table(QStringLiteral("INVENTORY.tbInvItem"), R"(
    ItemID code!
    ItemName text
    ItemDesc text
    ItemClassificationID code
  )", "PK(ItemID)");
  // ActiveSuppliers takes the rows whose Status equals 'A', so a supplier with a null or blank
  // status drops out of that view.
  s.tables << table(QStringLiteral("INVENTORY.tbInvSupplier"), R"(
    SupplierID code!
    SupplierName text
    TIN code
    Address1 text
    Address2 text
    ContactPerson text
    isVAT flag
    Status code(1)             -- A active
  )", R"(
    PK(SupplierID)
    IX(SupplierName)
  )");
  s.tables << table(QStringLiteral("INVENTORY.tbInvLocation"), R"(
    LocationID code!
    Location text
  )", "PK(LocationID)");
  s.tables << table(QStringLiteral("INVENTORY.tbInvClassification"), R"(
    ItemClassificationID code!
    ItemClassificationName text
  )", "PK(ItemClassificationID)");
  // An issuance has no header table: its date and location repeat on each line, and nothing in the
  // key makes the lines of one IssuanceNum agree on them.
  s.tables << table(QStringLiteral("INVENTORY.tbInvIssuance"), R"(
    IssuanceNum code!
    LineNo int!
    IssueDate date
    LocationID code
    ItemID code
    Quantity rate4
    UnitCost money
    Amount money
    IsRetail flag
    SellingAmount money        -- cost of sales
  )", R"(
    PK(IssuanceNum, LineNo)
    IX(IssueDate)
  )");
}

void fixedAssets(Step& s) {
  // The counterpart of tbInvRRHeader for fixed assets, keyed by a code instead of a number. It
  // holds no terms of its own; PONum leads to the TermsID in tbFAPOHeader.
  s.tables << table(QStringLiteral("FIXEDASSET.tbFACAHeader"), R"(
    CANum code!
    SupplierID code
    IVNum code
    IVDate date
    PONum code
    TransDate date
    TotalCost money
    VAT money
    Discount money
    Voucher code
  )", R"(
    PK(CANum)
    IX(SupplierID, Voucher)
  )");
  s.tables << table(QStringLiteral("FIXEDASSET.tbFACADetail"), R"(
    CANum code!
    LineNo int!
    Item text
    Quantity rate4
    UnitCost money
    CategoryID code
    DeptID code
  )", "PK(CANum, LineNo)");
  s.tables << table(QStringLiteral("FIXEDASSET.tbFAPOHeader"), R"(
    PONum code!
    TermsID int
  )", "PK(PONum)");
  // These codes may coincide with those of tbInvSupplier. ActiveSuppliers keeps them apart by a
  // prefix: S01 in both tables comes out as S01 and FA-S01.
  s.tables << table(QStringLiteral("FIXEDASSET.tbFASupplier"), R"(
    SupplierID code!
    SupplierName text
    Status code(1)             -- A active
  )", "PK(SupplierID)");
  // Status is a flag here, while the supplier tables hold a letter, so a test for 'A' does not
  // carry over to departments.
  s.tables << table(QStringLiteral("FIXEDASSET.tbFADepartment"), R"(
    DeptID code!
    Department text
    Status flag
  )", "PK(DeptID)");
  // MajorCategoryID refers to tbFAMajorCategory, whose own key is also called CategoryID. The join
  // is MajorCategoryID = CategoryID; joining on the equal names would pair unrelated rows.
  s.tables << table(QStringLiteral("FIXEDASSET.tbFACategory"), R"(
    CategoryID code!
    Category text
    Active flag
    MajorCategoryID code
  )", "PK(CategoryID)");
  s.tables << table(QStringLiteral("FIXEDASSET.tbFAMajorCategory"), R"(
    CategoryID code!
    Category text
    Active flag
  )", "PK(CategoryID)");
  // The key allows one amount for a period, category and department, so writing the same month
  // again must replace the row or it fails on the duplicate key.
  s.tables << table(QStringLiteral("FIXEDASSET.tbFADepreciation"), R"(
    Period period!
    CategoryID code!
    DeptID code!
    Amount money
  )", "PK(Period, CategoryID, DeptID)");
}

void buildFile(Step& s) {
  // WithholdingTax is the doctor's present rate. feeWithholdingRowsSql falls back on it when a fee
  // has no rate of its own, so a change here can alter the rate tried for older fees.
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoDoctor"), R"(
    DoctorID code!
    LastName text
    FirstName text
    MiddleName text
    TinNum code
    WithholdingTax rate4       -- percent
    VAT rate4                  -- percent
    Status code(1)
  )", "PK(DoctorID)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoARCode"), R"(
    ARCode code!
    ARDescription text
    DebitCode code @account
    CreditCode code @account
    Income code                -- I, D or ''
  )", "PK(ARCode)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoBank"), R"(
    BankID int!
    Description text
    Acct code @account
    Status code(1)
  )", "PK(BankID)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoBusinessClass"), R"(
    Code code!
    Description text
    Status flag
  )", "PK(Code)");
  // Status marks the inactive cards, the reverse of the supplier tables, which mark the active
  // ones: a blank status means not inactive here, but not active there.
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoCard"), R"(
    CardID code!
    Card text
    Status code(1)             -- I inactive
  )", "PK(CardID)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoChargeSlipSuffix"), R"(
    Suffix code!
    Location text
    CstCtr code!=''
  )", "PK(Suffix)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoCompany"), R"(
    AccountNum code!
    Company text
    ARGL code @account
    Status code(1)
  )", "PK(AccountNum)");
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoRevenueCode"), R"(
    RevenueID code!
    Description text
    WithItems code             -- Y or N
    Status code                -- I inactive
    GLCode code @account       -- income account
  )", "PK(RevenueID)");
  // An ItemID may recur under several revenue codes, so a look-up needs both key columns. The item
  // has a GLCode of its own beside the one of its revenue code.
  s.tables << table(QStringLiteral("BUILD_FILE.tbCoRevenueItem"), R"(
    RevenueID code!
    ItemID code!
    Description text
    Status code
    GLCode code @account
  )", "PK(RevenueID, ItemID)");
}

void payroll(Step& s) {
  s.tables << table(QStringLiteral("PAYROLL.tbPayrollDept"), R"(
    pdCode code!
    PDept text
  )", "PK(pdCode)");
  s.tables << table(QStringLiteral("PAYROLL.tbPayrollCode"), R"(
    ppCode code!
    pDescription text
  )", "PK(ppCode)");
  // Holds one total for each payroll date, department and payroll code; the descriptions of the
  // two codes are in the tables above.
  s.tables << table(QStringLiteral("PAYROLL.tbPayrollSummary"), R"(
    PayrollDate date!
    pdCode code!
    ppCode code!
    Amount money
  )", "PK(PayrollDate, pdCode, ppCode)");
}

void billing(Step& s) {
  // DepositDate and CollectionDate are separate columns because money may be banked on a later day
  // than it was collected; the index serves the deposit date.
  s.tables << table(QStringLiteral("BILLING.tbCashDepositSlips"), R"(
    DepositSlip code!
    DepositDate date!
    BankID int
    Amount money!=0
    UserID code
    RefNum code
    CollectionDate date
    Sequence int
  )", R"(
    PK(DepositSlip)
    IX(DepositDate)
  )");
  // CollectionDate is part of the key, so one deposit date can carry several collection dates for
  // the same COHID. EndBalance is stored like the other amounts; the table does not derive it from
  // them.
  s.tables << table(QStringLiteral("BILLING.tbCashDepositCOH"), R"(
    depdate date!
    COHID code!
    CollectionDate date!
    BegBalance money!=0
    Collection money!=0
    Deposited money!=0
    EndBalance money!=0
  )", "PK(depdate, COHID, CollectionDate)");
  // The key is IDNum, not HospNum, so one HospNum may stand on several rows, each with its own
  // admission and discharge. Age is stored and does not follow BirthDate by itself.
  s.tables << table(QStringLiteral("BILLING.tbPatient"), R"(
    IDNum code!
    HospNum code
    LastName text
    FirstName text
    MiddleName text
    AccountNum code
    Company text
    CompanyClassID code
    AdmDate datetime
    DcrDate datetime
    BillingDate date
    Sex code(1)
    BirthDate date
    Age int
    HouseStreet text
    Barangay text
    Town text
    Province text
    CivilStatus code
    PatientType code(1)        -- I in-patient, O out-patient
  )", "PK(IDNum)");
  s.tables << table(QStringLiteral("BILLING.tbCharges"), R"(
    ChargeSlip code!
    LineNo int!
    ChargeDate date
    IDNum code
    RevenueID code
    ItemID code
    LocationID code
    Amount money
    DiscountType code
    DiscountAmount money
    NetAmount money
    Quantity rate4
  )", R"(
    PK(ChargeSlip, LineNo)
    IX(ChargeDate)
  )");
  // The amount is kept whole in Amount and also by means of payment (cash, check, card, PMO);
  // nothing in the table makes the parts add up to it. The remittance date is not here but in
  // tbCashPrincipalOR, under PrincipalOR.
  s.tables << table(QStringLiteral("BILLING.tbCashReceipt"), R"(
    ORNo code!
    Batch code
    PrincipalOR code
    Shift code
    TransDate date
    CutOffDate date
    CancelDate date
    Status code
    PaymentFor code
    DoctorsOR code
    PrintType code
    PaymentType code
    PaymentFrom text
    HospNum code
    IDNum code
    UserID code
    CashAmount money
    CheckAmount money
    Bank text
    CheckNum code
    CardAmount money
    PMOAmount money
    PMO text
    Amount money
    RefNum code
    AccountNum code
  )", R"(
    PK(ORNo)
    IX(TransDate)
  )");
  s.tables << table(QStringLiteral("BILLING.tbCashReceiptDetail"), R"(
    ORNo code!
    LineNo int!
    LocationID code
    ReferenceCode code
    RequestDocID code
    AssessID code
    ChargeSlip code
    RevenueID code
    ItemID code
    ExamName text
    Amount money
    DiscountType code
    DiscountAmount money
    NetAmount money
    IDNum code
    Quantity rate4
    SourceID code
  )", "PK(ORNo, LineNo)");
  // A view of the same name, without the BILLING prefix, selects both columns, so renaming either
  // one breaks that view.
  s.tables << table(QStringLiteral("BILLING.tbCashPrincipalOR"), R"(
    PrincipalOR code!
    RemitDate date
  )", "PK(PrincipalOR)");
  // One RefNum may have several rows for a doctor if TransType differs. The rates are fractions,
  // unlike the percentages of tbCoDoctor: ten percent is 0.10 here and 10 there.
  s.tables << table(QStringLiteral("BILLING.tbDoctorsFee"), R"(
    RefNum code!
    TransDate date
    ORDate date
    Company text
    IDNum code
    Patient text
    Amount money
    Withheld money
    DoctorID code!
    TransType code!
    TaxRate rate6              -- a fraction
    VatRate rate6              -- a fraction
    SC code
    Handling money
    ID code
  )", R"(
    PK(RefNum, DoctorID, TransType)
    IX(TransDate)
  )");
  // RefNum is outside the key, so a second reading of the same item for the same IDNum by the same
  // reader collides with the first.
  s.tables << table(QStringLiteral("BILLING.tbReadersFee"), R"(
    IDNum code!
    ResultDate date
    ReaderID code!
    Patient text
    RefNum code
    RevenueID code
    ItemID code!
    ReadersFee money
    SC_PWD code
    IsCash flag
    IsPHIC flag
    IsHospital flag
  )", R"(
    PK(IDNum, ItemID, ReaderID)
    IX(ResultDate)
  )");
}

}  // namespace

void appendSiblingSteps(QList<Step>& steps) {
  Step s;
  // The views of step 110 read tables of INVENTORY, FIXEDASSET and BILLING, so this step's number
  // has to stay below theirs.
  s.version = 100;
  s.title = QStringLiteral("Sibling databases of the hospital system");
  inventory(s);
  fixedAssets(s);
  buildFile(s);
  payroll(s);
  billing(s);
  // TransDate is in the key so that the same upload can be logged again for the same report date,
  // each time as a new row.
  s.tables << table(QStringLiteral("Reports.tbUploadLog"), R"(
    UploadKind code!
    UploadMode code!
    ReportDate date!
    EmployeeID code
    UserName text              -- the poster's name when the entry was written
    TransDate datetime!
  )", "PK(UploadKind, UploadMode, ReportDate, TransDate)");
  // The list takes a copy of the step, so a table added to s after this line would not reach it.
  steps << s;
}

}  // namespace orv::schema::detail
