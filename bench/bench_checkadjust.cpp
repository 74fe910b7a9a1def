// The checks after issue over 1,000,000 checks of 20 banks, each with its
// check voucher (four lines) paying one payables voucher, 2 % of them
// outstanding: the list of a bank's checks to void or stale ("&Load" to the
// painted list), the void of a check whose CV has 50 lines (Post to commit),
// a receipt save of 500 ticks, a stale and a cancellation. On SQLite and,
// when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md. ORV_BENCH_CHECKS scales it down.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/CheckRelease.h"
#include "disbursements/checks/Register.h"
#include "disbursements/checks/frmListStaledChecks.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "BenchEngines.h"

namespace {

using orv::Currency;
using orv::db::Params;

// Read once, before main runs. It also sets the size of the later steps: each bank has about one
// outstanding check for every 1,000 checks here.
const int kChecks = qEnvironmentVariableIsSet("ORV_BENCH_CHECKS") ? qEnvironmentVariableIntValue("ORV_BENCH_CHECKS")
                                                                   : 1000000;
constexpr int kBanks = 20;
constexpr int kFirstBank = 101;

// Set-based: every table's rows in one statement from the numbers 0..n-1 and
// 400 check dates before the bench's today.
void checksFill(orv::db::Connection& c) {
  // One statement a table: longer than the program's statement limit.
  if (c.isPostgres()) c.Execute(QStringLiteral("SET statement_timeout = 0"));
  orv::db::Transaction tx(c);
  for (int b = 0; b < kBanks; ++b)
    c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                             " VALUES (?, ?, '1021', 'A', '', 1)"),
              Params{kFirstBank + b, QStringLiteral("BENCH %1").arg(b + 1)});
  // The numbers 0 to kChecks - 1 drive the big inserts below, so that row i of one table belongs
  // with row i of the others: CV K7 pays voucher B7 with check 7.
  c.Execute(QStringLiteral("CREATE TEMP TABLE BenchNumbers (i bigint)"));
  c.Execute(QStringLiteral("INSERT INTO BenchNumbers (i) WITH RECURSIVE N(i) AS (SELECT 0 UNION ALL SELECT i + 1"
                           " FROM N WHERE i < %1) SELECT i FROM N").arg(kChecks - 1));
  // SQLite keeps dates as text, while PostgreSQL does not put a text column into a date column
  // without a cast, so the type goes by engine.
  c.Execute(QStringLiteral("CREATE TEMP TABLE BenchDays (d bigint, Dt %1)")
                .arg(c.isPostgres() ? QStringLiteral("date") : QStringLiteral("text")));
  orv::db::Statement day(c, QStringLiteral("INSERT INTO BenchDays (d, Dt) VALUES (?, ?)"));
  // Day 0 is March 10, 2026, two days before the date benchEngine sets as today, and day 399 is
  // February 4, 2025.
  for (int d = 0; d < 400; ++d) day.Execute(Params{d, QDate(2026, 3, 10).addDays(-d)});
  // Each number meets exactly one day, d running from 0 to 399, so the join neither drops nor
  // doubles a row.
  const QString from = QStringLiteral(" FROM BenchNumbers N JOIN BenchDays D ON D.d = N.i % 400");
  // Built from N.i alone, so that the voucher, the CV, its lines and the check agree on the amount
  // without a look-up between tables: i 100 gives (1000 + 3) * 10000 = 10,030,000.
  const QString amount = QStringLiteral("(1000 + N.i % 97) * 10000");
  // The K marks the CVs of this load; benchEngine later picks them by LIKE 'K%', apart from the L
  // numbers of addLongCheckVoucher.
  const QString cv = QStringLiteral("'K' || CAST(N.i AS text)");
  const QString voucher = QStringLiteral("'B' || CAST(N.i AS text)");
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Payee, Period, Acct, Trade, Posted,"
                           " Cancelled, Paid, RowVersion) SELECT %1, 'S0002', D.Dt, %2, 'PAYEE', '202603', '2010',"
                           " 1, 0, 0, 0, 1")
                .arg(voucher, amount) + from);
  // The bank is 101 + i % 20, the same expression as in CHECKS below, so that a CV and its check
  // name the same bank: i 45 gives 106.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled,"
                           " Posted, RowVersion) SELECT %1, D.Dt, %2, 'Bench payment', 'S0002', 'PAYEE', '202603',"
                           " %3 + N.i % %4, 0, 0, 1")
                .arg(cv, amount)
                .arg(kFirstBank)
                .arg(kBanks) + from);
  // The payable and an expense debited, the withholding and the bank
  // credited ("A" the check's amount).
  const char* lines[][4] = {{"1", "2010", "A", "0"}, {"2", "6150", "100000", "0"}, {"3", "2031", "0", "100000"},
                            {"4", "1021", "0", "A"}};
  // Puts the amount expression where a line says "A" and the figure itself otherwise. Debits and
  // credits both come to A + 100000, so each CV balances.
  const auto value = [&](const char* v) { return qstrcmp(v, "A") == 0 ? amount : QString::fromLatin1(v); };
  for (const auto& l : lines)
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted,"
                             " Cancelled) SELECT %1, %2, '%3', 'Line', %4, %5, '202603', 0, 0")
                  .arg(cv, QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), value(l[2]), value(l[3])) +
              from);
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT)"
                           " SELECT %1, 'CD', 1, %2, %3, '2010'")
                .arg(cv, voucher, amount) + from);
  // N.i / 20 numbers the checks within a bank, and one in fifty of those gets no cleared date: i 0
  // to 19, 1000 to 1019 and so on. A million checks leave 1,000 outstanding at each bank.
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                           " Date_Prepared, Posted, Cancelled, Released, Date_Cleared)"
                           " SELECT %1, '1021', CAST(N.i AS text), D.Dt, 'PAYEE', %2, %3 + N.i % %4, '202603', D.Dt,"
                           " 0, 0, 0, CASE WHEN (N.i / %4) % 50 = 0 THEN NULL ELSE D.Dt END")
                .arg(cv, amount)
                .arg(kFirstBank)
                .arg(kBanks) + from);
  c.Execute(QStringLiteral("DROP TABLE BenchDays"));
  c.Execute(QStringLiteral("DROP TABLE BenchNumbers"));
  tx.commit();
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

// A check voucher of 50 lines (49 expense lines and the bank) paying its
// voucher, with its outstanding check of the first bank; its CheckID.
qint64 addLongCheckVoucher(orv::db::Connection& c, int n) {
  const QString cv = QStringLiteral("L%1").arg(n);
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID,"
                           " Cancelled, Posted, RowVersion) VALUES (?, ?, ?, 'Long', 'S0002', 'PAYEE', '202603', ?, 0,"
                           " 0, 1)"),
            Params{cv, QDate(2026, 3, 2), Params::money(Currency(4900)), kFirstBank});
  for (int line = 1; line <= 50; ++line)
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, "
                             "Cancelled) VALUES (?, ?, ?, 'Line', ?, ?, '202603', 0, 0)"),
              Params{cv, line, line == 50 ? QStringLiteral("1021") : QStringLiteral("6150"),
                     Params::money(line == 50 ? Currency() : Currency(100)),
                     Params::money(line == 50 ? Currency(4900) : Currency())});
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                           " Date_Prepared, Posted, Cancelled, Released) VALUES (?, '1021', ?, ?, 'PAYEE', ?, ?,"
                           " '202603', ?, 0, 0, 0)"),
            Params{cv, QStringLiteral("L%1").arg(n), QDate(2026, 3, 2), Params::money(Currency(4900)), kFirstBank,
                   QDate(2026, 3, 2)});
  // Takes the highest CheckID for the row just inserted, which holds as long as IDs rise and
  // nothing else inserts checks meanwhile.
  const qint64 id = c.Scalar(QStringLiteral("SELECT MAX(CheckID) FROM CHECKS")).toLongLong();
  tx.commit();
  return id;
}

double percentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  // Rounds to the nearest rank: for 15 runs p 0.99 gives int(14.36) = 14, the last one. With the
  // 10 to 30 runs timed here p99 is therefore the worst run.
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void report(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, p99/worst %.1f ms (%lld runs)\n", what, percentile(ms, 0.5), percentile(ms, 0.99),
              static_cast<long long>(ms.size()));
  std::fflush(stdout);
}

// The outstanding checks of some banks loaded by "&Load" and painted.
void benchList() {
  orv::ui::runBookAction(QStringLiteral("frmCDB.mnuAdjustment"), orv::ui::BookContext{}, nullptr);
  auto& form = orv::forms::instance<orv::disbursements::frmListStaledChecks>();
  auto* banks = form.control<QComboBox>(QStringLiteral("cmbAccount"));
  auto* load = form.control<QPushButton>(QStringLiteral("cmdLoad"));
  auto* list = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  QList<double> ms;
  int rows = 0;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 10; ++b) {
      // The bank is chosen before the clock starts, so the figure is for the load alone. Three
      // rounds over ten banks make 30 runs.
      banks->setCurrentIndex(banks->findText(QStringLiteral("BENCH %1").arg(b + 1)));
      QElapsedTimer t;
      t.start();
      orv::test::click(load);
      // repaint draws the list at once and processEvents handles what the click left queued, so
      // that the time ends with the rows painted.
      list->repaint();
      QApplication::processEvents();
      ms << t.nsecsElapsed() / 1e6;
      rows = list->topLevelItemCount();
    }
  report(qPrintable(QStringLiteral("checks to void or stale of a bank (%1 rows), Load to painted").arg(rows)), ms);
  // The list procedure alone, for the share of the window's work.
  QList<double> reads;
  // The same ten banks as above, now by ID, BENCH 1 being 101 and BENCH 10 being 110, so that the
  // two medians can be compared.
  for (int b = 0; b < 10; ++b) {
    QElapsedTimer t;
    t.start();
    orv::db::DBConnection().Call(QStringLiteral("sp_GetOutCheck"),
                                 {QString(), QString(), QStringLiteral("5"), QString(), QString::number(kFirstBank + b)});
    reads << t.nsecsElapsed() / 1e6;
  }
  report("  of which sp_GetOutCheck mode 5", reads);
  orv::test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));
}

void benchEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::app::Parameters().LoadParameters();
  // A fixed today keeps the checks the same age whatever day the bench is run.
  orv::runtime::setToday(QDate(2026, 3, 12));
  // Deleting first leaves one row for this code whether or not the demo data has one. The
  // parameters are loaded again afterwards because the first load came before the change.
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'STALECHECKSAPCODE'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('STALECHECKSAPCODE', '2020', '')"));
  orv::app::Parameters().LoadParameters();
  QElapsedTimer load;
  load.start();
  checksFill(c);
  std::printf("\n%s: %d checks of %d banks with their CVs and vouchers loaded in %.1f s\n", engineName, kChecks, kBanks,
              load.nsecsElapsed() / 1e9);
  std::fflush(stdout);

  benchList();

  QList<double> voids;
  // A void uses up its check, so each of the 15 runs gets a new CV, written and committed before
  // the clock starts.
  for (int n = 0; n < 15; ++n) {
    const qint64 id = addLongCheckVoucher(c, n);
    QElapsedTimer t;
    t.start();
    orv::disbursements::voidCheck(c, {id, QDate(2026, 3, 12), QStringLiteral("Bench void"), QStringLiteral("E0002"),
                                      QString()});
    voids << t.nsecsElapsed() / 1e6;
  }
  report("void of a check whose CV has 50 lines, Post to commit", voids);

  // Outstanding checks of the first bank: 500 received, one staled, one
  // cancelled.
  const auto open = c.OpenRecordset(
      QStringLiteral("SELECT CheckID, CheckNo, CVNo FROM CHECKS WHERE BankID = ? AND Date_Cleared IS NULL "
                     "AND Batch IS NULL AND CVNo LIKE 'K%' ORDER BY CheckID"),
      Params{kFirstBank});
  // The rows come in CheckID order, so the same data gives the same picks. Columns are taken by
  // position below: 0 is CheckID, 1 CheckNo and 2 CVNo.
  const auto& rows = open.Rows();
  if (rows.size() < 3) return;
  // The first two rows are set aside for the stale and the cancellation and the ticks begin at the
  // third, so that the three operations work on different checks.
  const qint64 staled = rows.value(0).value(0).toLongLong();
  const auto& cancelled = rows.value(1);
  QList<qint64> ticks;
  // Stops at 500 or at the end of the list: with 100,000 checks the bank has 100 outstanding,
  // which leaves 98 ticks.
  for (qsizetype i = 2; i < rows.size() && ticks.size() < 500; ++i) ticks << rows[i].value(0).toLongLong();
  QElapsedTimer t;
  t.start();
  orv::disbursements::receiveChecks(c, kFirstBank, QDate(2026, 3, 12), ticks);
  std::printf("  receipt save of %lld ticks: %.1f ms\n", static_cast<long long>(ticks.size()), t.nsecsElapsed() / 1e6);
  // Starting a running timer sets it back to zero, so the stale is timed without the receipt
  // before it.
  t.start();
  orv::disbursements::staleCheck(c, {staled, QDate(2026, 3, 12), QStringLiteral("Bench stale"), QStringLiteral("S0002"),
                                     QStringLiteral("E0002")});
  std::printf("  stale of one check: %.1f ms\n", t.nsecsElapsed() / 1e6);
  // Read and put into text before the clock is started again, so that this query is not counted in
  // the cancellation.
  const QString amountText =
      c.OpenRecordset(QStringLiteral("SELECT Amount FROM CHECKS WHERE CheckID = ?"), Params{cancelled.value(0)})
          .Money(0)
          .format(QStringLiteral("0.00"));
  t.start();
  c.Call(QStringLiteral("sp_CancelCheck"),
         {cancelled.value(1).toString(), cancelled.value(2).toString(), QString(), amountText, QStringLiteral("E0002"),
          QStringLiteral("Bench spoiled"), cancelled.value(0).toString()});
  std::printf("  cancellation of one check: %.1f ms\n", t.nsecsElapsed() / 1e6);
  std::fflush(stdout);
  // Undoes the fixed date and the global connection before db, which holds that connection, goes
  // out of scope.
  orv::runtime::setToday(std::nullopt);
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::registerDataLibraries();
  orv::subsystems::register_disbursements_checks();
  // ORV_BENCH_ENGINE=sqlite|postgres runs one engine only.
  const QString only = qEnvironmentVariable("ORV_BENCH_ENGINE");
  // With ORV_BENCH_ENGINE unset or empty both engines run, SQLite first; a name that is neither of
  // the two runs nothing.
  for (const char* engine : {"sqlite", "postgres"})
    if (only.isEmpty() || only == QLatin1String(engine)) benchEngine(engine);
  return 0;
}
