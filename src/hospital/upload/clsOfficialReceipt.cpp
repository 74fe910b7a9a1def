/*
 * Loads one receipt by its number through a stored procedure and copies the row into the object's
 * public fields. A number that finds nothing empties the fields and lowers ReceiptFound; a found
 * one overwrites them column by column, raises the flag, then runs a second query for the
 * principal receipt's remittance date. The object can be reused for another number, so each path
 * has to deal with what the last load left.
 */
#include "hospital/upload/clsOfficialReceipt.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"

namespace orv::hospital::upload {

namespace {

// A column the receipt always has: a Null there is an error.
const QVariant& receiptValueRequired(const db::Recordset& rs, const QString& column, QVariant& held) {
  // The value is parked in the caller's variable because the returned reference points at it; it
  // holds only until the next call with the same variable.
  held = rs.Value(column);
  if (held.isNull())
    throw AppError(errTypeMismatch, QStringLiteral("Orvanta.clsOfficialReceipt"),
                   QStringLiteral("Invalid use of Null (%1)").arg(column));
  return held;
}

}  // namespace

// Leaves ReceiptSummary and ReceiptFound alone; the caller sets the flag itself.
void clsOfficialReceipt::clear() {
  for (QString* s : {&RemitDate, &Batch, &PrincipalOR, &Shift, &CancelDate, &Status, &PaymentFor, &DoctorOR,
                     &PaymentCode, &PaymentType, &PaymentFrom, &HospNum, &IDNum, &UserID, &PMO, &Bank, &CheckNum,
                     &CutOffDate, &TransDate, &RefNum, &AccountNum})
    s->clear();
  for (Currency* m : {&PMOAmount, &CheckAmount, &CashAmount, &Amount, &CardAmount}) *m = Currency();
}

void clsOfficialReceipt::RetrieveReceipt(const QString& receiptNo) {
  try {
    db::Connection& c = db::DBConnection();
    const db::Recordset rs = c.Call(QStringLiteral("Billing..spCash_LoadReceiptDetails"), {receiptNo});
    if (rs.Eof()) {
      clear();
      ReceiptFound = false;
      return;
    }
    // A found receipt without a principal row shows no earlier receipt's
    // remittance date.
    RemitDate.clear();
    QVariant v;
    RefNum = rs.Text(QStringLiteral("RefNum"));
    TransDate = rs.Text(QStringLiteral("TransDate"));
    CutOffDate = rs.Text(QStringLiteral("CutOffDate"));
    // Total, PMO amount and DoctorsOR go through the Null test; the other columns are read without
    // it.
    Amount = Currency::fromVariant(receiptValueRequired(rs, QStringLiteral("Amount"), v), true);
    CashAmount = rs.Money(QStringLiteral("CashAmount"));
    CardAmount = rs.Money(QStringLiteral("CardAmount"));
    CheckNum = rs.Text(QStringLiteral("CheckNum"));
    Bank = rs.Text(QStringLiteral("Bank"));
    CheckAmount = rs.Money(QStringLiteral("CheckAmount"));
    PMO = rs.Text(QStringLiteral("PMO"));
    PMOAmount = Currency::fromVariant(receiptValueRequired(rs, QStringLiteral("PMOAmount"), v), true);
    UserID = rs.Text(QStringLiteral("UserID"));
    IDNum = rs.Text(QStringLiteral("IDNum"));
    HospNum = rs.Text(QStringLiteral("HospNum"));
    PaymentFrom = rs.Text(QStringLiteral("PaymentFrom"));
    PaymentType = rs.Text(QStringLiteral("PaymentType"));
    PaymentCode = rs.Text(QStringLiteral("PrintType"));
    PaymentFor = rs.Text(QStringLiteral("PaymentFor"));
    Status = rs.Text(QStringLiteral("Status"));
    CancelDate = rs.Text(QStringLiteral("CancelDate"));
    Shift = rs.Text(QStringLiteral("Shift"));
    PrincipalOR = rs.Text(QStringLiteral("PrincipalOR"));
    Batch = rs.Text(QStringLiteral("Batch"));
    AccountNum = rs.Text(QStringLiteral("AccountNum"));
    DoctorOR = db::Recordset::textOf(receiptValueRequired(rs, QStringLiteral("DoctorsOR"), v));
    // Raised only after the last required column has passed, so a Null above leaves the flag as it
    // was, with the fields read before it already overwritten.
    ReceiptFound = true;
    if (!PrincipalOR.isEmpty()) {
      const db::Recordset principal = c.OpenRecordset(
          QStringLiteral("SELECT RemitDate FROM tbCashPrincipalOR WHERE PrincipalOR = ?"), db::Params{PrincipalOR});
      // Without a principal row RemitDate stays empty, as cleared above.
      if (!principal.Eof()) RemitDate = principal.Text(0);
    }
  }
  ORV_CATCH_RETHROW("clsOfficialReceipt", "RetrieveReceipt")
}

}  // namespace orv::hospital::upload
