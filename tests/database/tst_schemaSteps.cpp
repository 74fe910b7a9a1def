// The schema steps as the data libraries contribute them: the same steps and
// versions as released, the runner's refusals of steps that claim one
// version or lie outside their owner's block, and the account use list
// against the columns the schema tags as holding an account.
#include <QFile>
#include <QtTest>

#include "SchemaText.h"
#include "TestMain.h"
#include "database/InUse.h"
#include "database/Schema.h"
#include "platform/runtime/AppError.h"

Q_DECLARE_METATYPE(orv::schema::Contribution)

using orv::AppError;
namespace schema = orv::schema;
namespace db = orv::db;

namespace {

schema::Step stepOf(int version) {
  schema::Step s;
  s.version = version;
  s.title = QStringLiteral("Step %1").arg(version);
  return s;
}

schema::Contribution contribution(const char* owner, int first, int last, const QList<int>& versions) {
  schema::Contribution c{QString::fromLatin1(owner), first, last, {}};
  for (int v : versions) c.steps << stepOf(v);
  return c;
}

}  // namespace

class TestSchemaSteps : public QObject {
  Q_OBJECT
 private slots:
  void stepsAreTheReleasedOnes_data();
  void stepsAreTheReleasedOnes();
  void runnerRefusesWhatClashes_data();
  void runnerRefusesWhatClashes();
  void aRefusedContributionLeavesTheSteps();
  void accountColumnsAreInTheAccountUseList();
};

// Every step, in order, with the SQL it declares for each engine, as the
// schema was released: moving a step between folders changes none of it.
void TestSchemaSteps::stepsAreTheReleasedOnes_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("file");
  QTest::newRow("sqlite") << int(db::Engine::SQLite) << QStringLiteral("schema-sqlite.txt");
  QTest::newRow("postgres") << int(db::Engine::PostgreSQL) << QStringLiteral("schema-postgres.txt");
}

void TestSchemaSteps::stepsAreTheReleasedOnes() {
  QFETCH(int, engine);
  QFETCH(QString, file);
  QFile f(QStringLiteral(ORV_DATABASE_FIXTURES "/") + file);
  QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
  const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
  // The steps of the first release; the later ones live in their owners' blocks.
  QList<schema::Step> released;
  for (const schema::Step& step : schema::steps())
    if (step.version <= schema::kLastSharedVersion) released << step;
  const QStringList actual = orv::test::schemaText(released, db::Engine(engine)).split(u'\n');
  for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
    QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("line %1:\n  now: %2\n  was: %3")
                                                      .arg(i + 1).arg(actual[i], expected[i])));
  QCOMPARE(actual.size(), expected.size());
  QCOMPARE(schema::latestVersion(released), 136);
}

void TestSchemaSteps::runnerRefusesWhatClashes_data() {
  QTest::addColumn<QList<schema::Contribution>>("contributions");
  QTest::addColumn<QString>("refusal");  // "" when accepted
  QTest::newRow("blocks apart, released versions anywhere")
      << QList<schema::Contribution>{contribution("a", 200, 299, {1, 210}), contribution("b", 300, 399, {136, 300})}
      << QString();
  QTest::newRow("two steps of one version in one block")
      << QList<schema::Contribution>{contribution("a", 200, 299, {210, 210})} << QStringLiteral("version 210");
  QTest::newRow("a released version claimed twice")
      << QList<schema::Contribution>{contribution("a", 200, 299, {40}), contribution("b", 300, 399, {40})}
      << QStringLiteral("version 40");
  QTest::newRow("a step above its block")
      << QList<schema::Contribution>{contribution("a", 200, 299, {300})} << QStringLiteral("outside");
  QTest::newRow("a step between the released ones and the blocks")
      << QList<schema::Contribution>{contribution("a", 200, 299, {137})} << QStringLiteral("outside");
  QTest::newRow("a step in another's block")
      << QList<schema::Contribution>{contribution("a", 200, 299, {}), contribution("b", 300, 399, {250})}
      << QStringLiteral("outside");
  QTest::newRow("overlapping blocks")
      << QList<schema::Contribution>{contribution("a", 200, 299, {}), contribution("b", 250, 399, {})}
      << QStringLiteral("overlap");
  QTest::newRow("a block among the released versions")
      << QList<schema::Contribution>{contribution("a", 100, 199, {})} << QStringLiteral("not a block");
  QTest::newRow("an empty block") << QList<schema::Contribution>{contribution("a", 300, 299, {})}
                                  << QStringLiteral("not a block");
}

void TestSchemaSteps::runnerRefusesWhatClashes() {
  QFETCH(QList<schema::Contribution>, contributions);
  QFETCH(QString, refusal);
  try {
    const QList<schema::Step> steps = schema::orderedSteps(contributions);
    QVERIFY2(refusal.isEmpty(), "accepted");
    for (int i = 1; i < steps.size(); ++i) QVERIFY(steps[i - 1].version < steps[i].version);
  } catch (const AppError& e) {
    QVERIFY2(!refusal.isEmpty(), qPrintable(e.description()));
    QVERIFY2(e.description().contains(refusal), qPrintable(e.description()));
  }
}

// A data library whose block overlaps another's is refused at its
// registration, and the program's steps stay as they were.
void TestSchemaSteps::aRefusedContributionLeavesTheSteps() {
  const int before = int(schema::steps().size());
  QVERIFY_THROWS_EXCEPTION(AppError, schema::addSteps(contribution("clash", 250, 260, {250})));
  QVERIFY_THROWS_EXCEPTION(AppError, schema::addSteps(contribution("clash", 2900, 2999, {1})));
  QCOMPARE(int(schema::steps().size()), before);
}

// Every column the schema tags "@account" is a place of the account use
// list, and every place of the list is such a column: a new table holding an
// account fails here until its data library contributes the place.
void TestSchemaSteps::accountColumnsAreInTheAccountUseList() {
  const orv::database::UseList* accounts = orv::database::UseList::named(QStringLiteral("account"));
  QVERIFY(accounts);
  auto listed = [&](const QString& table, const QString& column) {
    for (const orv::database::UsePlace& p : accounts->places())
      if (p.table.compare(table, Qt::CaseInsensitive) == 0 && p.column.compare(column, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  };
  const schema::Model model = schema::declaredModel();
  QStringList tagged;
  for (const schema::Table& t : model.tables)
    for (const schema::Column& c : t.columns)
      if (c.holds == QLatin1String("account")) {
        tagged << (t.qualified() + u'.' + c.name).toUpper();
        QVERIFY2(listed(t.qualified(), c.name),
                 qPrintable(QStringLiteral("%1.%2 holds an account but is not in the account use list")
                                .arg(t.qualified(), c.name)));
      }
  for (const orv::database::UsePlace& p : accounts->places())
    QVERIFY2(tagged.contains((p.table + u'.' + p.column).toUpper()),
             qPrintable(QStringLiteral("%1.%2 is in the account use list but not tagged @account in the schema")
                            .arg(p.table, p.column)));
}

ORV_TEST_CLASS(TestSchemaSteps)
#include "tst_schemaSteps.moc"
