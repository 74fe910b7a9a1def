#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>

#include "payables/VoucherSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// What the fee vouchers (professional fees, readers' fees, hand-entered
// professional fees) share: the numbers a called-up voucher keeps for its
// re-save, the doctor's payee, the header on the payable account and the
// save under the payables save.
namespace orv::fees {

// The numbers of a voucher as called up; empty for a new one.
struct FeeVoucherKeys {
  QString voucher;        // the internal number
  qint64 rowVersion = 0;  // the AP header's, when it was called up
  QString printed, year, month, series;
  QDate reportDate;
  QString userCode;
};
// Copies a called-up voucher's numbers (the date: its voucher date).
void keepCalledUpKeys(const payables::VoucherEntry& loaded, FeeVoucherKeys& keys);

// The payee of a voucher: refused when not on file.
struct FeePayee {
  QString vendorID;
  QString company;
};
FeePayee feePayee(db::Connection& c, const QString& vendorID);
// The payee a doctor's fees are paid to (the doctor's link): "Doctor … is
// not linked to a payee." when none.
QString doctorPayeeID(db::Connection& c, const QString& doctorID);

// Refuses a voucher number that is on no fee voucher of the kind.
void requireFeeVoucherKind(db::Connection& c, const QString& voucher, const QString& kind);

// The header of a fee voucher of the payee on the payable account, with its
// numbers kept, the amount credited to the payable; no lines yet.
payables::VoucherEntry feeVoucherHeader(db::Connection& c, const FeeVoucherKeys& keys, const FeePayee& payee,
                                        const QString& particular, Currency amount, const QString& payableAccount,
                                        const QString& kind);
// A journal line of an account with its title.
payables::VoucherAccountLine feeAccountLine(db::Connection& c, const QString& code, Currency debit, Currency credit);
QString feeAccountTitle(db::Connection& c, const QString& code);
// The titles of several accounts in one read, by code in upper case ("" for
// a code not in the chart).
QHash<QString, QString> feeAccountTitles(db::Connection& c, const QStringList& codes);

// payables::saveVoucher, a procedure's refusal (a closed month, a fee on
// another voucher) raised as the clerk's to correct.
payables::SavedVoucher saveFeeVoucher(db::Connection& c, const payables::VoucherEntry& v);

// Runs a fee save (`save`, which opens its transaction, builds the voucher,
// saves it and commits). When the server breaks the transaction off for a
// deadlock or a serialization failure, the save runs once more from its
// start, when its transaction was the outermost one (inside a caller's
// there is nothing to start again); broken off again, or inside a caller's
// transaction, the clerk reads kFeeSaveConflict, never the server's words.
payables::SavedVoucher runFeeSave(db::Connection& c, const std::function<payables::SavedVoucher()>& save);
inline const QString kFeeSaveConflict =
    QStringLiteral("Another clerk was saving the same fees; nothing was saved. Save again.");

}  // namespace orv::fees
