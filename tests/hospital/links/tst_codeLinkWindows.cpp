// The code link windows and the petty-cash funds, opened from the main
// window's entries and driven as a user would.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>

#include "HospitalLinksFixture.h"
#include "TestMain.h"
#include "ui/LinkSetupForm.h"

using namespace orv;
using namespace orv::test;

namespace {
// A column's texts from the top of the list down.
QStringList columnTexts(QWidget* w, int column) {
  auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
  QStringList out;
  for (int i = 0; i < lvw->topLevelItemCount(); ++i) out << lvw->topLevelItem(i)->text(column);
  return out;
}
QStringList sortedTexts(QStringList texts, bool descending) {
  std::sort(texts.begin(), texts.end());
  if (descending) std::reverse(texts.begin(), texts.end());
  return texts;
}
void clickHeader(QWidget* w, int column) {
  auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwList"));
  QTest::mouseClick(lvw->header()->viewport(), Qt::LeftButton, {},
                    QPoint(lvw->header()->sectionViewportPosition(column) + 5, 5));
}
QString currentCode(QWidget* w) {
  QTreeWidgetItem* item = find<QTreeWidget>(w, QStringLiteral("lvwList"))->currentItem();
  return item ? item->text(1) : QStringLiteral("<none>");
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
                           << QStringList{"DINERS"} << QStringList{"AMEX", "LC"} << "AMEX" << "txtGL" << "1033"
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
    // Inactive only on a capital "I".
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoCard (CardID, Card, Status) VALUES ('LC', 'LOCAL CARD', 'i')"));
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
      openListEntry(w, code);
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

  // Every window of the family: opened sorted by description; every header
  // click reverses the direction, also one that moves the sort to another
  // column; the search selects the first description that begins with the
  // text and keeps the selection when none does; Esc does nothing on the
  // edit tab and closes the window from the list.
  void sortSearchAndEscape_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("business classes") << "mnuLinkAR" << "gov" << "GOVT";
    QTest::newRow("companies") << "mnuLinkCompanyAR" << "phili" << "C006";
    QTest::newRow("AR codes") << "mnuLinkARCode" << "employee'" << "DEP";
    QTest::newRow("cards") << "mnuLinkCards" << "m" << "MC";
    QTest::newRow("charge-slip suffixes") << "mnuLinkChargeSlipSuffix" << "2nd" << "N2";
  }
  void sortSearchAndEscape() {
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    HospitalLinksFixture f;
    bool closedByEsc = false;
    f.fromMenu(qPrintable(entry), [&](QWidget* w) {
      const QStringList descriptions = columnTexts(w, 0), codes = columnTexts(w, 1);
      QCOMPARE(descriptions, sortedTexts(descriptions, false));
      clickHeader(w, 0);
      QCOMPARE(columnTexts(w, 0), sortedTexts(descriptions, true));
      clickHeader(w, 1);
      QCOMPARE(columnTexts(w, 1), sortedTexts(codes, false));
      clickHeader(w, 1);
      QCOMPARE(columnTexts(w, 1), sortedTexts(codes, true));
      clickHeader(w, 0);
      QCOMPARE(columnTexts(w, 0), sortedTexts(descriptions, false));

      typeInto(box(w, "txtSearch"), typed);
      QCOMPARE(currentCode(w), selected);
      QTest::keyClicks(box(w, "txtSearch"), QStringLiteral("zzz"));
      QCOMPARE(currentCode(w), selected);

      auto* tabs = find<QTabWidget>(w, QStringLiteral("tabAcct"));
      tabs->setCurrentIndex(1);
      QCOMPARE(box(w, "txtCode")->text(), selected);
      QTest::keyClick(box(w, "txtDescription"), Qt::Key_Escape);
      QCoreApplication::processEvents();  // a press would be queued
      QVERIFY(w->isVisible());
      QCOMPARE(tabs->currentIndex(), 1);
      tabs->setCurrentIndex(0);
      const QPointer<QWidget> window(w);
      QTest::keyClick(find<QTreeWidget>(w, QStringLiteral("lvwList")), Qt::Key_Escape);
      QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 20000);
      closedByEsc = true;
    });
    QVERIFY(closedByEsc);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Add and Cancel on the three windows that add codes: Add over an edited
  // entry asks first (No keeps it); a new code is checked against the
  // window's own table only; Cancel and leaving the tab with edits ask
  // (No stays).
  void addAndCancel_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("existing");   // a code of the window's own table
    QTest::addColumn<QString>("elsewhere");  // a code only another window's table holds
    QTest::newRow("business classes") << "mnuLinkAR" << "HMO" << "CORP" << "EMP";
    QTest::newRow("companies") << "mnuLinkCompanyAR" << "C001" << "C002" << "SC";
    QTest::newRow("AR codes") << "mnuLinkARCode" << "SC" << "PWD" << "C001";
  }
  void addAndCancel() {
    QFETCH(QString, entry);
    QFETCH(QString, opened);
    QFETCH(QString, existing);
    QFETCH(QString, elsewhere);
    HospitalLinksFixture f;
    const QString previous = QStringLiteral("Changes to the previuos record will not be saved!");
    const QString ignored = QStringLiteral("Changes will be ignored! Do you wish to Cancel?");
    f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbNo).answer(forms::vbNo)
        .answer(forms::vbYes);
    int tabAfter = -1;
    f.fromMenu(qPrintable(entry), [&](QWidget* w) {
      auto* tabs = find<QTabWidget>(w, QStringLiteral("tabAcct"));
      openListEntry(w, opened);
      typeInto(box(w, "txtDescription"), QStringLiteral("EDITED"));
      click(button(w, "cmdOption(1)"));  // No: the entry stays
      QCOMPARE(box(w, "txtCode")->text() + u'|' + box(w, "txtDescription")->text(), opened + QStringLiteral("|EDITED"));
      click(button(w, "cmdOption(1)"));  // Yes: a new entry
      QCOMPARE(box(w, "txtCode")->text() + box(w, "txtDescription")->text(), QString());
      QVERIFY(!box(w, "txtCode")->isReadOnly() && box(w, "txtCode")->hasFocus());
      typeAndLeave(w, "txtCode", existing.toLower());
      QVERIFY(box(w, "txtCode")->hasFocus());
      typeAndLeave(w, "txtCode", elsewhere);
      QVERIFY(!box(w, "txtCode")->hasFocus());
      typeInto(box(w, "txtDescription"), QStringLiteral("NEW ONE"));
      click(button(w, "cmdOpt(1)"));  // No: stays
      QCOMPARE(tabs->currentIndex(), 1);
      tabs->setCurrentIndex(0);  // No: stays
      QCOMPARE(tabs->currentIndex(), 1);
      QCOMPARE(box(w, "txtDescription")->text(), QStringLiteral("NEW ONE"));
      click(button(w, "cmdOpt(1)"));  // Yes: the list
      tabAfter = tabs->currentIndex();
      openListEntry(w, opened);  // an existing entry after an Add: its code stays as it is
      QVERIFY(box(w, "txtCode")->isReadOnly());
    });
    QCOMPARE(tabAfter, 0);
    QCOMPARE(f.prompts.messages(),
             QStringList({previous, previous, QStringLiteral("'%1' already exists. Please select another code.").arg(existing),
                          ignored, ignored, ignored}));
    QCOMPARE(f.prompts.seen().first().style, int(forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2));
    QCOMPARE(f.prompts.seen().first().title, QStringLiteral("Warning"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An account typed that was never on file, left unchecked by "&Add"
  // answered No: Save's refusal says it is not on file (not "no longer").
  void saveRefusesACodeNeverOnFile() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbNo).answer(forms::vbOK);
    f.fromMenu("mnuLinkARCode", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("MISC"));
      typeInto(box(w, "txtCr"), QStringLiteral("9999"));
      click(button(w, "cmdOption(1)"));
      QCOMPARE(box(w, "txtCr")->text(), QStringLiteral("9999"));
      click(button(w, "cmdOpt(0)"));
    });
    QCOMPARE(f.prompts.messages(), QStringList({QStringLiteral("Changes to the previuos record will not be saved!"),
                                                QStringLiteral("Account 9999 is not on file.")}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The AR code file after Add: Add leaves an unknown account typed
  // unchecked and keeps the income report shown; an existing code then
  // opened from the list is edited, not added: its changed credit account is
  // saved; after the save the search box holds what it held.
  void arCodeEditAfterAdd() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);
    int incomeAfterAdd = -1;
    QString searchAfterSave, selectedAfterSave;
    f.fromMenu("mnuLinkARCode", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("MISC"));
      auto* income = find<QComboBox>(w, QStringLiteral("cmbIncome"));
      QCOMPARE(income->currentIndex(), 1);
      typeInto(box(w, "txtCr"), QStringLiteral("9999"));
      click(button(w, "cmdOption(1)"));  // Yes: the typed account is dropped unchecked
      QCOMPARE(box(w, "txtCode")->text() + box(w, "txtCr")->text(), QString());
      incomeAfterAdd = income->currentIndex();
      find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(0);
      typeInto(box(w, "txtSearch"), QStringLiteral("employee d"));
      find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(1);
      QCOMPARE(box(w, "txtCode")->text(), QStringLiteral("EMP"));
      typeAndLeave(w, "txtCr", QStringLiteral("1031"));
      click(button(w, "cmdOpt(0)"));
      searchAfterSave = box(w, "txtSearch")->text();
      selectedAfterSave = currentCode(w);
    });
    QCOMPARE(incomeAfterAdd, 1);
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("Changes to the previuos record will not be saved!"), QStringLiteral("Code updated.")}));
    QCOMPARE(f.row(QStringLiteral("SELECT CreditCode, Income FROM BUILD_FILE.tbCoARCode WHERE ARCode = 'EMP'")),
             QStringLiteral("1031|D"));
    QCOMPARE(searchAfterSave + u'|' + selectedAfterSave, QStringLiteral("employee d|EMP"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Charge-slip suffixes: a cost center no longer on file (the demo's "O")
  // is marked on load; an emptied cost-center box drops its title at once.
  void chargeSlipTitles() {
    HospitalLinksFixture f;
    QStringList titles;
    f.fromMenu("mnuLinkChargeSlipSuffix", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("O"));
      titles << box(w, "txtCstCtrDesc")->text();
      find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(0);
      openListEntry(w, QStringLiteral("L"));
      titles << box(w, "txtCstCtrDesc")->text();
      QLineEdit* center = box(w, "txtCstCtr");
      center->setFocus(Qt::OtherFocusReason);
      center->selectAll();
      QTest::keyClick(center, Qt::Key_Delete);
      QVERIFY(center->hasFocus());
      titles << box(w, "txtCstCtrDesc")->text();
    });
    QCOMPARE(titles.value(0), QStringLiteral("<< Invalid Code >>"));
    QVERIFY(!titles.value(1).isEmpty() && titles.value(1) != titles.value(0));
    QCOMPARE(titles.value(2), QString());
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An entry opens as stored now, though another user saved it after the
  // list was filled: the class's account (the default when it lost its
  // link), the company's account with the procedure's title, the AR code's
  // description and income kind (one neither "I" nor "D" opens blank).
  void entriesOpenAsStored_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");
    QTest::newRow("business classes") << "mnuLinkAR" << "HMO" << "DELETE FROM tbVUNO_Acct_CodeLink WHERE PCode = 'HMO'"
                                      << "HEALTH MAINTENANCE ORGANIZATIONS|1030|?|-1";
    QTest::newRow("companies") << "mnuLinkCompanyAR" << "C001"
                               << "UPDATE BUILD_FILE.tbCoCompany SET ARGL = '1032' WHERE AccountNum = 'C001'"
                               << "MAXICARE HEALTHCARE CORPORATION|1032|?|-1";
    QTest::newRow("AR codes") << "mnuLinkARCode" << "SC"
                              << "UPDATE BUILD_FILE.tbCoARCode SET ARDescription = 'SENIOR''S DISCOUNT', "
                                 "DebitCode = '5920', Income = 'i' WHERE ARCode = 'SC'"
                              << "SENIOR'S DISCOUNT|5920|?|0";
  }
  void entriesOpenAsStored() {
    QFETCH(QString, entry);
    QFETCH(QString, code);
    QFETCH(QString, change);
    QFETCH(QString, shown);
    HospitalLinksFixture f;
    QString got;
    f.fromMenu(qPrintable(entry), [&](QWidget* w) {
      f.db.openAnother()->Execute(change);
      openListEntry(w, code);
      const char* account = entry == QLatin1String("mnuLinkARCode") ? "txtDr" : "txtGL";
      const char* title = entry == QLatin1String("mnuLinkARCode") ? "txtDrName" : "txtGLDesc";
      auto* income = w->findChild<QComboBox*>(QStringLiteral("cmbIncome"));
      got = QStringList{box(w, "txtDescription")->text(), box(w, account)->text(), box(w, title)->text(),
                        QString::number(income ? income->currentIndex() : -1)}
                .join(u'|');
    });
    // The title as the chart has it.
    const QString account = shown.section(u'|', 1, 1);
    shown.replace(QStringLiteral("|?|"), u'|' + f.row(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"),
                                                        db::Params{account}) + u'|');
    QCOMPARE(got, shown);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A dead cost center loaded unchanged is refused at Save; nothing is
  // written and the entry stays.
  void deadCostCenterRefused() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuLinkChargeSlipSuffix", [&](QWidget* w) {
      openListEntry(w, QStringLiteral("O"));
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
  // title (the bare code while focused), and emptying it keeps the account.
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
      box(w, "txtOTax")->setFocus(Qt::OtherFocusReason);
      QCOMPARE(box(w, "txtOTax")->text(), QStringLiteral("2030"));  // the bare code while focused
      QTest::keyClick(box(w, "txtOTax"), Qt::Key_Tab);  // left untouched: nothing to check
      QCOMPARE(box(w, "txtOTax")->text(), QStringLiteral("2030 - Output VAT"));
      typeAndLeave(w, "txtOTax", QString());  // emptied: the account stays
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

  // Petty cash's account box left by Tab or Enter: empty on a new fund, it
  // passes (a fund may have no account); a code no account has is refused
  // and stays in the box, with the focus, for the clerk to mend.
  void pettyCashAccountLeftByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    for (const auto& [name, key] : {std::pair{"Tab", int(Qt::Key_Tab)}, std::pair{"Enter", int(Qt::Key_Return)}}) {
      QTest::addRow("empty, %s", name) << key << QString() << QString();
      QTest::addRow("typo, %s", name) << key << QStringLiteral("20300")
                                      << QStringLiteral("Item does not exists: no account has the code 20300.");
    }
  }
  void pettyCashAccountLeftByKeys() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    HospitalLinksFixture f;
    if (!message.isEmpty()) f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuPCmaitenance", [&](QWidget* w) {
      QLineEdit* account = box(w, "txtOTax");
      const auto leave = [&] {
        QTest::keyClick(account, Qt::Key(key));
        QCoreApplication::processEvents();  // the Tab that Enter sends
      };
      typeInto(box(w, "txtDesc"), QStringLiteral("nursing fund"));
      typeInto(account, typed);
      leave();
      if (message.isEmpty()) {
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != account);
        QCOMPARE(account->text(), QStringLiteral(" - "));
        click(button(w, "Command1"));
        return;
      }
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(account));
      QCOMPARE(account->text(), typed);
      // The typo mended: the last digit taken off.
      QTest::keyClick(account, Qt::Key_End);
      QTest::keyClick(account, Qt::Key_Backspace);
      leave();
      QCOMPARE(account->text(), QStringLiteral("2030 - Output VAT"));
      click(button(w, "Command1"));
    });
    QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.row(QStringLiteral("SELECT OTaxacct FROM PC_FundCodes WHERE Description = 'NURSING FUND'")),
             message.isEmpty() ? QString() : QStringLiteral("2030"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestCodeLinkWindows)
#include "tst_codeLinkWindows.moc"
