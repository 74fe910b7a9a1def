#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orv::app::setup {

// The administrator's tools, run as options of the program instead of its
// windows:
//   --setup [--demo]        create or upgrade the schema of the database the
//                           settings file names; on a new database ask for the
//                           hospital (or load the demo hospital), its first
//                           administrator and the administrator code
//   --add-user              add a user of the accounting department
//   --set-password USERID   give a user a new password
//   --deactivate USERID     stop a user from signing in
//   --set-admin-code        set the hospital's administrator code
// Passwords and codes are read from the terminal without echo, never from
// the command line or the environment, and stored only as hashes.

// The terminal the commands talk through; tests replace it with a script.
struct Terminal {
  // Shows the prompt and reads one line; with echo false what is typed is
  // not shown. nullopt when the input has ended.
  std::function<std::optional<QString>(const QString& prompt, bool echo)> readLine;
  // A line of news (standard output) and a line of error (standard error).
  std::function<void(const QString& line)> say;
  std::function<void(const QString& line)> error;
};
// Standard input and output; secrets are read with the echo turned off.
Terminal consoleTerminal();

// Where the commands find the database, as the sign-in does: the settings
// file, else the embedded database.
struct Places {
  QString settingsFile;      // empty: the user's settings file
  QString embeddedDatabase;  // empty: the user's embedded database
};

// Whether the program's arguments (without the program's name) ask for one
// of the tools; otherwise the program starts as usual.
bool isToolCommand(const QStringList& args);
// Runs the tool the arguments name. Returns the program's exit code: 0 when
// done, 1 when it failed (the error says why), 2 for arguments it does not
// understand (the usage is shown).
int runToolCommand(const QStringList& args, Terminal& terminal, const Places& places = {});

}  // namespace orv::app::setup
