#pragma once
// The check voucher tests: the demo hospital (DemoSaveFixture), payables
// vouchers to pay, and a check voucher to save.
#include <QDate>

#include "DemoSaveFixture.h"
#include "VoucherRows.h"
#include "disbursements/CheckVoucherSave.h"

namespace orv::test {

inline constexpr int kBDO = 1;          // the demo's bank 1, account 1021, next check 104521
inline const QString kBDOAccount = QStringLiteral("1021");

struct CheckVoucherFixture : DemoSaveFixture {
  // An approved AP voucher of the payee, payable on 2010.
  void addPayable(const QString& voucher, Currency amount, const QString& vendor = QStringLiteral("S0002")) {
    c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Period, Acct, "
                               "Trade, Posted, Cancelled, Paid, ApprovedDate, RowVersion) "
                               "VALUES (?, ?, ?, ?, ?, 'METRO MEDICAL SUPPLY CORPORATION', '202603', '2010', 1, 0, 0, "
                               "0, ?, 1)"),
                db::Params{voucher, vendor, QDate(2026, 3, 2), QDate(2026, 3, 30), db::Params::money(amount),
                           QDate(2026, 3, 3)});
  }
  void closeMonth(const char* period = "202603") {
    c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                               "VALUES (?, 'CD', 0, '', 'MONTH CLOSED', 0, 0)"),
                db::Params{QString::fromLatin1(period)});
  }
};

// Every row a check voucher's save writes, without versions and times.
inline QStringList checkVoucherRows(db::Connection& c) {
  return queryRows(c, {
      "SELECT CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, Cancelled, Encoder, BankID, APType, "
      "VariousDr FROM CDB ORDER BY CVNo",
      "SELECT CVNo, PrintCVNo, CVYear, CVMonth, CVSeries FROM CDB2 ORDER BY CVNo",
      "SELECT CVNo, CVSeries, APVoucher, Amount, ACCT FROM APCDB ORDER BY CVNo, CVSeries, APVoucher",
      "SELECT CVNo, SeqNo, Code, Dept, Description, Debit, Credit, Period FROM CDBDT ORDER BY CVNo, SeqNo",
      "SELECT CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Date_Prepared, Cancelled FROM CHECKS "
      "ORDER BY CVNo, CheckID",
      "SELECT CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT FROM WTAX ORDER BY CVNO, ROWID"});
}

inline Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// A new check voucher of the demo month to S0002 on the BDO account: it
// pays `voucher` 1,000.00 and 250.00 of security services, with 2 %
// withheld on 1,000.00 at 12 % VAT (17.86), by check `checkNo`: 1,232.14.
inline disbursements::CheckVoucherEntry payment(const QString& voucher, const QString& checkNo = QStringLiteral("104521")) {
  disbursements::CheckVoucherEntry e;
  e.cvDate = QDate(2026, 3, 12);
  e.vendorID = QStringLiteral("S0002");
  e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  e.particular = QStringLiteral("Payment of O'Neil's invoices");
  e.amount = money("1232.14");
  e.userCode = QStringLiteral("E0002");
  e.bankID = kBDO;
  e.bankAccount = kBDOAccount;
  e.checkNo = checkNo;
  e.checkDate = QDate(2026, 3, 13);
  e.checkPayee = e.payee;
  e.checkAmount = e.amount;
  e.payments = {{voucher, Currency(1000), QStringLiteral("2010")}};
  e.lines = {{QStringLiteral("2010"), QString(), QStringLiteral("Accounts payable - trade"), Currency(1000), {}},
             {QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Security services"), Currency(250), {}},
             {QStringLiteral("2031"), QString(), QStringLiteral("Withholding tax"), {}, money("17.86")},
             {kBDOAccount, QString(), QStringLiteral("BDO - Current Account"), {}, money("1232.14")}};
  e.wtax = {{1, QStringLiteral("WC160"), QString(), Currency(1000), Currency(12), money("107.1429"), Currency(2),
             money("17.86")}};
  return e;
}

}  // namespace orv::test
