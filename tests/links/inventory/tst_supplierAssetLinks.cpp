// The suppliers' payees, and the fixed-asset categories' accounts and
// departments' cost centers, from their windows.
#include <QtTest>

#include "LinksFixture.h"
#include "LookupTestSupport.h"
#include "TestMain.h"
#include "masters/payees/clsSuppliersHIS.h"
#include "payables/purchases/SupplierLinks.h"

using namespace orv;
using test::LinksFixture;
using test::SetupWindow;

namespace {

const char* const kSupplierRow = "SELECT VendorID, RowVersion FROM VENDSUPPLIER WHERE SupplierID = ?";

// The payees a new purchase voucher of the supplier is made out to.
QStringList voucherPayees(const QString& supplier) {
  purchases::clsSuppliersVendors links;
  links.LoadVendors(supplier);
  QStringList out;
  for (int i = 1; i <= links.Count(); ++i) out << links.Item(i)->VendorID();
  return out;
}

// The suppliers the payee window lists for a payee.
QStringList payeeSuppliers(const QString& payee) {
  masters::clsSuppliersHIS s;
  s.LoadVendorLink(payee);
  QStringList out;
  for (int i = 1; i <= s.Count(); ++i) out << s.Item(i)->SupplierID;
  return out;
}

}  // namespace

class TestSupplierLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A supplier without a payee linked to one: the payee window and the next
  // purchase voucher take it at once; '' removes the link again. A payee the
  // look-up does not find keeps the focus. A link is never deleted: "&Delete"
  // is shown greyed, on the list and on the entry.
  void linkAndRemove() {
    LinksFixture f;
    f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", [&](SetupWindow& w) {
      QAbstractButton* del = w.button(QStringLiteral("cmdOption(2)"));
      QCOMPARE(del->text(), QStringLiteral("&Delete"));
      QVERIFY(del->isVisible() && !del->isEnabled());
      QTreeWidgetItem* row = test::linkRow(w, 1, QStringLiteral("SUP-0005"));
      QCOMPARE(row->text(0) + u'|' + row->text(2), QStringLiteral("D'ANGELO SURGICAL TRADING|"));
      test::openRow(w, 1, QStringLiteral("SUP-0005"));
      QVERIFY(del->isVisible() && !del->isEnabled());
      QCOMPARE(test::fieldText(w, "txtVendorID") + u'|' + test::fieldText(w, "txtVendor"), QStringLiteral("|"));
      f.prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("ZZZZ"));
      QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtVendorID")));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("s0005"));
      QCOMPARE(test::fieldText(w, "txtVendorID") + u'|' + test::fieldText(w, "txtVendor"),
               QStringLiteral("S0005|RIZAL OFFICE SUPPLIES TRADING"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-0005"}), QStringLiteral("S0005|1"));
      QCOMPARE(voucherPayees(QStringLiteral("SUP-0005")), QStringList{"S0005"});
      QCOMPARE(payeeSuppliers(QStringLiteral("S0005")), QStringList{"SUP-0005"});
      QCOMPARE(test::linkRow(w, 1, QStringLiteral("SUP-0005"))->text(3), QStringLiteral("RIZAL OFFICE SUPPLIES TRADING"));

      // A payee taken by the look-up, then removed by another user before the
      // save: the save names it and writes nothing; the entry stays.
      test::openRow(w, 1, QStringLiteral("SUP-0004"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("U0004"));
      f.c().Execute(QStringLiteral("DELETE FROM VEND WHERE VendorID = 'U0004'"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
      QCOMPARE(test::fieldText(w, "txtVendorID"), QStringLiteral("U0004"));
      QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-0004"}), QStringLiteral("S0004|1"));
      f.prompts.answer(forms::vbYes);
      w.cancel();

      test::openRow(w, 1, QStringLiteral("SUP-0005"));
      w.type(QStringLiteral("txtVendorID"), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-0005"}), QStringLiteral("<none>"));
      QCOMPARE(voucherPayees(QStringLiteral("SUP-0005")), QStringList());
    });
    QCOMPARE(f.prompts.messages(), (QStringList{"Item does not exists: no payee has the code ZZZZ.", "Code updated.", "Payee U0004 does not exist.",
                                                "Changes will be ignored! Do you wish to Cancel?", "Code updated."}));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0005", "ZZZZ", 0}),
             QStringLiteral("Payee ZZZZ does not exist."));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Add: a supplier linked already is refused as a duplicate, an unlinked
  // one is added, one the inventory system does not hold is refused at the
  // save with nothing written.
  void addSuppliers() {
    LinksFixture f;
    f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", [&](SetupWindow& w) {
      w.add();
      f.prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtCode"), QStringLiteral("sup-0001"));
      QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtCode")));
      w.enter(QStringLiteral("txtCode"), QStringLiteral("sup-0005"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("S0005"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-0005"}), QStringLiteral("S0005|1"));
      // Save prepared the next new supplier.
      w.add();
      w.enter(QStringLiteral("txtCode"), QStringLiteral("SUP-9999"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("S0005"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
      QCOMPARE(test::fieldText(w, "txtCode"), QStringLiteral("SUP-9999"));
      w.type(QStringLiteral("txtCode"), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{"'SUP-0001' already exists. Please select another code.", "Code updated.",
                          "Supplier SUP-9999 does not exist.", "Please enter the code."}));
    QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-9999"}), QStringLiteral("<none>"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A supplier whose link row holds no payee counts as unlinked: Add links
  // it, the row's counter going on.
  void addOverAnEmptyLink() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO VENDSUPPLIER (SupplierID, VendorID) VALUES ('SUP-0005', '')"));
    f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", [&](SetupWindow& w) {
      w.add();
      w.enter(QStringLiteral("txtCode"), QStringLiteral("SUP-0005"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("S0005"));
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.prompts.messages(), QStringList{"Code updated."});
    QCOMPARE(f.row(QString::fromLatin1(kSupplierRow), {"SUP-0005"}), QStringLiteral("S0005|2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A payee merged into another while a supplier's link is open: the
  // window's untouched save is refused, and the supplier stays with the
  // payee the merge kept.
  void mergeAgainstAnOpenWindow() {
    LinksFixture f;
    const QString merged = f.row(QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'"));
    const QString kept = merged == QLatin1String("S0005") ? QStringLiteral("S0006") : QStringLiteral("S0005");
    f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", [&](SetupWindow& w) {
      test::openRow(w, 1, QStringLiteral("SUP-0001"));
      QCOMPARE(test::fieldText(w, "txtVendorID"), merged);
      f.db.openAnother()->Call(QStringLiteral("sp_Maintenance_MergeVendors"), {merged, kept});
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
    });
    QCOMPARE(f.prompts.messages(), QStringList{test::kLinkChanged});
    QCOMPARE(f.row(QStringLiteral("SELECT VendorID FROM VENDSUPPLIER WHERE SupplierID = 'SUP-0001'")), kept);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The fixed-asset suppliers: only those listed can be linked; the
  // delivery vouchers read the link.
  void fixedAssetSuppliers() {
    LinksFixture f;
    f.fromMenu<links::frmBuildSupplierFA>("mnuLinkSupplierFA", [&](SetupWindow& w) {
      QCOMPARE(w.listed(1), (QStringList{"FA01", "FA02", "FA03"}));
      QCOMPARE(test::linkRow(w, 1, QStringLiteral("FA03"))->text(2), QStringLiteral("S0006"));
      QVERIFY(!w.get(QStringLiteral("txtCode"))->isEnabled());
      test::openRow(w, 1, QStringLiteral("FA01"));
      w.enter(QStringLiteral("txtVendorID"), QStringLiteral("S0006"));
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.row(QStringLiteral("SELECT VendorID, RowVersion FROM VENDSUPPLIERFA WHERE SupplierID = 'FA01'")),
             QStringLiteral("S0006|1"));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_Vend_Supplier_FA"), {"SUP-0001", "S0006", 0}),
             QStringLiteral("Supplier SUP-0001 does not exist."));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

class TestFixedAssetLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // "Fixed Asset Categories" opens the category window for exactly "ACC",
  // the major-category window for anything else, no setting included.
  void categoryWindowBySetting_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("window");
    QTest::newRow("ACC") << QStringLiteral("ACC") << QStringLiteral("frmBuildFixedAssetCategory");
    QTest::newRow("acc") << QStringLiteral("acc") << QStringLiteral("frmBuildFixedAssetMajorCategory");
    QTest::newRow("CAT") << QStringLiteral("CAT") << QStringLiteral("frmBuildFixedAssetMajorCategory");
    QTest::newRow("empty") << QString() << QStringLiteral("frmBuildFixedAssetMajorCategory");
    QTest::newRow("no row") << QStringLiteral("<none>") << QStringLiteral("frmBuildFixedAssetMajorCategory");
  }
  void categoryWindowBySetting() {
    QFETCH(QString, setting);
    QFETCH(QString, window);
    LinksFixture f;
    if (setting == QLatin1String("<none>")) {
      f.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'FIXEDASSETCODELINK'"));
      app::Parameters().LoadParameters();
    } else {
      f.setting(QStringLiteral("FIXEDASSETCODELINK"), setting);
    }
    QString shown, heading;
    test::whenModal([&](QWidget* w) {
      shown = w->objectName();
      heading = test::find<QLabel>(w, QStringLiteral("lblHeading"))->text();
      w->close();
    });
    f.frame().Menu(QStringLiteral("mnuBuildFixedAssetCategory"))->trigger();
    QCOMPARE(shown, window);
    QCOMPARE(heading, window.contains(QLatin1String("Major")) ? QStringLiteral("F.A. Major Category File")
                                                              : QStringLiteral("F.A. Category File"));
  }

  // The "inactive" picture for a status false or Null, none for true.
  void inactiveRows() {
    LinksFixture f;
    f.setting(QStringLiteral("FIXEDASSETCODELINK"), QStringLiteral("ACC"));
    const auto pictures = [](SetupWindow& w, const QStringList& codes) {
      QStringList out;
      for (const QString& code : codes) out << ui::SetupTabForm::pictureKey(test::linkRow(w, 1, code));
      return out;
    };
    f.fromMenu<links::frmBuildFixedAssetCategory>("mnuBuildFixedAssetCategory", [&](SetupWindow& w) {
      QCOMPARE(pictures(w, {"C01", "C03", "C04"}), (QStringList{"", "inactive", "inactive"}));
    });
    f.setting(QStringLiteral("FIXEDASSETCODELINK"), QStringLiteral("CAT"));
    f.fromMenu<links::frmBuildFixedAssetMajorCategory>("mnuBuildFixedAssetCategory", [&](SetupWindow& w) {
      QCOMPARE(pictures(w, {"M01", "M03", "M04"}), (QStringList{"", "inactive", "inactive"}));
    });
    f.fromMenu<links::frmBuildFixedAssetDepartment>("mnuBuildFixedAssetDepartment", [&](SetupWindow& w) {
      QCOMPARE(pictures(w, {"D01", "D03", "D04"}), (QStringList{"", "inactive", "inactive"}));
    });
  }

  // A category's account that has left the chart stays in its field
  // without a title and is saved back; after a save code, name and
  // purchase account are emptied, and saving again asks for a record.
  void categoryLinks() {
    LinksFixture f;
    f.setting(QStringLiteral("FIXEDASSETCODELINK"), QStringLiteral("ACC"));
    f.c().Execute(QStringLiteral("UPDATE FACategoryLink SET PurchaseCode = '1099' WHERE CategoryID = 'C01'"));
    f.fromMenu<links::frmBuildFixedAssetCategory>("mnuBuildFixedAssetCategory", [&](SetupWindow& w) {
      test::openRow(w, 1, QStringLiteral("C01"));
      QCOMPARE(test::fieldText(w, "txtPurchaseCode") + u'|' + test::fieldText(w, "txtPurchaseDesc"), QStringLiteral("1099|"));
      QCOMPARE(test::fieldText(w, "txtAccDepDesc"), QStringLiteral("Accumulated Depreciation"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(test::fieldText(w, "txtCode") + test::fieldText(w, "txtDescription") + test::fieldText(w, "txtPurchaseCode"),
               QString());
      // The saved record is chosen again by its name: with none chosen, the
      // edit tab keeps the emptied fields.
      test::linkList(w)->clearSelection();
      w.clickTab(ui::SetupTabForm::tabEdit);
      f.prompts.answer(forms::vbOK);
      w.save();
      // An inactive category is linked like any other.
      w.clickTab(ui::SetupTabForm::tabList);
      test::openRow(w, 1, QStringLiteral("C03"));
      w.enter(QStringLiteral("txtPurchaseCode"), QStringLiteral("1074"));
      w.enter(QStringLiteral("txtAccDepCode"), QStringLiteral("1079"));
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Code updated.", "Please select a record from the list first.", "Code updated."}));
    QCOMPARE(f.row(QStringLiteral("SELECT PurchaseCode, AccDepCode, RowVersion FROM FACategoryLink WHERE CategoryID = 'C01'")),
             QStringLiteral("1099|1079|2"));
    QCOMPARE(f.row(QStringLiteral("SELECT PurchaseCode, AccDepCode, RowVersion FROM FACategoryLink WHERE CategoryID = 'C03'")),
             QStringLiteral("1074|1079|1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A department's cost center: its "..." takes a valid code without the
  // pick list and offers the pick list for an empty field; a cost center
  // gone keeps its code without a name; '' unlinks.
  void departmentLinks() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("UPDATE FADepartmentCstCtr SET CstCtr = 'GONE' WHERE DeptID = 'D02'"));
    f.fromMenu<links::frmBuildFixedAssetDepartment>("mnuBuildFixedAssetDepartment", [&](SetupWindow& w) {
      test::openRow(w, 1, QStringLiteral("D03"));
      w.type(QStringLiteral("txtVendorID"), QStringLiteral("diet"));
      test::click(w.button(QStringLiteral("cmdDept")));
      QCOMPARE(test::fieldText(w, "txtVendorID") + u'|' + test::fieldText(w, "txtVendor"), QStringLiteral("DIET|DIETARY"));
      w.type(QStringLiteral("txtVendorID"), QString());
      test::PickListSeen seen;
      test::answerPickList(seen, test::PickAnswer::Cancel);
      test::click(w.button(QStringLiteral("cmdDept")));
      QVERIFY(seen.shown);
      w.type(QStringLiteral("txtVendorID"), QStringLiteral("DIET"));
      f.prompts.answer(forms::vbOK);
      w.save();
      test::openRow(w, 1, QStringLiteral("D02"));
      QCOMPARE(test::fieldText(w, "txtVendorID") + u'|' + test::fieldText(w, "txtVendor"), QStringLiteral("GONE|"));
      f.prompts.answer(forms::vbOK);
      w.save();
      test::openRow(w, 1, QStringLiteral("D01"));
      w.type(QStringLiteral("txtVendorID"), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.prompts.messages(), QStringList(3, QStringLiteral("Code updated.")));
    QCOMPARE(f.row(QStringLiteral("SELECT DeptID, CstCtr, RowVersion FROM FADepartmentCstCtr ORDER BY DeptID")),
             QStringLiteral("D01||2"));
    QCOMPARE(f.row(QStringLiteral("SELECT CstCtr FROM FADepartmentCstCtr WHERE DeptID = 'D02'")), QStringLiteral("GONE"));
    QCOMPARE(f.row(QStringLiteral("SELECT CstCtr, RowVersion FROM FADepartmentCstCtr WHERE DeptID = 'D03'")),
             QStringLiteral("DIET|1"));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_FADepartmentCstCtr"), {"D04", "NOPE", 0}),
             QStringLiteral("Cost center NOPE does not exist."));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestSupplierLinks)
ORV_TEST_CLASS(TestFixedAssetLinks)
#include "tst_supplierAssetLinks.moc"
