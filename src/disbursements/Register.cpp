#include "disbursements/Register.h"

#include "database/Demo.h"
#include "disbursements/DebitMemoSave.h"

namespace orv::subsystems {

void register_disbursements() {
  // The demo's debit memo goes through the memo's save, which lives here
  // rather than in the data library: its step is added with the subsystem,
  // once, after the bank's month (97) and before the closed month (99).
  static const bool demo = [] {
    database::demo::addFill(98, disbursements::fillDemoDebitMemo);
    return true;
  }();
  (void)demo;
}

}  // namespace orv::subsystems
