/*
 * Runs the command-line tools that create a hospital's database and look after its users and
 * administrator code. runToolCommand checks the options, then hands one command to a Tool, which
 * opens the database, asks its questions through the Terminal and writes the answers. The
 * questions come before the writes, so input that ends early leaves no half-entered user or
 * hospital. Failures travel as exceptions up to runToolCommand, which prints them and turns them
 * into the exit code.
 */
#include "app/SetupTool.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/modAdminCode.h"
#include "database/Database.h"
#include "database/Demo.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/PasswordHash.h"
#include "platform/signin/SignInSettings.h"

namespace orv::app::setup {
namespace {

const QString kSource = QStringLiteral("Orvanta.setup");
// The department whose users sign in to the accounting program.
const QString kAccountingDept = QStringLiteral("55");
// How often a field is asked again after a wrong answer.
constexpr int kTries = 3;

// "--demo" is not listed because it only modifies --setup; isToolCommand and runToolCommand test
// for it separately.
const QStringList& commands() {
  static const QStringList names{QStringLiteral("--setup"), QStringLiteral("--add-user"),
                                 QStringLiteral("--set-password"), QStringLiteral("--deactivate"),
                                 QStringLiteral("--set-admin-code"), QStringLiteral("--help")};
  return names;
}

QString usage() {
  return QStringLiteral(
      "Usage: orvanta [--setup [--demo] | --add-user | --set-password USERID | --deactivate USERID |\n"
      "                --set-admin-code]\n"
      "Without options the program starts with its sign-in.\n"
      "  --setup            create or upgrade the schema of the database the settings file names;\n"
      "                     on a new database ask for the hospital, its first administrator and\n"
      "                     the administrator code\n"
      "  --setup --demo     the same, with the demo hospital in place of your own\n"
      "  --add-user         add a user of the accounting department\n"
      "  --set-password ID  give the user with this user ID a new password\n"
      "  --deactivate ID    stop the user with this user ID from signing in\n"
      "  --set-admin-code   set the administrator code\n"
      "Passwords and codes are typed at the terminal and not shown.");
}

// A failure the tool reports as it is, then ends.
[[noreturn]] void fail(const QString& message) { throw AppError(errInvalidArgument, kSource, message); }

// Carries out a single command. Each public method calls open() before anything else, since the
// other helpers use the connection it makes, and returns 0 on success; failures leave by
// exception.
class Tool {
 public:
  Tool(Terminal& t, const Places& p) : t_(t), places_(p) {}

  int setup(bool demo);
  int addUser();
  int setPassword(const QString& userID);
  int deactivate(const QString& userID);
  int setAdminCode();

 private:
  // Opens the database the settings name; only --setup may create it.
  void open(bool create);
  // A new (or upgraded) database without a hospital is for --setup only.
  void requireHospital();
  // The hospital's name (SYS.Company).
  QString hospital();
  // Names the hospital and the database and asks `question` "(y/N)"; only
  // "y" or "yes" goes on, anything else ends the tool with nothing changed.
  void confirm(const QString& question);
  // "the SQLite database <file>" or "the PostgreSQL database <db> on <host>:<port> as user <user>".
  QString where() const;

  // With `echo` false the answer is a secret and comes back untrimmed.
  QString ask(const QString& prompt, bool echo = true);
  // A field that may not be empty (and must match `pattern` when given).
  QString askRequired(const QString& prompt, const QString& pattern = QString(), const QString& rule = QString());
  // A new password or code, typed twice alike.
  QString askNewSecret(const QString& prompt, const QString& what);

  // `employee` is the EmployeeID, which also keys the rows in ACCESS; `userID` is the name typed
  // at sign-in.
  struct User {
    QString employee, last, first, middle, userID;
  };
  User askUser();
  void checkNewUser(const User& u);
  void insertUser(const User& u, const QString& password, const QString& rights);
  void requireUser(const QString& userID);

  // Held by reference, so the terminal must outlive the tool.
  Terminal& t_;
  Places places_;
  // As chosen from the settings. A password typed in open() goes into a copy and is not kept here.
  db::ConnectionInfo info_;
  // Null until open() succeeds.
  std::unique_ptr<db::Connection> c_;
};

// Needs only info_, not a connection, so open() can use it to report a failed opening. The
// password is left out of the text.
QString Tool::where() const {
  if (info_.engine == db::Engine::SQLite) return QStringLiteral("the SQLite database %1").arg(info_.file);
  return QStringLiteral("the PostgreSQL database %1 on %2:%3 as user %4")
      .arg(info_.database, info_.host)
      .arg(info_.port)
      .arg(info_.user);
}

// Chooses the database from the settings, then opens it, with one more attempt for PostgreSQL if a
// password is what was lacking. On return c_ is set; every failure ends in fail().
void Tool::open(bool create) {
  // An empty path in Places means the default location.
  const QString settings = places_.settingsFile.isEmpty() ? signin::SignInSettings::defaultFile() : places_.settingsFile;
  const QString embedded =
      places_.embeddedDatabase.isEmpty() ? signin::SignInSettings::defaultDemoDatabase() : places_.embeddedDatabase;
  const auto choice = signin::SignInSettings::choose(settings, embedded);
  info_ = choice.info;
  if (info_.engine == db::Engine::SQLite) {
    // The folder has to be there before SQLite can create a file in it.
    if (create) signin::makePrivateFolder(QFileInfo(info_.file).absolutePath());
    else if (!QFileInfo::exists(info_.file))
      fail(QStringLiteral("The database file %1 does not exist. Run orvanta --setup to create it.").arg(info_.file));
  }
  // The mode is the same for both attempts, so a typed password never turns an ordinary command
  // into one that creates.
  const auto mode = create ? database::OpenMode::Create : database::OpenMode::Existing;
  try {
    // The checks on the error text below decide whether a password is asked for: only a PostgreSQL
    // error that mentions "password", in any case, leads to the prompt. Any other error is
    // reported at once.
    c_ = database::openDatabase(info_, mode);
  } catch (const AppError& e) {
    // PostgreSQL without a password file: ask for the server's password.
    if (info_.engine != db::Engine::PostgreSQL || !e.description().contains(QLatin1String("password"), Qt::CaseInsensitive))
      fail(QStringLiteral("Cannot open %1:\n%2").arg(where(), e.description()));
    db::ConnectionInfo withPassword = info_;
    withPassword.password = ask(QStringLiteral("Password of the database user %1 on %2: ").arg(info_.user, info_.host),
                                false);
    try {
      c_ = database::openDatabase(withPassword, mode);
    } catch (const AppError& again) {
      fail(QStringLiteral("Cannot open %1:\n%2").arg(where(), again.description()));
    }
  }
}

// Must follow open(). It stops the other commands from adding users or codes to a schema that has
// no hospital yet.
void Tool::requireHospital() {
  if (database::isEmptyHospital(*c_))
    fail(QStringLiteral("There is no hospital in %1 yet. Run orvanta --setup first.").arg(where()));
}

QString Tool::hospital() { return c_->Scalar(QStringLiteral("SELECT Company FROM SYS")).toString().trimmed(); }

// The answer is trimmed and lowercased, so " YES " is accepted. Enter alone gives an empty answer
// and counts as no. A refusal is thrown like any failure, so the exit code is 1.
void Tool::confirm(const QString& question) {
  t_.say(QStringLiteral("The hospital \"%1\" in %2.").arg(hospital(), where()));
  const QString answer = ask(question + QStringLiteral(" (y/N) ")).toLower();
  if (answer != QLatin1String("y") && answer != QLatin1String("yes")) fail(QStringLiteral("Nothing was changed."));
}

// An empty line is an answer, and the callers decide whether it will do; only the end of the input
// is a failure. Secrets keep their blanks, since a leading or trailing one may be meant.
QString Tool::ask(const QString& prompt, bool echo) {
  const std::optional<QString> line = t_.readLine(prompt, echo);
  if (!line) fail(QStringLiteral("The input ended before every answer was given; nothing was changed."));
  return echo ? line->trimmed() : *line;
}

// `rule` is the message shown when the answer does not match `pattern`; without a pattern any
// non-empty answer passes.
QString Tool::askRequired(const QString& prompt, const QString& pattern, const QString& rule) {
  // Anchored, so the whole answer must match: with \S+ the user ID "ann lee" is refused although
  // "ann" alone would match.
  const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
  for (int i = 0; i < kTries; ++i) {
    const QString answer = ask(prompt);
    if (answer.isEmpty()) t_.error(QStringLiteral("An answer is needed."));
    else if (!pattern.isEmpty() && !re.match(answer).hasMatch()) t_.error(rule);
    else return answer;
  }
  fail(QStringLiteral("No valid answer was given; nothing was changed."));
}

// The minimum length for the administrator code holds for passwords too. A try is one round of
// both prompts, and a secret that is too short is refused before the second prompt.
QString Tool::askNewSecret(const QString& prompt, const QString& what) {
  // The last try's fault is the one told at the end.
  bool tooShort = false;
  for (int i = 0; i < kTries; ++i) {
    const QString secret = ask(prompt, false);
    // Set anew in each round: two short entries followed by a mismatched pair end with the "not
    // typed alike" message.
    tooShort = secret.size() < kAdminCodeMinLength;
    if (tooShort) {
      t_.error(QStringLiteral("The %1 must have at least %2 characters.").arg(what).arg(kAdminCodeMinLength));
      continue;
    }
    if (ask(QStringLiteral("Type it again: "), false) != secret) {
      t_.error(QStringLiteral("The two entries differ."));
      continue;
    }
    return secret;
  }
  if (tooShort)
    fail(QStringLiteral("The %1 was too short (at least %2 characters); nothing was changed.")
             .arg(what)
             .arg(kAdminCodeMinLength));
  fail(QStringLiteral("The %1 was not typed alike twice; nothing was changed.").arg(what));
}

// Only the middle name may stay empty. Nothing is looked up in the database here; that is left to
// checkNewUser.
Tool::User Tool::askUser() {
  User u;
  u.employee = askRequired(QStringLiteral("Employee code: "));
  u.last = askRequired(QStringLiteral("Last name: "));
  u.first = askRequired(QStringLiteral("First name: "));
  u.middle = ask(QStringLiteral("Middle name (may be empty): "));
  u.userID = askRequired(QStringLiteral("User ID (to sign in with): "), QStringLiteral("\\S+"),
                         QStringLiteral("A user ID has no blanks."));
  return u;
}

// The user ID and the employee code must each be unused. addUser calls this before asking for a
// password, so a clash is told before one is typed twice.
void Tool::checkNewUser(const User& u) {
  if (!c_->OpenRecordset(QStringLiteral("SELECT 1 FROM PASSWORD.tbPasswordMain WHERE UserID = ?"),
                         db::Params{u.userID})
           .Eof())
    fail(QStringLiteral("A user with the user ID %1 already exists.").arg(u.userID));
  if (!c_->OpenRecordset(QStringLiteral("SELECT 1 FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ?"),
                         db::Params{u.employee})
           .Eof())
    fail(QStringLiteral("The employee %1 already has a user.").arg(u.employee));
}

// Stores the hash, not the password itself. The new user is active at once and belongs to the
// accounting department. `rights` is "S" for the first administrator and empty for users added
// later.
void Tool::insertUser(const User& u, const QString& password, const QString& rights) {
  c_->Execute(QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, "
                             "UserID, PasswordHash, DeptCode, UserRights, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
              db::Params{u.employee, u.last, u.first, u.middle, u.userID, signin::hashPassword(password),
                         kAccountingDept, rights});
}

void Tool::requireUser(const QString& userID) {
  if (c_->OpenRecordset(QStringLiteral("SELECT 1 FROM PASSWORD.tbPasswordMain WHERE UserID = ?"), db::Params{userID})
          .Eof())
    fail(QStringLiteral("No user has the user ID %1.").arg(userID));
}

// Opening in Create mode comes first, so an existing database gets its schema upgraded even when
// the hospital is already there and nothing more is to be done. In that case no question is asked
// and the result is still 0.
int Tool::setup(bool demo) {
  open(true);
  if (!database::isEmptyHospital(*c_)) {
    const QString company = hospital();
    t_.say(QStringLiteral("The hospital \"%1\" in %2 is already set up; its schema is up to date.\n"
                          "Add users with orvanta --add-user.")
               .arg(company, where()));
    return 0;
  }
  t_.say(QStringLiteral("Setting up a new hospital in %1.").arg(where()));
  QString company, client;
  User admin;
  if (demo) {
    // The demo brings its own administrator, so only the user ID is needed, for the prompt and for
    // setting the password.
    admin.userID = QString::fromLatin1(database::demo::kDemoAdminUserID);
  } else {
    company = askRequired(QStringLiteral("Hospital name: "));
    client = askRequired(QStringLiteral("Client code: "), QStringLiteral("[A-Za-z0-9_-]{1,20}"),
                         QStringLiteral("A client code has up to 20 letters, digits, \"-\" and \"_\"."));
    t_.say(QStringLiteral("The first administrator (department %1, every right):").arg(kAccountingDept));
    admin = askUser();
  }
  // Both secrets are asked for before the transaction starts, so it is not held open while someone
  // types.
  const QString password = askNewSecret(QStringLiteral("Password of %1: ").arg(admin.userID), QStringLiteral("password"));
  const QString code = askNewSecret(QStringLiteral("Administrator code: "), QStringLiteral("administrator code"));

  // Everything or nothing: the hospital, its administrator and the code.
  // The demo's fills read what the earlier ones wrote in one state.
  db::Transaction tx(*c_, db::Reads::OneSnapshot);
  if (demo) {
    // Must come first: the hospital's name and the administrator whose password is set are rows
    // this call creates.
    database::createDemoHospital(*c_);
    company = hospital();
    signin::setUserPassword(*c_, admin.userID, password);
  } else {
    // An UPDATE without WHERE: it fills in the settings row that must already exist and adds none.
    c_->Execute(QStringLiteral("UPDATE SYS SET Company = ?, Client = ?"), db::Params{company, client});
    insertUser(admin, password, QStringLiteral("S"));
    // Grants one right for each row of ACCESSTYPES. The UserID column of ACCESS takes the employee
    // code here, not the sign-in name.
    c_->Execute(QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) SELECT ?, AccessID, 1 FROM ACCESSTYPES"),
                db::Params{admin.employee});
  }
  // Inside the transaction, so a hospital is not committed without its administrator code.
  SetAdminCode(*c_, code);
  tx.commit();
  t_.say(QStringLiteral("The hospital \"%1\" is set up in %2.\n"
                        "Its administrator, user ID %3, has every right. Add users with orvanta --add-user.")
             .arg(company, where(), admin.userID));
  return 0;
}

int Tool::addUser() {
  open(false);
  requireHospital();
  const User u = askUser();
  checkNewUser(u);
  const QString password = askNewSecret(QStringLiteral("Password of %1: ").arg(u.userID), QStringLiteral("password"));
  // The empty rights leave the user without special rights, and no ACCESS rows are written; the
  // message below says where rights are given.
  insertUser(u, password, QString());
  t_.say(QStringLiteral("The user %1 (employee %2, %3, %4) is added to department %5.\n"
                        "Give the user rights under File Maintenance, User Settings.")
             .arg(u.userID, u.employee, u.last, u.first, kAccountingDept));
  return 0;
}

// The user is looked up before the confirmation, so a mistyped user ID fails before any question
// is asked.
int Tool::setPassword(const QString& userID) {
  open(false);
  requireHospital();
  requireUser(userID);
  confirm(QStringLiteral("Change the password of %1 in %2?").arg(userID, hospital()));
  const QString password = askNewSecret(QStringLiteral("New password of %1: ").arg(userID), QStringLiteral("password"));
  signin::setUserPassword(*c_, userID, password);
  t_.say(QStringLiteral("The password of %1 is changed.").arg(userID));
  return 0;
}

// Asks for no confirmation. The count of updated rows doubles as the test that the user exists,
// and deactivating a user twice succeeds both times. The row itself stays, so its user ID and
// employee code remain taken for checkNewUser.
int Tool::deactivate(const QString& userID) {
  open(false);
  requireHospital();
  if (c_->Execute(QStringLiteral("UPDATE PASSWORD.tbPasswordMain SET Active = 0 WHERE UserID = ?"),
                  db::Params{userID}) == 0)
    fail(QStringLiteral("No user has the user ID %1.").arg(userID));
  t_.say(QStringLiteral("The user %1 is deactivated and can no longer sign in; sessions already open go on until "
                        "they sign out.")
             .arg(userID));
  return 0;
}

// The confirmation names the hospital and database first, so a settings file pointing elsewhere is
// noticed before the code is replaced.
int Tool::setAdminCode() {
  open(false);
  requireHospital();
  confirm(QStringLiteral("Change the administrator code of %1?").arg(hospital()));
  const QString code = askNewSecret(QStringLiteral("New administrator code: "), QStringLiteral("administrator code"));
  SetAdminCode(*c_, code);
  t_.say(QStringLiteral("The administrator code of %1 is set.").arg(hospital()));
  return 0;
}

}  // namespace

// True when an option stands anywhere among the arguments. "--demo" alone counts too, so that
// runToolCommand can refuse it with the usage text.
bool isToolCommand(const QStringList& args) {
  for (const QString& a : args)
    if (commands().contains(a) || a == QLatin1String("--demo")) return true;
  return false;
}

// Returns 0 on success, 1 when the command fails and 2 when the options are not understood.
int runToolCommand(const QStringList& args, Terminal& terminal, const Places& places) {
  QStringList rest = args;
  // Taking --demo out first lets it stand before or after --setup and keeps it out of the count of
  // arguments below.
  const bool demo = rest.removeAll(QStringLiteral("--demo")) > 0;
  // value() gives an empty string when nothing is left, which the check below refuses as an
  // unknown command.
  const QString command = rest.value(0);
  const bool takesUser = command == QLatin1String("--set-password") || command == QLatin1String("--deactivate");
  const QString userID = takesUser ? rest.value(1) : QString();
  if (command == QLatin1String("--help") && rest.size() == 1 && !demo) {
    terminal.say(usage());
    return 0;
  }
  // A user ID may not begin with "-", so "--deactivate --help" is refused rather than taken as a
  // user named "--help". "--setup extra" fails on the count, and "--add-user --demo" on the last
  // test.
  if (!commands().contains(command) || rest.size() != (takesUser ? 2 : 1) || (takesUser && userID.startsWith(u'-')) ||
      (demo && command != QLatin1String("--setup"))) {
    terminal.error(QStringLiteral("orvanta: these options are not understood: %1").arg(args.join(u' ')));
    terminal.error(usage());
    return 2;
  }
  Tool tool(terminal, places);
  try {
    if (command == QLatin1String("--setup")) return tool.setup(demo);
    if (command == QLatin1String("--add-user")) return tool.addUser();
    if (command == QLatin1String("--set-password")) return tool.setPassword(userID);
    if (command == QLatin1String("--deactivate")) return tool.deactivate(userID);
    // Only --set-admin-code is left: --help on its own has returned above, and --help with
    // anything else was refused.
    return tool.setAdminCode();
  } catch (...) {
    // Every exception ends here, those from fail() as well as database errors, so the caller gets
    // an exit code and the message goes to the error output.
    terminal.error(QStringLiteral("orvanta: ") + currentError().description());
    return 1;
  }
}

}  // namespace orv::app::setup
