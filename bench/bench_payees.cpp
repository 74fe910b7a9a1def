// The payee look-up over 100,000 payees in the real VEND table: clsVendor's
// Search and Validate of an exact code typed in lower case, Validate of a
// three-letter name prefix until the pick list shows its rows, and one
// keystroke in that pick list. On SQLite and, when ORVANTA_TEST_PG names a
// server, on PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "masters/payees/clsVendor.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

using orv::db::Params;

namespace {

constexpr int kPayees = 100000;
constexpr int kRepeats = 200;

// Payees named "<three or four syllables> <trade> <number>" under codes of a
// class letter and six digits; one in fifty is inactive. Three letters typed
// match a few hundred names.
QStringList fillPayees(orv::db::Connection& c) {
  QStringList codes;
  const char* const syllables[] = {"BA", "CA", "DA", "GO", "KE", "LU", "MA", "ME",
                                   "NI", "PA", "RI", "RO", "SA", "TO", "VI", "ZE"};
  const char* const trades[] = {"MEDICAL SUPPLY", "PHARMA INC.", "TRADING", "LABORATORIES", "ENTERPRISES",
                                "DIAGNOSTICS CORP.", "OFFICE SUPPLY", "SERVICES CO."};
  const char* classes = "SSSSSDCA";
  QRandomGenerator rng(20261213);
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, Active, APType, APTerm,"
                                              " WTXRate, VatRate) VALUES (?, ?, ?, ?, ?, 1, 3, 10000, 120000)"));
  for (int i = 0; i < kPayees; ++i) {
    const QChar cls = QLatin1Char(classes[rng.bounded(8)]);
    QString name;
    for (int n = 3 + rng.bounded(2); n > 0; --n) name += QLatin1String(syllables[rng.bounded(16)]);
    name += QStringLiteral(" %1 %2").arg(QLatin1String(trades[rng.bounded(8)])).arg(i, 5, 10, QLatin1Char('0'));
    codes << QStringLiteral("%1%2").arg(cls).arg(i, 6, 10, QLatin1Char('0'));
    insert.Execute(Params{codes.last(), name, QString(cls),
                          QStringLiteral("%1-000").arg(100000000 + i), i % 50 != 0});
  }
  tx.commit();
  c.Execute(c.isPostgres() ? QStringLiteral("ANALYZE VEND") : QStringLiteral("ANALYZE"));
  return codes;
}

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}
double worst(const QList<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

void report(const char* what, const QList<double>& ms) {
  std::printf("  %-58s median %6.2f ms, worst %7.2f ms (%lld runs)\n", what, median(ms), worst(ms),
              static_cast<long long>(ms.size()));
}

// SQLite's plans for the statements of sp_Search_Vend.
void plans(orv::db::Connection& c) {
  const orv::db::Dialect& d = c.dialect();
  const QString list = QStringLiteral("Active <> 0 AND (%1 OR %2)").arg(d.startsWith(QStringLiteral("VendorID")),
                                                                       d.startsWith(QStringLiteral("Company")));
  const QList<QPair<QString, QString>> statements{
      {QStringLiteral("exact code"), QStringLiteral("SELECT * FROM VEND WHERE VendorID = 'd000123'")},
      {QStringLiteral("count"), QStringLiteral("SELECT COUNT(*) FROM VEND WHERE ") + list},
      {QStringLiteral("list"),
       QStringLiteral("SELECT Company, VendorID FROM VEND WHERE ") + list + QStringLiteral(" ORDER BY Company, VendorID")}};
  for (const auto& [name, sql] : statements) {
    orv::db::Recordset rs = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                            sql.contains(u'?') ? Params{QStringLiteral("mer%"), QStringLiteral("mer%")}
                                                               : Params{});
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
    std::printf("  plan, %s: %s\n", qPrintable(name), qPrintable(lines.join(QStringLiteral(" / "))));
  }
}

// PostgreSQL will not prepare an EXPLAIN: its statistics tell which index the
// look-ups walked.
void indexScans(orv::db::Connection& c) {
  QThread::msleep(1100);  // pending statistics are flushed at most once a second
  c.Execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT indexrelname, idx_scan FROM pg_stat_user_indexes WHERE relname = 'vend' ORDER BY indexrelname"));
  for (; !rs.Eof(); rs.MoveNext()) std::printf("  index %s: %s scans\n", qPrintable(rs.Text(0)), qPrintable(rs.Text(1)));
}

// Validate of a name prefix: the time until the pick list shows its rows,
// then one more letter typed in its search box until the list is refilled;
// the list is then cancelled.
struct PickTimes {
  QList<double> opened;
  QList<double> keystroke;
  int rows = 0;
};

void validatePrefix(const QString& prefix, PickTimes& times) {
  QElapsedTimer t;
  bool done = false;
  auto* poll = new QTimer;
  poll->setInterval(0);
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* w = QApplication::activeModalWidget();
    auto* grid = w ? w->findChild<QTableView*>(QStringLiteral("grdDispWindow")) : nullptr;
    if (!grid || grid->model()->rowCount() == 0) return;
    poll->stop();
    poll->deleteLater();
    times.opened << t.nsecsElapsed() / 1e6;
    times.rows = qMax(times.rows, int(grid->model()->rowCount()));
    // The box holds the three letters typed; the user types a fourth.
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
    box->setText(prefix);
    QElapsedTimer k;
    k.start();
    QTest::keyClicks(box, QStringLiteral("i"));
    QCoreApplication::processEvents();
    times.keystroke << k.nsecsElapsed() / 1e6;
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    done = true;
  });
  t.start();
  poll->start();
  orv::masters::clsVendor v;
  v.Validate(prefix, QString());
  if (!done) std::printf("  (no pick list for %s)\n", qPrintable(prefix));
}

// Answers every message box with OK (none is expected).
class Silent : public orv::forms::PromptService {
 public:
  int messageBox(const orv::forms::PromptRecord& p) override {
    std::printf("  unexpected message: %s\n", qPrintable(p.text));
    return orv::forms::vbOK;
  }
  std::optional<QString> inputBox(const orv::forms::PromptRecord&) override { return std::nullopt; }
  QString saveFileName(const orv::forms::PromptRecord&) override { return {}; }
  QString openFileName(const orv::forms::PromptRecord&) override { return {}; }
  bool choosePrinter(const orv::forms::PromptRecord&, QPrinter&) override { return false; }
};

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  orv::db::Connection& c = db.conn();
  QElapsedTimer load;
  load.start();
  const QStringList codes = fillPayees(c);
  std::printf("\n%s: %d payees loaded in %.1f s\n", engineName, kPayees, load.elapsed() / 1000.0);
  orv::db::setDBConnection(&c);
  orv::app::Parameters().LoadParameters();
  if (!c.isPostgres()) plans(c);

  QRandomGenerator rng(7);
  // A code as a user types it: lower case, a trailing blank.
  auto someCode = [&] { return codes[rng.bounded(kPayees)].toLower() + u' '; };
  QList<double> search, validate;
  int found = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const QString code = someCode();
    orv::masters::clsVendor v;
    QElapsedTimer t;
    t.start();
    v.Search(code);
    search << t.nsecsElapsed() / 1e6;
    found += v.Found() ? 1 : 0;
    t.restart();
    const bool ok = v.Validate(code, QString());
    validate << t.nsecsElapsed() / 1e6;
    found += ok ? 1 : 0;
  }
  report("clsVendor::Search, exact code in lower case", search);
  // The same exact statement without the procedure call's transaction.
  QList<double> statement;
  for (int i = 0; i < kRepeats; ++i) {
    const QString code = someCode().trimmed();
    QElapsedTimer t;
    t.start();
    c.OpenRecordset(QStringLiteral("SELECT * FROM VEND WHERE VendorID = ?"), Params{code});
    statement << t.nsecsElapsed() / 1e6;
  }
  report("the exact statement alone (no procedure transaction)", statement);
  report("clsVendor::Validate, exact code in lower case", validate);
  std::printf("  found %d of %d\n", found, 2 * kRepeats);

  PickTimes pick;
  const QStringList prefixes{"mar", "sal", "tob", "gor", "nip", "kez", "vim", "cad", "rob", "lum"};
  for (int round = 0; round < 3; ++round)
    for (const QString& p : prefixes) validatePrefix(p, pick);
  report("clsVendor::Validate, three letters, until the pick list is filled", pick.opened);
  report("one keystroke in the payee pick list", pick.keystroke);
  std::printf("  up to %d payees listed\n", pick.rows);
  if (c.isPostgres()) indexScans(c);
  orv::db::setDBConnection(nullptr);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Silent silent;
  orv::forms::setPromptService(&silent);
  for (const char* engine : {"sqlite", "postgres"}) runEngine(engine);
  orv::forms::setPromptService(nullptr);
  return 0;
}
