// The AP book's posting over a year of 200,000 AP vouchers (five journal
// lines each), 20,000 of them unposted in one month: the posting checklist
// shown with the 20,000 (its list reads at most 5,000), then the 20,000
// posted at once and unposted at once through the checklist's calls
// (postVouchers, unpostVouchers), three rounds. Then a voucher of 500 lines
// (100 invoices, 50 withholding rows, 50 payments) verified, approved, and
// copies of it cancelled and adjusted, 20 times each. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/processing/VoucherAdjustment.h"
#include "payables/processing/VoucherApproval.h"
#include "payables/processing/VoucherPosting.h"
#include "payables/processing/frmAPVVerify.h"
#include "payables/processing/frmChecklistAP.h"
#include "BenchEngines.h"

namespace {

// The total, with the unposted vouchers among them. It must be at least kAPPostUnposted, since
// apPostRun builds 20,000 keys whatever this says.
const int kAPPostVouchers = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS")
                                ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                : 200000;
constexpr int kAPPostUnposted = 20000;  // the first ones, all in June 2025
const QString kAPPostPeriod = QStringLiteral("202506");

// Every voucher set-based: the headers from a counter, then their lines.
void apPostFill(orv::db::Connection& c) {
  const bool pg = c.isPostgres();
  // A million lines on a busy server may take longer than a command may.
  if (pg) c.Execute(QStringLiteral("SET statement_timeout = 0"));
  // Headers and journal lines are committed together, so no voucher is ever visible without its
  // lines.
  orv::db::Transaction tx(c);
  // The remainder of 30 keeps the unposted vouchers inside June: i = 1 gives June 2, i = 29 June
  // 30 and i = 30 June 1. The remainder of 365 spreads the posted ones from January 1 to December
  // 31, 2025.
  const QString day = pg ? QStringLiteral("CASE WHEN n.i <= %1 THEN DATE '2025-06-01' + n.i % 30 "
                                          "ELSE DATE '2025-01-01' + n.i % 365 END")
                         : QStringLiteral("CASE WHEN n.i <= %1 THEN date('2025-06-01', '+' || (n.i % 30) || ' days') "
                                          "ELSE date('2025-01-01', '+' || (n.i % 365) || ' days') END");
  // Taken from the computed date rather than computed again, so a voucher's period cannot disagree
  // with its date. The signs in '%Y%m' are followed by letters, so arg() does not take them for
  // place markers.
  const QString period = pg ? QStringLiteral("to_char(x.d, 'YYYYMM')") : QStringLiteral("strftime('%Y%m', x.d)");
  // Voucher i is numbered 1000000 + i, so the first is B1000001; apPostRun rebuilds the same
  // numbers as its keys. The date is computed in the inner SELECT because both the date and the
  // period column need it.
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Particular, Payee, Period, Acct, "
                           "Trade, FromRR, Cancelled, Posted, PostedBy, RowVersion) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "SELECT 'B' || CAST(1000000 + x.i AS TEXT), 'S0002', x.d, 10000000, 'Bench supplies', "
                           "'PAYEE', %3, '2010', 1, x.i % 2, 0, CASE WHEN x.i <= %1 THEN 0 ELSE 1 END, "
                           "CASE WHEN x.i <= %1 THEN NULL ELSE 'E0002' END, 1 "
                           "FROM (SELECT n.i, %4 AS d FROM n) x")
                .arg(kAPPostUnposted)
                .arg(kAPPostVouchers)
                .arg(period, day.arg(kAPPostUnposted)));
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period) "
                           "WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 5) "
                           "SELECT A.Voucher, k.s, CASE k.s WHEN 5 THEN '2010' ELSE '6150' END, '', "
                           "CASE WHEN k.s < 5 THEN 2500000 ELSE 0 END, CASE k.s WHEN 5 THEN 10000000 ELSE 0 END, "
                           "A.Period FROM AP A, k WHERE A.Voucher LIKE 'B%'"));
  tx.commit();
  // Run after the commit, so that the planner has statistics of the filled tables before anything
  // is timed.
  if (pg) c.Execute(QStringLiteral("ANALYZE"));
}

// Takes its own copy to sort. With an even count it returns the upper of the two middle values: of
// 20 runs, the eleventh smallest.
double apPostMedian(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The index is cut to a whole number: 20 runs give 19.8, so element 19, the largest. Up to 100
// runs the p99 is therefore the same figure as the worst.
double apPostP99(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(v.size() * 0.99))];
}

// The list must hold at least one time, because the largest element is dereferenced directly.
void apPrintTimes(const char* what, const QList<double>& ms) {
  std::printf("  %s: median %.1f ms, p99 %.1f ms, worst %.1f ms (%lld runs)\n", what, apPostMedian(ms), apPostP99(ms),
              *std::max_element(ms.begin(), ms.end()), static_cast<long long>(ms.size()));
}

// Also the number of copies made for cancelling and for adjusting, as each run uses up one of
// each.
constexpr int kAPBigRuns = 20;

// A voucher of 500 journal lines (499 expense lines and its payable), 100
// invoices and 50 withholding rows, written set-based; copies share its
// rows. The first carries 50 check payments besides.
void apBigVoucher(orv::db::Connection& c, const QString& voucher, int posted, bool payments) {
  orv::db::Transaction tx(c);
  // The header's 998,000 is what the journal lines below add up to, written there with four
  // implied decimals.
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Particular, Payee, Period, Acct, "
                           "Trade, Cancelled, Posted, RowVersion) VALUES (?, 'S0002', ?, ?, 'Bench, 500 lines', "
                           "'PAYEE', '202506', '2010', 1, 0, ?, 1)"),
            orv::db::Params{voucher, QDate(2025, 6, 15), orv::db::Params::money(orv::Currency(998000)), posted});
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Description, Debit, Credit, Period) "
                           "WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 500) "
                           "SELECT ?, k.s, CASE k.s WHEN 500 THEN '2010' ELSE '6150' END, 'Line', "
                           "CASE WHEN k.s < 500 THEN 20000000 ELSE 0 END, CASE k.s WHEN 500 THEN 9980000000 ELSE 0 END, "
                           "'202506' FROM k"),
            orv::db::Params{voucher});
  // 100 invoices of 99,800,000 make 9,980,000,000, the voucher's whole amount.
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, AmountVAT, Period, "
                           "SeqNo, Source) WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 100) "
                           "SELECT ?, 'S0002', 'SI-' || CAST(k.s AS TEXT), ?, 99800000, 0, '202506', k.s, 'AP' FROM k"),
            orv::db::Params{voucher, QDate(2025, 6, 10)});
  c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) "
                           "WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 50) "
                           "SELECT ?, k.s, 'WC158', 10000000, 100, 0 FROM k"),
            orv::db::Params{voucher});
  // The payment numbers BP001 to BP050 do not depend on the voucher, so only one voucher in a
  // database can be given payments.
  if (payments)
    for (int i = 1; i <= 50; ++i) {
      const QString cv = QStringLiteral("BP%1").arg(i, 3, 10, QLatin1Char('0'));
      c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                               "Cancelled, RowVersion) VALUES (?, ?, 1000000, 'Payment', 'S0002', 'PAYEE', '202506', 0, "
                               "0, 1)"),
                orv::db::Params{cv, QDate(2025, 6, 20)});
      // This row ties the payment to the voucher; the CDB row above names only the supplier. The
      // 50 payments come to 50,000,000, far less than the voucher's amount.
      c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) "
                               "VALUES (?, 'CD', ?, 1000000, '2010', 1)"),
                orv::db::Params{cv, voucher});
    }
  tx.commit();
}

// The verification view from the number left to its lists filled, the
// approval of that voucher, and the cancellation and adjustment of copies
// without payments (unposted to cancel, posted to adjust).
void apBigVoucherTimes(orv::db::Connection& c) {
  apBigVoucher(c, QStringLiteral("BV500"), 0, true);
  for (int i = 1; i <= kAPBigRuns; ++i) {
    apBigVoucher(c, QStringLiteral("BC%1").arg(i, 3, 10, QLatin1Char('0')), 0, false);
    apBigVoucher(c, QStringLiteral("BA%1").arg(i, 3, 10, QLatin1Char('0')), 1, false);
  }
  // The statistics taken in apPostFill do not cover the rows just added.
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));

  QList<double> verify;
  int lines = 0;
  // Registered before ShowModal, which does not return until the form is closed; the function
  // given here drives the form meanwhile and closes it at the end.
  orv::test::whenModal(
      [&](QWidget* w) {
        auto* number = orv::test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
        auto* accounts = orv::test::find<QTableWidget>(w, QStringLiteral("grdAccounts"));
        for (int run = 0; run < kAPBigRuns; ++run) {
          // The focus is moved and its events are handled before the clock starts, so that only
          // leaving the number is timed. The number is set in one step for the same reason.
          number->setFocus();
          QApplication::processEvents();
          number->setText(QStringLiteral("BV500"));
          QElapsedTimer t;
          t.start();
          // Enter leaves the field; the events handled after it belong to the measured time, so
          // that work queued by the form is counted too.
          orv::test::pressEnter(number);
          QApplication::processEvents();
          verify << t.nsecsElapsed() / 1e6;
          lines = accounts->rowCount();
        }
        // Closes the form, which lets the ShowModal call below return.
        orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdExit")));
      },
      120000);
  orv::forms::instance<orv::payables::frmAPVVerify>().ShowModal();
  std::printf("  verification of a 500-line voucher (%d lines shown), number left to lists filled:\n", lines);
  apPrintTimes("verify", verify);

  QList<double> approve, cancel, adjust;
  // The approval is repeated on the same BV500, while cancelling and adjusting take a fresh copy
  // in each run, BC001 and BA001 first, since a copy is changed by the call.
  for (int run = 1; run <= kAPBigRuns; ++run) {
    QElapsedTimer t;
    t.start();
    orv::payables::approveVoucher(c, QStringLiteral("BV500"), QStringLiteral("E0002"));
    approve << t.nsecsElapsed() / 1e6;
    t.restart();
    c.Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("BC%1").arg(run, 3, 10, QLatin1Char('0'))});
    cancel << t.nsecsElapsed() / 1e6;
    t.restart();
    orv::payables::adjustVoucher(c, QStringLiteral("BA%1").arg(run, 3, 10, QLatin1Char('0')), QDate(2025, 6, 30),
                                 QStringLiteral("ADJUSTMENT"), QStringLiteral("E0002"));
    adjust << t.nsecsElapsed() / 1e6;
  }
  apPrintTimes("approve", approve);
  apPrintTimes("cancel (500 lines)", cancel);
  apPrintTimes("adjust (500 reversed lines, numbered JV batch)", adjust);
}

// Runs the whole benchmark on one engine in a database of its own. The application's global
// connection points into that local database, so it is set before any form is used and cleared
// before the function ends.
void apPostRun(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  // The forms opened below are handed no connection, so the global one has to be in place first.
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  QElapsedTimer load;
  load.start();
  apPostFill(c);
  std::printf("\n%s: %d AP vouchers (%d unposted in %s) loaded in %.1f s\n", engineName, kAPPostVouchers,
              kAPPostUnposted, qPrintable(kAPPostPeriod), load.nsecsElapsed() / 1e9);

  // The checklist in post mode, from the call to the rows shown.
  QList<double> shown;
  int rows = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer t;
    // The clock is declared here but started only just before PostBatches, so registering the
    // function is not timed. It is read once the open list has handled its waiting events, and the
    // button then closes the form.
    orv::test::whenModal(
        [&](QWidget* w) {
          QApplication::processEvents();
          shown << t.nsecsElapsed() / 1e6;
          rows = orv::test::find<QTreeWidget>(w, QStringLiteral("lvwList"))->topLevelItemCount();
          orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdClose")));
        },
        120000);
    t.start();
    orv::forms::instance<orv::payables::frmChecklistAP>().PostBatches();
  }
  std::printf("  checklist of %d vouchers to post shown: median %.1f ms, worst %.1f ms\n", rows,
              apPostMedian(shown), *std::max_element(shown.begin(), shown.end()));

  // The numbers apPostFill gave to its unposted vouchers, B1000001 to B1020000.
  QStringList keys;
  for (int i = 1; i <= kAPPostUnposted; ++i) keys << QStringLiteral("B%1").arg(1000000 + i);
  // Unposting puts the vouchers back as they were, so each round posts the same 20,000. The
  // printed counts show whether all of them were really changed.
  for (int round = 1; round <= 3; ++round) {
    QElapsedTimer t;
    t.start();
    const auto posted = orv::payables::postVouchers(c, keys, QStringLiteral("E0002"));
    const double post = t.nsecsElapsed() / 1e6;
    t.restart();
    const auto unposted = orv::payables::unpostVouchers(c, keys, kAPPostPeriod);
    const double unpost = t.nsecsElapsed() / 1e6;
    std::printf("  round %d: post %d in %.1f ms, unpost %d in %.1f ms\n", round, posted.changed, post,
                unposted.changed, unpost);
  }
  // Kept for last: it adds unposted vouchers in June, which would otherwise join those the
  // checklist has to show.
  apBigVoucherTimes(c);
  // Cleared while the database still exists, so the global pointer never outlives the connection
  // it names.
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication is constructed, which is when Qt chooses its platform plugin. A
  // platform already set by the user is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Line buffering shows each result as it is printed, even when the output goes to a file or a
  // pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) apPostRun(engine);
  return 0;
}
