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
  const QString only = qEnvironmentVariable("ORVANTA_TEST_CLASS");
  int failed = 0;
  bool ran = false;
  for (const auto& e : orv::test::entries()) {
    if (!only.isEmpty() && only != QLatin1String(e.name)) continue;
    ran = true;
    std::unique_ptr<QObject> t(e.make());
    failed += QTest::qExec(t.get(), argc, argv) != 0 ? 1 : 0;
  }
  // A class asked for by name that this program does not hold is a failure,
  // not a run of nothing.
  if (!ran && !only.isEmpty()) {
    fprintf(stderr, "No test class %s in this program.\n", qPrintable(only));
    return 1;
  }
  return failed;
}
