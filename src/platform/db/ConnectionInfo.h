#pragma once
#include <QString>
#include <QStringList>

namespace orv::db {

enum class Engine { SQLite, PostgreSQL };

// The sibling databases: attached SQLite files beside the main file, or
// schemas of the same names in the PostgreSQL database.
const QStringList& siblingDatabases();

// Where the program's data lives. A password is never kept here beyond the
// moment of opening: callers fill it from the sign-in dialog, and PostgreSQL's
// own password file works when it is empty.
struct ConnectionInfo {
  Engine engine = Engine::SQLite;
  QString file;  // SQLite: the main database file, or ":memory:"
  QString host;  // PostgreSQL
  int port = 5432;
  QString database;
  QString user;
  QString password;

  // SQLite: the file of one sibling database, "<main>.<SIBLING>.db".
  QString siblingFile(const QString& sibling) const;
  // "Server=<host>;Database=<db>;User=<user>" or "File=<path>" (no password).
  QString describe() const;
  // The name shown as the server: the host, or "(local)" for a file.
  QString serverName() const;

  // Parses "host=... port=... dbname=... user=..." (libpq style).
  static ConnectionInfo fromPostgresKeywords(const QString& text);
};

}  // namespace orv::db
