/*
 * Checks how voucher, check, batch and series numbers are drawn, and how a closed month refuses
 * documents. The numbering tests fill the tables with a short SQL setup, call the database
 * function by name and compare the number it returns. Two sources recur in them: a stored counter
 * and the highest number found among the documents, of which the one further ahead decides. The
 * month tests also cover locking, with a second connection on its own thread that tries to close a
 * month while a save holds it.
 */
#include <QtTest>
#include <atomic>
#include <thread>

#include "LockWait.h"
#include "TestDb.h"
#include "TestMain.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

using namespace orv;
using db::Params;
using test::TestDatabase;

namespace {

// The description of the error a call raises, or "" when it succeeds.
QString errorOf(const std::function<void()>& f) {
  // Only AppError is turned into text; any other exception passes through and fails the test. An
  // AppError without a description would look like success.
  try {
    f();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

// Returns the first field of the first row as text, so that leading zeros such as those of 000042
// can be compared.
QString voucherOf(db::Connection& c, const QString& function, const QVariantList& args = {}) {
  auto rs = c.Call(function, args);
  return rs.Text(0);
}

// Runs SQL statements separated by ";".
void run(db::Connection& c, const QString& statements) {
  // The text is cut at every semicolon, even one inside quotes, so setup values must not contain
  // any. An empty setup runs nothing.
  for (const QString& s : statements.split(u';', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) c.Execute(s);
}

}  // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name before that ending, and runs
// the latter once for each row, with the row's values read by QFETCH.
class TestNumberingFunctions : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void closedMonthIsRefused();
  void closingWaitsForSaveOfItsMonth();
  void allDigitTestMeansTheSameOnBothEngines();
  void series_data();
  void series();
  void seedingAndRefusals();
  void updateNeverLowers();
  void numbers_data();
  void numbers();
  void batchCounterAdvancesInsideTheTransaction();
  void missingSettingsRowIsRefused();
};

void TestNumberingFunctions::closedMonthIsRefused() {
  TestDatabase db;
  auto& c = db.conn();
  // A GL row with the book's type closes that month for the book. The CD row has no description
  // and still closes April, as the last check of this test shows.
  run(c, QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES ('202403', 'AP', 'MONTH CLOSED');"
                        "INSERT INTO GL (Period, BatchType) VALUES ('202404', 'CD');"
                        "INSERT INTO GL (Period, BatchType) VALUES ('202405', 'BB')"));
  // Sets up February to May and leaves June out for the cases without a period. The end is the day
  // before the next month starts: for February, 1 March 2024 less one day is the 29th.
  for (int month = 2; month <= 5; ++month)
    c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
              db::Params{QStringLiteral("20240%1").arg(month), QDate(2024, month, 1),
                         QDate(2024, month, 1).addMonths(1).addDays(-1)});
  const QString closed = QStringLiteral("The AP book is closed for March 2024 (202403).");
  const QString none = QStringLiteral("No period is set up for June 2024.");
  // The month checks are made inside a transaction, as a save would make them, because the hold on
  // a month lasts until the transaction ends.
  db::Transaction t(c);
  // An empty old period means a document that is new, and a null error means that the call must
  // pass.
  const struct {
    const char *oldPeriod, *newPeriod;
    const QString* error;
  } cases[] = {
      {"", "202403", &closed},        // a new document in a closed month
      {"202403", "202402", &closed},  // moved out of a closed month
      {"202402", "202403", &closed},  // moved into one
      {"202402", "202404", nullptr},  // another book's closing
      {"", "202405", nullptr},        // beginning balances close no book
      {"202402", "202402", nullptr},
      {"", "202406", &none},          // a month without its period
      {"202406", "202402", nullptr},  // moved out of one
  };
  for (const auto& k : cases) {
    const QString error = errorOf([&] {
      // The book is given in lower case, yet it must match the GL rows and appear as AP in the
      // message.
      database::requireOpenMonths(c, QStringLiteral("sp_Test"), QStringLiteral("ap"), QString::fromLatin1(k.oldPeriod),
                                  QString::fromLatin1(k.newPeriod));
    });
    QCOMPARE(error, k.error ? *k.error : QString());
  }
  try {
    database::requireOpenMonth(c, QStringLiteral("sp_Test"), QStringLiteral("AP"), QStringLiteral("202403"));
    QFAIL("not refused");
  } catch (const AppError& e) {
    // The source is built from the procedure name that the caller passes in, so an error can be
    // traced to the procedure that refused.
    QCOMPARE(e.source(), QStringLiteral("Orvanta.database.sp_Test"));
    QCOMPARE(e.number(), long(errRefused));
  }
  QVERIFY(database::isMonthOpen(c, QStringLiteral("CD"), QStringLiteral("202403")));
  QVERIFY(!database::isMonthOpen(c, QStringLiteral("CD"), QStringLiteral("202404")));
}

// A save of a month holds the month against its closing until it commits.
void TestNumberingFunctions::closingWaitsForSaveOfItsMonth() {
  if (test::engine() != db::Engine::PostgreSQL) QSKIP("SQLite runs one write transaction at a time");
  TestDatabase db;
  auto& c = db.conn();
  c.BeginTrans();
  database::requireOpenMonth(c, QStringLiteral("sp_Test"), QStringLiteral("AP"), QStringLiteral("202403"));
  std::atomic<bool> locked{false};
  std::thread closing([&] {
    // The closing needs its own connection, since a session is not blocked by locks that it holds
    // itself.
    auto other = db.openAnother();
    db::Transaction t(*other);
    database::lockMonthForClosing(*other, QStringLiteral("AP"), QStringLiteral("202403"));
    locked = true;
    t.commit();
  });
  // The results are stored here and checked only after the join. A failing QVERIFY returns at
  // once, and destroying a std::thread that is still joinable ends the whole program.
  const bool closingWaited = test::waitUntilBlocked(db);
  // This has to be read before the commit, because the closing may take its lock as soon as the
  // save lets go.
  const bool lockedWhileSaving = locked;
  // The commit must come before the join: the thread is waiting for this transaction, so the other
  // order would never finish.
  c.CommitTrans();
  closing.join();
  QVERIFY2(closingWaited, "the closing did not wait for the save");
  QVERIFY(!lockedWhileSaving);
  QVERIFY(locked);
}

void TestNumberingFunctions::allDigitTestMeansTheSameOnBothEngines() {
  TestDatabase db;
  // Only the first two count as all digits. The Arabic-Indic digits are digits in Unicode, but
  // neither test may accept them.
  const QString texts[] = {QStringLiteral("0"),   QStringLiteral("000123"), QStringLiteral(""),
                           QStringLiteral("1e5"), QStringLiteral(" 12"),    QStringLiteral("12 "),
                           QStringLiteral("-3"),  QStringLiteral("12.0"),   QStringLiteral("1,2"),
                           QString::fromUtf8("\u0661\u0662"), QStringLiteral("12a")};
  for (const QString& t : texts) {
    // The cast gives the bound value a type, which PostgreSQL cannot infer from a bare parameter
    // here, and the subquery gives it a name that the SQL test can refer to.
    const bool sql = db->Scalar(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM (SELECT CAST(? AS TEXT) AS t) x")
                                    .arg(database::allDigitsSql(QStringLiteral("x.t"))),
                                Params{t})
                         .toInt() == 1;
    QVERIFY2(sql == database::isAllDigits(t), qPrintable(t));
    // The check above only shows that the two tests agree; this one fixes the answer, so both
    // being wrong in the same way is caught too.
    QCOMPARE(sql, t == QLatin1String("0") || t == QLatin1String("000123"));
  }
}

void TestNumberingFunctions::series_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("expected");
  QTest::newRow("nothing stored") << "" << "AP" << 1;
  // The highest series of March 2024 is 7, so 8 is next. The 050 belongs to April and the 060 to
  // March of the year before.
  QTest::newRow("highest stored series of the month")
      << "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES "
         "('1', 'P1', '2024', '03', '001'), ('2', 'P2', '2024', '03', '007'), ('3', 'P3', '2024', '03', '002'),"
         "('4', 'P4', '2024', '04', '050'), ('5', 'P5', '2023', '03', '060')"
      << "AP" << 8;
  // 000123 consists of digits and is still passed over, as are 1e5 and 12a. That leaves 004, and
  // the next is 5.
  QTest::newRow("internal numbers and non-numbers are not series")
      << "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES "
         "('1', 'P1', '2024', '03', '000123'), ('2', 'P2', '2024', '03', '1e5'), ('3', 'P3', '2024', '03', '12a'),"
         "('4', 'P4', '2024', '03', '004')"
      << "AP" << 5;
  // The values compare as the numbers 5, 999 and 7, so 999 is highest and the next is 1000, which
  // no longer fits three digits.
  QTest::newRow("a longer series with leading zeros is not the higher")
      << "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES "
         "('1', 'P1', '2024', '03', '0005'), ('2', 'P2', '2024', '03', '999'), ('3', 'P3', '2024', '03', '07')"
      << "AP" << 1000;
  QTest::newRow("counter above the stored series")
      << "INSERT INTO BatchNumbers (Period, Division, Kind, Series) VALUES ('202403', '', 'AP', 20);"
         "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES ('1', 'P1', '2024', '03', '007')"
      << "AP" << 21;
  // The documents have reached 9 and the counter only 3, so the result is 9 + 1. The lower-case
  // kind must find the counter stored as AP.
  QTest::newRow("stored series above the counter")
      << "INSERT INTO BatchNumbers (Period, Division, Kind, Series) VALUES ('202403', '', 'AP', 3);"
         "INSERT INTO AP2 (Voucher, PrintVoucher, APYear, APMonth, APSeries) VALUES ('1', 'P1', '2024', '03', '009')"
      << "ap" << 10;
  // Each kind has its own counter: the 40 stored for AP is ignored and the check vouchers go on
  // from 11.
  QTest::newRow("check vouchers")
      << "INSERT INTO CDB2 (CVNo, PrintCVNo, CVYear, CVMonth, CVSeries) VALUES ('1', 'C1', '2024', '03', '011');"
         "INSERT INTO BatchNumbers (Period, Division, Kind, Series) VALUES ('202403', '', 'AP', 40)"
      << "CV" << 12;
  QTest::newRow("journal vouchers")
      << "INSERT INTO JV2 (Batch, PrintJVBatch, JVYear, JVMonth, JVSeries) VALUES ('1', 'J1', '2024', '03', '1000')"
      << "JV" << 1001;
}

// fn_NewSeriesNum: one series per kind and month, whatever the template.
void TestNumberingFunctions::series() {
  QFETCH(QString, setup);
  QFETCH(QString, kind);
  QFETCH(int, expected);
  TestDatabase db;
  run(db.conn(), setup);
  // The second template contains a quote and the SQL comment mark, which must be taken as plain
  // text. Both rounds expect the same number, since the first one must not advance anything.
  for (const char* tmpl : {"YYYY-MM-###", "AP'--###"}) {
    auto rs = db->Call(QStringLiteral("dbo.fn_NewSeriesNum"),
                       {QStringLiteral("202403"), QStringLiteral(""), kind, QString::fromLatin1(tmpl)});
    QCOMPARE(rs.Int(QStringLiteral("Voucher")), expected);
  }
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM BatchNumbers")).toInt(),
           setup.contains(QLatin1String("BatchNumbers")) ? 1 : 0);  // writes nothing
}

void TestNumberingFunctions::seedingAndRefusals() {
  TestDatabase db;
  auto& c = db.conn();
  // 000777 is not taken as a series, so the counter is seeded with 4, the highest that remains.
  run(c, QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo, CVYear, CVMonth, CVSeries) VALUES "
                        "('1', 'C1', '2024', '03', '004'), ('2', 'C2', '2024', '03', '000777')"));
  c.Call(QStringLiteral("sp_Init_BatchNumbers"), {QStringLiteral("202403"), QStringLiteral(""), QStringLiteral("cv")});
  const QString counter = QStringLiteral("SELECT Kind, Series FROM BatchNumbers WHERE Period = '202403'");
  auto rs = c.OpenRecordset(counter);
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Text(0), QStringLiteral("CV"));
  QCOMPARE(rs.Int(1), 4);
  // Idempotent: an existing row is left as it is.
  c.Execute(QStringLiteral("UPDATE BatchNumbers SET Series = 9"));
  // The stored documents still say 4, so a second seeding that wrote again would lose the 9.
  c.Call(QStringLiteral("sp_Init_BatchNumbers"), {QStringLiteral("202403"), QStringLiteral(""), QStringLiteral("CV")});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Series FROM BatchNumbers")).toInt(), 9);

  // The periods fail in turn on month 13, month 00, a missing digit and a character that is not a
  // digit. The last case has a good period and an unknown kind.
  const struct {
    const char *period, *kind, *error;
  } refused[] = {
      {"202413", "AP", "Period \u00AB202413\u00BB is not valid."},
      {"202400", "AP", "Period \u00AB202400\u00BB is not valid."},
      {"20243", "AP", "Period \u00AB20243\u00BB is not valid."},
      {"2024-3", "AP", "Period \u00AB2024-3\u00BB is not valid."},
      {"202403", "XX", "Numbering kind \u00ABXX\u00BB is not known."},
  };
  for (const auto& r : refused)
    for (const char* name : {"sp_Init_BatchNumbers", "fn_NewSeriesNum"})
      QCOMPARE(errorOf([&] {
                 c.Call(QString::fromLatin1(name), {QString::fromUtf8(r.period), QStringLiteral(""),
                                                    QString::fromLatin1(r.kind), QStringLiteral("###")});
               }),
               QString::fromUtf8(r.error));
  // The one row is the counter seeded at the start, so none of the refused calls has left a row.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM BatchNumbers")).toInt(), 1);
}

void TestNumberingFunctions::updateNeverLowers() {
  TestDatabase db;
  auto& c = db.conn();
  auto update = [&](const char* series) {
    // The series goes in as text, as typed, and the counter is read back after each call.
    c.Call(QStringLiteral("sp_Update_BatchNumbers"),
           {QStringLiteral("202403"), QStringLiteral(""), QStringLiteral("CV"), QString::fromLatin1(series)});
    return c.Scalar(QStringLiteral("SELECT Series FROM BatchNumbers WHERE Kind = 'CV'")).toInt();
  };
  QCOMPARE(update("005"), 5);   // the row is created, then raised
  QCOMPARE(update("003"), 5);   // an older series never lowers it
  QCOMPARE(update("005"), 5);   // a re-run changes nothing
  QCOMPARE(update("CV12"), 5);  // an internal number typed with letters records nothing
  QCOMPARE(update("000123"), 5);
  // Leading zeros alone do not rule a series out: 0012 counts as 12, while the six-digit 000123
  // above was ignored.
  QCOMPARE(update("0012"), 12);
}

// The argument column is used only for the two functions that numbers() passes it to; in other
// rows it is left empty.
void TestNumberingFunctions::numbers_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("function");
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("expected");
  // Payables vouchers: the counter or the highest all-digit voucher.
  QTest::newRow("AP first") << "" << "fn_NewAPNum" << "" << "000001";
  // The counter holds 41 and the highest all-digit voucher is 39, so the next is 42, padded to six
  // digits. CM000099 and 1e5 are not all digits and do not count.
  QTest::newRow("AP counter ahead")
      << "UPDATE SYS SET Voucher = '000041'; INSERT INTO AP (Voucher) VALUES ('000039'), ('CM000099'), ('1e5')"
      << "fn_NewAPNum" << "" << "000042";
  QTest::newRow("AP vouchers ahead")
      << "UPDATE SYS SET Voucher = '12'; INSERT INTO AP (Voucher) VALUES ('000039'), ('ABC')"
      << "fn_NewAPNum" << "" << "000040";
  // The highest voucher is 3, but 4 and 5 are already taken in Vouchers, so the number moves on to
  // 6.
  QTest::newRow("AP steps past the registry")
      << "INSERT INTO AP (Voucher) VALUES ('000003'); INSERT INTO Vouchers (Voucher) VALUES ('000004'), ('000005')"
      << "fn_NewAPNum" << "" << "000006";
  // Three formats compete, with four, eight and three digits. The row of the hospital SRGH gives
  // eight, and the row of another client has no effect.
  QTest::newRow("AP format: the hospital's row wins")
      << "UPDATE SYS SET Client = 'SRGH';"
         "INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('VoucherFormat', '0000', ''),"
         " ('VOUCHERFORMAT', '00000000', 'SRGH'), ('VOUCHERFORMAT', '000', 'OTHER')"
      << "fn_NewAPNum" << "" << "00000001";
  QTest::newRow("AP format: an empty value keeps the default")
      << "INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('VOUCHERFORMAT', '', '')"
      << "fn_NewAPNum" << "" << "000001";
  // Professional-fee vouchers follow the payables scheme.
  QTest::newRow("PF counter scheme")
      << "UPDATE SYS SET sw_APVNo = '1', Voucher = '77'" << "fn_NextPFVoucher" << "" << "000078";
  // The period scheme numbers under today's month (fixed by numbers()).
  QTest::newRow("PF period scheme")
      << "UPDATE SYS SET sw_APVNo = '0'" << "fn_NextPFVoucher" << "" << "2024030001";
  // Check vouchers: the counter is the next number.
  QTest::newRow("CV counter") << "UPDATE SYS SET CVNo = 20; INSERT INTO CDB (CVNo) VALUES ('000012')"
                              << "fn_NewCVNum" << "000000" << "000020";
  // This counter already is the next number, while a stored check voucher is the last one used. So
  // 10 is compared with 12 + 1, and 13 wins; DM000500 is left out.
  QTest::newRow("CV highest number")
      << "UPDATE SYS SET CVNo = 10; INSERT INTO CDB (CVNo) VALUES ('000012'), ('DM000500')"
      << "fn_NewCVNum" << "000000" << "000013";
  // With an empty argument the format comes from the parameter, here four digits.
  QTest::newRow("CV format parameter")
      << "INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('CVFORMAT', '0000', '')"
      << "fn_NewCVNum" << "" << "0001";
  // Debit memos.
  QTest::newRow("DM") << "UPDATE SYS SET DEBITMEMO = '5'" << "fn_NewDMNum" << "" << "DM000006";
  // Debit memos are stored in the same column as check vouchers, so DM000001 and DM000002 are
  // found taken there and the third is given.
  QTest::newRow("DM steps past a CV") << "INSERT INTO CDB (CVNo) VALUES ('DM000001'), ('DM000002')"
                                      << "fn_NewDMNum" << "" << "DM000003";
  // Batches: the counter or the highest all-digit batch.
  QTest::newRow("AR") << "UPDATE SYS SET ARBatch = 4; INSERT INTO AR (Batch) VALUES ('9'), ('X100')"
                      << "fn_NewARNum" << "" << "10";
  QTest::newRow("CR") << "UPDATE SYS SET CRBBatch = 40; INSERT INTO CRB (Batch) VALUES ('9')"
                      << "fn_NewCRBNum" << "" << "41";
  // 00017 counts as 17, and the batch number comes back without padding.
  QTest::newRow("JV") << "INSERT INTO JV (Batch) VALUES ('00017')" << "fn_NewJVNum" << "" << "18";
  // The shown number of a check voucher.
  QTest::newRow("display printed")
      << "INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('000010', 'D03-010-24')" << "fn_GetDisplayCVNo" << "000010"
      << "D03-010-24";
  // An empty printed number is treated as none, and the voucher's own number is shown.
  QTest::newRow("display own") << "INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('000010', '')"
                               << "fn_GetDisplayCVNo" << "000010" << "000010";
}

void TestNumberingFunctions::numbers() {
  QFETCH(QString, setup);
  QFETCH(QString, function);
  QFETCH(QString, argument);
  QFETCH(QString, expected);
  // The fixed day must stay in scope during the call. It makes the period scheme start with
  // 202403, followed by 0001.
  const runtime::FixedToday day(QDate(2024, 3, 15));
  TestDatabase db;
  run(db.conn(), setup);
  const QVariantList args = function == QLatin1String("fn_NewCVNum") || function == QLatin1String("fn_GetDisplayCVNo")
                                ? QVariantList{argument}
                                : QVariantList{};
  QCOMPARE(voucherOf(db.conn(), function, args), expected);
}

// A batch number drawn by a save that rolls back is the next save's.
void TestNumberingFunctions::batchCounterAdvancesInsideTheTransaction() {
  TestDatabase db;
  auto& c = db.conn();
  {
    // The block ends without a commit, so both draws are rolled back. JV is empty, so the 2 can
    // only come from the counter that the first draw moved on.
    db::Transaction t(c);
    QCOMPARE(voucherOf(c, QStringLiteral("fn_NewJVNum")), QStringLiteral("1"));
    QCOMPARE(voucherOf(c, QStringLiteral("fn_NewJVNum")), QStringLiteral("2"));
  }
  QCOMPARE(voucherOf(c, QStringLiteral("fn_NewJVNum")), QStringLiteral("1"));
  // The last draw ran outside an explicit transaction and was kept, so the counter holds the last
  // number given, not the next one.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT JVBatch FROM SYS")).toInt(), 1);
}

void TestNumberingFunctions::missingSettingsRowIsRefused() {
  TestDatabase db;
  // The counters live in this row. Without it the functions must refuse and not start again from
  // 1.
  db->Execute(QStringLiteral("DELETE FROM SYS"));
  for (const char* f : {"fn_NewAPNum", "fn_NewJVNum", "fn_NewDMNum"})
    QCOMPARE(errorOf([&] { db->Call(QString::fromLatin1(f)); }), QStringLiteral("The settings row (SYS) is missing."));
}

ORV_TEST_CLASS(TestNumberingFunctions)
#include "tst_numbering.moc"
