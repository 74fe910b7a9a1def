// Disbursements: check vouchers and debit memos, their lines, checks, the
// vouchers they pay, withholding, Form 2307 work rows, and the checks'
// official receipts and print rows.
#include "disbursements/data/DisbursementsData.h"

namespace orv::schema::detail {

// Fills one step with the disbursement tables and appends it to the caller's list. CDB is the
// head; the other voucher tables carry its CVNo but declare no foreign key, so code that adds or
// removes a voucher must keep them in step itself.
void appendDisbursementSteps(QList<Step>& steps) {
  Step s;
  // Step 1000 adds RowVersion to CDB and further indexes to CDB and APCDB, so the tables made here
  // have to exist before it runs.
  s.version = 50;
  s.title = QStringLiteral("Disbursements and checks");
  // One row per voucher. Posted and Cancelled are separate flags, and a reader wanting live
  // unposted vouchers has to test both.
  s.tables << table(QStringLiteral("CDB"), R"(
    CVNo code!
    CVDate date
    CVAmt money!=0
    Particular text
    VendorID code
    Payee text
    APVoucher code
    Period period
    Posted flag!=0
    PostedBy code
    PostedDate datetime
    Cancelled flag!=0
    Encoder code               -- first saver
    TransDate datetime
    EditEncoder code           -- last editor
    EditTransDate datetime
    BankID int
    APType int
    VariousDr flag!=0
  )", R"(
    PK(CVNo)
    IX(Period)
    IX(VendorID)
    IX(CVDate)
    IX(Posted, Cancelled)
  )");
  // Shares CDB's key, so a voucher has at most one row here. The unique index skips blank print
  // numbers, so many vouchers may go without one.
  s.tables << table(QStringLiteral("CDB2"), R"(
    CVNo code!
    PrintCVNo code
    Division code!=''
    CVYear year
    CVMonth code(2)
    CVSeries code
  )", R"(
    PK(CVNo)
    UK(PrintCVNo) where PrintCVNo <> ''
  )");
  // Journal lines; SeqNo must differ within a voucher. Period, Posted and Cancelled also stand in
  // CDB, and nothing in the table ties the two copies together.
  s.tables << table(QStringLiteral("CDBDT"), R"(
    CVNo code!
    SeqNo int!
    Code code @account
    Dept code
    Description text
    Debit money!=0
    Credit money!=0
    Period period
    Posted flag!=0
    Cancelled flag!=0
    Taxable code
  )", R"(
    PK(CVNo, SeqNo)
    IX(Period, Code)
  )");
  // A check number is used once per bank among uncancelled checks; a
  // cancelled check's number may be issued again.
  s.tables << table(QStringLiteral("CHECKS"), R"(
    CheckID identity
    CVNo code!=''              -- '' for a manual outstanding check
    GLBank code @account
    CheckNo code!=''           -- '' for an unnumbered check
    ChkDate date
    Payee text
    Amount money!=0
    BankID int!
    Period period              -- 000000 marks a manual check
    Date_Prepared date
    Encoder code
    Posted flag!=0
    Cancelled flag!=0
    CancelledBy code
    CancelledDate datetime
    CancelReason text
    Transfer code(1)           -- A: handed to the cashier
    Date_Transfer date
    Released flag!=0
    Date_Cleared date          -- Null: outstanding
    Date_Adjusted date         -- void or stale date
    Batch code                 -- adjusting JV batch or AP voucher
    AdjustedBy code
    AdjustBook code            -- JV void, AP stale
  )", R"(
    UK(BankID, CheckNo) where CheckNo <> '' AND Cancelled = 0
    IX(CVNo)
    IX(GLBank, Period)
    IX(BankID, Date_Transfer)
    IX(Date_Cleared)
  )");
  // CVNo is a number within the book CVSeries names, so a lookup needs both. No unique key is
  // declared: a join through this table can repeat a voucher's row.
  s.tables << table(QStringLiteral("APCDB"), R"(
    CVNo code!
    CVSeries code!='CD'        -- paying book: CD, or JV, AR, CR for batches
    APVoucher code!
    Amount money!=0
    ACCT code @account
    SeqNo int!=0
  )", R"(
    IX(CVSeries, CVNo)
    IX(APVoucher)
  )");
  // A voucher may have several rows. VENDORID and TaxCODE may be blank: withholdingEventsSql then
  // takes the document's payee and that payee's ATC.
  s.tables << table(QStringLiteral("WTAX"), R"(
    CVNO code!
    ROWID int!=0
    GROSS money!=0
    RATE rate4!=0              -- percent
    WHELD money!=0
    VENDORID code
    TaxCODE code
    VATRATE rate4!=0           -- percent
    VAT money!=0
    INRATE rate4!=0            -- percent
    INCENTIVES money!=0
  )", R"(
    IX(CVNO)
    IX(VENDORID)
    IX(TaxCODE)
  )");
  // Rows of one certificate print run, kept apart by the run's key.
  s.tables << table(QStringLiteral("PRINT_2307"), R"(
    BatchKey code!
    SeqNo int!
    CVNo code
    VendorID code
    PayeeName text
    PayeeTIN code
    PayeeAddress text
    PayeeZip code
    TaxCode code
    TaxDesc text
    PeriodFrom date
    PeriodTo date
    Month1Amount money
    Month2Amount money
    Month3Amount money
    TotalAmount money
    TaxWithheld money
  )", "PK(BatchKey, SeqNo)");
  // Own vouchers of paying documents (batches, debit memos) not backed by AP.
  s.tables << table(QStringLiteral("Vouchers"), R"(
    Voucher code!
    Source code
    DocNum code
    VendorID code
    VoucherDate date
  )", R"(
    PK(Voucher)
    IX(VendorID)
  )");
  // BankID is in the key because two banks may use the same check number, and CVNo because a
  // cancelled check's number may be issued again under another voucher.
  s.tables << table(QStringLiteral("CheckOR"), R"(
    CVNo code!
    CheckNo code!
    BankID int!
    ORNo code
    ORDate date                -- Null: not released
    Receivedby text
  )", "PK(CVNo, CheckNo, BankID)");
  s.tables << table(QStringLiteral("TempOutstanding"), R"(
    CHECKNO code
    PAYEE text
    Amount money
    CHKDATE date
    CVNo code
    APVOUCHER code
  )");
  // The list takes a copy, so a table added to s after this line would be lost.
  steps << s;
}

}  // namespace orv::schema::detail
