#pragma once
// Which of a journal's accounts are payables accounts, defined once for the
// saves that place a voucher on the account its journal moves and for the
// schema steps that place stored vouchers the same way.
#include <QString>

namespace orv::database {

// A statement of one column, Code: the accounts a payables line can be on,
// the settings' two payables accounts (APAcct, apnontrade) and the payable
// types' accounts, none empty.
QString payablesLineAccountsSql();

}  // namespace orv::database
