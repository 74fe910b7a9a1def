#include "hospital/links/clsPayroll.h"

#include "platform/runtime/AppError.h"
#include "ui/frmSearch.h"

namespace orv::hospital {

bool clsPayroll::Search() {
  try {
    auto& list = forms::instance<ui::frmSearch>();
    list.SearchCaption(QStringLiteral("Payable Names"));
    list.Criteria(QString());
    // The list hands back its second column: the code comes second.
    list.Query(QStringLiteral("SELECT PPDescription, PPNameCode FROM payroll_payableName ORDER BY PPDescription"));
    list.ShowNewPayable(true);
    list.ShowModal();
    Code_ = list.Valid() ? list.ResultCode() : QString();
    return !Code_.trimmed().isEmpty();
  }
  ORV_CATCH_RETHROW("clsPayroll", "Search")
}

}  // namespace orv::hospital
