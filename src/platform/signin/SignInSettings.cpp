#include "platform/signin/SignInSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/runtime/AppError.h"

namespace orv::signin {
namespace {
const QString kSource = QStringLiteral("Orvanta.signin.SignInSettings");
}

QString SignInSettings::defaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/signin.ini");
}

QString SignInSettings::defaultDemoDatabase() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/orvanta.db");
}

std::optional<db::ConnectionInfo> SignInSettings::read(const QString& file) {
  if (!QFileInfo::exists(file)) return std::nullopt;
  QSettings s(file, QSettings::IniFormat);
  s.beginGroup(QStringLiteral("Database"));
  db::ConnectionInfo info;
  const QString engine = s.value(QStringLiteral("Engine"), QStringLiteral("sqlite")).toString().trimmed().toLower();
  if (engine == QLatin1String("sqlite")) {
    info.engine = db::Engine::SQLite;
    info.file = s.value(QStringLiteral("File")).toString().trimmed();
    if (info.file.isEmpty())
      throw AppError(errInvalidArgument, kSource, QStringLiteral("The settings file %1 names no database file.").arg(file));
  } else if (engine == QLatin1String("postgres") || engine == QLatin1String("postgresql")) {
    info.engine = db::Engine::PostgreSQL;
    info.host = s.value(QStringLiteral("Host"), QStringLiteral("localhost")).toString().trimmed();
    info.port = s.value(QStringLiteral("Port"), 5432).toInt();
    info.database = s.value(QStringLiteral("Database")).toString().trimmed();
    info.user = s.value(QStringLiteral("User")).toString().trimmed();
    if (info.database.isEmpty())
      throw AppError(errInvalidArgument, kSource, QStringLiteral("The settings file %1 names no database.").arg(file));
  } else {
    throw AppError(errInvalidArgument, kSource,
                   QStringLiteral("The settings file %1 names an unknown engine \"%2\".").arg(file, engine));
  }
  return info;
}

void SignInSettings::write(const QString& file, const db::ConnectionInfo& info) {
  QSettings s(file, QSettings::IniFormat);
  s.clear();
  s.beginGroup(QStringLiteral("Database"));
  if (info.engine == db::Engine::SQLite) {
    s.setValue(QStringLiteral("Engine"), QStringLiteral("sqlite"));
    s.setValue(QStringLiteral("File"), info.file);
  } else {
    s.setValue(QStringLiteral("Engine"), QStringLiteral("postgres"));
    s.setValue(QStringLiteral("Host"), info.host);
    s.setValue(QStringLiteral("Port"), info.port);
    s.setValue(QStringLiteral("Database"), info.database);
    s.setValue(QStringLiteral("User"), info.user);
  }
  s.endGroup();
  s.sync();
}

}  // namespace orv::signin
