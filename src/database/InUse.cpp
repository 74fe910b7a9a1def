#include "database/InUse.h"

#include <QHash>

#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

QHash<QString, const UseList*>& registry() {
  static QHash<QString, const UseList*> lists;
  return lists;
}

// The place's names go into the statement as SQL text: they are ours, and
// must stay plain names and labels.
bool plain(const QString& s) { return !s.contains(u'\'') && !s.contains(u';'); }

}  // namespace

UseList::UseList(QString kind, QList<UsePlace> places) : kind_(std::move(kind)), places_(std::move(places)) {
  for (const UsePlace& p : places_)
    if (!plain(p.source) || !plain(p.table) || !plain(p.column) || p.condition.contains(u';'))
      throw AppError(kRethrowNumber, AppError::location(QStringLiteral("database"), QStringLiteral("UseList")),
                     QStringLiteral("Bad use place %1.%2 of %3.").arg(p.table, p.column, kind_));
  registry().insert(kind_.toUpper(), this);
}

const UseList* UseList::named(const QString& kind) { return registry().value(kind.toUpper(), nullptr); }

db::Recordset UseList::find(db::Connection& c, const QString& code) const {
  const QString key = code.trimmed();
  if (key.isEmpty() || places_.isEmpty()) return db::Recordset({QStringLiteral("Source"), QStringLiteral("Uses")}, {});
  QStringList parts;
  db::Params params;
  for (const UsePlace& p : places_) {
    QString where = p.column + QStringLiteral(" = ?");
    if (!p.condition.isEmpty()) where += QStringLiteral(" AND (") + p.condition + u')';
    parts << QStringLiteral("SELECT %1 AS Seq, '%2' AS Source, '%3.%4' AS Uses WHERE EXISTS (SELECT 1 FROM %3 WHERE %5)")
                 .arg(QString::number(parts.size()), p.source, p.table, p.column, where);
    params.add(key);
  }
  return c.OpenRecordset(QStringLiteral("SELECT Source, Uses FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                             QStringLiteral(") u ORDER BY Seq"),
                         params);
}

}  // namespace orv::database
