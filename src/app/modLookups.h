#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::app {

// Codes turned into names and facts, each by one small query on the
// program's connection. None shows a message; a code that is not found
// gives the fixed answer named below. Errors are raised to the caller with
// this module's location.

// The account's title (fn_AccountTitle, codes trimmed); "" when unknown.
QString GetAcctName(const QString& code, const QString& second = QString());
// The employee's display name ("Juan D. Cruz"); "" when unknown.
QString GetEmployeeName(const QString& employeeID);
// The payee's name, or "Vendor ID not found!".
QString GetVendorName(const QString& vendorID);
// What is already paid on a payables voucher (sp_GetAPVPaid); 0 when none.
Currency GetAPVPaid(const QString& voucher);
// For the kind "ACCT" (any case): the code, " - " and the account's title;
// "" for any other kind.
QString GetCodeAndDescription(const QString& code, const QString& kind);
// Whether an account is the withholding-tax account or the account of a
// withholding-tax code.
bool IsTaxAccount(const QString& code);
// The account a withholding-tax code posts to: its own GL code when the
// hospital uses several tax codes and the code has one, else the
// withholding-tax account of the settings.
QString GetGLCodeByTaxCode(const QString& taxCode);
// The engine's own catalog: whether a table or view, or a column of it,
// exists.
bool ColumnExists(db::Connection& c, const QString& table, const QString& column);
bool TableExists(db::Connection& c, const QString& table);

}  // namespace orv::app
