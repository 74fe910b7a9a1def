/*
 * Drives the pending check voucher list as a user would and compares what it shows with the
 * database. A test fills its own fixture, hands the steps to take to inWindow and only then opens
 * the list, because a modal form holds the caller until it closes; the steps therefore finish by
 * clicking cmdClose. Where a step opens the entry form from the list, a second callback is handed
 * over first in the same way. The last test also goes round the windows to the list query and the
 * save.
 */
#include <QtTest>

#include "CheckVoucherForms.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "disbursements/vouchers/Register.h"

using namespace orv;
using test::CheckVoucherFormFixture;
using test::CheckVoucherWindow;

namespace {

// Column positions in lvwList, in the order the list lays them out; a column added or moved there
// shifts the numbers here.
enum ListTestColumn { ltVoucher = 0, ltKey, ltDate, ltPayee, ltAmount, ltParticulars, ltCheckNo, ltCheckDate, ltPaid, ltVarious };

// Looks a row up by its hidden key, "K" plus the CV number, since the visible number may be
// shared. Gives null when no row has it, so callers check before reading. The tree owns the row
// returned.
QTreeWidgetItem* listRowByKey(QTreeWidget* l, const QString& key) {
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(ltKey) == key) return l->topLevelItem(i);
  return nullptr;
}

// Reads a column from top to bottom as displayed, so after a header click the result is in the
// sorted order.
QStringList listColumn(QTreeWidget* l, int col) {
  QStringList out;
  for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(col);
  return out;
}

}  // namespace

// The slots share no members: each one builds its own fixture, and the expected numbers such as
// 000005 count on starting from the same data.
class TestCheckVoucherList : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void rowsOpenTheirOwnVoucher();
  void amountsAndDatesSortByValue();
  void newVoucherReloadsTheList();
  void debitMemosStayOutOfTheEntryForm();
};

// The list is opened by its registered name. Two vouchers showing one
// printed number each open their own voucher (the hidden key carries the
// CV number) and say whether they pay various doctors.
void TestCheckVoucherList::rowsOpenTheirOwnVoucher() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  // Registration has to come before the lookup by name here and the openForm call at the end.
  subsystems::register_disbursements_vouchers();
  QVERIFY(app::hasFormOpener(QStringLiteral("frmListCDB")));
  f.setParameter("USEPRINTCVNO", "Y");
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V2"), Currency(1500));
  // The order of the two saves matters: the first becomes 000005 with check 104521, the second
  // 000006 with check 104522.
  disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
  disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V2"), QStringLiteral("104522")));
  // 000006 has no printed number (the list shows its CV number), and
  // 000005's printed number is that text.
  const QString shared = QStringLiteral("000006");
  c.Execute(QStringLiteral("UPDATE CDB2 SET PrintCVNo = '' WHERE CVNo = '000006'"));
  c.Execute(QStringLiteral("UPDATE CDB2 SET PrintCVNo = ? WHERE CVNo = '000005'"), db::Params{shared});
  c.Execute(QStringLiteral("UPDATE CDB SET VariousDr = 1 WHERE CVNo = '000006'"));

  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow list{w};
    auto* l = list.ctl<QTreeWidget>("lvwList");
    QVERIFY(l->isColumnHidden(ltKey));
    QTreeWidgetItem* first = listRowByKey(l, QStringLiteral("K000005"));
    QTreeWidgetItem* second = listRowByKey(l, QStringLiteral("K000006"));
    // Both rows must exist before their texts are read; a failed QVERIFY leaves only this lambda,
    // not the test function.
    QVERIFY(first && second);
    QCOMPARE(first->text(ltVoucher), shared);
    QCOMPARE(second->text(ltVoucher), shared);
    QCOMPARE(w->windowTitle(), QStringLiteral("Pending Check Vouchers"));
    QCOMPARE(first->text(ltDate), QStringLiteral("03/12/2026"));
    QCOMPARE(first->text(ltAmount), QStringLiteral("1,232.14"));
    // The mask drops any vertical alignment flag, leaving just the horizontal one to compare.
    QCOMPARE(first->textAlignment(ltAmount) & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(first->text(ltCheckNo), QStringLiteral("104521"));
    QCOMPARE(first->text(ltPaid), QStringLiteral("1"));
    QCOMPARE(first->text(ltVarious), QString());
    QCOMPARE(second->text(ltVarious), QStringLiteral("Y"));
    f.inWindowNamed("frmChkVoucherEntry", [&](QWidget* e) {
      const CheckVoucherWindow v{e};
      QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
      QCOMPARE(v.text("txtCVNO"), shared);
      // Both vouchers show 000006, so the check number is what proves that the second one was
      // opened.
      QCOMPARE(v.text("txtCheckNo"), QStringLiteral("104522"));
      QVERIFY(!v.ctl<QTreeWidget>("lvwVoucher")->isColumnHidden(3));  // various doctors: the payee shows
      v.click("cmdOption2");
    });
    l->setCurrentItem(second);
    list.click("cmdEdit");
    // A failed check in the entry form's callback returns from that callback alone; this stops the
    // list's steps as well.
    QVERIFY(!QTest::currentTestFailed());
    // Nothing chosen: "&Edit" does nothing.
    l->clearSelection();
    // clearSelection leaves the tree's current item as it was, so "&Edit" has to go by the
    // selection.
    list.click("cmdEdit");
    list.click("cmdClose");
  });
  app::openForm(QStringLiteral("frmListCDB"), nullptr);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Amount" sorts by value, ascending on the first click, then descending;
// "Voucher Date", shown MM/dd/yyyy, sorts by date across years.
void TestCheckVoucherList::amountsAndDatesSortByValue() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  auto small = test::payment(QStringLiteral("V1"));
  small.payments.first().amount = test::money("217.86");
  small.amount = small.checkAmount = Currency(200);
  // The lines balance: 217.86 debited to 2010 against 17.86 on 2031 plus 200.00 on the bank
  // account. The payable is settled for 217.86 while the check is for 200.00.
  small.lines = {{QStringLiteral("2010"), QString(), QString(), test::money("217.86"), {}},
                 {QStringLiteral("2031"), QString(), QString(), {}, test::money("17.86")},
                 {test::kBDOAccount, QString(), QString(), {}, Currency(200)}};
  const QString older = disbursements::saveCheckVoucher(c, small).cvNo;
  // As text 12/31/2025 would come after 03/12/2026, though it is the earlier day, so only a sort
  // by date puts it first.
  c.Execute(QStringLiteral("UPDATE CDB SET CVDate = ? WHERE CVNo = ?"), db::Params{QDate(2025, 12, 31), older});
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow list{w};
    auto* l = list.ctl<QTreeWidget>("lvwList");
    QVERIFY(l->topLevelItemCount() >= 2);
    // Turns the shown amounts back into numbers; compared as text, "1,232.14" would come before
    // "200.00".
    auto values = [&] {
      QList<qint64> out;
      for (const QString& t : listColumn(l, ltAmount)) out << app::Value(t).raw();
      return out;
    };
    // The header takes mouse events on its viewport; the point is 5 pixels inside the column's
    // left edge.
    QTest::mouseClick(l->header()->viewport(), Qt::LeftButton, {},
                      QPoint(l->header()->sectionViewportPosition(ltAmount) + 5, 5));
    QList<qint64> up = values();
    QVERIFY(std::is_sorted(up.begin(), up.end()));
    QVERIFY(listColumn(l, ltAmount).contains(QStringLiteral("200.00")));
    QTest::mouseClick(l->header()->viewport(), Qt::LeftButton, {},
                      QPoint(l->header()->sectionViewportPosition(ltAmount) + 5, 5));
    QList<qint64> down = values();
    // Read from the end, a descending list is ascending; equal neighbours pass both ways.
    QVERIFY(std::is_sorted(down.rbegin(), down.rend()));
    QTest::mouseClick(l->header()->viewport(), Qt::LeftButton, {},
                      QPoint(l->header()->sectionViewportPosition(ltDate) + 5, 5));
    QList<QDate> dates;
    for (const QString& t : listColumn(l, ltDate)) dates << QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    // Text that doesn't parse gives an invalid QDate, which is ruled out before the order is
    // judged.
    QVERIFY(dates.size() >= 2 && !dates.contains(QDate()));
    QCOMPARE(listColumn(l, ltDate).first(), QStringLiteral("12/31/2025"));
    QVERIFY(std::is_sorted(dates.begin(), dates.end()));
    list.click("cmdClose");
  });
  forms::instance<disbursements::frmListCDB>().ShowModal();
}

// Ctrl+E starts an expense voucher: it opens on the expenses page with the
// payables page closed; leaving it unsaved still reads the list again.
void TestCheckVoucherList::newVoucherReloadsTheList() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow list{w};
    auto* l = list.ctl<QTreeWidget>("lvwList");
    const int before = l->topLevelItemCount();
    f.inWindowNamed("frmChkVoucherEntry", [&](QWidget* e) {
      const CheckVoucherWindow v{e};
      auto* tabs = v.ctl<QTabWidget>("tabVoucher");
      QCOMPARE(tabs->currentIndex(), 1);
      QVERIFY(!tabs->isTabEnabled(0));
      // Meanwhile another clerk saves a voucher.
      disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
      v.click("cmdOption2");
    });
    // The key press returns once the entry form has closed, so the list can be counted straight
    // after it.
    QTest::keyClick(l, Qt::Key_E, Qt::ControlModifier);
    // The entry form saved nothing, so the extra row can only be the other clerk's voucher, picked
    // up by reading again.
    QCOMPARE(l->topLevelItemCount(), before + 1);
    QVERIFY(listRowByKey(l, QStringLiteral("K000005")));
    list.click("cmdClose");
  });
  forms::instance<disbursements::frmListCDB>().ShowModal();
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output is included here, below
// the declaration. The remaining test body can follow, as its slot is already declared.
ORV_TEST_CLASS(TestCheckVoucherList)
#include "tst_checkVoucherList.moc"

// A debit memo shares the check vouchers' tables: the posting checklist's
// list has it (it posts memos), the entry list does not, and the entry
// form, its save and the header's writer refuse its number.
void TestCheckVoucherList::debitMemosStayOutOfTheEntryForm() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  const QString memo = QStringLiteral("DM000009");
  // The memo is written through the procedure, because saveCheckVoucher refuses such a number.
  c.Call(QStringLiteral("sp_Insert_CDB"), {QStringLiteral("S0002"), memo, QDate(2026, 3, 12), QStringLiteral("Memo"),
                                           QVariant::fromValue(Currency(100)), QStringLiteral("METRO"),
                                           QStringLiteral("202603"), QStringLiteral("E0002"), 1});
  const auto keys = [](const QList<disbursements::clsCDB>& list) {
    QStringList out;
    for (const auto& r : list) out << r.Key;
    return out;
  };
  // Called without an argument the query includes debit memos; false leaves them out.
  QVERIFY(keys(disbursements::clsCheckVoucher(c).GetPendingCheckVouchers()).contains(QStringLiteral("KDM000009")));
  QVERIFY(!keys(disbursements::clsCheckVoucher(c).GetPendingCheckVouchers(false)).contains(QStringLiteral("KDM000009")));
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow list{w};
    auto* l = list.ctl<QTreeWidget>("lvwList");
    // An empty list would pass the next check without proving anything.
    QVERIFY(l->topLevelItemCount() > 0);
    QVERIFY(!listRowByKey(l, QStringLiteral("KDM000009")));
    list.click("cmdClose");
  });
  forms::instance<disbursements::frmListCDB>().ShowModal();

  const QString refusal =
      QStringLiteral("DM000009 is a debit memo, not a check voucher. Please open it through Write debit memo.");
  // The answer is set before EditEntry, which shows the refusal and waits for it.
  f.prompts.answer(forms::vbOK);
  forms::instance<disbursements::frmChkVoucherEntry>().EditEntry(memo, 0, false);
  QCOMPARE(f.prompts.messages(), QStringList{refusal});
  QVERIFY(!forms::instance<disbursements::frmChkVoucherEntry>().IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);

  f.addPayable(QStringLiteral("V1"), Currency(1500));
  // Gives the refusal's text, or an empty string when the save went through, so an accepted memo
  // number fails the comparison.
  const auto saveRefusal = [&](const disbursements::CheckVoucherEntry& e) {
    try {
      disbursements::saveCheckVoucher(c, e);
      return QString();
    } catch (const disbursements::CheckVoucherRefusal& r) {
      return r.text;
    }
  };
  disbursements::CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  e.cvNo = memo;
  QCOMPARE(saveRefusal(e), refusal);
  // With cvNo empty the entry counts as new, and the typed number is the one judged.
  e.cvNo.clear();
  f.setParameter("ENABLEMANUALENTRYCVNUMBER", "Y");
  // Lower case shows that the prefix is matched in either case, while the message repeats the
  // number as typed.
  e.typedCVNo = QStringLiteral("dm000010");
  QCOMPARE(saveRefusal(e), QStringLiteral("dm000010 is a debit memo, not a check voucher. Please open it through "
                                          "Write debit memo."));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDB WHERE CVNo LIKE 'DM%'")), 1);
  // Amounts are stored in ten-thousandths: 100 reads as 1000000, so the refused saves left the
  // memo's amount alone.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CVAmt FROM CDB WHERE CVNo = 'DM000009'")).toLongLong(), 1000000);
}
