#pragma once
#include <QString>

namespace orv::payables {

// Lets a form ask the user for an AP voucher from the list of every
// voucher.
class clsAPVoucher {
 public:
  // The number chosen (as typed in the list's search box, or the chosen
  // row's), or "" when the user cancels.
  QString ListAPs();
};

}  // namespace orv::payables
