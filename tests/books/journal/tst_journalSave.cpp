#include <QtTest>
#include <mutex>
#include <thread>

#include "JournalFixture.h"
#include "TestMain.h"
#include "books/journal/data/JournalSave.h"
#include "platform/db/Procedures.h"

using namespace orv;
using namespace orv::test::journal;
using books::journal::BatchEntry;
using books::journal::SavedBatch;
using db::Params;

namespace {

const QString kChanged = QStringLiteral("Batch %1 was changed by another user. Close it and open it again.");

// The entry for an edit of a stored batch, as the form holds it when opened.
BatchEntry reopened(Fixture& f, BatchEntry e, const SavedBatch& s) {
  e.batch = s.batch;
  e.display = s.printed.isEmpty() ? s.batch : s.printed;
  e.printed = s.printed;
  e.year = s.year;
  e.month = s.month;
  e.series = s.series;
  e.rowVersion = books::journal::currentVersion(f.c(), e.book, s.batch);
  return e;
}

// The rows of a query as "a,b;c,d", amounts as "0.00".
QString rows(Fixture& f, const QString& sql, const Params& p) {
  static const QStringList money{QStringLiteral("Amount"), QStringLiteral("Debit"),   QStringLiteral("Credit"),
                                 QStringLiteral("Debits"), QStringLiteral("Credits"), QStringLiteral("Total")};
  QStringList out;
  auto rs = f.c().OpenRecordset(sql, p);
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList fields;
    for (int i = 0; i < rs.FieldNames().size(); ++i)
      fields << (money.contains(rs.FieldNames()[i], Qt::CaseInsensitive)
                     ? Currency::fromVariant(rs.Value(i), true).format()
                     : rs.Text(i));
    out << fields.join(u',');
  }
  return out.join(u';');
}

}  // namespace

class TestJournalSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void savesLinesDailyLinesAndHeader_data();
  void savesLinesDailyLinesAndHeader();
  void manyLinesAllStored();
  void numbers();
  void payablesLines();
  void overpayingWritesNothing();
  void storedLinesMustBalance();
  void cancelAndDelete();
  void ownVoucherPaidElsewhereStays();
  void failureWritesNothingAndTakesNoNumber();
  void editsAndClosedMonthOfOtherUsers();
  void concurrentNewBatchesGetDistinctNumbers();
  void amountsThatAreNoAmountsAreRefusedPlainly();
};

void TestJournalSave::savesLinesDailyLinesAndHeader_data() {
  QTest::addColumn<QString>("book");
  QTest::newRow("AR") << "AR";
  QTest::newRow("CR") << "CR";
  QTest::newRow("JV") << "JV";
}

// A line without an account is skipped and the others numbered without a
// gap; a line without amounts is stored as zeros (a "C" daily line);
// particulars with an apostrophe and SQL text are stored as typed.
void TestJournalSave::savesLinesDailyLinesAndHeader() {
  QFETCH(QString, book);
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  BatchEntry e = entry(book.toLatin1().constData(), day,
                       {line("1030", "250.00", "0"), line("", "0", "0"), line("4020", "0", "0"),
                        line("4030", "0", "250.00")});
  const SavedBatch s = books::journal::saveBatch(f.c(), e);
  // The demo's batches are 1 in each book and, in AR, 2: the uploaded daily
  // charges of the month's first day.
  QCOMPARE(s.batch, book == QLatin1String("AR") ? QStringLiteral("3") : QStringLiteral("2"));
  const database::JournalBook& b = *database::journalBook(book);
  QCOMPARE(rows(f, QStringLiteral("SELECT SeqNo, Code, Debit, Credit, Period FROM %1 WHERE Batch = ? ORDER BY SeqNo")
                       .arg(b.Detail()),
                Params{s.batch}),
           QStringLiteral("1,1030,250.00,0.00,%1;2,4020,0.00,0.00,%1;3,4030,0.00,250.00,%1").arg(day.toString("yyyyMM")));
  QCOMPARE(rows(f, QStringLiteral("SELECT Debits, Credits, Total, Posted, Cancelled, RowVersion, Particular, Encoder "
                                  "FROM %1 WHERE Batch = ?").arg(b.Header()),
                Params{s.batch}),
           QStringLiteral("250.00,250.00,250.00,0,0,1,") + e.particular + QStringLiteral(",E0002"));
  if (book == QLatin1String("JV")) {
    QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV2 WHERE Batch = ? AND PrintJVBatch = ?"),
                     Params{s.batch, s.printed}),
             1);
    return;
  }
  QCOMPARE(rows(f, QStringLiteral("SELECT RefNum, Code, Side, DRCR, DrCode, CrCode, Amount, GLGroup FROM %1 "
                                  "WHERE Batch = ? ORDER BY Code").arg(b.Daily()),
                Params{s.batch}),
           QStringLiteral("%1,1030,D,D,1030,,250.00,REC;%1,4020,C,C,,4020,0.00,REV;%1,4030,C,C,,4030,250.00,REV")
               .arg(book + s.batch));
}

// Lines go in by the hundred: a batch of 230 lines (two full hundreds and a
// part) keeps every line, in order, with its daily line and GL group.
void TestJournalSave::manyLinesAllStored() {
  Fixture f;
  QList<database::BatchLine> lines;
  for (int i = 0; i < 230; ++i) lines << (i % 2 ? line("4020", "0", "1.25") : line("1030", "1.25", "0"));
  const SavedBatch s = books::journal::saveBatch(f.c(), entry("AR", test::TestDatabase::demoDate(), lines));
  QCOMPARE(rows(f, QStringLiteral("SELECT count(*), min(SeqNo), max(SeqNo), count(DISTINCT SeqNo) FROM ARDT WHERE Batch = ?"),
                Params{s.batch}),
           QStringLiteral("230,1,230,230"));
  QCOMPARE(rows(f, QStringLiteral("SELECT Code FROM ARDT WHERE Batch = ? AND SeqNo IN (100, 101, 201, 230) ORDER BY SeqNo"),
                Params{s.batch}),
           QStringLiteral("4020;1030;1030;4020"));
  QCOMPARE(rows(f, QStringLiteral("SELECT GLGroup, Side, count(*) FROM tbDailyCharges WHERE Batch = ? "
                                  "GROUP BY GLGroup, Side ORDER BY GLGroup"),
                Params{s.batch}),
           QStringLiteral("REC,D,115;REV,C,115"));
  QCOMPARE(rows(f, QStringLiteral("SELECT Debits, Credits FROM AR WHERE Batch = ?"), Params{s.batch}),
           QStringLiteral("143.75,143.75"));
}

// New AR and CR batches draw their book's number; a JV batch also a printed
// number (from the template, or the prefix and its number); an edit keeps
// every number; a JV batch stored without a printed number keeps its batch
// number and draws only the printed one.
void TestJournalSave::numbers() {
  const QDate day(2026, 4, 15);  // a month without the demo's batches
  {
    Fixture f(parameter("USEPRINTJVBATCH", "Y") + parameter("PRINTJVBATCHFORMAT", "JV-YYYY-MM-###"));
    const auto lines = QList<database::BatchLine>{line("1030", "10", "0"), line("4020", "0", "10")};
    const SavedBatch jv = books::journal::saveBatch(f.c(), entry("JV", day, lines));
    QCOMPARE(QStringList({jv.batch, jv.printed, jv.year, jv.month, jv.series}).join(u'|'),
             QStringLiteral("2|JV-2026-04-001|2026|04|001"));
    const SavedBatch again = books::journal::saveBatch(f.c(), reopened(f, entry("JV", day, lines), jv));
    QCOMPARE(QStringList({again.batch, again.printed, again.series}).join(u'|'),
             QStringLiteral("2|JV-2026-04-001|001"));
    QCOMPARE(f.count(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = '2'")), 2);
    QCOMPARE(books::journal::saveBatch(f.c(), entry("JV", day, lines)).printed, QStringLiteral("JV-2026-04-002"));
    QCOMPARE(books::journal::saveBatch(f.c(), entry("AR", day, lines)).batch, QStringLiteral("3"));  // after the upload's
    QCOMPARE(books::journal::saveBatch(f.c(), entry("CR", day, lines)).batch, QStringLiteral("2"));

    // A batch whose printed number went missing keeps its number.
    f.c().Execute(QStringLiteral("DELETE FROM JV2 WHERE Batch = '2'"));
    SavedBatch lost = jv;
    lost.printed.clear();
    lost.year.clear();
    lost.month.clear();
    lost.series.clear();
    const SavedBatch mended = books::journal::saveBatch(f.c(), reopened(f, entry("JV", day, lines), lost));
    QCOMPARE(QStringList({mended.batch, mended.printed}).join(u'|'), QStringLiteral("2|JV-2026-04-003"));
    QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV WHERE Batch NOT LIKE 'BC-%' AND Batch NOT LIKE 'ACR-%' AND Batch NOT LIKE 'DP-%' AND Batch NOT LIKE 'RA-%'")), 3);
    QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV2 WHERE Batch = '2'")), 1);
  }
  {
    Fixture f(parameter("JVPREFIX", "J-YY-"));
    const SavedBatch jv = books::journal::saveBatch(
        f.c(), entry("JV", day, {line("1030", "10", "0"), line("4020", "0", "10")}));
    QCOMPARE(QStringList({jv.batch, jv.printed, jv.series}).join(u'|'), QStringLiteral("2|J-26-2|2"));
  }
}

// A payables line names the voucher it pays; one that names none (new or
// edited batch alike) pays the batch's own voucher, which the batch
// registers. The entry form reads the voucher back per line.
void TestJournalSave::payablesLines() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  f.apVoucher(QStringLiteral("V100"), 1000, day);
  const SavedBatch jv = books::journal::saveBatch(
      f.c(), entry("JV", day, {line("2010", "400", "0", "", "V100"), line("1021", "0", "400")}));
  QCOMPARE(rows(f, QStringLiteral("SELECT APVoucher, Amount, ACCT, SeqNo FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV'"),
                Params{jv.batch}),
           QStringLiteral("V100,400.00,2010,1"));
  QCOMPARE(f.c().Call(QStringLiteral("sp_GetAPVPaid"), {QStringLiteral("V100")}).Money(0), Currency(400));

  const SavedBatch ar = books::journal::saveBatch(
      f.c(), entry("AR", day, {line("1030", "300", "0"), line("2010", "0", "300")}));
  const QString own = QStringLiteral("AR") + ar.batch;
  QCOMPARE(rows(f, QStringLiteral("SELECT APVoucher, Amount, SeqNo FROM APCDB WHERE CVNo = ? AND CVSeries = 'AR'"),
                Params{ar.batch}),
           own + QStringLiteral(",-300.00,2"));
  QCOMPARE(rows(f, QStringLiteral("SELECT Source, DocNum, VendorID FROM Vouchers WHERE Voucher = ?"), Params{own}),
           QStringLiteral("AR,%1,S0001").arg(ar.batch));
  auto loaded = f.c().Call(QStringLiteral("sp_Load_BatchDT"), {QStringLiteral("AR"), ar.batch});
  loaded.MoveNext();
  QCOMPARE(loaded.Text(QStringLiteral("Voucher")), own);

  // Saved again as loaded (the line carries the own voucher): one link, one registry row.
  auto e = reopened(f, entry("AR", day, {line("1030", "300", "0"), line("2010", "0", "300", "", "")}), ar);
  e.lines[1].voucher = own;
  books::journal::saveBatch(f.c(), e);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = ? AND CVSeries = 'AR'"), Params{ar.batch}), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE Voucher = ?"), Params{own}), 1);

  // A voucher nobody knows is refused.
  QVERIFY(failureOf([&] {
            books::journal::saveBatch(f.c(), entry("JV", day, {line("2010", "5", "0", "", "NOSUCH"), line("1021", "0", "5")}));
          }).contains(QStringLiteral("is not on file")));
}

// Paying more than a voucher owes is refused: no lines, no links, no
// header, and the batch number is not used up.
void TestJournalSave::overpayingWritesNothing() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  f.apVoucher(QStringLiteral("V200"), 1000, day);
  books::journal::saveBatch(f.c(), entry("CR", day, {line("2010", "700", "0", "", "V200"), line("1010", "0", "700")}));
  const int counter = f.count(QStringLiteral("SELECT JVBatch FROM SYS"));
  const QString why = failureOf([&] {
    books::journal::saveBatch(f.c(), entry("JV", day, {line("2010", "300.01", "0", "", "V200"), line("1021", "0", "300.01")}));
  });
  QCOMPARE(why, QStringLiteral("Voucher \u00abV200\u00bb would be overpaid by 0.01."));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV WHERE Batch NOT LIKE 'BC-%' AND Batch NOT LIKE 'ACR-%' AND Batch NOT LIKE 'DP-%' AND Batch NOT LIKE 'RA-%'")), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JVDT WHERE Batch <> '1' AND Batch NOT LIKE 'BC-%' AND Batch NOT LIKE 'ACR-%' AND Batch NOT LIKE 'DP-%' AND Batch NOT LIKE 'RA-%'")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVSeries = 'JV' AND CVNo <> '1'")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT JVBatch FROM SYS")), counter);
  // Exactly what is owed passes.
  books::journal::saveBatch(f.c(), entry("JV", day, {line("2010", "300", "0", "", "V200"), line("1021", "0", "300")}));
}

// The lines as stored decide: amounts that balance as typed but not once
// rounded to cents are refused.
void TestJournalSave::storedLinesMustBalance() {
  Fixture f;
  const QString why = failureOf([&] {
    books::journal::saveBatch(f.c(), entry("AR", test::TestDatabase::demoDate(),
                                           {line("1030", "0.005", "0"), line("1030", "0.005", "0"),
                                            line("4020", "0", "0.01")}));
  });
  QCOMPARE(why, QStringLiteral("Debit Total must be equal to Credit Total "));
  // The demo's two (and its doctors' fees charged, "DA-…").
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM AR WHERE Batch NOT LIKE 'DA-%'")), 2);
}

// Cancel and delete take the batch's links and own voucher with them; AR
// batch 12's delete frees only its own hospital transactions; a batch
// changed since it was opened (a second cancel) is refused.
void TestJournalSave::cancelAndDelete() {
  Fixture f(QStringLiteral("UPDATE SYS SET ARBatch = 11, CRBBatch = 11"));
  const QDate day = test::TestDatabase::demoDate();
  const auto lines = QList<database::BatchLine>{line("1030", "50", "0"), line("2010", "0", "50")};
  const SavedBatch ar = books::journal::saveBatch(f.c(), entry("AR", day, lines));
  const SavedBatch cr = books::journal::saveBatch(f.c(), entry("CR", day, lines));
  QCOMPARE(ar.batch + cr.batch, QStringLiteral("1212"));
  run(f.c(), QStringLiteral("INSERT INTO tbAcctgLink (BATCHNO, STATUS, BookCode) VALUES ('12', 'P', 'AR');"
                            "INSERT INTO tbAcctgLink (BATCHNO, STATUS, BookCode) VALUES ('12', 'P', 'CR')"));
  BatchEntry del = reopened(f, entry("AR", day, lines), ar);
  books::journal::removeBatch(f.c(), del);
  for (const char* table : {"AR", "ARDT", "tbDailyCharges"})
    QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM %1 WHERE Batch = '12'").arg(QLatin1String(table))), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = '12' AND CVSeries = 'AR'")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE Voucher = 'AR12'")), 0);
  QCOMPARE(rows(f, QStringLiteral("SELECT BookCode, STATUS FROM tbAcctgLink WHERE BATCHNO = '12'"), {}),
           QStringLiteral("CR,P"));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE Voucher = 'CR12'")), 1);
  QCOMPARE(failureOf([&] { books::journal::removeBatch(f.c(), del); }), kChanged.arg(QStringLiteral("12")));

  const SavedBatch jv = books::journal::saveBatch(f.c(), entry("JV", day, lines));
  BatchEntry cancel = reopened(f, entry("JV", day, lines), jv);
  books::journal::removeBatch(f.c(), cancel);
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"), Params{jv.batch}), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JVDT WHERE Batch = ?"), Params{jv.batch}), 2);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV'"), Params{jv.batch}), 0);
  QCOMPARE(failureOf([&] { books::journal::removeBatch(f.c(), cancel); }), kChanged.arg(jv.printed));
  // Saving the cancelled batch again is refused the same way.
  QCOMPARE(failureOf([&] { books::journal::saveBatch(f.c(), cancel); }), kChanged.arg(jv.printed));
}

// A batch whose own voucher another document pays can be neither removed
// nor saved without that voucher.
void TestJournalSave::ownVoucherPaidElsewhereStays() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  const auto lines = QList<database::BatchLine>{line("6110", "80", "0", "ADM"), line("2010", "0", "80")};
  const SavedBatch jv = books::journal::saveBatch(f.c(), entry("JV", day, lines));
  const QString own = QStringLiteral("JV") + jv.batch;
  f.c().Call(QStringLiteral("sp_Insert_APCDB"), {own, QStringLiteral("000003"), QStringLiteral("80.00"), QStringLiteral("2010")});
  const BatchEntry cancel = reopened(f, entry("JV", day, lines), jv);
  QCOMPARE(failureOf([&] { books::journal::removeBatch(f.c(), cancel); }),
           QStringLiteral("Batch %1 cannot be cancelled: its voucher %2 is paid by CD 000003.").arg(jv.printed, own));
  BatchEntry edit = cancel;
  edit.lines = {line("6110", "80", "0", "ADM"), line("1021", "0", "80")};
  QVERIFY(failureOf([&] { books::journal::saveBatch(f.c(), edit); }).contains(QStringLiteral("is paid by CD 000003")));
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"), Params{jv.batch}), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE Voucher = ?"), Params{own}), 1);
}

// A procedure failing in the middle of the save: nothing is written and the
// number is left for the next save.
void TestJournalSave::failureWritesNothingAndTakesNoNumber() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  const db::Procedure original = *db::ProcedureRegistry::find(QStringLiteral("sp_Insert_Vouchers"));
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Vouchers"), [](db::Connection&, const QVariantList&) -> db::Recordset {
    throw AppError(5, QStringLiteral("test"), QStringLiteral("The registry is not reachable."));
  });
  const auto lines = QList<database::BatchLine>{line("1030", "75", "0"), line("2010", "0", "75")};
  const QString why = failureOf([&] { books::journal::saveBatch(f.c(), entry("AR", day, lines)); });
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Vouchers"), original);
  QCOMPARE(why, QStringLiteral("The registry is not reachable."));
  for (const char* table : {"AR", "ARDT", "tbDailyCharges"})
    QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM %1 WHERE Batch NOT IN ('1', '2') AND Batch NOT LIKE 'DA-%'")
                         .arg(QLatin1String(table))),
             0);  // the demo's two, and its doctors' fees charged
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVSeries = 'AR'")), 0);
  QCOMPARE(books::journal::saveBatch(f.c(), entry("AR", day, lines)).batch, QStringLiteral("3"));
}

// Another user's work in between: of two edits of one batch the second is
// refused; a month closed before the save refuses it.
void TestJournalSave::editsAndClosedMonthOfOtherUsers() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  const auto lines = QList<database::BatchLine>{line("1030", "20", "0"), line("4020", "0", "20")};
  const SavedBatch ar = books::journal::saveBatch(f.c(), entry("AR", day, lines));
  BatchEntry mine = reopened(f, entry("AR", day, lines), ar);
  BatchEntry theirs = mine;
  theirs.particular = QStringLiteral("theirs");
  auto other = f.db.openAnother();
  books::journal::saveBatch(*other, theirs);
  QCOMPARE(failureOf([&] { books::journal::saveBatch(f.c(), mine); }), kChanged.arg(ar.batch));
  QCOMPARE(f.scalar(QStringLiteral("SELECT Particular FROM AR WHERE Batch = ?"), Params{ar.batch}).toString(),
           QStringLiteral("theirs"));

  other->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'CR', 'MONTH CLOSED')"),
                 Params{day.toString(QStringLiteral("yyyyMM"))});
  QCOMPARE(failureOf([&] { books::journal::saveBatch(f.c(), entry("CR", day, lines)); }),
           QStringLiteral("The CR book is closed for March 2026 (202603)."));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CRB WHERE Batch NOT LIKE 'DS-%' AND Batch NOT LIKE 'DF-%'")), 1);
}

// Two users each save 100 new batches at the same time: every number once,
// none missing, no save failing.
void TestJournalSave::concurrentNewBatchesGetDistinctNumbers() {
  Fixture f;
  const QDate day = test::TestDatabase::demoDate();
  constexpr int kSaves = 100;
  std::mutex m;
  QStringList failures, numbers;
  auto saver = [&] {
    auto c = f.db.openAnother();
    for (int i = 0; i < kSaves; ++i) {
      try {
        const SavedBatch s = books::journal::saveBatch(*c, entry("AR", day, {line("1030", "1", "0"), line("4020", "0", "1")}));
        std::lock_guard<std::mutex> lock(m);
        numbers << s.batch;
      } catch (const books::journal::BatchRefusal& r) {
        std::lock_guard<std::mutex> lock(m);
        failures << r.text;
      } catch (const AppError& e) {
        std::lock_guard<std::mutex> lock(m);
        failures << e.description();
      }
    }
  };
  std::thread a(saver), b(saver);
  a.join();
  b.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  QCOMPARE(numbers.size(), 2 * kSaves);
  // After the demo's two (its doctors' fees charged, "DA-…", aside).
  QCOMPARE(f.count(QStringLiteral("SELECT count(DISTINCT Batch) FROM AR WHERE Batch NOT LIKE 'DA-%'")), 2 * kSaves + 2);
  QCOMPARE(f.count(QStringLiteral("SELECT max(CAST(CAST(Batch AS TEXT) AS INTEGER)) FROM AR WHERE Batch NOT LIKE 'DA-%'")), 2 * kSaves + 2);
}

// An amount argument that is no amount (past any amount's range, NaN, a
// word) is refused by name, whichever procedure reads it, and nothing is
// written.
void TestJournalSave::amountsThatAreNoAmountsAreRefusedPlainly() {
  test::TestDatabase db{test::TestDatabase::Schema};
  const QVariant zero = QVariant::fromValue(Currency());
  const struct {
    const char* procedure;
    QVariantList args;
    int amount;
  } calls[] = {
      {"sp_Insert_JV", {"JVX1", QDate(2030, 1, 15), "", zero, zero, zero, "203001", "x", "E0002"}, 4},
      {"sp_Insert_JV", {"JVX1", QDate(2030, 1, 15), "", zero, zero, zero, "203001", "x", "E0002"}, 5},
      {"sp_Insert_BegBalance", {"2030", "1010", zero, zero, ""}, 2},
      {"sp_Insert_BegBalance", {"2030", "1010", zero, zero, ""}, 3},
      {"sp_Insert_BegBalDT", {"JV", "203001", "1010", "", zero, zero}, 4},
      {"sp_Insert_BegBalDT", {"JV", "203001", "1010", "", zero, zero}, 5},
      {"sp_Insert_Advances", {"000001", "2030010001", zero, 1, "1040"}, 2},
      {"sp_Update_Equity", {"2030", zero, zero, zero, zero, zero}, 1},
      {"sp_Update_Equity", {"2030", zero, zero, zero, zero, zero}, 5},
  };
  const struct {
    QVariant value;
    const char* refusal;
  } values[] = {{1e300, "«1e+300» is not an amount."},
                {std::numeric_limits<double>::quiet_NaN(), "«nan» is not an amount."},
                {QStringLiteral("ten"), "«ten» is not an amount."}};
  QStringList wrong;
  for (const auto& call : calls)
    for (const auto& v : values) {
      QVariantList args = call.args;
      args[call.amount] = v.value;
      QString refusal;
      try {
        db.conn().Call(QString::fromLatin1(call.procedure), args);
      } catch (const AppError& e) {
        refusal = e.description();
      }
      if (refusal != QString::fromUtf8(v.refusal))
        wrong << QStringLiteral("%1 #%2 %3: %4").arg(QLatin1String(call.procedure)).arg(call.amount).arg(v.value.toString(), refusal);
    }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
  for (const char* table : {"JV", "BegBalance", "BEGBALDT", "ADVANCES", "EQUITY"})
    QCOMPARE(db.conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
}

ORV_TEST_CLASS(TestJournalSave)
#include "tst_journalSave.moc"
