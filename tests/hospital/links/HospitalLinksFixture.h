#pragma once
// The demo hospital with the hospital code links' windows registered, the
// look-ups they use and a user answering from a plan (header only).
#include <QtTest>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

struct HospitalLinksFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  HospitalLinksFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  ~HospitalLinksFixture() { db::setDBConnection(nullptr); }
  db::Connection& c() { return db.conn(); }

  // The first row of a query, its columns joined by "|"; "<none>" when none.
  QString row(const QString& sql, const db::Params& params = {}) {
    const db::Recordset rs = c().OpenRecordset(sql, params);
    if (rs.Eof()) return QStringLiteral("<none>");
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Text(i);
    return out.join(u'|');
  }
  // Every row of a query, each as row() gives it, joined by ";".
  QString rows(const QString& sql, const db::Params& params = {}) {
    db::Recordset rs = c().OpenRecordset(sql, params);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList cols;
      for (int i = 0; i < rs.FieldCount(); ++i) cols << rs.Text(i);
      out << cols.join(u'|');
    }
    return out.join(u';');
  }
  int count(const QString& sql, const db::Params& params = {}) { return c().Scalar(sql, params).toInt(); }
};

// What a call refused, "" when it went through.
inline QString refusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace orv::test
