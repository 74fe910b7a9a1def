#pragma once
#include <QObject>
#include <functional>

// Several QtTest classes in one executable (one executable per source folder):
// each .cpp registers its class with ORV_TEST_CLASS(Cls), and the executable
// links orvanta_testmain, whose main() runs them all under a QApplication.
// ORVANTA_TEST_CLASS=Name runs one class only.
namespace orv::test {
bool registerTestClass(const char* name, std::function<QObject*()> make);
// Registers every data library's procedures, schema steps, demo rows and use
// places (TestDb.cpp), once; main() does so before the first test runs.
void registerDataLibraries();
}

#define ORV_TEST_CLASS(Cls) \
  static const bool orv_registered_##Cls = ::orv::test::registerTestClass(#Cls, [] { return new Cls; });
