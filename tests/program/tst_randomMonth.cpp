#include <QtTest>

#include "TestMain.h"
#include "randommonth/RandomMonth.h"

using namespace orv;

// A month played at random from a seed, through the saves and posts the
// windows call, the books' own rules checked on the whole database after
// every step. A broken rule names the seed, the steps played and the two
// figures that differ. ORVANTA_RANDOM_SEED=n plays that seed alone,
// ORVANTA_RANDOM_MONTHS=n plays n seeds from ORVANTA_RANDOM_FIRST (1),
// ORVANTA_RANDOM_STEPS the steps of each month.
//
// randommonth/ holds the month by area: the month and its books
// (Month.cpp), the steps (Steps*.cpp, listed in StepTable.cpp), the rules
// (Rules*.cpp, listed in RuleTable.cpp), the writers' coverage
// (Coverage.cpp) and the playing of a month (Playing.cpp).
class TestRandomMonth : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
    db::setWriteObserver(randommonth::coverage::observe);
  }
  void monthKeepsTheBooksRules_data();
  void monthKeepsTheBooksRules();
  void everyWriterIsPlayed();
  void cleanupTestCase() { db::setWriteObserver(nullptr); }
};

// The seeds played: ORVANTA_RANDOM_SEED's alone, ORVANTA_RANDOM_MONTHS
// from ORVANTA_RANDOM_FIRST, else six fixed ones whose months between them play every
// writer but those listed (two minutes in all on both engines).
void TestRandomMonth::monthKeepsTheBooksRules_data() {
  QTest::addColumn<quint64>("seed");
  QList<quint64> seeds{7, 44, 69, 86, 88, 109};
  // Another set of fixed seeds to try (when steps are added, the months
  // change and another set may be needed to play every writer): seeds and
  // ranges of seeds ("7,40-79") between commas.
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_FIXED")) {
    seeds.clear();
    for (const QString& s : qEnvironmentVariable("ORVANTA_RANDOM_FIXED").split(u',', Qt::SkipEmptyParts)) {
      const QStringList ends = s.split(u'-');
      for (quint64 seed = ends.first().trimmed().toULongLong(); seed <= ends.last().trimmed().toULongLong(); ++seed)
        seeds << seed;
    }
  }
  randommonth::g_fixedSeeds = !qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED") && randommonth::envInt("ORVANTA_RANDOM_MONTHS", 0) <= 0;
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED")) {
    seeds = {qEnvironmentVariable("ORVANTA_RANDOM_SEED").toULongLong()};
  } else if (const int n = randommonth::envInt("ORVANTA_RANDOM_MONTHS", 0); n > 0) {
    seeds.clear();
    const quint64 from = quint64(randommonth::envInt("ORVANTA_RANDOM_FIRST", 1));
    for (int i = 0; i < n; ++i) seeds << from + quint64(i);
  }
  for (quint64 s : seeds) QTest::addRow("seed %llu", static_cast<unsigned long long>(s)) << s;
}

void TestRandomMonth::monthKeepsTheBooksRules() {
  QFETCH(quint64, seed);
  // ORVANTA_RANDOM_WRITERS names a file each month adds the writers it
  // played to ("engine seed writer" lines), to choose the fixed seeds by.
  const QString writersFile = qEnvironmentVariable("ORVANTA_RANDOM_WRITERS");
  QStringList every;
  if (!writersFile.isEmpty()) {
    {
      QMutexLocker hold(&randommonth::coverage::lock);
      randommonth::coverage::played.clear();
    }
    every = randommonth::coverage::unplayed(true);
  }
  const QString broken = randommonth::playMonth(seed, randommonth::envInt("ORVANTA_RANDOM_STEPS", 60));
  if (!writersFile.isEmpty()) {
    const QStringList missing = randommonth::coverage::unplayed(true);
    QFile out(writersFile);
    if (out.open(QIODevice::Append | QIODevice::Text)) {
      QTextStream lines(&out);
      for (const QString& w : every)
        if (!missing.contains(w)) lines << test::engineName() << ' ' << seed << ' ' << w << '\n';
    }
  }
  if (!broken.isEmpty()) QFAIL(qPrintable(broken));
}

// Over the fixed seeds, every writer was played with an accepted outcome
// at least once (on either engine: each plays the same months).
void TestRandomMonth::everyWriterIsPlayed() {
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED") || randommonth::envInt("ORVANTA_RANDOM_MONTHS", 0) > 0)
    QSKIP("only the fixed seeds are counted");
  // Told, not failed: a writer one engine's months reach may stay out of
  // the other's.
  if (const QStringList listed = randommonth::coverage::listedButPlayed(); !listed.isEmpty())
    qInfo("played, yet on the list of writers not played: %s", qPrintable(listed.join(QStringLiteral(", "))));
  // What the faults put back tell of the rules (scripts/putback.py).
  if (const QString rules = randommonth::coverage::rulesThatCaughtFaults(); !rules.isEmpty())
    qInfo("%s", qPrintable(rules));
  const QStringList missing = randommonth::coverage::unplayed();
  if (!missing.isEmpty())
    QFAIL(qPrintable(QStringLiteral("%1 writers never played with an accepted outcome:\n  %2")
                         .arg(missing.size())
                         .arg(missing.join(QStringLiteral("\n  ")))));
}

ORV_TEST_CLASS(TestRandomMonth)
#include "tst_randomMonth.moc"
