// Debit memos and check verification over 100,000 check vouchers and debit
// memos paying 100,000 payables vouchers, with 1,000,000 checks over 20
// banks (a live one for each of the 50,000 check vouchers; the rest
// cancelled checks of the same numbers): the save of a new memo paying 50
// vouchers with 5 withholding rows and 10 invoices, and an edit of it; the
// verification look-up through its window, from the number typed to all
// four pages filled; the relinking of a check voucher paying 50 vouchers.
// On SQLite and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by
// hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "PickListDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/modGeneral.h"
#include "app/module1.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/DebitMemoSave.h"
#include "disbursements/verification/frmChkVoucherVerify1.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "BenchEngines.h"

namespace {

using orv::Currency;
using orv::db::Params;

const int kDocuments = qEnvironmentVariableIsSet("ORV_BENCH_VOUCHERS") ? qEnvironmentVariableIntValue("ORV_BENCH_VOUCHERS")
                                                                      : 100000;
const int kChecks = qEnvironmentVariableIsSet("ORV_BENCH_CHECKS") ? qEnvironmentVariableIntValue("ORV_BENCH_CHECKS")
                                                                  : 1000000;
constexpr int kBanks = 20;
constexpr int kOpenOfPayee = 2000;  // S0005's open vouchers, paid by the timed memos
constexpr int kSaves = 30;

// The payees of the loaded documents (codes only): 200 vouchers each by
// default; ORV_BENCH_PAYEES=4 gives each 25,000.
const int kPayees = qEnvironmentVariableIsSet("ORV_BENCH_PAYEES") ? qEnvironmentVariableIntValue("ORV_BENCH_PAYEES") : 500;
QString payeeOf(int pair) { return QStringLiteral("P%1").arg(pair % kPayees, 5, 10, QLatin1Char('0')); }

QVariant pesos(qint64 n) { return Params::money(Currency::fromUnits(n)); }
QString numbered(char prefix, int n) { return QLatin1Char(prefix) + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')); }

// Each document pays 500.00 on each of two vouchers, and each voucher is
// paid by two documents; the even documents are check vouchers with a live
// check, the odd ones debit memos (numbered "DM"). The check voucher RELINK
// pays 50 vouchers of S0006 more, for the relinking.
void fill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  for (int b = 4; b <= kBanks; ++b)
    c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, CheckNo) VALUES (?, ?, '1022', 'A', 1)"),
              Params{b, QStringLiteral("BENCH BANK %1").arg(b)});
  orv::db::Statement ap(c, QStringLiteral(
      "INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Particular, Amount, Payee, Period, Encoder, Trade, APType,"
      " Acct, Posted, Cancelled, Paid, ApprovedDate, RowVersion) VALUES (?, ?, ?, ?, 'Bench voucher', ?, 'PAYEE', ?,"
      " 'E0002', 1, 1, '2010', 1, 0, 0, ?, 1)"));
  orv::db::Statement cdb(c, QStringLiteral(
      "INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled, Posted, RowVersion)"
      " VALUES (?, ?, ?, 'Bench payment', ?, 'PAYEE', ?, 1, 0, 1, 1)"));
  orv::db::Statement cdbdt(c, QStringLiteral(
      "INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted, Cancelled)"
      " VALUES (?, ?, ?, '', ?, ?, ?, 0, 0)"));
  orv::db::Statement link(c, QStringLiteral(
      "INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES (?, 'CD', ?, ?, '2010', 0)"));
  orv::db::Statement check(c, QStringLiteral(
      "INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Date_Prepared, Posted,"
      " Cancelled, Released) VALUES (?, '1021', ?, ?, 'PAYEE', ?, ?, ?, ?, 0, ?, 0)"));
  auto addVoucher = [&](const QString& voucher, const QString& payee, const QDate& date) {
    ap.Execute(Params{voucher, payee, date, date.addDays(30), pesos(1000), date.toString(QStringLiteral("yyyyMM")), date});
  };
  for (int i = 0; i < kDocuments; ++i)
    addVoucher(numbered('B', i), payeeOf(i / 2), QDate(2025, 1, 1).addDays((i / 2) % 365));
  for (int i = 0; i < kOpenOfPayee; ++i) addVoucher(numbered('O', i), QStringLiteral("S0005"), QDate(2026, 1, 1).addDays(i % 60));
  for (int i = 0; i < 50; ++i) addVoucher(numbered('R', i), QStringLiteral("S0006"), QDate(2026, 2, 1));
  int checks = 0;
  for (int i = 0; i < kDocuments; ++i) {
    const QDate date = QDate(2025, 1, 21).addDays((i / 2) % 365);
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    const bool memo = i % 2 == 1;
    const QString doc = memo ? QStringLiteral("DM%1").arg(i, 6, 10, QLatin1Char('0')) : numbered('C', i);
    const QString payee = payeeOf(i / 2);
    const int pair = i / 2 * 2;
    cdb.Execute(Params{doc, date, pesos(1000), payee, period});
    link.Execute(Params{doc, numbered('B', pair), pesos(500)});
    link.Execute(Params{doc, numbered('B', pair + 1), pesos(500)});
    cdbdt.Execute(Params{doc, 1, QStringLiteral("2010"), pesos(1000), pesos(0), period});
    cdbdt.Execute(Params{doc, 2, QStringLiteral("1021"), pesos(0), pesos(1000), period});
    if (!memo) {
      check.Execute(Params{doc, QStringLiteral("%1").arg(checks / kBanks + 1, 6, 10, QLatin1Char('0')), date, pesos(1000),
                           checks % kBanks + 1, period, date, 0});
      ++checks;
    }
  }
  // The rest of the million: cancelled checks, each a number of its bank
  // used again by the live ones above or by later ones.
  for (int k = 0; checks < kChecks; ++k, ++checks) {
    const QString doc = numbered('C', k % kDocuments / 2 * 2);
    const QDate date = QDate(2025, 1, 21).addDays(k % 365);
    check.Execute(Params{doc, QStringLiteral("%1").arg(k / kBanks + 1, 6, 10, QLatin1Char('0')), date, pesos(1000),
                         k % kBanks + 1, date.toString(QStringLiteral("yyyyMM")), date, 1});
  }
  // The check voucher to relink: pending, paying S0006's 50 vouchers.
  const QDate relinkDate(2026, 3, 12);
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled,"
                           " Posted, RowVersion) VALUES ('RELINK', ?, ?, 'Bench relink', 'S0006', 'PAYEE', '202603', 1,"
                           " 0, 0, 1)"),
            Params{relinkDate, pesos(50000)});
  for (int i = 0; i < 50; ++i) link.Execute(Params{QStringLiteral("RELINK"), numbered('R', i), pesos(1000)});
  cdbdt.Execute(Params{QStringLiteral("RELINK"), 1, QStringLiteral("2010"), pesos(50000), pesos(0), QStringLiteral("202603")});
  cdbdt.Execute(Params{QStringLiteral("RELINK"), 2, QStringLiteral("1021"), pesos(0), pesos(50000), QStringLiteral("202603")});
  // The memo counter on the last memo, as its saves leave it.
  c.Execute(QStringLiteral("UPDATE SYS SET DEBITMEMO = ? WHERE SysID = 1"),
            Params{QStringLiteral("%1").arg(kDocuments - 1, 6, 10, QLatin1Char('0'))});
  orv::database::refreshAllCDOpenAmounts(c);
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

double percentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  const int i = std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5));
  return v[i];
}

void report(const char* what, const QList<double>& times) {
  if (times.isEmpty()) return;
  std::printf("  %s (%lld runs): median %.1f ms, p99 %.1f ms, worst %.1f ms\n", what,
              static_cast<long long>(times.size()), percentile(times, 0.5), percentile(times, 0.99),
              *std::max_element(times.begin(), times.end()));
  std::fflush(stdout);
}

// A new memo to S0005 paying 50 of its open vouchers 10.00 each, five
// withholding rows of 100.00 at 1 %, ten invoices.
orv::disbursements::DebitMemoEntry memoEntry(int first) {
  using namespace orv::disbursements;
  DebitMemoEntry e;
  e.date = QDate(2026, 3, 12);
  e.vendorID = QStringLiteral("S0005");
  e.payee = QStringLiteral("RIZAL OFFICE SUPPLIES TRADING");
  e.particular = QStringLiteral("Bench memo");
  e.userCode = QStringLiteral("E0002");
  e.bankID = 1;
  e.bankAccount = QStringLiteral("1021");
  qint16 seq = 0;
  for (int k = 0; k < 50; ++k) {
    const QString v = numbered('O', first + k);
    e.payments << CheckVoucherPayment{v, Currency(10), QStringLiteral("2010")};
  }
  e.lines << DebitMemoLine{++seq, QStringLiteral("2010"), QString(), QStringLiteral("Payables"), Currency(500), {}};
  for (qint16 k = 1; k <= 5; ++k) {
    DebitMemoWTax w;
    w.rowId = k;
    w.vendorID = e.vendorID;
    w.gross = Currency(100);
    w.rate = Currency(1);
    computeDebitMemoWTax(w);
    e.wtax << w;
  }
  e.lines << DebitMemoLine{++seq, QStringLiteral("2031"), QString(), QStringLiteral("Withholding"), {}, Currency(5)};
  e.amount = Currency(495);
  e.lines << DebitMemoLine{++seq, QStringLiteral("1021"), QString(), QStringLiteral("BDO"), {}, e.amount};
  for (qint16 k = 1; k <= 10; ++k)
    e.invoices << DebitMemoInvoice{k, QStringLiteral("SI-%1-%2").arg(first).arg(k), QString(), QString(), e.date, Currency(50)};
  return e;
}

// The verification window: bank 1 picked, then numbers typed and Enter.
void benchLookUp(QList<double>& times) {
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  orv::test::whenModal([&](QWidget* w) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, w] {
      QWidget* list = QApplication::activeModalWidget();
      if (!list || list == w) return;
      timer->stop();
      timer->deleteLater();
      QApplication::setActiveWindow(list);
      orv::test::clickRow(list, 0);
      orv::test::click(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
    });
    timer->start();
    orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    QApplication::setActiveWindow(w);
    auto* box = orv::test::find<QLineEdit>(w, QStringLiteral("txtCheckNum"));
    for (int i = 0; i < 50; ++i) {
      // Live checks of bank 1 are numbered 1, 2, ... (each also cancelled before).
      const QString number = QString::number(1 + (i * 37) % std::max(1, kDocuments / 2 / kBanks));
      QElapsedTimer t;
      t.start();
      orv::test::typeInto(box, number);
      QTest::keyClick(box, Qt::Key_Return);
      QApplication::processEvents();
      times << t.nsecsElapsed() / 1e6;
    }
    if (!prompts.messages().isEmpty()) std::printf("  the look-up said: %s\n", qPrintable(prompts.messages().first()));
    orv::test::click(orv::test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
  }, 120000);
  orv::forms::instance<orv::disbursements::frmChkVoucherVerify1>().ShowModal();
}

void runEngine(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::runtime::setToday(QDate(2026, 3, 12));
  orv::app::UserCode = QStringLiteral("E0002");
  orv::app::LoadHospitalSettings();
  QElapsedTimer load;
  load.start();
  fill(c);
  std::printf("\n%s: %d vouchers of %d payees, %d check vouchers and memos, %d checks over %d banks loaded in %.1f s\n",
              engineName, kDocuments + kOpenOfPayee + 50, kPayees, kDocuments, kChecks, kBanks, load.nsecsElapsed() / 1e9);

  QList<double> saves, statements;
  QString last;
  for (int i = 0; i < kSaves; ++i) {
    const auto e = memoEntry(i * 50 % kOpenOfPayee);
    QElapsedTimer t;
    const quint64 sent = c.StatementsSent();
    t.start();
    try {
      last = orv::disbursements::saveDebitMemo(c, e);
    } catch (const orv::disbursements::CheckVoucherRefusal& r) {
      std::printf("  save %d refused: %s\n", i, qPrintable(r.text));
    } catch (const orv::AppError& err) {
      std::printf("  save %d failed: %s\n", i, qPrintable(err.description()));
    }
    saves << t.nsecsElapsed() / 1e6;
    statements << double(c.StatementsSent() - sent);
  }
  report("save of a new memo, 50 vouchers + 5 withholding rows + 10 invoices", saves);
  std::printf("    %.0f statements a save; the last is %s\n", percentile(statements, 0.5), qPrintable(last));
  QList<double> edits;
  for (int i = 0; i < 10; ++i) {
    QElapsedTimer t;
    t.start();
    const auto loaded = orv::disbursements::loadDebitMemo(c, last);
    orv::disbursements::saveDebitMemo(c, loaded->entry);
    edits << t.nsecsElapsed() / 1e6;
  }
  report("reopen and save it again", edits);

  QList<double> lookUps;
  benchLookUp(lookUps);
  report("verification look-up, number typed to all pages filled", lookUps);

  QList<double> relinks;
  // With ORV_BENCH_PLANS on PostgreSQL, the server log gets the plans of the
  // relinking's statements slower than 20 ms (auto_explain).
  if (c.isPostgres() && qEnvironmentVariableIsSet("ORV_BENCH_PLANS")) {
    c.Execute(QStringLiteral("LOAD 'auto_explain'"));
    c.Execute(QStringLiteral("SET auto_explain.log_min_duration = 20"));
    c.Execute(QStringLiteral("SET auto_explain.log_analyze = on"));
    c.Execute(QStringLiteral("SET auto_explain.log_nested_statements = on"));
  }
  for (int i = 0; i < 10; ++i) {
    orv::disbursements::CheckVoucherRelink r;
    r.cvNo = QStringLiteral("RELINK");
    r.rowVersion = c.Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = 'RELINK'")).toLongLong();
    for (int k = 0; k < 50; ++k)
      r.links << orv::disbursements::CheckVoucherPayment{numbered('R', k), Currency(i % 2 ? 1000 : 900), QStringLiteral("2010")};
    QElapsedTimer t;
    t.start();
    try {
      orv::disbursements::relinkCheckVoucher(c, r);
    } catch (const orv::disbursements::CheckVoucherRefusal& refusal) {
      std::printf("  relink %d refused: %s\n", i, qPrintable(refusal.text));
    }
    relinks << t.nsecsElapsed() / 1e6;
  }
  report("relink of a check voucher paying 50 vouchers", relinks);
  orv::runtime::setToday(std::nullopt);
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
