// Bank accounts, monthly reconciliations and the clearing dates of bank
// transactions other than checks.
#include "bank/data/BankData.h"
#include "bank/data/BankRecon.h"
#include "database/BankLines.h"

namespace orv::schema::detail {
namespace {

View bankView(const char* name, const char* sql) {
  View v;
  v.name = QString::fromLatin1(name);
  v.sql = QString::fromUtf8(sql).simplified();
  return v;
}

// The ledger lines of every book and the bank transactions read from them.
void appendBankTransactionViews(QList<Step>& steps) {
  Step s;
  s.version = 1701;
  s.title = QStringLiteral("Ledger lines and bank transactions");
  // The lines of the live documents of every book, each with its book, its
  // document's period, number and date, and whether the document is posted.
  s.views << bankView("vwLedgerLines", R"(
    SELECT 'JV' AS Book, H.Period, H.Batch AS DocNo, H.BatchDate AS DocDate, L.SeqNo, L.Code, L.Dept, L.SubCode,
           L.Description, L.Debit, L.Credit, H.Posted
    FROM JV H JOIN JVDT L ON L.Batch = H.Batch WHERE H.Cancelled = 0
    UNION ALL
    SELECT 'AR', H.Period, H.Batch, H.BatchDate, L.SeqNo, L.Code, L.Dept, L.SubCode, L.Description, L.Debit,
           L.Credit, H.Posted
    FROM AR H JOIN ARDT L ON L.Batch = H.Batch WHERE H.Cancelled = 0
    UNION ALL
    SELECT 'CR', H.Period, H.Batch, H.BatchDate, L.SeqNo, L.Code, L.Dept, L.SubCode, L.Description, L.Debit,
           L.Credit, H.Posted
    FROM CRB H JOIN CRBDT L ON L.Batch = H.Batch WHERE H.Cancelled = 0
    UNION ALL
    SELECT 'CD', H.Period, H.CVNo, H.CVDate, L.SeqNo, L.Code, L.Dept, H.VendorID, L.Description, L.Debit,
           L.Credit, H.Posted
    FROM CDB H JOIN CDBDT L ON L.CVNo = H.CVNo WHERE H.Cancelled = 0
    UNION ALL
    SELECT 'AP', H.Period, H.Voucher, H.VoucherDate, L.SeqNo, L.Code, L.Dept, H.VendorID, L.Description, L.Debit,
           L.Credit, H.Posted
    FROM AP H JOIN APDT L ON L.Voucher = H.Voucher WHERE H.Cancelled = 0)");
  // The bank transactions of every account: its ledger lines, where the
  // credit of a check voucher on the account of its (uncancelled) check is
  // the check itself ("CHECK", cleared in CHECKS), and every other line
  // clears through BankClearing. The line that a voided or staled check's
  // adjusting document (CHECKS.Batch in the book CHECKS.AdjustBook) puts on
  // the check's account only reverses the check: it is no bank transaction.
  s.views << bankView("vwBankTransactions", R"(
    SELECT L.Code AS Acct,
           CASE WHEN K.CheckID IS NULL THEN L.Book ELSE 'CHECK' END AS DocSource,
           CASE WHEN K.CheckID IS NULL THEN L.DocNo ELSE K.CheckNo END AS DocNum,
           L.DocNo AS OrigDocNum, L.SeqNo, L.DocDate,
           CASE WHEN K.CheckID IS NULL THEN L.Description ELSE K.Payee END AS Particular,
           L.Debit, L.Credit,
           CASE WHEN K.CheckID IS NULL THEN C.Date_Cleared ELSE K.Date_Cleared END AS Date_Cleared,
           COALESCE(K.BankID, (SELECT MIN(B.BankID) FROM BANK B WHERE B.Acct = L.Code)) AS BankID,
           L.Book, L.Period, L.Posted, K.CheckID
    FROM vwLedgerLines L
    LEFT JOIN CHECKS K ON L.Book = 'CD' AND L.Credit > 0 AND K.CVNo = L.DocNo AND K.GLBank = L.Code
                      AND K.Cancelled = 0
    LEFT JOIN BankClearing C ON K.CheckID IS NULL AND C.DocSource = L.Book AND C.DocNum = L.DocNo
                            AND C.SeqNo = L.SeqNo
    WHERE NOT EXISTS (SELECT 1 FROM CHECKS A WHERE A.Batch = L.DocNo AND A.AdjustBook = L.Book
                      AND A.GLBank = L.Code AND A.Date_Adjusted IS NOT NULL))");
  // An account's lines in every book, and a check's adjusting document.
  for (const char* lines : {"JVDT", "ARDT", "CRBDT", "CDBDT", "APDT"})
    s.addIndexes << qMakePair(QString::fromLatin1(lines),
                              Index{QString(), {QStringLiteral("Code"), QStringLiteral("Period")}, false, QString()});
  s.addIndexes << qMakePair(QStringLiteral("CHECKS"), Index{QString(), {QStringLiteral("Batch")}, false, QString()});
  s.addIndexes << qMakePair(QStringLiteral("CHECKS"),
                            Index{QString(), {QStringLiteral("GLBank"), QStringLiteral("Date_Cleared")}, false, QString()});
  steps << s;
}

// A column added to the clearing rows (nullable).
Column clearingColumn(const char* name, Type type) {
  Column column;
  column.name = QString::fromLatin1(name);
  column.type = type;
  return column;
}

// The bank transactions other than checks read from their clearing rows:
// every line on a bank's account has one (database/BankLines.h), so an
// account's open items are a range of BankClearing by account and clearing
// date. The rows are those of vwBankTransactions with DocSource <> 'CHECK'.
//
// Each row's line, its document and the checks are looked up by key for the
// few rows read. PostgreSQL would otherwise hash whole tables of lines,
// documents and checks (its costs favour a scan over thousands of index
// probes), so there the line and its document are a lateral sub-query it
// cannot flatten (OFFSET 0), and the checks' tests are sub-queries of one
// row (LIMIT 1), which it runs for each row by their indexes. Each book's
// arm is bank::recon::clearingLinesArm, which the open-item lists also use.
QString bankClearingLinesSql(bool postgres) {
  QStringList arms;
  for (const database::LedgerBook& b : database::ledgerBooks()) arms << bank::recon::clearingLinesArm(b, postgres);
  return arms.join(QStringLiteral(" UNION ALL "));
}

}  // namespace

void appendBankSteps(QList<Step>& steps) {
  Step s;
  s.version = 70;
  s.title = QStringLiteral("Banks and reconciliation");
  s.tables << table(QStringLiteral("BANK"), R"(
    BankID int!
    Description text
    Acct code @account         -- GL cash account
    Status code(1)!='A'
    ChkReportName code         -- '' means the standard check layout
    CheckNo int                -- next check number
  )", R"(
    PK(BankID)
    IX(Acct)
    IX(Status, Description)
  )");
  s.tables << table(QStringLiteral("BANKRECON"), R"(
    Period period!
    GLBank code! @account
    BalancePerBook money!=0
    BalancePerBank money!=0
    OutstandingCheck money!=0
    DepositInTransit money!=0
    PreviousBalancePerBook money!=0
    Disbursements money!=0
    Adjustments money!=0
    ReportDate date
    LastEdited datetime
    LastEditedBy code
  )", "PK(Period, GLBank)");
  s.tables << table(QStringLiteral("BANKRECONDT"), R"(
    Period period!
    GLBank code! @account
    SeqNo int!
    Batch code
    Amount money!=0            -- signed adjustment of the book balance
    ReportDate date
    Particulars text
  )", "PK(Period, GLBank, SeqNo)");
  s.tables << table(QStringLiteral("BankClearing"), R"(
    DocSource code!
    DocNum code!
    SeqNo int!
    Date_Cleared date
  )", "PK(DocSource, DocNum, SeqNo)");
  steps << s;

  // Check numbers looked up across banks, and a bank's checks by number,
  // cancelled ones included (the unique index leaves those out).
  Step checks;
  checks.version = 121;
  checks.title = QStringLiteral("Check number indexes");
  checks.addIndexes << qMakePair(QStringLiteral("CHECKS"), Index{QString(), {QStringLiteral("CheckNo")}, false, QString()});
  checks.addIndexes << qMakePair(QStringLiteral("CHECKS"),
                                 Index{QString(), {QStringLiteral("BankID"), QStringLiteral("CheckNo")}, false, QString()});
  steps << checks;

  // The change counters of the banks, the deposit banks and the
  // reconciliations: each save adds one, so a save of a record another user
  // saved since it was loaded is refused.
  Step versions;
  versions.version = 1700;
  versions.title = QStringLiteral("Change counters of banks, deposit banks and reconciliations");
  Column rowVersion;
  rowVersion.name = QStringLiteral("RowVersion");
  rowVersion.type = Type::Int;
  rowVersion.notNull = true;
  rowVersion.defaultSql = QStringLiteral("0");
  for (const char* t : {"BANK", "BUILD_FILE.tbCoBank", "BANKRECON"})
    versions.addColumns << qMakePair(QString::fromLatin1(t), rowVersion);
  steps << versions;
  appendBankTransactionViews(steps);

  // A bank line's own check and a check's adjusting document, looked up by
  // document first: without them the bank transactions take every check of
  // the account for each line.
  Step lookups;
  lookups.version = 1702;
  lookups.title = QStringLiteral("Checks by voucher and by adjusting document");
  lookups.addIndexes << qMakePair(
      QStringLiteral("CHECKS"),
      Index{QString(), {QStringLiteral("CVNo"), QStringLiteral("GLBank"), QStringLiteral("Cancelled")}, false, QString()});
  lookups.addIndexes << qMakePair(
      QStringLiteral("CHECKS"),
      Index{QString(), {QStringLiteral("Batch"), QStringLiteral("AdjustBook"), QStringLiteral("GLBank")}, false, QString()});
  steps << lookups;

  // The voided and staled checks of an account (few): PostgreSQL builds the
  // bank transactions' "no adjusting document" test from them, and read
  // every check of the account for it without this index. And a clearing by
  // its book as text: the ledger lines name their book by a text constant,
  // which PostgreSQL compares with BankClearing.DocSource as text, so the
  // primary key (case-blind) never served a transaction's look-up, and each
  // clearing saved read the whole table.
  Step adjusted;
  adjusted.version = 1703;
  adjusted.title = QStringLiteral("Voided and staled checks by account; clearings by book as text");
  adjusted.addIndexes << qMakePair(
      QStringLiteral("CHECKS"), Index{QString(),
                                      {QStringLiteral("GLBank"), QStringLiteral("Batch"), QStringLiteral("AdjustBook")},
                                      false, QStringLiteral("Date_Adjusted IS NOT NULL")});
  Index byBookText{QString(), {QStringLiteral("DocNum"), QStringLiteral("SeqNo")}, false, QString()};
  byBookText.leading = QStringList{QStringLiteral("CAST(DocSource AS TEXT)")};
  adjusted.addIndexes << qMakePair(QStringLiteral("BankClearing"), byBookText);
  steps << adjusted;

  // A clearing row for every line on a bank's account, cleared or not, with
  // the account: the open items of a month are then read by account and
  // clearing date. Existing lines get theirs here; the writers of lines add
  // them from now on.
  Step open;
  open.version = 1704;
  open.title = QStringLiteral("Clearing rows of every bank line, by account");
  open.addColumns << qMakePair(QStringLiteral("BankClearing"), clearingColumn("Acct", Type::Code));
  open.addIndexes << qMakePair(
      QStringLiteral("BankClearing"),
      Index{QString(), {QStringLiteral("Acct"), QStringLiteral("DocSource"), QStringLiteral("Date_Cleared")}, false,
            QString()});
  // The same by the account as text: PostgreSQL compares the case-blind
  // column with a value bound as text so, and then the index above never
  // serves (each read of the open items scanned every clearing row).
  Index byAcctText{QString(), {QStringLiteral("DocSource"), QStringLiteral("Date_Cleared")}, false, QString()};
  byAcctText.leading = QStringList{QStringLiteral("CAST(Acct AS TEXT)")};
  open.addIndexes << qMakePair(QStringLiteral("BankClearing"), byAcctText);
  View lines;
  lines.name = QStringLiteral("vwBankClearingLines");
  lines.sql = bankClearingLinesSql(false);
  lines.postgresSql = bankClearingLinesSql(true);
  open.views << lines;
  // The rows themselves are added by the next step, which writes them with
  // the column it adds.
  steps << open;

  // Whether a clearing row's line is a credit: a check voucher's credit on
  // the account of its check is the check, so the open-item lists leave
  // those rows out by their voucher's checks before reading any line. The
  // rows of existing lines are added (and the column set) here.
  Step credits;
  credits.version = 1705;
  credits.title = QStringLiteral("Clearing rows know a credit line");
  credits.addColumns << qMakePair(QStringLiteral("BankClearing"), clearingColumn("CreditLine", Type::Int));
  credits.apply = [](db::Connection& c) { database::noteAccountBankLines(c); };
  steps << credits;
}

}  // namespace orv::schema::detail
