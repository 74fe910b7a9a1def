// The journal books (JV, AR, CR): batch headers and lines of one shape each,
// printed JV numbers, beginning balances and the daily charge and collection
// lines of the hospital's uploads.
#include "books/journal/data/JournalData.h"

namespace orv::schema::detail {
namespace {

// The three books share one column set so that book-generic SQL runs on any.
const char* const kBatchHeader = R"(
    Batch code!
    BatchDate date
    BatchType code             -- JV, YE, SC, AR, CR or the upload kind
    Debits money!=0
    Credits money!=0
    Total money!=0
    Period period
    Particular text
    Encoder code
    Posted flag!=0
    PostedBy code
    PostedDate datetime
    Cancelled flag!=0
    TransDate datetime         -- entry time, kept on update
)";
// Batch is unique only within one table. The same key text serves JV, AR and CRB separately, so a
// batch code may occur in more than one book.
const char* const kBatchHeaderKeys = R"(
    PK(Batch)
    IX(Period, Posted)
    IX(BatchDate, BatchType)
    IX(TransDate)
)";
// Period and BatchDate repeat what the header holds, so an account's lines in a month can be found
// through the (Period, Code) index without joining the header.
const char* const kBatchLines = R"(
    Batch code!
    SeqNo int!
    Period period
    Code code @account
    Dept code
    BatchDate date
    Description text
    Debit money!=0
    Credit money!=0
    SubCode code               -- payee of an AP-account line
    Voucher code               -- payables voucher of an AP line
)";
const char* const kBatchLineKeys = R"(
    PK(Batch, SeqNo)
    IX(Period, Code)
)";
// Amount has no sign, so a reader must take the direction from Side. Equal debit and credit count
// as C.
const char* const kDailyLines = R"(
    Batch code!
    RefNum code
    Period period
    Code code @account
    DatePosted date
    TransDate date
    Side code(1)               -- D when debit > credit, else C
    DRCR code(1)
    DrCode code @account
    CrCode code @account
    Amount money!=0            -- never negative
    GLGroup code
)";
// Neither index is unique and there is no primary key, so one batch may hold several rows with the
// same RefNum and account.
const char* const kDailyLineKeys = R"(
    IX(Batch)
    IX(Period, Code)
)";

}  // namespace

// Gathers all the tables into one step of version 30 and appends it to the caller's list at the
// end.
void appendJournalSteps(QList<Step>& steps) {
  Step s;
  s.version = 30;
  s.title = QStringLiteral("Journal books and batch entry");
  // The third book's tables are CRB and CRBDT while its batch type is CR, so a table name cannot
  // be built from the type alone.
  for (const char* book : {"JV", "AR", "CRB"})
    s.tables << table(QString::fromLatin1(book), kBatchHeader, kBatchHeaderKeys);
  for (const char* book : {"JVDT", "ARDT", "CRBDT"})
    s.tables << table(QString::fromLatin1(book), kBatchLines, kBatchLineKeys);
  // The unique key covers only rows with a printed number. Many JVs can wait without one, but no
  // two can share one.
  s.tables << table(QStringLiteral("JV2"), R"(
    Batch code!
    PrintJVBatch code
    Division code!=''
    JVYear year
    JVMonth code(2)
    JVSeries code
  )", R"(
    PK(Batch)
    UK(PrintJVBatch) where PrintJVBatch <> ''
  )");
  // Code is part of the key, so a forwarded balance can stand beside an entered one for the same
  // year and account.
  s.tables << table(QStringLiteral("BegBalance"), R"(
    Year year!
    Acct code! @account
    Code code!=''              -- origin: '' entered, FB forwarded
    Debit money!=0
    Credit money!=0
  )", "PK(Year, Acct, Code)");
  // Dept is in the key, so an account may have one row per department for each book and month.
  s.tables << table(QStringLiteral("BEGBALDT"), R"(
    Year year
    Period period!
    BatchType code!            -- the book: AP, CD, CR, AR, JV
    Acct code! @account
    Dept code!=''
    Debit money!=0
    Credit money!=0
  )", R"(
    PK(Period, BatchType, Acct, Dept)
    IX(Year)
  )");
  s.tables << table(QStringLiteral("tbDailyCharges"), kDailyLines, kDailyLineKeys);
  s.tables << table(QStringLiteral("tbDailyCollection"), kDailyLines, kDailyLineKeys);
  // Hospital transactions taken into a batch; a deleted batch frees them.
  s.tables << table(QStringLiteral("tbAcctgLink"), R"(
    LinkID identity
    UploadKind code
    TransDate date
    RefNum code
    IDNum code
    Amount money
    BATCHNO code               -- Null: not taken
    STATUS code                -- P: posted into a batch
  )", R"(
    IX(BATCHNO)
    IX(UploadKind, TransDate)
  )");
  steps << s;
}

}  // namespace orv::schema::detail
