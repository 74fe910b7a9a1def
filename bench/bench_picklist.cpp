// The pick list over 100,000 payees: time from a keystroke in the search box
// to the refilled (and repainted) list, on SQLite and, when ORVANTA_TEST_PG
// names a server, on PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "ui/frmSearch.h"

using orv::db::Params;

namespace {

constexpr int kPayees = 100000;

const QString kQuery = QStringLiteral(
    "SELECT Company AS Description, VendorID AS Code FROM BenchPayee WHERE Company LIKE '##%' ORDER BY Company");

// Names shaped like a hospital's payees: a word, a second word, a kind.
void fillPayees(orv::db::Connection& c) {
  const QStringList first{"ACME",    "ALPHA",   "APEX",     "BAYANIHAN", "BENGUET", "CEBU",    "CENTRAL", "DAVAO",
                          "DELTA",   "EASTERN", "GLOBAL",   "GOLDEN",    "ILOCOS",  "LUZON",   "MABUHAY", "MANILA",
                          "MERCURY", "METRO",   "MINDANAO", "NORTHERN",  "ORIENT",  "PACIFIC", "PHIL",    "PRIME",
                          "QUEZON",  "RIZAL",   "ROYAL",    "SAN JOSE",  "SANTA",   "SOUTHERN","STAR",    "SUMMIT",
                          "TRIUMPH", "UNITED",  "VISAYAS",  "WESTERN",   "ZAMBALES","ZENITH"};
  const QStringList second{"MEDICAL", "DRUG",    "SURGICAL", "LABORATORY", "PHARMA", "HEALTH", "DIAGNOSTIC",
                           "OXYGEN",  "OFFICE",  "TRADING",  "ENTERPRISES", "FOODS", "LINEN",  "ELECTRIC"};
  const QStringList kind{"SUPPLY", "CORP.", "INC.", "CO.", "DISTRIBUTORS", "SERVICES"};
  // Declared as a subsystem's schema step declares it: the searched column has
  // its prefix index (on SQLite the plain index of the NOCASE column; on
  // PostgreSQL a pattern index of the folded text, and the plain index too
  // for ordering by the column).
  const orv::schema::Table table = orv::schema::table(
      QStringLiteral("BenchPayee"), "VendorID code!\nCompany text",
      c.isPostgres() ? "PK(VendorID)\nPX(Company)\nIX(Company)" : "PK(VendorID)\nPX(Company)");
  const QStringList ddl = orv::schema::createTableSql(table, c.engine());
  c.Execute(ddl.first());
  QRandomGenerator rng(20260315);
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO BenchPayee (VendorID, Company) VALUES (?, ?)"));
  for (int i = 0; i < kPayees; ++i) {
    const QString name = QStringLiteral("%1 %2 %3 %4")
                             .arg(first[rng.bounded(int(first.size()))], second[rng.bounded(int(second.size()))],
                                  kind[rng.bounded(int(kind.size()))])
                             .arg(i, 5, 10, QLatin1Char('0'));
    insert.Execute(Params{QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')), name});
  }
  tx.commit();
  for (const QString& sql : ddl.mid(1)) c.Execute(sql);
  c.Execute(c.isPostgres() ? QStringLiteral("ANALYZE BenchPayee") : QStringLiteral("ANALYZE"));
}

// SQLite's plan for the statement as the pick list runs it.
QString plan(orv::db::Connection& c, const QString& query, const QString& text) {
  const auto b = orv::ui::frmSearch::bindSearchText(query, text);
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + b.sql, b.params);
  QStringList lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail"));
  return lines.join(QStringLiteral(" / "));
}

// PostgreSQL will not prepare an EXPLAIN: its statistics tell which index the
// look-ups walked instead.
QString indexScans(orv::db::Connection& c) {
  QThread::msleep(1100);  // pending statistics are flushed at most once a second
  c.Execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT indexrelname, idx_scan FROM pg_stat_user_indexes WHERE relname = 'benchpayee' ORDER BY indexrelname"));
  QStringList lines;
  for (; !rs.Eof(); rs.MoveNext()) lines << QStringLiteral("%1 %2 scans").arg(rs.Text(0), rs.Text(1));
  return lines.join(QStringLiteral(", "));
}

struct Sample {
  QString typed;
  int rows;
  double ms;
};

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

void runEngine(const char* engineName, const QString& query, const QString& label) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  QElapsedTimer load;
  load.start();
  fillPayees(db.conn());
  std::printf("\n%s, %s: %d payees loaded in %.1f s\n", engineName, qPrintable(label), kPayees,
              load.elapsed() / 1000.0);
  std::printf("  %s\n", qPrintable(query));
  if (!db.conn().isPostgres())
    std::printf("  plan for 'ME%%': %s\n", qPrintable(plan(db.conn(), query, QStringLiteral("ME"))));

  orv::ui::frmSearch f;
  f.setConnection(&db.conn());
  f.SearchCaption(QStringLiteral("Payees"));
  f.Criteria(QStringLiteral("ZZZ"));
  f.Query(query);
  f.Show();  // without waiting, so the benchmark can type
  if (!f.window() || !QTest::qWaitForWindowExposed(f.window())) std::printf("  (window not exposed)\n");
  auto* box = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
  auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));

  QList<Sample> samples;
  auto key = [&](Qt::Key k, const QString& shown) {
    QElapsedTimer t;
    t.start();
    if (k == Qt::Key_unknown) QTest::keyClicks(box, shown.right(1));
    else QTest::keyClick(box, k);
    QCoreApplication::processEvents();  // the repaint
    samples << Sample{box->text(), list->model()->rowCount(), t.nsecsElapsed() / 1e6};
  };
  const QStringList words{"MER", "SAN", "PAC", "GOL", "UNI", "CEB", "ZEN", "ROY", "DAV", "BEN"};
  for (int round = 0; round < 3; ++round)
    for (const QString& w : words) {
      box->clear();
      for (int i = 1; i <= w.size(); ++i) key(Qt::Key_unknown, w.left(i));
      key(Qt::Key_Backspace, QString());
    }
  QList<double> byLength[4];
  int rowsByLength[4] = {0, 0, 0, 0};
  for (const Sample& s : samples) {
    const int n = int(qMin<qsizetype>(s.typed.size(), 3));
    byLength[n] << s.ms;
    rowsByLength[n] = qMax(rowsByLength[n], s.rows);
  }
  for (int n = 1; n <= 3; ++n)
    std::printf("  %d letter(s) typed: median %.1f ms, worst %.1f ms, up to %d rows listed (%lld keystrokes)\n", n,
                median(byLength[n]), *std::max_element(byLength[n].begin(), byLength[n].end()), rowsByLength[n],
                static_cast<long long>(byLength[n].size()));

  // The whole list: the box emptied with Backspace.
  box->setText(QStringLiteral("M"));
  QElapsedTimer all;
  all.start();
  QTest::keyClick(box, Qt::Key_Backspace);
  QCoreApplication::processEvents();
  std::printf("  search box emptied (every payee listed): %.1f ms, %d rows\n", all.nsecsElapsed() / 1e6,
              list->model()->rowCount());
  f.Unload();
  if (db.conn().isPostgres()) std::printf("  index use: %s\n", qPrintable(indexScans(db.conn())));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The search written with Dialect::startsWith, which each engine's prefix
  // index serves; then, to compare, as the master-file look-ups write it and
  // in the folded form of Dialect::likeInsensitive.
  auto query = [](const QString& condition) {
    return QStringLiteral("SELECT Company AS Description, VendorID AS Code FROM BenchPayee WHERE %1 ORDER BY Company")
        .arg(condition);
  };
  const QString company = QStringLiteral("Company"), typed = QStringLiteral("'##%'");
  for (const char* engine : {"sqlite", "postgres"}) {
    const orv::db::Dialect dialect(QLatin1String(engine) == QLatin1String("postgres") ? orv::db::Engine::PostgreSQL
                                                                                      : orv::db::Engine::SQLite);
    runEngine(engine, query(dialect.startsWith(company, typed)), QStringLiteral("Dialect::startsWith"));
    runEngine(engine, kQuery, QStringLiteral("Company LIKE '##%'"));
    runEngine(engine, query(dialect.likeInsensitive(company, typed)), QStringLiteral("Dialect::likeInsensitive"));
  }
  return 0;
}
