// The other-payables windows over 100,000 vouchers and 1,000,000 journal
// lines (200,000 batches of five lines; 5,000 of them leave an open item on
// the accrued expenses account 2040, linked to LUZON PHARMA):
//   - the beginning balances of a voucher of 20,000 lines (15,000 "BB"
//     lines, 5,000 check voucher payments), from leaving the number to the
//     grid painted with its running balance, and its save;
//   - the open items of the account, as the other-payables voucher reads
//     them for a new voucher.
// On SQLite and, when ORVANTA_TEST_PG names a server, on PostgreSQL.
// ORV_BENCH_BATCHES and ORV_BENCH_VOUCHERS scale the files. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PayablesBench.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/other/frmVouchersPayableBegin.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"

namespace {

using orv::db::Connection;
using orv::db::Params;
using namespace orv::bench;

const int kOtherBatches = payablesEnv("ORV_BENCH_BATCHES", 200000);
const int kOtherVouchers = payablesEnv("ORV_BENCH_VOUCHERS", 100000);
constexpr int kOpenItems = 5000;
constexpr int kBeginning = 15000;
constexpr int kPayments = 5000;
constexpr int kOtherRuns = 20;
const QString kBigVoucher = QStringLiteral("VP-BENCH");
const QDate kOtherCutOff(2026, 3, 15);

void otherBenchFill(Connection& c) {
  orv::db::Transaction tx(c);
  payablesFillVouchers(c, kOtherVouchers, QStringLiteral("2040"));
  const QString batches = payablesSeries(c, kOtherBatches);
  const QString b = QStringLiteral("'JB' || CAST(1000000 + i AS VARCHAR(12))");
  c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Posted, Cancelled, Particular) "
                           "SELECT %1, ?, 'JV', '202602', 1, 0, 'Bench batch' FROM (%2) n")
                .arg(b, batches),
            Params{QDate(2026, 2, 10)});
  // Five lines a batch: four expenses on other accounts, and the credit, on
  // 2040 for every 40th batch (an open item), else on 2041.
  c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, BatchDate, Description, Debit, Credit) "
                           "SELECT %1, k.s, '202602', CASE k.s WHEN 1 THEN '5010' WHEN 2 THEN '6110' WHEN 3 THEN '6310' "
                           "ELSE '6410' END, ?, 'expense', 250000, 0 FROM (%2) n "
                           "CROSS JOIN (SELECT 1 AS s UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k")
                .arg(b, batches),
            Params{QDate(2026, 2, 10)});
  c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, BatchDate, Description, Debit, Credit) "
                           "SELECT %1, 5, '202602', CASE WHEN i % %3 = 0 THEN '2040' ELSE '2041' END, ?, 'accrual', 0, "
                           "1000000 FROM (%2) n")
                .arg(b, batches)
                .arg(kOtherBatches / kOpenItems),
            Params{QDate(2026, 2, 10)});
  c.Call(QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2040"), QStringLiteral("S0001")});

  // The voucher of 20,000 lines: its header, 15,000 "BB" lines and 5,000
  // check vouchers paying it.
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Encoder, "
                           "Trade, APType, Acct, Posted, Cancelled, Paid, Others, FromRR, RowVersion) VALUES "
                           "(?, 'S0001', ?, 'Bench beginning balances', 0, 'LUZON', '202603', 'E0002', 0, 0, '2040', 0, 0, "
                           "0, 1, 0, 1)"),
            Params{kBigVoucher, QDate(2026, 3, 1)});
  c.Execute(QStringLiteral("INSERT INTO VouchersPayable (Voucher, ReportDate, Source, SeqNo, Particulars, Debit, Credit, "
                           "Acct) SELECT ?, ?, 'BB', i, 'BEGINNING BALANCE', 0, 1000000, '2040' FROM (%1) n")
                .arg(payablesSeries(c, kBeginning)),
            Params{kBigVoucher, QDate(2026, 3, 1)});
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID, Cancelled, "
                           "Posted) SELECT 'CB' || CAST(1000000 + i AS VARCHAR(12)), ?, 500000, 'Bench payment', "
                           "'S0001', 'LUZON', '202603', 1, 0, 1 FROM (%1) n")
                .arg(payablesSeries(c, kPayments)),
            Params{QDate(2026, 3, 2)});
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) "
                           "SELECT 'CB' || CAST(1000000 + i AS VARCHAR(12)), 'CD', ?, 500000, 1 FROM (%1) n")
                .arg(payablesSeries(c, kPayments)),
            Params{kBigVoucher});
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

void otherBenchBeginning(Connection& c) {
  auto& f = orv::forms::instance<orv::payables::frmVouchersPayableBegin>();
  f.Show();
  QWidget* w = f.window();
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w);
  w->findChild<QDateEdit*>(QStringLiteral("dtpInvDate"))->setDate(kOtherCutOff);
  auto* number = w->findChild<QLineEdit*>(QStringLiteral("txtVoucher"));
  auto* grid = w->findChild<QWidget*>(QStringLiteral("grdAccounts"));
  QList<double> loads, saves;
  for (int run = 0; run < kOtherRuns; ++run) {
    number->setFocus(Qt::OtherFocusReason);
    number->selectAll();
    QTest::keyClicks(number, kBigVoucher);
    loads << payablesTimed([&] {
      QTest::keyClick(number, Qt::Key_Tab);
      QCoreApplication::processEvents();
      grid->repaint();
    });
    if (run % 4 == 0)
      saves << payablesTimed([&] {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCoreApplication::processEvents();
      });
    // Another voucher (the demo's header) in between, so the next run loads again.
    number->setFocus(Qt::OtherFocusReason);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("VP-0001"));
    QTest::keyClick(number, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
  const int stored =
      c.Scalar(QStringLiteral("SELECT COUNT(*) FROM VouchersPayable WHERE Voucher = ?"), Params{kBigVoucher}).toInt();
  payablesReport(QStringLiteral("beginning balances: number left to painted grid (20,000 lines)"), loads);
  payablesReport(QStringLiteral("beginning balances: save (%1 \"BB\" lines stored)").arg(stored), saves);
  f.Unload();
}

void otherBenchRun(const char* engineName) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  Connection& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::runtime::setToday(kOtherCutOff);
  orv::app::ResetGlobalVariables();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::app::Parameters().LoadParameters();
  const double fillMs = payablesTimed([&] { otherBenchFill(c); });
  std::printf("\n%s: %d vouchers, %d journal lines, %d open items filled in %.1f s\n", engineName, kOtherVouchers,
              kOtherBatches * 5, kOpenItems, fillMs / 1000);

  QList<double> items;
  int count = 0;
  for (int run = 0; run < kOtherRuns; ++run)
    items << payablesTimed([&] {
      count = 0;
      for (auto r = c.Call(QStringLiteral("sp_Load_AP_Others"), {QStringLiteral("NEW"), QStringLiteral("2040")}); !r.Eof();
           r.MoveNext())
        ++count;
    });
  payablesReport(QStringLiteral("open items of the account (%1)").arg(count), items);

  otherBenchBeginning(c);
  orv::runtime::setToday(std::nullopt);
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  PayablesBenchPrompts prompts([](const QString& text) {
    std::printf("  message: %s\n", qPrintable(text));
    return int(orv::forms::vbOK);
  });
  return payablesBenchMain(argc, argv, prompts, otherBenchRun);
}
