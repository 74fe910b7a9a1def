/*
 * Finds out which database this user's copy opens, and saves that choice in an INI file. choose
 * relies on read: no file means the embedded database, but a file with wrong contents throws, so a
 * mistyped setting never leads silently to the embedded one. write first makes the folder and an
 * empty private file, and only then lets QSettings fill it.
 */
#include "platform/signin/SignInSettings.h"

#include <QDir>
#include <QFile>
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
  // A missing Engine counts as sqlite, which then still needs a File. Case and outer spaces do not
  // matter: " SQLite " is read as "sqlite".
  const QString engine = s.value(QStringLiteral("Engine"), QStringLiteral("sqlite")).toString().trimmed().toLower();
  if (engine == QLatin1String("sqlite")) {
    info.engine = db::Engine::SQLite;
    info.file = s.value(QStringLiteral("File")).toString().trimmed();
    if (info.file.isEmpty())
      throw AppError(errInvalidArgument, kSource, QStringLiteral("The settings file %1 names no database file.").arg(file));
  } else if (engine == QLatin1String("postgres") || engine == QLatin1String("postgresql")) {
    info.engine = db::Engine::PostgreSQL;
    info.host = s.value(QStringLiteral("Host"), QStringLiteral("localhost")).toString().trimmed();
    // A port that is not a number is refused naming the setting, never
    // taken as port 0.
    const QString port = s.value(QStringLiteral("Port"), QStringLiteral("5432")).toString().trimmed();
    // toInt gives 0 for a text like "abc", so the flag tells that apart from a number; "70000" is
    // a number but fails the range.
    bool isNumber = false;
    info.port = port.toInt(&isNumber);
    if (!isNumber || info.port < 1 || info.port > 65535)
      throw AppError(errInvalidArgument, kSource,
                     QStringLiteral("The settings file %1 gives Port as \"%2\": Port must be a number from 1 to 65535.")
                         .arg(file, port));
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

void makePrivateFolder(const QString& path) {
  const QString folder = QDir::cleanPath(QDir(path).absolutePath());
  // The folders to make, from the outermost one.
  QStringList missing;
  // Walks up to the first folder that exists. With only /home/a there, /home/a/x/y puts y and then
  // x in front, so the list reads x, y and each parent is made before its child.
  for (QString f = folder; !QFileInfo::exists(f); f = QFileInfo(f).absolutePath()) {
    missing.prepend(f);
    // A root is its own parent: without this stop, a root that does not exist (a drive not
    // present) would keep the loop going forever.
    if (QFileInfo(f).absolutePath() == f) break;
  }
  // mkdir also fails when another program made the folder in the meantime; that is accepted as
  // long as it is a folder. Folders that existed before keep their permissions.
  for (const QString& f : missing)
    if (!QDir().mkdir(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QFileInfo(f).isDir())
      throw AppError(errInvalidArgument, kSource, QStringLiteral("The folder %1 cannot be made.").arg(f));
}

void SignInSettings::write(const QString& file, const db::ConnectionInfo& info) {
  const QFileDevice::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
  makePrivateFolder(QFileInfo(file).absolutePath());
  // Made empty and private first, so that no other user can ever read it.
  if (!QFileInfo::exists(file)) {
    // NewOnly fails if the file has appeared since the check above, rather than opening one made
    // by somebody else. The block closes the file before QSettings uses it.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
      throw AppError(errInvalidArgument, kSource, QStringLiteral("The settings file %1 cannot be written.").arg(file));
  }
  // A file from before may be open to others, so it is narrowed before the new settings go in.
  QFile::setPermissions(file, ownerOnly);
  QSettings s(file, QSettings::IniFormat);
  // Drops the keys of the former engine as well: after a change from postgres to sqlite no Host or
  // Port stays behind.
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
  // Writes now, so that the status below covers the write; left to the destructor, a failure would
  // go unnoticed.
  s.sync();
  // QSettings may save by putting a new file in place of the old one, so the permissions are set
  // again, and before the status can throw.
  QFile::setPermissions(file, ownerOnly);
  if (s.status() != QSettings::NoError)
    throw AppError(errInvalidArgument, kSource, QStringLiteral("The settings file %1 cannot be written.").arg(file));
}

SignInSettings::Choice SignInSettings::choose(const QString& settingsFile, const QString& embeddedDatabase) {
  Choice choice;
  if (const auto configured = read(settingsFile)) {
    choice.info = *configured;
    return choice;
  }
  choice.info.engine = db::Engine::SQLite;
  choice.info.file = embeddedDatabase;
  choice.embedded = true;
  return choice;
}

}  // namespace orv::signin
