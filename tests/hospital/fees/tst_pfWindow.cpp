// "PF Vouchers" as a clerk uses it, from CD › Doctors › Professional Fees ›
// "Upload PF Voucher": retrieving, listing, gathering a doctor's fees,
// expense lines, saving, calling the voucher up and saving it again.
#include <QtTest>
#include <QMdiSubWindow>
#include <QtWidgets>

#include "FeeWindowFixture.h"
#include "GridDriver.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "hospital/fees/vouchers/frmPFVDetail.h"

using namespace orv;
using test::feeDay;
using W = fees::frmPFVDetail;

namespace {

struct PFWindowFixture : test::FeeWindowFixture {
  void fromMenu(std::function<void(QWidget*)> user) { FeeWindowFixture::fromMenu("mnuPFV1", "frmPFVDetail", user); }
};

QTreeWidget* unassigned(QWidget* w, int i) { return test::treeIn(w, QStringLiteral("lvwUnallocated(%1)").arg(i)); }
QTreeWidget* assigned(QWidget* w) { return test::treeIn(w, QStringLiteral("lvwAllocated")); }
QPushButton* button(QWidget* w, const QString& name) { return test::buttonIn(w, name); }
QLineEdit* box(QWidget* w, const QString& name) { return test::boxIn(w, name); }
QStringList column(QTreeWidget* l, int c) { return test::columnOf(l, c); }

// Answers the one-date dialog with the day.
void answerReportDate(const QDate& day) {
  test::whenModalNamed(QStringLiteral("frmSelectReportDate"), [day](QWidget* d) {
    test::find<QDateEdit>(d, QStringLiteral("dtpReportDate"))->setDate(day);
    test::click(test::find<QPushButton>(d, QStringLiteral("cmdOption0")));
  });
}
void answerRange(const QDate& from, const QDate& to) {
  test::whenModalNamed(QStringLiteral("frmSelectDate"), [from, to](QWidget* d) {
    test::find<QDateEdit>(d, QStringLiteral("dtpStartDate"))->setDate(from);
    test::find<QDateEdit>(d, QStringLiteral("dtpEndDate"))->setDate(to);
    test::click(test::find<QPushButton>(d, QStringLiteral("cmdOption0")));
  });
}

void typeVoucher(QWidget* w, const QString& number) { test::typeVoucherNumber(w, number); }

void tickAll(QTreeWidget* l) {
  for (int i = 0; i < l->topLevelItemCount(); ++i) l->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

}  // namespace

class TestPFWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // A day retrieved, then the PHIC range; "&Load Pending" lists each source;
  // a click takes a doctor's payee code, "&Select This Doctor" gathers the
  // payee's fees; ticks make the totals; an expense line with a department;
  // the save numbers a balanced voucher and clears the window; called up,
  // one fee unticked and saved again, it goes back pending.
  void clerkFlow() {
    PFWindowFixture f;
    QString saved;
    f.fromMenu([&](QWidget* w) {
      answerReportDate(feeDay(13));
      f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdRetrieve")));
      answerRange(QDate(2026, 2, 1), QDate(2026, 2, 28));
      f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdPHICTransactions")));
      QCOMPARE(f.prompts.messages(),
               QStringList({"Professional fee transactions for 2026-03-13 retrieved.",
                            "Professional fee transactions for 2026-02-01 to 2026-02-28 retrieved."}));
      test::click(button(w, QStringLiteral("cmdLoad")));
      QCOMPARE(column(unassigned(w, 0), W::colReceipt),
               QStringList({"OR-50103", "OR-50104", "OR-50201", "OR-50202", "OR-50203"}));
      QCOMPARE(column(unassigned(w, 1), W::colReceipt), QStringList({"CH-70011", "CH-70021"}));
      QCOMPARE(column(unassigned(w, 2), W::colReceipt), QStringList({"PH-90001", "PH-90002", "PH-90003"}));

      // The third doctor: a click takes the payee code.
      QTreeWidget* cash = unassigned(w, 0);
      QTreeWidgetItem* lim = cash->topLevelItem(2);
      QTest::mouseClick(cash->viewport(), Qt::LeftButton, {}, QPoint(20, cash->visualItemRect(lim).center().y()));
      QCOMPARE(box(w, QStringLiteral("txtBatch(0)"))->text(), QStringLiteral("D0003"));
      QCOMPARE(box(w, QStringLiteral("txtBatch(1)"))->text(), QString());
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      QCOMPARE(column(assigned(w), W::colReceipt), QStringList({"OR-50201", "OR-50202"}));
      QCOMPARE(column(assigned(w), W::colIndex), QStringList({"0", "0"}));
      QCOMPARE(column(cash, W::colReceipt), QStringList({"OR-50103", "OR-50104", "OR-50203"}));
      QCOMPARE(box(w, QStringLiteral("txtTotal"))->text(), QString());
      // "Net :" is what the voucher pays: the house case (1,000.00 on
      // OR-50201) is the hospital's; the Net column keeps each fee's net.
      assigned(w)->topLevelItem(0)->setCheckState(0, Qt::Checked);
      QCOMPARE(box(w, QStringLiteral("txtTotal"))->text(), QStringLiteral("2,500.00"));
      QCOMPARE(box(w, QStringLiteral("txtNet"))->text(), QStringLiteral("1,250.00"));
      QCOMPARE(assigned(w)->topLevelItem(0)->text(W::colNet), QStringLiteral("2,250.00"));
      test::click(test::find<QCheckBox>(w, QStringLiteral("chkSelectAll")));
      QCOMPARE(box(w, QStringLiteral("txtTotal"))->text(), QStringLiteral("4,300.00"));
      QCOMPARE(box(w, QStringLiteral("txtNet"))->text(), QStringLiteral("2,870.00"));

      // An expense line on an account that needs a department.
      test::find<QTabWidget>(w, QStringLiteral("SSTab2"))->setCurrentIndex(1);
      auto* grid = test::find<ui::ctlGrid>(w, QStringLiteral("grdAccounts"));
      // Leaving the voucher number box accepts "NEW" first.
      box(w, QStringLiteral("txtVoucherNum"))->setFocus();
      QTest::keyClick(box(w, QStringLiteral("txtVoucherNum")), Qt::Key_Tab);
      QApplication::processEvents();
      test::typeGridCell(grid, 1, 1, QStringLiteral("6310"));
      test::typeGridCell(grid, 1, 2, QStringLiteral("ADM"));
      // "1O0" (letter O) stays as typed and is refused, never taken as 10.00.
      f.prompts.answer(forms::vbOK);
      test::typeGridCell(grid, 1, 4, QStringLiteral("1O0"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Amount: 1O0 is not a number."));
      QCOMPARE(grid->findChild<QLineEdit*>(QStringLiteral("txtEntry"))->text(), QStringLiteral("1O0"));
      QCOMPARE(grid->GetText(1, 4), QString());
      QCOMPARE(box(w, QStringLiteral("txtExpenses"))->text(), QString());
      test::typeGridCell(grid, 1, 4, QStringLiteral("100"));
      QCOMPARE(grid->GetText(1, 2), QStringLiteral("ADM"));
      QCOMPARE(box(w, QStringLiteral("txtExpenses"))->text(), QStringLiteral("100.00"));

      const QString description = grid->GetText(1, 3);
      QVERIFY(description.endsWith(QStringLiteral(" - ADMINISTRATION")) && !description.startsWith(u' '));

      f.prompts.answer(forms::vbNo);
      test::click(button(w, QStringLiteral("cmdSave")));
      saved = f.rows(QStringLiteral("SELECT MAX(Voucher) FROM AP WHERE Particular = 'PROFESSIONAL FEES'"));
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("PF Voucher has been saved.\nVoucher No. %1\n\nDo you want to print the voucher now?")
                   .arg(app::Parameters().UsePrintVoucher()
                            ? f.rows(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), {saved})
                            : saved));
      QCOMPARE(box(w, QStringLiteral("txtVoucherNum"))->text(), QStringLiteral("NEW"));
      QCOMPARE(assigned(w)->topLevelItemCount(), 0);
      QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved}),
               QStringLiteral("2770.00"));  // 4,300 − 430 tax − 1,000 house case − 100

      // Called up: its fees unticked, its expense line back; the department
      // typed again builds the description from the account's title.
      typeVoucher(w, saved);
      QCOMPARE(column(assigned(w), W::colReceipt), QStringList({"OR-50201", "OR-50202"}));
      QCOMPARE(grid->GetText(1, 1) + u'|' + grid->GetText(1, 2), QStringLiteral("6310|ADM"));
      QCOMPARE(grid->GetText(1, 3), description);
      test::typeGridCell(grid, 1, 2, QStringLiteral("ADM"));
      QCOMPARE(grid->GetText(1, 3), description);
      QVERIFY(box(w, QStringLiteral("txtVoucherNum"))->isReadOnly());
      assigned(w)->topLevelItem(1)->setCheckState(0, Qt::Checked);
      f.prompts.answer(forms::vbNo);
      test::click(button(w, QStringLiteral("cmdSave")));
    });
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum FROM PFVoucherDetails WHERE PFVoucher = ?"), {saved}),
             QStringLiteral("OR-50202"));
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved}),
             QStringLiteral("1520.00"));  // 1,800 − 180 − 100
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A list loaded before the hospital moved OR-X1 to the next day (another
  // doctor's new fee takes its place once both days are retrieved again), or
  // changed its amount. Saving OR-X1 from the list says so, puts no fee on
  // a voucher, and leaves the list as it was, OR-X1 still ticked.
  void oldListRefused_data() {
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("moved") << true
                           << "Transaction OR-X1 is no longer where the list shows it: load the pending fees again.";
    QTest::newRow("amount changed") << false
                                    << "The fee of OR-X1 changed since the list was loaded: load the pending fees again.";
  }
  void oldListRefused() {
    QFETCH(bool, moved);
    QFETCH(QString, refusal);
    PFWindowFixture f;
    f.addHospitalFee(QStringLiteral("OR-X1"), feeDay(10), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(1000)));
    fees::retrieveFeeDay(f.c(), feeDay(10));
    f.fromMenu([&](QWidget* w) {
      test::click(button(w, QStringLiteral("cmdLoad")));
      if (moved) {
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransDate = ? WHERE RefNum = 'OR-X1'"), {feeDay(11)});
        f.addHospitalFee(QStringLiteral("OR-Y1"), feeDay(10), QStringLiteral("DR-0102"), QStringLiteral("C"),
                         db::Params::money(Currency(7777)));
      } else {
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = 'OR-X1'"),
                      {db::Params::money(Currency(1500))});
      }
      for (int d : {10, 11}) fees::retrieveFeeDay(f.c(), feeDay(d));
      box(w, QStringLiteral("txtBatch(0)"))->setText(QStringLiteral("D0001"));
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      const QStringList receipts = column(assigned(w), W::colReceipt);
      const int at = int(receipts.indexOf(QStringLiteral("OR-X1")));
      QVERIFY(at >= 0);
      assigned(w)->topLevelItem(at)->setCheckState(0, Qt::Checked);
      f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdSave")));
      QCOMPARE(f.prompts.messages().last(), refusal);
      QCOMPARE(column(assigned(w), W::colReceipt), receipts);
      QCOMPARE(assigned(w)->topLevelItem(at)->checkState(0), Qt::Checked);
      QCOMPARE(assigned(w)->topLevelItem(at)->text(W::colAmount), QStringLiteral("1,000.00"));
    });
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE ReceiptNum IN ('OR-X1', 'OR-Y1') AND "
                                   "COALESCE(PFVoucher, '') <> ''")),
             QStringLiteral("0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A retrieval says which fees of its day cannot be paid as they stand;
  // "&Load Pending" lists them on "Incomplete Transactions" with the reason,
  // without a tick box, and on no source list.
  void incompleteTransactions() {
    PFWindowFixture f;
    f.addHospitalFee(QStringLiteral("OR-N1"), feeDay(13), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(-300)));
    const QString reason = QStringLiteral("Receipt OR-N1 of doctor DR-0101 is -300.00: only a fee above zero is paid.");
    f.fromMenu([&](QWidget* w) {
      answerReportDate(feeDay(13));
      f.prompts.answer(forms::vbOK);
      f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdRetrieve")));
      QCOMPARE(f.prompts.messages(),
               QStringList({"Professional fee transactions for 2026-03-13 retrieved.",
                            "Fees of 2026-03-13 that cannot be paid as they stand (listed with the incomplete "
                            "transactions):\n\n" + reason}));
      test::click(button(w, QStringLiteral("cmdLoad")));
      QTreeWidget* incomplete = test::treeIn(w, QStringLiteral("lvwIncomplete"));
      QCOMPARE(incomplete->topLevelItemCount(), 1);
      QTreeWidgetItem* item = incomplete->topLevelItem(0);
      QCOMPARE(QStringList({item->text(W::icReceipt), item->text(W::icAmount), item->text(W::icReason)}),
               QStringList({"OR-N1", "-300.00", reason}));
      QVERIFY(!(item->flags() & Qt::ItemIsUserCheckable));
      QVERIFY(!column(unassigned(w, 0), W::colReceipt).contains(QStringLiteral("OR-N1")));
      box(w, QStringLiteral("txtBatch(0)"))->setText(QStringLiteral("D0001"));
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      QVERIFY(!column(assigned(w), W::colReceipt).contains(QStringLiteral("OR-N1")));
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Beside "Net :" the voucher's amount: the ticked fees' net less the
  // Deductions tab's lines, following each tick and each line typed; the
  // voucher is saved with the amount the box showed.
  // Heightening the window heightens the upper tabs alone; widening it
  // widens both.
  void resizing() {
    PFWindowFixture f;
    f.fromMenu([&](QWidget* w) {
      // The form's own frame: its sub-window in the main window's area.
      QWidget* window = w;
      while (!window->isWindow() && !qobject_cast<QMdiSubWindow*>(window->parentWidget())) window = window->parentWidget();
      if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) window = sub;
      window->window()->show();
      window->resize(900, 600);  // within any screen
      QCoreApplication::processEvents();
      auto* upper = test::find<QTabWidget>(w, QStringLiteral("SSTab1"));
      auto* lower = test::find<QTabWidget>(w, QStringLiteral("SSTab2"));
      const QSize upperBefore = upper->size(), lowerBefore = lower->size();
      window->resize(1000, 650);
      QCoreApplication::processEvents();
      QCOMPARE(upper->size(), upperBefore + QSize(100, 50));
      QCOMPARE(lower->size(), lowerBefore + QSize(100, 0));
    });
  }

  void voucherAmountBox() {
    PFWindowFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    QString shown;
    f.fromMenu([&](QWidget* w) {
      test::click(button(w, QStringLiteral("cmdLoad")));
      box(w, QStringLiteral("txtBatch(0)"))->setText(QStringLiteral("D0003"));
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      test::click(test::find<QCheckBox>(w, QStringLiteral("chkSelectAll")));
      QLineEdit* amount = box(w, QStringLiteral("txtVoucherAmount"));
      QVERIFY(amount && amount->isReadOnly());
      QCOMPARE(box(w, QStringLiteral("txtNet"))->text() + u'|' + amount->text(), QStringLiteral("2,870.00|2,870.00"));

      test::find<QTabWidget>(w, QStringLiteral("SSTab2"))->setCurrentIndex(1);
      auto* grid = test::find<ui::ctlGrid>(w, QStringLiteral("grdAccounts"));
      box(w, QStringLiteral("txtVoucherNum"))->setFocus();
      QTest::keyClick(box(w, QStringLiteral("txtVoucherNum")), Qt::Key_Tab);
      QApplication::processEvents();
      test::typeGridCell(grid, 1, 1, QStringLiteral("4520"));
      test::typeGridCell(grid, 1, 4, QStringLiteral("10"));
      QCOMPARE(box(w, QStringLiteral("txtNet"))->text() + u'|' + amount->text(), QStringLiteral("2,870.00|2,860.00"));
      // A negative line gives back; a line typed over replaces its amount.
      test::typeGridCell(grid, 2, 1, QStringLiteral("6790"));
      test::typeGridCell(grid, 2, 4, QStringLiteral("-5"));
      QCOMPARE(amount->text(), QStringLiteral("2,865.00"));
      test::typeGridCell(grid, 1, 4, QStringLiteral("20"));
      QCOMPARE(box(w, QStringLiteral("txtExpenses"))->text() + u'|' + amount->text(), QStringLiteral("15.00|2,855.00"));
      // A fee unticked: the house case of OR-50201 stays off.
      assigned(w)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
      QCOMPARE(box(w, QStringLiteral("txtNet"))->text() + u'|' + amount->text(), QStringLiteral("1,250.00|1,235.00"));
      assigned(w)->topLevelItem(1)->setCheckState(0, Qt::Checked);
      shown = amount->text();
      f.prompts.answer(forms::vbNo);
      test::click(button(w, QStringLiteral("cmdSave")));
      QCOMPARE(amount->text(), QString());
    });
    QCOMPARE(shown, QStringLiteral("2,855.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = "
                                   "(SELECT MAX(Voucher) FROM AP WHERE Particular = 'PROFESSIONAL FEES')")),
             QStringLiteral("2855.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Another payee's code sends the assigned fees back first; removed fees
  // return to their own list with new keys; nothing ticked is refused.
  void listsAndKeys() {
    PFWindowFixture f;
    // A fee of 950.00: by its text it would sort after 5,000.00.
    f.addHospitalFee(QStringLiteral("OR-50299"), feeDay(13), QStringLiteral("DR-0102"), QStringLiteral("C"),
                     db::Params::money(Currency(950)));
    fees::retrieveFeeDay(f.c(), feeDay(13));
    f.fromMenu([&](QWidget* w) {
      test::click(button(w, QStringLiteral("cmdLoad")));
      box(w, QStringLiteral("txtBatch(1)"))->setText(QStringLiteral("D0001"));
      test::click(button(w, QStringLiteral("cmdBatch(1)")));
      box(w, QStringLiteral("txtBatch(0)"))->setText(QStringLiteral("D0001"));
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      QCOMPARE(column(assigned(w), W::colReceipt), QStringList({"CH-70021"}));
      f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdSave")));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("Please tick the transactions to put on the voucher."));
      QCOMPARE(assigned(w)->topLevelItemCount(), 1);
      const QString key = assigned(w)->topLevelItem(0)->data(0, Qt::UserRole).toString();
      box(w, QStringLiteral("txtBatch(0)"))->setText(QStringLiteral("D0003"));
      test::click(button(w, QStringLiteral("cmdBatch(0)")));
      QCOMPARE(column(assigned(w), W::colReceipt), QStringList({"OR-50201", "OR-50202"}));
      QCOMPARE(column(unassigned(w, 1), W::colReceipt), QStringList({"CH-70011", "CH-70021"}));
      const QString back = unassigned(w, 1)->topLevelItem(1)->data(0, Qt::UserRole).toString();
      QVERIFY(back != key);
      QVERIFY(back.mid(1).toInt() > key.mid(1).toInt());
      tickAll(assigned(w));
      test::click(button(w, QStringLiteral("cmdRemove")));
      QCOMPARE(assigned(w)->topLevelItemCount(), 0);
      const QStringList cashReceipts = column(unassigned(w, 0), W::colReceipt);
      QCOMPARE(cashReceipts.mid(cashReceipts.size() - 2), QStringList({"OR-50201", "OR-50202"}));
      // Sorting by value: 950.00 before 1,000.00 (by text it comes last).
      QTreeWidget* cash = unassigned(w, 0);
      const QStringList byValue = {"950.00", "1,000.00", "1,500.00", "1,800.00", "2,500.00", "5,000.00"};
      cash->header()->setSortIndicator(W::colAmount, Qt::AscendingOrder);
      cash->sortItems(W::colAmount, Qt::AscendingOrder);
      QCOMPARE(column(cash, W::colAmount), byValue);
      cash->header()->setSortIndicator(W::colAmount, Qt::DescendingOrder);
      cash->sortItems(W::colAmount, Qt::DescendingOrder);
      QStringList reversed = byValue;
      std::reverse(reversed.begin(), reversed.end());
      QCOMPARE(column(cash, W::colAmount), reversed);
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The voucher number: "NEW" today and locked; a number not on file, a
  // regular voucher, the same text again not looked up twice.
  void voucherLookup() {
    PFWindowFixture f;
    f.fromMenu([&](QWidget* w) {
      f.prompts.answer(forms::vbOK).answer(forms::vbOK);
      typeVoucher(w, QStringLiteral("2026039999"));
      QCOMPARE(f.prompts.messages().last(), QStringLiteral("PF Voucher is not found on file."));
      typeVoucher(w, test::kOpen);
      QCOMPARE(f.prompts.messages().last(),
               QStringLiteral("Voucher %1 is not a professional-fee voucher.").arg(test::kOpen));
      typeVoucher(w, QStringLiteral("2026030004"));
      QCOMPARE(assigned(w)->topLevelItemCount(), 2);
      QCOMPARE(test::find<QDateEdit>(w, QStringLiteral("dtpReportDate"))->date(), feeDay(12));
      assigned(w)->topLevelItem(0)->setCheckState(0, Qt::Checked);
      // Leaving the box again with its text unchanged keeps the ticks.
      box(w, QStringLiteral("txtVoucherNum"))->setFocus();
      button(w, QStringLiteral("cmdLoad"))->setFocus();
      QApplication::processEvents();
      QCOMPARE(assigned(w)->topLevelItem(0)->checkState(0), Qt::Checked);
      test::click(button(w, QStringLiteral("cmdIgnore")));
      QCOMPARE(box(w, QStringLiteral("txtVoucherNum"))->text(), QStringLiteral("NEW"));
      QVERIFY(!box(w, QStringLiteral("txtVoucherNum"))->isReadOnly());
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A called-up voucher with a fee ticked: Esc asks before dropping the
  // tick, No (the default) keeping the window and the tick; with the tick
  // taken back, the fees only sorted by a heading (the amount) are the
  // voucher as called up, and "&Close" closes unasked.
  void closeAsksOnlyOverChanges() {
    PFWindowFixture f;
    bool closed = false;
    f.fromMenu([&](QWidget* w) {
      const QPointer<QWidget> window(w);
      typeVoucher(w, QStringLiteral("2026030004"));
      QHeaderView* headings = assigned(w)->header();
      QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                        QPoint(headings->sectionViewportPosition(W::colAmount) + 5, headings->height() / 2));
      QCOMPARE(column(assigned(w), W::colReceipt), QStringList({"OR-50102", "OR-50101"}));
      QTreeWidgetItem* fee = assigned(w)->topLevelItem(0);
      fee->setCheckState(0, Qt::Checked);
      f.prompts.answer(forms::vbNo);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QApplication::processEvents();
      QVERIFY(window && window->isVisible());
      QCOMPARE(fee->checkState(0), Qt::Checked);
      fee->setCheckState(0, Qt::Unchecked);
      test::click(button(w, QStringLiteral("cmdClose")));
      QApplication::processEvents();
      closed = !window || !window->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes will be ignored! Do you wish to proceed?")});
    QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // With the range of days on, each day of a range across a month end in
  // date order, each with its message; a day failing shows the error and
  // leaves the days before it retrieved.
  void rangeOfDays() {
    PFWindowFixture f;
    f.setParameter("ENABLEPFUPLOADDATERANGE", "Y");
    f.addHospitalFee(QStringLiteral("OR-7001"), QDate(2026, 2, 27), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(100)));
    f.addHospitalFee(QStringLiteral("OR-7002"), QDate(2026, 3, 1), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(100)));
    f.addHospitalFee(QStringLiteral("OR-7003"), QDate(2026, 3, 2), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     QVariant());
    f.fromMenu([&](QWidget* w) {
      answerRange(QDate(2026, 2, 27), QDate(2026, 3, 2));
      for (int i = 0; i < 5; ++i) f.prompts.answer(forms::vbOK);
      test::click(button(w, QStringLiteral("cmdRetrieve")));
    });
    const QStringList m = f.prompts.messages();
    QCOMPARE(m.mid(0, 4), QStringList({"Professional fee transactions for 2026-02-27 retrieved.",
                                       "Transactions for 2026-02-28 was already loaded and assigned with vouchers.",
                                       "Professional fee transactions for 2026-03-01 retrieved.",
                                       }) << m.value(3));
    QVERIFY(m.value(3).contains(QStringLiteral("has no amount")));
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum FROM PFVoucherDetails WHERE ReceiptNum LIKE 'OR-70%' ORDER BY 1")),
             QStringLiteral("OR-7001\nOR-7002"));
  }
};

ORV_TEST_CLASS(TestPFWindow)
#include "tst_pfWindow.moc"
