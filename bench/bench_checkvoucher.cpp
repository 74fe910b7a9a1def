// Check vouchers over 100,000 check vouchers (two payments, four lines, a
// check and a withholding row each) paying 100,000 payables vouchers: the
// save of a new voucher paying 50 vouchers with 20 expense lines, and an
// edit of it; the payables to pay of a payee with 2,000 open vouchers, by
// the procedure and through the entry window (the payee typed and accepted,
// one voucher ticked); the pending list of 20,000 vouchers, read and shown in
// its window. On SQLite and, when ORVANTA_TEST_PG names a server, on
// PostgreSQL. Run by hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/modGeneral.h"
#include "app/module1.h"
#include "disbursements/CheckVoucherSave.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "disbursements/vouchers/frmListCDB.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "payables/data/VoucherBalances.h"

namespace {

using orv::Currency;
using orv::db::Params;

const int kVouchers = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS") ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                                                     : 100000;
constexpr int kPending = 20000;   // the last of the check vouchers stay pending
constexpr int kOpenOfPayee = 2000;
constexpr int kSaves = 30;

const char* const kBenchPayees[] = {"S0001", "S0002", "S0003", "S0004"};

QVariant pesos(qint64 n) { return Params::money(Currency::fromUnits(n)); }

// 100,000 AP vouchers over 2025 and one check voucher for each pair of them
// (two payments each); the payee S0005 has 2,000 more vouchers, all open.
void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  orv::db::Statement ap(c, QStringLiteral(
      "INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Particular, Amount, Payee, Period, Encoder, Trade, APType,"
      " Acct, Posted, Cancelled, Paid, ApprovedDate, RowVersion) VALUES (?, ?, ?, ?, 'Bench voucher', ?, 'PAYEE', ?,"
      " 'E0002', 1, 1, '2010', 1, 0, 0, ?, 1)"));
  orv::db::Statement cdb(c, QStringLiteral(
      "INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled, Posted, RowVersion)"
      " VALUES (?, ?, ?, 'Bench payment', ?, 'PAYEE', ?, 2, 0, ?, 1)"));
  orv::db::Statement cdbdt(c, QStringLiteral(
      "INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, Cancelled)"
      " VALUES (?, ?, ?, '', ?, ?, ?, 0, 0)"));
  orv::db::Statement link(c, QStringLiteral(
      "INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES (?, 'CD', ?, ?, '2010', 0)"));
  orv::db::Statement check(c, QStringLiteral(
      "INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Date_Prepared, Posted,"
      " Cancelled, Released) VALUES (?, '1022', ?, ?, 'PAYEE', ?, 2, ?, ?, 0, 0, 0)"));
  orv::db::Statement wtax(c, QStringLiteral(
      "INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT)"
      " VALUES (?, 1, ?, 10000, ?, ?, 'WC158', 0, 0)"));
  auto addVoucher = [&](const QString& voucher, const QString& payee, const QDate& date) {
    ap.Execute(Params{voucher, payee, date, date.addDays(30), pesos(1000), date.toString(QStringLiteral("yyyyMM")),
                      date});
  };
  for (int i = 0; i < kVouchers; ++i) {
    const QDate date = QDate(2025, 1, 1).addDays((i / 2) % 365);
    addVoucher(QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0')), QString::fromLatin1(kBenchPayees[(i / 2) % 4]),
               date);
  }
  for (int i = 0; i < kOpenOfPayee; ++i)
    addVoucher(QStringLiteral("O%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("S0005"),
               QDate(2026, 1, 1).addDays(i % 60));
  for (int i = 0; i < kVouchers; ++i) {
    const int pair = i / 2 * 2;
    const QDate date = QDate(2025, 1, 21).addDays((i / 2) % 365);
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    const QString cv = QStringLiteral("C%1").arg(i, 9, 10, QLatin1Char('0'));
    const QString payee = QString::fromLatin1(kBenchPayees[(i / 2) % 4]);
    // Two payments of 500.00 each (every voucher is paid in two halves).
    cdb.Execute(Params{cv, date, pesos(990), payee, period, i >= kVouchers - kPending ? 0 : 1});
    link.Execute(Params{cv, QStringLiteral("B%1").arg(pair, 9, 10, QLatin1Char('0')), pesos(500)});
    link.Execute(Params{cv, QStringLiteral("B%1").arg(pair + 1, 9, 10, QLatin1Char('0')), pesos(500)});
    cdbdt.Execute(Params{cv, 1, QStringLiteral("2010"), pesos(1000), pesos(0), period});
    cdbdt.Execute(Params{cv, 2, QStringLiteral("6150"), pesos(0), pesos(0), period});
    cdbdt.Execute(Params{cv, 3, QStringLiteral("2031"), pesos(0), pesos(10), period});
    cdbdt.Execute(Params{cv, 4, QStringLiteral("1022"), pesos(0), pesos(990), period});
    check.Execute(Params{cv, QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), date, pesos(990), period, date});
    wtax.Execute(Params{cv, pesos(1000), pesos(10), payee});
  }
  orv::database::refreshAllCDOpenAmounts(c);  // as the writers keep them
  tx.commit();
  // Statistics of the rows just written, as the server's autovacuum would
  // gather them a little later: until then PostgreSQL plans with the demo's,
  // for tables of a few rows.
  c.Execute(QStringLiteral("ANALYZE"));
}

double percentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  const int i = std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5));
  return v[i];
}

// A new voucher to S0005 paying 50 of its open vouchers 10.00 each, with 20
// expense lines of 5.00, 1 % withheld on the expenses, by a BDO check.
orv::disbursements::CheckVoucherEntry benchEntry(int first, const QString& checkNo) {
  orv::disbursements::CheckVoucherEntry e;
  e.cvDate = QDate(2026, 3, 12);
  e.vendorID = QStringLiteral("S0005");
  e.payee = QStringLiteral("RIZAL OFFICE SUPPLIES TRADING");
  e.particular = QStringLiteral("Bench payment");
  e.userCode = QStringLiteral("E0002");
  e.bankID = 1;
  e.bankAccount = QStringLiteral("1021");
  e.checkNo = checkNo;
  e.checkDate = e.cvDate;
  e.checkPayee = e.payee;
  for (int k = 0; k < 50; ++k) {
    const QString v = QStringLiteral("O%1").arg(first + k, 9, 10, QLatin1Char('0'));
    e.payments << orv::disbursements::CheckVoucherPayment{v, Currency(10), QStringLiteral("2010")};
    e.lines << orv::disbursements::CheckVoucherLine{QStringLiteral("2010"), QString(), v, Currency(10), {}};
  }
  for (int k = 0; k < 20; ++k)
    e.lines << orv::disbursements::CheckVoucherLine{QStringLiteral("6150"), QStringLiteral("ADM"),
                                                    QStringLiteral("Expense %1").arg(k), Currency(5), {}};
  e.lines << orv::disbursements::CheckVoucherLine{QStringLiteral("2031"), QString(), QStringLiteral("Withholding"), {},
                                                  Currency(1)};
  e.amount = e.checkAmount = Currency(500 + 100 - 1);
  e.lines << orv::disbursements::CheckVoucherLine{QStringLiteral("1021"), QString(), QStringLiteral("BDO"), {}, e.amount};
  e.wtax << orv::disbursements::CheckVoucherWTax{1, QStringLiteral("WC158"), {}, Currency(100), {}, {}, Currency(1),
                                                 Currency(1)};
  return e;
}

void benchPrint(const char* what, const QList<double>& times) {
  if (times.isEmpty()) return;
  std::printf("%s (%lld runs): median %.1f ms, p99 %.1f ms, worst %.1f ms\n", what,
              static_cast<long long>(times.size()), percentile(times, 0.5), percentile(times, 0.99),
              *std::max_element(times.begin(), times.end()));
  std::fflush(stdout);
}

// The two windows as a clerk uses them, on the day of the bench's saves.
void benchWindows(orv::db::Connection& c) {
  orv::runtime::setToday(QDate(2026, 3, 12));
  orv::app::UserCode = QStringLiteral("E0002");
  orv::app::LoadHospitalSettings();
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);

  // A new voucher paying payables: the payee typed, Tab; timed from the
  // first key until the list of its open vouchers is filled, the totals,
  // particulars and journal worked out and the window painted. Then single
  // vouchers ticked (each tick runs the totals and the journal again over
  // the whole list; the due-date question answered No).
  QList<double> accepts;
  QList<double> ticks;
  int listed = 0;
  quint64 acceptStatements = 0;
  for (int run = 0; run < 7; ++run) {
    orv::test::whenModal([&](QWidget* w) {
      auto* vendor = orv::test::find<QLineEdit>(w, QStringLiteral("txtVendorID"));
      auto* list = orv::test::find<QTreeWidget>(w, QStringLiteral("lvwVoucher"));
      QElapsedTimer t;
      const quint64 sentBefore = c.StatementsSent();
      t.start();
      orv::test::typeInto(vendor, QStringLiteral("S0005"));
      QTest::keyClick(vendor, Qt::Key_Tab);
      QApplication::processEvents();
      accepts << t.nsecsElapsed() / 1e6;
      acceptStatements = c.StatementsSent() - sentBefore;
      listed = list->topLevelItemCount();
      if (run == 0) {
        for (int i = 0; i < 20 && i < listed; ++i) {
          prompts.answer(orv::forms::vbNo);
          QElapsedTimer tick;
          tick.start();
          list->topLevelItem(i * 97 % listed)->setCheckState(0, Qt::Checked);
          QApplication::processEvents();
          ticks << tick.nsecsElapsed() / 1e6;
        }
        std::printf("  after 20 ticks the voucher's amount reads %s\n",
                    qPrintable(orv::test::find<QLineEdit>(w, QStringLiteral("txtCVAmount"))->text()));
      }
      orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdOption2")));  // close, nothing saved
    }, 60000);
    orv::forms::instance<orv::disbursements::frmChkVoucherEntry>().NewEntryAP();
  }
  std::printf("  entry window: payee with %d open vouchers typed and accepted (%llu statements)\n", listed,
              static_cast<unsigned long long>(acceptStatements));
  benchPrint("    to the list filled and the totals and journal worked out", accepts);
  benchPrint("    one voucher ticked", ticks);

  // The pending list: from the window's opening until it is up with its
  // rows painted (the wait for the modal window adds up to 5 ms).
  QList<double> shown;
  int rows = 0;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer t;
    orv::test::whenModal([&](QWidget* w) {
      QApplication::processEvents();
      shown << t.nsecsElapsed() / 1e6;
      rows = orv::test::find<QTreeWidget>(w, QStringLiteral("lvwList"))->topLevelItemCount();
      orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdClose")));
    }, 120000);
    t.start();
    orv::forms::instance<orv::disbursements::frmListCDB>().ShowModal();
  }
  std::printf("  list window with %d pending check vouchers\n", rows);
  benchPrint("    opened to the rows shown", shown);
  // The ticks' due-date questions, then anything else the windows said.
  const QStringList said = prompts.messages();
  const auto other = std::find_if(said.begin(), said.end(), [](const QString& m) {
    return !m.startsWith(QLatin1String("Do you want to use the due date "));
  });
  if (other != said.end()) std::printf("  the windows also said: %s\n", qPrintable(*other));
  orv::runtime::setToday(std::nullopt);
}

void runEngine(const char* engineName) {
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: %d vouchers and %d check vouchers loaded in %.1f s\n", engineName, kVouchers + kOpenOfPayee,
              kVouchers, load.nsecsElapsed() / 1e9);

  QList<double> saves;
  QList<double> statements;
  QString lastCV;
  for (int i = 0; i < kSaves; ++i) {
    const auto e = benchEntry(i * 50 % kOpenOfPayee, QStringLiteral("%1").arg(200000 + i));
    QElapsedTimer t;
    const quint64 sentBefore = c.StatementsSent();
    t.start();
    try {
      lastCV = orv::disbursements::saveCheckVoucher(c, e).cvNo;
    } catch (const orv::disbursements::CheckVoucherRefusal& r) {
      std::printf("  save %d refused: %s\n", i, qPrintable(r.text));
    } catch (const orv::AppError& err) {
      std::printf("  save %d failed: %s\n", i, qPrintable(err.description()));
    }
    saves << t.nsecsElapsed() / 1e6;
    statements << double(c.StatementsSent() - sentBefore);
  }
  std::printf("  save of a new CV paying 50 vouchers with 20 expense lines (%d saves): median %.1f ms, p99 %.1f ms, "
              "%.0f statements a save\n",
              kSaves, percentile(saves, 0.5), percentile(saves, 0.99), percentile(statements, 0.5));
  QList<double> edits;
  for (int i = 0; i < 10; ++i) {
    QElapsedTimer t;
    t.start();
    const auto loaded = orv::disbursements::loadCheckVoucher(c, lastCV);
    orv::disbursements::saveCheckVoucher(c, loaded->entry);
    edits << t.nsecsElapsed() / 1e6;
  }
  std::printf("  reopen and save it again (10 edits): median %.1f ms, worst %.1f ms\n", percentile(edits, 0.5),
              *std::max_element(edits.begin(), edits.end()));

  QList<double> toPay;
  int rows = 0;
  // With ORV_BENCH_PLANS on PostgreSQL, the server log gets the plans of the
  // statements of the payables to pay slower than 20 ms, with their times
  // (auto_explain), and those of a pending list's read slower than a second.
  const bool plans = c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_PLANS");
  if (plans) {
    c.Execute(QStringLiteral("LOAD 'auto_explain'"));
    c.Execute(QStringLiteral("SET auto_explain.log_min_duration = 20"));
    c.Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
  }
  for (int i = 0; i < 7; ++i) {
    QElapsedTimer t;
    t.start();
    const auto rs = c.Call(QStringLiteral("sp_Load_VouchersToPay"),
                           {QStringLiteral("S0005"), QString(), QStringLiteral("CV"), QStringLiteral("0")});
    toPay << t.nsecsElapsed() / 1e6;
    rows = rs.RecordCount();
  }
  std::printf("  payables to pay of a payee (%d rows): median %.1f ms, worst %.1f ms\n", rows,
              percentile(toPay, 0.5), *std::max_element(toPay.begin(), toPay.end()));

  QList<double> lists;
  if (plans) {
    c.Execute(QStringLiteral("SET auto_explain.log_min_duration = 1000"));
    c.Execute(QStringLiteral("SET auto_explain.log_analyze = off"));
  }
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    rows = int(orv::disbursements::clsCheckVoucher(c).GetPendingCheckVouchers().size());
    lists << t.nsecsElapsed() / 1e6;
  }
  std::printf("  pending list (%d check vouchers): median %.1f ms, worst %.1f ms\n", rows, percentile(lists, 0.5),
              *std::max_element(lists.begin(), lists.end()));
  std::fflush(stdout);
  benchWindows(c);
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
    if (only.isEmpty() || only == QLatin1String(engine)) runEngine(engine);
  return 0;
}
