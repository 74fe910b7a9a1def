/*
 * Calls the verify and update procedures for cost centers, periods and fiscal years directly,
 * without a window, and checks both what they return or refuse and the rows they leave behind.
 * Each test function, and each data row of it, builds its own TestDatabase, so nothing carries
 * over from one case to the next. The two place tests draw their rows from the lists in
 * CalendarTestSupport.h, so a place added there is tested here without further change. Refusals
 * arrive as AppError, and their wording is compared exactly, so rewording a message means changing
 * it here too.
 */
#include <QtTest>

#include "CalendarTestSupport.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using db::Params;
using test::TestDatabase;

namespace {

// Turns a refusal into text that QCOMPARE can show. An empty result means the call went through;
// exceptions other than AppError are not caught here and leave the test function.
QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

// Reads the second field of each row, where the verify procedures put the place as table.column.
// Duplicates are kept, so comparing with a one-entry list also proves that exactly one row came
// back.
QStringList sources(const db::Recordset& rs) {
  QStringList out;
  for (const db::Row& r : rs.Rows()) out << r.value(1).toString();
  return out;
}

}  // namespace

// QtTest runs the private slots in the order declared, initTestCase first, and feeds each test
// from the slot of the same name ending in _data. Q_OBJECT in a .cpp file is why the .moc include
// at the end is needed.
class TestCalendarProcedures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void costCenterPlaces_data();
  void costCenterPlaces();
  void periodPlaces_data();
  void periodPlaces();
  void costCenterSave();
  void periodSaveRules_data();
  void periodSaveRules();
  void voucherCounter();
  void fiscalYearSave();
};

void TestCalendarProcedures::costCenterPlaces_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("column");
  // The row name is the very text the procedure should return, so a failing row names the place
  // that was missed.
  for (const auto& [table, column] : test::costCenterPlaces()) QTest::newRow(qPrintable(table + u'.' + column)) << table << column;
}

// Each place in turn holds the cost center: the check names that place and
// no other; the code of another cost center is free.
void TestCalendarProcedures::costCenterPlaces() {
  QFETCH(QString, table);
  QFETCH(QString, column);
  TestDatabase db;
  auto& c = db.conn();
  // YY exists too, so the last check is about a real cost center that nothing uses, not about an
  // unknown code.
  c.Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('ZZ', 'USED'), ('YY', 'FREE')"));
  test::putCode(c, table, column, QStringLiteral("ZZ"));
  // Stored as ZZ but asked for as " zz ", so the lookup has to ignore both the blanks around the
  // code and its case.
  QCOMPARE(sources(c.Call(QStringLiteral("sp_VerifyCstCtr"), {QStringLiteral(" zz ")})),
           QStringList{table + u'.' + column});
  QVERIFY(c.Call(QStringLiteral("sp_VerifyCstCtr"), {QStringLiteral("YY")}).Eof());
}

void TestCalendarProcedures::periodPlaces_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("column");
  // The table name alone is enough as row name, because no table appears twice in this list.
  for (const auto& [table, column] : test::periodPlaces()) QTest::newRow(qPrintable(table)) << table << column;
}

// The period's own row in PERIODS must not count as a use, or no period would ever be free. 202403
// has such a row and nothing else, and has to come back empty.
void TestCalendarProcedures::periodPlaces() {
  QFETCH(QString, table);
  QFETCH(QString, column);
  TestDatabase db;
  auto& c = db.conn();
  test::addPeriod(c, QStringLiteral("202402"));
  test::addPeriod(c, QStringLiteral("202403"));
  // For PERIODS the use is a voucher counter. Setting it to 0 shows that a counter of zero already
  // counts as set; only Null means there is none.
  if (table == QLatin1String("PERIODS"))
    c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = 0 WHERE Period = '202402'"));
  else
    test::putCode(c, table, column, QStringLiteral("202402"));
  QCOMPARE(sources(c.Call(QStringLiteral("sp_VerifyPeriod"), {QStringLiteral("202402")})),
           QStringList{table + u'.' + column});
  QVERIFY(c.Call(QStringLiteral("sp_VerifyPeriod"), {QStringLiteral("202403")}).Eof());
}

// Adds, then replaces only the description; the rates stay. Empty code or
// description is refused; a second add of one code never replaces the
// first (the update finds it).
void TestCalendarProcedures::costCenterSave() {
  TestDatabase db;
  auto& c = db.conn();
  const QString call = QStringLiteral("sp_Update_CstCtr");
  // The blanks around the code are dropped before it is stored: " NEW " becomes NEW.
  c.Call(call, {QStringLiteral(" NEW "), QStringLiteral("First"), QString()});
  // The rate is written straight to the table because the procedure takes no rates. If the next
  // call rewrote the whole row, the 12.5 would be lost.
  c.Execute(QStringLiteral("UPDATE CSTCTR SET Water = ? WHERE CstCtr = 'NEW'"),
            Params{Params::money(Currency::parse(QStringLiteral("12.5")))});
  // Lower case "new" has to find NEW. A lookup that minded case would leave two rows, and the
  // count below would be 2.
  c.Call(call, {QStringLiteral("new"), QStringLiteral("Second"), QString()});
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT CstCtr, Description, Water FROM CSTCTR"));
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Text(0), QStringLiteral("NEW"));
  QCOMPARE(rs.Text(1), QStringLiteral("Second"));
  QCOMPARE(rs.Money(2).toString(), QStringLiteral("12.5"));
  // A code of nothing but blanks counts as empty, and so does such a description in the next
  // check.
  QCOMPARE(errorOf([&] { c.Call(call, {QStringLiteral("  "), QStringLiteral("x"), QString()}); }),
           QStringLiteral("The cost center needs a code."));
  QCOMPARE(errorOf([&] { c.Call(call, {QStringLiteral("B"), QStringLiteral(" "), QString()}); }),
           QStringLiteral("The cost center needs a description."));
  // Still the one row NEW: neither refused call left anything behind.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM CSTCTR")).toInt(), 1);
}

void TestCalendarProcedures::periodSaveRules_data() {
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("error");  // "" saved
  // Builds the refusal with the period between « and », so 202413 gives "Period «202413» is not
  // valid."
  const auto bad = [](const char* period) {
    return QStringLiteral("Period %1%2%3 is not valid.").arg(QChar(0xAB), QString::fromLatin1(period), QChar(0xBB));
  };
  QTest::newRow("a new month") << "202405" << "2024-05-01" << "2024-05-31" << "";
  // In this row and the next the dates are in order, so only the period itself can be the reason
  // for the refusal.
  QTest::newRow("month 13") << "202413" << "2024-12-01" << "2024-12-31" << bad("202413");
  QTest::newRow("four digits") << "2024" << "2024-12-01" << "2024-12-31" << bad("2024");
  QTest::newRow("no date") << "202405" << "" << "2024-05-31" << "Please enter a valid date.";
  // The dates go in as 2024-05-31 and come back in the message as 05/31/2024.
  QTest::newRow("start after end") << "202405" << "2024-05-31" << "2024-05-01"
                                   << "The start date 05/31/2024 is after the end date 05/01/2024.";
  // The open month 202403 holds a voucher of 03/15.
  QTest::newRow("open month keeps its documents")
      << "202403" << "2024-03-16" << "2024-03-31"
      << "Period '202403' has documents dated from 03/15/2024 to 03/15/2024; its dates must include them.";
  // March may start late and run into April, because 03/02 to 04/01 still takes in the voucher of
  // 03/15. The row above starts on 03/16, one day too late.
  QTest::newRow("open month may move") << "202403" << "2024-03-02" << "2024-04-01" << "";
  // 202402 has been closed into the ledger.
  QTest::newRow("closed month keeps its dates")
      << "202402" << "2024-02-01" << "2024-02-28"
      << "Period '202402' has been closed into the ledger: its dates 02/01/2024 - 02/29/2024 cannot change.";
  // The same dates written another way are no change, so the procedure must compare dates and not
  // text. 2024 is a leap year, so the month ends on 02/29, and the 02/28 of the row above is a
  // change.
  QTest::newRow("closed month saved as it was") << "202402" << "02/01/2024" << "02/29/2024" << "";
}

void TestCalendarProcedures::periodSaveRules() {
  QFETCH(QString, period);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(QString, error);
  TestDatabase db;
  auto& c = db.conn();
  test::addPeriod(c, QStringLiteral("202402"));
  test::addPeriod(c, QStringLiteral("202403"));
  // This ledger row is what makes 202402 a closed month for the procedure.
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES ('202402', 'AP', 'MONTH CLOSED')"));
  test::putRow(c, QStringLiteral("AP"),
               {{QStringLiteral("Voucher"), QStringLiteral("V1")}, {QStringLiteral("VoucherDate"), QDate(2024, 3, 15)},
                {QStringLiteral("Period"), QStringLiteral("202403")}});
  // Whole rows are kept, so a refused save is caught whether it changes a column or adds a period.
  const auto before = c.OpenRecordset(QStringLiteral("SELECT * FROM PERIODS ORDER BY Period")).Rows();
  QCOMPARE(errorOf([&] { c.Call(QStringLiteral("sp_Update_Period"), {period, start, end, QString(), false}); }),
           error);
  if (!error.isEmpty()) {
    QCOMPARE(c.OpenRecordset(QStringLiteral("SELECT * FROM PERIODS ORDER BY Period")).Rows(), before);
    return;
  }
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT PD_Start, PD_END FROM PERIODS WHERE Period = ?"),
                                           Params{period});
  // The expected dates go through parseDate because the data rows write them in two formats.
  QCOMPARE(rs.Date(0), dates::parseDate(start));
  QCOMPARE(rs.Date(1), dates::parseDate(end));
}

// The counter is written only when the user changed it, never lowered, and
// empty means none.
void TestCalendarProcedures::voucherCounter() {
  TestDatabase db;
  auto& c = db.conn();
  const QString call = QStringLiteral("sp_Update_Period");
  const auto counter = [&] {
    return c.Scalar(QStringLiteral("SELECT APVoucher FROM PERIODS WHERE Period = '202404'"));
  };
  // The fourth argument is the counter as typed, the fifth tells whether the user changed it. This
  // call creates the period, but with false the 99 is ignored and the counter stays Null.
  c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("99"), false});
  QVERIFY(counter().isNull());
  c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral(" 7 "), true});
  QCOMPARE(counter().toLongLong(), 7);
  // Another user's voucher raises it meanwhile; the form's unchanged 7 is not written back.
  c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = 9 WHERE Period = '202404'"));
  c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("7"), false});
  QCOMPARE(counter().toLongLong(), 9);
  const QString lowered = QStringLiteral("The AP voucher number of period '202404' is already 9; it cannot be lowered.");
  // With 9 stored, 8 is lower and empty would take the counter away; both get the same refusal.
  // Empty means none only as long as no counter is set.
  for (const QString& typed : {QStringLiteral("8"), QString()})
    QCOMPARE(errorOf([&] {
               c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), typed, true});
             }),
             lowered);
  QCOMPARE(errorOf([&] {
             c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("1x"), true});
           }),
           QStringLiteral("The AP voucher number must be a whole number."));
  // Raising is allowed: 12 is above the stored 9.
  c.Call(call, {QStringLiteral("202404"), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("12"), true});
  QCOMPARE(counter().toLongLong(), 12);
}

void TestCalendarProcedures::fiscalYearSave() {
  TestDatabase db;
  auto& c = db.conn();
  const QString call = QStringLiteral("sp_Update_FiscalYear");
  c.Call(call, {QStringLiteral("FY2024"), QDate(2024, 7, 1), QDate(2025, 6, 30)});
  // Finds the first row despite the other case and takes dates as text in either format. The
  // stored name keeps its capitals, and only the end moves, from 06/30 to 06/29.
  c.Call(call, {QStringLiteral("fy2024"), QStringLiteral("07/01/2024"), QStringLiteral("2025-06-29")});
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT FiscalYear, StartDate, EndDate FROM FiscalYears"));
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Text(0), QStringLiteral("FY2024"));
  QCOMPARE(rs.Date(2), QDate(2025, 6, 29));
  QCOMPARE(errorOf([&] { c.Call(call, {QStringLiteral(" "), QDate(2024, 7, 1), QDate(2025, 6, 30)}); }),
           QStringLiteral("The fiscal year needs a name."));
  QCOMPARE(errorOf([&] { c.Call(call, {QStringLiteral("X"), QDate(2025, 7, 1), QDate(2025, 6, 30)}); }),
           QStringLiteral("The start date 07/01/2025 is after the end date 06/30/2025."));
}

ORV_TEST_CLASS(TestCalendarProcedures)
#include "tst_calendarProcedures.moc"
