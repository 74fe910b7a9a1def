// What other subsystems keep on a voucher, asked at its approval and its
// adjustment.
#include <QList>
#include <utility>

#include "payables/data/Payables.h"

namespace orv::database {
namespace {

struct ApprovalHook {
  QString name;
  VoucherHold hold = nullptr;
  VoucherCheck check = nullptr;
};

QList<ApprovalHook>& approvalHooks() {
  static QList<ApprovalHook> hooks;
  return hooks;
}

QList<std::pair<QString, VoucherCheck>>& adjustmentSteps() {
  static QList<std::pair<QString, VoucherCheck>> steps;
  return steps;
}

}  // namespace

void addApprovalCheck(const QString& name, VoucherHold hold, VoucherCheck check) {
  for (ApprovalHook& h : approvalHooks())
    if (h.name == name) {
      h = {name, hold, check};
      return;
    }
  approvalHooks() << ApprovalHook{name, hold, check};
}

void addAdjustmentStep(const QString& name, VoucherCheck step) {
  for (auto& s : adjustmentSteps())
    if (s.first == name) {
      s.second = step;
      return;
    }
  adjustmentSteps() << std::pair{name, step};
}

void holdForApproval(db::Connection& c, const QString& voucher) {
  for (const ApprovalHook& h : approvalHooks())
    if (h.hold) h.hold(c, voucher);
}

QString approvalRefusal(db::Connection& c, const VoucherState& voucher) {
  for (const ApprovalHook& h : approvalHooks())
    if (h.check)
      if (QString refusal = h.check(c, voucher); !refusal.isEmpty()) return refusal;
  return {};
}

QString adjustmentRefusal(db::Connection& c, const VoucherState& voucher) {
  for (const auto& [name, step] : adjustmentSteps())
    if (QString refusal = step(c, voucher); !refusal.isEmpty()) return refusal;
  return {};
}

}  // namespace orv::database
