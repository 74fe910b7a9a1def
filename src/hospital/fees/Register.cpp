#include "hospital/fees/Register.h"

#include "database/Demo.h"
#include "hospital/fees/PFVoucherSave.h"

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

}  // namespace

void register_hospital_fees() {
  // The demo's voucher goes through the voucher's save, which lives here
  // rather than in the data library: after the fees' settings and rows (122).
  static const bool demo = [] {
    database::demo::addFill(123, fillDemoPFVoucher);
    return true;
  }();
  (void)demo;
}

}  // namespace orv::subsystems
