#pragma once
#include <QString>
#include <optional>

#include "platform/db/ConnectionInfo.h"

namespace orv::signin {

// Where this user's copy of the program finds its database: a per-user
// settings file (INI) with a [Database] group:
//   Engine=sqlite     File=/path/to/orvanta.db
//   Engine=postgres   Host=…  Port=5432  Database=…  User=…
// It never holds a password: PostgreSQL's own password file (~/.pgpass) or
// the sign-in dialog supplies it.
class SignInSettings {
 public:
  // ~/.config/Orvanta/Orvanta/signin.ini on Linux.
  static QString defaultFile();
  // The embedded database used when there is no settings file:
  // ~/.local/share/Orvanta/Orvanta/orvanta.db on Linux.
  static QString defaultDemoDatabase();

  // The database the file names; nullopt when there is no file. A file
  // naming an unknown engine or no database is an error.
  static std::optional<db::ConnectionInfo> read(const QString& file);
  // Writes the file readable and writable by its owner only, in a folder
  // only the owner may enter when it has to be made.
  static void write(const QString& file, const db::ConnectionInfo& info);

  // The database a copy uses: the one the settings file names, else the
  // embedded SQLite database (embedded is then true).
  struct Choice {
    db::ConnectionInfo info;
    bool embedded = false;
  };
  static Choice choose(const QString& settingsFile, const QString& embeddedDatabase);
};

// Makes a folder (and its missing parents); each folder made is open to its
// owner only (0700). An error when it cannot be made.
void makePrivateFolder(const QString& path);

}  // namespace orv::signin
