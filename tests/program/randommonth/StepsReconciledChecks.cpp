#include "RandomMonth.h"

// Checks adjusted under a saved bank reconciliation, and advances applied
// past what a delivery owes.
namespace randommonth {

QStringList reconciliationsOutOfDate(Month& m) {
  if (Month::clerk) return {};
  return bank::recon::outOfDateFrom(m.c(), QStringLiteral("000000"));
}

// Every saved reconciliation the step put out of date, or whose figures it
// moved again, is in the step's answer as the books now give it. The
// second clerk is not checked: the first commits while he plays, and what
// the first changed would count as his.
void answerNamesReconciliations(Month& m, const QStringList& before, const QStringList& told) {
  if (Month::clerk) return;
  QStringList untold;
  for (const QString& now : bank::recon::outOfDateFrom(m.c(), QStringLiteral("000000")))
    if (!before.contains(now) && !told.contains(now)) untold << now;
  if (!untold.isEmpty())
    unexpectedAnswer(QStringLiteral("the answer does not tell: %1 (it told: %2)")
                         .arg(untold.join(QStringLiteral(" | ")),
                              told.isEmpty() ? QStringLiteral("nothing") : told.join(QStringLiteral(" | "))));
  if (!told.isEmpty()) m.step += QStringLiteral(" (told %1 reconciliation(s) out of date)").arg(told.size());
}

// The clerk saves a bank's reconciliation of the month in progress, as
// the month's statement of a first half comes in: the voids, stales and
// take-backs after it change it, and each must say so.
void monthReconciled(Month& m) {
  const QString account = bankAccount(m, m.between(1, 2));
  m.is(QStringLiteral("reconciliation of %1 for %2 prepared and saved on %3").arg(account, m.period(), day(m.today)));
  bank::clsBankRecon recon;
  recon.Load(account, m.period());
  recon.Refresh(account, m.period());
  recon.Save();
}

// An advance applied whole, as a tick applies what is outstanding, to a
// delivery that owes less: the voucher would stand below zero, the advance
// consumed past what was owed. The save must refuse it; a save that takes
// it fails the month. The supplier's advance is paid first when none is
// open.
void advanceAboveTheInvoice(Month& m) {
  const QString vendor = m.payee();
  QString paid;
  if (m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()}).Eof()) {
    advancePaid(m, vendor);
    paid = m.step + QStringLiteral("; ");
  }
  for (auto r = m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()}); !r.Eof(); r.MoveNext()) {
    const Currency applied = r.Money(QStringLiteral("Balance"));
    if (applied <= Currency::fromRaw(100)) continue;
    const Currency gross =
        Currency::fromRaw(std::max<qint64>(100, applied.raw() / 100 * m.between(1, 95) / 100 * 100));
    const payables::VoucherEntry e = voucherAgainstAdvance(m, vendor, r, gross, applied);
    m.is(paid + QStringLiteral("AP voucher of %1 dated %2: invoice %3, all %4 of advance %5 applied")
                    .arg(vendor, day(e.voucherDate), text(gross), text(applied), e.invoices[0].rr));
    const QString saved = payables::saveVoucher(m.c(), e).voucher;
    unexpectedAnswer(QStringLiteral("saved as %1 at %2: the advance applied past what the invoice owes")
                         .arg(saved, text(e.amount)));
  }
}

}  // namespace randommonth
