#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"

namespace orv::bank {

// The check of a bank by its number as stored, else, for a number of digits,
// by its value ("123" finds "000123"); of several checks of one number the
// uncancelled one (the latest). Null when the bank has none.
QVariant findCheck(db::Connection& c, qint64 bankId, const QString& number);

// The check findCheck finds, as the clearing window shows it: ChecksAll's
// row (CheckID, CheckNo, Cancelled, Payee, Amount, CHKDATE, CVNo,
// Date_Cleared, ORNo, ORDate, Receivedby, Date_Adjusted) and the first
// payables voucher its voucher paid (APVoucher). Empty when there is none.
db::Recordset lookUpCheck(db::Connection& c, qint64 bankId, const QString& number);

// Clears a check (date) or takes its clearing back (a Null date), in one
// transaction with the check's row locked. `shown` is the clearing date the
// window showed (Null for none): when the row holds another one, someone
// changed it meanwhile and nothing is written. Refuses, writing nothing:
// a missing or cancelled check, one not released (a manual check counts as
// released), one voided or staled, a date before the check's date.
void clearCheck(db::Connection& c, qint64 checkId, const QVariant& date, const QVariant& shown);

// One change of the list of other bank transactions: the transaction, the
// clearing date the list showed, and the new one (Null: not cleared).
struct TransactionClearing {
  QString source;
  QString docNum;
  int seqNo = 0;
  QVariant shown;
  QVariant cleared;
};

// Saves the changes in one transaction through sp_ClearTransaction. A row
// whose clearing another user changed since the list was loaded stops the
// save, nothing written.
void saveTransactionClearings(db::Connection& c, const QList<TransactionClearing>& changes);

inline const QString kClearedMeanwhile =
    QStringLiteral("Some transactions were cleared by another user since the list was loaded.");

}  // namespace orv::bank
