#include <QtTest>

#include "TestMain.h"
#include "platform/runtime/AppError.h"
#include "ui/Lookups.h"

using orv::AppError;
using orv::ui::LookupAnswer;

namespace {

// A look-up class as the subsystems write them: Validate and Search load
// the row of a known code and keep the filter they were given.
struct FakeLookupClass {
  QString code, name, filter;
  bool Validate(const QString& text, const QString& f) {
    filter = f;
    if (text != QLatin1String("K1")) return false;
    code = text;
    name = QStringLiteral("Known one");
    return true;
  }
  bool Search(const QString& text, const QString& f) { return text == QLatin1String("K2") && Validate(QStringLiteral("K1"), f); }
};

}  // namespace

class TestLookups : public QObject {
  Q_OBJECT

 private slots:
  // A name nobody registered is answered by an error that names it, by
  // both ways of asking.
  void unknownNameSaysWhich() {
    QVERIFY(!orv::ui::hasLookup(QStringLiteral("NOSUCH")));
    for (bool validate : {true, false}) {
      try {
        validate ? orv::ui::ValidateByName(QStringLiteral("NOSUCH"), QStringLiteral("1"))
                 : orv::ui::SearchByName(QStringLiteral("NOSUCH"), QStringLiteral("1"));
        QFAIL("no error for an unknown look-up");
      } catch (const AppError& e) {
        QCOMPARE(e.description(), QStringLiteral("No look-up is registered under the name \"NOSUCH\"."));
        QCOMPARE(e.number(), long(orv::errInvalidArgument));
      }
    }
  }

  // A registered look-up answers through its own class: found, code, name
  // and extra fields; validate and search each run their own step on a
  // fresh object, the filter passed on; a miss answers nothing found and no
  // fields. Taken out again, the name is unknown.
  void registeredLookupAnswers() {
    QString lastFilter;
    orv::ui::registerLookup(QStringLiteral("TEST"),
                            orv::ui::LookupOver<FakeLookupClass>(
                                [&](FakeLookupClass& o, const QString& text, const QString& filter) {
                                  const bool ok = o.Validate(text, filter);
                                  lastFilter = o.filter;
                                  return ok;
                                },
                                [](FakeLookupClass& o, const QString& text, const QString& filter) {
                                  return o.Search(text, filter);
                                },
                                [](const FakeLookupClass& o) {
                                  return LookupAnswer{false, o.code, o.name, {{QStringLiteral("Filter"), o.filter}}};
                                }));
    QVERIFY(orv::ui::hasLookup(QStringLiteral("TEST")));

    LookupAnswer a = orv::ui::ValidateByName(QStringLiteral("TEST"), QStringLiteral("K1"), QStringLiteral("ALL"));
    QVERIFY(a.found);
    QCOMPARE(a.code, QStringLiteral("K1"));
    QCOMPARE(a.name, QStringLiteral("Known one"));
    QCOMPARE(a.extra.value(QStringLiteral("Filter")).toString(), QStringLiteral("ALL"));
    QCOMPARE(lastFilter, QStringLiteral("ALL"));

    a = orv::ui::ValidateByName(QStringLiteral("TEST"), QStringLiteral("K2"));
    QVERIFY(!a.found);
    QVERIFY(a.code.isEmpty() && a.name.isEmpty() && a.extra.isEmpty());
    QCOMPARE(lastFilter, QString());

    QVERIFY(orv::ui::SearchByName(QStringLiteral("TEST"), QStringLiteral("K2")).found);
    QVERIFY(!orv::ui::SearchByName(QStringLiteral("TEST"), QStringLiteral("K1")).found);

    orv::ui::unregisterLookup(QStringLiteral("TEST"));
    QVERIFY(!orv::ui::hasLookup(QStringLiteral("TEST")));
    QVERIFY_THROWS_EXCEPTION(AppError, orv::ui::SearchByName(QStringLiteral("TEST"), QStringLiteral("K2")));
  }
};

ORV_TEST_CLASS(TestLookups)
#include "tst_lookups.moc"
