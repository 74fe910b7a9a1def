/*
 * Answers single questions about accounts, people, payees, vouchers and tax codes by querying the
 * database at the time of the call. A missing row is an ordinary answer, such as an empty text, a
 * message or the general tax account, while errors are passed on to the caller. The account label
 * builds on the title look-up, and the tax test on the column test.
 */
#include "app/modLookups.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/forms/Text.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

QString GetAcctName(const QString& code, const QString& second) {
  try {
    const db::Recordset rs = DBConnection().Call(QStringLiteral("fn_AccountTitle"), {ATrim(code), ATrim(second)});
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("Description"));
  }
  ORV_CATCH_RETHROW("module1", "GetAcctName")
}

QString GetEmployeeName(const QString& employeeID) {
  try {
    const db::Recordset rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT FirstName, MiddleName, LastName FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? "
                       "LIMIT 1"),
        db::Params{employeeID});
    if (rs.Eof()) return {};
    const QString middle = rs.Text(QStringLiteral("MiddleName"));
    // ANA, luz and REYES give "Ana L. Reyes"; without a middle name the initial and its dot drop
    // out, giving "Ana Reyes".
    QString name = forms::ProperCase(rs.Text(QStringLiteral("FirstName"))) + u' ';
    if (!middle.isEmpty()) name += middle.left(1).toUpper() + QStringLiteral(". ");
    return name + forms::ProperCase(rs.Text(QStringLiteral("LastName")));
  }
  ORV_CATCH_RETHROW("module1", "GetEmployeeName")
}

// A payee's name; "Vendor ID not found!" for a code not on file, nothing for
// no code at all (a box not filled yet).
QString GetVendorName(const QString& vendorID) {
  try {
    if (ATrim(vendorID).isEmpty()) return {};
    const db::Recordset rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT VendorID, Company FROM VEND WHERE VendorID = ?"), db::Params{ATrim(vendorID)});
    return rs.Eof() ? QStringLiteral("Vendor ID not found!") : rs.Text(QStringLiteral("Company"));
  }
  ORV_CATCH_RETHROW("module1", "GetVendorName")
}

Currency GetAPVPaid(const QString& voucher) {
  try {
    // Only trailing blanks are cut: " 0012 " is looked up as " 0012".
    QString v = voucher;
    while (v.endsWith(u' ')) v.chop(1);
    const db::Recordset rs = DBConnection().Call(QStringLiteral("sp_GetAPVPaid"), {v});
    if (rs.Eof()) return {};
    // No row gives the default amount, but a row with a null amount is an error, so it can't pass
    // for an unpaid voucher.
    if (rs.IsNull(QStringLiteral("amtPaid")))
      throw AppError(errInvalidArgument, QStringLiteral("Orvanta.module1"), QStringLiteral("Invalid use of Null"));
    return rs.Money(QStringLiteral("amtPaid"));
  }
  ORV_CATCH_RETHROW("module1", "GetAPVPaid")
}

QString GetCodeAndDescription(const QString& code, const QString& kind) {
  try {
    // The kind is compared without regard to case, and a kind other than ACCT gives an empty text.
    // A code without a title still gets its dash: "1010 - ".
    if (kind.toUpper() == QStringLiteral("ACCT")) return code + QStringLiteral(" - ") + GetAcctName(code);
    return {};
  }
  ORV_CATCH_RETHROW("module1", "GetCodeAndDescription")
}

bool IsTaxAccount(const QString& code) {
  try {
    // The general account is answered without a query.
    if (code == WTax) return true;
    // The query below names GLCODE and would fail on a database whose table lacks that column;
    // there, only the general account counts.
    if (!ColumnExists(DBConnection(), QStringLiteral("WTAXCODE"), QStringLiteral("GLCODE"))) return false;
    return !DBConnection()
                .OpenRecordset(QStringLiteral("SELECT GLCODE FROM WTAXCODE WHERE GLCODE = ?"), db::Params{code})
                .Eof();
  }
  ORV_CATCH_RETHROW("module1", "IsTaxAccount")
}

QString GetGLCodeByTaxCode(const QString& taxCode) {
  try {
    // The tax-code look-up's exact search: one row found, its own account
    // counts only when the hospital uses several tax codes.
    const db::Recordset rs = DBConnection().OpenRecordset(
        QStringLiteral("SELECT GLCode FROM WTAXCODE WHERE TaxCode = ?"), db::Params{ATrim(taxCode)});
    if (rs.RecordCount() != 1) return WTax;
    const QString own = rs.Text(QStringLiteral("GLCode"));
    // With several tax codes enabled, a row holding "2105" returns "2105"; with the setting off,
    // or the account empty, the general account is returned.
    return Parameters().EnableMultipleTaxCodes() && !own.isEmpty() ? own : WTax;
  }
  ORV_CATCH_RETHROW("module1", "GetGLCodeByTaxCode")
}

// The caller picks the connection, so a database other than the program's own can be tested too.
bool ColumnExists(db::Connection& c, const QString& table, const QString& column) {
  try {
    return c.ColumnExists(table, column);
  }
  ORV_CATCH_RETHROW("module1", "ColumnExists")
}

bool TableExists(db::Connection& c, const QString& table) {
  try {
    return c.TableExists(table);
  }
  ORV_CATCH_RETHROW("module1", "TableExists")
}

}  // namespace orv::app
