#pragma once
// Applying a journal batch's payables amount to payables vouchers (the
// vouchers-payable entry): what the entry shows of the vouchers and the
// batch, and the save of the application in one transaction. Nothing here
// shows anything.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::books::journal {

// A refusal the user is told about: nothing was written.
struct PaymentRefusal {
  QString text;
};

// The batch's own voucher: what the listed vouchers do not take.
QString ownVoucher(const QString& batch);

// The batch's net amount (debit less credit) on each payables account it
// has lines on: the settings' trade and non-trade accounts, the payable
// types' and the vouchers' own.
QMap<QString, Currency> payablesByAccount(db::Connection& c, const QString& batch);
// Their sum: the batch's payables amount.
Currency payablesOf(db::Connection& c, const QString& batch);

// The batch's payments as stored, in one text: compared at save with what
// was loaded, so an application saved meanwhile by another user is seen.
QString applicationOf(db::Connection& c, const QString& batch);

// Where a voucher stands, apart from this batch: its opening, what live
// documents paid on it, whether it is a trade voucher and the payables
// account it is owed on. A registry voucher's opening is the link of the
// document that made it.
struct Position {
  bool found = false;
  bool trade = false;
  QString account;
  Currency opening;
  Currency paid;
  Currency balance() const { return opening - paid; }
};
Position positionOf(db::Connection& c, const QString& voucher);

// One voucher paid (a negative amount takes back what was paid on it).
struct ApplicationLine {
  QString voucher;
  Currency amount;
};

// The application as the entry holds it, with what was loaded of the batch.
struct ApplicationEntry {
  QString batch;
  qint64 rowVersion = 0;   // the batch's version when it was loaded
  Currency payablesAmount;  // its payables amount when loaded
  QString application;      // applicationOf when loaded
  QDate batchDate;
  QList<ApplicationLine> lines;
};

// Replaces the batch's application ("APPLY" links) in one transaction. The
// batch is locked first, then its vouchers in voucher order, so two saves
// never wait on each other crosswise. Refused (PaymentRefusal) when another
// user changed the batch or its application since it was loaded, its month
// is closed, a voucher is not on file, or an amount passes the voucher's
// balance (or what was paid on it); what the vouchers do not take goes to
// the batch's own voucher. Failures raise AppError; either way nothing
// stays written.
void saveApplication(db::Connection& c, const ApplicationEntry& e);

}  // namespace orv::books::journal
