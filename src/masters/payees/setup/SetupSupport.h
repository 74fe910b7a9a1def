#pragma once
#include <QString>

#include "platform/db/Connection.h"

// What the set-up windows of the payable types and terms share.
namespace orv::masters {

// A status of "A" (in any case) is active; anything else is not.
inline bool IsActiveStatus(const QString& status) {
  return status.trimmed().compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0;
}

// The row of a table numbered by whole numbers, by the code's text; no row
// for a text that is no whole number.
inline db::Recordset LoadNumbered(const QString& table, const QString& key, const QString& code) {
  bool numeric = false;
  const int value = code.trimmed().toInt(&numeric);
  if (!numeric) return {};
  return db::DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key),
                                          db::Params{value});
}

}  // namespace orv::masters
