#pragma once
// The schema steps as text, one line per statement they declare, for the
// comparison with the schema as released (fixtures/schema-<engine>.txt).
#include <QStringList>

#include "database/Schema.h"

namespace orv::test {

inline QString schemaText(const QList<schema::Step>& steps, db::Engine e) {
  QStringList out;
  for (const schema::Step& s : steps) {
    out << QStringLiteral("step %1: %2").arg(s.version).arg(s.title);
    for (const schema::Table& t : s.tables) out << schema::createTableSql(t, e);
    for (const schema::View& v : s.views)
      out << QStringLiteral("view %1.%2%3: %4 | %5")
                 .arg(v.database, v.name, v.crossDatabase ? QStringLiteral(" (cross)") : QString(), v.sql,
                      v.postgresSql);
    for (const auto& [table, column] : s.addColumns)
      out << QStringLiteral("column %1: %2").arg(table, schema::columnSql(column, e));
    for (const auto& [table, index] : s.addIndexes)
      out << QStringLiteral("index %1: %2").arg(table, schema::createIndexSql(schema::table(table, ""), index, e));
    if (s.apply) out << QStringLiteral("apply");
  }
  return out.join(u'\n') + u'\n';
}

}  // namespace orv::test
