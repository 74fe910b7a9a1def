// Tables of the application core: settings, parameters, tax registration,
// rights, number series, the calendar's periods, the ledger and the users of
// PASSWORD.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

void appendCoreSteps(QList<Step>& steps) {
  Step s;
  s.version = 1;
  s.title = QStringLiteral("Application core");
  s.tables << table(QStringLiteral("SYS"), R"(
    SysID int!=1
    Client code(10)
    Company text
    Address1 text
    APAcct code @account
    CSHAcct code @account
    CashInBank code           -- a GL group code
    ProfitLoss code @account
    VATCode code @account
    Vatable code @account
    WTax code @account
    EWTax code @account
    ARAcct code @account
    CRBAcct code @account
    RetainedEarning code @account
    FixedAsset code @account
    AEAcct code @account
    payAcct code @account
    apnontrade code @account
    Postedby text
    VerifiedBy text
    ApprovedBy text
    PreparedBy text
    CDBClerk code
    CDBClerkName text
    sw_APVNo code(1)!='0'
    sw_CheckNo code(1)!='0'
    sw_ChkPrint code(1)!='0'
    sw_APVPrint code(1)!='0'
    sw_Compare code(1)!='0'
    sw_wDirect code(1)!='0'
    SW_CV code(1)!='0'
    YearType code
    APPERIOD period
    glperiod period
    CDBPERIOD period
    rptpdstart period
    rptpdEnd period
    Voucher code
    CVNo int
    CheckNo int
    CreditMemo int
    DEBITMEMO code
    ARBatch int
    CRBBatch int
    JVBatch int
  )", R"(
    PK(SysID)
    CHECK(SysID = 1)
  )");
  s.tables << table(QStringLiteral("PARAMETERS"), R"(
    Code code!
    ParamValue text @account
    Client code!=''
    Description text
  )", "PK(Code, Client)");
  s.tables << table(QStringLiteral("tbBIRRegistration"), R"(
    RegID int!=1
    TIN code
    RegisteredName text
    TradeName text
    LastName text
    FirstName text
    MiddleName text
    Address1 text
    Address2 text
    ZipCode code
    RDOCode code
    Representative text
    RepresentativeTitle text
    RepresentativeTIN code
  )", R"(
    PK(RegID)
    CHECK(RegID = 1)
  )");
  s.tables << table(QStringLiteral("ACCESS"), R"(
    UserID code!
    AccessID code!
    CanAccess flag!=0
  )", "PK(UserID, AccessID)");
  s.tables << table(QStringLiteral("ACCESSTYPES"), R"(
    Sequence int
    AccessID code!
    Description text
  )", R"(
    PK(AccessID)
    IX(Sequence)
  )");
  // Monthly series of printed document numbers ("AP", "CV", "JV"); the save
  // that issues a series records it in its own transaction.
  s.tables << table(QStringLiteral("BatchNumbers"), R"(
    Period period!
    Division code!=''
    Kind code!
    Series int!=0
  )", "PK(Period, Division, Kind)");
  s.tables << table(QStringLiteral("PERIODS"), R"(
    Period period!
    PD_Start date!
    PD_END date!
    APVoucher int
    Description text
  )", R"(
    PK(Period)
    IX(PD_Start, PD_END)
  )");
  s.tables << table(QStringLiteral("GL"), R"(
    GLID identity
    Period period!
    BatchType code!
    Batch code
    DocType code
    DocDate date
    SeqNo int
    Code code @account
    Dept code!=''
    SubCode code
    Description text
    Debit money!=0
    Credit money!=0
    PostedBy code
    PostedDate datetime
  )", R"(
    IX(BatchType, Period)
    IX(Period, Code, Dept)
    IX(Code, Period)
  )");
  s.tables << table(QStringLiteral("PASSWORD.tbPasswordMain"), R"(
    EmployeeID code!
    LastName text
    FirstName text
    MiddleName text
    UserID code
    PasswordHash text
    DeptCode code
    UserRights code
    Active flag!=1
  )", R"(
    PK(EmployeeID)
    UK(UserID)
  )");
  s.apply = [](db::Connection& c) {
    // The one settings row exists from the start: it is also the one-row
    // table that server functions are read through.
    c.Execute(QStringLiteral("INSERT INTO SYS (SysID) VALUES (1)"));
    const struct {
      int seq;
      const char* id;
      const char* description;
    } rights[] = {
        {1, "AP", "Accounts Payable"},          {2, "CDB", "Cash Disbursement"},
        {3, "AR", "Accounts Receivable"},       {4, "CRB", "Cash Receipts"},
        {5, "JV", "Journal Voucher"},           {6, "GL", "General Ledger"},
        {7, "COA", "Chart of Accounts"},        {8, "PER", "Periods"},
        {9, "CC", "Cost Centers"},              {10, "VEND", "Payees"},
        {11, "EQ", "Equity"},                   {12, "LINK3", "Payroll Links"},
        {13, "LINK7", "Inventory Classification"},     {14, "HLINK", "Hospital Links"},
        {15, "AP7", "Vouchers Payable"},
    };
    for (const auto& r : rights)
      c.Execute(QStringLiteral("INSERT INTO ACCESSTYPES (Sequence, AccessID, Description) VALUES (?, ?, ?)"),
                db::Params{r.seq, QString::fromLatin1(r.id), QString::fromLatin1(r.description)});
  };
  steps << s;
}

// The one tax registration row, for databases made before the settings
// form created it: its readers and its one writer expect it to be there.
void appendRegistrationSteps(QList<Step>& steps) {
  Step s;
  s.version = 122;
  s.title = QStringLiteral("Tax registration row");
  s.apply = [](db::Connection& c) {
    c.Execute(QStringLiteral("INSERT INTO tbBIRRegistration (RegID, TIN) SELECT 1, '' "
                             "WHERE NOT EXISTS (SELECT 1 FROM tbBIRRegistration)"));
  };
  steps << s;
}

// The failed tries at the sign-in (per user ID) and at the administrator
// code (per hospital), so that the wait after five of them holds across
// restarts and copies of the program; a success deletes them.
void appendSignInFailureSteps(QList<Step>& steps) {
  Step s;
  s.version = 200;
  s.title = QStringLiteral("Failed sign-in and administrator code tries");
  s.tables << table(QStringLiteral("SIGNINFAILURES"), R"(
    FailureID identity
    Kind code!                 -- SIGNIN a user's sign-in, ADMINCODE the administrator code
    Subject code!              -- the user ID; the hospital's client code
    FailedAt int!              -- milliseconds since 1970-01-01 UTC
  )", "IX(Kind, Subject)");
  steps << s;
}

void appendAllSteps(QList<Step>& steps) {
  appendCoreSteps(steps);
  appendHospitalSteps(steps);
  appendInventoryLinkSteps(steps);
  appendSiblingSteps(steps);
  appendViewSteps(steps);
  appendLookupIndexSteps(steps);
  appendNumberingSteps(steps);
  appendRegistrationSteps(steps);
  appendSignInFailureSteps(steps);
}

}  // namespace orv::schema::detail
