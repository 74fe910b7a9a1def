/*
 * Configures the shared search list for vouchers with its result column, column widths and total
 * caption, and right-aligns the columns that hold amounts; the rest is left to ui::frmSearch.
 */
#include "payables/frmSearchVoucher.h"

namespace orv::payables {

namespace {
ui::SearchListSettings voucherListSettings() {
  ui::SearchListSettings s;
  s.pick = ui::SearchListSettings::Pick::TypedCode;
  s.resultColumn = 1;
  s.columnTwips = {200, 1000, 4000, 1250, 1250};
  s.totalCaption = QStringLiteral("Total Records");
  return s;
}
}  // namespace

frmSearchVoucher::frmSearchVoucher() : frmSearch(QStringLiteral("frmSearchVoucher"), voucherListSettings()) {}

bool frmSearchVoucher::rightAligned(int column) const { return holdsAmounts(column); }

}  // namespace orv::payables
