#pragma once
// What the data library of the hospital upload declares for the cashiers'
// bank deposit: its procedures (the saved slips and cash-on-hand lines of a
// deposit date, the fresh lines of a new date, the two writes), the table
// of the cash-on-hand points, and the demo's points.
#include <QDate>
#include <QList>
#include <QString>

#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
void registerUploadDepositProcedures();

// The cash-on-hand point of the receipts without a cashier (UserID empty):
// their cash is counted, and deposited, under it.
inline const QString kNoCashierPoint = QStringLiteral("NOCASHIER");
inline const QString kNoCashierName = QStringLiteral("No cashier");

// Whether an official receipt (its alias) holds a mark of the cash receipts
// book in a live batch dated as `dated` says against one bound date ("<",
// "<>"): one of the receipt's own day (`takenBack` false: the amount it
// debited, never below zero) or one of the collection that took it back
// after the hospital cancelled it (`takenBack` true: that amount negated).
inline QString receiptMarkSql(const QString& alias, bool takenBack, const char* dated) {
  return QStringLiteral("EXISTS (SELECT 1 FROM tbAcctgLink ml JOIN CRB mk ON mk.Batch = ml.BATCHNO "
                        "WHERE ml.BookCode = 'CR' AND ml.RefNum = %1.ORNo AND mk.Cancelled = 0 AND ml.Amount %2 0 "
                        "AND mk.BatchDate %3 ?)")
      .arg(alias, takenBack ? QStringLiteral("<") : QStringLiteral(">="), QLatin1String(dated));
}

// A slip and a cash-on-hand line of a deposit date, as they are written.
struct DepositSlipRow {
  QString slip;  // '' draws the next number
  QString bank;
  QString user;
  QString reference;
  QDate collected;  // invalid: none
  Currency amount;
  qint64 row = 0;  // its order on the date
};
struct DepositCashRow {
  QString cohId;
  QDate collected;  // invalid: the deposit date
  Currency deposited;
};

// Write a deposit date's slips and cash-on-hand lines (the caller has taken
// away the date's rows it replaces), each checked as the two procedures
// check one, the first refused naming its slip or point; then all of them
// in a few statements. What is refused writes nothing. A line's beginning
// and collection are never taken from the caller: they are computed from
// the points' saved lines and the receipts as they stand (what the point's
// last line before the date ended with, and every receipt of its cashier up
// to the date that its earlier lines have not counted), and a deposit above
// them is refused. The cash write then works out the later dates' saved
// lines again from the date's (refused when a later deposit would take more
// than its point then holds).
void writeDepositSlips(db::Connection& c, const QDate& day, const QList<DepositSlipRow>& rows);
void writeDepositCash(db::Connection& c, const QDate& day, const QList<DepositCashRow>& rows);
}

namespace orv::schema::detail {
void appendUploadDepositSteps(QList<Step>& steps);
}

namespace orv::database::demo {
// The demo hospital's cash-on-hand points: its two cashiers and the
// pharmacy.
void fillCashOnHandPoints(db::Connection& c, const QDate& today);
}
