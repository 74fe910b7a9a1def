/*
 * Tests how an account is looked up by code, by title and from a pick list, and what the loaded
 * account then holds. A test builds its own fixture, which opens a database, makes its connection
 * the current one and ties a host form to the account's Validate. Text given to the host therefore
 * travels through Validate to the database and comes back as the account's properties. Answers to
 * a pick list or prompt have to be set up before the host runs. Other tests call Search, the
 * procedure sp_Search_Acct or the look-ups by name directly, to check them without the form.
 */
#include <QtTest>

#include "LookupTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "masters/accounts/Register.h"
#include "masters/accounts/clsAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/Pages.h"
#include "platform/db/Procedures.h"
#include "ui/Lookups.h"

using namespace orv;
using masters::clsAccount;
using test::PickAnswer;
using test::PickListSeen;

// Lets a PickAnswer travel in a QVariant, as the column and the QFETCH of the cancelled-pick test
// need. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(orv::test::PickAnswer)

namespace {


// The demo chart, and one account whose code has letters.
struct AccountLookupsFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  // Members are built in the order declared and destroyed in reverse, so prompts has to stay above
  // scope, which refers to it.
  test::ScriptedPrompts::Scope scope{prompts};
  test::frmLookupHost host;
  clsAccount acct;
  AccountLookupsFixture() {
    // The address of the fixture's own connection is handed out here, so the destructor has to
    // withdraw it before db is destroyed.
    db::setDBConnection(&db.conn());
    // This row is part of every total below: the 78 accounts expected for an unfiltered search are
    // the demo chart's 77 and this one.
    db->Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                               "VALUES ('PCF-01', 'Petty Cash Fund - Pharmacy', 'COH', '', 'AS', 0)"));
    // The lambda keeps this, so a fixture must stay where it was built and not be copied or moved.
    host.lookup = [this](const QString& code) { return acct.Validate(code, QStringLiteral("ALL")); };
  }
  // The body runs before the members are destroyed, so the form is unloaded while the connection
  // is still set and open.
  ~AccountLookupsFixture() {
    host.Unload();
    db::setDBConnection(nullptr);
  }
  // Mode 2 answers with one row whose RecCount holds the total; listed asks mode 0 for the rows
  // themselves and counts them. The tests hold the two against each other.
  qint64 count(const QString& text, const QString& cls = QStringLiteral("ALL")) {
    return db->Call(QStringLiteral("sp_Search_Acct"), {QStringLiteral("2"), text, cls}).Int(QStringLiteral("RecCount"));
  }
  int listed(const QString& text, const QString& cls = QStringLiteral("ALL")) {
    return db->Call(QStringLiteral("sp_Search_Acct"), {QStringLiteral("0"), text, cls}).RecordCount();
  }
};

// The account's properties in one line, to compare whole loads.
QString loaded(const clsAccount& a) {
  // The order is code, title, type, class, GL group, subsidiary, then bank or a dash. Account 1021
  // reads "1021|Cash in Bank - BDO Current Account|AS|C|CIB|0|bank".
  return QStringList{a.AccountCode(), a.AccountTitle(), a.AccountType(), a.AccountClass(), a.GLGroup(),
                     QString::number(a.Subsidiary()), a.IsBankAcct() ? QStringLiteral("bank") : QStringLiteral("-")}
      .join(u'|');
}

}  // namespace

class TestAccountLookup : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void exactCodeLoadsWithoutAsking_data();
  void exactCodeLoadsWithoutAsking();
  void titlePrefixOpensThePickList();
  void cancelledPickChangesNothing_data();
  void cancelledPickChangesNothing();
  void noMatch_data();
  void noMatch();
  void masterAccounts_data();
  void masterAccounts();
  void searchSetsFoundAndValidateLeavesIt();
  void modeZeroListsWhatModeTwoCounts_data();
  void modeZeroListsWhatModeTwoCounts();
  void exactRowCarriesGroupTypeClassAndBank();
  void classFilterAndUnknownMode();
  void registeredByName();
};

void TestAccountLookup::exactCodeLoadsWithoutAsking_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("expected");
  // The first three rows type one code in three ways. The expected line is the same for them,
  // because the account takes the code as stored, PCF-01, and not as typed.
  QTest::newRow("exact") << "PCF-01" << "PCF-01|Petty Cash Fund - Pharmacy|AS|C|COH|0|-";
  QTest::newRow("lower case") << "pcf-01" << "PCF-01|Petty Cash Fund - Pharmacy|AS|C|COH|0|-";
  QTest::newRow("blanks around") << "  PCF-01 " << "PCF-01|Petty Cash Fund - Pharmacy|AS|C|COH|0|-";
  QTest::newRow("bank account") << "1021" << "1021|Cash in Bank - BDO Current Account|AS|C|CIB|0|bank";
  QTest::newRow("needs a department") << "4010" << "4010|Room and Board|IN|R|REV|1|-";
}

void TestAccountLookup::exactCodeLoadsWithoutAsking() {
  QFETCH(QString, code);
  QFETCH(QString, expected);
  AccountLookupsFixture f;
  // Neither value belongs to the account about to be loaded. A load that filled only some
  // properties would leave "OLD" and 1 behind, and the checks after it would fail.
  f.acct.BudgetClassID(QStringLiteral("OLD"));
  f.acct.WithSubCode(1);
  QVERIFY(f.host.run(code));
  QCOMPARE(loaded(f.acct), expected);
  QCOMPARE(f.acct.BudgetClassID(), QString());
  QCOMPARE(f.acct.WithSubCode(), qint16(0));
  QVERIFY(f.prompts.seen().isEmpty());
}

void TestAccountLookup::titlePrefixOpensThePickList() {
  AccountLookupsFixture f;
  PickListSeen seen;
  // The answer is arranged before the host runs, because run returns only once the list has been
  // answered. What the list showed is then read from seen.
  test::answerPickList(seen, PickAnswer::Select);
  QVERIFY(f.host.run(QStringLiteral("doctors' f")));
  QCOMPARE(seen.caption, QStringLiteral("Account Codes"));
  QCOMPARE(seen.lines, QStringList{QStringLiteral("Doctors' Fees Payable|2021")});
  QCOMPARE(loaded(f.acct), QStringLiteral("2021|Doctors' Fees Payable|LI|C|APNT|0|-"));
  ORV_VERIFY_PROMPTS(f.prompts);

  // A code prefix lists the accounts whose code begins with it; the user
  // narrows the list by typing and picks.
  test::answerPickList(seen, PickAnswer::Select, QStringLiteral("102"), 2);
  QVERIFY(f.host.run(QStringLiteral("10")));
  QCOMPARE(seen.lines, (QStringList{QStringLiteral("Cash in Bank - BDO Current Account|1021"),
                                    QStringLiteral("Cash in Bank - Land Bank Current Account|1023"),
                                    QStringLiteral("Cash in Bank - Metrobank Current Account|1022"),
                                    QStringLiteral("Cash in Banks|1020")}));
  QCOMPARE(f.acct.AccountCode(), QStringLiteral("1022"));
  QVERIFY(f.acct.IsBankAcct());
}

void TestAccountLookup::cancelledPickChangesNothing_data() {
  QTest::addColumn<PickAnswer>("answer");
  QTest::newRow("Cancel") << PickAnswer::Cancel;
  QTest::newRow("Esc") << PickAnswer::Escape;
  QTest::newRow("close box") << PickAnswer::CloseBox;
}

void TestAccountLookup::cancelledPickChangesNothing() {
  QFETCH(PickAnswer, answer);
  AccountLookupsFixture f;
  QVERIFY(f.host.run(QStringLiteral("1010")));
  const QString before = loaded(f.acct);
  // A pick made in an earlier showing is no answer to this one.
  PickListSeen seen;
  // With no typed text or line given, the pick takes the first line, 1021. Account 1010 is then
  // loaded again, so if that pick were still remembered, the cancelled showing would return true
  // and load 1021.
  test::answerPickList(seen, PickAnswer::Select);
  QVERIFY(f.host.run(QStringLiteral("cash in bank")));
  QCOMPARE(f.acct.AccountCode(), QStringLiteral("1021"));
  QVERIFY(f.host.run(QStringLiteral("1010")));
  test::answerPickList(seen, answer);
  QVERIFY(!f.host.run(QStringLiteral("cash in bank")));
  QVERIFY(seen.shown);
  QCOMPARE(loaded(f.acct), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAccountLookup::noMatch_data() {
  QTest::addColumn<QString>("code");
  QTest::newRow("no code, no title") << "ZZZ";
  // This text and the next would change the statement if they were pasted into it. As plain values
  // they match no account, and the row count at the end of the test shows that ACCTCODE is still
  // whole.
  QTest::newRow("statement in the code") << "'; DROP TABLE ACCTCODE; --";
  QTest::newRow("condition in the code") << "x' OR '1'='1";
  // The master list opens for "MAS" exactly as written. In lower case or after a blank it is
  // treated as an ordinary code, though ordinary codes ignore both.
  QTest::newRow("lower-case master") << "mas";
  QTest::newRow("master after a blank") << " MAS";
}

void TestAccountLookup::noMatch() {
  QFETCH(QString, code);
  AccountLookupsFixture f;
  f.acct.Search(QStringLiteral("1010"), QStringLiteral("ALL"));
  const QString before = loaded(f.acct);
  // Validate reports a miss in a message, so an OK has to be waiting before the host runs. For the
  // row " MAS" the message names MAS, without the blank.
  f.prompts.answer(forms::vbOK);
  QVERIFY(!f.host.run(code));
  // The code as typed is named, as the payee look-ups do.
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Item does not exists: no account has the code %1.").arg(code.trimmed())});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
  QCOMPARE(loaded(f.acct), before);
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ACCTCODE")).toInt(), 78);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAccountLookup::masterAccounts_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("whole list") << QString() << QStringList{QStringLiteral("Cash in Banks|1020")};
  // The accounts 1021 to 1023 also have titles that begin with "Cash in", but they are not master
  // accounts and must stay out of this list.
  QTest::newRow("title typed") << "CASH IN" << QStringList{QStringLiteral("Cash in Banks|1020")};
}

void TestAccountLookup::masterAccounts() {
  QFETCH(QString, typed);
  QFETCH(QStringList, lines);
  AccountLookupsFixture f;
  // A second master account, and an ordinary account whose title begins
  // like the first.
  f.db->Execute(QStringLiteral("UPDATE ACCTCODE SET Mast_Dept = 'MAS' WHERE Code = '3020'"));
  QVERIFY(f.host.run(QStringLiteral("1010")));
  PickListSeen seen;
  test::answerPickList(seen, PickAnswer::Select, typed);
  QVERIFY(f.host.run(QStringLiteral("MAS")));
  QCOMPARE(seen.caption, QStringLiteral("Account Codes Master"));
  // With nothing typed, the account made a master above is listed too. Typing "CASH IN" drops it
  // again, since its title is Retained Earnings.
  if (typed.isEmpty())
    lines << QStringLiteral("Retained Earnings|3020");
  QCOMPARE(seen.lines, lines);
  // Every property is the picked account's, not the one loaded before.
  QCOMPARE(loaded(f.acct), QStringLiteral("1020|Cash in Banks|AS|C|CIB|0|-"));
  QCOMPARE(f.acct.AccountDesc(), QStringLiteral("Cash in Banks"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Found belongs to Search alone. It stays true through a Validate that fails, turns false when
// Search misses 9999, and stays false through a Validate that succeeds. The missed Search also
// keeps 2021 loaded.
void TestAccountLookup::searchSetsFoundAndValidateLeavesIt() {
  AccountLookupsFixture f;
  f.acct.Search(QStringLiteral("2021 "), QStringLiteral("ALL"));
  QVERIFY(f.acct.Found());
  QCOMPARE(f.acct.AccountTitle(), QStringLiteral("Doctors' Fees Payable"));
  f.prompts.answer(forms::vbOK);
  QVERIFY(!f.host.run(QStringLiteral("ZZZ")));
  QVERIFY(f.acct.Found());
  f.acct.Search(QStringLiteral("9999"), QStringLiteral("ALL"));
  QVERIFY(!f.acct.Found());
  QCOMPARE(f.acct.AccountCode(), QStringLiteral("2021"));
  QVERIFY(f.host.run(QStringLiteral("1010")));
  QVERIFY(!f.acct.Found());
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAccountLookup::modeZeroListsWhatModeTwoCounts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");
  QTest::newRow("everything") << "" << 78;
  QTest::newRow("code prefix") << "10" << 27;
  // PCF-01 qualifies twice here, by its code and by its title, Petty Cash Fund.
  QTest::newRow("code and title prefixes") << "p" << 6;
  // The four are 1020 to 1023, whose titles begin with "Cash in Bank".
  QTest::newRow("title prefix, any case") << "cash IN" << 4;
  QTest::newRow("apostrophe") << "Doctors'" << 1;
  QTest::newRow("blanks around") << "  2021 " << 1;
  // A title matches only from its start, so Doctors' Fees Payable is not found by its last word.
  QTest::newRow("inside a title only") << "Payable" << 0;
  QTest::newRow("condition") << "x' OR '1'='1" << 0;
  QTest::newRow("nothing") << "ZZZ" << 0;
}

void TestAccountLookup::modeZeroListsWhatModeTwoCounts() {
  QFETCH(QString, text);
  QFETCH(int, expected);
  AccountLookupsFixture f;
  QCOMPARE(f.count(text), qint64(expected));
  QCOMPARE(f.listed(text), expected);
  const auto first = f.db->Call(QStringLiteral("sp_Search_Acct"), {QStringLiteral("0"), text, QStringLiteral("ALL")});
  QCOMPARE(first.FieldCount(), 3);
  // The pick list reads the same rows, in the same order, five at a time by
  // the order's keys.
  const QVariantList args{QStringLiteral("0"), text, QStringLiteral("ALL")};
  const auto statement = (*db::ProcedureRegistry::findListing(QStringLiteral("sp_Search_Acct")))(f.db.conn(), args);
  QVERIFY(statement);
  const auto pages = db::Pages::of(statement->sql, statement->params, f.db->dialect());
  // Keyed pages go on from the key values of the last row read, so the order's keys have to tell
  // the rows apart; otherwise rows could be skipped or read twice where a page ends.
  QVERIFY(pages && pages->keyed());
  QVector<db::Row> read = pages->first(f.db.conn(), 5).Rows();
  // Reading stops at the first empty page. The six rows for "p" come as five, then one, then none.
  for (QVector<db::Row> next; !(next = pages->after(f.db.conn(), read, 5)).isEmpty();) read += next;
  const QVector<db::Row> all = first.GetRows();
  QCOMPARE(read.size(), all.size());
  // A paged row is cut to the three columns the procedure returns before it is compared. The size
  // check above keeps the index within both lists, since a failed QCOMPARE leaves the test.
  for (int i = 0; i < read.size(); ++i) QCOMPARE(read[i].mid(0, 3), all[i]);
}

void TestAccountLookup::exactRowCarriesGroupTypeClassAndBank() {
  AccountLookupsFixture f;
  // A sub-group that leaves its type and class to its main group.
  f.db->Execute(QStringLiteral("INSERT INTO GLGROUP (GLGroup, Description, MainGroup, Type, Class) "
                               "VALUES ('CIBX', 'CASH IN FOREIGN BANKS', 'CASH', '', '')"));
  f.db->Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                               "VALUES ('1025', 'Cash in Bank - Dollar Account', 'CIBX', '', '', 0)"));
  // The type and class are found two steps up: the account's own type is blank, so is that of its
  // group CIBX, and the main group CASH supplies AS and C.
  f.acct.Search(QStringLiteral("1025"), QStringLiteral("ALL"));
  QCOMPARE(loaded(f.acct), QStringLiteral("1025|Cash in Bank - Dollar Account|AS|C|CIBX|0|-"));
  f.db->Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (9, 'X', '1025', 'A')"));
  // The bank mark is read when the account is loaded, so a new Search is needed before the BANK
  // row added above shows.
  f.acct.Search(QStringLiteral("1025"), QStringLiteral("ALL"));
  QVERIFY(f.acct.IsBankAcct());
  // Two rows for one code cannot happen (the code is the key); the exact
  // row comes back alone.
  QCOMPARE(f.db->Call(QStringLiteral("sp_Search_Acct"), {QStringLiteral("1"), QStringLiteral("1025"),
                                                         QStringLiteral("ALL")})
               .RecordCount(),
           1);
}

void TestAccountLookup::classFilterAndUnknownMode() {
  AccountLookupsFixture f;
  QCOMPARE(f.count(QString(), QStringLiteral("all")), qint64(78));
  QCOMPARE(f.count(QString(), QStringLiteral("D")), qint64(2));
  QCOMPARE(f.listed(QString(), QStringLiteral("D")), 2);
  // The class filter also holds for an exact code: 1010 exists, but not in class O, so no row
  // comes back.
  QVERIFY(f.db->Call(QStringLiteral("sp_Search_Acct"), {QStringLiteral("1"), QStringLiteral("1010"), QStringLiteral("O")})
              .Eof());
  // A mode the procedure does not know raises an error; an empty result would look like a search
  // that found nothing.
  QVERIFY_THROWS_EXCEPTION(AppError, f.db->Call(QStringLiteral("sp_Search_Acct"),
                                                {QStringLiteral("9"), QString(), QStringLiteral("ALL")}));
}

// The look-ups the shared dialogs ask for by name answer with the classes'
// own loads: code, name and the extra fields; the account class is passed
// on; a code of none is not found.
void TestAccountLookup::registeredByName() {
  AccountLookupsFixture f;
  subsystems::register_masters_accounts();
  const struct {
    const char* name;
    const char* code;
    const char* cls;
    const char* expected;  // code|name|extra, "" when not found
  } cases[] = {
      {"ACCT", "4010", "ALL", "4010|Room and Board|Subsidiary=1"},
      {"ACCT", " pcf-01 ", "ALL", "PCF-01|Petty Cash Fund - Pharmacy|Subsidiary=0"},
      {"ACCT", "PCF-01", "R", ""},  // not a revenue account
      {"GLGROUP", "COH", "", "COH|CASH ON HAND|GroupClass=C,GroupType=AS"},
      {"CSTCTR", "PHA", "", "PHA|PHARMACY|"},
      {"CSTCTR", "NOSUCH", "", ""},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.name), code = QString::fromLatin1(c.code);
    const QString cls = QString::fromLatin1(c.cls);
    for (bool validate : {false, true}) {
      // An empty expected text marks a miss, and its first character is then the terminating zero.
      // Such cases run through SearchByName only, which stays silent.
      if (validate && !*c.expected) continue;  // a miss would open the pick list
      const ui::LookupAnswer a = validate ? ui::ValidateByName(name, code, cls) : ui::SearchByName(name, code, cls);
      QStringList extra;
      for (auto it = a.extra.cbegin(); it != a.extra.cend(); ++it) extra << it.key() + u'=' + it.value().toString();
      // A miss gives a null string, which QString counts as equal to the empty text expected. A
      // cost center has no extra fields, so its line ends in a bar: "PHA|PHARMACY|".
      const QString shown = a.found ? QStringList{a.code, a.name, extra.join(u',')}.join(u'|') : QString();
      QCOMPARE(shown, QString::fromLatin1(c.expected));
    }
  }
  QVERIFY(f.prompts.messages().isEmpty());
}

ORV_TEST_CLASS(TestAccountLookup)
#include "tst_accountLookups.moc"
