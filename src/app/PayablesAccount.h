#pragma once
// Which payables account a voucher is owed on, and whether that makes it a
// trade voucher, by the settings row's accounts (module1.h).
#include <QString>

namespace orv::app {

// The payables account of a voucher whose header names `acct` (AP.Acct): that
// account, or the settings' APAcct when it names none.
QString VoucherPayablesAccount(const QString& acct);
// A voucher is trade exactly when its payables account is APAcct; every save
// that writes AP.Trade takes it from here.
bool IsTradeAccount(const QString& acct);

}  // namespace orv::app
