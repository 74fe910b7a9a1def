/*
 * Finds an inventory supplier by handing a set of queries to the shared look-up functions, which
 * call back load with the row found. Search and Validate build the same set afresh and differ in
 * the look-up function they run. The code that load stores then decides in Vendors whether the
 * linked payees must be read again.
 */
#include "payables/purchases/clsSupplier.h"

#include "app/module1.h"
#include "payables/purchases/SupplierLinks.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"

namespace orv::purchases {

namespace {
ui::LookupQueries inventorySupplierQueries() {
  ui::LookupQueries q;
  q.exact = [](const QString& code) {
    return app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT SupplierID, SupplierName FROM INVENTORY.tbInvSupplier WHERE SupplierID = ?"),
        db::Params{ui::TrimCode(code)});
  };
  q.count = [](const QString& text) {
    db::Connection& c = app::DBConnection();
    return c
        .OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM INVENTORY.tbInvSupplier WHERE ") +
                           c.dialect().startsWith(QStringLiteral("SupplierName")),
                       db::Params{db::Dialect::startsWithPattern(text)})
        .Int(0);
  };
  q.caption = QStringLiteral("Supplier");
  // The filter is SQL text from the dialect, so it is put in with arg; SupplierID gives suppliers
  // of the same name a fixed order.
  q.query = QStringLiteral("SELECT SupplierName AS \"Description\", SupplierID AS \"Code\" FROM INVENTORY.tbInvSupplier "
                           "WHERE %1 ORDER BY SupplierName, SupplierID")
                .arg(app::DBConnection().dialect().startsWith(QStringLiteral("SupplierName"), QStringLiteral("'##%'")));
  return q;
}
}  // namespace

clsSupplier::clsSupplier() = default;
clsSupplier::~clsSupplier() = default;

void clsSupplier::load(const db::Recordset& rs) {
  // Trimmed because IInvHeader::Supplier compares this code exactly; trailing blanks would make it
  // search again.
  SupplierID_ = rs.Text(QStringLiteral("SupplierID")).trimmed();
  SupplierName_ = rs.Text(QStringLiteral("SupplierName"));
}

bool clsSupplier::Validate(const QString& text) {
  try {
    ui::LookupQueries q = inventorySupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, text);
  }
  ORV_CATCH_RETHROW("clsSupplier", "Validate")
}

void clsSupplier::Search(const QString& code) {
  try {
    ui::LookupQueries q = inventorySupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    // Search records its result in Found_, while Validate hands its own back to the caller and
    // leaves Found_ alone.
    Found_ = ui::SearchLookup(q, code);
  }
  ORV_CATCH_RETHROW("clsSupplier", "Search")
}

clsSuppliersVendors& clsSupplier::Vendors() {
  if (!Vendors_) Vendors_ = std::make_shared<clsSuppliersVendors>();
  // Case is ignored, so "sup-0001" and "SUP-0001" count as the same supplier and cause no new
  // read.
  if (Vendors_->Count() == 0 || Vendors_->Item(1)->SupplierID().compare(SupplierID_, Qt::CaseInsensitive) != 0)
    Vendors_->LoadVendors(SupplierID_);
  return *Vendors_;
}

void clsSupplier::Vendors(std::shared_ptr<clsSuppliersVendors> v) { Vendors_ = std::move(v); }

}  // namespace orv::purchases
