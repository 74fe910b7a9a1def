#include <QPointer>
#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "LookupTestSupport.h"
#include "PurchasesFixture.h"
#include "TestMain.h"
#include "payables/purchases/IInvHeader.h"
#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/pick/frmRRHeader.h"
#include "payables/purchases/pick/frmRRHeaderFA.h"
#include "payables/purchases/pick/frmSetInvClassPurchase.h"

using namespace orv;
using db::Params;

namespace {

// The demo with a stand-in supplier voucher that notes what it was handed
// ("IN: PU1004 PU1005") and, when told a voucher, stamps the documents as a
// saved voucher does.
struct PickFixture : test::PurchasesDemo {
  QStringList handed;
  QString stampWith;

  PickFixture() {
    purchases::setNewSupplierVoucher([this](const purchases::PickedDocuments& rows, const QString& source, QWidget*) {
      QStringList keys;
      for (const auto& r : rows) keys << r->Key;
      handed << source + QStringLiteral(": ") + keys.join(u' ');
      if (stampWith.isEmpty()) return;
      db::Transaction t(c());
      for (const auto& r : rows) r->Header().MarkAsPaid(c(), stampWith);
      t.commit();
    });
  }
  ~PickFixture() {
    forms::instance<purchases::frmSetInvClassPurchase>().Unload();
    forms::instance<purchases::frmRRHeader>().Unload();
    forms::instance<purchases::frmRRHeaderFA>().Unload();
    purchases::setNewSupplierVoucher({});
  }
  QWidget* receipts() {
    auto& f = forms::instance<purchases::frmRRHeader>();
    f.Show();
    return active(f.window());
  }
  static QWidget* active(QWidget* w) {
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    return w;
  }
  // Receipt RR-1004 given a line of supplies, a classification without a
  // purchase account at the laboratory.
  void supplyWithoutPurchaseAccount() {
    c().Execute(QStringLiteral("DELETE FROM tbinvclass_Link WHERE ClassID = 'SUP'"));
    c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                               "Discount, VatRate, VAT, TotalNetCost) VALUES (1004, 3, 'SUP-001', ?, ?, 0, ?, ?, ?)"),
                Params{Params::money(Currency(1)), Params::money(Currency(112)), Params::money(Currency(12)),
                       Params::money(Currency(12)), Params::money(Currency(112))});
  }
  QWidget* deliveries() {
    auto& f = forms::instance<purchases::frmRRHeaderFA>();
    f.Show();
    return active(f.window());
  }
};

QTreeWidget* pickList(QWidget* w) { return w->findChild<QTreeWidget*>(QStringLiteral("lvwHeader")); }

// Each line as "RR #|Trans. Date|Total Cost|mark" in the order shown.
QStringList pickLines(QWidget* w) {
  QStringList out;
  QTreeWidget* l = pickList(w);
  for (int i = 0; i < l->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = l->topLevelItem(i);
    out << QStringList{it->text(0), it->text(6), it->data(0, Qt::UserRole + 1).toString()}.join(u'|');
  }
  return out;
}

QStringList pickColumn(QWidget* w, int column) {
  QStringList out;
  QTreeWidget* l = pickList(w);
  for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(column);
  return out;
}

QTreeWidgetItem* pickLine(QWidget* w, const QString& rr) {
  QTreeWidget* l = pickList(w);
  for (int i = 0; i < l->topLevelItemCount(); ++i)
    if (l->topLevelItem(i)->text(0) == rr) return l->topLevelItem(i);
  return nullptr;
}

void pickEnter(QWidget* w, const char* box, const QString& text) {
  auto* field = test::find<QLineEdit>(w, QString::fromLatin1(box));
  test::typeInto(field, text);
  test::pressEnter(field);
  QApplication::processEvents();
}

void pickButton(QWidget* w, const char* name) { test::click(test::find<QPushButton>(w, QString::fromLatin1(name))); }

void clickHeading(QWidget* w, int column) {
  QHeaderView* h = pickList(w)->header();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

}  // namespace

// The pick lists, shown without waiting (the program shows them modally).
class TestPurchasePickLists : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Opening: every pending receipt by RR number, with its purchase type's
  // mark and its total; no tick boxes with the setting off (the default);
  // "&Post" greyed until the supplier voucher is there. A heading click
  // flips the one order; dates and totals sort by value.
  void receiptsListedAndSorted() {
    {
      test::PurchasesDemo bare;
      purchases::setNewSupplierVoucher({});
      auto& f = forms::instance<purchases::frmRRHeader>();
      f.Show();
      QVERIFY(!test::find<QPushButton>(f.window(), QStringLiteral("cmdPost"))->isEnabled());
      f.Unload();
    }
    PickFixture f;
    QWidget* w = f.receipts();
    QVERIFY(test::find<QPushButton>(w, QStringLiteral("cmdPost"))->isEnabled());
    QCOMPARE(w->windowTitle(), QStringLiteral("Purchase Recording"));
    QCOMPARE(pickLines(w), (QStringList{"RR-1001|6,400.00|1", "RR-1002|3,000.00|2", "RR-1003|500.00|4",
                                        "RR-1004|16,200.00|1", "RR-1005|1,500.00|3"}));
    QVERIFY(!(pickList(w)->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable));
    clickHeading(w, 6);
    QCOMPARE(pickColumn(w, 0), (QStringList{"RR-1004", "RR-1001", "RR-1002", "RR-1005", "RR-1003"}));
    clickHeading(w, 6);
    QCOMPARE(pickColumn(w, 0).first(), QStringLiteral("RR-1003"));
    clickHeading(w, 5);
    QCOMPARE(pickColumn(w, 0).last(), QStringLiteral("RR-1001"));
    // The search box narrows the list on Refresh.
    test::typeInto(test::find<QLineEdit>(w, QStringLiteral("txtSearch")), QStringLiteral("metro"));
    pickButton(w, "cmdRefresh");
    QCOMPARE(pickColumn(w, 0), QStringList{"RR-1002"});
  }

  // The supplier box: a supplier's code lists its receipts and puts its
  // name in the search box; unknown text and a fixed-asset supplier change
  // nothing.
  void supplierBox() {
    PickFixture f;
    QWidget* w = f.receipts();
    f.prompts.answer(forms::vbOK);
    pickEnter(w, "txtSupplierID", QStringLiteral("ZZZ"));
    QCOMPARE(pickList(w)->topLevelItemCount(), 5);
    f.prompts.answer(forms::vbOK);
    pickEnter(w, "txtSupplierID", QStringLiteral("FA-FA01"));
    QCOMPARE(pickList(w)->topLevelItemCount(), 5);
    pickEnter(w, "txtSupplierID", QStringLiteral("sup-0003"));
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtSupplierID"))->text(), QStringLiteral("SUP-0003"));
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtSearch"))->text(),
             QStringLiteral("PACIFIC DIAGNOSTICS PHILIPPINES, INC."));
    QCOMPARE(pickColumn(w, 0), (QStringList{"RR-1004", "RR-1005"}));
    QCOMPARE(f.prompts.messages(), (QStringList{"Item does not exists.",
                                                "MEDTECH EQUIPMENT TRADING is a fixed-asset supplier. Use the fixed-asset "
                                                "deliveries."}));
  }

  // Tick boxes on: one supplier a voucher; "&Post" links the supplier's
  // payee and hands the ticked rows over in the order shown; the list then
  // drops what the voucher stamped.
  void ticksPostAndReload() {
    PickFixture f;
    f.setParameter(QStringLiteral("ENABLEMULTIPLERRINVOUCHER"), QStringLiteral("Y"));
    f.c().Execute(QStringLiteral("DELETE FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0003'"));
    QWidget* w = f.receipts();
    pickLine(w, "RR-1005")->setCheckState(0, Qt::Checked);
    pickLine(w, "RR-1004")->setCheckState(0, Qt::Checked);
    f.prompts.answer(forms::vbOK);
    pickLine(w, "RR-1001")->setCheckState(0, Qt::Checked);
    QCOMPARE(f.prompts.messages(),
             QStringList{"Selected invoice by LUZON PHARMA DISTRIBUTORS, INC. (SUP-0001) is not allowed for this batch by "
                         "PACIFIC DIAGNOSTICS PHILIPPINES, INC. (SUP-0003)."});
    QCOMPARE(pickLine(w, "RR-1001")->checkState(0), Qt::Unchecked);
    // Unticking both ends the batch: another supplier may start one.
    pickLine(w, "RR-1004")->setCheckState(0, Qt::Unchecked);
    pickLine(w, "RR-1005")->setCheckState(0, Qt::Unchecked);
    pickLine(w, "RR-1001")->setCheckState(0, Qt::Checked);
    pickLine(w, "RR-1001")->setCheckState(0, Qt::Unchecked);
    pickLine(w, "RR-1005")->setCheckState(0, Qt::Checked);
    pickLine(w, "RR-1004")->setCheckState(0, Qt::Checked);
    f.stampWith = QStringLiteral("V-100");
    pickButton(w, "cmdPost");
    QCOMPARE(f.handed, QStringList{"IN: PU1004 PU1005"});
    QVERIFY(!f.c().Scalar(QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0003'")).toString().isEmpty());
    QCOMPARE(pickColumn(w, 0), (QStringList{"RR-1001", "RR-1002", "RR-1003"}));
    // Nothing ticked: nothing happens.
    pickButton(w, "cmdPost");
    QCOMPARE(f.handed.size(), 1);
    QCOMPARE(f.prompts.messages().size(), 1);
  }

  // Tick boxes off: the selected row is handed over; a pair whose
  // classification has no purchase account opens the set-up once, which
  // wants an account before it saves.
  void selectedRowAndMissingAccount() {
    PickFixture f;
    f.supplyWithoutPurchaseAccount();
    QWidget* w = f.receipts();
    pickList(w)->setCurrentItem(pickLine(w, "RR-1004"));
    int dialogs = 0;
    QString shown;
    test::whenModal([&](QWidget* d) {
      ++dialogs;
      shown = d->windowTitle() + u'|' + test::find<QLineEdit>(d, QStringLiteral("txtLocationID"))->text() + u'|' +
              test::find<QLineEdit>(d, QStringLiteral("txtClassificationID"))->text();
      f.prompts.answer(forms::vbOK);
      pickButton(d, "cmdSave");
      pickEnter(d, "txtPurchaseCode", QStringLiteral("1051"));
      f.prompts.answer(forms::vbOK);
      pickButton(d, "cmdSave");
    });
    pickButton(w, "cmdPost");
    QCOMPARE(dialogs, 1);
    QCOMPARE(shown, QStringLiteral("Set-up|LAB|SUP"));
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Please enter the purchase account.", "Inventory Class successfully linked."}));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT PurchaseCode FROM tbInvClassLocation_Link WHERE LocationID = 'LAB' "
                                         "AND ItemClassificationID = 'SUP'")).toString(),
             QStringLiteral("1051"));
    QCOMPARE(f.handed, QStringList{"IN: PU1004"});
    // Linked now: posting again asks nothing.
    pickList(w)->setCurrentItem(pickLine(w, "RR-1004"));
    pickButton(w, "cmdPost");
    QCOMPARE(f.handed.size(), 2);
    QCOMPARE(f.prompts.messages().size(), 2);
  }

  // Another clerk links the pair while the set-up is open: its save is
  // refused, the other clerk's account stays, and the dialog keeps the
  // account typed until Cancel.
  void missingAccountLinkedMeanwhile() {
    PickFixture f;
    f.supplyWithoutPurchaseAccount();
    auto other = f.db.openAnother();
    QWidget* w = f.receipts();
    pickList(w)->setCurrentItem(pickLine(w, "RR-1004"));
    QString kept;
    test::whenModal([&](QWidget* d) {
      other->Call(QStringLiteral("sp_Insert_InvClassLocation"),
                  {QStringLiteral("LAB"), QStringLiteral("SUP"), QStringLiteral("1050"), QVariant(), QVariant(), QVariant()});
      pickEnter(d, "txtPurchaseCode", QStringLiteral("1051"));
      f.prompts.answer(forms::vbOK);
      const QPointer<QWidget> dialog(d);
      pickButton(d, "cmdSave");
      if (!dialog || !dialog->isVisible()) return;
      kept = test::find<QLineEdit>(dialog, QStringLiteral("txtPurchaseCode"))->text();
      pickButton(dialog, "cmdCancel");
    });
    pickButton(w, "cmdPost");
    QCOMPARE(f.prompts.messages(),
             QStringList{QStringLiteral("This record was changed by another user. Cancel to see the changes.")});
    QCOMPARE(kept, QStringLiteral("1051"));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT PurchaseCode FROM tbInvClassLocation_Link WHERE LocationID = 'LAB' "
                                         "AND ItemClassificationID = 'SUP'")).toString(),
             QStringLiteral("1050"));
  }

  // The deliveries: the supplier box looked up even when left empty; the
  // selected delivery handed over with "FA" after its supplier's payee is
  // linked; a delivery without total shows 0.00.
  void deliveries() {
    PickFixture f;
    QWidget* w = f.deliveries();
    QCOMPARE(pickList(w)->topLevelItemCount(), 0);
    test::PickListSeen seen;
    test::answerPickList(seen, test::PickAnswer::Select, QString(), 1);
    pickEnter(w, "txtSupplierID", QString());
    QCOMPARE(seen.caption, QStringLiteral("Supplier (F.A.)"));
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtSupplierName"))->text(), QStringLiteral("ORTIGAS OFFICE FURNITURE CO."));
    QCOMPARE(pickLines(w), QStringList{"CA-0002|40,320.00|1"});
    f.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET TotalCost = NULL, VAT = NULL WHERE CANum = 'CA-0002'"));
    pickButton(w, "cmdRefresh");
    QCOMPARE(pickLines(w), QStringList{"CA-0002|0.00|1"});
    pickButton(w, "cmdPost");
    QCOMPARE(f.handed, QStringList{"FA: FACA-0002"});
    QVERIFY(!f.c().Scalar(QStringLiteral("SELECT VendorID FROM VENDSUPPLIERFA WHERE SupplierID = 'FA02'")).toString().isEmpty());
  }
};

ORV_TEST_CLASS(TestPurchasePickLists)
#include "tst_purchasePickLists.moc"
