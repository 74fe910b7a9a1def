#pragma once
// Credit memos for the tests: a manual memo against the demo's supplier and
// a memo of the demo's return to METRO MEDICAL (1007, with its free-goods
// companion 1008).
#include "ProcessingSupport.h"
#include "app/module1.h"
#include "payables/processing/CreditMemoSave.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

// Takes the demo's memos away, so that numbering starts where a test sets it.
inline void clearMemos(db::Connection& c) {
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher LIKE 'CM%'"));
  c.Execute(QStringLiteral("DELETE FROM APDT WHERE Voucher LIKE 'CM%'"));
  c.Execute(QStringLiteral("DELETE FROM AP WHERE Voucher LIKE 'CM%'"));
}

// A memo of `amount` debiting the payables account and crediting medicines.
inline processing::CreditMemoEntry manualMemo(db::Connection& c, const QString& number, Currency amount) {
  processing::CreditMemoEntry m;
  m.voucher = number;
  m.voucherDate = QDate(2026, 3, 10);
  m.dueDate = QDate(2026, 3, 10);
  m.vendorID = QStringLiteral("S0001");
  m.payee = QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC.");
  m.particular = QStringLiteral("Short delivery");
  m.amount = amount;
  m.terms = qint16(c.Scalar(QStringLiteral("SELECT min(TermsID) FROM TERMS")).toInt());
  m.apType = 0;
  m.userCode = QStringLiteral("E0002");
  m.lines = {{app::APAcct, QString(), QStringLiteral("Accounts payable - trade"), amount, Currency(), 1},
             {QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(), amount, 2}};
  return m;
}

// The demo return 1007 (150.00) with its free-goods companion 1008 (30.00).
inline processing::CreditMemoEntry returnMemo(db::Connection& c) {
  processing::CreditMemoEntry m = manualMemo(c, QString(), Currency(150));
  m.vendorID = QStringLiteral("S0002");
  m.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  m.lines = {{app::APAcct, QString(), QStringLiteral("Accounts payable - trade"), Currency(150), Currency(), 1},
             {QStringLiteral("1051"), QString(), QStringLiteral("Medical supplies"), Currency(), Currency(150), 2}};
  processing::CreditMemoDocument d;
  d.seqNo = 1;
  d.invoice = QStringLiteral("RT-0012");
  d.rr = QStringLiteral("RS-1007");
  d.po = QStringLiteral("DR-5521");
  d.invDate = QDate(2026, 3, 6);
  d.amount = Currency(150);
  d.recordNumber = QStringLiteral("1007");
  d.fgRecordNumber = QStringLiteral("1008");
  d.fgAmount = Currency(30);
  m.documents = {d};
  m.returns = {QStringLiteral("1007"), QStringLiteral("1008")};
  return m;
}

// The refusal or error a save ends with; empty when it saved.
inline QString memoSaveRefusal(db::Connection& c, const processing::CreditMemoEntry& m, QString* saved = nullptr) {
  try {
    const QString n = processing::saveCreditMemo(c, m);
    if (saved) *saved = n;
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const AppError& err) {
    return err.description();
  }
  return QString();
}

}  // namespace orv::test
