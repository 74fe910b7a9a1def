// The bank reconciliation over one account with 24 months of 20,000 checks
// and 5,000 deposits each (the last month 2,000 checks and 500 deposits not
// cleared, 1 % of the older checks outstanding), every month before the
// last closed to the ledger: the last month's reconciliation built
// (Refresh), 5,000 checks cleared by number one transaction each, the other
// transactions' list of the clearing window and a save of 5,000 changes, and
// the outstanding checks' schedule. On SQLite and, when ORVANTA_TEST_PG names
// a server, on PostgreSQL. Run by hand; see bench/README.md.
// ORV_BENCH_MONTHS (months of history: 24, 60, 120) and ORV_BENCH_CHECKS
// (checks a month) size it; ORV_BENCH_OPEN_MONTHS, the months left open at
// the end (1: the last alone).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "BenchEngines.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/CheckClearing.h"
#include "bank/data/BankRecon.h"
#include "bank/clsBankRecon.h"
#include "bank/recon/frmCheckClear.h"
#include "bank/recon/frmChkClear_2.h"
#include "database/BankLines.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

namespace {

using orv::Currency;
using orv::db::Params;

int benchEnv(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}
const int kMonths = benchEnv("ORV_BENCH_MONTHS", 24);
const int kChecks = benchEnv("ORV_BENCH_CHECKS", 20000);  // a month's; deposits a quarter of it
const int kOpenMonths = std::max(1, benchEnv("ORV_BENCH_OPEN_MONTHS", 1));
const QDate kLastMonth(2026, 3, 1);

QString benchCheckNo(int month, int i) { return QStringLiteral("%1%2").arg(month + 10).arg(i, 6, 10, QLatin1Char('0')); }

// Set-based: a month's rows are made in one statement a table from the
// numbers 0..n-1 and the month's days (date, cleared three and two days on,
// at most the month's end), so the full size fills in minutes on both
// engines. Every check is released (an official receipt on its date).
void benchFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                           " VALUES (2, 'METROBANK', '1022', 'A', '', 1)"));
  // The accounts the documents' two sides name, so that their months close.
  for (const char* account : {"1022", "2010", "1110"})
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), Params{QString::fromLatin1(account)}).isValid())
      c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept) VALUES (?, ?, 'AS', '')"),
                Params{QString::fromLatin1(account), QStringLiteral("Bench account %1").arg(QLatin1String(account))});
  orv::bench::makeNumbers(c, kChecks);
  c.Execute(QStringLiteral("CREATE TEMP TABLE BenchDays (d bigint, Dt %1, Cleared3 %1, Cleared2 %1)")
                .arg(c.isPostgres() ? QStringLiteral("date") : QStringLiteral("text")));
  orv::db::Statement day(c, QStringLiteral("INSERT INTO BenchDays (d, Dt, Cleared3, Cleared2) VALUES (?, ?, ?, ?)"));
  // A month's rows: N numbers the month's checks (i), D its day.
  const QString from = QStringLiteral(" FROM BenchNumbers N JOIN BenchDays D ON D.d = N.i % %1 WHERE N.i < %2");
  const QString cv = QStringLiteral("'C' || CAST(? AS text) || '-' || CAST(N.i AS text)");
  const QString checkNo = QStringLiteral("CAST(%1 + N.i AS text)");
  const QString amount = QStringLiteral("(1000 + N.i % 97) * 10000");
  for (int m = 0; m < kMonths; ++m) {
    const QDate first = kLastMonth.addMonths(m - kMonths + 1);
    const bool last = m == kMonths - 1;
    const QString period = first.toString(QStringLiteral("yyyyMM"));
    const int days = first.daysInMonth();
    const QDate end = first.addDays(days - 1);
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"), Params{period}).isValid())
      c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                Params{period, first, end});
    c.Execute(QStringLiteral("DELETE FROM BenchDays"));
    for (int d = 0; d < days; ++d)
      day.Execute(Params{d, first.addDays(d), std::min(first.addDays(d + 3), end), std::min(first.addDays(d + 2), end)});
    const QString checks = from.arg(days).arg(kChecks);
    const qint64 numberBase = qint64(m + 10) * 1000000;
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, Payee, Period, BankID, Cancelled, Posted)"
                             " SELECT %1, D.Dt, %2, 'Bench payment', 'PAYEE', CAST(? AS text), 2, 0, 1")
                      .arg(cv, amount) + checks,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted,"
                             " Cancelled) SELECT %1, 1, '1022', 'Metrobank', 0, %2, CAST(? AS text), 1, 0")
                      .arg(cv, amount) + checks,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted,"
                             " Cancelled) SELECT %1, 2, '2010', 'Payable', %2, 0, CAST(? AS text), 1, 0")
                      .arg(cv, amount) + checks,
              Params{period, period});
    // Outstanding: a tenth of the last month's checks, 1 % of the others.
    c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                             " Date_Prepared, Posted, Cancelled, Released, Transfer, Date_Transfer, Date_Cleared)"
                             " SELECT %1, '1022', %2, D.Dt, 'PAYEE', %3, 2, CAST(? AS text), D.Dt, 1, 0, 1, 'A', D.Dt,"
                             " CASE WHEN N.i % %4 = 0 THEN NULL ELSE D.Cleared3 END")
                      .arg(cv, checkNo.arg(numberBase), amount)
                      .arg(last ? 10 : 100) + checks,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby)"
                             " SELECT %1, %2, 2, 'OR' || CAST(%2 AS text), D.Dt, 'PAYEE'")
                      .arg(cv, checkNo.arg(numberBase)) + checks,
              Params{period});
    // Deposits, a quarter as many: a posted CR batch each, cleared but a
    // tenth of the last month's.
    const QString deposits = from.arg(days).arg(kChecks / 4);
    const QString batch = QStringLiteral("'D' || CAST(? AS text) || '-' || CAST(N.i AS text)");
    c.Execute(QStringLiteral("INSERT INTO CRB (Batch, BatchDate, Period, Particular, Posted)"
                             " SELECT %1, D.Dt, CAST(? AS text), 'Bench deposit', 1").arg(batch) + deposits,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO CRBDT (Batch, SeqNo, Code, Description, Debit, Credit, Period)"
                             " SELECT %1, 1, '1022', 'Deposit', (4000 + N.i % 89) * 10000, 0, CAST(? AS text)")
                      .arg(batch) + deposits,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO CRBDT (Batch, SeqNo, Code, Description, Debit, Credit, Period)"
                             " SELECT %1, 2, '1110', 'Cash on hand', 0, (4000 + N.i % 89) * 10000, CAST(? AS text)")
                      .arg(batch) + deposits,
              Params{period, period});
    c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared)"
                             " SELECT 'CR', %1, 1, D.Cleared2").arg(batch) + deposits +
                  (last ? QStringLiteral(" AND N.i % 10 <> 0") : QString()),
              Params{period});
  }
  c.Execute(QStringLiteral("DROP TABLE BenchDays"));
  c.Execute(QStringLiteral("DROP TABLE BenchNumbers"));
  // The rows were made as data: the clearing rows of the bank's lines as
  // the schema step adds them to an existing ledger (the writers of lines
  // add them as they write).
  QElapsedTimer rows;
  rows.start();
  orv::database::noteAccountBankLines(c, QStringLiteral("1022"));
  std::printf("  clearing rows of the bank's lines added in %.1f s\n", rows.nsecsElapsed() / 1e9);
  tx.commit();
  // The history closed to the ledger month by month, as the accountants
  // close it; the last kOpenMonths months stay open.
  QElapsedTimer closing;
  closing.start();
  int closed = 0;
  for (int m = 0; m < kMonths - kOpenMonths; ++m, ++closed) {
    const QString period = kLastMonth.addMonths(m - kMonths + 1).toString(QStringLiteral("yyyyMM"));
    c.Call(QStringLiteral("sp_PostCDBtoGL"), {period, QStringLiteral("E0001")});
    c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QStringLiteral("CR"), QStringLiteral("E0001")});
  }
  std::printf("  %d months closed (CD and CR) in %.1f s\n", closed, closing.nsecsElapsed() / 1e9);
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

double benchPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void benchReport(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, p99 %.1f ms\n", what, benchPercentile(ms, 0.5), benchPercentile(ms, 0.99));
}

// Processor time, in seconds: this program's, and (PostgreSQL) the server
// process of its connection's, read from /proc (the same machine). Less
// moved by the other work on a shared machine than the wall clock.
struct BenchCpu {
  double own = 0, server = 0;
  quint64 statements = 0;
};

BenchCpu benchCpu(orv::db::Connection& c, qint64 serverPid) {
  BenchCpu t;
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  t.own = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
  t.statements = c.StatementsSent();
  if (serverPid > 0) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(serverPid));
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray line = f.readAll();
      // The fields after the command's closing parenthesis; utime and
      // stime are the 14th and 15th of the line.
      const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
      if (fields.size() > 12)
        t.server = double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
  }
  return t;
}

void benchCpuReport(const char* what, const BenchCpu& from, const BenchCpu& to, qsizetype checks) {
  std::printf("  %s: processor %.2f s here, %.2f s in the server; %.1f statements a check\n", what, to.own - from.own,
              to.server - from.server, double(to.statements - from.statements) / double(std::max<qsizetype>(checks, 1)));
}

void benchEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::UserCode = QStringLiteral("E0001");
  orv::app::Parameters().LoadParameters();
  QElapsedTimer load;
  load.start();
  benchFill(c);
  std::printf("\n%s: %d months of %d checks and %d deposits loaded in %.1f s\n", engineName, kMonths, kChecks,
              kChecks / 4, load.nsecsElapsed() / 1e9);
  // ORV_BENCH_HOLD: the filled database is kept open for a look (psql or
  // sqlite3) until a line is read from the standard input.
  if (qEnvironmentVariableIsSet("ORV_BENCH_HOLD")) {
    std::printf("  holding %s; press Enter to go on\n", qPrintable(db.info().describe()));
    std::fflush(stdout);
    std::getchar();
  }
  // ORV_BENCH_JIT=off: PostgreSQL's just-in-time compilation off for the
  // session (the server's default is on), to see its part in the times.
  if (c.isPostgres() && qEnvironmentVariable("ORV_BENCH_JIT") == QLatin1String("off"))
    c.Execute(QStringLiteral("SET jit = off"));
  orv::bench::logSlowPlans(c);
  const QString period = kLastMonth.toString(QStringLiteral("yyyyMM"));
  const QDate monthEnd = kLastMonth.addMonths(1).addDays(-1);

  // ORV_BENCH_CHECKS_ONLY: only the 5,000 checks cleared (services, then
  // the window), e.g. under a profiler.
  const bool checksOnly = qEnvironmentVariableIsSet("ORV_BENCH_CHECKS_ONLY");
  QList<double> builds;
  for (int i = 0; i < (checksOnly ? 0 : 7); ++i) {
    QElapsedTimer t;
    t.start();
    orv::bank::clsBankRecon r;
    r.Refresh(QStringLiteral("1022"), period);
    builds << t.nsecsElapsed() / 1e6;
    if (i == 0)
      std::printf("  (book %s, outstanding %s, in transit %s)\n", qPrintable(r.BalancePerBook.toString()),
                  qPrintable(r.OutstandingCheck.toString()), qPrintable(r.DepositInTransit.toString()));
  }
  if (!checksOnly) benchReport("reconciliation built (Refresh)", builds);

  // The two figures that read the clearing rows, and the same lists read
  // from the account's whole history of lines as they were before.
  QList<double> fromRows, fromHistory;
  for (int i = 0; i < (checksOnly ? 0 : 5); ++i) {
    QElapsedTimer t;
    t.start();
    const Currency now = orv::bank::recon::total(c, orv::bank::recon::otherOutstanding(c, QStringLiteral("1022"), monthEnd)) +
                         orv::bank::recon::total(c, orv::bank::recon::depositsInTransit(c, QStringLiteral("1022"), monthEnd));
    fromRows << t.nsecsElapsed() / 1e6;
    t.start();
    Currency before;
    for (const char* side : {"Credit - Debit", "Debit - Credit"})
      before = before + Currency::fromVariant(
                            c.Scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM vwBankTransactions WHERE Acct = ?"
                                                    " AND DocSource <> 'CHECK' AND %1 > 0 AND DocDate <= ?"
                                                    " AND (Date_Cleared IS NULL OR Date_Cleared > ?)")
                                         .arg(QLatin1String(side)),
                                     Params{QStringLiteral("1022"), monthEnd, monthEnd}),
                            true);
    fromHistory << t.nsecsElapsed() / 1e6;
    if (i == 0 && now != before)
      std::printf("  the open items differ: %s from the rows, %s from the history\n", qPrintable(now.toString()),
                  qPrintable(before.toString()));
  }
  if (!checksOnly) {
    benchReport("other outstanding and in transit, from the clearing rows", fromRows);
    benchReport("the same from the whole history (as before)", fromHistory);
  }
  // ORV_BENCH_MONTH_ONLY: stop after the month's figures.
  if (qEnvironmentVariableIsSet("ORV_BENCH_MONTH_ONLY")) {
    orv::db::setDBConnection(nullptr);
    return;
  }

  QList<double> reports;
  int rows = 0;
  for (int i = 0; i < (checksOnly ? 0 : 5); ++i) {
    QElapsedTimer t;
    t.start();
    rows = c.Call(QStringLiteral("sp_Report_OutstandingChecks"), {period, QStringLiteral("1022"), QVariant()})
               .RecordCount();
    reports << t.nsecsElapsed() / 1e6;
  }
  if (!checksOnly) benchReport(qPrintable(QStringLiteral("outstanding checks' schedule rows (%1)").arg(rows)), reports);

  QList<double> lists;
  for (int i = 0; i < (checksOnly ? 0 : 5); ++i) {
    QElapsedTimer t;
    t.start();
    rows = c.OpenRecordset(
                QStringLiteral("SELECT Particular, DocDate, OrigDocNum, Credit, Debit, Date_Cleared, DocSource, DocNum,"
                               " SeqNo, BankID FROM vwBankTransactions WHERE Acct = ? AND (Date_Cleared IS NULL OR"
                               " Date_Cleared >= ?) AND DocSource <> 'CHECK' AND DocNum IS NOT NULL ORDER BY DocDate,"
                               " DocSource, OrigDocNum, SeqNo"),
                Params{QStringLiteral("1022"), kLastMonth})
               .RecordCount();
    lists << t.nsecsElapsed() / 1e6;
  }
  if (!checksOnly) benchReport(qPrintable(QStringLiteral("other transactions' list query (%1 rows)").arg(rows)), lists);
  // The same list as the clearing window reads it now (from the clearing rows).
  QList<double> windowLists;
  for (int i = 0; i < (checksOnly ? 0 : 5); ++i) {
    QElapsedTimer t;
    t.start();
    rows = orv::bank::recon::readClearingList(c, QStringLiteral("1022"), kLastMonth).RecordCount();
    windowLists << t.nsecsElapsed() / 1e6;
  }
  if (!checksOnly)
    benchReport(qPrintable(QStringLiteral("  the same from the clearing rows (%1 rows)").arg(rows)), windowLists);

  // 5,000 checks by number: the last month's outstanding ones, then older.
  QStringList numbers;
  for (int i = 0; i < kChecks && numbers.size() < 5000; i += 10) numbers << benchCheckNo(kMonths - 1, i);
  for (int m = kMonths - 2; m >= 0 && numbers.size() < 5000; --m)
    for (int i = 0; i < kChecks && numbers.size() < 5000; i += 100) numbers << benchCheckNo(m, i);
  // Through the services: the look-up, then the clearing (a transaction),
  // on the 1st of the next month so that the window's run below can find
  // them again.
  const QDate serviceDay = monthEnd.addDays(1);
  const qint64 serverPid = c.isPostgres() ? c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
  QList<double> lookups, clears;
  const BenchCpu servicesFrom = benchCpu(c, serverPid);
  QElapsedTimer all;
  all.start();
  int failed = 0;
  for (const QString& n : numbers) {
    QElapsedTimer t;
    t.start();
    try {
      const QVariant id = orv::bank::findCheck(c, 2, n);
      lookups << t.nsecsElapsed() / 1e6;
      t.start();
      orv::bank::clearCheck(c, id.toLongLong(), serviceDay, QVariant());
      clears << t.nsecsElapsed() / 1e6;
    } catch (const orv::AppError& e) {
      if (failed++ == 0) std::printf("  first refusal (%s): %s\n", qPrintable(n), qPrintable(e.description()));
    }
  }
  std::printf("  %lld checks cleared by number in %.2f s (%d refused)\n", static_cast<long long>(numbers.size()),
              all.nsecsElapsed() / 1e9, failed);
  benchCpuReport("  the services", servicesFrom, benchCpu(c, serverPid), numbers.size());
  benchReport("  the check looked up (findCheck)", lookups);
  benchReport("  the check cleared (clearCheck, one transaction)", clears);

  // The same checks through the window, as a user: the number typed, Enter,
  // F1, the "Update complete." box answered.
  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = NULL WHERE Date_Cleared = ?"), Params{serviceDay});
  {
    orv::test::ScriptedPrompts prompts;
    orv::test::ScriptedPrompts::Scope scope(prompts);
    auto& f = orv::forms::instance<orv::bank::frmCheckClear>();
    f.ClearingDate = monthEnd.toString(Qt::ISODate);
    f.BankID = QStringLiteral("2");
    f.AcctCode = QStringLiteral("1022");
    QList<double> driven, typed, lookedUp, cleared;
    QElapsedTimer windowAll;
    orv::test::whenModal([&](QWidget* w) {
      auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtCheckNo"));
      const BenchCpu windowFrom = benchCpu(c, serverPid);
      windowAll.start();
      for (const QString& n : numbers) {
        QElapsedTimer t;
        t.start();
        prompts.answer(orv::forms::vbOK);
        orv::test::typeInto(box, n);
        typed << t.nsecsElapsed() / 1e6;
        orv::test::pressEnter(box);
        QApplication::processEvents();
        lookedUp << t.nsecsElapsed() / 1e6 - typed.last();
        QTest::keyClick(w, Qt::Key_F1);
        QApplication::processEvents();
        driven << t.nsecsElapsed() / 1e6;
        cleared << driven.last() - typed.last() - lookedUp.last();
      }
      std::printf("  %lld checks cleared through the window in %.2f s\n", static_cast<long long>(numbers.size()),
                  windowAll.nsecsElapsed() / 1e9);
      benchCpuReport("  the window", windowFrom, benchCpu(c, serverPid), numbers.size());
      orv::test::click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    }, 60000);
    f.ShowModal();
    benchReport("  one check typed, looked up and cleared in the window", driven);
    benchReport("    of which the number typed", typed);
    benchReport("    Enter (the look-up shown)", lookedUp);
    benchReport("    F1 (cleared, \"Update complete.\" answered)", cleared);
    QStringList said = prompts.messages();
    const qsizetype done = said.removeAll(QStringLiteral("Update complete."));
    if (done != numbers.size())
      std::printf("  the window cleared %lld of %lld (first other message: %s)\n", static_cast<long long>(done),
                  static_cast<long long>(numbers.size()), qPrintable(said.value(0)));
  }
  if (checksOnly) {
    orv::db::setDBConnection(nullptr);
    return;
  }

  // The clearing window of the other transactions on the month's last day:
  // the list shown, then every uncleared row ticked and saved.
  {
    orv::test::ScriptedPrompts prompts;
    orv::test::ScriptedPrompts::Scope scope(prompts);
    auto& f = orv::forms::instance<orv::bank::frmChkClear_2>();
    QElapsedTimer t;
    t.start();
    f.ShowDialog(monthEnd.toString(Qt::ISODate), QStringLiteral("1022"));
    QApplication::processEvents();
    const double shown = t.nsecsElapsed() / 1e6;
    QWidget* w = f.window();
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwChecks"));
    int ticks = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      if (!item->text(orv::bank::frmChkClear_2::colCleared).isEmpty()) continue;
      item->setCheckState(orv::bank::frmChkClear_2::colTick, Qt::Checked);
      ++ticks;
    }
    const int rows = list->topLevelItemCount();
    prompts.answer(orv::forms::vbOK);
    t.start();
    orv::test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSave")));  // the window closes
    QApplication::processEvents();
    std::printf("  other transactions' window: list of %d rows shown in %.0f ms; %d ticks saved in %.2f s (%s)\n",
                rows, shown, ticks, t.nsecsElapsed() / 1e9,
                qPrintable(prompts.messages().value(0)));
  }

  // The outstanding checks' schedule laid out (every page).
  {
    QList<double> layouts;
    int pages = 0;
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer t;
      t.start();
      auto report = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReconOutstandingChecks.rpt"));
      report->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("Bench Hospital"));
      report->setParameterValue(QStringLiteral("HospitalAddress"), QStringLiteral("Manila"));
      report->setParameterValue(QStringLiteral("@Period"), period);
      report->setParameterValue(QStringLiteral("@GLBank"), QStringLiteral("1022"));
      report->setParameterValue(QStringLiteral("AccountName"), QStringLiteral("Cash in Bank - Metrobank"));
      report->setParameterValue(QStringLiteral("ReportRange"), QStringLiteral("Month Ending March 31, 2026"));
      report->setParameterValue(QStringLiteral("@PeriodDate"), QString());
      const orv::reports::Document doc = orv::reports::layoutReport(*report, c);
      pages = doc.pageCount();
      layouts << t.nsecsElapsed() / 1e6;
    }
    benchReport(qPrintable(QStringLiteral("ReconOutstandingChecks.rpt laid out (%1 pages)").arg(pages)), layouts);
  }

  // 5,000 changes of the other transactions: the last month's uncleared
  // deposits cleared, the rest of its deposits taken back.
  QList<orv::bank::TransactionClearing> changes;
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT DocNum, Date_Cleared FROM vwBankTransactions WHERE Acct = '1022' AND DocSource = 'CR'"
                     " AND Period = ? ORDER BY DocNum"),
      Params{period});
  for (const auto& r : rs.Rows()) {
    if (changes.size() >= 5000) break;
    const QVariant shown = r.value(1).isNull() ? QVariant() : QVariant(r.value(1).toDate());
    changes << orv::bank::TransactionClearing{QStringLiteral("CR"), r.value(0).toString(), 1, shown,
                                               shown.isNull() ? QVariant(monthEnd) : QVariant()};
  }
  QElapsedTimer save;
  save.start();
  orv::bank::saveTransactionClearings(c, changes);
  std::printf("  other transactions' save of %lld changes: %.2f s\n", static_cast<long long>(changes.size()),
              save.nsecsElapsed() / 1e9);
  std::fflush(stdout);
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::registerDataLibraries();
  // ORV_BENCH_ENGINE=sqlite|postgres runs one engine only.
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");
  for (const char* engine : {"sqlite", "postgres"})
    if (only.isEmpty() || only == QLatin1String(engine)) benchEngine(engine);
  return 0;
}
