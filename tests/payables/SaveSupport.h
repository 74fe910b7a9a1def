#pragma once
// The tests of a voucher's save and load: the demo hospital
// (DemoSaveFixture) and a voucher to save.
#include <QDate>

#include "DemoSaveFixture.h"
#include "VoucherRows.h"
#include "payables/VoucherSave.h"

namespace orv::test {

// A payables voucher's save and load on the demo hospital.
using SaveFixture = DemoSaveFixture;

inline payables::VoucherInvoiceLine invoiceLine(qint16 seq, const char* number, int amount, int vat, int withheld) {
  payables::VoucherInvoiceLine l;
  l.seqNo = seq;
  l.invoice = QString::fromLatin1(number);
  l.rr = QStringLiteral("RR-%1").arg(seq);
  l.po = QStringLiteral("PO-%1").arg(seq);
  l.invDate = QDate(2026, 3, 8 + seq);
  l.taxCode = QStringLiteral("WC158");
  l.amount = Currency(amount);
  l.amountVAT = Currency(vat);
  if (vat) l.vatRate = Currency(12);
  l.taxRate = Currency(1);
  l.withheld = Currency(withheld);
  return l;
}

// A new voucher of the demo month: 1,120.00 of medicines at 12 % VAT and
// 1 % withholding, debiting inventory and input VAT.
inline payables::VoucherEntry medicines(db::Connection& c) {
  payables::VoucherEntry e;
  e.voucherDate = QDate(2026, 3, 10);
  e.vendorID = QStringLiteral("S0001");
  e.payee = QStringLiteral("LUZON PHARMA DISTRIBUTORS, INC.");
  e.particular = QStringLiteral("O'Brien's medicines");
  e.amount = Currency(1110);
  e.terms = qint16(c.Scalar(QStringLiteral("SELECT min(TermsID) FROM TERMS")).toInt());
  e.dueDate = QDate(2026, 4, 9);
  e.apType = qint16(c.Scalar(QStringLiteral("SELECT Code FROM APTYPE WHERE Description = 'Medicines'")).toInt());
  e.userCode = QStringLiteral("E0002");
  e.account = QStringLiteral("2010");
  e.accountDescription = QStringLiteral("Accounts payable - trade");
  e.payablesCredit = Currency(1110);
  e.lines = {{QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(1000), Currency()},
             {QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), Currency(120), Currency()},
             {QStringLiteral("2031"), QString(), QStringLiteral("Withholding"), Currency(), Currency(10)}};
  e.invoices = {invoiceLine(1, "INV-1001", 1120, 120, 10)};
  return e;
}

}  // namespace orv::test
