// The payee pick list over 100,000 payees in the real VEND table, filled by
// sp_Search_Vend as the payee look-up opens it: the time from a keystroke in
// the search box to the refilled and repainted list, the box emptied, and
// the next page read as the list is scrolled. On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL; each engine twice: the list
// read a page at a time, and the procedure's whole list per keystroke (the
// pick list before it paged procedures). Run by hand; see bench/README.md.
// ORV_BENCH_ENGINE=sqlite|postgres runs one engine, ORV_BENCH_PAYEES sets
// the number of payees, ORV_BENCH_WHOLE=0 leaves out the whole-list runs,
// and ORV_BENCH_PLANS logs every statement's plan on PostgreSQL (the
// server log, auto_explain with its buffers; the times then mean nothing).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "BenchEngines.h"
#include "TestDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "ui/frmSearch.h"

using orv::db::Params;

namespace {

const int kPayees = orv::bench::envInt("ORV_BENCH_PAYEES", 100000);

// Names "<place> <trade> <kind> <number>": one letter lists up to 13,000
// names. Codes are a class letter and six digits, most of them V, so the
// letters D, C and A also match every payee of that class by its code.
void fillPayees(orv::db::Connection& c) {
  const QStringList first{"ACME",    "ALPHA",   "APEX",     "BAYANIHAN", "BENGUET", "CEBU",    "CENTRAL", "DAVAO",
                          "DELTA",   "EASTERN", "GLOBAL",   "GOLDEN",    "ILOCOS",  "LUZON",   "MABUHAY", "MANILA",
                          "MERCURY", "METRO",   "MINDANAO", "NORTHERN",  "ORIENT",  "PACIFIC", "PHIL",    "PRIME",
                          "QUEZON",  "RIZAL",   "ROYAL",    "SAN JOSE",  "SANTA",   "SOUTHERN","STAR",    "SUMMIT",
                          "TRIUMPH", "UNITED",  "VISAYAS",  "WESTERN",   "ZAMBALES","ZENITH"};
  const QStringList second{"MEDICAL", "DRUG",    "SURGICAL", "LABORATORY", "PHARMA", "HEALTH", "DIAGNOSTIC",
                           "OXYGEN",  "OFFICE",  "TRADING",  "ENTERPRISES", "FOODS", "LINEN",  "ELECTRIC"};
  const QStringList kind{"SUPPLY", "CORP.", "INC.", "CO.", "DISTRIBUTORS", "SERVICES"};
  const char* classes = "VVVVVVDCA";
  QRandomGenerator rng(20260315);
  orv::db::Transaction tx(c);
  orv::db::Statement insert(c, QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, Active) VALUES (?, ?, ?, ?, ?)"));
  for (int i = 0; i < kPayees; ++i) {
    const QString name = QStringLiteral("%1 %2 %3 %4")
                             .arg(first[rng.bounded(int(first.size()))], second[rng.bounded(int(second.size()))],
                                  kind[rng.bounded(int(kind.size()))])
                             .arg(i, 5, 10, QLatin1Char('0'));
    const QChar cls = QLatin1Char(classes[rng.bounded(9)]);
    insert.Execute(Params{QStringLiteral("%1%2").arg(cls).arg(i, 6, 10, QLatin1Char('0')), name,
                          cls == u'V' ? QString() : QString(cls), QStringLiteral("%1-000").arg(100000000 + i),
                          i % 50 != 0});
  }
  tx.commit();
  if (!c.isPostgres()) {
    c.Execute(QStringLiteral("ANALYZE"));
    return;
  }
  // As autovacuum leaves a table that has settled: its visibility map set,
  // so that a scan may read an index alone. A vacuum marks no page while
  // another transaction may still not see the rows (the test database's
  // next copy being made), so it runs again until every page is marked.
  c.Execute(QStringLiteral("VACUUM ANALYZE VEND"));
  const QString unmarked = QStringLiteral("SELECT relpages - relallvisible FROM pg_class WHERE relname = 'vend'");
  for (int i = 0; i < 30 && c.Scalar(unmarked).toInt() > 0; ++i) {
    QThread::msleep(500);
    c.Execute(QStringLiteral("VACUUM VEND"));
  }
  std::printf("  VEND: %d pages not all-visible after vacuum\n", c.Scalar(unmarked).toInt());
}

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}
double worst(const QList<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }

double since(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Types into the open pick list and times it.
void typeAndTime(orv::ui::frmSearch& f, const char* label) {
  auto* box = f.control<QLineEdit>(QStringLiteral("txtSearchStr"));
  auto* list = f.control<QTableView>(QStringLiteral("grdDispWindow"));
  auto* total = f.control<QLabel>(QStringLiteral("lblTotal"));
  QList<double> byLength[4];
  qint64 most[4] = {0, 0, 0, 0};
  int shown[4] = {0, 0, 0, 0};
  const QStringList words{"MER", "SAN", "PAC", "GOL", "UNI", "CEB", "ZEN", "ROY", "DAV", "BEN"};
  for (int round = 0; round < 3; ++round)
    for (const QString& w : words) {
      box->clear();
      for (int i = 1; i <= w.size(); ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClicks(box, w.mid(i - 1, 1));
        QCoreApplication::processEvents();  // the repaint
        byLength[i] << since(t);
        most[i] = std::max(most[i], total->text().toLongLong());
        shown[i] = std::max(shown[i], int(list->model()->rowCount()));
      }
    }
  std::printf("  %s\n", label);
  for (int n = 1; n <= 3; ++n)
    std::printf("    %d letter(s): median %6.1f ms, worst %6.1f ms; up to %lld payees counted, %d rows read\n", n,
                median(byLength[n]), worst(byLength[n]), static_cast<long long>(most[n]), shown[n]);

  // The box emptied: every active payee.
  QList<double> emptied, scrolled;
  for (int i = 0; i < 7; ++i) {
    box->setText(QStringLiteral("M"));
    QElapsedTimer t;
    t.start();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    emptied << since(t);
  }
  std::printf("    box emptied: median %6.1f ms, worst %6.1f ms; %s payees counted, %d rows read\n", median(emptied),
              worst(emptied), qPrintable(total->text()), int(list->model()->rowCount()));
  // Scrolling down: each Ctrl+End reads the next page.
  list->setFocus();
  for (int i = 0; i < 30 && list->model()->canFetchMore({}); ++i) {
    QElapsedTimer t;
    t.start();
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    scrolled << since(t);
  }
  if (!scrolled.isEmpty())
    std::printf("    next page on scrolling: median %6.1f ms, worst %6.1f ms (%lld pages, %d rows shown)\n",
                median(scrolled), worst(scrolled), static_cast<long long>(scrolled.size()),
                int(list->model()->rowCount()));
}

void runEngine(const char* engineName) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  QElapsedTimer load;
  load.start();
  fillPayees(db.conn());
  std::printf("\n%s: %d payees loaded in %.1f s\n", engineName, kPayees, load.elapsed() / 1000.0);
  if (db.conn().isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_PLANS")) {
    db.conn().Execute(QStringLiteral("LOAD 'auto_explain'"));
    db.conn().Execute(QStringLiteral("SET auto_explain.log_min_duration = 0"));
    db.conn().Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
    db.conn().Execute(QStringLiteral("SET auto_explain.log_buffers = on"));
  }

  const QString name = QStringLiteral("sp_Search_Vend");
  const orv::db::Procedure search = *orv::db::ProcedureRegistry::find(name);
  const orv::db::ListingProcedure listing = *orv::db::ProcedureRegistry::findListing(name);
  for (const bool paged : {true, false}) {
    if (!paged && orv::bench::envInt("ORV_BENCH_WHOLE", 1) == 0) break;
    // Registered again without its listing statement, the procedure fills
    // the pick list whole, as before the list paged procedures.
    orv::db::ProcedureRegistry::add(name, search);
    if (paged) orv::db::ProcedureRegistry::addListing(name, listing);
    orv::ui::frmSearchVend f;
    f.setConnection(&db.conn());
    f.SearchCaption(QStringLiteral("Vendors"));
    f.Criteria(QStringLiteral("ZZZ"));
    f.QueryCall(QStringLiteral("sp_Search_Vend"), {QStringLiteral("0"), orv::ui::frmSearch::SearchText(), QString()});
    f.Show();  // without waiting, so the benchmark can type
    if (!f.window() || !QTest::qWaitForWindowExposed(f.window())) std::printf("  (window not exposed)\n");
    typeAndTime(f, paged ? "read a page at a time" : "the whole list per keystroke");
    f.Unload();
  }
  orv::db::ProcedureRegistry::addListing(name, listing);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return orv::bench::runEngines(argc, argv, runEngine); }
