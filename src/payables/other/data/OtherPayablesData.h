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

// A journal's net credit (credit − debit) on one account.
struct AccountNet {
  QString account;
  Currency credit;
};
// The account an other-payables voucher's journal owes the payee on: the
// account whose net credit is the voucher's amount (the payables line the
// window requires), else the one of the largest net credit; empty when the
// journal credits no account on balance (the settings' payables account).
QString otherPayablesOwedAccount(const QList<AccountNet>& journal, Currency amount);

// Whether a document of a book (an item's BatchType and BatchNum) is an open
// item of the account: a live document whose lines credit it on balance.
// Inside a transaction on PostgreSQL a journal batch's header row is first
// locked for share until the commit, so that its cancel or delete and the
// voucher paying it serialise.
bool isOtherItemOf(db::Connection& c, const QString& account, const QString& batchType, const QString& batchNum);
}  // namespace orv::database

namespace orv::schema::detail {
void appendOtherPayablesSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillOtherPayables(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
