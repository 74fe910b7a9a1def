/*
 * Turns a typed text into one loaded row: the exact query runs first, and when it does not give
 * exactly one row, a count decides between a refusal message and a modal pick list. The row
 * reaches the caller through the load function of its LookupQueries, which runs only once a row
 * was found. PrefixLookup builds the queries for a single table but leaves load empty, so the
 * caller must set it before validating or searching.
 */
#include "ui/LookupProtocol.h"

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "platform/runtime/AppError.h"
#include "ui/frmSearch.h"

namespace orv::ui {

namespace {

frmSearch& pickList(PickKind kind) {
  switch (kind) {
    case PickKind::Accounts:
      return forms::instance<frmSearchAcct>();
    case PickKind::Payees:
      return forms::instance<frmSearchVend>();
    case PickKind::TaxCodes:
      return forms::instance<frmSearchWTax>();
    case PickKind::Generic:
      break;
  }
  return forms::instance<frmSearch>();
}

// The callback sets the query after the caption and search text and before ShowModal, so both
// overloads share one sequence. Without a valid choice the answer's code stays empty.
Picked showPickList(PickKind kind, const QString& caption, const QString& criteria,
                    const std::function<void(frmSearch&)>& setQuery) {
  frmSearch& f = pickList(kind);
  f.SearchCaption(caption);
  f.Criteria(kind == PickKind::Accounts ? forms::TrimSpaces(criteria) : criteria);
  setQuery(f);
  f.ShowModal();
  Picked p;
  p.valid = f.Valid();
  if (p.valid) p.code = f.ResultCode();
  return p;
}

}  // namespace

Picked ShowPickList(PickKind kind, const QString& caption, const QString& criteria, const QString& query) {
  return showPickList(kind, caption, criteria, [&](frmSearch& f) { f.Query(query); });
}

Picked ShowPickList(PickKind kind, const QString& caption, const QString& criteria, const QString& procedure,
                    const QVariantList& values) {
  return showPickList(kind, caption, criteria, [&](frmSearch& f) { f.QueryCall(procedure, values); });
}

void ShowItemDoesNotExist(const QString& text) {
  forms::MsgBox(text.isEmpty() ? QStringLiteral("Item does not exists.") : text, forms::vbExclamation);
}

QString itemDoesNotExistText(const QString& thing, const QString& code) {
  const QString typed = code.trimmed();
  // A code of blanks alone counts as empty and gets the plain wording.
  if (thing.isEmpty() || typed.isEmpty()) return QStringLiteral("Item does not exists.");
  // A single arg call fills both places, so a %1 inside the typed code is shown as typed.
  return QStringLiteral("Item does not exists: no %1 has the code %2.").arg(thing, typed);
}

bool ValidateLookup(const LookupQueries& q, const QString& code) {
  db::Recordset rs = q.exact(code);
  if (rs.RecordCount() != 1) {
    // No exact row and several exact rows both come here; the count uses the text as given, not
    // trimmed.
    if (q.count(code) <= 0) {
      ShowItemDoesNotExist(itemDoesNotExistText(q.thing, code));
      return false;
    }
    const Picked p = q.procedure.isEmpty() ? ShowPickList(q.kind, q.caption, code, q.query)
                                           : ShowPickList(q.kind, q.caption, code, q.procedure, q.values);
    // Leaving the list without a choice shows no message, and load has not run.
    if (!p.valid) return false;
    // The pick list hands back only a code, so the exact query runs again to get the full row for
    // load.
    rs = q.exact(p.code);
    // Another user deleted the row picked meanwhile.
    if (rs.Eof()) {
      ShowItemDoesNotExist();
      return false;
    }
  }
  q.load(rs);
  return true;
}

bool SearchLookup(const LookupQueries& q, const QString& code) {
  const db::Recordset rs = q.exact(code);
  const bool found = rs.RecordCount() == 1;
  if (found) q.load(rs);
  return found;
}

namespace {
// The condition "column begins with the value at placeholder, without
// regard to case", served by the column's prefix index.
QString startsWith(const QString& column, const QString& placeholder) {
  return db::DBConnection().dialect().startsWith(column, placeholder);
}
}  // namespace

LookupQueries PrefixLookup(const QString& table, const QString& codeColumn, const QString& columns,
                           const QString& filter, const QString& caption) {
  // The filter comes without a leading AND. One containing OR needs its own parentheses, since AND
  // binds tighter and would split it.
  const QString also = filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter;
  LookupQueries q;
  // The strings are captured by copy because the queries outlive this call. The filter narrows
  // only the count and the pick list, not this query.
  q.exact = [=](const QString& code) {
    return db::DBConnection().OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, table, codeColumn), db::Params{TrimCode(code)});
  };
  q.count = [=](const QString& text) {
    return db::DBConnection()
        .OpenRecordset(QStringLiteral("SELECT COUNT(*) AS RecCount FROM %1 WHERE %2%3")
                           .arg(table, startsWith(QStringLiteral("Description"), QStringLiteral("?")), also),
                       db::Params{db::Dialect::startsWithPattern(text)})
        .Int(0);
  };
  q.caption = caption;
  // Rows with the same Description are ordered by code.
  q.query = QStringLiteral("SELECT Description AS \"Description\", %1 AS \"Code\" FROM %2 WHERE %3%4 ORDER BY Description, %1")
                .arg(codeColumn, table, startsWith(QStringLiteral("Description"), QStringLiteral("'##%'")), also);
  return q;
}

QString TrimCode(const QString& code) { return code.trimmed(); }

}  // namespace orv::ui
