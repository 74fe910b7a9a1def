// The inventory locations' and the item classifications' accounts, from
// their windows.
#include <QtTest>

#include "LinksFixture.h"
#include "TestMain.h"
#include "links/inventory/ClassificationLink.h"

using namespace orv;
using test::LinksFixture;
using test::SetupWindow;

namespace {

const char* const kLocationRow =
    "SELECT CSTCTR, INVCODE, RetailCode, GLCODE, COSTCODE, FreeGoodsCode, DonationCode, InputTaxCode, RowVersion "
    "FROM CSTCTRLOCATION WHERE LocationID = ?";
const char* const kClassRow =
    "SELECT ClassDesc, Code, CodeDesc, PurchaseCode, RetailCode, ExpenseCode, CostCode, RowVersion FROM tbinvclass_Link "
    "WHERE ClassID = ?";

int shownColumns(SetupWindow& w) {
  QTreeWidget* lvw = test::linkList(w);
  int n = 0;
  for (int c = 0; c < lvw->columnCount(); ++c) n += lvw->isColumnHidden(c) ? 0 : 1;
  return n;
}

}  // namespace

class TestLocationLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Accounts by classification (the demo's setting): the list shows four
  // columns and the window only the cost center; a save keeps the stored
  // accounts. A location whose cost center has gone shows it without a
  // name, and saving it keeps it.
  void costCenterOnly() {
    LinksFixture f;
    f.fromMenu<links::frmBuildInvLocation>("mnuLinkInvLocation", [&](SetupWindow& w) {
      QCOMPARE(w.form.window()->windowTitle(), QStringLiteral("Inventory Location"));
      QCOMPARE(shownColumns(w), 4);
      QCOMPARE(w.listed(0), (QStringList{"CSR", "ER", "LAB", "OPR", "PHA", "RAD"}));
      QTreeWidgetItem* opr = test::linkRow(w, 0, QStringLiteral("OPR"));
      QCOMPARE(opr->text(2) + u'|' + opr->text(3) + u'|' + opr->text(4), QStringLiteral("ORS||"));
      QCOMPARE(test::linkRow(w, 0, QStringLiteral("RAD"))->text(4), QString());  // not listed

      test::openRow(w, 0, QStringLiteral("RAD"));
      QVERIFY(!w.get(QStringLiteral("txtPurchase"))->isVisibleTo(w.form.window()));
      QCOMPARE(test::fieldText(w, "txtDescription2"), QStringLiteral("RADIOLOGY"));
      w.enter(QStringLiteral("txtCstCtr"), QStringLiteral("lab"));
      QCOMPARE(test::fieldText(w, "txtCstCtr"), QStringLiteral("LAB"));
      QCOMPARE(test::fieldText(w, "txtDescription2"), QStringLiteral("LABORATORY"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"RAD"}),
               QStringLiteral("LAB|1053|4040|6310|5040|4590|4590|1060|2"));

      test::openRow(w, 0, QStringLiteral("OPR"));
      QCOMPARE(test::fieldText(w, "txtCstCtr") + u'|' + test::fieldText(w, "txtDescription2"), QStringLiteral("ORS|"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"OPR"}), QStringLiteral("ORS|1051||||||1060|2"));
    });
    QCOMPARE(f.prompts.messages(), (QStringList{"Code updated.", "Code updated."}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Accounts by location: a location never linked gets its cost center and
  // accounts, the expense and purchase accounts reaching GLCODE and
  // INVCODE; an account emptied is cleared, the others kept; an unknown
  // account keeps the focus.
  void accountsByLocation() {
    LinksFixture f;
    f.setting(QStringLiteral("ISINVENTORYBASEDONLOCATION"), QStringLiteral("Y"));
    f.fromMenu<links::frmBuildInvLocation>("mnuLinkInvLocation", [&](SetupWindow& w) {
      QCOMPARE(shownColumns(w), 11);
      QCOMPARE(test::linkRow(w, 0, QStringLiteral("RAD"))->text(4), QStringLiteral("1053"));
      QCOMPARE(test::linkRow(w, 0, QStringLiteral("ER"))->text(2), QString());

      test::openRow(w, 0, QStringLiteral("ER"));
      w.enter(QStringLiteral("txtCstCtr"), QStringLiteral("ER"));
      w.enter(QStringLiteral("txtPurchase"), QStringLiteral("1050"));
      w.enter(QStringLiteral("txtExpense"), QStringLiteral("6310"));
      QCOMPARE(test::fieldText(w, "txtPurchaseDesc"), QStringLiteral("Inventory - Medicines"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"ER"}), QStringLiteral("ER|1050||6310|||||1"));

      test::openRow(w, 0, QStringLiteral("RAD"));
      QCOMPARE(test::fieldText(w, "txtCostDesc"), QStringLiteral("Cost of X-Ray Films Used"));
      f.prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtFree"), QStringLiteral("9999"));
      QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtFree")));
      w.type(QStringLiteral("txtFree"), QStringLiteral("4590"));
      w.type(QStringLiteral("txtCost"), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"RAD"}),
               QStringLiteral("RAD|1053|4040|6310||4590|4590|1060|2"));
    });
    QCOMPARE(f.prompts.messages(), (QStringList{"Code updated.", "Item does not exists: no account has the code 9999.", "Code updated."}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The save's own checks: an unknown location, cost center or account is
  // refused; the stored cost center of a link passes although it has gone;
  // a Null account keeps the stored one.
  void saveChecks() {
    LinksFixture f;
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_CSTCTRLOC"), {"ZZZ", "LAB", "", "", "", "", "", "", "", 0}),
             QStringLiteral("Location ZZZ does not exist."));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_CSTCTRLOC"), {"ER", "XXX", "", "", "", "", "", "", "", 0}),
             QStringLiteral("Cost center XXX does not exist."));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_CSTCTRLOC"), {"OPR", "ORS", "5049", QVariant(), QVariant(), QVariant(),
                                                               QVariant(), QVariant(), QVariant(), 1}),
             QStringLiteral("Account 5049 does not exist."));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_CSTCTRLOC"), {"OPR", "ors", QVariant(), QVariant(), QVariant(), "1050",
                                                               QVariant(), QVariant(), QVariant(), 1}),
             QString());
    QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"OPR"}), QStringLiteral("ORS|1050||||||1060|2"));
    // A code holding a tab, a line break or a NUL is refused naming it,
    // before any look-up.
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_CSTCTRLOC"), {"OPR", "OR\tS", "", "", "", "", "", "", "", 2}),
             QStringLiteral("Cost center holds a character that cannot be stored."));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_Vend_Supplier"), {QStringLiteral("SUP\n-0005"), "S0005", 0}),
             QStringLiteral("Supplier holds a character that cannot be stored."));
    QCOMPARE(f.refusal(QStringLiteral("sp_Update_Vend_Supplier"), {"SUP-0005", QStringLiteral("S0") + QChar(0) + "05", 0}),
             QStringLiteral("Payee holds a character that cannot be stored."));
    QCOMPARE(test::refusalOf([&] {
               links::saveClassificationLink(f.c(), {QStringLiteral("LIN"), QStringLiteral("LINEN"), QStringLiteral("10\t54"),
                                                     {}, {}, {}, 0});
             }),
             QStringLiteral("GL/Purchase holds a character that cannot be stored."));
    QCOMPARE(test::refusalOf([&] {
               links::saveClassificationLink(f.c(), {QStringLiteral("LIN"), QStringLiteral("LIN") + QChar(0),
                                                     QStringLiteral("1054"), {}, {}, {}, 0});
             }),
             QStringLiteral("Description holds a character that cannot be stored."));
    QCOMPARE(f.row(QString::fromLatin1(kLocationRow), {"OPR"}), QStringLiteral("ORS|1050||||||1060|2"));
  }
};

class TestClassificationLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A classification never linked: the first save adds the link with the
  // trimmed name; a later one changes the accounts only; all four emptied
  // leave four empty codes.
  void firstAndLaterSaves() {
    LinksFixture f;
    f.fromMenu<links::frmBuildInvClass>("mnuLinkInvClassification", [&](SetupWindow& w) {
      QTreeWidgetItem* lin = test::linkRow(w, 0, QStringLiteral("LIN"));
      QCOMPARE(lin->text(1) + u'|' + lin->text(2), QStringLiteral("LINEN AND TEXTILES|"));
      test::openRow(w, 0, QStringLiteral("LIN"));
      w.type(QStringLiteral("txtDescription"), QStringLiteral("  LINENS  "));
      w.enter(QStringLiteral("txtPurchase"), QStringLiteral("1054"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kClassRow), {"LIN"}), QStringLiteral("LINENS|||1054||||1"));

      test::openRow(w, 0, QStringLiteral("LIN"));
      QCOMPARE(test::fieldText(w, "txtPurchaseDesc"), QStringLiteral("Inventory - Office Supplies"));
      w.type(QStringLiteral("txtDescription"), QStringLiteral("RENAMED"));
      w.enter(QStringLiteral("txtRetail"), QStringLiteral("4080"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kClassRow), {"LIN"}), QStringLiteral("LINENS|||1054|4080|||2"));

      test::openRow(w, 0, QStringLiteral("LIN"));
      for (const char* box : {"txtPurchase", "txtRetail", "txtExpense", "txtCost"}) w.type(QString::fromLatin1(box), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kClassRow), {"LIN"}), QStringLiteral("LINENS|||||||3"));
    });
    QCOMPARE(f.prompts.messages(), QStringList(3, QStringLiteral("Inventory Class successfully linked.")));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A cost account that has left the chart shows its code without a title
  // and is written back as it was; a new unknown account is refused.
  void staleAccountKept() {
    LinksFixture f;
    f.fromMenu<links::frmBuildInvClass>("mnuLinkInvClassification", [&](SetupWindow& w) {
      test::openRow(w, 0, QStringLiteral("XRF"));
      QCOMPARE(test::fieldText(w, "txtCost") + u'|' + test::fieldText(w, "txtCostDesc"), QStringLiteral("5049|"));
      w.enter(QStringLiteral("txtExpense"), QStringLiteral("6310"));
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.row(QString::fromLatin1(kClassRow), {"XRF"}), QStringLiteral("X-RAY FILMS|||1053|4040|6310|5049|2"));
    links::ClassificationLink link{QStringLiteral("XRF"), QString(), QStringLiteral("1053"), QString(), QString(),
                                   QStringLiteral("5048"), 2};
    QString refused;
    try {
      links::saveClassificationLink(f.c(), link);
    } catch (const AppError& e) {
      refused = e.description();
    }
    QCOMPARE(refused, QStringLiteral("Account 5048 does not exist."));
    QCOMPARE(f.row(QString::fromLatin1(kClassRow), {"XRF"}), QStringLiteral("X-RAY FILMS|||1053|4040|6310|5049|2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestLocationLinks)
ORV_TEST_CLASS(TestClassificationLinks)
#include "tst_locationClassLinks.moc"
