#pragma once
// What the data library of payables/other declares for its own files: the
// functions its registration (OtherPayablesData.cpp) adds to the program's.
#include <QDate>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {
void registerOtherPayablesProcedures();

// One beginning-balance ("BB") line of a voucher; its number is the line's
// place in the window (its grid row).
struct BeginningBalanceLine {
  qint64 seqNo = 0;
  QDate date;
  QString particulars;
  Currency debit;
  Currency credit;
};

// Writes a voucher's "BB" lines on `account` as sp_Insert_VouchersPayableBegin
// writes each (the same refusals and line numbers), a hundred lines to a
// statement. Every line is checked before any is written; a refusal names
// the line ("Amounts must not be negative (line #3)."). The caller holds the
// transaction.
void insertBeginningLines(db::Connection& c, const QString& voucher, const QString& account,
                          const QList<BeginningBalanceLine>& lines);
}  // namespace orv::database

namespace orv::database::demo {
void fillOtherPayables(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
