// The code link windows and the petty-cash funds, opened from the main
// window's entries and driven as a user would.
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "HospitalLinksFixture.h"
#include "TestMain.h"
#include "ui/LinkSetupForm.h"

using namespace orv;
using namespace orv::test;

namespace {
// Opens the row of the code on the edit tab.
void openCode(QWidget* w, const QString& code, int codeColumn = 1) {
  auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(codeColumn) == code) item = lvw->topLevelItem(i);
  QVERIFY2(item, qPrintable(code));
  lvw->setCurrentItem(item);
  find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(1);
}
QTreeWidgetItem* codeRow(QWidget* w, const QString& code) {
  auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
  for (int i = 0; i < lvw->topLevelItemCount(); ++i)
    if (lvw->topLevelItem(i)->text(1) == code) return lvw->topLevelItem(i);
  return nullptr;
}
}  // namespace

class TestCodeLinkWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Each window through its entry: its columns, the greyed rows, an
  // unlinked business class with the default account, a save with its
  // message.
  void family_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("ghosted");   // codes drawn greyed
    QTest::addColumn<QStringList>("plain");     // codes drawn as usual
    QTest::addColumn<QString>("code");          // opened and saved
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");        // SELECT of what was saved
    QTest::newRow("business classes")
        << "mnuLinkAR" << QStringList{"Description", "Code", "GL"} << QStringList{"INS"} << QStringList{"PHIC", "SC"}
        << "SC" << "txtGL" << "" << "Code updated."
        << "SELECT ACode FROM tbVUNO_Acct_CodeLink WHERE PCode = 'SC'";
    QTest::newRow("companies") << "mnuLinkCompanyAR" << QStringList{"Description", "Code", "GL"} << QStringList{"C014"}
                               << QStringList{"C001"} << "C015" << "txtGL" << "1033" << "Code updated."
                               << "SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C015'";
    QTest::newRow("AR codes") << "mnuLinkARCode" << QStringList{"Description", "Code", "Debit", "Credit"} << QStringList()
                              << QStringList{"SC"} << "EMP" << "txtCr" << "1031" << "Code updated."
                              << "SELECT CreditCode FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'EMP'";
    QTest::newRow("cards") << "mnuLinkCards" << QStringList{"Description", "Code", "GL", "Account"}
                           << QStringList{"DINERS"} << QStringList{"AMEX"} << "AMEX" << "txtGL" << "1033"
                           << "Code updated." << "SELECT GLCode FROM CardLink WHERE CardID = 'AMEX'";
    QTest::newRow("charge-slip suffixes") << "mnuLinkChargeSlipSuffix" << QStringList{"Description", "Code", "Cost Center"}
                                          << QStringList() << QStringList{"L"} << "L" << "txtCstCtr" << "RAD"
                                          << "Charge Slip File updated."
                                          << "SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = 'L'";
  }
  void family() {
    QFETCH(QString, entry);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, ghosted);
    QFETCH(QStringList, plain);
    QFETCH(QString, code);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    QString defaultShown, codeBoxState;
    f.fromMenu(qPrintable(entry), [&](QWidget* w) {
      auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
      QStringList got;
      for (int c = 0; c < lvw->columnCount(); ++c) got << lvw->headerItem()->text(c);
      QCOMPARE(got, headers);
      for (const QString& g : ghosted) QVERIFY2(ui::LinkSetupForm::isGhosted(codeRow(w, g)), qPrintable(g));
      for (const QString& p : plain) QVERIFY2(!ui::LinkSetupForm::isGhosted(codeRow(w, p)), qPrintable(p));
      if (entry == QLatin1String("mnuLinkAR")) defaultShown = codeRow(w, QStringLiteral("SC"))->text(2);
      openCode(w, code);
      codeBoxState = box(w, "txtCode")->isReadOnly() || !box(w, "txtCode")->isEnabled() ? QStringLiteral("locked")
                                                                                          : QStringLiteral("open");
      if (entry == QLatin1String("mnuLinkAR")) QCOMPARE(box(w, "txtGL")->text(), QStringLiteral("1030"));
      if (!(entry == QLatin1String("mnuLinkAR"))) typeAndLeave(w, qPrintable(field), value);
      click(button(w, "cmdOpt(0)"));
    });
    QCOMPARE(codeBoxState, QStringLiteral("locked"));
    if (entry == QLatin1String("mnuLinkAR")) {
      QCOMPARE(defaultShown, QStringLiteral("1030"));  // the default account of discharged patients
      value = QStringLiteral("1030");                  // saved as shown
    }
    QCOMPARE(f.prompts.messages(), QStringList{message});
    QCOMPARE(f.row(stored), value);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A dead cost center loaded unchanged is refused at Save; nothing is
  // written and the entry stays.
  void deadCostCenterRefused() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuLinkChargeSlipSuffix", [&](QWidget* w) {
      openCode(w, QStringLiteral("O"));
      QCOMPARE(box(w, "txtCstCtr")->text(), QStringLiteral("ORS"));
      click(button(w, "cmdOpt(0)"));
      QCOMPARE(find<QTabWidget>(w, QStringLiteral("tabAcct"))->currentIndex(), 1);
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Cost center ORS is no longer on file.")});
    QCOMPARE(f.row(QStringLiteral("SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE Suffix = 'O'")),
             QStringLiteral("ORS"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Petty cash: the next code above the highest (10 after 1, 2, 9, listed
  // in numeric order); an update keeps its code; the description in
  // capitals, an apostrophe intact; the account box shows the code and its
  // title.
  void pettyCash() {
    HospitalLinksFixture f;
    QStringList codes;
    f.fromMenu("mnuPCmaitenance", [&](QWidget* w) {
      QCOMPARE(box(w, "txtCode")->text(), QStringLiteral("10"));
      typeInto(box(w, "txtDesc"), QStringLiteral("pharmacy's fund"));
      typeAndLeave(w, "txtOTax", QStringLiteral("2030"));
      QCOMPARE(box(w, "txtOTax")->text(), QStringLiteral("2030 - Output VAT"));
      click(button(w, "Command1"));
      auto* grid = find<QTableWidget>(w, QStringLiteral("grid"));
      for (int r = 0; r < grid->rowCount(); ++r) codes << grid->item(r, 0)->text();
      QCOMPARE(box(w, "txtCode")->text(), QStringLiteral("11"));
      grid->setCurrentCell(0, 0);
      emit grid->cellDoubleClicked(0, 0);
      QCOMPARE(button(w, "Command1")->text(), QStringLiteral("Update"));
      QCOMPARE(box(w, "txtOTax")->text(), QStringLiteral("2030 - Output VAT"));
      typeInto(box(w, "txtDesc"), QStringLiteral("admin fund"));
      click(button(w, "Command1"));
    });
    QCOMPARE(codes, QStringList({"1", "2", "9", "10"}));
    QCOMPARE(f.rows(QStringLiteral("SELECT Code, Description, OTaxacct FROM PC_FundCodes WHERE Code IN ('1', '10') "
                                   "ORDER BY CAST(Code AS INTEGER)")),
             QStringLiteral("1|ADMIN FUND|2030;10|PHARMACY'S FUND|2030"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestCodeLinkWindows)
#include "tst_codeLinkWindows.moc"
