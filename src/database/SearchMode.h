#pragma once
#include <QString>
#include <QVariantList>

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

namespace orv::database {

// The mode argument (first) of a search procedure: a whole number from 0 to
// maxMode; anything else is refused in the procedure's name.
inline int searchMode(const QVariantList& args, int maxMode, const char* procedure) {
  const QString text = db::arg(args, 0).toString().trimmed();
  bool numeric = false;
  const int mode = text.toInt(&numeric);
  if (!numeric || mode < 0 || mode > maxMode)
    throw AppError(errRefused, QStringLiteral("Orvanta.database.") + QLatin1String(procedure),
                   QStringLiteral("Unknown search mode '%1'.").arg(text));
  return mode;
}

// The ORDER BY of a search list by a case-blind name, its code breaking
// ties. On PostgreSQL a list narrowed by a typed prefix sorts by the folded
// name, the same order as the citext column's: with a page's LIMIT the
// planner would otherwise walk the name's index from its start, filtering
// every name before the prefix (100-200 ms for a letter in the middle of the
// alphabet over 100,000 payees), where sorting the matching rows costs what
// they cost. The whole list still walks the index.
inline QString nameOrder(const db::Dialect& d, const QString& name, const QString& code, bool narrowed) {
  const QString key = d.isPostgres() && narrowed ? QStringLiteral("lower(%1::text)").arg(name) : name;
  return QStringLiteral(" ORDER BY %1, %2").arg(key, code);
}

}  // namespace orv::database
