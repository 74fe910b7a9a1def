/*
 * Finds a fixed-asset supplier through one stored procedure that serves the exact search, the
 * count and the pick list. The shared look-up functions run these queries and call back load with
 * the row found.
 */
#include "payables/purchases/clsSupplierFA.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"
#include "ui/frmSearch.h"

namespace orv::purchases {

namespace {
ui::LookupQueries fixedAssetSupplierQueries() {
  ui::LookupQueries q;
  // The procedure's first argument selects its task: "1" finds a code, "2" counts the matches and
  // "0" fills the pick list.
  q.exact = [](const QString& code) {
    return app::DBConnection().Call(QStringLiteral("sp_Search_SupplierFA"), {QStringLiteral("1"), ui::TrimCode(code)});
  };
  q.count = [](const QString& text) {
    return app::DBConnection().Call(QStringLiteral("sp_Search_SupplierFA"), {QStringLiteral("2"), text}).Int(0);
  };
  q.caption = QStringLiteral("Supplier (F.A.)");
  q.procedure = QStringLiteral("sp_Search_SupplierFA");
  // The values follow the procedure's argument order; SearchText() takes the place that the typed
  // text has in the count.
  q.values = {QStringLiteral("0"), ui::frmSearch::SearchText()};
  return q;
}
}  // namespace

void clsSupplierFA::load(const db::Recordset& rs) {
  SupplierID_ = rs.Text(QStringLiteral("SupplierID")).trimmed();
  SupplierName_ = rs.Text(QStringLiteral("SupplierName"));
}

bool clsSupplierFA::Validate(const QString& text) {
  try {
    ui::LookupQueries q = fixedAssetSupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, text);
  }
  ORV_CATCH_RETHROW("clsSupplierFA", "Validate")
}

void clsSupplierFA::Search(const QString& code) {
  try {
    ui::LookupQueries q = fixedAssetSupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, code);
  }
  ORV_CATCH_RETHROW("clsSupplierFA", "Search")
}

}  // namespace orv::purchases
