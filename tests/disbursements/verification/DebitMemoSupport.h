#pragma once
// Debit memos of METRO MEDICAL (S0002) on the verification fixture's
// payables: a memo paying V1 in full (trade) and part of V3, 1 % withheld,
// one supplier document; and the rows every memo save writes.
#include "VerificationFixture.h"
#include "disbursements/DebitMemoSave.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

inline const QString kMemoPayee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");

// V1 1,500.00 in full and V3 300.00 of 800.00, both trade; 1 % withheld on
// the 1,800.00 net of 12 % VAT (1,607.14): 16.07; paid 1,783.93 from BDO.
inline disbursements::DebitMemoEntry memoPaying() {
  disbursements::DebitMemoEntry e;
  e.date = QDate(2026, 3, 12);
  e.vendorID = QStringLiteral("S0002");
  e.payee = kMemoPayee;
  e.particular = QStringLiteral("FULL PAYMENT FOR APV NO. V1; PARTIAL PAYMENT FOR APV NO. V3.");
  e.amount = Currency::parse(QStringLiteral("1783.93"));
  e.userCode = QStringLiteral("E0002");
  e.bankID = 1;
  e.bankAccount = QStringLiteral("1021");
  e.payments = {{QStringLiteral("V1"), Currency(1500), QStringLiteral("2010")},
                {QStringLiteral("V3"), Currency(300), QStringLiteral("2010")}};
  e.lines = {{1, QStringLiteral("2010"), QString(), QStringLiteral("Accounts payable - trade"), Currency(1800), {}},
             {2, QStringLiteral("2031"), QString(), QStringLiteral("Withholding tax payable"), {},
              Currency::parse(QStringLiteral("16.07"))},
             {3, QStringLiteral("1021"), QString(), QStringLiteral("BDO - Current Account"), {},
              Currency::parse(QStringLiteral("1783.93"))}};
  e.invoices = {{1, QStringLiteral("SI-1001"), QStringLiteral("RR-7"), QString(), QDate(2026, 3, 2), Currency(1800)}};
  disbursements::DebitMemoWTax w;
  w.rowId = 1;
  w.vendorID = QStringLiteral("S0002");
  w.gross = Currency(1800);
  w.rate = Currency(1);
  w.vatRate = Currency(12);
  disbursements::computeDebitMemoWTax(w);
  e.wtax = {w};
  return e;
}

// Every row the queries answer, amounts and rates (the columns named in
// capitals or ending in Amt or Amount, Debit, Credit) as plain numbers on
// either engine.
inline QStringList memoQueryRows(db::Connection& c, std::initializer_list<const char*> queries) {
  static const QStringList money{"CVAMT", "AMOUNT", "DEBIT", "CREDIT", "GROSS", "RATE", "WHELD", "VATRATE", "VAT",
                                 "INRATE", "INCENTIVES"};
  QStringList out;
  for (const char* q : queries) {
    for (auto r = c.OpenRecordset(QString::fromLatin1(q)); !r.Eof(); r.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < r.FieldCount(); ++i)
        fields << (money.contains(r.FieldName(i).toUpper()) ? r.Money(i).toString() : r.Text(i));
      out << fields.join(u'|');
    }
  }
  return out;
}

// Every row a memo save writes, the number's counter included.
inline QStringList memoRows(db::Connection& c) {
  return memoQueryRows(c, {
      "SELECT CVNo, CVDate, VendorID, Payee, Particular, CVAmt, Period, BankID, Posted, Cancelled FROM CDB "
      "WHERE CVNo LIKE 'DM%' ORDER BY CVNo",
      "SELECT CVNo, APVoucher, Amount, ACCT, CVSeries FROM APCDB WHERE CVNo LIKE 'DM%' ORDER BY CVNo, APVoucher",
      "SELECT CVNo, SeqNo, Code, Dept, Description, Debit, Credit, Period FROM CDBDT WHERE CVNo LIKE 'DM%' "
      "ORDER BY CVNo, SeqNo",
      "SELECT APVoucher, SeqNo, Invoice, RR, PO, InvDate, Amount, Period, VendorID, Source FROM INVOICE "
      "WHERE APVoucher LIKE 'DM%' ORDER BY APVoucher, SeqNo",
      "SELECT CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, VATRATE, VAT, INRATE, INCENTIVES FROM WTAX "
      "WHERE CVNO LIKE 'DM%' ORDER BY CVNO, ROWID",
      "SELECT Voucher, DocNum FROM Vouchers WHERE DocNum LIKE 'DM%'",
      "SELECT DEBITMEMO FROM SYS"});
}

// The outcome of a save: the number, or the refusal or error text.
inline QString memoOutcome(db::Connection& c, const disbursements::DebitMemoEntry& e) {
  try {
    return disbursements::saveDebitMemo(c, e);
  } catch (const disbursements::CheckVoucherRefusal& r) {
    return r.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
}

}  // namespace orv::test
