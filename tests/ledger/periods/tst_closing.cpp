#include <QRandomGenerator>
#include <atomic>
#include <mutex>
#include <thread>
#include <QtTest>
#include <map>

#include "TestDb.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "ledger/clsPeriod.h"
#include "database/InUse.h"
#include "database/Periods.h"
#include "books/journal/JournalSave.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/YearEnds.h"
#include "payables/VoucherSave.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

using namespace orv;

namespace {

// A small ledger of its own: accounts, months, and documents of every book
// written straight into the book tables.
struct ClosingFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  db::Connection& c() { return db.conn(); }

  ClosingFixture() {
    for (const char* row : {"1000|Cash|AS|", "1100|Receivables|AS|", "2000|Payables|LI|", "3000|Capital|EQ|",
                            "4000|Revenue|IN|", "5000|Supplies|EX|", "9000|Assets (total)|AS|MAS"}) {
      const QStringList f = QString::fromLatin1(row).split(u'|');
      c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) VALUES (?, ?, ?, ?, ?)"),
                  db::Params{f[0], f[1], f[2], f[3], f[2]});
    }
    for (int y : {2023, 2024})
      for (int m = 1; m <= 12; ++m) {
        const QDate d(y, m, 1);
        c().Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                    db::Params{d.toString(QStringLiteral("yyyyMM")), d, d.addMonths(1).addDays(-1)});
      }
  }

  // A document of a book: "AP", "CD", "AR", "CR", "JV"; lines "code:dept:dr:cr".
  void doc(const QString& book, const QString& no, const QDate& date, const QStringList& lines, bool cancelled = false) {
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    QString header, detail, key, dateCol;
    if (book == QLatin1String("AP")) {
      header = QStringLiteral("AP"), detail = QStringLiteral("APDT"), key = QStringLiteral("Voucher"), dateCol = QStringLiteral("VoucherDate");
    } else if (book == QLatin1String("CD")) {
      header = QStringLiteral("CDB"), detail = QStringLiteral("CDBDT"), key = QStringLiteral("CVNo"), dateCol = QStringLiteral("CVDate");
    } else {
      header = book == QLatin1String("CR") ? QStringLiteral("CRB") : book;
      detail = header + QStringLiteral("DT"), key = QStringLiteral("Batch"), dateCol = QStringLiteral("BatchDate");
    }
    c().Execute(QStringLiteral("INSERT INTO %1 (%2, %3, Period, Cancelled) VALUES (?, ?, ?, ?)").arg(header, key, dateCol),
                db::Params{no, date, period, cancelled ? 1 : 0});
    if (header == QLatin1String("AP") || header == QLatin1String("CDB"))
      c().Execute(QStringLiteral("UPDATE %1 SET VendorID = 'V1' WHERE %2 = ?").arg(header, key), db::Params{no});
    else
      c().Execute(QStringLiteral("UPDATE %1 SET BatchType = ? WHERE Batch = ?").arg(header), db::Params{book, no});
    int seq = 0;
    for (const QString& line : lines) {
      const QStringList f = line.split(u':');
      c().Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES (?, ?, ?, ?, 'line', ?, ?, ?)").arg(detail, key),
                  db::Params{no, ++seq, f[0], f[1], db::Params::money(Currency::parse(f[2])),
                             db::Params::money(Currency::parse(f[3])), period});
    }
  }

  QStringList glRows(const QString& where = QStringLiteral("1 = 1")) {
    return test::queryRows(c(), {qPrintable(QStringLiteral(
        "SELECT Period, BatchType, Batch, DocType, DocDate, SeqNo, Code, Dept, SubCode, Description, Debit, Credit, "
        "PostedBy FROM GL WHERE %1 ORDER BY Period, BatchType, Batch, SeqNo").arg(where))});
  }
  QStringList balanceRows() {
    return test::queryRows(c(), {"SELECT Period, Code, Dept, Debit, Credit, MonthDebit, MonthCredit FROM GLBalance "
                                 "ORDER BY Period, Code, Dept"});
  }
  QStringList trialBalance(const QString& p1, const QString& p2 = QString()) {
    QStringList out;
    for (auto r = c().Call(QStringLiteral("sp_TrialBalance"), p2.isEmpty() ? QVariantList{p1} : QVariantList{p1, p2});
         !r.Eof(); r.MoveNext())
      out << QStringLiteral("%1/%2 %3 %4").arg(r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("Dept")),
                                               r.Money(QStringLiteral("Debit")).toString(),
                                               r.Money(QStringLiteral("Credit")).toString());
    return out;
  }
  void close(const QString& book, const QString& period) {
    if (book == QLatin1String("AP")) c().Call(QStringLiteral("sp_PostAPtoGL"), {period, QStringLiteral("E0001")});
    else if (book == QLatin1String("CD")) c().Call(QStringLiteral("sp_PostCDBtoGL"), {period, QStringLiteral("E0001")});
    else c().Call(QStringLiteral("sp_PostGLtoGL"), {period, book, QStringLiteral("E0001")});
  }
  void reopen(const QString& book, const QString& period) { c().Call(QStringLiteral("sp_UnpostBook"), {period, book}); }
  QString refusal(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  }
};

// A new voucher of the demo's supplier S0001 for 100.00 of medicines.
payables::VoucherEntry closingDemoVoucher(const QDate& date) {
  payables::VoucherEntry e;
  e.voucherDate = date;
  e.vendorID = QStringLiteral("S0001");
  e.payee = QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC.");
  e.particular = QStringLiteral("Supplies");
  e.amount = Currency(100);
  e.userCode = QStringLiteral("E0002");
  e.account = QStringLiteral("2010");
  e.payablesCredit = Currency(100);
  e.lines = {{QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(100), Currency()}};
  return e;
}

// A refusal's text, from the data layer or the voucher save; "" when none.
QString closingRefusal(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AppError& e) {
    return e.description();
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  }
  return QString();
}

}  // namespace

class TestClosing : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void closingPostsLiveLines_data();
  void closingPostsLiveLines();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void balancesFollowClosingAndReopening();
  void caseBlindNumbersAndCodes();
  void beginningBalances();
  void randomClosingsKeepTheProof();
  void closedMonthRefusedByTheDataLayer();
  void monthWithoutAPeriodTakesNothing();
  void preparedFigures();
  void aDeletedLineLeavesNoUse();
};

void TestClosing::closingPostsLiveLines_data() {
  QTest::addColumn<QString>("book");
  QTest::newRow("AP") << "AP";
  QTest::newRow("CD") << "CD";
  QTest::newRow("AR") << "AR";
  QTest::newRow("CR") << "CR";
  QTest::newRow("JV") << "JV";
}

// Live documents' lines only (cancelled and header-only ones post nothing; a
// credit memo's negative lines as they stand), the user recorded, the zero
// row of an empty month, a re-run giving the same rows.
void TestClosing::closingPostsLiveLines() {
  QFETCH(QString, book);
  ClosingFixture f;
  f.doc(book, QStringLiteral("D1"), QDate(2024, 3, 5), {"5000:OPD:100:0", "2000::0:100"});
  f.doc(book, QStringLiteral("D2"), QDate(2024, 3, 9), {"5000::-40:0", "2000::0:-40"});
  f.doc(book, QStringLiteral("D3"), QDate(2024, 3, 9), {"5000::7:0", "2000::0:7"}, true);
  f.doc(book, QStringLiteral("D4"), QDate(2024, 3, 12), {});
  f.doc(book, QStringLiteral("D5"), QDate(2024, 4, 2), {"5000::1:0", "2000::0:1"});
  f.close(book, QStringLiteral("202403"));
  const QString sub = book == QLatin1String("AP") || book == QLatin1String("CD") ? QStringLiteral("V1") : QString();
  const QString type = book == QLatin1String("AP") || book == QLatin1String("CD") ? book : book;
  const QStringList expected = {
      QStringLiteral("202403|%1|D1|%1|2024-03-05|1|5000|OPD|%2|line|1000000|0|E0001").arg(type, sub),
      QStringLiteral("202403|%1|D1|%1|2024-03-05|2|2000||%2|line|0|1000000|E0001").arg(type, sub),
      QStringLiteral("202403|%1|D2|%1|2024-03-09|1|5000||%2|line|-400000|0|E0001").arg(type, sub),
      QStringLiteral("202403|%1|D2|%1|2024-03-09|2|2000||%2|line|0|-400000|E0001").arg(type, sub)};
  QCOMPARE(f.glRows(), expected);
  f.close(book, QStringLiteral("202403"));
  QCOMPARE(f.glRows(), expected);
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202403"), QStringLiteral("202403")).isEmpty());
  // An empty month closes with its zero row.
  f.close(book, QStringLiteral("202405"));
  QCOMPARE(f.glRows(QStringLiteral("Period = '202405'")),
           QStringList{QStringLiteral("202405|%1||||0||||MONTH CLOSED|0|0|E0001").arg(book)});
  // Reopening removes exactly that book-month.
  f.reopen(book, QStringLiteral("202403"));
  QCOMPARE(f.glRows(), QStringList{QStringLiteral("202405|%1||||0||||MONTH CLOSED|0|0|E0001").arg(book)});
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202403"), QStringLiteral("202405")).isEmpty());
}

void TestClosing::refusalsWriteNothing_data() {
  QTest::addColumn<QString>("book");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("expected");
  const QStringList good{"5000::10:0", "2000::0:10"};
  QTest::newRow("unbalanced voucher") << "AP" << QStringList{"5000::10:0", "2000::0:9"} << "202403"
                                      << "Voucher D9 does not balance (Dr 10.00, Cr 9.00).";
  QTest::newRow("unbalanced batch") << "JV" << QStringList{"5000::10:0", "2000::0:9"} << "202403"
                                    << "Batch D9 does not balance (Dr 10.00, Cr 9.00).";
  QTest::newRow("unknown account") << "CD" << QStringList{"5999::10:0", "2000::0:10"} << "202403"
                                   << "Check voucher D9: account 5999 is not on file.";
  QTest::newRow("master account") << "AR" << QStringList{"9000::10:0", "2000::0:10"} << "202403"
                                  << "Batch D9: account 9000 is a master account.";
  QTest::newRow("no account") << "CR" << QStringList{"::10:0", "2000::0:10"} << "202403"
                              << "Batch D9 line 1 has an amount and no account.";
  QTest::newRow("month 13") << "AP" << good << "202413" << "Period «202413» is not valid.";
  QTest::newRow("month not in PERIODS") << "AP" << good << "202503" << "No period is set up for March 2025.";
  QTest::newRow("AP through the journal closing") << "GL:AP" << good << "202403" << "Use the closing of the AP or CD book.";
  QTest::newRow("reopen empty book") << "UN:" << good << "202403" << "Enter the book to open: AP, CD, AR, CR or JV.";
  QTest::newRow("reopen GL") << "UN:GL" << good << "202403" << "Enter the book to open: AP, CD, AR, CR or JV.";
}

// A refused closing leaves GL and the balances as they were, an earlier
// closing of the month included.
void TestClosing::refusalsWriteNothing() {
  QFETCH(QString, book);
  QFETCH(QStringList, lines);
  QFETCH(QString, period);
  QFETCH(QString, expected);
  ClosingFixture f;
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2024, 2, 5), {"1000::50:0", "3000::0:50"});
  f.close(QStringLiteral("JV"), QStringLiteral("202402"));
  const QString docBook = book.contains(u':') ? QStringLiteral("AP") : book;
  f.doc(docBook, QStringLiteral("D0"), QDate(2024, 3, 1), {"5000::1:0", "2000::0:1"});
  f.close(docBook, QStringLiteral("202403"));
  f.doc(docBook, QStringLiteral("D9"), QDate(2024, 3, 5), lines);
  const QStringList gl = f.glRows(), balances = f.balanceRows();
  const QString message = f.refusal([&] {
    if (book.startsWith(QLatin1String("GL:")))
      f.c().Call(QStringLiteral("sp_PostGLtoGL"), {period, book.mid(3)});
    else if (book.startsWith(QLatin1String("UN:")))
      f.reopen(book.mid(3), period);
    else
      f.close(book, period);
  });
  QCOMPARE(message, expected);
  QCOMPARE(f.glRows(), gl);
  QCOMPARE(f.balanceRows(), balances);
}

// Close March, then January; the balances of February and March carry
// January's slice. Reopening January takes exactly its slice off the later
// months. Trial balances through a month and over a range.
void TestClosing::balancesFollowClosingAndReopening() {
  ClosingFixture f;
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2024, 1, 10), {"1000::500:0", "3000::0:500"});
  f.doc(QStringLiteral("AP"), QStringLiteral("A1"), QDate(2024, 1, 20), {"5000:OPD:80:0", "2000::0:80"});
  f.doc(QStringLiteral("AP"), QStringLiteral("A3"), QDate(2024, 3, 3), {"5000:OPD:20:0", "5000:ER:5:0", "2000::0:25"});
  f.doc(QStringLiteral("CD"), QStringLiteral("C3"), QDate(2024, 3, 4), {"2000::60:0", "1000::0:60"});
  f.close(QStringLiteral("AP"), QStringLiteral("202403"));
  f.close(QStringLiteral("CD"), QStringLiteral("202403"));
  const QStringList marchOnly = f.balanceRows();
  f.close(QStringLiteral("JV"), QStringLiteral("202401"));
  f.close(QStringLiteral("AP"), QStringLiteral("202401"));
  QVERIFY2(database::checkLedger(f.c(), QStringLiteral("202312"), QStringLiteral("202404")).isEmpty(),
           qPrintable(database::checkLedger(f.c(), QStringLiteral("202312"), QStringLiteral("202404")).join(u'\n')));
  QCOMPARE(f.balanceRows(),
           (QStringList{"202401|1000||5000000|0|5000000|0", "202401|2000||0|800000|0|800000",
                        "202401|3000||0|5000000|0|5000000", "202401|5000|OPD|800000|0|800000|0",
                        "202402|1000||5000000|0|0|0", "202402|2000||0|800000|0|0", "202402|3000||0|5000000|0|0",
                        "202402|5000|OPD|800000|0|0|0", "202403|1000||5000000|600000|0|600000",
                        "202403|2000||600000|1050000|600000|250000", "202403|3000||0|5000000|0|0",
                        "202403|5000|ER|50000|0|50000|0", "202403|5000|OPD|1000000|0|200000|0"}));
  QCOMPARE(f.trialBalance(QStringLiteral("202403")),
           (QStringList{"1000/ 500 60", "2000/ 60 105", "3000/ 0 500", "5000/ER 5 0", "5000/OPD 100 0"}));
  QCOMPARE(f.trialBalance(QStringLiteral("202402"), QStringLiteral("202403")),
           (QStringList{"1000/ 0 60", "2000/ 60 25", "5000/ER 5 0", "5000/OPD 20 0"}));
  QCOMPARE(f.trialBalance(QStringLiteral("202406")), f.trialBalance(QStringLiteral("202403")));
  QCOMPARE(f.trialBalance(QStringLiteral("202312")), QStringList());
  // Read inside a caller's transaction, the trial balance leaves the
  // caller's planner settings as it found them.
  if (f.c().isPostgres()) {
    f.c().BeginTrans();
    f.c().Execute(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 3"));
    QCOMPARE(f.trialBalance(QStringLiteral("202403")).size(), 5);
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(), QStringLiteral("3"));
    f.c().RollbackTrans();
  }
  // A range given backwards: the months between, negated; a pair that only the
  // later month holds is still listed.
  QCOMPARE(f.trialBalance(QStringLiteral("202404"), QStringLiteral("202402")),
           (QStringList{"1000/ 0 -60", "2000/ -60 -25", "5000/ER -5 0", "5000/OPD -20 0"}));
  // Reopening January: every later month drops by exactly its slice.
  f.reopen(QStringLiteral("AP"), QStringLiteral("202401"));
  f.reopen(QStringLiteral("JV"), QStringLiteral("202401"));
  QStringList after = f.balanceRows(), nonZeroAfter;
  for (const QString& r : after)
    if (r.startsWith(QLatin1String("202403")) && !r.endsWith(QLatin1String("|0|0|0|0"))) nonZeroAfter << r;
  QCOMPARE(nonZeroAfter, marchOnly);
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202401"), QStringLiteral("202403")).isEmpty());
}

// Document numbers and codes that differ only in case: the lines are written
// in the numbers' case-blind order (which a byte order would break: "B2"
// before "a3"), and one account and department spelled two ways is one
// pair of the balances; an unbalanced document among them is named as
// written.
void TestClosing::caseBlindNumbersAndCodes() {
  ClosingFixture f;
  f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) "
                               "VALUES ('CASHX', 'Cash in vault', 'AS', '', 'AS')"));
  for (const QString& book : {QStringLiteral("AP"), QStringLiteral("JV")}) {
    f.doc(book, QStringLiteral("c1"), QDate(2024, 3, 2), {"CASHX:OPD:1:0", "2000::0:1"});
    f.doc(book, QStringLiteral("B2"), QDate(2024, 3, 3), {"cashx:opd:5:0", "2000::0:5"});
    f.doc(book, QStringLiteral("a3"), QDate(2024, 3, 4), {"Cashx:Opd:10:0", "2000::0:10"});
    f.close(book, QStringLiteral("202403"));
    QCOMPARE(test::queryRows(f.c(), {qPrintable(QStringLiteral("SELECT Batch, SeqNo FROM GL WHERE BatchType = '%1' "
                                                               "ORDER BY GLID").arg(book))}),
             (QStringList{"a3|1", "a3|2", "B2|1", "B2|2", "c1|1", "c1|2"}));
  }
  const QStringList pairs = test::queryRows(
      f.c(), {"SELECT UPPER(Code), UPPER(Dept), Debit, Credit, MonthDebit, MonthCredit FROM GLBalance "
              "WHERE Period = '202403' ORDER BY UPPER(Code), UPPER(Dept)"});
  QCOMPARE(pairs, (QStringList{"2000||0|320000|0|320000", "CASHX|OPD|320000|0|320000|0"}));
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202403"), QStringLiteral("202403")).isEmpty());
  QCOMPARE(f.trialBalance(QStringLiteral("202403")).size(), 2);
  f.doc(QStringLiteral("CD"), QStringLiteral("k1"), QDate(2024, 3, 5), {"CASHX:OPD:4:0", "2000::0:4"});
  f.doc(QStringLiteral("CD"), QStringLiteral("Kx2"), QDate(2024, 3, 6), {"cashx::3:0", "2000::0:2"});
  QCOMPARE(f.refusal([&] { f.close(QStringLiteral("CD"), QStringLiteral("202403")); }),
           QStringLiteral("Check voucher Kx2 does not balance (Dr 3.00, Cr 2.00)."));
  QCOMPARE(f.glRows(QStringLiteral("BatchType = 'CD'")), QStringList());
}

// The month's beginning balances post as BB rows (no book month closes);
// an unbalanced book's set is refused; a re-run replaces.
void TestClosing::beginningBalances() {
  ClosingFixture f;
  auto bb = [&](const char* book, const char* acct, int dr, int cr) {
    f.c().Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) "
                                 "VALUES ('2024', '202401', ?, ?, '', ?, ?)"),
                  db::Params{QString::fromLatin1(book), QString::fromLatin1(acct), db::Params::money(Currency(dr)),
                             db::Params::money(Currency(cr))});
  };
  bb("AP", "5000", 30, 0);
  bb("AP", "2000", 0, 30);
  f.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202401")});
  f.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202401")});
  QCOMPARE(f.glRows(), (QStringList{"202401|BB|BB202401|AP||1|2000|||BEGINNING BALANCE|0|300000|",
                                    "202401|BB|BB202401|AP||2|5000|||BEGINNING BALANCE|300000|0|"}));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'AP'")).isValid(), false);
  bb("JV", "1000", 5, 0);
  QCOMPARE(f.refusal([&] { f.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202401")}); }),
           QStringLiteral("Beginning balances of JV 202401 do not balance."));
  QCOMPARE(f.glRows().size(), 2);
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202401"), QStringLiteral("202402")).isEmpty());
}

// Five books, three months, BB, FB and YC slices: random closings and
// reopenings; after each, the balances agree with GL and the trial balance
// equals the lines of the closed book-months summed here from the books.
void TestClosing::randomClosingsKeepTheProof() {
  ClosingFixture f;
  QRandomGenerator rng(29);
  const QStringList books{"AP", "CD", "AR", "CR", "JV"};
  const QStringList codes{"1000", "1100", "2000", "3000", "4000", "5000"};
  const QStringList depts{"", "OPD", "ER"};
  struct Line {
    QString book, period, code, dept;
    qint64 dr, cr;
  };
  QList<Line> lines;
  for (int n = 0; n < 120; ++n) {
    const QString book = books[int(rng.bounded(5))];
    const QDate date(2024, 1 + int(rng.bounded(3)), 1 + int(rng.bounded(28)));
    QStringList ls;
    const int count = 1 + int(rng.bounded(3));
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
      const qint64 amt = 1 + rng.bounded(10000);
      total += amt;
      const QString code = codes[int(rng.bounded(6))], dept = depts[int(rng.bounded(3))];
      ls << QStringLiteral("%1:%2:%3:0").arg(code, dept).arg(amt);
    }
    ls << QStringLiteral("2000::0:%1").arg(total);
    const bool cancelled = rng.bounded(10) == 0;
    f.doc(book, QStringLiteral("%1%2").arg(book).arg(n), date, ls, cancelled);
    if (cancelled) continue;
    for (const QString& l : ls) {
      const QStringList p = l.split(u':');
      lines << Line{book, date.toString(QStringLiteral("yyyyMM")), p[0], p[1], p[2].toLongLong() * 10000,
                    p[3].toLongLong() * 10000};
    }
  }
  // FB, YC and BB slices written as their procedures do, through the balances.
  for (const auto& [type, period] : {std::pair{"FB", "202401"}, std::pair{"YC", "202312"}}) {
    f.c().BeginTrans();
    f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Dept, Debit, Credit) VALUES "
                                 "(?, ?, 'X', 1, '1000', '', 70000, 0), (?, ?, 'X', 2, '3000', '', 0, 70000)"),
                  db::Params{QString::fromLatin1(period), QString::fromLatin1(type), QString::fromLatin1(period),
                             QString::fromLatin1(type)});
    database::addLedgerSlice(f.c(), QString::fromLatin1(type), QString::fromLatin1(period));
    f.c().CommitTrans();
  }
  f.c().Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) VALUES "
                               "('2024', '202402', 'JV', '1100', 'ER', 20000, 0), ('2024', '202402', 'JV', '4000', '', 0, 20000)"));
  f.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202402")});
  QSet<QString> closed;
  for (int step = 0; step < 30; ++step) {
    const QString book = books[int(rng.bounded(5))];
    const QString period = QStringLiteral("20240%1").arg(1 + rng.bounded(3));
    const QString key = book + period;
    if (rng.bounded(3) == 0) {
      f.reopen(book, period);
      closed.remove(key);
    } else {
      f.close(book, period);
      closed.insert(key);
    }
    const QStringList faults = database::checkLedger(f.c(), QStringLiteral("202312"), QStringLiteral("202403"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Through March, fiscal year: FB + BB + the closed book-months' lines (YC lies in 2023).
    std::map<QString, std::pair<qint64, qint64>> sums;
    sums[QStringLiteral("1000/")].first += 70000;
    sums[QStringLiteral("3000/")].second += 70000;
    sums[QStringLiteral("1100/ER")].first += 20000;
    sums[QStringLiteral("4000/")].second += 20000;
    for (const Line& l : lines)
      if (closed.contains(l.book + l.period)) {
        auto& s = sums[l.code + u'/' + l.dept];
        s.first += l.dr;
        s.second += l.cr;
      }
    QStringList expected;
    for (const auto& [k, v] : sums)
      if (v.first || v.second)
        expected << QStringLiteral("%1 %2 %3").arg(k, Currency::fromRaw(v.first).toString(),
                                                   Currency::fromRaw(v.second).toString());
    QCOMPARE(f.trialBalance(QStringLiteral("202403")), expected);
  }
}

// A month closed (also the present month, before its last day) refuses a
// voucher's date and its save in the data layer, with one text; reopened, it
// takes it.
void TestClosing::closedMonthRefusedByTheDataLayer() {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  db::setDBConnection(&c);
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  const payables::VoucherEntry e = closingDemoVoucher(QDate(2026, 3, 10));
  // The present month, closed before its last day: the date test reads the
  // ledger for it too.
  runtime::setToday(QDate(2026, 3, 15));
  c.Execute(QStringLiteral("DELETE FROM APDT WHERE Period = '202603'"));
  c.Call(QStringLiteral("sp_PostAPtoGL"), {QStringLiteral("202603"), QStringLiteral("E0002")});
  // The month's vouchers as the demo holds them (the subsystems registered
  // in this process add theirs).
  const auto vouchers = [&c] {
    return c.Scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Period = '202603'")).toInt();
  };
  const int held = vouchers();
  QString message;
  try {
    payables::saveVoucher(c, e);
  } catch (const AppError& err) {
    message = err.description();
  } catch (const payables::VoucherRefusal& r) {
    message = r.text;
  }
  QDate day = e.voucherDate;
  QCOMPARE(ledger::clsPeriod().CheckPeriodDate(day, 0), 2);
  QCOMPARE(message, QStringLiteral("The AP book is closed for March 2026 (202603)."));
  QCOMPARE(ledger::clsPeriod::ClosedMessage(day, 0), message);
  QCOMPARE(vouchers(), held);
  c.Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202603"), QStringLiteral("AP")});
  QVERIFY(!payables::saveVoucher(c, e).voucher.isEmpty());
  runtime::setToday(std::nullopt);
  db::setDBConnection(nullptr);
}

// A month without its period takes nothing: a journal batch and a payables
// voucher dated in it are refused naming the month, and so are its closing
// and the forwarding of its year; nothing is written.
void TestClosing::monthWithoutAPeriodTakesNothing() {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  db::setDBConnection(&c);
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  const QDate day(2035, 1, 5);
  books::journal::BatchEntry batch;
  batch.book = QStringLiteral("JV");
  batch.batchDate = day;
  batch.batchType = QStringLiteral("JV");
  batch.particular = QStringLiteral("Accrual");
  batch.userCode = QStringLiteral("E0002");
  for (const bool debit : {true, false}) {
    database::BatchLine l;
    l.code = debit ? QStringLiteral("5010") : QStringLiteral("1010");
    (debit ? l.debit : l.credit) = Currency(100);
    batch.lines << l;
  }
  const auto written = [&] {
    return c.Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM JV) + (SELECT COUNT(*) FROM AP) + "
                                   "(SELECT COUNT(*) FROM GL) + (SELECT COUNT(*) FROM GLBalance)"))
        .toString();
  };
  const QString before = written();
  const std::function<void()> steps[] = {
      [&] {
        try {
          books::journal::saveBatch(c, batch);
        } catch (const books::journal::BatchRefusal& r) {
          throw AppError(errRefused, QStringLiteral("saveBatch"), r.text);
        }
      },
      [&] { payables::saveVoucher(c, closingDemoVoucher(day)); },
      [&] { c.Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("203501"), QStringLiteral("JV")}); },
      [&] { c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2035")}); }};
  for (const auto& step : steps) QCOMPARE(closingRefusal(step), QStringLiteral("No period is set up for January 2035."));
  QCOMPARE(written(), before);
  db::setDBConnection(nullptr);
}

// The prepared month of a hand fixture: the year's forwarded opening, the
// month's and the year's movements, the closing balance; the balance-sheet
// totals and equity figures read from it; a re-run gives the same rows.
void TestClosing::preparedFigures() {
  ClosingFixture f;
  f.c().BeginTrans();
  f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Dept, Debit, Credit) VALUES "
                               "('202401', 'FB', 'FB2024', 1, '1000', '', 7000000, 0), "
                               "('202401', 'FB', 'FB2024', 2, '3000', '', 0, 7000000)"));
  database::addLedgerSlice(f.c(), QStringLiteral("FB"), QStringLiteral("202401"));
  f.c().CommitTrans();
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2024, 1, 10), {"1000::500:0", "4000::0:500"});
  f.doc(QStringLiteral("AP"), QStringLiteral("A2"), QDate(2024, 2, 10), {"5000:OPD:80:0", "2000::0:80"});
  f.close(QStringLiteral("JV"), QStringLiteral("202401"));
  f.close(QStringLiteral("AP"), QStringLiteral("202402"));
  const char* figures = "SELECT Period, Code, Dept, GLGroup, OpeningBalance, MonthDebit, MonthCredit, YTDDebit, "
                        "YTDCredit, ClosingBalance FROM FinancialBalance ORDER BY Period, Code, Dept";
  const QStringList expected{"202402|1000||AS|7000000|0|0|5000000|0|12000000",
                             "202402|2000||LI|0|0|800000|0|800000|-800000",
                             "202402|3000||EQ|-7000000|0|0|0|0|-7000000",
                             "202402|4000||IN|0|0|0|0|5000000|-5000000",
                             "202402|5000|OPD|EX|0|800000|0|800000|0|800000"};
  for (int run = 0; run < 2; ++run) {
    f.c().Call(QStringLiteral("sp_PrepareFinance"), {QStringLiteral("202402")});
    QCOMPARE(test::queryRows(f.c(), {figures}), expected);
  }
  f.c().Execute(QStringLiteral("UPDATE SYS SET rptpdStart = '202402', rptpdEnd = '202402', RetainedEarning = ''"));
  auto rows = [&](const QString& name, const QVariantList& args) {
    QStringList out;
    for (auto r = f.c().Call(name, args); !r.Eof(); r.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < r.FieldCount(); ++i) fields << r.Text(i);
      out << fields.join(u'|');
    }
    return out;
  };
  QCOMPARE(rows(QStringLiteral("sp_BSTotals"), {}),
           (QStringList{"AS|12000000", "EQ|-7000000", "EX|800000", "IN|-5000000", "LI|-800000"}));
  QCOMPARE(rows(QStringLiteral("sp_BSLYTotals"), {QStringLiteral("202401")}),
           (QStringList{"AS|12000000", "EQ|-7000000", "IN|-5000000"}));
  // Section 3 without settings prints zeros; with the issued-capital account set, its balance.
  QCOMPARE(rows(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("3")}), QStringList{"0|0|0|0|0"});
  f.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('EQUITYISSUEDCODE', '3000', '')"));
  QCOMPARE(rows(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("3")}), QStringList{"7000000|0|0|0|0"});
  QCOMPARE(rows(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("4")}), QStringList{"0|0|0|0|0|0|0"});
  // Section 4 hands the figures as numbers (par 100.00, 50,000 shares), not
  // as the stored ten-thousandths.
  f.c().Call(QStringLiteral("sp_Update_Equity"), {QStringLiteral("2024"), QStringLiteral("100.00"),
                                                  QStringLiteral("50000.00"), QStringLiteral("40000.00"),
                                                  QStringLiteral("30000.5"), QStringLiteral("0.00")});
  f.c().Call(QStringLiteral("sp_Update_Equity"), {QStringLiteral("2023"), QStringLiteral("100.00"),
                                                  QStringLiteral("50000.00"), QStringLiteral("20000.00"),
                                                  QStringLiteral("10000.00"), QStringLiteral("0.00")});
  QCOMPARE(rows(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("4")}),
           QStringList{"100|50000|40000|30000.5|0|20000|10000"});
  QCOMPARE(rows(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("5")}), QStringList{"800000"});
  // A ledger that does not balance through the month is refused, the old figures kept.
  f.c().Execute(QStringLiteral("UPDATE GLBalance SET Debit = Debit + 1 WHERE Period = '202402' AND Code = '1000'"));
  QCOMPARE(f.refusal([&] { f.c().Call(QStringLiteral("sp_PrepareFinance"), {QStringLiteral("202402")}); }),
           QStringLiteral("The ledger does not balance through 202402 (difference 0.0001)."));
  QCOMPARE(test::queryRows(f.c(), {figures}), expected);
}

// A use is a line: an account, a cost center and a month are used while a
// closed line holds them, and free again once the month is reopened and the
// document deleted, though the balances keep their zero rows.
void TestClosing::aDeletedLineLeavesNoUse() {
  ClosingFixture f;
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2024, 2, 5), {"5000:D9:7:0", "1100::0:7"});
  f.doc(QStringLiteral("JV"), QStringLiteral("J2"), QDate(2024, 3, 5), {"1000::2:0", "1100::0:2"});
  f.close(QStringLiteral("JV"), QStringLiteral("202402"));
  f.close(QStringLiteral("JV"), QStringLiteral("202403"));
  const struct {
    const char* kind;
    const char* code;
  } uses[] = {{"account", "5000"}, {"cost center", "D9"}, {"period", "202402"}};
  const auto used = [&](const char* kind, const char* code) {
    return !database::UseList::of(QString::fromLatin1(kind)).find(f.c(), QString::fromLatin1(code)).Eof();
  };
  for (const auto& u : uses) QVERIFY2(used(u.kind, u.code), u.kind);
  f.reopen(QStringLiteral("JV"), QStringLiteral("202402"));
  f.c().Execute(QStringLiteral("DELETE FROM JVDT WHERE Batch = 'J1'"));
  f.c().Execute(QStringLiteral("DELETE FROM JV WHERE Batch = 'J1'"));
  QVERIFY(f.c().Scalar(QStringLiteral("SELECT 1 FROM GLBalance WHERE Code = '5000' AND Dept = 'D9'")).isValid());
  for (const auto& u : uses) QVERIFY2(!used(u.kind, u.code), u.kind);
  QVERIFY(used("account", "1100"));
  QVERIFY(used("period", "202403"));
}

ORV_TEST_CLASS(TestClosing)

// The year's forwarded balances and year-end close on a hand fixture.
class TestYearSteps : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void forwardCloseAndForwardAgain();
  void closeTakesTheYearsFirstMonth();
  void changeToAClosedYearIsTold();
  void firstYearKeptOpensOnItsEnteredBalances();
  void changeReachesEveryLaterYear_data();
  void changeReachesEveryLaterYear();
};

void TestYearSteps::forwardCloseAndForwardAgain() {
  ClosingFixture f;
  auto gl = [&](const char* type) {
    return f.glRows(QStringLiteral("BatchType = '%1'").arg(QLatin1String(type)));
  };
  f.c().Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                               "('2023', '1000', '', 1000000, 0), ('2023', '3000', '', 0, 1000000)"));
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2023, 5, 3), {"5000::40:0", "1000::0:40"});
  f.doc(QStringLiteral("AR"), QStringLiteral("R1"), QDate(2023, 6, 3), {"1100::70:0", "4000::0:70"});
  // 2023 has no year before it: its entered balances are its opening.
  f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2023")});
  QCOMPARE(gl("FB"), (QStringList{"202301|FB|FB2023|FB||1|1000|||FORWARDED BALANCE|1000000|0|",
                                  "202301|FB|FB2023|FB||2|3000|||FORWARDED BALANCE|0|1000000|"}));
  f.close(QStringLiteral("JV"), QStringLiteral("202305"));
  f.close(QStringLiteral("AR"), QStringLiteral("202306"));
  // Forwarding 2024 before the close: the income and expense are left out, the opening does not balance.
  QCOMPARE(f.refusal([&] { f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")}); }),
           QStringLiteral("Opening balances of 2024 do not balance by 30.00. Has the year-end close of 2023 run?"));
  const struct {
    const char* account;
    const char* message;
  } refusals[] = {{"5000", "The retained-earnings account «5000» is not an equity account."},
                  {"", "The retained-earnings account «» is not on file."}};
  for (const auto& r : refusals)
    QCOMPARE(f.refusal([&] {
      f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QString::fromLatin1(r.account)});
    }), QString::fromUtf8(r.message));
  QCOMPARE(f.refusal([&] { f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("ABC")}); }),
           QStringLiteral("Year «ABC» is not valid."));
  // The close of 2023 (called with the year after it) zeroes every income and expense account.
  const QStringList yc{"202312|YC|YC2023|YC||1|4000|||YEAR-END CLOSE|700000|0|",
                       "202312|YC|YC2023|YC||2|5000|||YEAR-END CLOSE|0|400000|",
                       "202312|YC|YC2023|YC||3|3000|||YEAR-END CLOSE|0|300000|"};
  for (int run = 0; run < 2; ++run) {
    f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QStringLiteral("3000")});
    QCOMPARE(gl("YC"), yc);
  }
  for (auto r = f.c().Call(QStringLiteral("sp_TrialBalance"), {QStringLiteral("202312")}); !r.Eof(); r.MoveNext())
    if (r.Text(QStringLiteral("Type")) == QLatin1String("IN") || r.Text(QStringLiteral("Type")) == QLatin1String("EX"))
      QCOMPARE(r.Money(QStringLiteral("Balance")), Currency());
  // 2024 opens with the real accounts' closing balances, in GL and in BegBalance; a re-run replaces.
  for (int run = 0; run < 2; ++run) {
    f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")});
    QCOMPARE(gl("FB").mid(2), (QStringList{"202401|FB|FB2024|FB||1|1000|||FORWARDED BALANCE|600000|0|",
                                           "202401|FB|FB2024|FB||2|1100|||FORWARDED BALANCE|700000|0|",
                                           "202401|FB|FB2024|FB||3|3000|||FORWARDED BALANCE|0|1300000|"}));
  }
  QCOMPARE(test::queryRows(f.c(), {"SELECT Acct, Debit, Credit FROM BegBalance WHERE Year = '2024' AND Code = 'FB' "
                                   "ORDER BY Acct"}),
           (QStringList{"1000|600000|0", "1100|700000|0", "3000|0|1300000"}));
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202301"), QStringLiteral("202401")).isEmpty());
}

// The close takes every month of its year, the first too: 2024's income
// and expense of January (and of March) come out into retained earnings,
// 2023's (January's, closed the year before) stay out of it.
void TestYearSteps::closeTakesTheYearsFirstMonth() {
  ClosingFixture f;
  f.c().Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                               "('2023', '1000', '', 1000000, 0), ('2023', '3000', '', 0, 1000000)"));
  f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2023, 1, 9), {"5000::40:0", "1000::0:40"});
  f.doc(QStringLiteral("JV"), QStringLiteral("J2"), QDate(2024, 1, 5), {"5000::25:0", "1000::0:25"});
  f.doc(QStringLiteral("AR"), QStringLiteral("R1"), QDate(2024, 1, 31), {"1100::90:0", "4000::0:90"});
  f.doc(QStringLiteral("AR"), QStringLiteral("R2"), QDate(2024, 3, 2), {"1100::10:0", "4000::0:10"});
  f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2023")});
  for (const char* period : {"202301", "202401"}) f.close(QStringLiteral("JV"), QString::fromLatin1(period));
  for (const char* period : {"202401", "202403"}) f.close(QStringLiteral("AR"), QString::fromLatin1(period));
  f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QStringLiteral("3000")});
  f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")});
  f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2025"), QStringLiteral("3000")});
  QCOMPARE(f.glRows(QStringLiteral("BatchType = 'YC'")),
           (QStringList{"202312|YC|YC2023|YC||1|5000|||YEAR-END CLOSE|0|400000|",
                        "202312|YC|YC2023|YC||2|3000|||YEAR-END CLOSE|400000|0|",
                        "202412|YC|YC2024|YC||1|4000|||YEAR-END CLOSE|1000000|0|",
                        "202412|YC|YC2024|YC||2|5000|||YEAR-END CLOSE|0|250000|",
                        "202412|YC|YC2024|YC||3|3000|||YEAR-END CLOSE|0|750000|"}));
}

// A change to a year whose year-end close has run is told after the closing
// or reopening, and on the statements of that year and the next, until the
// close and then the next year's forwarding have run again; then the
// opening of the next year holds the change. Two ways: December reopened
// for an accrual of 10.00 and closed again; December closed after the
// close (its 70.00 of income left out of it).
void TestYearSteps::changeToAClosedYearIsTold() {
  const QString told = QStringLiteral(
      "The year-end steps were run before this change: run again, in this order, Year-End Closing of 2023 and "
      "Forward Balances of 2024.");
  const QString forwardTold =
      QStringLiteral("The year-end steps were run before this change: run Forward Balances of 2024 again.");
  for (const bool outOfOrder : {false, true}) {
    ClosingFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                                 "('2023', '1000', '', 1000000, 0), ('2023', '3000', '', 0, 1000000)"));
    f.doc(QStringLiteral("JV"), QStringLiteral("J1"), QDate(2023, 5, 3), {"5000::40:0", "1000::0:40"});
    f.doc(QStringLiteral("AR"), QStringLiteral("R1"), QDate(2023, 12, 3), {"1100::70:0", "4000::0:70"});
    f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2023")});
    f.close(QStringLiteral("JV"), QStringLiteral("202305"));
    if (!outOfOrder) f.close(QStringLiteral("AR"), QStringLiteral("202312"));
    const auto close = [&] { f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QStringLiteral("3000")}); };
    const auto forward = [&] { f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")}); };
    const auto notes = [&] {
      QStringList out;
      for (const char* period : {"202312", "202306", "202402", "202502"})
        out << database::yearEndStatementNote(f.c(), QString::fromLatin1(period));
      return out;
    };
    const QStringList none{"", "", "", ""}, stale{told, told, told, ""};
    close();
    forward();
    QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202305")), QString());
    QCOMPARE(notes(), none);
    if (outOfOrder) {
      f.close(QStringLiteral("AR"), QStringLiteral("202312"));
    } else {
      f.reopen(QStringLiteral("AR"), QStringLiteral("202312"));
      QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202312")), told);
      f.doc(QStringLiteral("AR"), QStringLiteral("R2"), QDate(2023, 12, 28), {"1100::10:0", "4000::0:10"});
      f.close(QStringLiteral("AR"), QStringLiteral("202312"));
    }
    QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202312")), told);
    QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202401")), QString());
    QCOMPARE(notes(), stale);
    // The close alone leaves the next year's opening behind: its statements
    // are told, the closed year's no longer.
    close();
    QCOMPARE(notes(), (QStringList{"", "", forwardTold, ""}));
    forward();
    QCOMPARE(notes(), none);
    QCOMPARE(test::queryRows(f.c(), {"SELECT Code, Debit, Credit FROM GL WHERE BatchType = 'FB' AND Period = '202401' "
                                     "ORDER BY Code"}),
             (QStringList{"1000|600000|0", outOfOrder ? "1100|700000|0" : "1100|800000|0",
                          outOfOrder ? "3000|0|1300000" : "3000|0|1400000"}));
    QVERIFY(database::checkLedger(f.c(), QStringLiteral("202301"), QStringLiteral("202401")).isEmpty());
  }
}

// The ledger's sums of the real accounts' FB rows of a month, "code:amount"
// (debit positive).
QStringList openingRows(db::Connection& c, const char* period) {
  QStringList out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit) - SUM(Credit) FROM GL WHERE BatchType = 'FB' "
                                               "AND Period = ? GROUP BY Code ORDER BY Code"),
                                db::Params{QString::fromLatin1(period)});
       !r.Eof(); r.MoveNext())
    out << QStringLiteral("%1:%2").arg(r.Text(0), r.Money(1).toString());
  return out;
}

// An opening worked out here from an entered set and journal lines
// "code:dept:dr:cr": a real account (1xxx-3xxx) keeps its lines, an income
// or expense line goes to retained earnings (3000).
struct Opening {
  std::map<QString, Currency> bal;
  void add(const QStringList& lines) {
    for (const QString& l : lines) {
      const QStringList f = l.split(u':');
      const QString code = f[0].at(0) >= u'4' ? QStringLiteral("3000") : f[0];
      bal[code] += Currency::parse(f[2]) - Currency::parse(f[3]);
    }
  }
  QStringList rows() const {
    QStringList out;
    for (const auto& [code, amount] : bal)
      if (!amount.isZero()) out << QStringLiteral("%1:%2").arg(code, amount.toString());
    return out;
  }
};

// The first year kept (2024, whose opening was entered) opens on its entered
// balances whatever the ledger holds before it: a late line of 2023 adds its
// year-end effect once 2023 is closed (until then the opening does not
// balance, and the close is named), and is told as a change under 2024's
// forwarding. Entered balances of a later year (forwarded) or of an earlier
// one are refused.
void TestYearSteps::firstYearKeptOpensOnItsEnteredBalances() {
  ClosingFixture f;
  const QStringList entered{"1000::100:0", "2000::0:40", "3000::0:60"};
  f.c().Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                               "('2024', '1000', '', 1000000, 0), ('2024', '2000', '', 0, 400000), "
                               "('2024', '3000', '', 0, 600000)"));
  const auto forward = [&] { f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")}); };
  forward();
  Opening expected;
  expected.add(entered);
  QCOMPARE(openingRows(f.c(), "202401"), expected.rows());
  const QStringList late{"5000::3.50:0", "1000::0:3.50"};
  f.doc(QStringLiteral("JV"), QStringLiteral("L1"), QDate(2023, 12, 31), late);
  f.close(QStringLiteral("JV"), QStringLiteral("202312"));
  QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202312")),
           QStringLiteral("The year-end steps were run before this change: run Forward Balances of 2024 again."));
  QCOMPARE(f.refusal(forward),
           QStringLiteral("Opening balances of 2024 do not balance by -3.50. Has the year-end close of 2023 run?"));
  f.c().Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2024"), QStringLiteral("3000")});
  for (int run = 0; run < 2; ++run) {
    forward();
    expected.bal.clear();
    expected.add(entered);
    expected.add(late);
    QCOMPARE(openingRows(f.c(), "202401"), expected.rows());
  }
  QCOMPARE(database::yearEndStatementNote(f.c(), QStringLiteral("202406")), QString());
  // The year's own entered set stays its opening, as entered.
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM BegBalance WHERE Year = '2024' AND Code = 'FB'")).toInt(), 0);
  const QString saveRefused[][2] = {
      {"2025", "Beginning balances of 2025 are forwarded from 2024; correct them with a journal voucher."},
      {"2023", "Beginning balances are entered for 2024, the first year kept; clear them there before entering those "
               "of 2023."}};
  for (const auto& [year, message] : saveRefused) {
    QCOMPARE(f.refusal([&] { f.c().Call(QStringLiteral("sp_Init_BegBalance"), {year, QString()}); }), message);
    QCOMPARE(f.refusal([&] {
      f.c().Call(QStringLiteral("sp_Insert_BegBalance"),
                 {year, QStringLiteral("1000"), QVariant::fromValue(Currency(5)), QVariant::fromValue(Currency()), QString()});
    }), message);
  }
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM BegBalance WHERE Year <> '2024'")).toInt(), 0);
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202301"), QStringLiteral("202401")).isEmpty());
}

void TestYearSteps::changeReachesEveryLaterYear_data() {
  QTest::addColumn<bool>("beginningBalances");
  QTest::newRow("December closed after the close") << false;
  QTest::newRow("beginning balances posted into December") << true;
}

// Three years closed and forwarded in turn; then 5.00 accrued in December of
// the first (a book's month closed, or beginning balances posted). Every
// step resting on it is told, in the order to run it, on the statements of
// every year after; each is told until run again; run in order, the last
// year opens on every line before it.
void TestYearSteps::changeReachesEveryLaterYear() {
  QFETCH(bool, beginningBalances);
  ClosingFixture f;
  for (int m = 1; m <= 12; ++m) {
    const QDate d(2025, m, 1);
    f.c().Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                  db::Params{d.toString(QStringLiteral("yyyyMM")), d, d.addMonths(1).addDays(-1)});
  }
  Opening expected;
  expected.add({"1000::100:0", "3000::0:100"});
  f.c().Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES "
                               "('2023', '1000', '', 1000000, 0), ('2023', '3000', '', 0, 1000000)"));
  const auto book = [&](const char* no, const QDate& on, const QStringList& lines) {
    f.doc(QStringLiteral("JV"), QString::fromLatin1(no), on, lines);
    f.close(QStringLiteral("JV"), on.toString(QStringLiteral("yyyyMM")));
    expected.add(lines);
  };
  const auto close = [&](int year) {
    f.c().Call(QStringLiteral("sp_YearEndClose"), {QString::number(year + 1), QStringLiteral("3000")});
  };
  const auto forward = [&](int year) { f.c().Call(QStringLiteral("sp_PostForwardedBal"), {QString::number(year)}); };
  const auto notes = [&] {
    QStringList out;
    for (const char* period : {"202312", "202406", "202506"})
      out << database::yearEndStatementNote(f.c(), QString::fromLatin1(period));
    return out;
  };
  forward(2023);
  book("J1", QDate(2023, 5, 3), {"5000::40:0", "1000::0:40"});
  close(2023);
  forward(2024);
  book("J2", QDate(2024, 3, 3), {"5000::10:0", "1000::0:10"});
  close(2024);
  forward(2025);
  QCOMPARE(notes(), (QStringList{"", "", ""}));

  const QStringList accrual{"5000::5:0", "2000::0:5"};
  if (beginningBalances) {
    f.c().Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) VALUES "
                                 "('2023', '202312', 'JV', '5000', '', 50000, 0), "
                                 "('2023', '202312', 'JV', '2000', '', 0, 50000)"));
    f.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202312")});
    expected.add(accrual);
  } else {
    book("J3", QDate(2023, 12, 30), accrual);
  }
  const QString all = QStringLiteral(
      "The year-end steps were run before this change: run again, in this order, Year-End Closing of 2023, "
      "Forward Balances of 2024 and Forward Balances of 2025.");
  QCOMPARE(database::yearEndChangedAfter(f.c(), QStringLiteral("202312")), all);
  QCOMPARE(notes(), (QStringList{all, all, all}));
  // Out of order, the last year's opening leaves the accrual's expense out.
  QCOMPARE(f.refusal([&] { forward(2025); }),
           QStringLiteral("Opening balances of 2025 do not balance by -5.00. Has the year-end close of 2023 run?"));
  close(2023);
  const QString rest = QStringLiteral(
      "The year-end steps were run before this change: run again, in this order, Forward Balances of 2024 and "
      "Forward Balances of 2025.");
  QCOMPARE(notes(), (QStringList{"", rest, rest}));
  forward(2024);
  const QString last =
      QStringLiteral("The year-end steps were run before this change: run Forward Balances of 2025 again.");
  QCOMPARE(notes(), (QStringList{"", "", last}));
  forward(2025);
  QCOMPARE(notes(), (QStringList{"", "", ""}));
  QCOMPARE(openingRows(f.c(), "202501"), expected.rows());
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202301"), QStringLiteral("202501")).isEmpty());
}

ORV_TEST_CLASS(TestYearSteps)

// Other users while a month closes: each on its own connection in its own
// thread.
class TestClosingRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void clerkSavingWhileTheMonthCloses();
  void twoClosingsAndAReopening();
};

// A clerk saves March batches in a loop, as every writer does (the
// closed-month check inside its transaction), while March closes: each save
// either committed before the closing read the month (its lines are in GL)
// or is refused after it; none is saved and missing.
void TestClosingRaces::clerkSavingWhileTheMonthCloses() {
  ClosingFixture f;
  std::atomic<int> saved{0};
  QString refusal;
  std::thread clerk([&] {
    auto own = f.db.openAnother();
    for (int n = 0; n < 20000; ++n) {
      QThread::usleep(200);  // between two saves, as a clerk pauses; SQLite's writers take turns
      try {
        own->BeginTrans();
        database::requireOpenMonth(*own, QStringLiteral("sp_Insert_JV"), QStringLiteral("JV"), QStringLiteral("202403"));
        const QString batch = QStringLiteral("C%1").arg(n);
        own->Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Cancelled) "
                                    "VALUES (?, ?, 'JV', '202403', 0)"), db::Params{batch, QDate(2024, 3, 9)});
        own->Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, Debit, Credit) VALUES "
                                    "(?, 1, '202403', '5000', '', 10000, 0), (?, 2, '202403', '2000', '', 0, 10000)"),
                     db::Params{batch, batch});
        own->CommitTrans();
        ++saved;
      } catch (const AppError& e) {
        try {
          own->RollbackTrans();
        } catch (...) {
        }
        refusal = e.description();
        break;
      }
    }
  });
  while (saved < 5) QThread::msleep(1);
  f.close(QStringLiteral("JV"), QStringLiteral("202403"));
  clerk.join();
  QCOMPARE(refusal, QStringLiteral("The JV book is closed for March 2024 (202403)."));
  const int lines = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM JVDT")).toInt();
  QCOMPARE(lines, 2 * saved.load());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = 'JV' AND Period = '202403'")).toInt(),
           lines);
  QVERIFY(database::checkLedger(f.c(), QStringLiteral("202403"), QStringLiteral("202403")).isEmpty());
}

// Two closings of one month at once leave one set of rows; a closing and a
// reopening at once serialise, leaving the month wholly closed or wholly
// open with sound balances.
void TestClosingRaces::twoClosingsAndAReopening() {
  ClosingFixture f;
  for (int n = 0; n < 30; ++n)
    f.doc(QStringLiteral("AP"), QStringLiteral("A%1").arg(n), QDate(2024, 3, 1 + n % 28),
          {"5000:OPD:12:0", "1100::3:0", "2000::0:15"});
  const int expected = 90;
  for (const char* second : {"sp_PostAPtoGL", "sp_UnpostBook"}) {
    std::mutex m;
    QStringList failures;
    auto run = [&](const char* procedure) {
      auto own = f.db.openAnother();
      try {
        if (QLatin1String(procedure) == QLatin1String("sp_UnpostBook"))
          own->Call(QString::fromLatin1(procedure), {QStringLiteral("202403"), QStringLiteral("AP")});
        else
          own->Call(QString::fromLatin1(procedure), {QStringLiteral("202403")});
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m);
        failures << QString::fromUtf8(e.what());
      }
    };
    std::thread a([&] { run("sp_PostAPtoGL"); });
    std::thread b([&] { run(second); });
    a.join();
    b.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    const int rows = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BatchType = 'AP'")).toInt();
    QVERIFY2(rows == expected || (rows == 0 && QLatin1String(second) == QLatin1String("sp_UnpostBook")),
             qPrintable(QString::number(rows)));
    QVERIFY(database::checkLedger(f.c(), QStringLiteral("202403"), QStringLiteral("202403")).isEmpty());
  }
}

ORV_TEST_CLASS(TestClosingRaces)
// The demo hospital's ledger as a new user finds it: last month closed in
// the AP and JV books and prepared for the financial reports.
class TestLedgerDemo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void lastMonthClosedSoundAndPrepared();
  void closedMonthRefusesAnEditUntilReopened();
  void everyBookClosedLeavesCashAboveZero();
};

// Checks clean, and the trial balance through the month is the year's
// entered opening (forwarded) and the live lines of the two closed books,
// summed straight from their tables; no cash account ends below zero.
void TestLedgerDemo::lastMonthClosedSoundAndPrepared() {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  const QString month = test::TestDatabase::demoDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
  QVERIFY(!database::isMonthOpen(c, QStringLiteral("AP"), month));
  QVERIFY(!database::isMonthOpen(c, QStringLiteral("JV"), month));
  QVERIFY(database::isMonthOpen(c, QStringLiteral("CD"), month));
  QVERIFY(database::isMonthOpen(c, QStringLiteral("AP"), database::nextPeriod(month)));
  QCOMPARE(database::checkLedger(c, database::previousPeriod(month), database::nextPeriod(month)), QStringList());

  const QStringList books = test::queryRows(
      c, {qPrintable(QStringLiteral(
             "SELECT Code, Dept, SUM(Debit), SUM(Credit) FROM ("
             "SELECT d.Code, COALESCE(d.Dept, '') AS Dept, d.Debit, d.Credit FROM AP h JOIN APDT d "
             "ON d.Voucher = h.Voucher WHERE h.Period = '%1' AND COALESCE(h.Cancelled, 0) = 0 "
             "UNION ALL SELECT d.Code, COALESCE(d.Dept, ''), d.Debit, d.Credit FROM JV h JOIN JVDT d "
             "ON d.Batch = h.Batch WHERE h.Period = '%1' AND COALESCE(h.Cancelled, 0) = 0 "
             "UNION ALL SELECT Acct, '', Debit, Credit FROM BegBalance WHERE Year = '%2' AND Code = '') x "
             "GROUP BY Code, Dept ORDER BY Code, Dept").arg(month, month.left(4)))});
  QStringList trial;
  Currency debits, credits;
  for (auto r = c.Call(QStringLiteral("sp_TrialBalance"), {month}); !r.Eof(); r.MoveNext()) {
    trial << QStringList{r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("Dept")),
                         r.Text(QStringLiteral("Debit")), r.Text(QStringLiteral("Credit"))}
                 .join(u'|');
    debits += r.Money(QStringLiteral("Debit"));
    credits += r.Money(QStringLiteral("Credit"));
  }
  QCOMPARE(trial, books);
  // The opening (20,200,000.00), the vouchers (5,600.00 and 4,480.00), the
  // bank charge (350.00) and the departmental batch (95,000.00).
  QCOMPARE(debits, Currency::parse(QStringLiteral("20305430")));
  QCOMPARE(credits, debits);

  QCOMPARE(c.Scalar(QStringLiteral("SELECT rptpdEnd FROM SYS")).toString(), month);
  QCOMPARE(test::queryRows(c, {qPrintable(QStringLiteral(
               "SELECT Code, ClosingBalance FROM FinancialBalance WHERE Period = '%1' AND "
               "(Code IN ('1010', '1021', '1022', '6790')) ORDER BY Code").arg(month))}),
           (QStringList{"1010|1650000000", "1021|25000000000", "1022|4996500000", "6790|3500000"}));  // ten-thousandths
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialBalance WHERE Period = ? AND ClosingBalance < 0 "
                                   "AND GLGroup IN ('COH', 'CIB')"),
                    {month})
               .toInt(),
           0);
}

// A clerk who closes every book of last month and of this month and
// prepares each finds no cash or bank account below zero on the balance
// sheet: the deposits of last month leave the cashier's fund, the checks
// the banks, and the year's opening covers them.
void TestLedgerDemo::everyBookClosedLeavesCashAboveZero() {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  const QString admin = QStringLiteral("E0001");
  const QString last = test::TestDatabase::demoDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
  for (const QString& month : {last, database::nextPeriod(last)}) {
    c.Call(QStringLiteral("sp_PostAPtoGL"), {month, admin});
    c.Call(QStringLiteral("sp_PostCDBtoGL"), {month, admin});
    for (const char* book : {"AR", "CR", "JV"}) c.Call(QStringLiteral("sp_PostGLtoGL"), {month, book, admin});
    c.Call(QStringLiteral("sp_PrepareFinance"), {month});
    QCOMPARE(database::checkLedger(c, month, month), QStringList());
    const QStringList cash = test::queryRows(
        c, {qPrintable(QStringLiteral("SELECT Code, ClosingBalance FROM FinancialBalance WHERE Period = '%1' AND "
                                      "GLGroup IN ('COH', 'CIB') AND ClosingBalance <> 0 ORDER BY Code").arg(month))});
    QVERIFY2(cash.size() >= 3, qPrintable(cash.join(u' ')));
    for (const QString& row : cash) QVERIFY2(!row.section(u'|', 1).startsWith(u'-'), qPrintable(month + u' ' + row));
  }
}

// The closed months refuse an edit of the JV batch and a new voucher;
// reopened, the AP month takes the voucher and the ledger stays sound.
void TestLedgerDemo::closedMonthRefusesAnEditUntilReopened() {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  db::setDBConnection(&c);
  runtime::setToday(test::TestDatabase::demoDate());
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  const QDate day = test::TestDatabase::demoDate().addMonths(-1);
  const QString month = day.toString(QStringLiteral("yyyyMM"));
  const QString closedText = QStringLiteral("The JV book is closed for %1 %2 (%3).")
                                 .arg(QLocale::c().monthName(day.month()))
                                 .arg(day.year())
                                 .arg(month);

  // The month's bank charge, saved again unchanged.
  const auto jv = c.OpenRecordset(QStringLiteral("SELECT Batch, BatchDate, BatchType, Credits, Debits, Total, Period, "
                                                 "Particular, Encoder FROM JV WHERE Period = ? AND Batch LIKE 'BC-%'"),
                                  db::Params{month});
  QVERIFY(!jv.Eof());
  QVariantList args;
  for (int i = 0; i < jv.FieldCount(); ++i) args << jv.Value(i);
  QCOMPARE(closingRefusal([&] { c.Call(QStringLiteral("sp_Insert_JV"), args); }), closedText);

  // A new voucher of the month.
  const payables::VoucherEntry e = closingDemoVoucher(day);
  const int before = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
  QCOMPARE(closingRefusal([&] { payables::saveVoucher(c, e); }), QString(closedText).replace(QStringLiteral("JV"), QStringLiteral("AP")));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), before);

  c.Call(QStringLiteral("sp_UnpostBook"), {month, QStringLiteral("AP")});
  QVERIFY(!payables::saveVoucher(c, e).voucher.isEmpty());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), before + 1);
  QCOMPARE(database::checkLedger(c, month, database::nextPeriod(month)), QStringList());
  runtime::setToday(std::nullopt);
  db::setDBConnection(nullptr);
}

ORV_TEST_CLASS(TestLedgerDemo)
#include "tst_closing.moc"
