// The revenue code and item windows and the client edition's income-code
// windows, opened from Hospital Links and driven as a user would.
#include <QDialog>
#include <QGroupBox>
#include <QTabWidget>
#include <QtTest>

#include "HospitalLinksFixture.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "hospital/links/revenue/RevenueLinkForm.h"
#include "hospital/links/revenue/frmRevenueCodes.h"
#include "hospital/links/revenue/frmRevenueItems.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportView.h"

using namespace orv;
using namespace orv::test;

namespace {

// Runs `act` on the modal window of that name once it is on top, then
// closes it when still open.
void whenWindow(const QString& name, std::function<void(QWidget*)> act) {
  watchModal([name](QWidget* w) { return w->objectName() == name; },
             [act = std::move(act)](QWidget* w) {
               const QPointer<QWidget> window(w);
               act(w);
               if (window) window->close();
             });
}

QString picture(QWidget* w, const char* list, const QString& code) {
  return hospital::revenuePictureKey(listRow(w, list, code));
}

QString ownRow(HospitalLinksFixture& f, const char* code) {
  return f.row(QStringLiteral("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept FROM RevenueCode "
                              "WHERE RevenueID = ? AND ItemID = ''"),
               db::Params{QString::fromLatin1(code)});
}

}  // namespace

class TestRevenueWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The pictures: inactive first, then the three accounts; a code counts as
  // having items when it occurs anywhere in the always-listed text, in any
  // case ("A", "lb"), whatever the hospital system says.
  void picturesOfTheCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::newRow("listed with items") << "LB" << "open";
    QTest::newRow("always listed though without items") << "RA" << "open";
    QTest::newRow("one letter of the listed text") << "A" << "open";
    QTest::newRow("small letters") << "lb2" << "close";
    QTest::newRow("one small letter of the listed text") << "u" << "open";
    QTest::newRow("without items, every account") << "MD" << "close";
    QTest::newRow("with items, no accounts") << "VC" << "question";
    QTest::newRow("inactive with a missing account") << "FL" << "inactive";
  }
  void picturesOfTheCodes() {
    QFETCH(QString, code);
    QFETCH(QString, key);
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, Description, WithItems, Status) "
                                 "VALUES ('A', 'ANNEX', 'N', 'A'), ('lb2', 'LAB ANNEX', 'N', 'A'), "
                                 "('u', 'UROLOGY ANNEX', 'N', 'A')"));
    f.c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                                 "VALUES ('A', '', '4590', '4590', '4590', ''), ('lb2', '', '4030', '4030', '4030', ''), "
                                 "('u', '', '4040', '4040', '4040', '')"));
    QString got;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) { got = picture(w, "lvwCodes", code); });
    QCOMPARE(got, key);
  }

  // The list: sorted by description, the shares as the list shows them, a
  // header click sorts ascending by its column and a second click keeps it.
  void listAndSort() {
    HospitalLinksFixture f;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      auto* lvw = find<QTreeWidget>(w, QStringLiteral("lvwCodes"));
      QVERIFY(lvw->topLevelItemCount() >= 40);
      QCOMPARE(lvw->topLevelItem(0)->text(1), QStringLiteral("2D ECHO"));
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("XR"))->text(8), QStringLiteral("15"));
      QVERIFY(lvw->isColumnHidden(5) && lvw->isColumnHidden(6));
      QTest::mouseClick(lvw->header()->viewport(), Qt::LeftButton, {},
                        QPoint(lvw->header()->sectionViewportPosition(0) + 5, 5));
      QCOMPARE(lvw->topLevelItem(0)->text(0), QStringLiteral("2D"));
      QTest::mouseClick(lvw->header()->viewport(), Qt::LeftButton, {},
                        QPoint(lvw->header()->sectionViewportPosition(0) + 5, 5));
      QCOMPARE(lvw->topLevelItem(0)->text(0), QStringLiteral("2D"));
      QVERIFY(!find<QGroupBox>(w, QStringLiteral("fraOptions"))->isEnabled());
    });
  }

  // The boxes' checks: "000" only in the in-patient box and "000-000" only
  // in the other two pass without a look-up and are stored as typed; the
  // other box's placeholder is refused as not allowed there, keeping the
  // focus. The saved row shows the boxes, its picture by its with-items
  // flag.
  void placeholdersStoredAsTyped() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("RB"));
      click(button(w, "cmdEdit"));
      QCOMPARE(find<QGroupBox>(w, QStringLiteral("fraOptions"))->title(), QStringLiteral("RB - ROOM AND BOARD"));
      QCOMPARE(box(w, "txtDesc")->text(), QStringLiteral("Room and Board"));
      typeAndLeave(w, "txtCode", QStringLiteral("000-000"));
      QVERIFY(box(w, "txtCode")->hasFocus());
      typeAndLeave(w, "txtCode", QStringLiteral("000"));
      QVERIFY(!box(w, "txtCode")->hasFocus());
      typeAndLeave(w, "txtCode2", QStringLiteral("000"));
      QVERIFY(box(w, "txtCode2")->hasFocus());
      typeAndLeave(w, "txtCode2", QStringLiteral("000-000"));
      typeAndLeave(w, "txtCode3", QStringLiteral("000"));
      QVERIFY(box(w, "txtCode3")->hasFocus());
      QCOMPARE(f.prompts.messages(),
               QStringList({QStringLiteral("\"000-000\" is not allowed in the Inpatient box; \"000\" stands for no account there."),
                            QStringLiteral("\"000\" is not allowed in the Outpatient box; \"000-000\" stands for no account there."),
                            QStringLiteral("\"000\" is not allowed in the Cash box; \"000-000\" stands for no account there.")}));
      typeAndLeave(w, "txtCode3", QStringLiteral("000-000"));
      click(button(w, "cmdSave"));
      QCOMPARE(picture(w, "lvwCodes", QStringLiteral("RB")), QStringLiteral("close"));
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("RB"))->text(3), QStringLiteral("000-000"));
      QVERIFY(!find<QGroupBox>(w, QStringLiteral("fraOptions"))->isEnabled());
      QCOMPARE(forms::instance<hospital::frmRevenueCodes>().OpenCode(), QString());
    });
    QCOMPARE(ownRow(f, "RB"), QStringLiteral("000|000-000|000-000|NS2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An account whose entries need a department, without one: the message
  // (no icon), nothing written, the entry still open; the cash and
  // department boxes emptied empty their titles.
  void departmentRule() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("RB"));
      click(button(w, "cmdEdit"));
      typeInto(box(w, "txtDept"), QString());
      QCOMPARE(box(w, "txtDeptName")->text(), QString());
      typeInto(box(w, "txtCode3"), QString());
      QCOMPARE(box(w, "txtDesc3")->text(), QString());
      click(button(w, "cmdSave"));
      QCOMPARE(forms::instance<hospital::frmRevenueCodes>().OpenCode(), QStringLiteral("RB"));
      click(button(w, "cmdIgnore"));
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please assign the default department.")});
    QCOMPARE(f.prompts.last().style, int(forms::vbOKOnly));
    QCOMPARE(ownRow(f, "RB"), QStringLiteral("4010|4010|4010|NS2"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A save the database refuses (the account typed has since left the
  // chart) shows why, writes nothing and keeps the entry open with what was
  // typed.
  void refusedSaveKeepsTheEntry() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept, Type, Subsidiary) "
                                 "VALUES ('4099', 'SHORT-LIVED INCOME', '', 'IN', 0)"));
    f.prompts.answer(forms::vbOK);
    QString kept;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("MD"));
      click(button(w, "cmdEdit"));
      typeAndLeave(w, "txtCode", QStringLiteral("4099"));
      f.db.openAnother()->Execute(QStringLiteral("DELETE FROM ACCTCODE WHERE Code = '4099'"));
      click(button(w, "cmdSave"));
      kept = forms::instance<hospital::frmRevenueCodes>().OpenCode() + u'|' + box(w, "txtCode")->text() + u'|' +
             listRow(w, "lvwCodes", QStringLiteral("MD"))->text(2);
      click(button(w, "cmdIgnore"));
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Account 4099 is not on file.")});
    QCOMPARE(kept, QStringLiteral("MD|4099|2021"));
    QCOMPARE(ownRow(f, "MD"), QStringLiteral("2021|2021|2021|"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An entry being edited, changed in an account box or a readers'-fee
  // box: "&Close Window" and Esc ask before dropping it, No (the default)
  // keeping it as typed, Yes closing without a save. Unchanged, the window
  // closes at once.
  void leavingAChangedEntryAsks_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("readersFee");
    QTest::newRow("Close, accounts") << "cmdClose" << false;
    QTest::newRow("Esc, accounts") << "Esc" << false;
    QTest::newRow("Close, readers' fee") << "cmdClose" << true;
    QTest::newRow("Esc, readers' fee") << "Esc" << true;
    QTest::newRow("Close, unchanged") << "cmdClose" << false;
  }
  void leavingAChangedEntryAsks() {
    QFETCH(QString, leave);
    QFETCH(bool, readersFee);
    const bool unchanged = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("unchanged"));
    HospitalLinksFixture f;
    const QString before = ownRow(f, "VC");
    if (!unchanged) f.prompts.answer(forms::vbNo).answer(forms::vbYes);
    QString keptAfterNo;
    bool closed = false;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      const QPointer<QWidget> window(w);
      const auto goOut = [&] {
        QWidget* focus = QApplication::focusWidget();
        if (leave == QLatin1String("Esc")) QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_Escape);
        else click(button(w, "cmdClose"));
        QCoreApplication::processEvents();
      };
      selectRow(w, "lvwCodes", QStringLiteral("VC"));
      click(button(w, "cmdEdit"));
      if (readersFee) {
        find<QTabWidget>(w, QStringLiteral("tabOptions"))->setCurrentIndex(1);
        typeInto(box(w, "txtRFAmountFixed"), QStringLiteral("150"));
      } else if (!unchanged) {
        for (const char* code : {"txtCode", "txtCode2", "txtCode3"}) typeAndLeave(w, code, QStringLiteral("4080"));
        typeInto(box(w, "txtDept"), QStringLiteral("CSR"));
      }
      if (!unchanged) {
        goOut();
        QVERIFY(window && window->isVisible());
        keptAfterNo = forms::instance<hospital::frmRevenueCodes>().OpenCode() + u'|' +
                      box(w, readersFee ? "txtRFAmountFixed" : "txtDept")->text();
      }
      goOut();
      closed = !window || !window->isVisible();
    });
    QVERIFY(closed);
    if (unchanged) {
      QCOMPARE(f.prompts.seen().size(), 0);
    } else {
      QCOMPARE(keptAfterNo, readersFee ? QStringLiteral("VC|150") : QStringLiteral("VC|CSR"));
      QCOMPARE(f.prompts.messages(), QStringList(2, QStringLiteral("Changes will be ignored! Do you wish to Cancel?")));
      for (const forms::PromptRecord& p : f.prompts.seen()) {
        QCOMPARE(p.title, QStringLiteral("Warning"));
        QCOMPARE(p.style, forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2);
      }
    }
    QCOMPARE(ownRow(f, "VC"), before);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The readers'-fee boxes: a word is refused with its message and saves
  // nothing; numbers are saved (0 as none), the list showing them as typed.
  // Save updates the saved code's row though another row is selected.
  void sharesAndTheSavedRow() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("XR"));
      click(button(w, "cmdEdit"));
      find<QTabWidget>(w, QStringLiteral("tabOptions"))->setCurrentIndex(1);
      typeAndLeave(w, "txtRFAmountPercent", QStringLiteral("fifteen"));
      QVERIFY(box(w, "txtRFAmountPercent")->hasFocus());
      typeInto(box(w, "txtRFAmountPercent"), QStringLiteral("12.5"));
      typeInto(box(w, "txtRFAmountFixed"), QStringLiteral("-5"));
      click(button(w, "cmdSave"));
      QVERIFY(box(w, "txtRFAmountFixed")->hasFocus());
      typeInto(box(w, "txtRFAmountFixed"), QStringLiteral("1500"));
      selectRow(w, "lvwCodes", QStringLiteral("MD"));
      click(button(w, "cmdSave"));
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("XR"))->text(9), QStringLiteral("1500"));
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("MD"))->text(9), QString());
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("MD"))->text(4), QStringLiteral("2021"));
    });
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("Invalid entry. Input a number from 0 to 100."), QStringLiteral("Invalid entry.")}));
    const db::Recordset rs = f.c().OpenRecordset(QStringLiteral(
        "SELECT RFAmountPercent, RFAmountFixed FROM RevenueCode WHERE RevenueID = 'XR' AND ItemID = ''"));
    QCOMPARE(rs.Money(0).format() + u'|' + rs.Money(1).format(), QStringLiteral("12.50|1500.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A share is a plain number from 0 to 100: "1e2", "inf", "nan" and the
  // like are refused as a word is, never taken as no share.
  void sharesArePlainNumbers() {
    HospitalLinksFixture f;
    const QStringList refused{QStringLiteral("1e2"), QStringLiteral("inf"), QStringLiteral("nan"),
                              QStringLiteral("-INF"), QStringLiteral("0x10"), QStringLiteral("1.5.0"),
                              QStringLiteral("100.01")};
    for (int i = 0; i < refused.size(); ++i) f.prompts.answer(forms::vbOK);
    QStringList stayed, moved;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("XR"));
      click(button(w, "cmdEdit"));
      find<QTabWidget>(w, QStringLiteral("tabOptions"))->setCurrentIndex(1);
      for (const QString& typed : refused + QStringList{QStringLiteral(".5"), QStringLiteral("100")}) {
        typeAndLeave(w, "txtRFAmountPercent", typed);
        (box(w, "txtRFAmountPercent")->hasFocus() ? stayed : moved) << typed;
      }
      click(button(w, "cmdSave"));
    });
    QCOMPARE(stayed, refused);
    QCOMPARE(moved, QStringList({QStringLiteral(".5"), QStringLiteral("100")}));
    QCOMPARE(f.prompts.messages(),
             QStringList(QList<QString>(refused.size(), QStringLiteral("Invalid entry. Input a number from 0 to 100."))));
    QCOMPARE(f.c()
                 .OpenRecordset(QStringLiteral("SELECT RFAmountPercent FROM RevenueCode WHERE RevenueID = 'XR' AND ItemID = ''"))
                 .Money(0)
                 .format(),
             QStringLiteral("100.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The fixed share is an amount: past the centavo it is refused as typed
  // amounts are, by leaving the box and again by Save (nothing rounded,
  // nothing saved); to the centavo it is saved as typed.
  void fixedShareKeptToTheCentavo() {
    HospitalLinksFixture f;
    const QStringList refused{QStringLiteral("1500.005"), QStringLiteral("1500.015"), QStringLiteral("0.004")};
    for (int i = 0; i <= refused.size(); ++i) f.prompts.answer(forms::vbOK);
    QStringList stayed;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("XR"));
      click(button(w, "cmdEdit"));
      find<QTabWidget>(w, QStringLiteral("tabOptions"))->setCurrentIndex(1);
      for (const QString& typed : refused) {
        typeAndLeave(w, "txtRFAmountFixed", typed);
        if (box(w, "txtRFAmountFixed")->hasFocus()) stayed << typed;
      }
      click(button(w, "cmdSave"));  // the last one still in the box
      QVERIFY(box(w, "txtRFAmountFixed")->hasFocus());
      typeInto(box(w, "txtRFAmountFixed"), QStringLiteral("1500.01"));
      click(button(w, "cmdSave"));
      QCOMPARE(listRow(w, "lvwCodes", QStringLiteral("XR"))->text(9), QStringLiteral("1500.01"));
    });
    QCOMPARE(stayed, refused);
    const QString past = QStringLiteral("RF Fixed Amt: %1 has more than two decimals; amounts are kept to the centavo.");
    QCOMPARE(f.prompts.messages(), (QStringList{past.arg("1,500.005"), past.arg("1,500.015"), past.arg("0.004"),
                                                past.arg("0.004")}));
    QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
    QCOMPARE(f.c()
                 .OpenRecordset(QStringLiteral("SELECT RFAmountFixed FROM RevenueCode WHERE RevenueID = 'XR' AND ItemID = ''"))
                 .Money(0)
                 .format(),
             QStringLiteral("1500.01"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // List Items: a code without items is told so; one with items opens its
  // items (caption in proper case); the open code stays as it was.
  void listItems() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    int items = -1;
    QString caption, title;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("MD"));
      click(button(w, "cmdList"));
      selectRow(w, "lvwCodes", QStringLiteral("LB"));
      whenWindow(QStringLiteral("frmRevenueItems"), [&](QWidget* items_) {
        items = find<QTreeWidget>(items_, QStringLiteral("lvwCodes"))->topLevelItemCount();
        caption = items_->windowTitle();
        title = find<QLabel>(items_, QStringLiteral("lblSTitle"))->text();
      });
      click(button(w, "cmdList"));
      QCOMPARE(forms::instance<hospital::frmRevenueCodes>().OpenCode(), QString());
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("DOCTORS' FEES does not have other Items.")});
    QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
    QCOMPARE(items, 30);
    QCOMPARE(caption, QStringLiteral("Laboratory"));
    QCOMPARE(title, QStringLiteral("LABORATORY"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The items: Save without an open edit writes nothing; a second Edit
  // leaves no title of the first; "000-000" in every box; the saved item's
  // row takes "close" though another row is selected.
  void itemsWindow() {
    HospitalLinksFixture f;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      selectRow(w, "lvwCodes", QStringLiteral("LB"));
      whenWindow(QStringLiteral("frmRevenueItems"), [&](QWidget* i) {
        selectRow(i, "lvwCodes", QStringLiteral("LB023"));
        click(button(i, "cmdSave"));
        click(button(i, "cmdEdit"));
        QCOMPARE(box(i, "txtDesc3")->text(), QStringLiteral("Accounts Payable - Non-Trade"));
        selectRow(i, "lvwCodes", QStringLiteral("LB001"));
        click(button(i, "cmdEdit"));
        for (const char* t : {"txtDesc", "txtDesc2", "txtDesc3", "txtDeptName"}) QCOMPARE(box(i, t)->text(), QString());
        for (const char* b : {"txtCode", "txtCode2", "txtCode3", "txtDept"}) typeAndLeave(i, b, QStringLiteral("000-000"));
        selectRow(i, "lvwCodes", QStringLiteral("LB002"));
        click(button(i, "cmdSave"));
        QCOMPARE(hospital::revenuePictureKey(listRow(i, "lvwCodes", QStringLiteral("LB001"))), QStringLiteral("close"));
        QCOMPARE(hospital::revenuePictureKey(listRow(i, "lvwCodes", QStringLiteral("LB002"))), QStringLiteral("question"));
        QCOMPARE(forms::instance<hospital::frmRevenueItems>().OpenItem(), QString());
        click(button(i, "cmdSave"));  // no edit open: nothing
      });
      click(button(w, "cmdList"));
    });
    QCOMPARE(f.row(QStringLiteral("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept FROM RevenueCode "
                                  "WHERE RevenueID = 'LB' AND ItemID = 'LB001'")),
             QStringLiteral("000-000|000-000|000-000|000-000"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM RevenueCode WHERE RevenueID = 'LB' AND ItemID = 'LB002'")), 0);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Print: every code, titled "REVENUE CODES"; the items print their code.
  void print() {
    HospitalLinksFixture f;
    HospitalReportFolder folder;
    QString caption, itemsCaption;
    QStringList values, itemValues;
    int pages = 0;
    f.fromMenu("mnuLinkRevenue", [&](QWidget* w) {
      whenViewerShown([&](QDialog& v) {
        caption = v.windowTitle();
        reports::Report* r = ui::CurrentReport();
        for (int i = 0; i < r->parameterCount(); ++i) values << r->parameterValue(i).toString();
        pages = v.findChild<reports::ReportView*>()->pageCount();
      });
      click(button(w, "cmdPrint"));
      selectRow(w, "lvwCodes", QStringLiteral("XR"));
      whenWindow(QStringLiteral("frmRevenueItems"), [&](QWidget* i) {
        whenViewerShown([&](QDialog& v) {
          itemsCaption = v.windowTitle();
          reports::Report* r = ui::CurrentReport();
          for (int k = 0; k < r->parameterCount(); ++k) itemValues << r->parameterValue(k).toString();
        });
        click(button(i, "cmdPrint"));
      });
      click(button(w, "cmdList"));
    });
    QCOMPARE(caption, QStringLiteral("REVENUE CODES"));
    QCOMPARE(values, QStringList({QString(), QStringLiteral("REVENUE CODES")}));
    QVERIFY(pages >= 1);
    QCOMPARE(itemsCaption, QStringLiteral("X-RAY"));
    QCOMPARE(itemValues, QStringList({QStringLiteral("XR"), QStringLiteral("X-RAY")}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

class TestIncomeCodeWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The client edition, through its own entry: "RA" is no always-listed
  // code; an unknown account typed without Enter is refused when the box is
  // left and at Save; an empty one clears the income account; the items'
  // income goes to the hospital system's item table.
  void clientEdition() {
    HospitalLinksFixture f;
    f.c().Execute(QStringLiteral("UPDATE SYS SET Client = 'QEV'"));
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    f.fromMenu("mnuLinkRevenueQEV", [&](QWidget* w) {
      QCOMPARE(picture(w, "lvwCodes", QStringLiteral("RA")), QStringLiteral("close"));
      QCOMPARE(picture(w, "lvwCodes", QStringLiteral("MD")), QStringLiteral("question"));
      QCOMPARE(picture(w, "lvwCodes", QStringLiteral("LB")), QStringLiteral("open"));
      selectRow(w, "lvwCodes", QStringLiteral("RA"));
      click(button(w, "cmdList"));
      selectRow(w, "lvwCodes", QStringLiteral("MD"));
      click(button(w, "cmdEdit"));
      typeInto(box(w, "txtCode"), QStringLiteral("9999"));
      click(button(w, "cmdSave"));
      QVERIFY(box(w, "txtCode")->hasFocus());
      typeInto(box(w, "txtCode"), QStringLiteral("2021"));
      QTest::keyClick(box(w, "txtCode"), Qt::Key_Return);
      QCOMPARE(box(w, "txtDesc")->text(), QStringLiteral("Doctors' Fees Payable"));
      click(button(w, "cmdSave"));
      QCOMPARE(picture(w, "lvwCodes", QStringLiteral("MD")), QStringLiteral("close"));
      selectRow(w, "lvwCodes", QStringLiteral("LB"));
      click(button(w, "cmdEdit"));
      typeInto(box(w, "txtCode"), QString());
      click(button(w, "cmdSave"));
      whenWindow(QStringLiteral("frmRevenueItemsQEV"), [&](QWidget* i) {
        QCOMPARE(i->windowTitle(), QStringLiteral("Laboratory"));
        QCOMPARE(hospital::revenuePictureKey(listRow(i, "lvwItemCodes", QStringLiteral("LB029"))),
                 QStringLiteral("inactive"));
        selectRow(i, "lvwItemCodes", QStringLiteral("LB029"));
        click(button(i, "cmdEdit"));
        typeInto(box(i, "txtCode"), QStringLiteral("4590"));
        QTest::keyClick(box(i, "txtCode"), Qt::Key_Return);
        click(button(i, "cmdSave"));
        QCOMPARE(hospital::revenuePictureKey(listRow(i, "lvwItemCodes", QStringLiteral("LB029"))),
                 QStringLiteral("inactive"));
        QCOMPARE(listRow(i, "lvwItemCodes", QStringLiteral("LB029"))->text(3), QStringLiteral("Miscellaneous Income"));
      });
      click(button(w, "cmdList"));
    });
    QCOMPARE(f.prompts.messages(), QStringList({QStringLiteral("RADIOLOGY - OTHERS does not have other Items."),
                                                QStringLiteral("Item does not exists: no account has the code 9999.")}));
    QCOMPARE(f.rows(QStringLiteral("SELECT RevenueID, GLCode FROM BUILD_FILE.tbCoRevenueCode "
                                   "WHERE RevenueID IN ('LB', 'MD') ORDER BY RevenueID")),
             QStringLiteral("LB|;MD|2021"));
    QCOMPARE(f.row(QStringLiteral("SELECT GLCode FROM BUILD_FILE.tbCoRevenueItem WHERE ItemID = 'LB029'")),
             QStringLiteral("4590"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM RevenueCode WHERE ItemID = 'LB029'")), 0);
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestRevenueWindows)
ORV_TEST_CLASS(TestIncomeCodeWindows)
#include "tst_revenueWindows.moc"
