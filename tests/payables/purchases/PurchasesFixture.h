#pragma once
// The demo hospital with the program's connection and settings, for the
// purchase documents' tests; the demo's documents are described in
// DemoPurchases.cpp (receipts 1001 to 1006, returns 1007 to 1009,
// deliveries CA-0001 and CA-0002).
#include <QString>

#include "CallRefusal.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

struct PurchasesDemo {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  PurchasesDemo() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
  }
  ~PurchasesDemo() { db::setDBConnection(nullptr); }

  db::Connection& c() { return db.conn(); }
  void setParameter(const QString& code, const QString& value) {
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{code});
    c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                db::Params{code, value});
    app::Parameters().LoadParameters();
  }
  QString stamp(qint64 record) {
    return c().Scalar(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"),
                      db::Params{record}).toString();
  }
  QString deliveryStamp(const QString& delivery) {
    return c().Scalar(QStringLiteral("SELECT Voucher FROM FIXEDASSET.tbFACAHeader WHERE CANum = ?"), db::Params{delivery})
        .toString();
  }
  // The voucher the demo's supplier voucher of receipt 1006 carries.
  QString demoVoucher() { return stamp(1006); }
};

}  // namespace orv::test
