// The demo's steps of the vouchers after entry, registered with this
// subsystem and taken after the payables vouchers:
//   - METRO MEDICAL's two vouchers of the month (the posted DR 5521 and the
//     supplier voucher of DR 6188) approved for payment as the verification
//     window approves them, so the debit memo may pay them; LUZON PHARMA's
//     open voucher stays unapproved; last month's voucher of VISAYAS
//     IMAGING (SI 7731), posted and unpaid, is there to adjust (DR 5388's
//     is paid by CV-0003);
//   - a manual credit memo: LUZON PHARMA's credit of 1,120.00 for a short
//     delivery on SI 24117, against its open voucher of the month, written
//     through the memo's save as the manual memo window saves it (the
//     number drawn from the counter).
#include "payables/processing/DemoCreditMemo.h"

#include "app/module1.h"
#include "payables/processing/CreditMemoSave.h"
#include "payables/processing/VoucherApproval.h"
#include "platform/runtime/DateText.h"

namespace orv::processing {

void fillDemoApproval(db::Connection& c, const QDate& today) {
  const auto metro = c.OpenRecordset(
      QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = 'S0002' AND Cancelled = 0 AND Period = ? "
                     "AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
      db::Params{dates::period(QDate(today.year(), today.month(), 1))});
  for (auto r = metro; !r.Eof(); r.MoveNext())
    payables::approveVoucher(c, r.Text(0).trimmed(), QString::fromLatin1(database::demo::kDemoClerkEmployee));
}

void fillDemoCreditMemo(db::Connection& c, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  const auto open = c.OpenRecordset(
      QStringLiteral("SELECT Voucher FROM AP WHERE VendorID = 'S0001' AND Posted = 0 AND Cancelled = 0 AND Period = ? "
                     "AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
      db::Params{dates::period(monthStart)});
  if (open.Eof()) return;
  // The memo's checks read the payables account as the signed-in program
  // holds it; the demo is built before anyone signs in.
  const QString payables =
      c.Scalar(QStringLiteral("SELECT APAcct FROM SYS ORDER BY SysID")).toString().trimmed();
  struct KeptAccount {
    QString kept = app::APAcct;
    ~KeptAccount() { app::APAcct = kept; }
  } keep;
  app::APAcct = payables;

  const Currency amount(1120);
  CreditMemoEntry m;
  m.reference = open.Text(0).trimmed();
  m.voucherDate = QDate(today.year(), today.month(), std::min(today.day(), 10));
  m.dueDate = m.voucherDate;
  m.vendorID = QStringLiteral("S0001");
  m.payee = c.Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = 'S0001'")).toString().trimmed();
  m.particular = QStringLiteral("Short delivery on SI 24117");
  m.amount = amount;
  m.userCode = QString::fromLatin1(database::demo::kDemoClerkEmployee);
  m.lines = {{payables, QString(), QStringLiteral("Accounts Payable - Trade"), amount, Currency(), 1},
             {QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(), Currency(1000), 2},
             {QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), Currency(), Currency(120), 3}};
  CreditMemoDocument d;
  d.seqNo = 1;
  d.invoice = QStringLiteral("SI-24117");
  d.invDate = monthStart.addDays(1);
  d.amount = amount;
  m.documents = {d};
  saveCreditMemo(c, m);
}

}  // namespace orv::processing
