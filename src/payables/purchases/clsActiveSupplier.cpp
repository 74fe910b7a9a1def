/*
 * Looks up active suppliers through the shared lookup routines, which get their queries and a load
 * callback from here. An exact match is made on Code, while the count and the pick list match the
 * start of SupplierName. Validate and Search build the same queries and differ in the routine they
 * call and in what they do with its result; in both, load() is the callback that copies a row into
 * the fields.
 */
#include "payables/purchases/clsActiveSupplier.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"

namespace orv::purchases {

namespace {
ui::LookupQueries activeSupplierQueries() {
  ui::LookupQueries q;
  q.exact = [](const QString& code) {
    return app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT SupplierID, SupplierName, Source FROM ActiveSuppliers WHERE Code = ?"),
        db::Params{ui::TrimCode(code)});
  };
  q.count = [](const QString& text) {
    db::Connection& c = app::DBConnection();
    return c
        .OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM ActiveSuppliers WHERE ") +
                           c.dialect().startsWith(QStringLiteral("SupplierName")),
                       db::Params{db::Dialect::startsWithPattern(text)})
        .Int(0);
  };
  q.caption = QStringLiteral("Supplier");
  // The list's second column is Code, the value that the exact query takes, not SupplierID.
  q.query = QStringLiteral("SELECT DisplayName AS \"Description\", Code AS \"Code\" FROM ActiveSuppliers "
                           "WHERE %1 ORDER BY SupplierName, Code")
                .arg(app::DBConnection().dialect().startsWith(QStringLiteral("SupplierName"), QStringLiteral("'##%'")));
  return q;
}
}  // namespace

void clsActiveSupplier::load(const db::Recordset& rs) {
  SupplierID_ = rs.Text(QStringLiteral("SupplierID")).trimmed();
  SupplierName_ = rs.Text(QStringLiteral("SupplierName"));
  Source_ = rs.Text(QStringLiteral("Source")).trimmed();
}

bool clsActiveSupplier::Validate(const QString& text) {
  try {
    ui::LookupQueries q = activeSupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, text);
  }
  ORV_CATCH_RETHROW("clsActiveSupplier", "Validate")
}

void clsActiveSupplier::Search(const QString& code) {
  try {
    ui::LookupQueries q = activeSupplierQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    // Of the two lookups only Search sets Found_; Validate hands its result back and leaves the
    // flag as it was.
    Found_ = ui::SearchLookup(q, code);
  }
  ORV_CATCH_RETHROW("clsActiveSupplier", "Search")
}

}  // namespace orv::purchases
