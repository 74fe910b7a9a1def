#include <QtTest>

#include "DemoSaveFixture.h"
#include "OtherFixture.h"
#include "TestMain.h"
#include "payables/other/Register.h"
#include "payables/other/frmAPOthers.h"
#include "payables/other/frmVouchersPayableBegin.h"

using namespace orv;

// The manual's walk-through of the other payables on the demo as shipped:
// the tax authority's two accruals paid through "&AP - Others", the
// doctors' fees header VP-0001 with its beginning lines, and the payees'
// opening vouchers. (The check voucher paying part of VP-0001 is the
// disbursements' demo: TestWalkThroughs.)
class TestOtherPayablesDemo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_other();
  }
  void demoWalkThrough();
};

namespace {

QStringList gridRows(ui::ctlGrid* g, int lastCol) {
  QStringList out;
  for (int r = 1; r < g->Rows(); ++r) {
    QStringList cells;
    for (int col = 0; col <= lastCol; ++col) cells << g->GetText(qint16(r), qint16(col));
    out << cells.join(u'|');
  }
  return out;
}

}  // namespace

void TestOtherPayablesDemo::demoWalkThrough() {
  test::DemoClerkFixture f;
  test::ScriptedPrompts& prompts = f.prompts;

  // "&AP - Others": the pair of the compensation withholding and the tax
  // authority, a new voucher listing its two accruals.
  QStringList items;
  QString payee;
  {
    test::OtherWindow<payables::frmAPOthers> w{prompts};
    w.open();
    auto* pairs = w.ctl<QComboBox>("cboAccounts");
    pairs->setCurrentIndex(pairs->findText(QStringLiteral("BUREAU OF INTERNAL REVENUE"), Qt::MatchContains));
    w.click("cmdLock");
    payee = w.ctl<QLineEdit>("txtVendorID")->text();
    w.fill("txtVoucher", w.ctl<QLineEdit>("txtVoucher")->text());
    items = gridRows(w.ctl<ui::ctlGrid>("grdVoucher"), 6);
    w.close();
  }
  QCOMPARE(payee, QStringLiteral("G0001"));
  QCOMPARE(items, (QStringList{"|JV ACR-0001|03/01/2026|18,450.00|18,450.00||18,450.00",
                               "|JV ACR-0002|03/02/2026|19,120.00|19,120.00||19,120.00"}));

  // "Beginning Balances": VP-0001 up to the cut-over, then up to the demo
  // day, its check voucher 000005 taken off.
  QStringList cutOver, demoDay;
  {
    test::OtherWindow<payables::frmVouchersPayableBegin> w{prompts};
    w.open();
    const QDate day = test::TestDatabase::demoDate();
    w.ctl<QDateEdit>("dtpInvDate")->setDate(QDate(day.year() - 1, 12, 31));
    w.fill("txtVoucher", QStringLiteral("VP-0001"));
    cutOver = gridRows(w.ctl<ui::ctlGrid>("grdAccounts"), 5);
    w.close();
    w.open();
    w.ctl<QDateEdit>("dtpInvDate")->setDate(day);
    w.fill("txtVoucher", QStringLiteral("VP-0001"));
    demoDay = gridRows(w.ctl<ui::ctlGrid>("grdAccounts"), 5);
    w.close();
  }
  // 42,500.00 owed, 12,500.00 paid before the cut-over: 30,000.00 left,
  // the account's opening; the pending check voucher is no line of it.
  const QStringList lines{"|11/01/2025|BEGINNING BALANCE|0.00|42,500.00|42,500.00",
                          "|12/31/2025|Paid before the cut-over|12,500.00|0.00|30,000.00", "|||||30,000.00"};
  QCOMPARE(cutOver, lines);
  QCOMPARE(demoDay, lines);
  ORV_VERIFY_PROMPTS(prompts);

  db::Connection& c = f.c();
  // The header of the doctors' fees payable, dated the first of the year,
  // and the payees' opening vouchers beside it: each account's opening.
  QCOMPARE(test::queryRows(c, {"SELECT v.Voucher, a.VendorID, a.Acct, a.VoucherDate, "
                               "CAST(SUM(v.Credit - v.Debit) / 10000 AS INTEGER) FROM VouchersPayable v JOIN AP a "
                               "ON a.Voucher = v.Voucher WHERE v.Source = 'BB' "
                               "GROUP BY v.Voucher, a.VendorID, a.Acct, a.VoucherDate ORDER BY v.Voucher",
                               "SELECT Acct, CAST(SUM(Credit - Debit) / 10000 AS INTEGER) FROM BegBalance WHERE Code = '' "
                               "AND Acct IN ('2010', '2020', '2021') GROUP BY Acct ORDER BY Acct"}),
           (QStringList{"VP-0001|D0001|2021|2026-01-01|30000", "VP-0002|S0003|2010|2026-01-01|550000",
                        "VP-0003|S0004|2010|2026-01-01|400000", "VP-0004|U0005|2020|2026-01-01|180000",
                        "VP-0005|U0004|2020|2026-01-01|120000", "2010|950000", "2020|300000", "2021|30000"}));
}

ORV_TEST_CLASS(TestOtherPayablesDemo)
#include "tst_otherPayablesDemo.moc"
