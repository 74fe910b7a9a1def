// What other subsystems keep on a voucher, checked at its approval; a fee
// voucher's adjustment refused.
#include <QList>

#include "payables/data/Payables.h"

namespace orv::database {
namespace {

// Either function may be null; the loops below skip it.
struct ApprovalHook {
  QString name;
  VoucherHold hold = nullptr;
  VoucherCheck check = nullptr;
};

// The list is built on first use, so a registration made during static initialisation of another
// file still finds it.
QList<ApprovalHook>& approvalHooks() {
  static QList<ApprovalHook> hooks;
  return hooks;
}

}  // namespace

// A name registered again replaces its entry in place, so it keeps its turn and never runs twice.
void addApprovalCheck(const QString& name, VoucherHold hold, VoucherCheck check) {
  for (ApprovalHook& h : approvalHooks())
    if (h.name == name) {
      h = {name, hold, check};
      return;
    }
  approvalHooks() << ApprovalHook{name, hold, check};
}

void holdForApproval(db::Connection& c, const QString& voucher) {
  for (const ApprovalHook& h : approvalHooks())
    if (h.hold) h.hold(c, voucher);
}

// Checks run in registration order and the first non-empty text wins; later ones are not asked.
// Empty means none refused.
QString approvalRefusal(db::Connection& c, const VoucherState& voucher) {
  for (const ApprovalHook& h : approvalHooks())
    if (h.check)
      if (QString refusal = h.check(c, voucher); !refusal.isEmpty()) return refusal;
  return {};
}

// Any other fee kind gives an empty text, meaning no refusal.
QString feeVoucherAdjustmentRefusal(const VoucherState& v) {
  QString pays;
  if (v.feeKind == QLatin1String("PF")) pays = QStringLiteral("doctors' fees");
  else if (v.feeKind == QLatin1String("PE")) pays = QStringLiteral("hand-entered doctors' receipts");
  else if (v.feeKind == QLatin1String("RF")) pays = QStringLiteral("readers' fees");
  else return {};
  // Both values go into one arg call, so a "%2" inside the voucher number would not be replaced.
  return QStringLiteral("Voucher %1 pays %2: an adjusting batch would leave them paid on it. To pay them again, "
                        "unpost the voucher and cancel it with \"Cancel APVoucher\" (a voucher of a closed AP month "
                        "after the month is opened again).")
      .arg(v.voucher, pays);
}

}  // namespace orv::database
