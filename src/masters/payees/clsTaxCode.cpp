#include "masters/payees/clsTaxCode.h"

#include "app/clsParameters.h"
#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {

// The columns of a code: Code, Description, Percentage (a rate column), and
// the account only while the hospital uses several tax codes.
QString columns() {
  return QStringLiteral("TaxCode AS Code, TaxDesc AS Description, TaxPercent AS Percentage") +
         (app::Parameters().EnableMultipleTaxCodes() ? QStringLiteral(", GLCode") : QString());
}

ui::LookupQueries taxCodeQueries() {
  const db::Dialect& d = app::DBConnection().dialect();
  ui::LookupQueries q;
  q.exact = [](const QString& code) {
    return app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT %1 FROM WTAXCODE WHERE TaxCode = ?").arg(columns()),
        db::Params{ui::TrimCode(code)});
  };
  // The candidates: the codes whose description holds the text, or whose
  // code begins with it (a code typed finds its own row too).
  q.count = [d](const QString& text) {
    return app::DBConnection()
        .OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM WTAXCODE WHERE %1 OR %2")
                           .arg(d.likeInsensitive(QStringLiteral("TaxDesc")), d.likeInsensitive(QStringLiteral("TaxCode"))),
                       db::Params{u'%' + db::Dialect::escapeLike(text) + u'%', db::Dialect::escapeLike(text) + u'%'})
        .Int(0);
  };
  q.kind = ui::PickKind::TaxCodes;
  q.caption = QStringLiteral("WITHHOLDING Tax CODES");
  // The code, the description, the percent as a number ("2.5").
  q.query = QStringLiteral("SELECT TaxCode AS \"Code\", TaxDesc AS \"Description\","
                           " CAST(TaxPercent AS DOUBLE PRECISION) / 10000 AS \"Percentage\"%1"
                           " FROM WTAXCODE WHERE %2 OR %3 ORDER BY TaxDesc, TaxCode")
                .arg(app::Parameters().EnableMultipleTaxCodes() ? QStringLiteral(", GLCode AS \"GLCode\"") : QString(),
                     d.likeInsensitive(QStringLiteral("TaxDesc"), QStringLiteral("'%##%'")),
                     d.likeInsensitive(QStringLiteral("TaxCode"), QStringLiteral("'##%'")));
  return q;
}

}  // namespace

void clsTaxCode::load(const db::Recordset& rs) {
  TaxCode_ = rs.Text(QStringLiteral("Code"));
  Description_ = rs.Text(QStringLiteral("Description"));
  TaxPercentValue_ = rs.Money(QStringLiteral("Percentage"));
  TaxPercent_ = TaxPercentValue_.toString();
  GLCode_.clear();
  if (app::Parameters().EnableMultipleTaxCodes()) GLCode_ = rs.Text(QStringLiteral("GLCode"));
  if (GLCode_.isEmpty()) GLCode_ = app::WTax;
}

bool clsTaxCode::Validate(const QString& Code) {
  try {
    ui::LookupQueries q = taxCodeQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsTaxCode", "Validate")
}

void clsTaxCode::Search(const QString& Code) {
  try {
    ui::LookupQueries q = taxCodeQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsTaxCode", "Search")
}

}  // namespace orv::masters
