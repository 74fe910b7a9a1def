#pragma once
#include "ui/frmSearch.h"

namespace orv::payables {

// The voucher pick list, one for every caller (pending and unpaid vouchers,
// AP vouchers, check vouchers, checks): the number first, then what the
// caller's query lists. Select takes the number in the search box and the
// row that shows it (see SearchListSettings::Pick::TypedCode); ResultCode1
// to ResultCode6 are the chosen row's first six columns as the list shows
// them, ResultValue(n) the same typed.
class frmSearchVoucher : public ui::frmSearch {
 public:
  frmSearchVoucher();

  QString ResultCode1() const { return ResultText(1); }
  QString ResultCode2() const { return ResultText(2); }
  QString ResultCode3() const { return ResultText(3); }
  QString ResultCode4() const { return ResultText(4); }
  QString ResultCode5() const { return ResultText(5); }
  QString ResultCode6() const { return ResultText(6); }

 protected:
  // Amounts are right-aligned, whichever column they stand in; texts,
  // numbers and dates keep the left.
  bool rightAligned(int column) const override;
};

}  // namespace orv::payables
