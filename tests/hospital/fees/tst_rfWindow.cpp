// "RF Vouchers" as a clerk uses it, from CD › Doctors › Readers Fee ›
// "Upload RF Voucher": marking, loading, gathering a reader's fees, saving,
// calling the voucher up, taking a fee off and saving it again.
#include <QtTest>
#include <QtWidgets>

#include "FeeWindowFixture.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "hospital/fees/readers/frmRFVDetail.h"

using namespace orv;
using test::feeDay;
using RFW = fees::frmRFVDetail;

namespace {

struct RFWindowFixture : test::FeeWindowFixture {
  void fromMenu(std::function<void(QWidget*)> user) { FeeWindowFixture::fromMenu("mnuRFV", "frmRFVDetail", user); }
};

QTreeWidget* rfUnassigned(QWidget* w) { return test::treeIn(w, QStringLiteral("lvwUnallocated")); }
QTreeWidget* rfAssigned(QWidget* w) { return test::treeIn(w, QStringLiteral("lvwAllocated")); }
QPushButton* rfButton(QWidget* w, const char* name) { return test::buttonIn(w, QString::fromLatin1(name)); }
QLineEdit* rfBox(QWidget* w, const char* name) { return test::boxIn(w, QString::fromLatin1(name)); }
QStringList rfColumn(QTreeWidget* l, int c) { return test::columnOf(l, c); }

QStringList rfKeys(QWidget* w) {
  QStringList out;
  for (QTreeWidget* l : {rfUnassigned(w), rfAssigned(w)})
    for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return out;
}

void rfClickLine(QTreeWidget* l, int row) {
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(20, l->visualItemRect(l->topLevelItem(row)).center().y()));
}

}  // namespace

class TestRFWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // Marked, loaded (the VAT and tax columns), a click takes the reader's
  // code, "&Select This Doctor" gathers the reader's fees; loading again
  // keeps them gathered under keys of their own; nothing ticked is refused;
  // saved, called up, one fee removed and saved again: released, the amount
  // rebuilt, the number kept.
  void clerkFlow() {
    RFWindowFixture f;
    QString saved;
    f.fromMenu([&](QWidget* w) {
      f.prompts.answer(forms::vbOK);
      test::click(rfButton(w, "cmdRetrieve"));
      QCOMPARE(f.prompts.messages(),
               QStringList{QStringLiteral("Readers fee transactions are now marked for voucher preparation.")});
      QVERIFY(!test::find<QProgressBar>(w, QStringLiteral("pBar"))->isVisible());
      test::click(rfButton(w, "cmdLoad"));
      QCOMPARE(rfColumn(rfUnassigned(w), RFW::colReceipt), QStringList({"RF-7001", "RF-7002", "RF-7003", "RF-7004"}));
      QTreeWidgetItem* castro = rfUnassigned(w)->topLevelItem(3);
      QCOMPARE(castro->text(RFW::colAmount) + u'|' + castro->text(RFW::colVat) + u'|' + castro->text(RFW::colTax),
               QStringLiteral("250.00|26.7857|37.5"));
      QCOMPARE(castro->text(RFW::colDate), feeDay(13).toString(QStringLiteral("MM/dd/yyyy")));

      rfClickLine(rfUnassigned(w), 2);
      QCOMPARE(rfBox(w, "txtBatch")->text(), QStringLiteral("DR-0101"));
      test::click(rfButton(w, "cmdBatch"));
      QCOMPARE(rfColumn(rfAssigned(w), RFW::colReceipt), QStringList({"RF-7001", "RF-7003"}));
      QCOMPARE(rfAssigned(w)->topLevelItem(0)->checkState(0), Qt::Unchecked);
      // Another reader while the voucher holds lines: nothing moves.
      rfBox(w, "txtBatch")->setText(QStringLiteral("DR-0103"));
      test::click(rfButton(w, "cmdBatch"));
      QCOMPARE(rfAssigned(w)->topLevelItemCount(), 2);
      test::click(rfButton(w, "cmdLoad"));
      QCOMPARE(rfColumn(rfUnassigned(w), RFW::colReceipt), QStringList({"RF-7002", "RF-7004"}));
      const QStringList k = rfKeys(w);
      QCOMPARE(QSet<QString>(k.begin(), k.end()).size(), 4);

      f.prompts.answer(forms::vbOK);
      test::click(rfButton(w, "cmdSave"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Please tick the readers' fees to put on the voucher."));
      test::click(test::find<QCheckBox>(w, QStringLiteral("chkSelectAll")));
      f.prompts.answer(forms::vbNo);
      // The save shows its progress: the two fees put on, the bar hidden after.
      auto* bar = test::find<QProgressBar>(w, QStringLiteral("pBar"));
      QStringList progress;
      QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        progress << QStringLiteral("%1/%2%3").arg(value).arg(bar->maximum()).arg(bar->isVisible() ? "" : " hidden");
      });
      test::click(rfButton(w, "cmdSave"));
      QVERIFY(!progress.isEmpty());
      QCOMPARE(progress.last(), QStringLiteral("2/2"));
      QVERIFY(!bar->isVisible());
      saved = f.rows(QStringLiteral("SELECT MAX(Voucher) FROM AP WHERE Particular = 'READERS FEES'"));
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("RF Voucher has been saved.\nVoucher No. %1\n\nDo you want to print the voucher now?")
                   .arg(app::Parameters().UsePrintVoucher()
                            ? f.rows(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), {saved})
                            : saved));
      QCOMPARE(rfBox(w, "txtVoucherNum")->text(), QStringLiteral("NEW"));
      QCOMPARE(rfAssigned(w)->topLevelItemCount() + rfUnassigned(w)->topLevelItemCount(), 0);
      QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Amount AS A_m FROM AP WHERE Voucher = ?"), {saved}),
               QStringLiteral("D0001|1665.00"));  // 1,850 − 185

      // Called up: its fees unticked; one taken off, the other saved.
      test::typeVoucherNumber(w, saved);
      QCOMPARE(rfColumn(rfAssigned(w), RFW::colReceipt), QStringList({"RF-7001", "RF-7003"}));
      QVERIFY(rfBox(w, "txtVoucherNum")->isReadOnly());
      rfAssigned(w)->topLevelItem(0)->setCheckState(0, Qt::Checked);
      test::click(rfButton(w, "cmdRemove"));
      QCOMPARE(rfColumn(rfUnassigned(w), RFW::colVoucher), QStringList{saved});
      test::click(test::find<QCheckBox>(w, QStringLiteral("chkSelectAll")));
      f.prompts.answer(forms::vbNo);
      test::click(rfButton(w, "cmdSave"));
    });
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved}),
             QStringLiteral("1350.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT RefNum FROM tbDailyReadersFee WHERE Voucher = ?"), {saved}),
             QStringLiteral("RF-7003"));
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Voucher, '') FROM tbDailyReadersFee WHERE RefNum = 'RF-7001'")),
             QString());
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The voucher number: not on file, another kind, the demo's readers'-fee
  // voucher with its date; "new" in capitals; "&Ignore" clears; the pop-up's
  // entry greyed; the window never laid out below its minimum.
  void voucherLookup() {
    RFWindowFixture f;
    const QString demo = f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucher WHERE VoucherType = 'RF'"));
    f.fromMenu([&](QWidget* w) {
      f.prompts.answer(forms::vbOK).answer(forms::vbOK);
      test::typeVoucherNumber(w, QStringLiteral("2026039999"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("PF Voucher is not found on file."));
      test::typeVoucherNumber(w, QStringLiteral("2026030004"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Voucher 2026030004 is not a readers' fee voucher."));
      test::typeVoucherNumber(w, demo);
      QCOMPARE(rfColumn(rfAssigned(w), RFW::colReceipt), QStringList{"RF-7006"});
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("txtReportDate"))->date(), feeDay(14));
      test::click(rfButton(w, "cmdIgnore"));
      QCOMPARE(rfBox(w, "txtVoucherNum")->text(), QStringLiteral("NEW"));
      QVERIFY(!rfBox(w, "txtVoucherNum")->isReadOnly());
      QCOMPARE(rfAssigned(w)->topLevelItemCount(), 0);
      rfBox(w, "txtVoucherNum")->clear();
      QTest::keyClicks(rfBox(w, "txtVoucherNum"), QStringLiteral("new"));
      QCOMPARE(rfBox(w, "txtVoucherNum")->text(), QStringLiteral("NEW"));
      QVERIFY(!test::find<QMenu>(w, QStringLiteral("mnuUnassigned"))->actions().first()->isEnabled());
      QVERIFY(w->minimumWidth() > 0 && w->minimumHeight() > 0);
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A reader's fees gathered: "&Close" asks before dropping them, No (the
  // default) keeping the window and the fees; the close box asks the same
  // and Yes closes. Loading the fees alone asks nothing (the end of
  // clerkFlow: after a save nothing is asked either).
  void closeAsksBeforeDroppingFees() {
    RFWindowFixture f;
    bool closed = false;
    f.fromMenu([&](QWidget* w) {
      const QPointer<QWidget> window(w);
      f.prompts.answer(forms::vbOK);
      test::click(rfButton(w, "cmdRetrieve"));
      test::click(rfButton(w, "cmdLoad"));
      rfClickLine(rfUnassigned(w), 2);
      test::click(rfButton(w, "cmdBatch"));
      rfAssigned(w)->topLevelItem(1)->setCheckState(0, Qt::Checked);
      f.prompts.answer(forms::vbNo);
      test::click(rfButton(w, "cmdClose"));
      QApplication::processEvents();
      QVERIFY(window && window->isVisible());
      QCOMPARE(rfColumn(rfAssigned(w), RFW::colReceipt), QStringList({"RF-7001", "RF-7003"}));
      QCOMPARE(rfAssigned(w)->topLevelItem(1)->checkState(0), Qt::Checked);
      f.prompts.answer(forms::vbYes);
      w->close();
      QApplication::processEvents();
      closed = !window || !window->isVisible();
    });
    QVERIFY(closed);
    const QString ask = QStringLiteral("Changes will be ignored! Do you wish to proceed?");
    QCOMPARE(f.prompts.messages().mid(1), QStringList({ask, ask}));
    QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Nothing left to mark: the marking says nothing.
  void nothingToMark() {
    RFWindowFixture f;
    fees::markReadersFees(f.c());
    f.c().Execute(QStringLiteral("DELETE FROM tbDailyReadersFee WHERE RefNum = 'RF-7005'"));  // the unsettled one
    f.fromMenu([&](QWidget* w) {
      test::click(rfButton(w, "cmdRetrieve"));
      QCOMPARE(f.prompts.messages(), QStringList());
      QVERIFY(w->isVisible());
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestRFWindow)
#include "tst_rfWindow.moc"
