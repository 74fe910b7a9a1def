#pragma once
// Puts a code into each place a use list names, for the use-check tests
// (header only).
#include <QDateTime>
#include <QRegularExpression>

#include "database/InUse.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::test {

// The table a place names, as the schema declares it.
inline const schema::Table* declaredTable(const QString& qualified) {
  static const schema::Model model = schema::declaredModel();
  for (const schema::Table& t : model.tables)
    if (t.qualified().compare(qualified, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

// Makes the place hold the code: the settings row takes it in its column;
// any other table gets a new row with the code in the column, the other
// required columns filled with plain values (and the parameter code the
// place's condition names first, an amount it names not zero). Returns false when the place's table or
// column is not declared.
inline bool holdCode(db::Connection& c, const database::UsePlace& place, const QString& code) {
  const schema::Table* t = declaredTable(place.table);
  if (!t || !t->column(place.column)) return false;
  if (place.table.compare(QStringLiteral("SYS"), Qt::CaseInsensitive) == 0) {
    c.Execute(QStringLiteral("UPDATE SYS SET %1 = ?").arg(place.column), db::Params{code});
    return true;
  }
  const QString namedCode = QRegularExpression(QStringLiteral("'([^']*)'")).match(place.condition).captured(1);
  QStringList columns;
  db::Params values;
  for (const schema::Column& col : t->columns) {
    QVariant v;
    if (col.name.compare(place.column, Qt::CaseInsensitive) == 0) v = code;
    else if (!namedCode.isEmpty() && col.name.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0) v = namedCode;
    // An amount the condition asks for (a balance that counts only when not zero).
    else if (col.type == schema::Type::Money && place.condition.contains(col.name, Qt::CaseInsensitive)) v = 10000;
    else if (!col.notNull || col.defaultSql || col.type == schema::Type::Identity) continue;
    else switch (col.type) {
        case schema::Type::Period: v = QStringLiteral("202401"); break;
        case schema::Type::Code:
        case schema::Type::Text: v = QStringLiteral("1"); break;
        case schema::Type::Date: v = QDate(2024, 1, 1); break;
        case schema::Type::DateTime: v = QDateTime(QDate(2024, 1, 1), QTime(8, 0)); break;
        case schema::Type::Real: v = 0.0; break;
        default: v = 0; break;
      }
    columns << col.name;
    values.add(v);
  }
  // A settings code the demo already holds gives its row up first.
  if (!namedCode.isEmpty() && t->column(QStringLiteral("Code")))
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE Code = ?").arg(place.table), db::Params{namedCode});
  c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(place.table, columns.join(QStringLiteral(", ")),
                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
  return true;
}

// Takes the code out of the place again.
inline void releaseCode(db::Connection& c, const database::UsePlace& place, const QString& code) {
  if (place.table.compare(QStringLiteral("SYS"), Qt::CaseInsensitive) == 0)
    c.Execute(QStringLiteral("UPDATE SYS SET %1 = ''").arg(place.column));
  else
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(place.table, place.column), db::Params{code});
}

}  // namespace orv::test
