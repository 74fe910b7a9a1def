/*
 * Derives sibling file paths and display text from a ConnectionInfo, and builds one from keyword
 * text; the engine field decides whether the text comes from the file or the server fields.
 */
#include "platform/db/ConnectionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace orv::db {

const QStringList& siblingDatabases() {
  static const QStringList names{QStringLiteral("PASSWORD"), QStringLiteral("INVENTORY"),
                                 QStringLiteral("BUILD_FILE"), QStringLiteral("PAYROLL"),
                                 QStringLiteral("BILLING"), QStringLiteral("FIXEDASSET"),
                                 QStringLiteral("Reports")};
  return names;
}

QString ConnectionInfo::siblingFile(const QString& sibling) const {
  // An unset file counts as in-memory, so no path is built from an empty name.
  if (file == QLatin1String(":memory:") || file.isEmpty()) return QStringLiteral(":memory:");
  QFileInfo fi(file);
  // Only the last suffix is dropped: "/data/main.v2.db" with "Reports" gives
  // "/data/main.v2.REPORTS.db".
  return fi.dir().filePath(fi.completeBaseName() + u'.' + sibling.toUpper() + QStringLiteral(".db"));
}

QString ConnectionInfo::describe() const {
  if (engine == Engine::SQLite) return QStringLiteral("File=%1").arg(file);
  return QStringLiteral("Server=%1;Port=%2;Database=%3;User=%4").arg(host).arg(port).arg(database, user);
}

QString ConnectionInfo::serverName() const {
  return engine == Engine::SQLite ? QStringLiteral("(local)") : host;
}

ConnectionInfo ConnectionInfo::fromPostgresKeywords(const QString& text) {
  ConnectionInfo info;
  info.engine = Engine::PostgreSQL;
  // Stays in force when the text names no database, as the member default 5432 does for the port.
  info.database = QStringLiteral("postgres");
  // Blanks around "=" are accepted, and a value ends at the next blank.
  static const QRegularExpression re(QStringLiteral("(\\w+)\\s*=\\s*(\\S+)"));
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    const QString key = m.captured(1).toLower(), value = m.captured(2);
    // Keys match in any case, a repeated key's last value wins, and unlisted keys, password among
    // them, are skipped.
    if (key == QLatin1String("host")) info.host = value;
    else if (key == QLatin1String("port")) info.port = value.toInt();
    else if (key == QLatin1String("dbname") || key == QLatin1String("database")) info.database = value;
    else if (key == QLatin1String("user")) info.user = value;
  }
  return info;
}

}  // namespace orv::db
