#include "TestMain.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>
#include <QTest>
#include <memory>
#include <vector>

namespace orv::test {
// The program's classes that check what a fresh process starts with, joined
// by commas (the build writes it from ORVANTA_TESTS_ALONE).
extern const char* const kClassesAlone;

namespace {
// Runs one class in a process of its own (this program again, for that
// class only), its output going where this program's goes; true when it
// passed.
bool passesAlone(const char* name, int argc, char** argv) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORVANTA_TEST_CLASS"), QString::fromLatin1(name));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  fflush(stdout);
  fflush(stderr);
  child.start(QCoreApplication::applicationFilePath(), args);
  if (!child.waitForFinished(-1)) return false;
  return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

struct Entry {
  const char* name;
  std::function<QObject*()> make;
};
std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}
}  // namespace

bool registerTestClass(const char* name, std::function<QObject*()> make) {
  entries().push_back({name, std::move(make)});
  return true;
}
}  // namespace orv::test

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::registerDataLibraries();
  // One class, or several separated by commas (run in the program's order).
  const QStringList only = qEnvironmentVariable("ORVANTA_TEST_CLASS").split(QLatin1Char(','), Qt::SkipEmptyParts);
  // Run whole, the program runs a class that checks what a fresh process
  // starts with in a process of its own, as its CTest entry does, so that
  // the whole run fails where CI's entries fail and nowhere else.
  const QStringList alone = QString::fromLatin1(orv::test::kClassesAlone).split(QLatin1Char(','), Qt::SkipEmptyParts);
  int failed = 0;
  QStringList ran;
  for (const auto& e : orv::test::entries()) {
    if (!only.isEmpty() && !only.contains(QLatin1String(e.name))) continue;
    ran << QLatin1String(e.name);
    if (only.isEmpty() && alone.contains(QLatin1String(e.name))) {
      failed += orv::test::passesAlone(e.name, argc, argv) ? 0 : 1;
      continue;
    }
    std::unique_ptr<QObject> t(e.make());
    failed += QTest::qExec(t.get(), argc, argv) != 0 ? 1 : 0;
  }
  // A class asked for by name that this program does not hold is a failure,
  // not a run of nothing.
  for (const QString& name : only) {
    if (ran.contains(name)) continue;
    fprintf(stderr, "No test class %s in this program.\n", qPrintable(name));
    ++failed;
  }
  return failed;
}
