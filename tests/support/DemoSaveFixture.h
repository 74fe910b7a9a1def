#pragma once
// The demo hospital for the tests of a document's save and load: the
// program's connection on a fresh demo database with its parameters loaded.
// The voucher and check voucher fixtures build on it.
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/Clock.h"

namespace orv::test {

struct DemoSaveFixture {
  TestDatabase db{TestDatabase::Demo};

  DemoSaveFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  ~DemoSaveFixture() { db::setDBConnection(nullptr); }
  DemoSaveFixture(const DemoSaveFixture&) = delete;
  DemoSaveFixture& operator=(const DemoSaveFixture&) = delete;
  db::Connection& c() { return db.conn(); }
  void setParameter(const char* code, const char* value) {
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{QString::fromLatin1(code)});
    c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                db::Params{QString::fromLatin1(code), QString::fromLatin1(value)});
    app::Parameters().LoadParameters();
  }
  int count(const QString& sql, const db::Params& params = {}) { return c().Scalar(sql, params).toInt(); }
};

// The demo as a clerk meets it in the manual's walk-throughs: the payables
// clerk signed in on the demo's day, the message boxes answered by script.
struct DemoClerkFixture : DemoSaveFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  runtime::FixedToday today{TestDatabase::demoDate()};
  DemoClerkFixture() { app::UserCode = QStringLiteral("E0002"); }
};

}  // namespace orv::test
