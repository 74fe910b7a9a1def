// The bank reconciliation over one account with 24 months of 20,000 checks
// and 5,000 deposits each (the last month 2,000 checks and 500 deposits not
// cleared, 1 % of the older checks outstanding): the last month's
// reconciliation built (Refresh), 5,000 checks cleared by number one
// transaction each, the other transactions' list of the clearing window and
// a save of 5,000 changes, and the outstanding checks' schedule. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md. ORV_BENCH_MONTHS and ORV_BENCH_CHECKS scale it down.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/CheckClearing.h"
#include "bank/clsBankRecon.h"
#include "platform/runtime/AppError.h"

namespace {

using orv::Currency;
using orv::db::Params;

int benchEnv(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}
const int kMonths = benchEnv("ORV_BENCH_MONTHS", 24);
const int kChecks = benchEnv("ORV_BENCH_CHECKS", 20000);  // a month's; deposits a quarter of it
const QDate kLastMonth(2026, 3, 1);

QVariant benchPesos(qint64 n) { return Params::money(Currency::fromUnits(n)); }
QString benchCheckNo(int month, int i) { return QStringLiteral("%1%2").arg(month + 10).arg(i, 6, 10, QLatin1Char('0')); }

void benchFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                           " VALUES (2, 'METROBANK', '1022', 'A', '', 1)"));
  orv::db::Statement cdb(c, QStringLiteral(
      "INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, Payee, Period, BankID, Cancelled, Posted)"
      " VALUES (?, ?, ?, 'Bench payment', 'PAYEE', ?, 2, 0, 1)"));
  orv::db::Statement cdbdt(c, QStringLiteral(
      "INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, Cancelled)"
      " VALUES (?, 1, '1022', 'Metrobank', 0, ?, ?, 1, 0)"));
  orv::db::Statement check(c, QStringLiteral(
      "INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Date_Prepared, Posted,"
      " Cancelled, Released, Transfer, Date_Transfer, Date_Cleared)"
      " VALUES (?, '1022', ?, ?, 'PAYEE', ?, 2, ?, ?, 1, 0, 1, 'A', ?, ?)"));
  orv::db::Statement crb(c, QStringLiteral(
      "INSERT INTO CRB (Batch, BatchDate, Period, Particular, Posted) VALUES (?, ?, ?, 'Bench deposit', 1)"));
  orv::db::Statement crbdt(c, QStringLiteral(
      "INSERT INTO CRBDT (Batch, SeqNo, Code, Description, Debit, Credit, Period) VALUES (?, 1, '1022', 'Deposit', ?, 0, ?)"));
  orv::db::Statement clearing(c, QStringLiteral(
      "INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared) VALUES ('CR', ?, 1, ?)"));
  for (int m = 0; m < kMonths; ++m) {
    const QDate first = kLastMonth.addMonths(m - kMonths + 1);
    const bool last = m == kMonths - 1;
    const QString period = first.toString(QStringLiteral("yyyyMM"));
    const int days = first.daysInMonth();
    for (int i = 0; i < kChecks; ++i) {
      const QString cv = QStringLiteral("C%1-%2").arg(period).arg(i, 6, 10, QLatin1Char('0'));
      const QDate date = first.addDays(i % days);
      const bool outstanding = last ? i % 10 == 0 : i % 100 == 0;
      const QVariant cleared = outstanding ? QVariant() : QVariant(std::min(date.addDays(3), first.addDays(days - 1)));
      cdb.Execute(Params{cv, date, benchPesos(1000 + i % 97), period});
      cdbdt.Execute(Params{cv, benchPesos(1000 + i % 97), period});
      check.Execute(Params{cv, benchCheckNo(m, i), date, benchPesos(1000 + i % 97), period, date, date, cleared});
    }
    for (int i = 0; i < kChecks / 4; ++i) {
      const QString batch = QStringLiteral("D%1-%2").arg(period).arg(i, 6, 10, QLatin1Char('0'));
      const QDate date = first.addDays(i % days);
      crb.Execute(Params{batch, date, period});
      crbdt.Execute(Params{batch, benchPesos(4000 + i % 89), period});
      if (!(last && i % 10 == 0)) clearing.Execute(Params{batch, std::min(date.addDays(2), first.addDays(days - 1))});
    }
  }
  tx.commit();
}

double benchPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void benchReport(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, p99 %.1f ms\n", what, benchPercentile(ms, 0.5), benchPercentile(ms, 0.99));
}

void benchEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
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
  const QString period = kLastMonth.toString(QStringLiteral("yyyyMM"));
  const QDate monthEnd = kLastMonth.addMonths(1).addDays(-1);

  QList<double> builds;
  for (int i = 0; i < 7; ++i) {
    QElapsedTimer t;
    t.start();
    orv::bank::clsBankRecon r;
    r.Refresh(QStringLiteral("1022"), period);
    builds << t.nsecsElapsed() / 1e6;
    if (i == 0)
      std::printf("  (book %s, outstanding %s, in transit %s)\n", qPrintable(r.BalancePerBook.toString()),
                  qPrintable(r.OutstandingCheck.toString()), qPrintable(r.DepositInTransit.toString()));
  }
  benchReport("reconciliation built (Refresh)", builds);

  QList<double> reports;
  int rows = 0;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    rows = c.Call(QStringLiteral("sp_Report_OutstandingChecks"), {period, QStringLiteral("1022"), QVariant()})
               .RecordCount();
    reports << t.nsecsElapsed() / 1e6;
  }
  benchReport(qPrintable(QStringLiteral("outstanding checks' schedule rows (%1)").arg(rows)), reports);

  QList<double> lists;
  for (int i = 0; i < 5; ++i) {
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
  benchReport(qPrintable(QStringLiteral("other transactions' list query (%1 rows)").arg(rows)), lists);

  // 5,000 checks by number: the last month's outstanding ones, then older.
  QStringList numbers;
  for (int i = 0; i < kChecks && numbers.size() < 5000; i += 10) numbers << benchCheckNo(kMonths - 1, i);
  for (int m = kMonths - 2; m >= 0 && numbers.size() < 5000; --m)
    for (int i = 0; i < kChecks && numbers.size() < 5000; i += 100) numbers << benchCheckNo(m, i);
  QList<double> clears;
  QElapsedTimer all;
  all.start();
  int failed = 0;
  for (const QString& n : numbers) {
    QElapsedTimer t;
    t.start();
    try {
      const QVariant id = orv::bank::findCheck(c, 2, n);
      orv::bank::clearCheck(c, id.toLongLong(), monthEnd, QVariant());
    } catch (const orv::AppError& e) {
      if (failed++ == 0) std::printf("  first refusal (%s): %s\n", qPrintable(n), qPrintable(e.description()));
    }
    clears << t.nsecsElapsed() / 1e6;
  }
  std::printf("  %lld checks cleared by number in %.2f s (%d refused)\n", static_cast<long long>(numbers.size()),
              all.nsecsElapsed() / 1e9, failed);
  benchReport("one check looked up and cleared", clears);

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
  QCoreApplication app(argc, argv);
  orv::test::registerDataLibraries();
  for (const char* engine : {"sqlite", "postgres"}) benchEngine(engine);
  return 0;
}
