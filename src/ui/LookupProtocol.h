#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

#include "platform/db/Recordset.h"

// The protocol every master-file look-up follows (accounts, GL groups, cost
// centers, payees, payable types, tax codes, banks), written once:
//
// Validate(text): the exact query must return exactly one row, which is
// loaded; otherwise the count decides: above 0 the look-up's pick list opens
// on the text, and the row picked is loaded by the exact query; 0 says
// "Item does not exists.". It answers True only when it loaded a row, never
// changes Found, and on False leaves every property as the last load left
// it.
//
// Search(text): the exact query without asking; Found is true exactly when
// one row came back, which is then loaded.
namespace orv::ui {

// The kinds of pick list: the generic frmSearch and its account, payee and
// tax-code settings (frmSearchAcct, frmSearchVend, frmSearchWTax), each
// handing back its code column; the account list takes the first search text
// trimmed.
enum class PickKind { Generic, Accounts, Payees, TaxCodes };

struct Picked {
  bool valid = false;
  QString code;
};

// Shows the pick list of that kind modally, on the caption, the first search
// text and the query ("##" standing for the search text, always bound), and
// answers what the user chose.
Picked ShowPickList(PickKind kind, const QString& caption, const QString& criteria, const QString& query);
// The same over a procedure call; frmSearch::SearchText() among the values
// stands for the search text.
Picked ShowPickList(PickKind kind, const QString& caption, const QString& criteria, const QString& procedure,
                    const QVariantList& values);

struct LookupQueries {
  // The rows of one code (the exact query).
  std::function<db::Recordset(const QString& code)> exact;
  // The number of candidates for a text (the count query).
  std::function<qint64(const QString& text)> count;
  // The pick list over the candidates.
  PickKind kind = PickKind::Generic;
  QString caption;
  // What fills it: SQL text, or a procedure called with values.
  QString query;
  QString procedure;
  QVariantList values;
  // Loads one row into the look-up's properties.
  std::function<void(const db::Recordset& row)> load;
  // What the codes name ("payee", "account"): a text that matches nothing
  // is refused naming it and the code (itemDoesNotExistText); empty for the
  // plain "Item does not exists.".
  QString thing;
};

bool ValidateLookup(const LookupQueries& q, const QString& code);
// Answers Found.
bool SearchLookup(const LookupQueries& q, const QString& code);

// The queries of a look-up on one table by its code, whose candidates are
// the rows whose Description begins with the text (and meet `filter`, an
// SQL condition, when given); the pick list shows Description and the code.
LookupQueries PrefixLookup(const QString& table, const QString& codeColumn, const QString& columns,
                           const QString& filter, const QString& caption);

// "Item does not exists." (exclamation, OK), or `text` in its place.
void ShowItemDoesNotExist(const QString& text = QString());
// The refusal of a typed code that matches nothing, one wording for every
// window: "Item does not exists: no account has the code 9999." (`thing`
// "account", `code` "9999"); "Item does not exists." when either is empty.
QString itemDoesNotExistText(const QString& thing, const QString& code);

// A code as the look-ups compare it: without blanks at either end.
QString TrimCode(const QString& code);

}  // namespace orv::ui
