#include <QtTest>

#include "CheckVoucherForms.h"
#include "TestMain.h"
#include "VoucherRows.h"

using namespace orv;
using disbursements::frmChkVoucherEntry;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::CheckVoucherFormFixture;
using test::CheckVoucherWindow;

namespace {

QStringList entryFormJournal(db::Connection& c, const QString& cv) {
  QStringList out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Debit, Credit FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo"),
                                db::Params{cv});
       !r.Eof(); r.MoveNext())
    out << QStringLiteral("%1|%2|%3|%4").arg(r.Text(0).trimmed(), r.Text(1).trimmed(), r.Money(2).toString(),
                                             r.Money(3).toString());
  return out;
}

frmChkVoucherEntry& entryForm() { return forms::instance<frmChkVoucherEntry>(); }

}  // namespace

class TestCheckVoucherEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void expenseVoucherSavedAndReopened();
};

// A direct-expense voucher: the withholding row is the one rule of both
// voucher kinds (1,000.00 at 12 % VAT and 2 %: 107.14, 17.86, 982.14), the
// journal credits the tax's account and the bank last; saved, it is
// numbered from the counters; reopened and saved unchanged, it leaves the
// same rows in its six tables.
void TestCheckVoucherEntry::expenseVoucherSavedAndReopened() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.text("lblTransType"), QStringLiteral("New Voucher"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("NEW"));
    QCOMPARE(v.ctl<QTabWidget>("tabVoucher")->currentIndex(), 1);
    v.enterExpenseVoucher();
    QCOMPARE(v.gridText("grdWTax", 1, 4), QStringLiteral("12"));
    QCOMPARE(v.gridText("grdWTax", 1, 6), QStringLiteral("2"));
    QCOMPARE(v.gridText("grdWTax", 1, 5), QStringLiteral("107.14"));
    QCOMPARE(v.gridText("grdWTax", 1, 7), QStringLiteral("17.86"));
    QCOMPARE(v.gridText("grdWTax", 1, 10), QStringLiteral("982.14"));
    QCOMPARE(v.text("txtGross"), QStringLiteral("1,000.00"));
    QCOMPARE(v.text("txtWheld"), QStringLiteral("17.86"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("982.14"));
    QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104521"));
    v.fill("txtCheckDate", QStringLiteral("03/13/2026"));
    QCOMPARE(v.text("txtCheckAmount"), QStringLiteral("982.14"));
    QCOMPARE(v.rows("lvwAccounts").size(), 3);
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().NewEntryExpense();
  QCOMPARE(f.prompts.messages().join(u'\n'), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QVERIFY(!entryForm().IsLoaded());
  QCOMPARE(entryFormJournal(c, QStringLiteral("000005")),
           (QStringList{"6150|ADM|1000|0", app::WTax + QStringLiteral("||0|17.86"), "1021||0|982.14"}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM CHECKS WHERE CVNo = '000005'")).toString(),
           QStringLiteral("104521"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toLongLong(), 104522);
  const QStringList saved = test::checkVoucherRows(c);

  f.prompts.clear();
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow v{w};
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0006"));
    QCOMPARE(v.gridText("grdAccounts", 1, 1), QStringLiteral("6150"));
    QCOMPARE(v.gridText("grdAccounts", 1, 4), QStringLiteral("1,000.00"));
    QCOMPARE(v.ctl<ui::ctlGrid>("grdAccounts")->Rows(), 2);  // the tax and bank lines are not typed ones
    QCOMPARE(v.gridText("grdWTax", 1, 7), QStringLiteral("17.86"));
    QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104521"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("982.14"));
    f.prompts.answer(vbOK);
    v.click("cmdOption0");
  });
  entryForm().EditEntry(QStringLiteral("000005"), 0, false);
  QCOMPARE(f.prompts.messages().join(u'\n'), QStringLiteral("Voucher successfully saved as 000005."));
  ORV_VERIFY_PROMPTS(f.prompts);
  QCOMPARE(test::checkVoucherRows(c), saved);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = 1")).toLongLong(), 104522);
}

ORV_TEST_CLASS(TestCheckVoucherEntry)
#include "tst_checkVoucherEntry.moc"
