#include "database/InUse.h"

#include <map>

#include "database/CodeHolds.h"

#include "platform/runtime/AppError.h"

namespace orv::database {
namespace {

// The place's names go into the statement as SQL text: they are ours, and
// must stay plain names and labels.
bool plain(const QString& s) { return !s.contains(u'\'') && !s.contains(u';'); }

// By kind in capitals; a map, so that a list stays where it is while others
// are added.
std::map<QString, UseList>& useLists() {
  static std::map<QString, UseList> lists;
  static bool coreAdded = false;
  if (!coreAdded) {
    coreAdded = true;
    detail::contributeCoreUsePlaces();
  }
  return lists;
}

}  // namespace

void UseList::contribute(const QString& kind, const QList<UsePlace>& places) {
  for (const UsePlace& p : places)
    if (!plain(p.source) || !plain(p.table) || !plain(p.column) || p.condition.contains(u';'))
      throw AppError(kRethrowNumber, AppError::location(QStringLiteral("database"), QStringLiteral("UseList")),
                     QStringLiteral("Bad use place %1.%2 of %3.").arg(p.table, p.column, kind));
  auto& lists = useLists();
  auto it = lists.find(kind.toUpper());
  if (it == lists.end()) it = lists.emplace(kind.toUpper(), UseList(kind)).first;
  it->second.places_ << places;
}

const UseList* UseList::named(const QString& kind) {
  const auto& lists = useLists();
  const auto it = lists.find(kind.toUpper());
  return it == lists.end() ? nullptr : &it->second;
}

const UseList& UseList::of(const QString& kind) {
  if (const UseList* list = named(kind)) return *list;
  static const UseList none{QString()};
  return none;
}

db::Recordset UseList::find(db::Connection& c, const QString& code) const {
  const QString key = code.trimmed();
  if (key.isEmpty() || places_.isEmpty()) return db::Recordset({QStringLiteral("Source"), QStringLiteral("Uses")}, {});
  // Inside a transaction (a delete's check) the code's master row is locked
  // first: a writer holding the code (holdCodes) commits before the check
  // reads, and none can take it until the delete ends.
  if (c.TransactionLevel() > 0)
    if (const auto master = masterOfKind(kind_)) lockForDelete(c, *master, key);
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
