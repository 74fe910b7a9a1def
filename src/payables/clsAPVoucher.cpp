/*
 * Sets up the search form over the sp_SearchAP query, shows it modally, then reads the choice
 * back.
 */
#include "payables/clsAPVoucher.h"

#include "payables/frmSearchVoucher.h"
#include "platform/runtime/AppError.h"

namespace orv::payables {

QString clsAPVoucher::ListAPs() {
  try {
    auto& f = forms::instance<frmSearchVoucher>();
    f.SearchCaption(QStringLiteral("Accounts Payable Vouchers"));
    f.Criteria(QString());
    f.QueryCall(QStringLiteral("sp_SearchAP"), {});
    f.ShowModal();
    return f.Valid() ? f.ResultCode() : QString();
  }
  // Exceptions land here, so an empty result means no valid choice, not a failed search.
  ORV_CATCH_RETHROW("clsAPVoucher", "ListAPs")
}

}  // namespace orv::payables
