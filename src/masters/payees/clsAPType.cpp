/*
 * Looks up a payable type in APTYPE and keeps its code and description. Validate and Search build
 * the same queries and add a callback to load(), which copies the row into this object. Validate
 * only returns its result, while Search records it in Found_.
 */
#include "masters/payees/clsAPType.h"

#include <QRegularExpression>

#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {

ui::LookupQueries apTypeQueries() {
  ui::LookupQueries q = ui::PrefixLookup(QStringLiteral("APTYPE"), QStringLiteral("Code"),
                                 QStringLiteral("Code, Description"), QStringLiteral("Status = 'A'"),
                                 QStringLiteral("Payable Types"));
  // Codes are whole numbers: any other text names no type and goes straight
  // to the descriptions.
  q.exact = [](const QString& code) {
    // Nine digits at most keep the number within 32 bits: "007" is looked up as 7, while "12A" or
    // a ten-digit text gets an empty recordset without a query.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    const QString text = ui::TrimCode(code);
    if (!whole.match(text).hasMatch()) return db::Recordset();
    return app::DBConnection().OpenRecordset(QStringLiteral("SELECT Code, Description FROM APTYPE WHERE Code = ?"),
                                             db::Params{text.toLongLong()});
  };
  return q;
}

}  // namespace

void clsAPType::load(const db::Recordset& rs) {
  Code_ = rs.Text(QStringLiteral("Code"));
  Description_ = rs.Text(QStringLiteral("Description"));
}

bool clsAPType::Validate(const QString& Code) {
  try {
    ui::LookupQueries q = apTypeQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsAPType", "Validate")
}

void clsAPType::Search(const QString& Code) {
  try {
    ui::LookupQueries q = apTypeQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsAPType", "Search")
}

}  // namespace orv::masters
