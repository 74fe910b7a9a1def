/*
 * Builds the key from the backend process id on PostgreSQL, otherwise from the program's process
 * id and connection address.
 */
#include "database/TempOutstanding.h"

#include <QCoreApplication>

namespace orv::database {

QString tempOutstandingOwner(db::Connection& c) {
  if (c.isPostgres())
    return QStringLiteral("pg:") + c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toString().trimmed();
  return QStringLiteral("%1:%2").arg(QCoreApplication::applicationPid()).arg(quintptr(&c), 0, 16);
}

}  // namespace orv::database
