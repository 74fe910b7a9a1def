#pragma once
#include <QString>
#include <QVariantList>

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

}  // namespace orv::database
