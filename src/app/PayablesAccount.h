#pragma once
// Which payables account a voucher is owed on, and whether that makes it a
// trade voucher, by the settings row's accounts (module1.h).
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace orv::app {

// The payables account of a voucher whose header names `acct` (AP.Acct): that
// account, or the settings' APAcct when it names none.
QString VoucherPayablesAccount(const QString& acct);
// A voucher is trade exactly when its payables account is APAcct; every save
// that writes AP.Trade takes it from here.
bool IsTradeAccount(const QString& acct);

// The payables accounts among a journal's account codes (the settings' two
// and the payable types', database/PayablesLines.h), each once, in the
// codes' order, as the codes are written on file. A voucher whose journal
// moves one of them is on that account.
QStringList PayablesAccountsMoved(db::Connection& c, const QStringList& codes);

}  // namespace orv::app
