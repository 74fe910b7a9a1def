#include "disbursements/Register.h"

#include "database/Demo.h"
#include "disbursements/DebitMemoSave.h"

namespace orv::subsystems {

void register_disbursements() {
  // The demo's debit memo goes through the memo's save, which lives here
  // rather than in the data library: its step is added with the subsystem,
  // once, after the supplier voucher (100) it pays, the other payables
  // (101) and the approval of the vouchers it pays (102).
  static const bool demo = [] {
    database::demo::addFill(103, disbursements::fillDemoDebitMemo);
    // The check paying part of the vouchers-payable header of the other
    // payables (101).
    database::demo::addFill(105, disbursements::fillDemoFeesCheck);
    return true;
  }();
  (void)demo;
}

}  // namespace orv::subsystems
