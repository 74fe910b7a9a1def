#pragma once
// The demo's payables vouchers as the payables tests use them (header
// only): their numbers, every row a voucher save writes, another user's
// changes to a stored voucher, and removing the demo's vouchers.
#include <QDate>
#include <QStringList>
#include <initializer_list>

#include "payables/data/VoucherBalances.h"
#include "platform/db/Connection.h"

namespace orv::test {

// The demo holds five vouchers with lines, three of them in its month
// (2026030001, 0002 and the supplier voucher 0003) and two in the month
// before, and the line-less vouchers-payable headers VP-0001 to VP-0005:
// the first new voucher of the demo month is 0004.
inline constexpr int kDemoVouchers = 5;
inline constexpr int kDemoHeaders = 5;
inline const QString kFirstNew = QStringLiteral("2026030004");
// Last month's voucher paid by a check voucher, this month's open and posted ones.
inline const QString kPaid = QStringLiteral("2026020001");
// Last month's other voucher, posted and unpaid: the one to adjust.
inline const QString kAdjustable = QStringLiteral("2026020002");
inline const QString kOpen = QStringLiteral("2026030001");
inline const QString kPosted = QStringLiteral("2026030002");

// Every row the queries answer, in their order, "|" between the fields.
inline QStringList queryRows(db::Connection& c, std::initializer_list<const char*> queries) {
  QStringList out;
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

// Every row a voucher save writes, in a stable order and without the row
// version: what two states of the payables tables are compared by.
inline QStringList voucherRows(db::Connection& c) {
  return queryRows(c, {
      "SELECT Voucher, VendorID, VoucherDate, TermsID, DueDate, Particular, Amount, Payee, Period, Trade, APType, "
      "Acct, Posted, Cancelled FROM AP ORDER BY Voucher",
      "SELECT Voucher, PrintVoucher, APYear, APMonth, APSeries FROM AP2 ORDER BY Voucher",
      "SELECT Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period FROM APDT ORDER BY Voucher, SeqNo",
      "SELECT APVoucher, SeqNo, Invoice, PO, RR, InvDate, Amount, AmountVAT, VatRate FROM INVOICE ORDER BY APVoucher, SeqNo",
      "SELECT Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount FROM APWTAX ORDER BY Voucher, SeqNo",
      "SELECT Voucher, SeqNo, CVNo, Amount FROM ADVANCES ORDER BY Voucher, SeqNo"});
}

// Marks a stored voucher as another user's work would (each word of
// `marks` one change): "paid" by a check voucher, "cancelled", "posted",
// "fromrr", "others", its month "closed", or "changed" (saved again).
inline void markVoucher(db::Connection& c, const QString& marks, const QString& v) {
  if (marks.contains(QLatin1String("paid"))) {
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES ('CV9', ?, 'S0001', 0, 0)"),
              db::Params{QDate(2026, 3, 12)});
    c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, APVoucher, Amount, CVSeries, SeqNo) VALUES ('CV9', ?, ?, 'CD', 1)"),
              db::Params{v, db::Params::money(Currency(100))});
    database::refreshCDOpenAmounts(c, {QStringLiteral("CV9")});
  }
  if (marks.contains(QLatin1String("cancelled"))) c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = ?"), db::Params{v});
  if (marks.contains(QLatin1String("posted"))) c.Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher = ?"), db::Params{v});
  if (marks.contains(QLatin1String("fromrr"))) c.Execute(QStringLiteral("UPDATE AP SET FromRR = 1 WHERE Voucher = ?"), db::Params{v});
  if (marks.contains(QLatin1String("others"))) c.Execute(QStringLiteral("UPDATE AP SET Others = 1 WHERE Voucher = ?"), db::Params{v});
  if (marks.contains(QLatin1String("closed")))
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                             "VALUES ('202603', 'AP', 0, '', 'MONTH CLOSED', 0, 0)"));
  if (marks.contains(QLatin1String("changed")))
    c.Execute(QStringLiteral("UPDATE AP SET RowVersion = RowVersion + 1 WHERE Voucher = ?"), db::Params{v});
}

// Removes the demo's payables vouchers with their links, for tests that
// count every row or need the demo's advances and payments untouched.
// The AP months the demo closed on them are opened again.
inline void clearDemoVouchers(db::Connection& c) {
  QStringList closed;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = 'AP'")); !r.Eof();
       r.MoveNext())
    closed << r.Text(0);
  for (const QString& period : closed) c.Call(QStringLiteral("sp_UnpostBook"), {period, QStringLiteral("AP")});
  for (const char* table : {"ADVANCES", "APCDB", "APWTAX", "INVOICE", "APDT", "AP2", "AP"})
    c.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
  database::refreshAllCDOpenAmounts(c);
}

}  // namespace orv::test
