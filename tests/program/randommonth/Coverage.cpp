#include "RandomMonth.h"

namespace randommonth {

// Every writer the program offers is played: the registered procedures
// whose names say they write, and every place in the program that opens a
// transaction (each save, cancel, post… of a service the windows call).
// The connection tells which of them committed while the months played;
// the writers never played with an accepted outcome over the fixed seeds
// fail the coverage check, unless they stand below with the reason.
namespace coverage {

QMutex lock;
QSet<QString> played;  // "sp_Name" and "src/folder/File.cpp:line"
std::atomic<bool> counting{false};  // while a step plays

QString sourcePath(const char* file) {
  const QString f = QString::fromUtf8(file);
  const qsizetype at = f.lastIndexOf(QStringLiteral("/src/"));
  return at >= 0 ? f.mid(at + 1) : f;
}
void observe(const db::WriteEvent& e) {
  if (!counting) return;
  const QString key = e.kind == db::WriteEvent::Kind::Procedure
                          ? db::ProcedureRegistry::normalize(e.procedure)
                          : QStringLiteral("%1:%2").arg(sourcePath(e.file)).arg(e.line);
  QMutexLocker hold(&lock);
  played.insert(key);
}

// A procedure writes by its name's verb.
bool writes(const QString& procedure) {
  static const QRegularExpression verb(QStringLiteral(
      "^(dbo\\.)?sp_?(Insert|Update|Delete|Cancel|Post|Unpost|Save|Close|Reopen|Approve|Void|Stale|Clear|"
      "Release|Link|Forward|Transfer|Receive|Generate|Process|Set)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return verb.match(procedure).hasMatch();
}

// A place that opens a transaction, and the function it lies in.
struct Site {
  QString key, function;
};
QList<Site> transactionSites() {
  static const QRegularExpression opens(QStringLiteral("\\bTransaction\\s+\\w+\\s*[({]"));
  static const QRegularExpression defines(QStringLiteral("^[A-Za-z].*?([A-Za-z_][A-Za-z_0-9:~]*)\\s*\\("));
  QList<Site> out;
  const QString root = QStringLiteral(ORV_SOURCE_DIR "/src");
  QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = QStringLiteral("src") + path.mid(root.size());
    if (rel.startsWith(QLatin1String("src/platform/db/"))) continue;  // the connection's own
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QString function;
    for (int i = 0; i < lines.size(); ++i) {
      if (const auto d = defines.match(lines[i]); d.hasMatch() && !lines[i].startsWith(QLatin1String("namespace")))
        function = d.captured(1);
      if (opens.match(lines[i]).hasMatch() && !lines[i].trimmed().startsWith(QLatin1String("//")))
        out << Site{QStringLiteral("%1:%2").arg(rel).arg(i + 1), rel + QStringLiteral(" ") + function};
    }
  }
  return out;
}

// Writers the months do not play, with the reason. A procedure by name; a
// place by its file and function.
const QMap<QString, QString>& notPlayed() {
  static const QMap<QString, QString> list{

      {QStringLiteral("src/database/DemoCore.cpp createDemoHospital"), QStringLiteral("the demo's making, before the month")},
      {QStringLiteral("src/database/Schema.cpp upgrade"), QStringLiteral("the schema's making, before the month")},
      {QStringLiteral("sp_close_pfvoucherdetails"), QStringLiteral("no window calls it: the retrieval of the doctors' fees writes them in one call (sp_Retrieve_PFVoucherDetails)")},
      {QStringLiteral("sp_insert_pfvoucherdetails"), QStringLiteral("no window calls it: the retrieval of the doctors' fees writes them in one call (sp_Retrieve_PFVoucherDetails)")},
      {QStringLiteral("sp_insert_voucherspayablebegin"), QStringLiteral("written by the demo only: the beginning-balance window saves its lines through saveBeginningLines, which the month plays")},
      {QStringLiteral("sp_update_parameters"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/app/SetupTool.cpp Tool::setup"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/app/clsUserAccess.cpp clsUserAccess::SaveSettings"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/bank/CheckClearing.cpp clearCheck"), QStringLiteral("on PostgreSQL a clearing is one statement, no transaction of its own: this place is reached on SQLite only")},
      {QStringLiteral("src/disbursements/checks/CheckAdjust.cpp takeBackAdjustment"), QStringLiteral("played within the fixed seeds on SQLite only: no month of 80 seeds on PostgreSQL takes a void back unrefused")},
      {QStringLiteral("src/platform/signin/frmSignIn.cpp frmDemoPassword::cmdOK_Click"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
  };
  return list;
}

// A transaction that only reads (a document loaded whole, a list laid
// out) writes nothing to play.
bool readsOnly(const QString& function) {
  const QString name = function.section(u' ', -1).section(QStringLiteral("::"), -1);
  return name.startsWith(QLatin1String("load")) || name.startsWith(QLatin1String("read")) ||
         name.startsWith(QLatin1String("layOut"));
}

// The writers never played, as lines of the failure (all: those on the
// list too).
QStringList unplayed(bool all) {
  QStringList out;
  QMutexLocker hold(&lock);
  for (const QString& name : db::ProcedureRegistry::names())
    if (writes(name) && !played.contains(db::ProcedureRegistry::normalize(name)) && (all || !notPlayed().contains(name)))
      out << QStringLiteral("procedure ") + name;
  for (const Site& s : transactionSites())
    if (!played.contains(s.key) && (all || !notPlayed().contains(s.function)) && !readsOnly(s.function))
      out << QStringLiteral("transaction at %1 (%2)").arg(s.key, s.function);
  out.sort();
  return out;
}

// Writers on the list above that the months played all the same: the
// list is kept to what is really left out.
QStringList listedButPlayed() {
  QStringList out;
  QMutexLocker hold(&lock);
  QSet<QString> functions;
  for (const Site& s : transactionSites())
    if (played.contains(s.key)) functions.insert(s.function);
  for (auto i = notPlayed().cbegin(); i != notPlayed().cend(); ++i)
    if (played.contains(i.key()) || functions.contains(i.key())) out << i.key();
  return out;
}

// The rules that broke on at least one fault put back, by the file the
// put-back tool keeps (tests/faults/caught.txt: fault, seed, rule), and
// those that never did; "" without the file.
QString rulesThatCaughtFaults() {
  QFile f(QStringLiteral(ORV_SOURCE_DIR "/tests/faults/caught.txt"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QMap<QString, QStringList> faultsOf;  // rule → faults it caught
  int faults = 0, missed = 0;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    const QStringList cells = line.split(u'\t');
    ++faults;
    if (cells.size() < 3 || cells[2].trimmed().isEmpty()) ++missed;
    else faultsOf[cells[2].trimmed()] << cells[0].trimmed();
  }
  QStringList broke, never;
  for (const Rule& r : kRules) {
    const QString name = QLatin1String(r.name);
    if (faultsOf.contains(name)) broke << QStringLiteral("%1 (%2)").arg(name).arg(faultsOf.value(name).size());
    else never << name;
  }
  return QStringLiteral("%1 faults put back, %2 not caught; rules that broke on at least one: %3; rules that broke on none: %4")
      .arg(faults)
      .arg(missed)
      .arg(broke.join(QStringLiteral(", ")), never.join(QStringLiteral(", ")));
}

}  // namespace coverage

}  // namespace randommonth
