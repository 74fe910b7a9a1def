#include <QtTest>

#include "LookupTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/accounts/clsGLGroup.h"
#include "platform/db/Connection.h"

using namespace orv;
using masters::clsCostCenter;
using masters::clsGLGroup;
using test::PickAnswer;
using test::PickListSeen;

namespace {

// The demo chart's groups and cost centers, each look-up run from a host
// form as the editors run it, and its properties in one line.
struct GroupCenterFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  test::frmLookupHost host;
  clsGLGroup group;
  clsCostCenter centre;
  bool groups = true;  // which look-up the host runs

  explicit GroupCenterFixture(const QString& kind) : groups(kind == QLatin1String("GL group")) {
    db::setDBConnection(&db.conn());
    host.lookup = [this](const QString& code) { return groups ? group.Validate(code) : centre.Validate(code); };
  }
  ~GroupCenterFixture() {
    host.Unload();
    db::setDBConnection(nullptr);
  }
  QString loaded() const {
    return groups ? QStringList{group.GLGroup(), group.Description(), group.GroupType(), group.GroupClass()}.join(u'|')
                  : QStringList{centre.Code(), centre.Description()}.join(u'|');
  }
  void search(const QString& code) { groups ? group.Search(code) : centre.Search(code); }
  bool found() const { return groups ? group.Found() : centre.Found(); }
};

}  // namespace

class TestGroupCenterLookups : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void validate_data();
  void validate();
  void cancelledPickKeepsTheProperties_data();
  void cancelledPickKeepsTheProperties();
  void searchAndFound_data();
  void searchAndFound();
  void searchCostCenter();
};

void TestGroupCenterLookups::validate_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");     // "" when no pick list opens
  QTest::addColumn<QStringList>("listed");  // description|code
  QTest::addColumn<QString>("expected");    // the properties after the pick of the last line; "" when refused
  QTest::newRow("group by code, any case") << "GL group" << " coh" << "" << QStringList() << "COH|CASH ON HAND|AS|C";
  QTest::newRow("group by description")
      << "GL group" << "ca" << "G. L. Groups"
      << QStringList{"CAPITAL STOCK|CAP", "CASH AND CASH EQUIVALENTS|CASH", "CASH IN BANKS|CIB", "CASH ON HAND|COH"}
      << "COH|CASH ON HAND|AS|C";
  QTest::newRow("group: nothing") << "GL group" << "x' OR '1'='1" << "" << QStringList() << "";
  QTest::newRow("cost center by code, any case") << "cost center" << "lab" << "" << QStringList() << "LAB|LABORATORY";
  QTest::newRow("cost center by description")
      << "cost center" << "nursing" << "Cost Center"
      << QStringList{"NURSING STATION - 2ND FLOOR WARDS|NS2", "NURSING STATION - 3RD FLOOR PRIVATE ROOMS|NS3"}
      << "NS3|NURSING STATION - 3RD FLOOR PRIVATE ROOMS";
  QTest::newRow("cost center: nothing") << "cost center" << "ZZZ" << "" << QStringList() << "";
}

// A code loads at once; the start of some descriptions opens the pick list
// under its caption, by description; nothing at all is "Item does not
// exists.".
void TestGroupCenterLookups::validate() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(QStringList, listed);
  QFETCH(QString, expected);
  GroupCenterFixture f(kind);
  PickListSeen seen;
  if (!caption.isEmpty()) test::answerPickList(seen, PickAnswer::Select, text, int(listed.size()) - 1);
  if (expected.isEmpty()) f.prompts.answer(forms::vbOK);
  QCOMPARE(f.host.run(text), !expected.isEmpty());
  QCOMPARE(seen.shown, !caption.isEmpty());
  QCOMPARE(seen.caption, caption);
  QCOMPARE(seen.lines, listed);
  if (!expected.isEmpty()) QCOMPARE(f.loaded(), expected);
  else QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Item does not exists.")});
  QVERIFY(!f.found());  // Validate never sets Found
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestGroupCenterLookups::cancelledPickKeepsTheProperties_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("text");
  QTest::newRow("GL group") << "GL group" << "REV" << "ca";
  QTest::newRow("cost center") << "cost center" << "PHA" << "nursing";
}

void TestGroupCenterLookups::cancelledPickKeepsTheProperties() {
  QFETCH(QString, kind);
  QFETCH(QString, code);
  QFETCH(QString, text);
  GroupCenterFixture f(kind);
  QVERIFY(f.host.run(code));
  const QString before = f.loaded();
  for (const PickAnswer answer : {PickAnswer::Cancel, PickAnswer::Escape, PickAnswer::CloseBox}) {
    PickListSeen seen;
    test::answerPickList(seen, answer);
    QVERIFY(!f.host.run(text));
    QVERIFY(seen.shown);
    QCOMPARE(f.loaded(), before);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestGroupCenterLookups::searchAndFound_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("expected");
  QTest::newRow("GL group") << "GL group" << "util " << "UTIL|UTILITIES|EX|P";
  QTest::newRow("cost center") << "cost center" << " er" << "ER|EMERGENCY ROOM";
}

// Search finds a code silently and sets Found; a miss clears Found and
// keeps the properties; Validate leaves Found as Search left it.
void TestGroupCenterLookups::searchAndFound() {
  QFETCH(QString, kind);
  QFETCH(QString, code);
  QFETCH(QString, expected);
  GroupCenterFixture f(kind);
  f.search(code);
  QVERIFY(f.found());
  QCOMPARE(f.loaded(), expected);
  f.prompts.answer(forms::vbOK);
  QVERIFY(!f.host.run(QStringLiteral("ZZZ")));
  QVERIFY(f.found());
  f.search(QStringLiteral("NOPE"));
  QVERIFY(!f.found());
  QCOMPARE(f.loaded(), expected);
  f.search(QStringLiteral("'"));
  QVERIFY(!f.found());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The description of a code, blanks around it ignored; "" for no cost
// center or one without a description; the properties stay.
void TestGroupCenterLookups::searchCostCenter() {
  GroupCenterFixture f(QStringLiteral("cost center"));
  f.db->Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('NODESC', NULL)"));
  f.centre.Search(QStringLiteral("ADM"));
  const QString before = f.loaded();
  QCOMPARE(f.centre.Search_CostCenter(QStringLiteral("  rad ")), QStringLiteral("RADIOLOGY"));
  QCOMPARE(f.centre.Search_CostCenter(QStringLiteral("NOSUCH")), QString());
  QCOMPARE(f.centre.Search_CostCenter(QStringLiteral("NODESC")), QString());
  QCOMPARE(f.centre.Search_CostCenter(QStringLiteral("x' OR '1'='1")), QString());
  QCOMPARE(f.loaded(), before);
  QVERIFY(f.centre.Found());
}

ORV_TEST_CLASS(TestGroupCenterLookups)
#include "tst_groupCenterLookups.moc"
