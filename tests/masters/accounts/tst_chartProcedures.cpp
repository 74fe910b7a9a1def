/*
 * Tests the procedures that save, load, link and check accounts and GL groups, against a test
 * database. A test usually calls a procedure through refusal, which gives the error text or an
 * empty string, and then reads the row back through account or group, so that both the answer and
 * its effect on the tables are checked. Expected rows are written as one line with bars between
 * the columns. The last test runs a save and a delete on two connections at once, to show that one
 * waits for the other.
 */
#include <QtTest>
#include <thread>

#include "TestDb.h"
#include "TestMain.h"
#include "LockWait.h"
#include "UsePlaceRows.h"
#include "database/InUse.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::TestDatabase;

namespace {

// Reads the first row that the key selects and joins its columns with bars. A missing row gives
// "(none)", which cannot be mistaken for a row with blank columns, such as "EQ9|Reserves||EQ|".
QString row(db::Connection& c, const QString& sql, const QString& key) {
  const db::Recordset rs = c.OpenRecordset(sql, db::Params{key});
  if (rs.Eof()) return QStringLiteral("(none)");
  QStringList out;
  for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
  return out.join(u'|');
}

// Later tests cut single columns out of this line by position, counted from 0: 2 is the GL group
// and 3 the master mark. A column added or moved here shifts those positions.
QString account(db::Connection& c, const QString& code) {
  return row(c, QStringLiteral("SELECT Code, Description, GLGroup, Mast_Dept, Type, Subsidiary, DefaultDept, VendorID,"
                               " BudgetClassID FROM ACCTCODE WHERE Code = ?"), code);
}

// Position 3 of this line is the type, which the closed-year test reads by number.
QString group(db::Connection& c, const QString& code) {
  return row(c, QStringLiteral("SELECT GLGroup, Description, MainGroup, Type, Class FROM GLGROUP WHERE GLGroup = ?"),
             code);
}

// The refusal a procedure raised, or "" when it ran.
QString refusal(db::Connection& c, const QString& proc, const QVariantList& args) {
  // Only an AppError becomes text. Another kind of exception passes through to the test, so it is
  // not taken for a refusal.
  try {
    c.Call(proc, args);
    return QString();
  } catch (const AppError& e) {
    return e.description();
  }
}

// The procedure takes its arguments by position: the master mark goes before the group, and the
// department comes last, unlike the order of the parameters here. A subsidiary of "-1" means
// nothing chosen and is stored as 0.
QVariantList acctArgs(const QString& code, const QString& group, const QString& subsidiary = QStringLiteral("-1"),
                      const QString& dept = QString(), const QString& master = QString()) {
  return {code, QStringLiteral("Test Account"), QString(), QString(), QString(), master, group, subsidiary, dept};
}

}  // namespace

class TestChartProcedures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void usePlacesAreDeclaredColumns();
  void everyPlaceMakesTheCodeUsed_data();
  void everyPlaceMakesTheCodeUsed();
  void accountSaveRules();
  void accountPayeeLink();
  void loadAccount();
  void groupSaveRules();
  void groupTypeCarriesDown();
  void typeStaysOnItsSideUnderAClosedYear_data();
  void typeStaysOnItsSideUnderAClosedYear();
  void accountWithLinesIsNoMaster();
  void groupDeleteAgainstAccountSave_data();
  void groupDeleteAgainstAccountSave();
};

// A place that names a table or column the schema lacks would make every
// delete of that kind fail, or worse, miss a use.
void TestChartProcedures::usePlacesAreDeclaredColumns() {
  for (const char* kind : {"account", "GL group"}) {
    // No list under that name gives a null pointer, and the check below ends the test before it is
    // used.
    const database::UseList* list = database::UseList::named(QString::fromLatin1(kind));
    QVERIFY2(list, kind);
    for (const database::UsePlace& p : list->places()) {
      // The places are compared with the declared schema alone, so this test opens no database.
      const schema::Table* t = test::declaredTable(p.table);
      QVERIFY2(t, qPrintable(p.table));
      QVERIFY2(t->column(p.column), qPrintable(p.table + u'.' + p.column));
    }
  }
}

void TestChartProcedures::everyPlaceMakesTheCodeUsed_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("procedure");
  QTest::newRow("accounts") << "account" << "sp_VerifyAcct";
  QTest::newRow("groups") << "GL group" << "sp_VerifyGLGroup";
}

// Each place in turn holds the code (typed in another case, with blanks
// around it): the check names that place and no other; freed, nothing.
void TestChartProcedures::everyPlaceMakesTheCodeUsed() {
  QFETCH(QString, kind);
  QFETCH(QString, procedure);
  TestDatabase db(TestDatabase::Schema);
  db::Connection& c = db.conn();
  const QString code = QStringLiteral("ZQ-9");
  // The code must be free before the first place takes it, or the single row expected in the loop
  // would prove nothing.
  QVERIFY(c.Call(procedure, {code}).Eof());
  for (const database::UsePlace& p : database::UseList::named(kind)->places()) {
    const QString where = p.table + u'.' + p.column;
    QVERIFY2(test::holdCode(c, p, code), qPrintable(where));
    const db::Recordset rs = c.Call(procedure, {QStringLiteral("  zq-9 ")});
    // Exactly one row is wanted: none would mean that the place is overlooked, and two that
    // another place claims the code as well.
    QVERIFY2(rs.RecordCount() == 1, qPrintable(where));
    QCOMPARE(rs.Text(QStringLiteral("Uses")), where);
    QCOMPARE(rs.Text(QStringLiteral("Source")), p.source);
    // The code is released before the next place takes it; otherwise the next round would find two
    // uses.
    test::releaseCode(c, p, code);
    QVERIFY2(c.Call(procedure, {code}).Eof(), qPrintable(where));
  }
  QVERIFY(c.Call(procedure, {QString()}).Eof());
}

void TestChartProcedures::accountSaveRules() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  // Nothing chosen: no departments; the type is the group's, a sub-group's
  // from its main group; codes trimmed.
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), acctArgs(QStringLiteral(" 1099 "), QStringLiteral(" coh "))),
           QString());
  // Traced from the call above: " 1099 " is trimmed, " coh " becomes COH, the subsidiary "-1"
  // becomes 0, and the type AS comes from the group, as none was sent.
  QCOMPARE(account(c, QStringLiteral("1099")), QStringLiteral("1099|Test Account|COH||AS|0|||"));
  // Saving the same code again changes the row already there. The type follows the new group from
  // AS to IN, again without being sent.
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"),
                   acctArgs(QStringLiteral("1099"), QStringLiteral("REV"), QStringLiteral("1"), QStringLiteral("ADM"),
                            QStringLiteral("MAS"))),
           QString());
  QCOMPARE(account(c, QStringLiteral("1099")), QStringLiteral("1099|Test Account|REV|MAS|IN|1|ADM||"));

  struct Refused {
    QVariantList args;
    QString message;
  };
  // Each entry breaks one rule only, so the message shows which check refused it.
  const QList<Refused> refused = {
      {acctArgs(QStringLiteral("  "), QStringLiteral("COH")), QStringLiteral("The account code must not be blank.")},
      {acctArgs(QStringLiteral("1098"), QStringLiteral("NOPE")), QStringLiteral("GL group 'NOPE' is not on file.")},
      {acctArgs(QStringLiteral("1098"), QStringLiteral("COH"), QStringLiteral("0"), QStringLiteral("ZZZ")),
       QStringLiteral("Cost center 'ZZZ' is not on file.")},
  };
  for (const Refused& r : refused) {
    QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), r.args), r.message);
    // A refused save must leave nothing behind, so 1098 is still not on file.
    QCOMPARE(account(c, QStringLiteral("1098")), QStringLiteral("(none)"));
  }
}

void TestChartProcedures::accountPayeeLink() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  // Any payee on file will do, so the test does not depend on a particular one. It must not be
  // blank, because a blank payee removes the link instead of setting it.
  const QString payee = c.Scalar(QStringLiteral("SELECT MIN(VendorID) FROM VEND")).toString();
  QVERIFY(!payee.isEmpty());
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2010"), payee}), QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM ACCTCODE WHERE Code = '2010'")).toString(), payee);
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2010"), QStringLiteral("NOBODY")}),
           QStringLiteral("Payee 'NOBODY' is not on file."));
  // The account is checked even when the payee is blank, so removing a link from an unknown
  // account is refused too.
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("9999"), QString()}),
           QStringLiteral("Account '9999' is not on file."));
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2010"), QString()}), QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM ACCTCODE WHERE Code = '2010'")).toString(), QString());
}

void TestChartProcedures::loadAccount() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  // An unknown code is no error here: the procedure returns no rows, and the caller has to test
  // for that.
  const db::Recordset none = c.Call(QStringLiteral("sp_Load_Acct"), {QStringLiteral("NOPE")});
  QVERIFY(none.Eof());
  const db::Recordset rs = c.Call(QStringLiteral("sp_Load_Acct"), {QStringLiteral(" 1050 ")});
  QCOMPARE(rs.RecordCount(), 1);
  // The group's description and the department's name come back in the same row as the account,
  // from the codes it holds.
  QCOMPARE(rs.Text(QStringLiteral("GLDescription")), QStringLiteral("INVENTORIES"));
  QCOMPARE(rs.Text(QStringLiteral("DefaultDept")), QStringLiteral("PHA"));
  QVERIFY(!rs.Text(QStringLiteral("DefaultDeptDesc")).isEmpty());
  QCOMPARE(rs.Int(QStringLiteral("Subsidiary")), 0);
}

void TestChartProcedures::groupSaveRules() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  const QString proc = QStringLiteral("sp_Update_GLGroup");
  // The arguments are code, description, main group, type and class. For a refused case, stored is
  // what must still be on file: "(none)" for a new code, or the old row.
  struct Case {
    QVariantList args;
    QString refusal;
    QString stored;  // the row afterwards
  };
  // The cases run in order on one database, and the order matters. COH2 is saved under COH, which
  // is itself under CASH; the later attempt to put CASH under COH2 would then close a circle, and
  // is refused for that reason.
  const QList<Case> cases = {
      // A sub-group takes its main group's type and class, whatever it is sent.
      {{QStringLiteral(" LTL2 "), QStringLiteral("Bonds"), QStringLiteral("ltl"), QStringLiteral("AS"), QStringLiteral("C")},
       QString(), QStringLiteral("LTL2|Bonds|LTL|LI|O")},
      {{QStringLiteral("EQ9"), QStringLiteral("Reserves"), QString(), QStringLiteral("EQ"), QString()},
       QString(), QStringLiteral("EQ9|Reserves||EQ|")},
      {{QStringLiteral("IN9"), QStringLiteral("Grants"), QString(), QStringLiteral("IN"), QStringLiteral(" ")},
       QString(), QStringLiteral("IN9|Grants||IN|")},
      // Sub-groups of sub-groups are kept, under the type of the top.
      {{QStringLiteral("COH2"), QStringLiteral("Change funds"), QStringLiteral("COH"), QStringLiteral("EX"), QString()},
       QString(), QStringLiteral("COH2|Change funds|COH|AS|C")},
      {{QStringLiteral("X1"), QStringLiteral("Orphan"), QStringLiteral("NOPE"), QStringLiteral("AS"), QStringLiteral("C")},
       QStringLiteral("Main group 'NOPE' is not on file."), QStringLiteral("(none)")},
      {{QStringLiteral("CASH"), QStringLiteral("Cash"), QStringLiteral("COH2"), QString(), QString()},
       QStringLiteral("GL group 'CASH' cannot be placed under itself or under one of its own sub-groups."),
       QStringLiteral("CASH|CASH AND CASH EQUIVALENTS||AS|C")},
      {{QStringLiteral(" "), QStringLiteral("Blank"), QString(), QStringLiteral("AS"), QStringLiteral("C")},
       QStringLiteral("The GL group code must not be blank."), QStringLiteral("(none)")},
  };
  for (const Case& k : cases) {
    QCOMPARE(refusal(c, proc, k.args), k.refusal);
    // The row is looked up by the trimmed code, because " LTL2 " is stored as LTL2.
    QCOMPARE(group(c, k.args[0].toString().trimmed()), k.stored);
  }
}

void TestChartProcedures::typeStaysOnItsSideUnderAClosedYear_data() {
  QTest::addColumn<QString>("linePeriod");  // the month of 2040's one ledger line
  QTest::addColumn<QString>("closedYear");  // whose year-end close has run; "" none
  QTest::addColumn<QString>("toGroup");       // 2040 moved to
  QTest::addColumn<bool>("refused");
  // The first four digits of the period are the year. 202512 lies in 2025, which is closed, and
  // UTIL would take the account from LI to EX, from the balance sheet to the income side.
  QTest::newRow("to an expense group, the line's year closed") << "202512" << "2025" << "UTIL" << true;
  // 2024 has no close of its own here, but it comes before 2025, and an earlier year counts as
  // closed with it.
  QTest::newRow("a line before the closed year") << "202406" << "2025" << "UTIL" << true;
  // The line is under a closed year here as well, but a move between two liability groups keeps
  // the account on its side and is allowed.
  QTest::newRow("to another liability group") << "202512" << "2025" << "APNT" << false;
  // 2026 comes after the closed 2025, so the line does not hold the account back.
  QTest::newRow("the line after the closed year") << "202601" << "2025" << "UTIL" << false;
  QTest::newRow("no year closed") << "202512" << "" << "UTIL" << false;
}

// An account with lines in or before a year whose year-end close has run
// stays on its side of the statements (balance sheet or income): neither
// its own group nor its group's type moves it across; within a side, or
// with no closed year under its lines, it moves freely.
void TestChartProcedures::typeStaysOnItsSideUnderAClosedYear() {
  QFETCH(QString, linePeriod);
  QFETCH(QString, closedYear);
  QFETCH(QString, toGroup);
  QFETCH(bool, refused);
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, Code, Dept, Debit, Credit) "
                           "VALUES (?, 'JV', 'T1', '2040', '', 0, 400000000)"),
            db::Params{linePeriod});
  // A row in YearEndState is what marks a year as closed. Without a closed year none is added, and
  // the ledger line alone must not stop the move.
  if (!closedYear.isEmpty())
    c.Execute(QStringLiteral("INSERT INTO YearEndState (Year, Changed, ForwardDue) VALUES (?, 0, 0)"),
              db::Params{closedYear});
  const QString before = account(c, QStringLiteral("2040"));
  // The text can be fixed because both refused rows share the closed year 2025 and the move from
  // LI to EX.
  const QString refusedText = QStringLiteral("Account 2040 has ledger lines in or before 2025, whose year-end close "
                                             "has run: its type cannot change from LI to EX.");
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), acctArgs(QStringLiteral("2040"), toGroup)),
           refused ? refusedText : QString());
  if (refused) {
    QCOMPARE(account(c, QStringLiteral("2040")), before);
    // Its group's type carried down is refused alike.
    QCOMPARE(refusal(c, QStringLiteral("sp_Update_GLGroup"),
                     {QStringLiteral("ACCR"), QStringLiteral("ACCRUED EXPENSES AND OTHER PAYABLES"), QString(),
                      QStringLiteral("EX"), QStringLiteral("C")}),
             refusedText);
    // The refusal undoes the whole save: the group keeps its own type too, and does not end up
    // with a type that differs from its account's.
    QCOMPARE(group(c, QStringLiteral("ACCR")).section(u'|', 3, 3), QStringLiteral("LI"));
  } else {
    QCOMPARE(account(c, QStringLiteral("2040")).section(u'|', 2, 2), toGroup);
  }
}

// An account with a line anywhere (the ledger, a book, a beginning balance)
// is not made a master account, whose lines no closing would take; one
// without lines may be.
void TestChartProcedures::accountWithLinesIsNoMaster() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  const QString code = QStringLiteral("2049");
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), acctArgs(code, QStringLiteral("ACCR"))), QString());
  // The same arguments serve for each attempt below, so only the lines on file decide whether it
  // is refused.
  const QVariantList master = acctArgs(code, QStringLiteral("ACCR"), QStringLiteral("-1"), QString(), QStringLiteral("MAS"));
  // Each insert has one place for the account code, and where is the wording the message must use
  // for that table.
  const struct {
    const char* insert;
    const char* where;
  } lines[] = {
      {"INSERT INTO GL (Period, BatchType, Batch, Code, Dept, Debit, Credit) VALUES ('202512', 'JV', 'T1', ?, '', 0, 10000)",
       "the general ledger"},
      {"INSERT INTO JVDT (Batch, SeqNo, Code, Dept, Debit, Credit) VALUES ('T2', 1, ?, '', 0, 0)", "journal voucher lines"},
      {"INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES ('2031', ?, '', 10000, 0)", "beginning balances"},
  };
  for (const auto& l : lines) {
    c.Execute(QString::fromLatin1(l.insert), db::Params{code});
    QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), master),
             QStringLiteral("Account 2049 has lines in %1: it cannot be made a master account.").arg(QLatin1String(l.where)));
    QCOMPARE(account(c, code).section(u'|', 3, 3), QString());
    // The line is removed before the next round, so that only one table holds the account at a
    // time and the message can name no other. BegBalance keeps the account in Acct and not in
    // Code, hence its own delete.
    for (const char* table : {"GL", "JVDT"})
      c.Execute(QStringLiteral("DELETE FROM %1 WHERE Code = ?").arg(QLatin1String(table)), db::Params{code});
    c.Execute(QStringLiteral("DELETE FROM BegBalance WHERE Acct = ?"), db::Params{code});
  }
  // This is the call that was refused three times; with the lines gone it succeeds, so they were
  // the only obstacle.
  QCOMPARE(refusal(c, QStringLiteral("sp_Update_AcctCode"), master), QString());
  QCOMPARE(account(c, code).section(u'|', 3, 3), QStringLiteral("MAS"));
}

// A main group's new type and class reach its sub-groups at any depth and
// the accounts of all of them.
void TestChartProcedures::groupTypeCarriesDown() {
  TestDatabase db(TestDatabase::Demo);
  db::Connection& c = db.conn();
  // Builds a chain of three groups, CASH over COH over COH2. The account 1019 is then put at the
  // bottom, two steps below the group that will change.
  QVERIFY(c.Call(QStringLiteral("sp_Update_GLGroup"),
                 {QStringLiteral("COH2"), QStringLiteral("Change funds"), QStringLiteral("COH"), QString(), QString()})
              .Eof());
  c.Call(QStringLiteral("sp_Update_AcctCode"), acctArgs(QStringLiteral("1019"), QStringLiteral("COH2"), QStringLiteral("0")));
  c.Call(QStringLiteral("sp_Update_GLGroup"), {QStringLiteral("CASH"), QStringLiteral("CASH AND CASH EQUIVALENTS"),
                                              QString(), QStringLiteral("LI"), QStringLiteral("O")});
  QCOMPARE(group(c, QStringLiteral("COH")), QStringLiteral("COH|CASH ON HAND|CASH|LI|O"));
  QCOMPARE(group(c, QStringLiteral("COH2")), QStringLiteral("COH2|Change funds|COH|LI|O"));
  // A count of zero would also come from groups without accounts, so 1019 is checked by itself as
  // well.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE WHERE GLGroup IN ('CIB', 'COH', 'COH2') AND Type <> 'LI'"))
               .toInt(),
           0);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Type FROM ACCTCODE WHERE Code = '1019'")).toString(), QStringLiteral("LI"));
}

// An account saved into a GL group while the group is deleted: whichever
// holds the group first, the other waits. Save first: the delete finds the
// group used. Delete first: the save is refused, no account names a
// missing group.
void TestChartProcedures::groupDeleteAgainstAccountSave_data() {
  QTest::addColumn<bool>("saveFirst");
  QTest::newRow("save first") << true;
  QTest::newRow("delete first") << false;
}
void TestChartProcedures::groupDeleteAgainstAccountSave() {
  QFETCH(bool, saveFirst);
  TestDatabase db;
  db::Connection& c = db.conn();
  // The group is added before either transaction begins, so both connections can see it.
  c.Execute(QStringLiteral("INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) VALUES ('GX', 'RACE', '', 'AS', 'C')"));
  const auto save = [](db::Connection& x) { x.Call(QStringLiteral("sp_Update_AcctCode"), acctArgs(QStringLiteral("9901"), QStringLiteral("GX"))); };
  // As the group editor deletes: the use check (locking the group first), then the delete.
  const auto remove = [](db::Connection& x) {
    if (!x.Call(QStringLiteral("sp_VerifyGLGroup"), {QStringLiteral("GX")}).Eof()) return false;
    x.Execute(QStringLiteral("DELETE FROM GLGROUP WHERE GLGroup = 'GX'"));
    return true;
  };
  // The second thread writes this and the test reads it only after the join, so no lock is needed.
  QString outcome;
  // The first side stays uncommitted while the second starts. It keeps its hold on the group until
  // the commit further down.
  c.BeginTrans();
  if (saveFirst) save(c);
  else QVERIFY(remove(c));
  std::thread second([&] {
    // The thread needs a connection of its own: on the same one it would share the open
    // transaction and have nothing to wait for.
    auto b = db.openAnother();
    try {
      // Beginning is inside the try, because on SQLite this is where the second side waits.
      b->BeginTrans();
      if (saveFirst) outcome = remove(*b) ? QStringLiteral("deleted") : QStringLiteral("in use");
      else {
        save(*b);
        outcome = QStringLiteral("saved");
      }
      b->CommitTrans();
    } catch (const AppError& e) {
      b->RollbackTrans();
      // The prefix separates a rule's refusal from other database errors, such as a lock that
      // could not be had, which would fail the check at the end.
      outcome = (e.isRefusal() ? QStringLiteral("refused: ") : QString()) + e.description();
    }
  });
  // The commit may come only after this, or the second side might never meet the lock. The result
  // is kept and checked after the join: a failed QVERIFY returns at once, and destroying a thread
  // that has not been joined ends the program.
  const bool waited = test::waitUntilBlocked(db);
  c.CommitTrans();
  second.join();
  QVERIFY(waited);
  // Delete first: PostgreSQL's save finds the group gone once it may hold
  // it, SQLite's (which waited to begin) before; refused either way.
  if (saveFirst) QCOMPARE(outcome, QStringLiteral("in use"));
  else QVERIFY2(outcome.startsWith(QStringLiteral("refused: GL group")), qPrintable(outcome));
  // Group and account must be both there or both missing. Save first leaves both on file; delete
  // first leaves neither, so no account names a group that is gone.
  QCOMPARE(group(c, QStringLiteral("GX")) == QStringLiteral("(none)"), !saveFirst);
  QCOMPARE(account(c, QStringLiteral("9901")) == QStringLiteral("(none)"), !saveFirst);
}

// The class has Q_OBJECT and is defined in a source file, so the moc output has to be included
// below, after the class.
ORV_TEST_CLASS(TestChartProcedures)
#include "tst_chartProcedures.moc"
