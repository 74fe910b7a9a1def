#include "hospital/fees/Register.h"

#include "database/Demo.h"
#include "hospital/fees/PFEntrySave.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/fees/ReadersFeeSave.h"

namespace orv::subsystems {

namespace {

// The demo's professional-fee voucher: the oldest demo day retrieved and
// processed, the first doctor's cash fees saved through the voucher's save
// with an expense line, as the clerk would.
void fillDemoPFVoucher(db::Connection& c, const QDate& today) {
  const QDate day = today.addDays(-3);
  fees::retrieveFeeDay(c, day);
  fees::processPendingFees(c);
  const fees::FeeListSettings settings{true, true};
  fees::PFVoucherEntry e;
  for (const fees::FeeLine& l : fees::loadPendingFees(c, fees::CashSource, settings))
    if (l.vendorID == QLatin1String("D0001")) e.ticked << l;
  if (e.ticked.isEmpty()) return;
  e.reportDate = day;
  e.userCode = QString::fromLatin1(database::demo::kDemoClerkEmployee);
  e.accounts = fees::feeAccountsOf(c);
  e.expenses << fees::FeeExpenseLine{QStringLiteral("4520"), QString(), QStringLiteral("Rental Income"), Currency(500)};
  fees::savePFVoucher(c, e);
}

// The demo's readers'-fee voucher: one settled patient's fees marked (the
// others are left for the clerk to mark) and the reader's fee saved.
void fillDemoRFVoucher(db::Connection& c, const QDate& today) {
  c.Call(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"), {QStringLiteral("IP-25005")});
  fees::ReadersFeeEntry e;
  e.checked = fees::loadPendingReadersFees(c);
  if (e.checked.isEmpty()) return;
  e.reportDate = today.addDays(-1);
  e.userCode = QString::fromLatin1(database::demo::kDemoClerkEmployee);
  e.payableAccount =
      c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ReadersFeeAPCode' AND Client = ''"))
          .toString()
          .trimmed();
  e.taxAccount = fees::feeAccountsOf(c).tax;
  fees::saveReadersFeeVoucher(c, e);
}

// The demo's hand-entered voucher: two receipts of the second doctor, one
// with the hospital's share.
void fillDemoPEVoucher(db::Connection& c, const QDate& today) {
  fees::PFEntryVoucher e;
  e.reportDate = today.addDays(-1);
  e.userCode = QString::fromLatin1(database::demo::kDemoClerkEmployee);
  e.accounts = fees::feeAccountsOf(c);
  e.doctorID = QStringLiteral("DR-0102");
  e.rows = {{QStringLiteral("OR-61001"), today.addDays(-8), QStringLiteral("ST. JUDE'S MULTI-PURPOSE COOPERATIVE"),
             QStringLiteral("IP-24060"), QStringLiteral("PASCUAL, NORA D."), Currency(3000), Currency(300), Currency(450)},
            {QStringLiteral("OR-61002"), today.addDays(-7), QString(), QStringLiteral("OP-24061"),
             QStringLiteral("QUIZON, LEO M."), Currency(1500), Currency(), Currency(225)}};
  fees::savePFEntryVoucher(c, e);
}

}  // namespace

void register_hospital_fees() {
  // The demo's vouchers go through the vouchers' saves, which live here
  // rather than in the data library: after the fees' settings and rows (122).
  static const bool demo = [] {
    database::demo::addFill(123, [](db::Connection& c, const QDate& today) {
      fillDemoPFVoucher(c, today);
      fillDemoRFVoucher(c, today);
      fillDemoPEVoucher(c, today);
    });
    return true;
  }();
  (void)demo;
}

}  // namespace orv::subsystems
