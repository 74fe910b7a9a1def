#pragma once
// Manual outstanding checks: checks of a bank written before the system (or
// outside it), kept in CHECKS as posted checks of the period "000000"
// without a check voucher, so that the reconciliation counts them while
// they stay uncleared.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::bank {

inline const QString kManualCheckPeriod = QStringLiteral("000000");
inline const QString kManualCheckExists = QStringLiteral("Check already exists.");
inline const QString kManualCheckCancelled = QStringLiteral("Check number was already cancelled! Please enter another.");

// What a number is in a bank: nothing yet, a manual check (which may be
// corrected), a check issued through a check voucher, or only cancelled
// checks. A live check of the number comes before cancelled ones.
struct ManualCheckLookup {
  enum Kind { None, Manual, Issued, Cancelled };
  Kind kind = None;
  qint64 checkID = 0;
  QString payee;
  QVariant amount;  // Currency, or Null
  QDate date;       // Null when the check has none
};
ManualCheckLookup findManualCheck(db::Connection& c, int bankID, const QString& checkNo);

struct ManualCheck {
  int bankID = 0;
  QString glBank;  // the bank's cash account
  QString checkNo;
  QString payee;
  Currency amount;
  QDate date;
  QString encoder;
};

// Saves the manual check in one transaction, the bank's row locked so that
// two clerks entering one number write one row. `isNew`: the clerk's
// look-up found no check of the number (a check found now is someone
// else's: kManualCheckExists). Inserts a new one, or updates the bank's
// manual check of the number (payee, account, amount, dates, Posted).
// Refuses (AppError kRethrowNumber, nothing written): no bank, an empty
// number or payee, a zero amount, no date, a check of a check voucher
// (kManualCheckExists) and a cancelled number (kManualCheckCancelled).
// Answers the saved reconciliations of the account the check changed (it is
// outstanding from its date), from its month on, each saying so; the clerk
// prepares them again.
QStringList saveManualCheck(db::Connection& c, const ManualCheck& check, bool isNew);

}  // namespace orv::bank
