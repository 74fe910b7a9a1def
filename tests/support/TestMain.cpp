#include "TestMain.h"

#include <QApplication>
#include <cstdio>
#include <QTest>
#include <memory>
#include <vector>

namespace orv::test {
namespace {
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
  int failed = 0;
  QStringList ran;
  for (const auto& e : orv::test::entries()) {
    if (!only.isEmpty() && !only.contains(QLatin1String(e.name))) continue;
    ran << QLatin1String(e.name);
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
