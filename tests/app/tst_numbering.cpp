/*
 * Checks how voucher, series, batch, check and memo numbers are drawn, first one case at a time
 * and then with two connections competing. Each case starts from a fresh database whose fixture
 * sets the process-wide connection, scheme and settings before a number is drawn. The race cases
 * pair a draw with a store on the same connection, since a number counts as used only when both
 * commit together. The last test runs whole voucher saves in two threads and looks for duplicates
 * and gaps.
 */
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "LockWait.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;
using db::Params;

namespace {

// Splits at each semicolon without regard to quotes, so a setup value must not contain one. Blank
// pieces are skipped, which allows a trailing semicolon and an empty setup.
void run(db::Connection& c, const QString& statements) {
  for (const QString& s : statements.split(u';', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) c.Execute(s);
}

// A fresh database as the program's connection, with the settings given.
struct NumberingFixture {
  test::TestDatabase db;
  explicit NumberingFixture(const QString& setup = QString(), const QString& scheme = QStringLiteral("1")) {
    // The setup statements run before LoadParameters, which reads the settings they insert.
    // Scheme, client and batch number are globals and are set anew, because an earlier case may
    // have changed them; the JV cases, for example, leave a BatchNumber behind.
    db::setDBConnection(&db.conn());
    run(db.conn(), setup);
    sw_APVNo = scheme;
    Client.clear();
    BatchNumber.clear();
    Parameters().LoadParameters();
  }
  ~NumberingFixture() { db::setDBConnection(nullptr); }
};

// Ends with a semicolon so that several settings can be joined into one setup. Apostrophes are
// doubled for SQL, and arg with two strings fills both places in one pass, so a percent sign in
// the value is not expanded again.
QString parameter(const char* code, const char* value) {
  return QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('%1', '%2', '');")
      .arg(QString::fromLatin1(code), QString::fromLatin1(value).replace(u'\'', QStringLiteral("''")));
}

// Joins the four results with bars, so one comparison covers the printed number and its parts, as
// in 2024-03-007|2024|03|007.
QString printVoucher(const QDate& d, const QString& internal) {
  QString printed, year, month, series;
  GetNextPrintVoucher(printed, year, month, series, d, internal);
  return QStringList{printed, year, month, series}.join(u'|');
}

// The series goes in as well as out: empty asks for a new one, while 012 is kept and printed
// again.
QString printCV(const QDate& d, const QString& internal, QString series) {
  QString printed, year, month;
  GetNextPrintCVNo(printed, year, month, series, d, internal);
  return QStringList{printed, year, month, series}.join(u'|');
}

QString printJV(const QDate& d) {
  QString printed, year, month, series;
  GetNextJvNumber(printed, year, month, series, QString(), GetPeriod(d), d);
  return QStringList{printed, year, month, series}.join(u'|');
}

QString internalNumbers(const QString& printed) {
  // The results start as x, so an unknown printed number passes only if the look-up clears all
  // four, giving three bare bars.
  QString voucher = QStringLiteral("x"), year = QStringLiteral("x"), month = QStringLiteral("x"),
          series = QStringLiteral("x");
  GetInternalNumbersAP(printed, voucher, year, month, series);
  return QStringList{voucher, year, month, series}.join(u'|');
}

const QDate kMarch15(2024, 3, 15);

// One kind of number for the race: how a save draws it and stores it.
struct Kind {
  const char* name;
  const char* scheme;  // sw_APVNo
  const char* setup;
  // Both functions take the connection, so draw and store run inside whatever transaction the
  // caller has open on it.
  std::function<QString(db::Connection&)> draw;
  std::function<void(db::Connection&, const QString&)> store;
  // The number drawn from the fresh setup, and the one drawn after the first has been stored and
  // committed.
  const char* first;
  const char* second;
};

// Both calls use the connection passed in and so share its transaction. The count is padded to
// three digits, 1 becoming 001, to match the stored series.
QString drawSeries(db::Connection& c, const QString& kind) {
  c.Call(QStringLiteral("sp_Init_BatchNumbers"), {QStringLiteral("202403"), QStringLiteral(""), kind});
  return QStringLiteral("%1").arg(GetNewSeriesCount(QStringLiteral("202403"), kind, QStringLiteral("###"), c), 3, 10,
                                  QLatin1Char('0'));
}

// Table and column names can't be bound as parameters, so they are put into the text, and only the
// values are bound. Series 001 is stored under key N001 with printed number P001 for March 2024.
void storeSeries(db::Connection& c, const char* table, const char* key, const char* printed, const char* columns,
                 const QString& series) {
  c.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, '2024', '03', ?)")
                .arg(QString::fromLatin1(table), QString::fromLatin1(key), QString::fromLatin1(printed),
                     QString::fromLatin1(columns)),
            Params{QStringLiteral("N") + series, QStringLiteral("P") + series, series});
}

// Each entry gives name, scheme, setup, draw, store and the two expected numbers. A store must
// write whatever the next draw looks at, or B would draw A's number again after a commit. The CR
// batch starts its counter at 41, so its numbers are 42 and 43.
QList<Kind> raceKinds() {
  // The lambda keeps only the pointer, so the SQL must be a string literal, which lives as long as
  // the program.
  auto insert = [](const char* sql) {
    return [sql](db::Connection& c, const QString& n) { c.Execute(QString::fromLatin1(sql), Params{n}); };
  };
  return {
      {"AP by period", "0", "", [](db::Connection& c) { return GetNewAPNo(QStringLiteral("202403"), c); },
       insert("INSERT INTO AP (Voucher, Period) VALUES (?, '202403')"), "2024030001", "2024030002"},
      {"AP by counter", "1", "", [](db::Connection& c) { return GetNewAPNo(QStringLiteral("202403"), c); },
       [](db::Connection& c, const QString& n) {
         c.Execute(QStringLiteral("INSERT INTO AP (Voucher) VALUES (?)"), Params{n});
         // Scheme 1 counts from SYS.Voucher, which holds the last number used, so storing 000001
         // makes the next draw 000002.
         c.Execute(QStringLiteral("UPDATE SYS SET Voucher = ?"), Params{n});
       },
       "000001", "000002"},
      {"AP series", "1", "", [](db::Connection& c) { return drawSeries(c, QStringLiteral("AP")); },
       [](db::Connection& c, const QString& s) { storeSeries(c, "AP2", "Voucher", "PrintVoucher", "APYear, APMonth, APSeries", s); },
       "001", "002"},
      {"CV series", "1", "", [](db::Connection& c) { return drawSeries(c, QStringLiteral("CV")); },
       [](db::Connection& c, const QString& s) {
         storeSeries(c, "CDB2", "CVNo", "PrintCVNo", "CVYear, CVMonth, CVSeries", s);
         c.Call(QStringLiteral("sp_Update_BatchNumbers"), {QStringLiteral("202403"), QStringLiteral(""), QStringLiteral("CV"), s});
       },
       "001", "002"},
      {"JV series", "1", "", [](db::Connection& c) { return drawSeries(c, QStringLiteral("JV")); },
       [](db::Connection& c, const QString& s) { storeSeries(c, "JV2", "Batch", "PrintJVBatch", "JVYear, JVMonth, JVSeries", s); },
       "001", "002"},
      {"AR batch", "1", "", [](db::Connection& c) { return GetNewBatchNum(QStringLiteral("AR"), c); },
       insert("INSERT INTO AR (Batch) VALUES (?)"), "1", "2"},
      {"CR batch", "1", "UPDATE SYS SET CRBBatch = 41",
       [](db::Connection& c) { return GetNewBatchNum(QStringLiteral("CR"), c); },
       insert("INSERT INTO CRB (Batch) VALUES (?)"), "42", "43"},
      {"JV batch", "1", "", [](db::Connection& c) { return GetNewBatchNum(QStringLiteral("JV"), c); },
       insert("INSERT INTO JV (Batch) VALUES (?)"), "1", "2"},
      {"check voucher", "1", "",
       [](db::Connection& c) { return c.Call(QStringLiteral("fn_NewCVNum"), {QStringLiteral("000000")}).Text(0); },
       [](db::Connection& c, const QString& n) {
         c.Execute(QStringLiteral("INSERT INTO CDB (CVNo) VALUES (?)"), Params{n});
         // SYS.CVNo holds the next number, not the last one: after 000001 it is set to 2.
         c.Execute(QStringLiteral("UPDATE SYS SET CVNo = ?"), Params{n.toInt() + 1});
       },
       "000001", "000002"},
      {"debit memo", "1", "", [](db::Connection& c) { return c.Call(QStringLiteral("fn_NewDMNum")).Text(0); },
       [](db::Connection& c, const QString& n) {
         c.Execute(QStringLiteral("INSERT INTO CDB (CVNo) VALUES (?)"), Params{n});
         // The counter holds the last number without its two letters, so DM000001 is stored as
         // 000001.
         c.Execute(QStringLiteral("UPDATE SYS SET DEBITMEMO = ?"), Params{n.mid(2)});
       },
       "DM000001", "DM000002"},
      {"credit memo", "1", "UPDATE SYS SET CreditMemo = 1", [](db::Connection& c) { return GetNextCreditMemo(c); },
       [](db::Connection& c, const QString& n) {
         c.Execute(QStringLiteral("INSERT INTO AP (Voucher) VALUES (?)"), Params{n});
         // CreditMemo holds the next number, which is why the setup starts it at 1: CM000001 is
         // cut to 000001 and stored as 2.
         c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = ?"), Params{n.mid(2).toInt() + 1});
       },
       "CM000001", "CM000002"},
  };
}

}  // namespace

// The first two tests use one connection; the last two open more and need real threads.
class TestNumbering : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void numbering();
  void seriesAboveSixteenBitsOverflows();
  void race();
  void concurrentSaves();
};

void TestNumbering::numbering() {
  // Turns on the printed numbers for vouchers, checks and journals together, so a case can use any
  // of the three.
  const QString on = parameter("USEPRINTVOUCHER", "Y") + parameter("USEPRINTCVNO", "Y") + parameter("USEPRINTJVBATCH", "Y");
  // One row with series 006 for March 2024 in each of the three tables, so the next series drawn
  // is 007.
  const QString stored7 = QStringLiteral(
      "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES ('V6', 'P6', '2024', '03', '006');"
      "INSERT INTO CDB2 (CVNo, PrintCVNo, CVYear, CVMonth, CVSeries) VALUES ('C6', 'P6', '2024', '03', '006');"
      "INSERT INTO JV2 (Batch, PrintJVBatch, JVYear, JVMonth, JVSeries) VALUES ('J6', 'P6', '2024', '03', '006');");
  // Under scheme 0 the next number follows the highest all-digit one of the period. After
  // 2024030009 comes 2024030010, past CM2024030099, 2024040050 and 20240300001e5. A longer number
  // ranks higher, so 20240310000 beats 2024039999, and neither 202403000Z nor the short 2024039
  // disturbs 2024030007.
  const struct {
    const char* name;
    // Statements for run(), executed before the settings are loaded.
    QString setup;
    const char* scheme;
    // Kept as a function because the draw must wait until the case's fixture is in place. In the
    // templates YYYY, YY, MM and ### are filled in: DMM-###-YY with series 7 in March 2024 gives
    // D03-007-24. A voucher template knows only ###, so AP-#### becomes AP-007#, while a JV
    // template fills #### with 0007.
    std::function<QString()> call;
    // Some cases join two results: 215 is JV batch 21 followed by CR batch 5. The kind is compared
    // with case, so ar takes the JV counter and gives 21 where AR gives 5.
    QString expected;
  } cases[] = {
      {"period scheme, first of the month", {}, "0", [] { return GetNewAPNo(QStringLiteral("202403")); }, "2024030001"},
      {"period scheme, after 0009",
       QStringLiteral("INSERT INTO AP (Voucher) VALUES ('2024030001'), ('2024030009'), ('2024030002'), "
                      "('CM2024030099'), ('2024040050'), ('20240300001e5')"),
       "0", [] { return GetNewAPNoByDate(kMarch15); }, "2024030010"},
      {"period scheme, past 9999 the longer number is the higher",
       QStringLiteral("INSERT INTO AP (Voucher) VALUES ('2024039999'), ('20240310000'), ('2024030005')"), "0",
       [] { return GetNewAPNo(QStringLiteral("202403")); }, "20240310001"},
      {"period scheme, a letter above the month's numbers",
       QStringLiteral("INSERT INTO AP (Voucher) VALUES ('2024030007'), ('202403000Z'), ('2024039')"), "0",
       [] { return GetNewAPNo(QStringLiteral("202403")); }, "2024030008"},
      {"counter scheme ignores the prefix", QStringLiteral("UPDATE SYS SET Voucher = '000122'"), "1",
       [] { return GetNewAPNo(QStringLiteral("202403")); }, "000123"},
      {"any scheme but 0 uses the counter", {}, "2", [] { return GetNewAPNo(QStringLiteral("X")); }, "000001"},
      {"printed voucher", on + parameter("PRINTVOUCHERFORMAT", "YYYY-MM-###") + stored7, "1",
       [] { return printVoucher(kMarch15, QStringLiteral("000123")); }, "2024-03-007|2024|03|007"},
      {"printed voucher off", parameter("VOUCHERPREFIX", "AP-YYMM-"), "1",
       [] { return printVoucher(kMarch15, QStringLiteral("000123")); }, "AP-2403-000123|2024|03|000123"},
      {"#### in a voucher template", on + parameter("PRINTVOUCHERFORMAT", "AP-####") + stored7, "1",
       [] { return printVoucher(kMarch15, QString()); }, "AP-007#|2024|03|007"},
      {"lower-case placeholders stay", on + parameter("PRINTVOUCHERFORMAT", "yyyy-mm-yy-###"), "1",
       [] { return printVoucher(kMarch15, QString()); }, "yyyy-mm-yy-001|2024|03|001"},
      {"apostrophe and -- are plain text", on + parameter("PRINTVOUCHERFORMAT", "AP'--MM' DROP TABLE AP2 --###"),
       "1", [] { return printVoucher(kMarch15, QString()) + u'|' + internalNumbers(QStringLiteral("x';--")); },
       "AP'--03' DROP TABLE AP2 --001|2024|03|001||||"},
      {"printed CV, new", on + parameter("PRINTCVNOFORMAT", "DMM-###-YY") + stored7, "1",
       [] { return printCV(kMarch15, QStringLiteral("000055"), QString()); }, "D03-007-24|2024|03|007"},
      {"printed CV keeps its series", on + parameter("PRINTCVNOFORMAT", "DMM-###-YY") + stored7, "1",
       [] { return printCV(QDate(2024, 5, 2), QStringLiteral("000055"), QStringLiteral("012")); },
       "D05-012-24|2024|05|012"},
      {"printed CV off", parameter("CVPREFIX", "CV-YYYY-"), "1",
       [] { return printCV(kMarch15, QStringLiteral("000055"), QStringLiteral("012")); },
       "CV-2024-000055|2024|03|000055"},
      {"printed JV with ####", on + parameter("PRINTJVBATCHFORMAT", "JV-####/###") + stored7, "1",
       [] { return printJV(kMarch15); }, "JV-0007/007|2024|03|007"},
      {"JV off, batch number", parameter("JVPREFIX", "JMM-"), "1",
       [] {
         // Set inside the call because the fixture clears BatchNumber first.
         BatchNumber = QStringLiteral("123");
         return printJV(kMarch15);
       },
       "J03-123|2024|03|123"},
      {"JV off, no batch number", parameter("JVPREFIX", "JMM-") + QStringLiteral("UPDATE SYS SET JVBatch = 8;"), "1",
       [] {
         // 1e5 is not taken as a batch number, so the next JV batch is drawn instead: 8 in SYS
         // gives 9.
         BatchNumber = QStringLiteral("1e5");
         return printJV(kMarch15);
       },
       "J03-9|2024|03|9"},
      {"batch of AR", QStringLiteral("UPDATE SYS SET ARBatch = 4, JVBatch = 20"), "1",
       [] { return GetNewBatchNum(QStringLiteral("AR")); }, "5"},
      {"batch of ar is a JV batch", QStringLiteral("UPDATE SYS SET ARBatch = 4, JVBatch = 20"), "1",
       [] { return GetNewBatchNum(QStringLiteral("ar")); }, "21"},
      {"batch of GL is a JV batch", QStringLiteral("UPDATE SYS SET CRBBatch = 4, JVBatch = 20"), "1",
       [] { return GetNewBatchNum(QStringLiteral("GL")) + GetNewBatchNum(QStringLiteral("CR")); }, "215"},
      {"credit memo", QStringLiteral("UPDATE SYS SET CreditMemo = 25"), "1", [] { return GetNextCreditMemo(); },
       "CM000025"},
      {"credit memo, none yet", {}, "1", [] { return GetNextCreditMemo(); }, "CM000001"},
      {"credit memo, no settings row", QStringLiteral("DELETE FROM SYS"), "1", [] { return GetNextCreditMemo(); },
       "CM000001"},
      {"internal numbers",
       QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES "
                      "('000123', 'AP-03-007', '2024', '03', '007')"),
       "1", [] { return internalNumbers(QStringLiteral("AP-03-007")) + u'/' + internalNumbers(QStringLiteral("AP-03-008")); },
       "000123|2024|03|007/|||"},
  };
  for (const auto& k : cases) {
    // Lives for one pass of the loop, so rows and counters of one case can't reach the next.
    NumberingFixture f(k.setup, QString::fromLatin1(k.scheme));
    QString got;
    try {
      got = k.call();
    } catch (const AppError& e) {
      // An error's text takes the place of the result, so the failure message below shows it
      // beside the case name.
      got = e.description();
    }
    // A failed check returns from the test, so the cases after it don't run.
    QVERIFY2(got == k.expected, qPrintable(QStringLiteral("%1: %2, not %3").arg(QString::fromLatin1(k.name), got, k.expected)));
  }
}

void TestNumbering::seriesAboveSixteenBitsOverflows() {
  // 32767 is the highest signed 16-bit value. The next series, 32768, must raise an overflow and
  // not wrap to a negative number.
  NumberingFixture f(QStringLiteral("INSERT INTO BatchNumbers (Period, Division, Kind, Series) VALUES ('202403', '', 'AP', 32767)"));
  try {
    GetNewSeriesCount(QStringLiteral("202403"), QStringLiteral("AP"), QStringLiteral("###"));
    QFAIL("no overflow");
  } catch (const AppError& e) {
    QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.GetNewSeriesCount"));
    QVERIFY(e.description().startsWith(QStringLiteral("Overflow")));
  }
}

// Two copies save at once: A draws and holds its transaction; B waits for
// it; when A commits B gets the next number, when A rolls back B gets A's.
void TestNumbering::race() {
  for (const Kind& kind : raceKinds()) {
    for (const bool commit : {true, false}) {
      const QString label = QStringLiteral("%1, A %2").arg(QString::fromLatin1(kind.name),
                                                           commit ? QStringLiteral("commits") : QStringLiteral("rolls back"));
      // A new database for each outcome, since a committed run would leave its numbers behind for
      // the next.
      NumberingFixture f(QString::fromLatin1(kind.setup), QString::fromLatin1(kind.scheme));
      auto& a = f.db.conn();
      a.BeginTrans();
      // A draws before B's thread exists, so A is sure to be first.
      const QString drawnByA = kind.draw(a);
      // Atomic because the main thread reads it while B may still be running. The two strings
      // below need no such care, as they are read only after the join.
      std::atomic<bool> done{false};
      QString drawnByB, failure;
      std::thread b([&] {
        // An exception that left the thread function would end the process, so the error is kept
        // as text and checked later by the main thread.
        try {
          // B needs its own connection; on A's it would be inside A's transaction and have nothing
          // to wait for.
          auto c = f.db.openAnother();
          db::Transaction t(*c);
          drawnByB = kind.draw(*c);
          kind.store(*c, drawnByB);
          t.commit();
        } catch (const AppError& e) {
          failure = e.description();
        }
        done = true;
      });
      // Must be settled before A ends its transaction, since B is free to go on from then on. The
      // second half rules out a B that has already finished.
      const bool waited = test::waitUntilBlocked(f.db) && !done;
      if (commit) {
        // A stores only when it is going to commit. After a rollback its draw must leave no trace.
        kind.store(a, drawnByA);
        a.CommitTrans();
      } else {
        a.RollbackTrans();
      }
      // The checks wait until after the join, because a failing one returns, and destroying a
      // thread that is not joined ends the process.
      b.join();
      QVERIFY2(failure.isEmpty(), qPrintable(label + u':' + failure));
      QVERIFY2(waited, qPrintable(label + QStringLiteral(": B did not wait")));
      QCOMPARE(drawnByA, QString::fromLatin1(kind.first));
      // For AP by period B must get 2024030002 after a commit and 2024030001 after a rollback.
      QVERIFY2(drawnByB == QString::fromLatin1(commit ? kind.second : kind.first),
               qPrintable(QStringLiteral("%1: B drew %2").arg(label, drawnByB)));
    }
  }
}

// Two copies each save 200 numbered vouchers at the same time: every number
// once, none missing, no save failing.
void TestNumbering::concurrentSaves() {
  NumberingFixture f(parameter("USEPRINTVOUCHER", "Y") + parameter("PRINTVOUCHERFORMAT", "AP-MM-###"), QStringLiteral("1"));
  constexpr int kSaves = 200;
  // Guards the failure list, which both threads append to.
  std::mutex m;
  QStringList failures;
  auto saver = [&] {
    // One connection for each thread, kept for all of its saves, so each has its own transactions.
    auto c = f.db.openAnother();
    for (int i = 0; i < kSaves; ++i) {
      try {
        // Draws and inserts share one transaction, so the numbers stay reserved until the rows
        // that use them are committed. If a step throws, t goes out of scope without a commit.
        db::Transaction t(*c);
        // Both threads draw the voucher number first and the series second. Keeping one order
        // stops either from holding the series while it waits for the voucher number.
        const QString voucher = GetNewAPNo(QStringLiteral("202403"), *c);
        QString printed, year, month, series;
        GetNextPrintVoucher(printed, year, month, series, kMarch15, voucher, *c);
        c->Execute(QStringLiteral("INSERT INTO AP (Voucher, Period) VALUES (?, '202403')"), Params{voucher});
        c->Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   Params{voucher, printed, year, month, series});
        // Scheme 1 reads this counter, so without the update the next save would draw the same
        // voucher again.
        c->Execute(QStringLiteral("UPDATE SYS SET Voucher = ?"), Params{voucher});
        t.commit();
      } catch (const AppError& e) {
        std::lock_guard<std::mutex> lock(m);
        // The loop goes on after an error, so the report lists all failed saves.
        failures << e.description();
      }
    }
  };
  std::thread one(saver), two(saver);
  // Both threads are joined before the first check, for a failing check returns while they could
  // still be using the fixture.
  one.join();
  two.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  auto& c = f.db.conn();
  // 400 different numbers with 000400 as the highest leave no gap when counting from 000001. A
  // duplicate would lower the distinct count.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(DISTINCT Voucher) FROM AP")).toInt(), 2 * kSaves);
  // Comparing as text works because the numbers are padded to one width; the same holds for the
  // three-digit series up to 400.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT max(Voucher) FROM AP")).toString(), QStringLiteral("000400"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(DISTINCT PrintVoucher) FROM AP2")).toInt(), 2 * kSaves);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT max(PrintVoucher) FROM AP2")).toString(), QStringLiteral("AP-03-400"));
}

// The moc output is included below because the Q_OBJECT class is declared in a source file, not in
// a header.
ORV_TEST_CLASS(TestNumbering)
#include "tst_numbering.moc"
