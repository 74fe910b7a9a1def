// Payables: voucher headers and lines, supplier documents, withholding and
// advances of vouchers, other payables and the payable ledger of vouchers.
#include <QDebug>

#include "database/PayablesLines.h"
#include "payables/data/PayablesData.h"
#include "payables/data/VoucherBalances.h"

namespace orv::schema::detail {

void appendPayableSteps(QList<Step>& steps) {
  Step s;
  s.version = 40;
  s.title = QStringLiteral("Accounts payable vouchers");
  // Vouchers, credit memos ("CM…"), professional-fee and staled-check vouchers.
  s.tables << table(QStringLiteral("AP"), R"(
    Voucher code!
    VendorID code
    VoucherDate date
    TermsID int
    Terms text
    DueDate date
    Particular text
    Amount money!=0            -- negative on a credit memo
    Payee text
    Period period
    Encoder code
    Trade flag!=0              -- payable in the settings' AP account
    APType int!=0              -- 0: none or compound entry
    Others flag!=0
    Acct code @account         -- '' means the settings' AP account
    FromRR flag!=0
    Dept code                  -- voucher's department (from receipts)
    Reference code             -- voucher a credit memo is against
    TransDate datetime         -- entry time, kept on replace
    ApprovedBy code
    ApprovedDate datetime
    Posted flag!=0
    PostedBy code
    PostedDate datetime
    Cancelled flag!=0
    Paid flag!=0
    Date_Adjusted date
    BATCH code                 -- adjusting JV batch
  )", R"(
    PK(Voucher)
    IX(Period)
    IX(VendorID, Posted, Cancelled)
    IX(VoucherDate)
    IX(BATCH)
    IX(Reference)
  )");
  s.tables << table(QStringLiteral("AP2"), R"(
    Voucher code!
    PrintVoucher code
    Division code!=''
    APYear year
    APMonth code(2)
    APSeries code
  )", R"(
    PK(Voucher)
    UK(PrintVoucher) where PrintVoucher <> ''
  )");
  s.tables << table(QStringLiteral("APDT"), R"(
    Voucher code!
    SeqNo int!
    Code code @account
    Dept code
    Description text
    Debit money!=0
    Credit money!=0
    Period period
  )", R"(
    PK(Voucher, SeqNo)
    IX(Period, Code)
  )");
  // Source "AP" rows belong to payables vouchers, "CD" rows to check vouchers
  // and debit memos, whose numbers may equal a voucher's.
  s.tables << table(QStringLiteral("INVOICE"), R"(
    APVoucher code!
    VendorID code
    Invoice code(40)
    PO code
    RR code
    InvDate date
    Amount money!=0            -- VAT inclusive; negative on an advance row
    Period period
    SeqNo int!
    Source code!='AP'
    RecordNumber int
    FGAmount money!=0
    FGRecordNumber int
    AmountDiscount money!=0
    AmountVAT money!=0
    AmountDiscountRR money!=0
    AmountRR money!=0
    SourceType code!='IN'      -- IN inventory, FA fixed asset
    VatRate rate4!=0           -- percent
    ClassificationID code
    InvCode code @account
    CstCtr code
  )", R"(
    PK(APVoucher, Source, SeqNo)
    IX(VendorID, Invoice)
    IX(RR)
    IX(RecordNumber)
  )");
  s.tables << table(QStringLiteral("APWTAX"), R"(
    Voucher code!
    SeqNo int!                 -- the invoice row
    TaxCode code
    Gross money!=0
    TaxRate rate6!=0           -- a fraction: 0.01
    Amount money!=0
    SSS money
    Medicare money
  )", R"(
    PK(Voucher, SeqNo)
    IX(TaxCode)
  )");
  s.tables << table(QStringLiteral("ADVANCES"), R"(
    CVNo code!                 -- paying document of the advance
    Voucher code!
    Amount money
    SeqNo int!
    Code code @account
    DocSource code
  )", R"(
    PK(Voucher, SeqNo)
    IX(CVNo)
  )");
  // Open items paid by other-payables vouchers.
  s.tables << table(QStringLiteral("APOTHERS"), R"(
    VOUCHER code!
    SEQNO int!
    ACCT code @account
    BATCHTYPE code
    BATCHNUM code
    BATCHDATE date
    DEBIT money!=0
    CREDIT money!=0
  )", R"(
    PK(VOUCHER, SEQNO)
    IX(ACCT, BATCHTYPE, BATCHNUM)
  )");
  s.tables << table(QStringLiteral("VAT"), R"(
    VOUCHER code!
    ROWID int!=0
    GROSS money!=0
    VRATE rate4!=0             -- percent
    VAT money!=0
  )", "PK(VOUCHER)");
  // The payable ledger of each voucher: "BB" beginning balances and the
  // lines of the documents that raise or settle it.
  s.tables << table(QStringLiteral("VouchersPayable"), R"(
    Voucher code!
    ReportDate date!
    Source code!
    SeqNo int!
    Document code
    Particulars text
    Debit money!=0             -- lowers the payable
    Credit money!=0            -- raises the payable
    Acct code @account
  )", R"(
    PK(Voucher, Source, SeqNo)
    IX(Voucher, ReportDate)
  )");
  steps << s;

  // The pending list, the advances of a payee and the links of a voucher.
  Step lists;
  lists.version = 126;
  lists.title = QStringLiteral("Voucher list and advances indexes");
  lists.addIndexes << qMakePair(QStringLiteral("AP"), Index{QString(), {QStringLiteral("FromRR"), QStringLiteral("Posted"),
                                                                         QStringLiteral("Cancelled")}, false, QString()});
  lists.addIndexes << qMakePair(QStringLiteral("CDBDT"),
                                Index{QString(), {QStringLiteral("Code"), QStringLiteral("CVNo")}, false, QString()});
  lists.addIndexes << qMakePair(QStringLiteral("CDB"),
                                Index{QString(), {QStringLiteral("VendorID"), QStringLiteral("Cancelled")}, false, QString()});
  lists.addIndexes << qMakePair(QStringLiteral("APCDB"),
                                Index{QString(), {QStringLiteral("APVoucher"), QStringLiteral("CVSeries"), QStringLiteral("CVNo")},
                                      false, QString()});
  steps << lists;
}

// The voucher entry form: a version on each voucher header, so that a save
// of a voucher someone changed since it was loaded is refused; the index of
// the purchase-order check (sp_Load_PO) and of the invoice check across
// payees.
void appendVoucherEntrySteps(QList<Step>& steps) {
  Step s;
  s.version = 127;
  s.title = QStringLiteral("Payables voucher entry");
  Column version;
  version.name = QStringLiteral("RowVersion");
  version.type = Type::Int;
  version.notNull = true;
  version.defaultSql = QStringLiteral("0");
  s.addColumns << qMakePair(QStringLiteral("AP"), version);
  auto index = [](QStringList columns) {
    Index ix;
    ix.columns = std::move(columns);
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("INVOICE"), index({QStringLiteral("VendorID"), QStringLiteral("PO")}))
               << qMakePair(QStringLiteral("INVOICE"), index({QStringLiteral("Invoice")}));
  steps << s;

  // Finding a voucher by its printed number: the unique index covers only
  // the non-empty numbers, which neither engine can use for a number bound
  // as a value (SQLite never, PostgreSQL not in a prepared statement's
  // generic plan), so the save's check that a printed number is free and the
  // reopening by printed number read the whole table.
  Step printed;
  printed.version = 128;
  printed.title = QStringLiteral("Printed voucher number look-up");
  printed.addIndexes << qMakePair(QStringLiteral("AP2"), index({QStringLiteral("PrintVoucher")}));
  steps << printed;

  // Every line a voucher saves makes an entry in each index of its table,
  // and on PostgreSQL each entry compares citext keys (both sides folded to
  // lower case) all the way down the index. Three indexes no statement
  // needs: APDT (Code) is the first column of APDT (Code, Period) and
  // APDT (Code, Voucher), which serve every look-up by account (the use
  // checks, the ledger lines by account); nothing reads INVOICE by its
  // receipt (RR) or its receipt record (RecordNumber) alone: the receipt
  // links go through the inventory's own tables, and the supplier documents
  // are read by voucher, payee, invoice or purchase order.
  Step lean;
  lean.version = 901;
  lean.title = QStringLiteral("Voucher lines without unread indexes");
  lean.dropIndexes << qMakePair(QStringLiteral("APDT"), QStringLiteral("ix_apdt_code"))
                   << qMakePair(QStringLiteral("INVOICE"), QStringLiteral("ix_invoice_rr"))
                   << qMakePair(QStringLiteral("INVOICE"), QStringLiteral("ix_invoice_recordnumber"));
  steps << lean;

  // A voucher is trade exactly when its payables account is the settings'
  // one: the AP schedule's Trade and Non-Trade prints read the flag and
  // total by account. Flags saved otherwise (every professional-fee voucher
  // as trade, other payables by their lines) follow the account again.
  // Credit memos keep theirs: it comes from their lines.
  Step trade;
  trade.version = 903;
  trade.title = QStringLiteral("Trade flags from the vouchers' payables accounts");
  trade.apply = [](db::Connection& c) {
    const QString isTrade =
        QStringLiteral("CASE WHEN %1 = (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1) THEN 1 ELSE 0 END")
            .arg(database::voucherAccountSql(QStringLiteral("AP")));
    c.Execute(QStringLiteral("UPDATE AP SET Trade = %1 WHERE Voucher NOT LIKE 'CM%' AND Trade <> %1"
                             " AND EXISTS (SELECT 1 FROM SYS s WHERE s.SysID = 1 AND COALESCE(s.APAcct, '') <> '')")
                  .arg(isTrade));
  };
  steps << trade;

  // A credit memo is on the payables account its journal moves, trade
  // exactly when that is the settings' one; memos were saved on the
  // settings' account whatever their lines, and trade only by a line there.
  // A memo whose lines move two payables accounts is left as it is and
  // named in the log for the accountant to correct.
  Step memos;
  memos.version = 904;
  memos.title = QStringLiteral("Credit memos on the payables account of their lines");
  memos.apply = [](db::Connection& c) {
    const QString moved = QStringLiteral(
                              "FROM APDT md WHERE md.Voucher = AP.Voucher AND (md.Debit <> 0 OR md.Credit <> 0)"
                              " AND md.Code IN (%1)")
                              .arg(database::payablesLineAccountsSql());
    const QString one = QStringLiteral("(SELECT MIN(md.Code) %1)").arg(moved);
    const QString count = QStringLiteral("(SELECT COUNT(DISTINCT md.Code) %1)").arg(moved);
    c.Execute(QStringLiteral("UPDATE AP SET Acct = %1,"
                             " Trade = CASE WHEN %1 = (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1) THEN 1 ELSE 0 END"
                             " WHERE Voucher LIKE 'CM%' AND %2 = 1")
                  .arg(one, count));
    QStringList twice;
    for (auto r = c.OpenRecordset(
             QStringLiteral("SELECT Voucher FROM AP WHERE Voucher LIKE 'CM%' AND %1 > 1 ORDER BY Voucher").arg(count));
         !r.Eof(); r.MoveNext())
      twice << r.Text(0).trimmed();
    if (!twice.isEmpty())
      qWarning().noquote() << "Credit memos whose lines move two payables accounts, left on their account:"
                           << twice.join(QStringLiteral(", "));
  };
  steps << memos;
}

// The AP book's reports: the approved vouchers by approval day, the lines of
// one account, and a payee's vouchers by date; the credits list's sums.
void appendAPReportSteps(QList<Step>& steps) {
  Step s;
  s.version = 133;
  s.title = QStringLiteral("AP report indexes");
  auto index = [](QStringList columns) {
    Index ix;
    ix.columns = std::move(columns);
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("AP"), index({QStringLiteral("ApprovedDate")}))
               << qMakePair(QStringLiteral("AP"), index({QStringLiteral("VendorID"), QStringLiteral("VoucherDate")}))
               << qMakePair(QStringLiteral("APDT"), index({QStringLiteral("Code"), QStringLiteral("Voucher")}));
  steps << s;

  // The credits list sums every check voucher's lines on the payables
  // account and every link it made: with the amounts in the indexes, neither
  // sum reads the tables.
  Step credits;
  credits.version = 134;
  credits.title = QStringLiteral("Credits list covering indexes");
  credits.addIndexes << qMakePair(QStringLiteral("CDBDT"), index({QStringLiteral("Code"), QStringLiteral("CVNo"),
                                                                  QStringLiteral("Debit"), QStringLiteral("Credit")}))
                     << qMakePair(QStringLiteral("APCDB"), index({QStringLiteral("CVSeries"), QStringLiteral("CVNo"),
                                                                  QStringLiteral("Amount")}));
  steps << credits;

  // Each check voucher's open amount kept in its header (VoucherBalances.h),
  // worked out here for the vouchers on file; the few open ones found
  // through an index of them alone.
  Step open;
  open.version = 900;
  open.title = QStringLiteral("Check vouchers' open amounts");
  Column amount;
  amount.name = QStringLiteral("APOpen");
  amount.type = Type::Money;
  amount.notNull = true;
  amount.defaultSql = QStringLiteral("0");
  Column account;
  account.name = QStringLiteral("APOpenAcct");
  account.type = Type::Code;
  account.width = 15;
  open.addColumns << qMakePair(QStringLiteral("CDB"), amount) << qMakePair(QStringLiteral("SYS"), account);
  Index openOnes;
  openOnes.columns = QStringList{QStringLiteral("CVDate"), QStringLiteral("CVNo")};
  openOnes.where = QStringLiteral("APOpen <> 0");
  open.addIndexes << qMakePair(QStringLiteral("CDB"), openOnes);
  open.apply = [](db::Connection& c) { database::refreshAllCDOpenAmounts(c); };
  steps << open;

  // The open amounts once counted every link of a document against the
  // account, whichever account the voucher it paid is on: worked out again.
  Step reopen;
  reopen.version = 902;
  reopen.title = QStringLiteral("Check vouchers' open amounts by the account of each link");
  reopen.apply = [](db::Connection& c) { database::refreshAllCDOpenAmounts(c); };
  steps << reopen;
}

}  // namespace orv::schema::detail
