// The classification-by-location matrix: its defaults against what the
// purchase vouchers take, its saves, Add, Delete and its report.
#include <QtTest>

#include "GoldenPages.h"
#include "LinksFixture.h"
#include "LookupTestSupport.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "platform/reports/ReportView.h"

using namespace orv;
using test::LinksFixture;
using test::SetupWindow;

namespace {

const char* const kPairRow = "SELECT PurchaseCode, RetailCode, ExpenseCode, CostCode, RowVersion FROM "
                             "tbInvClassLocation_Link WHERE LocationID = ? AND ItemClassificationID = ?";

QTreeWidgetItem* matrixRow(SetupWindow& w, const QString& location, const QString& classification) {
  QTreeWidget* lvw = test::linkList(w);
  for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvw->topLevelItem(i);
    if (item->text(0) == location && item->text(2) == classification) return item;
  }
  return nullptr;
}

void chooseRow(SetupWindow& w, const QString& location, const QString& classification) {
  QTreeWidgetItem* item = matrixRow(w, location, classification);
  QVERIFY2(item, qPrintable(location + u'/' + classification));
  QTreeWidget* lvw = test::linkList(w);
  lvw->scrollToItem(item);
  QTest::mouseClick(lvw->viewport(), Qt::LeftButton, {}, QPoint(40, lvw->visualItemRect(item).center().y()));
}

void openPair(SetupWindow& w, const QString& location, const QString& classification) {
  chooseRow(w, location, classification);
  w.clickTab(ui::SetupTabForm::tabEdit);
}

int pairs(LinksFixture& f) { return f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvClassLocation_Link")).toInt(); }

}  // namespace

class TestMatrixLinks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Under either setting the matrix's purchase account of every pair is
  // the one a receipt line of the pair is booked to: a receipt at each
  // location with an item of each classification, read by the purchase
  // vouchers. The pairs cover an own account over the location's, a
  // classification's account over the pair's own, a classification without
  // one, and a location never linked.
  void defaultsAreWhatReceiptsTake_data() {
    QTest::addColumn<QString>("byLocation");
    QTest::newRow("by classification") << QString();
    QTest::newRow("by location") << QStringLiteral("Y");
  }
  void defaultsAreWhatReceiptsTake() {
    QFETCH(QString, byLocation);
    LinksFixture f;
    f.setting(QStringLiteral("ISINVENTORYBASEDONLOCATION"), byLocation);
    auto& c = f.c();
    c.Execute(QStringLiteral("UPDATE tbInvClassLocation_Link SET PurchaseCode = '1054' WHERE LocationID = 'PHA'"));
    c.Execute(QStringLiteral("UPDATE tbinvclass_Link SET PurchaseCode = '' WHERE ClassID = 'REA'"));
    c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                             "('T-XRF', 'FILM', 'XRF'), ('T-OFS', 'PAPER', 'OFS'), ('T-LIN', 'GOWN', 'LIN')"));
    QHash<QString, QString> used;
    const db::Recordset matrix = c.Call(QStringLiteral("sp_Load_InvClassLocation"));
    QCOMPARE(matrix.RecordCount(), 36);
    for (db::Recordset r = matrix; !r.Eof(); r.MoveNext()) {
      const QString pair = r.Text(QStringLiteral("LocationID")) + u'/' + r.Text(QStringLiteral("ItemClassificationID"));
      used.insert(pair, r.Text(QStringLiteral("UsedPurchaseCode")));
      if (pair == QLatin1String("RAD/MED"))
        QCOMPARE(r.Text(QStringLiteral("DefaultPurchaseCode")), byLocation.isEmpty() ? QStringLiteral("1050") : QStringLiteral("1053"));
    }
    QCOMPARE(used.value(QStringLiteral("PHA/MED")), byLocation.isEmpty() ? QStringLiteral("1050") : QStringLiteral("1054"));
    QCOMPARE(used.value(QStringLiteral("LAB/REA")), QStringLiteral("1052"));
    QCOMPARE(used.value(QStringLiteral("ER/OFS")), byLocation.isEmpty() ? QStringLiteral("1054") : QString());

    const QStringList items{"MED-001", "SUP-001", "REA-001", "T-XRF", "T-OFS", "T-LIN"};
    int record = 9000;
    int compared = 0;
    for (const char* location : {"PHA", "CSR", "LAB", "RAD", "OPR", "ER"}) {
      ++record;
      c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                               "LocationID, PU_ID, Status, CorrectionEntry) VALUES (?, 'SUP-0001', 'PU', ?, ?, 1, 'P', 0)"),
                db::Params{record, QStringLiteral("T-%1").arg(record), QString::fromLatin1(location)});
      for (int i = 0; i < items.size(); ++i)
        c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                                 "Discount, VatRate, VAT, TotalNetCost) VALUES (?, ?, ?, 1, 0, 0, 0, 0, 0)"),
                  db::Params{record, i + 1, items[i]});
      for (db::Recordset l = c.Call(QStringLiteral("sp_Load_RRDetails"), {record}); !l.Eof(); l.MoveNext()) {
        const QString pair = l.Text(QStringLiteral("LocationID")) + u'/' + l.Text(QStringLiteral("ItemClassificationID"));
        QVERIFY2(used.contains(pair), qPrintable(pair));
        QCOMPARE(l.Text(QStringLiteral("PurchaseCode")) + u'@' + pair, used.value(pair) + u'@' + pair);
        ++compared;
      }
    }
    QCOMPARE(compared, 36);
  }

  // The default labels: "Default: <code> - <title>"; the classification's
  // purchase account taking the place of the pair's own is marked.
  void defaultLabels() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("UPDATE tbInvClassLocation_Link SET PurchaseCode = '1054' WHERE LocationID = 'PHA'"));
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefaultPurchase"))->text(), QStringLiteral("Default Purchase Code"));
      openPair(w, QStringLiteral("PHA"), QStringLiteral("MED"));
      QCOMPARE(test::fieldText(w, "txtPurchase") + u'|' + test::fieldText(w, "txtPurchaseDesc"),
               QStringLiteral("1054|Inventory - Office Supplies"));
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefaultPurchase"))->text(),
               QStringLiteral("Default: 1050 - Inventory - Medicines (used in place of this link)"));
      w.clickTab(ui::SetupTabForm::tabList);
      openPair(w, QStringLiteral("ER"), QStringLiteral("LIN"));
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefaultCost"))->text(), QStringLiteral("Default:  - "));
      w.clickTab(ui::SetupTabForm::tabList);
      openPair(w, QStringLiteral("CSR"), QStringLiteral("XRF"));
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefaultPurchase"))->text(),
               QStringLiteral("Default: 1053 - Inventory - X-Ray Films and Supplies"));
      QCOMPARE(w.get<QLabel>(QStringLiteral("lblDefaultCost"))->text(), QStringLiteral("Default: 5049 - "));
    });
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // '' from the window clears an account; the purchase vouchers' Null keeps
  // the others.
  void clearAndKeep() {
    LinksFixture f;
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      openPair(w, QStringLiteral("RAD"), QStringLiteral("XRF"));
      QCOMPARE(test::fieldText(w, "txtRetail"), QStringLiteral("4040"));
      w.type(QStringLiteral("txtRetail"), QString());
      f.prompts.answer(forms::vbOK);
      w.save();
    });
    QCOMPARE(f.prompts.messages(), QStringList{"Inventory Class successfully linked."});
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"RAD", "XRF"}), QStringLiteral("1053|||5040|2"));
    f.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {"RAD", "XRF", "1050", QVariant(), QVariant()});
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"RAD", "XRF"}), QStringLiteral("1050|||5040|3"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Add takes a location and a classification, typed or picked, each
  // checked; a pair linked already, an unknown code and a pair without a
  // classification are refused; codes with apostrophes are stored as typed.
  void addPairs() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvLocation (LocationID, Location) VALUES ('L''1', 'LAB''S ANNEX')"));
    f.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                 "VALUES ('C''1', 'DOCTOR''S KITS')"));
    const int before = pairs(f);
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      w.add();
      w.enter(QStringLiteral("txtCode"), QStringLiteral("er"));
      QCOMPARE(test::fieldText(w, "txtCode") + u'|' + test::fieldText(w, "txtDescription"),
               QStringLiteral("ER|EMERGENCY ROOM"));
      f.prompts.answer(forms::vbOK);
      w.save();  // no classification
      w.enter(QStringLiteral("txtCode2"), QStringLiteral("lin"));
      QCOMPARE(test::fieldText(w, "txtDescription2"), QStringLiteral("LINEN AND TEXTILES"));
      w.enter(QStringLiteral("txtPurchase"), QStringLiteral("1054"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"ER", "LIN"}), QStringLiteral("1054||||1"));

      // A new record again: an unknown location; a location picked by its
      // name; a pair that has its link already.
      QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabList));
      w.add();
      f.prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtCode"), QStringLiteral("ZZZ"));
      QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtCode")));
      test::PickListSeen seen;
      test::answerPickList(seen, test::PickAnswer::Select);
      w.enter(QStringLiteral("txtCode"), QStringLiteral("radio"));
      QCOMPARE(seen.caption, QStringLiteral("Inventory Locations"));
      QCOMPARE(seen.lines, QStringList{"RADIOLOGY|RAD"});
      QCOMPARE(test::fieldText(w, "txtCode"), QStringLiteral("RAD"));
      QApplication::setActiveWindow(w.form.window());  // back from the pick list
      f.prompts.answer(forms::vbOK);
      w.enter(QStringLiteral("txtCode2"), QStringLiteral("XRF"));
      QCOMPARE(QApplication::focusWidget(), w.get(QStringLiteral("txtCode2")));

      w.enter(QStringLiteral("txtCode"), QStringLiteral("l'1"));
      w.enter(QStringLiteral("txtCode2"), QStringLiteral("c'1"));
      QCOMPARE(test::fieldText(w, "txtDescription2"), QStringLiteral("DOCTOR'S KITS"));
      w.enter(QStringLiteral("txtCost"), QStringLiteral("5030"));
      f.prompts.answer(forms::vbOK);
      w.save();
      QVERIFY(matrixRow(w, QStringLiteral("L'1"), QStringLiteral("C'1")));
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Please enter the classification.", "Inventory Class successfully linked.",
                          "Item does not exists.", "'RAD / XRF' already exists. Please select another code.",
                          "Inventory Class successfully linked."}));
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"L'1", "C'1"}), QStringLiteral("|||5030|1"));
    QCOMPARE(pairs(f), before + 2);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Delete asks, then removes exactly the pair chosen, from either tab; the
  // classification links (even one whose key is that location's code) stay.
  // Without a chosen row it is disabled.
  void deleteOnePair() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, Code, PurchaseCode) "
                                 "VALUES ('PHA', 'NAMED AS A LOCATION', 'MED', '1050')"));
    const int before = pairs(f);
    const int classLinks = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM tbinvclass_Link")).toInt();
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      QAbstractButton* del = w.button(QStringLiteral("cmdOption(2)"));
      QVERIFY(!del->isEnabled());
      chooseRow(w, QStringLiteral("PHA"), QStringLiteral("MED"));
      QVERIFY(del->isEnabled());
      f.prompts.answer(forms::vbNo);
      test::click(del);
      QCOMPARE(pairs(f), before);
      w.clickTab(ui::SetupTabForm::tabEdit);
      QVERIFY(del->isEnabled());
      f.prompts.answer(forms::vbYes);
      test::click(del);
      QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
      QVERIFY(!del->isEnabled());
      QCOMPARE(matrixRow(w, QStringLiteral("PHA"), QStringLiteral("MED"))->text(4), QString());
    });
    const forms::PromptRecord& asked = f.prompts.seen().first();
    QCOMPARE(asked.text, QStringLiteral("Are you sure you want to unlink this code?"));
    QCOMPARE(asked.title, QStringLiteral("Inventory Classification Link"));
    QCOMPARE(asked.style, int(forms::vbYesNo | forms::vbCritical));
    QCOMPARE(pairs(f), before - 1);
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"PHA", "MED"}), QStringLiteral("<none>"));
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM tbinvclass_Link")).toInt(), classLinks);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Delete removes the pair as it was shown: a pair another user saved
  // since is refused and stays as saved; so is a pair that had no link of
  // its own when shown and has one now. Without a counter the pair goes.
  void deleteRefusesAPairSavedSince() {
    LinksFixture f;
    const qint64 shown = f.c()
                             .Scalar(QStringLiteral("SELECT RowVersion FROM tbInvClassLocation_Link WHERE LocationID = 'PHA' "
                                                    "AND ItemClassificationID = 'MED'"))
                             .toLongLong();
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      chooseRow(w, QStringLiteral("PHA"), QStringLiteral("MED"));
      f.db.openAnother()->Call(QStringLiteral("sp_Insert_InvClassLocation"),
                               {"PHA", "MED", "1053", "4080", "", "5030", shown});
      f.prompts.answer(forms::vbYes).answer(forms::vbOK);
      test::click(w.button(QStringLiteral("cmdOption(2)")));
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{QStringLiteral("Are you sure you want to unlink this code?"), test::kLinkChanged}));
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"PHA", "MED"}), QStringLiteral("1053|4080||5030|%1").arg(shown + 1));
    QCOMPARE(f.refusal(QStringLiteral("sp_Delete_InvClassLocation"), {"PHA", "MED", 0}), test::kLinkChanged);
    QCOMPARE(f.refusal(QStringLiteral("sp_Delete_InvClassLocation"), {"PHA", "MED", QVariant()}), QString());
    QCOMPARE(f.row(QString::fromLatin1(kPairRow), {"PHA", "MED"}), QStringLiteral("<none>"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // "&Print": the report with the single value 0, in the viewer with the
  // group tree, at 100 %, whatever row is chosen.
  void print() {
    LinksFixture f;
    test::MatrixReportFolder folder;
    bool shown = false;
    QString caption = QStringLiteral("unset");
    QStringList values;
    bool tree = false;
    int zoom = 0, pages = 0, groups = 0;
    f.fromMenu<links::frmBuildInvClassMatrix>("mnuLinkInvClassificationLocation", [&](SetupWindow& w) {
      chooseRow(w, QStringLiteral("RAD"), QStringLiteral("XRF"));
      test::whenViewerShown(
          [&](QDialog& v) {
            caption = v.windowTitle();
            reports::Report* r = ui::CurrentReport();
            for (int i = 0; i < r->parameterCount(); ++i) values << r->parameterValue(i).toString();
            auto* view = v.findChild<reports::ReportView*>();
            tree = view->groupTreeVisible();
            zoom = view->zoom();
            pages = view->pageCount();
            groups = view->groupTree()->topLevelItemCount();
          },
          &shown);
      test::click(w.button(QStringLiteral("cmdOption(3)")));
      QVERIFY(w.form.IsLoaded());
    });
    QVERIFY(shown);
    QCOMPARE(caption, QString());
    QCOMPARE(values, QStringList{"0"});
    QVERIFY(tree);
    QVERIFY2(zoom >= 50 && zoom <= 100, qPrintable(QString::number(zoom)));  // or the page's width fitted
    QCOMPARE(pages, 2);  // the demo's six locations by six classifications
    QCOMPARE(groups, 6);
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

class TestMatrixReport : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Two locations: each pair's accounts, the defaults in italics marked
  // "(default)", and the note of a pair whose own purchase account receipts
  // do not take.
  void twoLocations() {
    LinksFixture f;
    f.c().Execute(QStringLiteral("DELETE FROM INVENTORY.tbInvLocation WHERE LocationID NOT IN ('RAD', 'OPR')"));
    f.c().Execute(QStringLiteral("UPDATE tbInvClassLocation_Link SET PurchaseCode = '1050' WHERE LocationID = 'RAD'"));
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportInvClassLocation.rpt"));
    report->setParameterValue(0, 0);
    report->setPrintStamp(QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 04/05/2024 17:00; HALVEX 8.0"));
    const reports::Document doc = reports::layoutReport(*report, f.c());
    const QString pages = test::pagesText(doc);
    QCOMPARE(pages, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("ReportInvClassLocation.txt"), pages));
    QCOMPARE(doc.groups.size(), size_t(2));
    QVERIFY(pages.contains(QStringLiteral("SUP | MEDICAL SUPPLIES | 1051 (default) | Inventory - Medical Supplies")));
    QVERIFY(pages.contains(QStringLiteral("Receipts take 1053")));
    // Every default printed is in italics.
    int defaults = 0;
    for (const QString& line : doc.dump().split(u'\n'))
      if (line.endsWith(QStringLiteral(" (default)"))) {
        QVERIFY2(line.contains(QStringLiteral("f=italic")), qPrintable(line));
        ++defaults;
      }
    QCOMPARE(defaults, 18);  // with the cost and expense accounts the upload demo gives MED, SUP and REA
    // Only the pairs with a link of their own.
    report->setParameterValue(0, 1);
    const QString linked = test::pagesText(reports::layoutReport(*report, f.c()));
    QVERIFY(linked.contains(QStringLiteral("Location OPR")) && !linked.contains(QStringLiteral("LINEN")));
  }
};

ORV_TEST_CLASS(TestMatrixLinks)
ORV_TEST_CLASS(TestMatrixReport)
#include "tst_matrixLinks.moc"
