/*
 * Looks up AR codes by giving the shared look-up functions this table's queries. arCodeQueries
 * builds the exact match, the count of descriptions that begin with the text and the pick list's
 * SQL; Validate and Search each add a load callback that copies a row into the object, then hand
 * over to ValidateLookup or SearchLookup.
 */
#include "hospital/links/clsARCode.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"

namespace orv::hospital {

namespace {
ui::LookupQueries arCodeQueries() {
  ui::LookupQueries q;
  q.exact = [](const QString& code) {
    return db::DBConnection().OpenRecordset(
        QStringLiteral("SELECT ARCode, ARDescription FROM BUILD_FILE.tbCoARCode WHERE ARCode = ?"),
        db::Params{code.trimmed()});
  };
  q.count = [](const QString& text) {
    db::Connection& c = db::DBConnection();
    // Uses the same begins-with condition on ARDescription as the pick list's query; change both
    // together, or the count no longer fits the list.
    return c.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE.tbCoARCode WHERE ") +
                               c.dialect().startsWith(QStringLiteral("ARDescription")),
                           db::Params{db::Dialect::startsWithPattern(text.trimmed())})
        .Int(0);
  };
  q.caption = QStringLiteral("AR Codes");
  q.thing = QStringLiteral("AR code");
  // The description first, the code second: the list hands back the code.
  q.query = QStringLiteral("SELECT ARDescription AS \"Description\", ARCode AS \"Code\" FROM BUILD_FILE.tbCoARCode WHERE ") +
            db::DBConnection().dialect().startsWith(QStringLiteral("ARDescription"), QStringLiteral("'##%'")) +
            QStringLiteral(" ORDER BY ARDescription, ARCode");
  return q;
}
}  // namespace

bool clsARCode::Validate(const QString& code) {
  try {
    ui::LookupQueries q = arCodeQueries();
    q.load = [this](const db::Recordset& rs) {
      Code_ = rs.Text(QStringLiteral("ARCode"));
      Description_ = rs.Text(QStringLiteral("ARDescription"));
    };
    return ui::ValidateLookup(q, code.trimmed());
  }
  ORV_CATCH_RETHROW("clsARCode", "Validate")
}

void clsARCode::Search(const QString& code) {
  try {
    ui::LookupQueries q = arCodeQueries();
    q.load = [this](const db::Recordset& rs) {
      Code_ = rs.Text(QStringLiteral("ARCode"));
      Description_ = rs.Text(QStringLiteral("ARDescription"));
    };
    // Found_ is assigned after SearchLookup returns, so an error thrown inside it leaves the
    // earlier value.
    Found_ = ui::SearchLookup(q, code);
  }
  ORV_CATCH_RETHROW("clsARCode", "Search")
}

}  // namespace orv::hospital
