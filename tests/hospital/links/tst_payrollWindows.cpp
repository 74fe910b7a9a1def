// The payroll links window and the payroll code link dialog, opened from
// Hospital Links and driven as a user would; the payable-name look-up.
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QtTest>

#include "HospitalLinksFixture.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/clsPayroll.h"
#include "hospital/links/payroll/frmBuildPayroll.h"
#include "hospital/links/payroll/frmBuildPayroll_2.h"
#include "platform/forms/modLayout.h"
#include "platform/reports/Report.h"
#include "ui/ctlGrid.h"
#include "ui/frmSearch.h"

using namespace orv;
using namespace orv::test;

namespace {

void whenPayrollWindow(const QString& name, std::function<void(QWidget*)> act) {
  watchModal([name](QWidget* w) { return w->objectName() == name; },
             [act = std::move(act)](QWidget* w) {
               const QPointer<QWidget> window(w);
               act(w);
               if (window) window->close();
             });
}

ui::ctlGrid* grid(QWidget* w, const char* name) { return find<ui::ctlGrid>(w, QString::fromLatin1(name)); }

// Writes a grid cell as an accepted entry does.
void setCell(ui::ctlGrid* g, int row, int col, const QString& text) { g->SetText(qint16(row), qint16(col), text); }

// The rows of a grid, "col1|col2" each, joined by ";".
QString gridRows(ui::ctlGrid* g, int cols) {
  QStringList out;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    QStringList cells;
    for (qint16 c = 1; c <= cols; ++c) cells << g->GetText(r, c);
    out << cells.join(u'|');
  }
  return out.join(u';');
}

const QString kPayables = QStringLiteral("SELECT PPNameCode, PPDescription FROM payroll_payableName ORDER BY PPNameCode");

}  // namespace

class TestPayrollDialog : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The rule follows the account: one that needs no department sets "No
  // department" and locks the list; one that does unlocks it and "No
  // department" is refused on leaving and at Accept (also for the account
  // passed in, not retyped); rule 2 needs a department; Accept answers 1
  // with the boxes, Cancel and the close box 2 with the link as it was.
  void rules() {
    HospitalLinksFixture f;
    f.registerWindows();
    auto& dialog = forms::instance<hospital::frmBuildPayroll_2>();
    const QString needs = hospital::frmBuildPayroll_2::NeedsDepartmentMessage(QStringLiteral("Salaries and Wages"));
    QCOMPARE(needs, QStringLiteral("The account \u00ABSalaries and Wages\u00BB needs a department\r\n\r\nPlease select "
                                   "either \u00ABUse payroll department\u00BB or \u00ABUse specified department\u00BB."));
    hospital::PayrollCodeLink link{QStringLiteral("OT"), QStringLiteral("OVERTIME PAY"), QStringLiteral("6010"),
                                   QStringLiteral("Salaries and Wages"), 0, QString(), QString()};
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* w) {
      QVERIFY(forms::IsLocked(box(w, "txtCode")));
      click(button(w, "cmdAccept"));  // the account passed in needs a department
      auto* rule = find<QComboBox>(w, QStringLiteral("comDepartments"));
      rule->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(rule, Qt::Key_Tab);  // left on "No department"
      QVERIFY(rule->hasFocus());
      rule->setCurrentIndex(2);
      QTest::keyClick(rule, Qt::Key_Tab);
      QVERIFY(!forms::IsLocked(box(w, "txtDept")));
      click(button(w, "cmdAccept"));  // rule 2 without a department
      typeAndLeave(w, "txtDept", QStringLiteral("adm"));
      QCOMPARE(box(w, "txtDeptDesc")->text(), QStringLiteral("ADMINISTRATION"));
      click(button(w, "cmdAccept"));
    });
    QCOMPARE(dialog.ShowDialog(link), 1);
    QCOMPARE(f.prompts.messages(), QStringList({needs, needs, QStringLiteral("Please assign the default department.")}));
    QCOMPARE(link.rule, 2);
    QCOMPARE(link.department + u'|' + link.departmentName, QStringLiteral("ADM|ADMINISTRATION"));

    // An account that needs no department: the rule is set and locked.
    hospital::PayrollCodeLink other = link;
    whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* w) {
      typeAndLeave(w, "txtAcct", QStringLiteral("2032"));
      auto* rule = find<QComboBox>(w, QStringLiteral("comDepartments"));
      QCOMPARE(rule->currentIndex(), 0);
      QVERIFY(forms::IsLocked(rule));
      click(button(w, "cmdCancel"));
    });
    QCOMPARE(dialog.ShowDialog(other), 2);
    QCOMPARE(other.account, QStringLiteral("6010"));
    whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget*) {});  // closed by its close box
    QCOMPARE(dialog.ShowDialog(other), 2);
    // Through the hook the hospital upload uses.
    whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* w) {
      typeInto(box(w, "txtAcct"), QString());
      find<QComboBox>(w, QStringLiteral("comDepartments"))->setCurrentIndex(0);
      click(button(w, "cmdAccept"));
    });
    QVERIFY(hospital::editPayrollCodeLink(other));
    QCOMPARE(other.account + u'|' + QString::number(other.rule), QStringLiteral("|0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

class TestPayrollWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A code accepted in the dialog is marked; Save writes the marked codes
  // only and clears the marks; every header click reverses the order.
  void codeLinks() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Payroll Codes"));
      auto* list = find<QTreeWidget>(w, QStringLiteral("grdPPcode"));
      QCOMPARE(list->topLevelItemCount(), 20);
      QTreeWidgetItem* unif = listRow(w, "grdPPcode", QStringLiteral("UNIF"));
      whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* d) {
        QCOMPARE(box(d, "txtDescription")->text(), QStringLiteral("UNIFORM DEDUCTION"));
        typeAndLeave(d, "txtAcct", QStringLiteral("1041"));
        click(button(d, "cmdAccept"));
      });
      selectRow(w, "grdPPcode", QStringLiteral("UNIF"));
      emit list->itemDoubleClicked(unif, 0);
      QVERIFY(hospital::frmBuildPayroll::IsMarked(unif));
      QCOMPARE(unif->text(3), QStringLiteral("Advances to Officers and Employees"));
      const auto clickHeader = [&](int col) {
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list->header()->sectionViewportPosition(col) + 5, 5));
      };
      clickHeader(0);
      QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("WTAX"));
      clickHeader(0);
      QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("13TH"));
      clickHeader(1);
      QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("WITHHOLDING TAX ON COMPENSATION"));
      typeInto(box(w, "txtPsearch"), QStringLiteral("pag"));
      QCOMPARE(list->currentItem()->text(0), QStringLiteral("PIER"));
      click(button(w, "cmdPsave"));
      QVERIFY(!hospital::frmBuildPayroll::IsMarked(unif));
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Payroll Code Link successfully saved...")});
    QCOMPARE(f.prompts.last().title, QStringLiteral("Payroll Link"));
    QCOMPARE(f.prompts.last().icon(), int(forms::vbExclamation));
    QCOMPARE(f.row(QStringLiteral("SELECT aCode, Subsidiary FROM Payroll_Codes_Link WHERE ppCode = 'UNIF'")),
             QStringLiteral("1041|0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Clerk A opens the payroll links; clerk B moves HDMF to another account;
  // A links HDMF to 1041 and saves: refused, nothing of A's written, B's
  // account kept (the next payroll posts to it). Opened again, the window
  // shows B's account and A's save goes through.
  void codeLinkChangedMeanwhile() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    auto other = f.db.openAnother();
    const auto linkHDMF = [&](QWidget* w) {
      auto* list = find<QTreeWidget>(w, QStringLiteral("grdPPcode"));
      QTreeWidgetItem* hdmf = listRow(w, "grdPPcode", QStringLiteral("HDMF"));
      whenPayrollWindow(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* d) {
        typeAndLeave(d, "txtAcct", QStringLiteral("1041"));
        click(button(d, "cmdAccept"));
      });
      selectRow(w, "grdPPcode", QStringLiteral("HDMF"));
      emit list->itemDoubleClicked(hdmf, 0);
      click(button(w, "cmdPsave"));
      return hospital::frmBuildPayroll::IsMarked(hdmf);
    };
    bool markKept = false, markCleared = false;
    QString shownAgain, afterRefusal;
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      hospital::savePayrollCodeLinks(
          *other, {opened(*other, hospital::PayrollCodeLink{QStringLiteral("HDMF"), QStringLiteral("PAG-IBIG CONTRIBUTION"),
                                                            QStringLiteral("2032"), QString(), 0, QString(), QString()})});
      markKept = linkHDMF(w);
      afterRefusal = f.row(QStringLiteral("SELECT aCode FROM Payroll_Codes_Link WHERE ppCode = 'HDMF'"));
    });
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      shownAgain = listRow(w, "grdPPcode", QStringLiteral("HDMF"))->text(2);
      markCleared = !linkHDMF(w);
    });
    QVERIFY(markKept);
    QCOMPARE(afterRefusal, QStringLiteral("2032"));
    QCOMPARE(shownAgain, QStringLiteral("2032"));
    QVERIFY(markCleared);
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("This record was changed by another user. Close the window and open it again "
                                         "to see the changes."),
                          QStringLiteral("Payroll Code Link successfully saved...")}));
    QCOMPARE(f.row(QStringLiteral("SELECT aCode FROM Payroll_Codes_Link WHERE ppCode = 'HDMF'")), QStringLiteral("1041"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Payable names by key: rows a search hides are kept by a save; a code
  // already on file is refused and nothing is written; a tab or search
  // change with edits asks, and No keeps the tab, its edits and the search.
  void payableNames() {
    HospitalLinksFixture f;
    const QString before = f.rows(kPayables);
    f.prompts.answer(forms::vbNo).answer(forms::vbNo).answer(forms::vbOK).answer(forms::vbOK);
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      auto* tabs = find<QTabWidget>(w, QStringLiteral("tabAcct"));
      tabs->setCurrentIndex(2);
      QVERIFY(!button(w, "cmdOption(3)")->isEnabled());
      typeInto(box(w, "txtNsearch"), QStringLiteral("p"));
      ui::ctlGrid* g = grid(w, "grdPNcode");
      QCOMPARE(gridRows(g, 2), QStringLiteral("HDMF|PAG-IBIG FUND;BDO|PAYROLL ACCOUNT - BDO;PHIC|PHILHEALTH"));
      setCell(g, 2, 1, QStringLiteral("SSS"));  // a code on file, hidden by the search
      tabs->setCurrentIndex(0);  // No: stays
      QCOMPARE(tabs->currentIndex(), 2);
      box(w, "txtNsearch")->setText(QStringLiteral("x"));  // No: the search as it was
      QCOMPARE(box(w, "txtNsearch")->text(), QStringLiteral("p"));
      QCOMPARE(g->GetText(2, 1), QStringLiteral("SSS"));
      click(button(w, "cmdPN"));
      QCOMPARE(f.rows(kPayables), before);
      setCell(g, 2, 1, QStringLiteral("BDO2"));
      setCell(g, 3, 2, QStringLiteral("PHILHEALTH (PHIC)"));
      click(button(w, "cmdPN"));
    });
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                          QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                          QStringLiteral("Payable name code SSS is already used."),
                          QStringLiteral("Payable Names successfully saved...")}));
    QCOMPARE(f.prompts.seen().first().style, int(forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2));
    QCOMPARE(f.rows(kPayables), QStringLiteral("BDO2|PAYROLL ACCOUNT - BDO;BIR|BUREAU OF INTERNAL REVENUE;"
                                               "COOP|EMPLOYEES' CREDIT COOPERATIVE;HDMF|PAG-IBIG FUND;"
                                               "PHIC|PHILHEALTH (PHIC);SSS|SOCIAL SECURITY SYSTEM"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Yes to the question drops the edits also when the new search finds
  // nothing: the grid shows the rows as filled and Save writes none of the
  // edits. A changed name another user removed meanwhile is refused, the
  // entry kept. The code list keeps the order of the header clicked when it
  // is filled again.
  void droppedEditsAndKeptOrder() {
    HospitalLinksFixture f;
    const QString before = f.rows(kPayables);
    f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbYes);
    QString shownAfterYes, keptAfterRefusal;
    QStringList firstCodes;
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      auto* tabs = find<QTabWidget>(w, QStringLiteral("tabAcct"));
      tabs->setCurrentIndex(2);
      box(w, "txtNsearch")->setText(QStringLiteral("p"));
      ui::ctlGrid* g = grid(w, "grdPNcode");
      setCell(g, 1, 2, QStringLiteral("PAG-IBIG (EDITED)"));
      box(w, "txtNsearch")->setText(QStringLiteral("zzz"));  // Yes: the edit goes
      shownAfterYes = gridRows(g, 2);
      click(button(w, "cmdPN"));
      box(w, "txtNsearch")->setText(QStringLiteral("p"));
      setCell(g, 1, 2, QStringLiteral("PAG-IBIG"));
      f.db.openAnother()->Execute(QStringLiteral("DELETE FROM payroll_payableName WHERE PPNameCode = 'HDMF'"));
      click(button(w, "cmdPN"));
      keptAfterRefusal = g->GetText(1, 1) + u'|' + g->GetText(1, 2);

      tabs->setCurrentIndex(0);  // Yes: the refused edit goes
      auto* list = find<QTreeWidget>(w, QStringLiteral("grdPPcode"));
      QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(list->header()->sectionViewportPosition(0) + 5, 5));
      firstCodes << list->topLevelItem(0)->text(0);
      tabs->setCurrentIndex(1);
      tabs->setCurrentIndex(0);
      firstCodes << list->topLevelItem(0)->text(0);
    });
    QCOMPARE(shownAfterYes, QStringLiteral("HDMF|PAG-IBIG FUND;BDO|PAYROLL ACCOUNT - BDO;PHIC|PHILHEALTH"));
    QCOMPARE(keptAfterRefusal, QStringLiteral("HDMF|PAG-IBIG"));
    QCOMPARE(f.prompts.messages(),
             QStringList({QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                          QStringLiteral("Payable Names successfully saved..."),
                          QStringLiteral("Payable name code HDMF was deleted by another user; it was not saved."),
                          QStringLiteral("Changes will be ignored! Do you wish to Cancel?")}));
    QCOMPARE(f.rows(kPayables), QString(before).remove(QStringLiteral("HDMF|PAG-IBIG FUND;")));
    QCOMPARE(firstCodes, QStringList({QStringLiteral("WTAX"), QStringLiteral("WTAX")}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Departments: a cost center typed into its cell is looked up, the
  // description copied; "Remove Row" clears the current department's cost
  // center; Save writes the changed departments only.
  void departments() {
    HospitalLinksFixture f;
    f.prompts.answer(forms::vbOK);
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(1);
      ui::ctlGrid* g = grid(w, "grdPDcode");
      QCOMPARE(g->Rows(), 9);  // the 8 departments and the empty row
      QCOMPARE(g->GetText(8, 1) + u'|' + g->GetText(8, 3), QStringLiteral("D08|"));
      g->Row(1);
      click(button(w, "cmdDelPD"));
      QCOMPARE(g->GetText(1, 3) + u'|' + g->GetText(1, 4), QStringLiteral("|"));
      g->Row(8);
      g->Col(3);
      g->ShowEntry(QStringLiteral("adm"));
      bool cancel = false;
      emit g->ValidateEntry(cancel);
      QVERIFY(!cancel);
      QCOMPARE(g->TextEntry() + u'|' + g->GetText(8, 4), QStringLiteral("ADM|ADMINISTRATION"));
      setCell(g, 8, 3, g->TextEntry());
      click(button(w, "cmdSavePD"));
    });
    QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Payroll Department Link successfully saved...")});
    QCOMPARE(f.rows(QStringLiteral("SELECT pdCode, aCode, aDept FROM Payroll_Dept_Link WHERE pdCode IN ('D01', 'D08')")),
             QStringLiteral("D08|ADM|ADMINISTRATION"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Payroll_Dept_Link")), 7);
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // "&Print" prints the codes on the first tab and the departments on the
  // second, with the one empty value.
  void prints() {
    HospitalLinksFixture f;
    HospitalReportFolder folder;
    QStringList titles;
    QList<QStringList> values;
    f.fromMenu("mnuPayroll", [&](QWidget* w) {
      for (int tab : {0, 1}) {
        find<QTabWidget>(w, QStringLiteral("tabAcct"))->setCurrentIndex(tab);
        whenViewerShown([&](QDialog&) {
          reports::Report* r = ui::CurrentReport();
          titles << QFileInfo(r->file()).fileName();
          QStringList v;
          for (int i = 0; i < r->parameterCount(); ++i) v << r->parameterValue(i).toString();
          values << v;
        });
        click(button(w, "cmdOption(3)"));
      }
    });
    QCOMPARE(titles, QStringList({QStringLiteral("ReportPayrollCodes.rpt"), QStringLiteral("ReportPayrollDepartments.rpt")}));
    QCOMPARE(values, QList<QStringList>({{QString()}, {QString()}}));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The payable-name look-up: description first, the code handed back; its
  // "&New Payable" closes the list, shows nothing and opens the payroll
  // window on the payable names the next time.
  void payableLookup() {
    HospitalLinksFixture f;
    f.registerWindows();
    hospital::clsPayroll payroll;
    whenPayrollWindow(QStringLiteral("frmSearch"), [&](QWidget* w) {
      QVERIFY(button(w, "cmdNewPay")->isVisible());
      click(button(w, "cmdSelect"));
    });
    QVERIFY(payroll.Search());
    QCOMPARE(payroll.Code(), QStringLiteral("BIR"));  // BUREAU OF INTERNAL REVENUE, first by description
    whenPayrollWindow(QStringLiteral("frmSearch"), [&](QWidget* w) { click(button(w, "cmdNewPay")); });
    QVERIFY(!payroll.Search());
    QVERIFY(!forms::instance<hospital::frmBuildPayroll>().IsLoaded());
    int tab = -1;
    f.fromMenu("mnuPayroll", [&](QWidget* w) { tab = find<QTabWidget>(w, QStringLiteral("tabAcct"))->currentIndex(); });
    QCOMPARE(tab, 2);
    // Any other caller's list keeps the button hidden.
    bool shown = true;
    whenPayrollWindow(QStringLiteral("frmSearch"), [&](QWidget* w) { shown = button(w, "cmdNewPay")->isVisible(); });
    auto& list = forms::instance<ui::frmSearch>();
    list.Query(QStringLiteral("SELECT Description, Code FROM ACCTCODE ORDER BY Description"));
    list.ShowModal();
    QVERIFY(!shown);
  }
};

ORV_TEST_CLASS(TestPayrollDialog)
ORV_TEST_CLASS(TestPayrollWindow)
#include "tst_payrollWindows.moc"
