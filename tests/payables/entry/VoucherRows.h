#pragma once
// Every row a voucher save writes, in a stable order and without the row
// version: what two states of the payables tables are compared by (header
// only, for the payables entry tests).
#include <QStringList>

#include "platform/db/Connection.h"

namespace orv::test {

inline QStringList voucherRows(db::Connection& c) {
  QStringList out;
  const char* queries[] = {
      "SELECT Voucher, VendorID, VoucherDate, TermsID, DueDate, Particular, Amount, Payee, Period, Trade, APType, "
      "Acct, Posted, Cancelled FROM AP ORDER BY Voucher",
      "SELECT Voucher, PrintVoucher, APYear, APMonth, APSeries FROM AP2 ORDER BY Voucher",
      "SELECT Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period FROM APDT ORDER BY Voucher, SeqNo",
      "SELECT APVoucher, SeqNo, Invoice, PO, RR, InvDate, Amount, AmountVAT, VatRate FROM INVOICE ORDER BY APVoucher, SeqNo",
      "SELECT Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount FROM APWTAX ORDER BY Voucher, SeqNo",
      "SELECT Voucher, SeqNo, CVNo, Amount FROM ADVANCES ORDER BY Voucher, SeqNo"};
  for (const char* q : queries) {
    const auto rs = c.OpenRecordset(QString::fromLatin1(q));
    for (auto r = rs; !r.Eof(); r.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < r.FieldCount(); ++i) fields << r.Text(i);
      out << fields.join(u'|');
    }
  }
  return out;
}

// Removes the demo's payables vouchers with their links, for tests that
// count every row or need the demo's advances and payments untouched.
inline void clearDemoVouchers(db::Connection& c) {
  for (const char* table : {"ADVANCES", "APCDB", "APWTAX", "INVOICE", "APDT", "AP2", "AP"})
    c.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
}

}  // namespace orv::test
