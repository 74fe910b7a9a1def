#include <QtTest>
#include <QtWidgets>
#include <memory>

#include "DemoSaveFixture.h"
#include "FormDriver.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/modGeneral.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "payables/entry/frmAPVEntry.h"
#include "payables/processing/VoucherAdjustment.h"
#include "platform/forms/Form.h"
#include "ui/FormOpeners.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"

// Every subsystem's registration function, as main() declares them: the
// demo holds the documents the subsystems write through their own saves.
#define ORV_SUBSYSTEM(id)     \
  namespace orv::subsystems { \
  void register_##id();       \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;
using test::TestDatabase;

// The manual's walk-throughs on the demo whose figures no test of a
// subsystem reads on the demo as the program builds it: the supplier
// voucher and the receipts still pending, the check vouchers of the demo
// month, and the fee accounts on the AP schedule. Each reads the one demo
// of the class, which no test changes.
class TestWalkThroughs : public QObject {
  Q_OBJECT
  std::unique_ptr<TestDatabase> demo_;
  db::Connection& c() { return demo_->conn(); }
  QString month() const { return dates::period(TestDatabase::demoDate()); }

 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
    demo_ = std::make_unique<TestDatabase>(TestDatabase::Demo);
  }
  void cleanupTestCase() { demo_.reset(); }
  void supplierVoucherAndPendingReceipts();
  void checkVouchersOfTheDemoMonth();
  void feeAccountsOnTheSchedule();
  void feeVoucherApprovedThenPaidByCheck();
  void paidVouchersRefusedNamingWhatPays();
};

// Purchases: the voucher yyyyMM0003 of METRO MEDICAL built from receipt 1010
// (DR 6188: 3,360.00 with 12 % VAT, 30.00 withheld; payable 3,330.00); still
// pending LUZON PHARMA's 1001 and 1003, PACIFIC DIAGNOSTICS' free-goods pair
// 1004/1005 and METRO MEDICAL's 1002.
void TestWalkThroughs::supplierVoucherAndPendingReceipts() {
  const QString voucher = month() + QStringLiteral("0003");
  QCOMPARE(test::queryRows(c(), {qPrintable(QStringLiteral("SELECT a.VendorID, a.FromRR, a.Amount, "
                                                           "i.Invoice, i.Amount, i.AmountVAT, "
                                                           "i.RecordNumber, w.TaxCode, w.Amount FROM "
                                                           "AP a JOIN INVOICE i ON i.APVoucher = "
                                                           "a.Voucher JOIN APWTAX w ON w.Voucher = "
                                                           "a.Voucher WHERE a.Voucher = '%1'")
                                                .arg(voucher)),
                                 "SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE "
                                 "RecordNumber = 1010"}),
           (QStringList{"S0002|1|33300000|DR-6188|33600000|3600000|1010|WC158|300000", voucher}));
  QCOMPARE(test::queryRows(c(), {"SELECT RecordNumber, SupplierID FROM "
                                 "INVENTORY.tbInvRRHeader WHERE SummaryCode = 'PU' "
                                 "AND COALESCE(Voucher, '') = '' ORDER BY RecordNumber"}),
           (QStringList{"1001|SUP-0001", "1002|SUP-0002", "1003|SUP-0001", "1004|SUP-0003", "1005|SUP-0003"}));
}

// Checks and the disbursement book: the pending 000004 (equipment
// maintenance of S0006, 2 % withheld, check 104504), the posted M000001 of
// a typed number (office supplies of S0005, 5,600.00 with 600.00 VAT, 1 %
// withheld: 50.00, BDO check 104505 for 5,550.00, posted by E0002 the next
// morning) and 000005 paying 10,000.00 of VP-0001 by BDO check 104521 (the
// 20,000.00 left: feeAccountsOnTheSchedule). (The next drawn number,
// 000006: TestProgram::theReadmesDemoNumbersHold.)
void TestWalkThroughs::checkVouchersOfTheDemoMonth() {
  QCOMPARE(test::queryRows(c(), {"SELECT d.CVNo, d.VendorID, d.Posted, COALESCE(d.PostedBy, ''), "
                                 "k.CheckNo, substr(b.Description, 1, 3), "
                                 "k.Amount, w.TaxCODE, w.RATE, w.GROSS, w.VAT, w.WHELD FROM CDB d "
                                 "JOIN CHECKS k ON k.CVNo = d.CVNo JOIN BANK b ON b.BankID = "
                                 "k.BankID "
                                 "JOIN WTAX w ON w.CVNO = d.CVNo WHERE d.CVNo IN ('000004', "
                                 "'M000001') ORDER BY d.CVNo"}),
           (QStringList{"000004|S0006|0||104504|BDO|110000000|WC160|20000|112000000|"
                        "12000000|2000000",
                        "M000001|S0005|1|E0002|104505|BDO|55500000|WC158|10000|"
                        "56000000|6000000|500000"}));
  const db::Recordset posted =
      c().OpenRecordset(QStringLiteral("SELECT CVDate, PostedDate FROM CDB WHERE CVNo = 'M000001'"));
  QCOMPARE(posted.Date(QStringLiteral("PostedDate")), posted.Date(QStringLiteral("CVDate")).addDays(1));
  QCOMPARE(test::queryRows(c(), {"SELECT p.APVoucher, p.Amount, k.CheckNo, substr(b.Description, 1, "
                                 "3), d.Posted FROM APCDB p "
                                 "JOIN CDB d ON d.CVNo = p.CVNo JOIN CHECKS k ON k.CVNo = p.CVNo "
                                 "JOIN BANK b ON b.BankID = k.BankID WHERE p.CVNo = '000005'"}),
           QStringList{"VP-0001|100000000|104521|BDO|0"});
}

// Reports: on the AP schedule of the demo month, Doctors' Fees Payable
// (2021) lists VP-0001's 20,000.00 and Readers' Fees Payable (2022) the
// readers'-fee voucher yyyyMM0005's 2,250.00 (2,500.00 less 250.00
// withheld), not the fees no voucher carries yet.
void TestWalkThroughs::feeAccountsOnTheSchedule() {
  QStringList fees;
  for (auto r = c().Call(QStringLiteral("sp_Report_APSchedule"), {month(), QStringLiteral("ALL")}); !r.Eof();
       r.MoveNext()) {
    const QString account = r.Text(QStringLiteral("Account")).trimmed();
    if (account == QLatin1String("2021") || account == QLatin1String("2022"))
      fees << QStringList{account, r.Text(QStringLiteral("Voucher")), r.Money(QStringLiteral("Balance")).format()}.join(
          u'|');
  }
  const QString readers = month() + QStringLiteral("0005");
  QCOMPARE(fees, (QStringList{"2021|VP-0001|20000.00", "2022|" + readers + "|2250.00"}));
  QCOMPARE(test::queryRows(c(), {qPrintable(QStringLiteral("SELECT Code, Debit, Credit FROM APDT WHERE Voucher = '%1' "
                                                           "ORDER BY SeqNo")
                                                .arg(readers))}),
           (QStringList{"2022|25000000|0", "2034|0|2500000", "2022|0|22500000"}));
}

// Doctors' fees: the doctor's fee voucher yyyyMM0004 (3,692.20, D0001) is
// not approved, so a new check voucher's "Pay accounts payable vouchers"
// refuses the payee, naming it (and the header VP-0001, not approved
// either); approved in AP › "&Verify AP Voucher", it is listed there to
// tick; ticked, with the bank and then its category chosen, it is paid.
// (On a demo of its own: the approval and the payment are saved.)
void TestWalkThroughs::feeVoucherApprovedThenPaidByCheck() {
  test::DemoClerkFixture f;
  app::LoadHospitalSettings();
  const QString fee = month() + QStringLiteral("0004");
  QStringList listed;
  const auto payDoctor = [&] {
    test::whenModal([&](QWidget* w) {
      auto* vendor = test::find<QLineEdit>(w, QStringLiteral("txtVendorID"));
      vendor->setFocus(Qt::OtherFocusReason);
      QTest::keyClicks(vendor, QStringLiteral("D0001"));
      QTest::keyClick(vendor, Qt::Key_Tab);
      auto* list = test::find<QTreeWidget>(w, QStringLiteral("lvwVoucher"));
      listed.clear();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cols;
        for (int col = 1; col < list->columnCount(); ++col) cols << list->topLevelItem(i)->text(col);
        listed << cols.join(u'|');
      }
      f.prompts.answer(forms::vbYes);  // changes dropped
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    });
    forms::instance<disbursements::frmChkVoucherEntry>().NewEntryAP();
  };
  f.prompts.answer(forms::vbOK);
  payDoctor();
  QCOMPARE(listed, QStringList());
  QCOMPARE(f.prompts.messages().value(0),
           QStringLiteral("No APVoucher to pay. DR. RAMON S. VILLANUEVA has 2 vouchers not approved yet (VP-0001, %1): "
                          "approve them in AP › Verify AP Voucher.")
               .arg(fee));
  f.prompts.clear();

  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    auto* box = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
    test::typeInto(box, fee);
    test::pressEnter(box);
    QTest::qWait(20);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdApproveForPayment")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdExit")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmAPVVerify"), nullptr));
  QCOMPARE(f.prompts.messages(), (QStringList{"Do you want to approve voucher #" + fee + " for payment?",
                                              "Voucher is now approved for payment."}));
  f.prompts.clear();
  payDoctor();
  // Not ticked yet: nothing to pay on it until the clerk ticks it.
  QCOMPARE(listed, QStringList{fee + QStringLiteral("||DR. RAMON S. VILLANUEVA|03/12/2026||3,692.20|3,692.20|||2020")});
  ORV_VERIFY_PROMPTS(f.prompts);

  // Paid: ticked, the bank picked, saved once its category is chosen (the
  // fee voucher has no payable type, so the box stays empty and the save
  // stops there until one is).
  f.prompts.clear();
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  test::whenModal([&](QWidget* w) {
    const auto fill = [w](const char* name, const QString& typed) {
      auto* box = test::find<QLineEdit>(w, QString::fromLatin1(name));
      box->setFocus(Qt::OtherFocusReason);
      box->selectAll();
      QTest::keyClicks(box, typed);
      QTest::keyClick(box, Qt::Key_Tab);
    };
    fill("txtVendorID", QStringLiteral("D0001"));
    auto* list = test::find<QTreeWidget>(w, QStringLiteral("lvwVoucher"));
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    fill("txtBank", QStringLiteral("1"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    fill("txtCategoryID", QStringLiteral("7"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
  });
  forms::instance<disbursements::frmChkVoucherEntry>().NewEntryAP();
  const QStringList said = f.prompts.messages();
  QCOMPARE(said.mid(0, 1), QStringList{"Please select a category."});
  QVERIFY2(said.value(1).startsWith(QLatin1String("Voucher successfully saved as ")), qPrintable(said.join(u'/')));
  QCOMPARE(test::queryRows(f.c(), {qPrintable(QStringLiteral("SELECT p.Amount, d.VendorID FROM APCDB p JOIN CDB d ON "
                                                             "d.CVNo = p.CVNo WHERE p.APVoucher = '%1'")
                                                  .arg(fee))}),
           QStringList{"36922000|D0001"});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// AP › AP Voucher › Data/Edit Entry: a voucher something pays is refused
// naming what pays it: last month's first by its check voucher, the demo
// month's second by the debit memo DM000001 (in part), last month's second
// once "Adjust Voucher" adjusted it by a JV batch. After each refusal the
// number box is open with "(AUTOGENERATED)" selected, and the clerk types
// the next number over it. (On a demo of its own: the adjustment is saved.)
void TestWalkThroughs::paidVouchersRefusedNamingWhatPays() {
  test::DemoClerkFixture f;
  const QString last = dates::period(TestDatabase::demoDate().addMonths(-1));
  const payables::AdjustedVoucher adjusted = payables::adjustVoucher(
      f.c(), last + QStringLiteral("0002"), TestDatabase::demoDate(), QStringLiteral("ADJUSTMENT"), app::UserCode);
  auto& form = forms::instance<payables::frmAPVEntry>();
  form.Show();
  QApplication::setActiveWindow(form.window());
  QVERIFY(QTest::qWaitForWindowActive(form.window()));
  auto* box = form.control<QLineEdit>(QStringLiteral("txtVoucher"));
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  const QString tail = QStringLiteral(" the AP Voucher Number. You can no longer edit it.");
  QStringList expected;
  for (const auto& [voucher, refusal] : std::initializer_list<std::pair<QString, QString>>{
           {last + QStringLiteral("0001"), QStringLiteral("Check has been prepared for") + tail},
           {month() + QStringLiteral("0002"), QStringLiteral("Debit memo DM000001 has been applied to") + tail},
           {last + QStringLiteral("0002"), QStringLiteral("JV batch %1 adjusts").arg(adjusted.printed) + tail}}) {
    f.prompts.answer(forms::vbOK);
    QTest::keyClicks(box, voucher);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();  // the Tab Enter sends
    expected << refusal;
    QCOMPARE(f.prompts.messages(), expected);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("(AUTOGENERATED)"));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
  form.Unload();
}

ORV_TEST_CLASS(TestWalkThroughs)
#include "tst_walkThroughs.moc"
