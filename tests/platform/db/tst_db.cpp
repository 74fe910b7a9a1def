#include <atomic>
#include <QThread>
#include <QtTest>
#include <mutex>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"

#include "TestDb.h"
#include "platform/db/Bulk.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

using orv::AppError;
using orv::Currency;
using orv::db::Params;
using orv::db::Recordset;
using orv::test::TestDatabase;

class TestDb : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void moneyRoundTrips();
  void moneySumsExactly();
  void textComparesWithoutCase();
  void hostileTextIsJustText();
  void namedAndPositionalParameters();
  void datesAndNulls();
  void recordsetReads();
  void columnsNamedAsWritten_data();
  void columnsNamedAsWritten();
  void failedStatementInTransactionLeavesNothing();
  void failedSavepointKeepsOuterWork();
  void procedureCallsAreAtomicAndCaseBlind();
  void catalogAnswers();
  void engineErrorTextIsKept();
  void deadlockIsALockConflict();
  void procedureCallBrokenOffRunsOnceMore();
  void readSnapshotSeesOneState();
  void procedureThatReadsOneStateGetsIt();
  void repeatedStatementsStayCorrect();
  void manyRowsStoreWhatOneRowStores();
  void updateRowsByKey();
  void statementsAreObserved();
  void whatChangesADatabase_data();
  void whatChangesADatabase();
  void onlyAnUnchangedDatabaseIsHandedOn();
};

namespace {
void insertGl(orv::db::Connection& c, const QString& code, Currency debit, Currency credit = Currency()) {
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES (?, ?, ?, ?, ?)"),
            Params{QStringLiteral("202601"), QStringLiteral("JV"), code, Params::money(debit), Params::money(credit)});
}
}  // namespace

void TestDb::moneyRoundTrips() {
  TestDatabase db;
  const QList<QString> amounts{"0.0001", "-0.0001", "12345678.9999", "-922337203685477.5808", "922337203685477.5807", "0"};
  for (const QString& a : amounts) insertGl(db.conn(), a, Currency::parse(a));
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Code, Debit FROM GL ORDER BY GLID"));
  QCOMPARE(rs.RecordCount(), amounts.size());
  for (const QString& a : amounts) {
    QCOMPARE(rs.Money("Debit"), Currency::parse(a));
    QCOMPARE(rs.Text("code"), a);
    rs.MoveNext();
  }
}

void TestDb::moneySumsExactly() {
  TestDatabase db;
  const Currency small = Currency::parse("0.0001"), large = Currency::parse("12345678.9999");
  Currency expected;
  QList<QVariantList> rows;
  rows.reserve(100000);
  for (int i = 0; i < 100000; ++i) {
    const Currency a = (i % 3 == 0) ? large : small;
    expected += a;
    rows.append(QVariantList{QStringLiteral("202601"), QStringLiteral("JV"), QStringLiteral("1001"), Params::money(a)});
  }
  {
    orv::db::Transaction tx(db.conn());
    orv::db::insertRows(db.conn(), QStringLiteral("GL"), {"Period", "BatchType", "Code", "Debit"}, rows);
    tx.commit();
  }
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT SUM(Debit) AS Total, COUNT(*) AS N FROM GL"));
  QCOMPARE(rs.Int("N"), 100000LL);
  QCOMPARE(rs.Money("Total"), expected);
  QCOMPARE(expected.toString(), QStringLiteral("411530863789.3332"));
}

void TestDb::textComparesWithoutCase() {
  TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES (?, ?)"),
              Params{QStringLiteral("UsePrintVoucher"), QStringLiteral("Y")});
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code = ?"), Params{QStringLiteral("USEPRINTVOUCHER")}).toInt(), 1);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code LIKE ?"), Params{QStringLiteral("useprint%")}).toInt(), 1);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE ") +
                          db->dialect().likeInsensitive(QStringLiteral("Code")),
                      Params{QStringLiteral("%VOUCHER")}).toInt(), 1);
  // The key treats the two spellings as one code.
  QVERIFY_THROWS_EXCEPTION(AppError, db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code) VALUES (?)"),
                                                 Params{QStringLiteral("useprintvoucher")}));
}

void TestDb::hostileTextIsJustText() {
  TestDatabase db;
  const QString hostile = QStringLiteral("O'Brien\"; DELETE FROM PARAMETERS; -- /* x */ ' OR '1'='1 :name ?");
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES ('KEEP', 'kept')"));
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES (?, ?)"), Params{QStringLiteral("H"), hostile});
  QCOMPARE(db->Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ?"), Params{QStringLiteral("H")}).toString(), hostile);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE ParamValue = ?"), Params{hostile}).toInt(), 1);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS")).toInt(), 2);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code = ?"), Params{QStringLiteral("' OR '1'='1")}).toInt(), 0);
}

void TestDb::namedAndPositionalParameters() {
  TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (:code, :value, :client)"),
              Params().bind(QStringLiteral("code"), QStringLiteral("A")).bind(QStringLiteral(":value"), QStringLiteral("1"))
                  .bind(QStringLiteral("client"), QStringLiteral("SRGH")));
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM PARAMETERS WHERE Client = :c"),
                                   Params().bind(QStringLiteral("c"), QStringLiteral("srgh")));
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Text("PARAMVALUE"), QStringLiteral("1"));
}

void TestDb::datesAndNulls() {
  TestDatabase db;
  db->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END, APVoucher) VALUES (?, ?, ?, ?)"),
              Params{QStringLiteral("202402"), QDate(2024, 2, 1), QDate(2024, 2, 29), Params::null()});
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT * FROM PERIODS WHERE PD_Start <= ? AND PD_END >= ?"),
                                   Params{QDate(2024, 2, 10), QDate(2024, 2, 10)});
  QCOMPARE(rs.RecordCount(), 1);
  QCOMPARE(rs.Date("PD_END"), QDate(2024, 2, 29));
  QCOMPARE(rs.Text("PD_Start"), QStringLiteral("2024-02-01"));
  QVERIFY(rs.IsNull("APVoucher"));
  QCOMPARE(rs.Text("APVoucher"), QString());
  QCOMPARE(rs.Int("APVoucher"), 0LL);
  QCOMPARE(rs.Money("APVoucher"), Currency());
  QVERIFY(!rs.Date("Description").isValid());
  // An empty text, even a null QString, is stored as an empty text, not Null.
  db->Execute(QStringLiteral("UPDATE PERIODS SET Description = ?"), Params{QString()});
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM PERIODS WHERE Description = ''")).toInt(), 1);
  // Server clock pieces of the dialect.
  const QVariant today = db->Scalar(QStringLiteral("SELECT ") + db->dialect().today());
  QCOMPARE(orv::dates::parseDate(orv::db::Recordset::textOf(today)), QDate::currentDate());
  QVERIFY(!db->Scalar(QStringLiteral("SELECT ") + db->dialect().now()).toString().isEmpty());
}

void TestDb::recordsetReads() {
  TestDatabase db;
  for (const char* code : {"B", "A", "C"})
    db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES (?, ?)"),
                Params{QString::fromLatin1(code), QString::fromLatin1(code).toLower()});
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Code, ParamValue, Description FROM PARAMETERS ORDER BY Code"));
  QCOMPARE(rs.RecordCount(), 3);
  QCOMPARE(rs.FieldCount(), 3);
  QCOMPARE(rs.FieldIndex(QStringLiteral("paramvalue")), 1);
  QCOMPARE(rs.GetString(QStringLiteral(","), QStringLiteral(";"), QStringLiteral("-")), QStringLiteral("A,a,-;B,b,-;C,c,-;"));
  rs.MoveNext();
  QCOMPARE(rs.GetRows().size(), 2);
  rs.MoveLast();
  QCOMPARE(rs.Text(0), QStringLiteral("C"));
  rs.MoveNext();
  QVERIFY(rs.Eof());
  QVERIFY_THROWS_EXCEPTION(AppError, rs.Text(0));
  rs.MoveFirst();
  QVERIFY_THROWS_EXCEPTION(AppError, rs.Text(QStringLiteral("NoSuchField")));
  Recordset none = db->OpenRecordset(QStringLiteral("SELECT Code FROM PARAMETERS WHERE Code = ?"), Params{QStringLiteral("zz")});
  QVERIFY(none.Eof() && none.Bof());
  QCOMPARE(none.FieldCount(), 1);
}

// Both engines name a result's columns as the statement spells them
// (PostgreSQL alone would fold unquoted names to lower case).
void TestDb::columnsNamedAsWritten_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("aliases and columns")
      << "SELECT p.Code AS ParamCode, p.ParamValue, Description FROM PARAMETERS p"
      << QStringList{"ParamCode", "ParamValue", "Description"};
  QTest::newRow("outer query of a derived table")
      << "SELECT x.Total, x.Code FROM (SELECT Code AS Code, COUNT(*) AS Total FROM PARAMETERS GROUP BY Code) x"
      << QStringList{"Total", "Code"};
  QTest::newRow("quoted names and literals kept")
      << "SELECT 'as Other' AS \"Shown Name\", 'it''s' AS lowered, 'NoSuch' AS Said FROM PARAMETERS"
      << QStringList{"Shown Name", "lowered", "Said"};
}

void TestDb::columnsNamedAsWritten() {
  QFETCH(QString, sql);
  QFETCH(QStringList, names);
  TestDatabase db;
  QCOMPARE(db->OpenRecordset(sql).FieldNames(), names);  // no row: the names still
  QStringList each;
  db->Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue) VALUES ('A', 'a')"));
  db->ForEachRow(sql, Params{}, [&](const QStringList& n, const orv::db::Row&) {
    each = n;
    return false;
  });
  QCOMPARE(each, names);
}

void TestDb::failedStatementInTransactionLeavesNothing() {
  TestDatabase db;
  try {
    orv::db::Transaction tx(db.conn());
    insertGl(db.conn(), QStringLiteral("1001"), Currency(5));
    db->Execute(QStringLiteral("INSERT INTO NoSuchTable (x) VALUES (1)"));
    tx.commit();
    QFAIL("statement did not fail");
  } catch (const AppError&) {
  }
  QCOMPARE(db->TransactionLevel(), 0);
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toInt(), 0);
}

void TestDb::failedSavepointKeepsOuterWork() {
  TestDatabase db;
  orv::db::Transaction outer(db.conn());
  insertGl(db.conn(), QStringLiteral("OUTER"), Currency(1));
  try {
    orv::db::Transaction inner(db.conn());
    insertGl(db.conn(), QStringLiteral("INNER"), Currency(2));
    db->Execute(QStringLiteral("INSERT INTO GL (Period) VALUES (NULL)"));  // NOT NULL refused
    inner.commit();
    QFAIL("statement did not fail");
  } catch (const AppError&) {
  }
  insertGl(db.conn(), QStringLiteral("AFTER"), Currency(3));
  outer.commit();
  Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM GL ORDER BY GLID"));
  QCOMPARE(rs.GetString(QStringLiteral(""), QStringLiteral(" ")), QStringLiteral("OUTER AFTER "));
}

void TestDb::procedureCallsAreAtomicAndCaseBlind() {
  TestDatabase db;
  orv::db::ProcedureRegistry::add(QStringLiteral("sp_TestHalfWay"), [](orv::db::Connection& c, const QVariantList& args) {
    insertGl(c, orv::db::arg(args, 0).toString(), Currency(1));
    if (orv::db::arg(args, 1).toBool()) throw AppError(1, QStringLiteral("t"), QStringLiteral("refused"));
    return c.OpenRecordset(QStringLiteral("SELECT count(*) AS N FROM GL"));
  });
  Recordset rs = db->Call(QStringLiteral("DBO.SP_TESTHALFWAY"), {QStringLiteral("X"), false});
  QCOMPARE(rs.Int("n"), 1LL);
  QVERIFY_THROWS_EXCEPTION(AppError, db->Call(QStringLiteral("Reports..sp_testhalfway"), {QStringLiteral("Y"), true}));
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toInt(), 1);
  try {
    db->Call(QStringLiteral("sp_NoSuchProcedure"));
    QFAIL("unknown procedure ran");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), QStringLiteral("Could not find stored procedure 'sp_NoSuchProcedure'."));
  }
}

void TestDb::catalogAnswers() {
  TestDatabase db;
  QVERIFY(db->TableExists(QStringLiteral("sys")));
  QVERIFY(db->TableExists(QStringLiteral("ACCOUNTING.dbo.PERIODS")));
  QVERIFY(db->TableExists(QStringLiteral("PASSWORD..tbPasswordMain")));
  QVERIFY(!db->TableExists(QStringLiteral("CardLinkNope")));
  QVERIFY(db->ColumnExists(QStringLiteral("PERIODS"), QStringLiteral("pd_end")));
  QVERIFY(!db->ColumnExists(QStringLiteral("PERIODS"), QStringLiteral("Nope")));
  QVERIFY(db->ColumnExists(QStringLiteral("password.tbPasswordMain"), QStringLiteral("PasswordHash")));
  QVERIFY_THROWS_EXCEPTION(AppError, db->TableExists(QStringLiteral("evil; drop table x.y")));
}

void TestDb::engineErrorTextIsKept() {
  TestDatabase db;
  try {
    db->Execute(QStringLiteral("SELECT * FROM NoSuchTable"));
    QFAIL("no error");
  } catch (const AppError& e) {
    QVERIFY2(e.description().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive), qPrintable(e.description()));
    QCOMPARE(e.number(), long(orv::errDatabase));
  }
}

const QString kSavedMeanwhile =
    QStringLiteral("Another user was saving the same records; nothing was saved. Save again.");

// Two saves taking two locks in opposite orders, the first waiting before
// the second asks: the server breaks one off, which is told apart from other
// failures (a save may run it again) and in plain words, never the server's,
// and nothing of it is written; the other saves all of its own. PostgreSQL
// only: SQLite's write transaction runs alone.
void TestDb::deadlockIsALockConflict() {
  TestDatabase db;
  if (!db->isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
  auto other = db.openAnother();
  QList<AppError> said;
  std::mutex saying;
  const auto lock = [&](orv::db::Connection& c, int key) -> long {
    try {
      c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(7, ?)"), Params{key});
    } catch (const AppError& e) {
      c.RollbackTrans();
      const std::lock_guard guard(saying);
      said << e;
      return e.number();
    }
    return 0;
  };
  db->BeginTrans();
  other->BeginTrans();
  insertGl(db.conn(), QStringLiteral("MINE"), Currency(1));
  insertGl(*other, QStringLiteral("THEIRS"), Currency(2));
  lock(db.conn(), 1);
  lock(*other, 2);
  long theirs = -1;
  std::thread t([&] { theirs = lock(*other, 1); });
  QVERIFY(orv::test::waitUntilBlocked(db));
  const long mine = lock(db.conn(), 2);
  t.join();
  // The one broken off rolled back; the other got its lock and commits.
  QCOMPARE(QList<long>({mine, theirs}).count(long(orv::errLockConflict)), 1);
  QCOMPARE(mine + theirs, long(orv::errLockConflict));
  QCOMPARE(said.size(), 1);
  QCOMPARE(said.first().description(), kSavedMeanwhile);
  QVERIFY(said.first().isPlainMessage());
  for (orv::db::Connection* c : {&db.conn(), other.get()})
    if (c->TransactionLevel() > 0) c->CommitTrans();
  QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Code FROM GL ORDER BY Code")).GetString(QString(), QStringLiteral(" ")),
           mine ? QStringLiteral("THEIRS ") : QStringLiteral("MINE "));
}

// A procedure called outside a transaction is the whole of its save: broken
// off for a deadlock, it runs once more by itself and saves once; the other
// save goes through as well. Should the server break the other off instead,
// that one reads the plain words and wrote nothing.
void TestDb::procedureCallBrokenOffRunsOnceMore() {
  TestDatabase db;
  if (!db->isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
  std::atomic<int> runs{0};
  orv::db::ProcedureRegistry::add(QStringLiteral("sp_TestTwoLocks"), [&](orv::db::Connection& c, const QVariantList&) {
    ++runs;
    insertGl(c, QStringLiteral("CALLED"), Currency(1));
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(8, 1)"));
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(8, 2)"));
    return Recordset();
  });
  auto other = db.openAnother();
  // The server looks for a deadlock once a wait is this old: the call,
  // waiting first, finds it first and is broken off.
  other->Execute(QStringLiteral("SET deadlock_timeout = '30s'"));
  other->BeginTrans();
  insertGl(*other, QStringLiteral("OTHER"), Currency(2));
  other->Execute(QStringLiteral("SELECT pg_advisory_xact_lock(8, 2)"));
  QString callFailed;
  std::thread calling([&] {
    try {
      db->Call(QStringLiteral("sp_TestTwoLocks"));
    } catch (const AppError& e) {
      callFailed = e.description();
    }
  });
  QVERIFY(orv::test::waitUntilBlocked(db));
  QString otherFailed;
  try {
    other->Execute(QStringLiteral("SELECT pg_advisory_xact_lock(8, 1)"));
    other->CommitTrans();
  } catch (const AppError& e) {
    otherFailed = e.description();
    other->RollbackTrans();
  }
  calling.join();
  QCOMPARE(callFailed, QString());
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL WHERE Code = 'CALLED'")).toInt(), 1);
  if (otherFailed.isEmpty()) {
    QCOMPARE(runs.load(), 2);
    QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL WHERE Code = 'OTHER'")).toInt(), 1);
  } else {
    QCOMPARE(otherFailed, kSavedMeanwhile);
    QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL WHERE Code = 'OTHER'")).toInt(), 0);
  }
}

// Reads under a read snapshot see one state of the database, of the main
// file and a sibling alike, while another connection commits to both: on
// SQLite the other's commit waits for the snapshot's end, on PostgreSQL it
// goes through unseen by it. Inside a transaction the snapshot opens
// nothing: it reads as the transaction does.
void TestDb::readSnapshotSeesOneState() {
  TestDatabase db;
  db->Execute(QStringLiteral("CREATE TABLE PASSWORD.SnapshotProbe (n INTEGER)"));
  insertGl(db.conn(), QStringLiteral("A"), Currency(1));
  auto other = db.openAnother();
  const auto counts = [&] {
    return db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toString() + u'/' +
           db->Scalar(QStringLiteral("SELECT count(*) FROM PASSWORD.SnapshotProbe")).toString();
  };
  std::atomic<bool> committed{false};
  std::thread writing;
  {
    const orv::db::ReadSnapshot snapshot(db.conn());
    QCOMPARE(db->TransactionLevel(), 1);
    QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toInt(), 1);
    writing = std::thread([&] {
      orv::db::Transaction t(*other);
      insertGl(*other, QStringLiteral("B"), Currency(2));
      other->Execute(QStringLiteral("INSERT INTO PASSWORD.SnapshotProbe (n) VALUES (1)"));
      t.commit();
      committed = true;
    });
    if (db->isPostgres()) {
      writing.join();
      QVERIFY(committed);
    } else {
      QVERIFY(orv::test::waitUntilBlocked(db));
      QVERIFY(!committed);
    }
    QCOMPARE(counts(), QStringLiteral("1/0"));
  }
  if (writing.joinable()) writing.join();
  QCOMPARE(db->TransactionLevel(), 0);
  QCOMPARE(counts(), QStringLiteral("2/1"));
  {
    orv::db::Transaction t(db.conn(), orv::db::Reads::OneSnapshot);
    {
      const orv::db::ReadSnapshot inside(db.conn());
      QCOMPARE(db->TransactionLevel(), 1);
      QVERIFY(db->ReadsOneSnapshot());
    }
    QCOMPARE(db->TransactionLevel(), 1);
  }
  // Asked inside a transaction that reads each statement's own, a snapshot
  // cannot be had on PostgreSQL: refused as an error of the program, on
  // both engines, so that a test on either finds the transaction to mend.
  orv::db::Transaction t(db.conn());
  try {
    const orv::db::ReadSnapshot inside(db.conn());
    QFAIL("a read snapshot inside a transaction reading each statement's own");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), long(orv::errInvalidArgument));
  }
  QCOMPARE(db->TransactionLevel(), 1);
}

// A procedure that says it reads one state, called on its own, reads one
// state of the database while another connection commits (on PostgreSQL
// its call's transaction is REPEATABLE READ); called inside a transaction
// that reads each statement's own, it is refused as an error of the program.
void TestDb::procedureThatReadsOneStateGetsIt() {
  TestDatabase db;
  insertGl(db.conn(), QStringLiteral("A"), Currency(1));
  auto other = db.openAnother();
  std::thread writing;
  std::atomic<bool> committed{false};
  orv::db::ProcedureRegistry::add(QStringLiteral("sp_TestTwoReads"), [&](orv::db::Connection& c, const QVariantList&) {
    const QString first = c.Scalar(QStringLiteral("SELECT count(*) FROM GL")).toString();
    writing = std::thread([&] {
      insertGl(*other, QStringLiteral("B"), Currency(2));
      committed = true;
    });
    if (c.isPostgres()) writing.join();
    else if (!orv::test::waitUntilBlocked(db)) qWarning("the other connection did not wait");
    return c.OpenRecordset(QStringLiteral("SELECT ? AS First, count(*) AS Second FROM GL"), Params{first});
  });
  orv::db::ProcedureRegistry::setReadsOneState(QStringLiteral("sp_TestTwoReads"));
  const Recordset read = db->Call(QStringLiteral("sp_TestTwoReads"));
  if (writing.joinable()) writing.join();
  QVERIFY(committed);
  QCOMPARE(read.Text(QStringLiteral("First")) + u'/' + read.Text(QStringLiteral("Second")), QStringLiteral("1/1"));
  orv::db::Transaction t(db.conn());
  try {
    db->Call(QStringLiteral("sp_TestTwoReads"));
    QFAIL("a procedure reading one state inside a transaction reading each statement's own");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), long(orv::errInvalidArgument));
  }
}

// Statements are prepared once and reused: one left after its first row
// and run again, a table changed under a kept statement, a failed one, and
// a query without rows (run once, its field names still known).
void TestDb::repeatedStatementsStayCorrect() {
  TestDatabase db;
  for (const char* code : {"A", "B", "C"}) insertGl(db.conn(), QString::fromLatin1(code), Currency(1));
  const QString byCode = QStringLiteral("SELECT Code FROM GL WHERE Code >= ? ORDER BY Code");
  QStringList firsts;
  for (const char* from : {"A", "B", "A", "C"}) {
    firsts << db->Scalar(byCode, Params{QString::fromLatin1(from)}).toString();
    firsts << db->Scalar(QStringLiteral("SELECT count(*) FROM GL WHERE Code >= ?"), Params{QString::fromLatin1(from)})
                  .toString();
  }
  QCOMPARE(firsts.join(u','), QStringLiteral("A,3,B,2,A,3,C,1"));
  QCOMPARE(db->OpenRecordset(byCode, Params{QStringLiteral("B")}).RecordCount(), 2);
  // The same statement read whole, streamed, whole again, each stopped after
  // two rows: the same rows and names every time.
  using Fetch = orv::db::Connection::Fetch;
  for (const Fetch fetch : {Fetch::Whole, Fetch::Streamed, Fetch::Whole}) {
    QStringList rows;
    db->ForEachRow(
        byCode, Params{QStringLiteral("A")},
        [&](const QStringList& names, const orv::db::Row& r) {
          rows << names.value(0) + u'=' + r.value(0).toString();
          return rows.size() < 2;
        },
        fetch);
    QCOMPARE(rows.join(u','), QStringLiteral("Code=A,Code=B"));
  }

  db->Execute(QStringLiteral("CREATE TABLE Kept (n INTEGER PRIMARY KEY)"));
  db->Execute(QStringLiteral("INSERT INTO Kept (n) VALUES (?)"), Params{7});
  const QString all = QStringLiteral("SELECT * FROM Kept WHERE n = ?");
  QCOMPARE(db->OpenRecordset(all, Params{7}).FieldCount(), 1);
  db->Execute(QStringLiteral("ALTER TABLE Kept ADD COLUMN m INTEGER"));
  QCOMPARE(db->OpenRecordset(all, Params{7}).FieldCount(), 2);

  const QString insertKept = QStringLiteral("INSERT INTO Kept (n) VALUES (?)");
  QVERIFY_THROWS_EXCEPTION(AppError, db->Execute(insertKept, Params{7}));
  db->Execute(insertKept, Params{8});
  QCOMPARE(db->Scalar(QStringLiteral("SELECT count(*) FROM Kept")).toLongLong(), 2LL);

  const Recordset none = db->OpenRecordset(byCode, Params{QStringLiteral("Z")});
  QCOMPARE(none.RecordCount(), 0);
  QCOMPARE(none.FieldCount(), 1);
}

// A batch of rows (written as one statement) stores each value exactly as
// the same row written alone does: texts with quotes, backslashes, tabs and
// letters beyond ASCII, empty text and Null, money at its limits, dates and
// times; and a value of another kind (a fraction) still goes in.
void TestDb::manyRowsStoreWhatOneRowStores() {
  TestDatabase db;
  const QStringList columns{"Period", "BatchType", "Batch", "DocDate", "SeqNo", "Code",
                            "Description", "Debit", "Credit", "PostedDate", "SubCode"};
  const QList<QVariantList> cases{
      {"202601", "JV", "B1", QDate(2026, 1, 31), 1, "1001", "O'Brien \"quoted\" \\ back\\slash",
       Params::money(Currency::parse("922337203685477.5807")), Params::money(Currency()),
       QDateTime(QDate(2026, 2, 1), QTime(13, 45, 9)), Params::null()},
      {"202601", "JV", "", QDate(2024, 2, 29), 2, "2010", QStringLiteral("tab\there, Ñoño, 日本, €"),
       Params::money(Currency()), Params::money(Currency::parse("-922337203685477.5808")), Params::null(), QString()},
      {"202612", "AP", QString(), Params::null(), Params::null(), "1050", "", Params::money(Currency::parse("0.0001")),
       Params::money(Currency::parse("-0.0001")), Params::null(), "S1"},
      {"202612", "AP", "B9", QDate(1900, 1, 1), qint64(9007199254740993LL), "1060", "{\"json\": [1, 2]}",
       Params::money(Currency::parse("12345678.9999")), Params::money(Currency()), Params::null(), "?"},
  };
  // Each case alone (bound value by value), then all of them twice over in
  // one batch, then a batch with a fraction among its values.
  for (const QVariantList& row : cases) orv::db::insertRows(db.conn(), QStringLiteral("GL"), columns, {row});
  QList<QVariantList> batch = cases + cases + cases;
  orv::db::insertRows(db.conn(), QStringLiteral("GL"), columns, batch);
  batch.last()[4] = 7.0;
  orv::db::insertRows(db.conn(), QStringLiteral("GL"), columns, batch);

  // On SQLite each value's storage class counts too (text against integer).
  QStringList read;
  for (const QString& col : columns)
    read << col << (db->isPostgres() ? QStringLiteral("''") : QStringLiteral("typeof(%1)").arg(col));
  const Recordset rs = db->OpenRecordset(QStringLiteral("SELECT %1 FROM GL ORDER BY GLID").arg(read.join(u',')));
  QCOMPARE(rs.RecordCount(), cases.size() * 7);
  QList<QStringList> stored;
  for (qsizetype i = 0; i < rs.RecordCount(); ++i) {
    QStringList values;
    for (qsizetype k = 0; k < rs.FieldCount(); ++k)
      values << (rs.Rows()[i].value(int(k)).isNull() ? QStringLiteral("<null>") : rs.Rows()[i].value(int(k)).toString());
    stored << values;
  }
  for (qsizetype i = cases.size(); i < stored.size(); ++i) {
    QStringList expected = stored[i % cases.size()];
    if (i == stored.size() - 1) expected[8] = QStringLiteral("7");  // SeqNo, the fraction 7.0
    QCOMPARE(stored[i], expected);
  }
  QCOMPARE(stored[0][12], cases[0][6].toString());
  QCOMPARE(stored[1][12], cases[1][6].toString());
  QCOMPARE(stored[3][8], QStringLiteral("9007199254740993"));
  QCOMPARE(rs.Rows()[2].value(6).isNull(), true);  // DocDate
  QCOMPARE(rs.Rows()[1].value(20).toString(), QString());  // SubCode: empty text, not Null
  QVERIFY(!rs.Rows()[1].value(20).isNull());
  QCOMPARE(Currency::fromRaw(rs.Rows()[5].value(16).toLongLong()), Currency::parse("-922337203685477.5808"));
}

// Rows updated by their key store what one UPDATE a row stores, in a batch
// (a statement, on PostgreSQL) as row by row: money at its limits, dates,
// Null, quoted text; a key matching no row changes nothing, and the rows
// not named keep their values.
void TestDb::updateRowsByKey() {
  TestDatabase db;
  const QStringList keys{"Period", "Code"}, columns{"Description", "Debit", "DocDate"};
  for (int i = 0; i < 12; ++i) insertGl(db.conn(), QStringLiteral("C%1").arg(i), Currency(i));
  QList<QVariantList> rows;
  for (int i = 0; i < 10; ++i)
    rows << QVariantList{QStringLiteral("202601"), QStringLiteral("c%1").arg(i), QStringLiteral("O'Brien \"%1\"").arg(i),
                         Params::money(i % 2 ? Currency::parse("922337203685477.5807") : Currency::parse("-0.0001")),
                         i % 3 ? QVariant(QDate(2024, 2, 29)) : Params::null()};
  rows << QVariantList{QStringLiteral("202601"), QStringLiteral("NONE"), QStringLiteral("x"), Params::money(Currency(1)),
                       Params::null()};
  const QString read = QStringLiteral("SELECT Code, COALESCE(Description, '<null>'), Debit, DocDate FROM GL ORDER BY Code");
  orv::db::Transaction tx(db.conn());
  orv::db::updateRows(db.conn(), QStringLiteral("GL"), keys, columns, rows);
  const QString batched = db->OpenRecordset(read).GetString(QStringLiteral("|"), QStringLiteral("\n"), QStringLiteral("<null>"));
  tx.rollback();
  for (const QVariantList& row : rows) orv::db::updateRows(db.conn(), QStringLiteral("GL"), keys, columns, {row});
  const QString alone = db->OpenRecordset(read).GetString(QStringLiteral("|"), QStringLiteral("\n"), QStringLiteral("<null>"));
  QCOMPARE(batched, alone);
  QVERIFY(alone.contains(QStringLiteral("C1|O'Brien \"1\"|9223372036854775807|2024-02-29\n")));
  QVERIFY(alone.contains(QStringLiteral("C3|O'Brien \"3\"|9223372036854775807|<null>\n")));
  QVERIFY(alone.contains(QStringLiteral("C10|<null>|100000|<null>\nC11|<null>|110000|<null>\n")));
}

namespace {
QStringList g_observed;
orv::db::StatementObserver g_next = nullptr;
// Only the test's own statements: the test support's thread that makes and
// drops the PostgreSQL copies sends its own meanwhile.
std::atomic<QThread*> g_observing = nullptr;
void observe(const orv::db::ConnectionInfo& info, const QString& sql) {
  if (QThread::currentThread() == g_observing.load()) g_observed << info.database + u'|' + sql;
  if (g_next) g_next(info, sql);
}
}  // namespace

// The observer is told of every statement sent, by every way of sending one,
// with the database it goes to, but not of the settings a connection gives
// its own session when it opens.
void TestDb::statementsAreObserved() {
  TestDatabase db;
  g_observed.clear();
  g_next = orv::db::statementObserver();
  g_observing = QThread::currentThread();
  orv::db::setStatementObserver(observe);
  auto restore = qScopeGuard([] {
    orv::db::setStatementObserver(g_next);
    g_observing = nullptr;
  });
  auto other = db.openAnother();
  other->Scalar(QStringLiteral("SELECT 1"));
  other->Execute(QStringLiteral("DELETE FROM GL WHERE Code = ?"), Params{QStringLiteral("X")});
  other->Execute(QStringLiteral("DELETE FROM GL WHERE Code = 'Y'"));
  other->BeginTrans();
  orv::db::Statement(*other, QStringLiteral("DELETE FROM GL WHERE Code = ?")).Execute(Params{QStringLiteral("Z")});
  other->RollbackTrans();
  const QString name = db.info().engine == orv::db::Engine::PostgreSQL ? db.info().database : QString();
  QStringList sent;
  for (const QString& o : g_observed) {
    QCOMPARE(o.section(u'|', 0, 0), name);
    sent << o.section(u'|', 1);
  }
  QVERIFY2(!sent.join(u' ').contains(QLatin1String("statement_timeout")), qPrintable(sent.join(u'\n')));
  const QStringList wanted{QStringLiteral("SELECT 1"), QStringLiteral("DELETE FROM GL WHERE Code = ?"),
                           QStringLiteral("DELETE FROM GL WHERE Code = 'Y'"), QStringLiteral("BEGIN"),
                           QStringLiteral("DELETE FROM GL WHERE Code = ?"), QStringLiteral("ROLLBACK")};
  QStringList seen = sent;
  seen.removeIf([&](const QString& s) { return !wanted.contains(s) && !s.startsWith(QLatin1String("BEGIN")); });
  for (QString& s : seen)
    if (s.startsWith(QLatin1String("BEGIN"))) s = QStringLiteral("BEGIN");
  QCOMPARE(seen, wanted);
}

void TestDb::whatChangesADatabase_data() {
  using E = orv::test::StatementEffect;
  QTest::addColumn<QString>("sql");
  QTest::addColumn<int>("effect");
  const QList<std::pair<const char*, E>> cases{
      {"SELECT Code FROM GL WHERE Code = ?", E::None},
      {"  select count(*) from AP for update", E::None},
      {"(SELECT 1) UNION (SELECT 2)", E::None},
      {"WITH t AS (SELECT 1 AS a) SELECT a FROM t", E::None},
      {"EXPLAIN SELECT 1", E::None},
      {"BEGIN IMMEDIATE", E::None},
      {"ROLLBACK TO SAVEPOINT sp1", E::None},
      {"RELEASE SAVEPOINT sp1", E::None},
      {"SET LOCAL work_mem = '64MB'", E::None},
      {"LOCK TABLE GL IN SHARE MODE", E::None},
      {"SELECT pg_advisory_xact_lock(7)", E::None},
      {"INSERT INTO GL (Code) VALUES (?)", E::Rows},
      {"update AP set Remarks = ''", E::Rows},
      {"DELETE FROM GL", E::Rows},
      {"TRUNCATE GL", E::Rows},
      {"WITH gone AS (DELETE FROM GL RETURNING *) SELECT count(*) FROM gone", E::Rows},
      {"SELECT nextval('gl_glid_seq')", E::Rows},
      {"CREATE TEMP TABLE t (a int)", E::Session},
      {"CREATE INDEX ON t (a)", E::Session},
      {"DROP TABLE IF EXISTS t", E::Session},
      {"ANALYZE t", E::Session},
      {"VACUUM tbUploadData", E::Session},
      {"SET statement_timeout = 5000", E::Session},
      {"SELECT pg_advisory_lock(7)", E::Session},
      {"SELECT pg_try_advisory_lock(7)", E::Session},
      {"SELECT * INTO copied FROM GL", E::Lasting},
      {"SELECT pg_terminate_backend(123)", E::Lasting},
      {"SELECT set_config('work_mem', '1MB', false)", E::Lasting},
      {"EXPLAIN ANALYZE SELECT 1", E::Lasting},
      {"CREATE TABLE t (a int)", E::Lasting},
      {"ALTER TABLE GL ADD COLUMN x int", E::Lasting},
      {"DO $$ BEGIN END $$", E::Lasting},
      {"PRAGMA foreign_keys = ON", E::Lasting},
  };
  for (const auto& [sql, effect] : cases) QTest::newRow(sql) << QString::fromLatin1(sql) << int(effect);
}

void TestDb::whatChangesADatabase() {
  QFETCH(QString, sql);
  QFETCH(int, effect);
  QCOMPARE(int(orv::test::statementEffect(sql)), effect);
}

// A PostgreSQL test database goes on to the next test of its process as it
// was copied: rows written by any connection put back (sequences too), a
// connection with a session state of its own closed; a copy that no restore
// puts back (a table's index dropped) or whose connection was left inside a
// transaction is dropped.
void TestDb::onlyAnUnchangedDatabaseIsHandedOn() {
  if (orv::test::engine() != orv::db::Engine::PostgreSQL) QSKIP("SQLite test databases are copied files");
  const QString preparer = QStringLiteral("SELECT COALESCE(MAX(PreparedBy::text), '<none>') FROM SYS");
  QString name, prepared;
  qlonglong firstId = 0;
  {
    TestDatabase a;
    prepared = a->Scalar(preparer).toString();
    name = a.info().database;
  }
  {
    TestDatabase b;
    QCOMPARE(b.info().database, name);
    auto other = b.openAnother();
    other->Execute(QStringLiteral("UPDATE SYS SET PreparedBy = 'changed'"));
    firstId = other->Scalar(QStringLiteral("INSERT INTO GL (Period, BatchType, Code) VALUES ('202601', 'JV', 'X') "
                                           "RETURNING GLID"))
                  .toLongLong();
  }
  {
    TestDatabase c;
    QCOMPARE(c.info().database, name);
    QCOMPARE(c->Scalar(preparer).toString(), prepared);
    QCOMPARE(c->Scalar(QStringLiteral("SELECT count(*) FROM GL")).toInt(), 0);
    QCOMPARE(c->Scalar(QStringLiteral("INSERT INTO GL (Period, BatchType, Code) VALUES ('202601', 'JV', 'Y') "
                                      "RETURNING GLID"))
                 .toLongLong(),
             firstId);
    c->Execute(QStringLiteral("CREATE TEMP TABLE scratch (a int)"));
  }
  {
    TestDatabase d;
    QCOMPARE(d.info().database, name);
    QVERIFY(d->Scalar(QStringLiteral("SELECT to_regclass('pg_temp.scratch') IS NULL")).toBool());
    d->Execute(QStringLiteral("DROP INDEX ix_gl_subcode"));
  }
  {
    TestDatabase e;
    QVERIFY(e.info().database != name);
    QVERIFY(!e->Scalar(QStringLiteral("SELECT to_regclass('ix_gl_subcode') IS NULL")).toBool());
    name = e.info().database;
    e->BeginTrans();
    e->Scalar(QStringLiteral("SELECT 1"));
  }
  TestDatabase f;
  QVERIFY(f.info().database != name);
  QCOMPARE(f->TransactionLevel(), 0);
}

ORV_TEST_CLASS(TestDb)
#include "tst_db.moc"
