// The windows that fix what a retrieval found incomplete: discharged
// patients recomputed, missing payroll codes linked through the payroll code
// link dialog, missing revenue codes linked; each from the upload window.
#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"
#include "hospital/links/payroll/Register.h"
#include "hospital/upload/import/IncompleteListForm.h"
#include "ui/Lookups.h"

using namespace orv;
using hospital::upload::frmDataImport;
using test::UploadFixture;

namespace {

QStringList listed(QWidget* w) {
  QStringList out;
  auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    out << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
  return out;
}

// Opens "Data Import: Payroll", presses Fix on its first row, then Exit
// if it is still open (told through `stayed`); the rows it listed.
QStringList fixFirstPayrollRow(bool* stayed = nullptr) {
  QStringList shown;
  test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesPayroll"), [&](QWidget* w) {
    const QPointer<QWidget> window(w);
    shown = listed(w);
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
    list->setCurrentItem(list->topLevelItem(0));
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdFix")));
    if (stayed) *stayed = window && window->isVisible();
    if (window) test::click(window->findChild<QPushButton*>(QStringLiteral("cmdExit")));
  });
  if (!app::openForm(QStringLiteral("frmDataImportMissingCodesPayroll"), nullptr)) return {QStringLiteral("(not opened)")};
  return shown;
}

// A look-up that answers one row, as a user picking it from the list would.
struct PickedLookup {
  QString name;
  PickedLookup(const QString& lookup, const QString& code, const QString& title, int subsidiary) : name(lookup) {
    ui::registerLookup(lookup, {[=](const QString&, const QString&) {
                                  return ui::LookupAnswer{true, code, title,
                                                          {{QStringLiteral("Subsidiary"), subsidiary}}};
                                },
                                [](const QString&, const QString&) { return ui::LookupAnswer{}; }});
  }
  ~PickedLookup() { ui::unregisterLookup(name); }
};

}  // namespace

class TestUploadFixWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A discharge day whose bills fall short: "Check for incomplete data..."
  // lists the patients ("007" in-patient, "OPD-1" and "O'NEIL" visits);
  // Fix with nothing ticked says so and recomputes nothing; ticked, they are
  // recomputed, and the day retrieved again balances and posts.
  void dischargesRoundTrip() {
    UploadFixture f;
    f.setting("DISCHARGECODE", "1031");
    for (const char* id : {"007", "OPD-1", "O'NEIL"}) {
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, DcrDate) VALUES "
                                   "(?, 'PATIENT', ?, ?)"),
                    {QString::fromLatin1(id), QString::fromLatin1(id), QDateTime(f.day, QTime(10, 0))});
      f.charge(QStringLiteral("CS-") + QString::fromLatin1(id), 1, QString::fromLatin1(id), "LB", "", "100.00");
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) "
                                   "VALUES (?, 1, '', '', 400000)"),
                    {QString::fromLatin1(id)});
    }
    f.bookCharges({f.day});
    QStringList inWindow, before;
    bool stayed = false;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Discharged Patient");
      auto* date = UploadFixture::on<QDateEdit>(form, "dtpReportDate1");
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      before << UploadFixture::on<QLineEdit>(form, "txtDifference")->text()
             << QString::number(UploadFixture::on<QPushButton>(form, "cmdUpload_1")->isEnabled());
      test::whenModalNamed(QStringLiteral("frmDataImportDischarges"), [&](QWidget* w) {
        inWindow = listed(w);
        auto* fix = w->findChild<QPushButton*>(QStringLiteral("cmdFix"));
        test::click(fix);
        stayed = w->isVisible();
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
        test::click(fix);
      });
      UploadFixture::press(form, "cmdCheckIncomplete");
      date->setDate(f.day.addDays(1));
      date->setDate(f.day);
      UploadFixture::press(form, "cmdUpload_0");
      before << UploadFixture::on<QLineEdit>(form, "txtDifference")->text();
      UploadFixture::press(form, "cmdUpload_1");
    });
    QCOMPARE(before, (QStringList{"-180.00", "1", "0.00"}));  // Post stays as the check left it
    QCOMPARE(inWindow, (QStringList{"PATIENT, 007|007", "PATIENT, O'NEIL|O'NEIL", "PATIENT, OPD-1|OPD-1"}));
    QVERIFY(stayed);
    QCOMPARE(f.prompts.messages(),
             (QStringList{"No patient is ticked.", "Incomplete data has been fixed.",
                          QStringLiteral("Files were successfully saved. Posted to the AR book as batch %1, dated %2.")
                              .arg(f.one("SELECT Batch FROM AR WHERE BatchType = '2' AND BatchDate = ?", {f.day}),
                                   dates::format(f.day, QStringLiteral("d MMM yyyy")))}));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchType = '2' AND BatchDate = ?", {f.day}), QString("1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The missing revenue codes: one entry per (code, item), "AB"+"1" apart
  // from "A"+"B1", the first row's description kept; a card is no revenue
  // code.
  void revenueEntries() {
    UploadFixture f;
    f.c().Execute(QStringLiteral("INSERT INTO tbUploadData (UploadKind, ReportDate, SeqNo, AccountCode, Debit, Credit, "
                                 "RevenueID, ItemID, LinkCode, LinkNote, Tag) VALUES "
                                 "('1', ?, 1, '', 1, 0, 'AB', '1', 'AB / 1', 'first', 'REVENUE'), "
                                 "('1', ?, 2, '', 1, 0, 'A', 'B1', 'A / B1', 'second', 'REVENUE'), "
                                 "('1', ?, 3, '', 1, 0, 'AB', '1', 'AB / 1', 'third', 'REVENUE'), "
                                 "('4', ?, 1, '', 1, 0, '', '', 'AMEX', 'card', 'CARD')"),
                  {f.day, f.day, f.day, f.day});
    QStringList entries;
    test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesRevenue"), [&](QWidget* w) {
      entries = listed(w);
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdExit")));
    });
    QVERIFY(app::openForm(QStringLiteral("frmDataImportMissingCodesRevenue"), nullptr));
    QCOMPARE(entries, (QStringList{"second|A", "first|AB"}));  // in the check's order
  }

  // No button opens the missing revenue codes (Revenue Codes links them);
  // opened by its name, Fix (Esc) links the chosen code's own row to the
  // account picked and, for an account that needs one, the department. The
  // day then has nothing missing.
  void revenueLink() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "VC", "", "80.00");
    f.charge("CS1", 2, "9001", "LB", "", "20.00");
    f.extract(1);
    PickedLookup account(QStringLiteral("ACCT"), QStringLiteral("4010"), QStringLiteral("Room and Board"), 1);
    PickedLookup dept(QStringLiteral("CSTCTR"), QStringLiteral("RAD"), QStringLiteral("RADIOLOGY"), 0);
    QStringList entries;
    f.prompts.answer(forms::vbOK);
    test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesRevenue"), [&](QWidget* w) {
      entries = listed(w);
      auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
      list->setCurrentItem(list->topLevelItem(0));
      QTest::keyClick(w, Qt::Key_Escape);  // Esc presses "Fix incomplete data"
    });
    app::openForm(QStringLiteral("frmDataImportMissingCodesRevenue"), nullptr);
    QCOMPARE(entries.size(), 1);
    QVERIFY2(entries.first().endsWith("|VC"), qPrintable(entries.first()));
    QCOMPARE(f.rows("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept FROM RevenueCode WHERE RevenueID = 'VC'"),
             QStringList{"4010|4010|4010|RAD"});
    f.extract(1);
    QCOMPARE(hospital::upload::missingCodes(f.c(), 1, f.day).RecordCount(), 0);
    QCOMPARE(f.prompts.messages(), QStringList{"Incomplete data has been fixed."});
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The demo's payroll of the 15th names UNIF, which has no link: "Check
  // missing GL codes" shows the missing payroll codes. Fix with no row
  // chosen closes the window; the link dialog accepted without an account
  // saves nothing and says the code is still missing; with an account (Esc
  // presses Fix) the link is saved whole, and the day retrieved again posts.
  void payrollCodesFromTheUploadWindow() {
    UploadFixture f;
    subsystems::register_hospital_links_payroll();  // the payroll code link dialog
    const QDate payday(f.day.year(), f.day.month(), 15);
    QStringList seen;
    bool postEnabled = true, checkShown = false;
    const auto fix = [&](bool choose, const std::function<void(QWidget*)>& inDialog) {
      test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesPayroll"), [&, choose](QWidget* w) {
        seen << w->windowTitle() + u'|' + listed(w).join(u';');
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
        if (!choose) {
          test::click(w->findChild<QPushButton*>(QStringLiteral("cmdFix")));
          return;
        }
        list->setCurrentItem(list->topLevelItem(0));
        test::whenModalNamed(QStringLiteral("frmBuildPayroll_2"), inDialog);
        QTest::keyClick(w, Qt::Key_Escape);
      });
    };
    const auto field = [](QWidget* d, const char* name) {
      return d->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    f.fromHospitalButton([&](frmDataImport& form) {
      UploadFixture::choose(form, "Payroll");
      UploadFixture::on<QDateEdit>(form, "dtpReportDate1")->setDate(payday);
      UploadFixture::press(form, "cmdUpload_0");
      postEnabled = UploadFixture::on<QPushButton>(form, "cmdUpload_1")->isEnabled();
      checkShown = UploadFixture::on<QPushButton>(form, "cmdCheck")->isVisible();
      fix(false, {});
      UploadFixture::press(form, "cmdCheck");
      fix(true, [&](QWidget* d) {
        seen << field(d, "txtCode")->text() + u'|' + field(d, "txtDescription")->text() + u'|' +
                    field(d, "txtAcct")->text();
        test::click(d->findChild<QPushButton*>(QStringLiteral("cmdAccept")));
      });
      UploadFixture::press(form, "cmdCheck");
      fix(true, [&](QWidget* d) {
        test::typeInto(field(d, "txtAcct"), QStringLiteral("1041"));
        QTest::keyClick(field(d, "txtAcct"), Qt::Key_Tab);
        test::click(d->findChild<QPushButton*>(QStringLiteral("cmdAccept")));
      });
      UploadFixture::press(form, "cmdCheck");
      UploadFixture::press(form, "cmdUpload_0");
      seen << QString::number(UploadFixture::on<QPushButton>(form, "cmdUpload_1")->isEnabled());
      UploadFixture::press(form, "cmdUpload_1");
    });
    QVERIFY(!postEnabled);
    QVERIFY(checkShown);
    const QString window = QStringLiteral("Data Import: Payroll|UNIFORM DEDUCTION|UNIF");
    QCOMPARE(seen, (QStringList{window, window, "UNIF|UNIFORM DEDUCTION|", window, "1"}));
    QCOMPARE(f.prompts.messages().mid(0, 2),
             (QStringList{"No account was chosen; UNIF is still missing.", "Incomplete data has been fixed."}));
    QVERIFY(f.prompts.messages().value(2).startsWith("Files were successfully saved. Posted to the JV book as batch "));
    QCOMPARE(f.rows("SELECT pDescription, aCode, Subsidiary, COALESCE(DefaultDept, '') FROM Payroll_Codes_Link "
                    "WHERE ppCode = 'UNIF'"),
             QStringList{"UNIFORM DEDUCTION|1041|0|"});
    QCOMPARE(f.one("SELECT COUNT(*) FROM JV WHERE BatchType = '10' AND BatchDate = ?", {payday}), QString("1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A code with an apostrophe is data; a save refused (the department
  // chosen was taken off the cost centers meanwhile) is shown and keeps the
  // window with its list, and saves nothing.
  void payrollFixRefused() {
    UploadFixture f;
    subsystems::register_hospital_links_payroll();
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) VALUES ('SP''L', "
                                 "'SPECIAL LOAN')"));
    f.c().Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('TMPX', 'TEMPORARY WARD')"));
    f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                 "(?, 'D02', 'SP''L', 5000000)"),
                  {f.day});
    f.extract(10);
    QStringList before, after;
    bool stayed = false;
    f.prompts.answer(forms::vbOK);
    test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesPayroll"), [&](QWidget* w) {
      const QPointer<QWidget> window(w);
      before = listed(w);
      auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
      list->setCurrentItem(list->topLevelItem(0));
      test::whenModalNamed(QStringLiteral("frmBuildPayroll_2"), [&](QWidget* d) {
        auto* account = d->findChild<QLineEdit*>(QStringLiteral("txtAcct"));
        test::typeInto(account, QStringLiteral("6030"));
        QTest::keyClick(account, Qt::Key_Tab);
        auto* rule = d->findChild<QComboBox*>(QStringLiteral("comDepartments"));
        rule->setFocus(Qt::OtherFocusReason);
        rule->setCurrentIndex(2);
        QTest::keyClick(rule, Qt::Key_Tab);
        auto* dept = d->findChild<QLineEdit*>(QStringLiteral("txtDept"));
        test::typeInto(dept, QStringLiteral("TMPX"));
        QTest::keyClick(dept, Qt::Key_Tab);
        f.c().Execute(QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = 'TMPX'"));
        test::click(d->findChild<QPushButton*>(QStringLiteral("cmdAccept")));
      });
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdFix")));
      stayed = window && window->isVisible();
      if (window) {
        after = listed(window);
        test::click(window->findChild<QPushButton*>(QStringLiteral("cmdExit")));
      }
    });
    QVERIFY(app::openForm(QStringLiteral("frmDataImportMissingCodesPayroll"), nullptr));
    QCOMPARE(before, QStringList{"SPECIAL LOAN|SP'L"});
    QVERIFY(stayed);
    QCOMPARE(after, before);
    QCOMPARE(f.prompts.messages(), QStringList{"Cost center TMPX is not on file."});
    QCOMPARE(f.one("SELECT COUNT(*) FROM Payroll_Codes_Link WHERE ppCode = 'SP''L'"), QString("0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A payroll department without its cost-center link is listed by its
  // name and code; Fix on it opens no payroll code link, saves nothing, and
  // says where the department is linked.
  void payrollDepartmentIsNotACode() {
    UploadFixture f;
    subsystems::register_hospital_links_payroll();
    f.payrollDepartmentWithoutItsLink();
    f.extract(10);
    f.prompts.answer(forms::vbOK);
    bool stayed = false;
    QCOMPARE(fixFirstPayrollRow(&stayed), QStringList{"NEW WING|NOLNK"});
    QVERIFY(stayed);
    QCOMPARE(f.prompts.messages(),
             QStringList{"NOLNK is a payroll department, not a payroll code: link it to its cost center in File "
                         "Maintenance › Hospital Links › Payroll Links › Departments, then retrieve the payroll "
                         "again."});
    QCOMPARE(f.one("SELECT COUNT(*) FROM Payroll_Codes_Link WHERE ppCode IN ('NOLNK', '6010')"), QString("0"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An account that needs a department and gets none: a code's account
  // is listed by the code, the payroll account (the departments' net pay,
  // which has no code) by the account, its code empty. Fix saves no link
  // (never the account as a code) and says where the department is given;
  // the posting's refusal names the account.
  void payrollAccountWithoutItsDepartment_data() {
    QTest::addColumn<bool>("payrollAccount");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("fix");
    QTest::newRow("a code's account")
        << false << "BASIC PAY|XBASIC"
        << "Account 6010 (Salaries and Wages) needs a department and has no default department; payroll code XBASIC "
           "(BASIC PAY) takes its department from the account: fix it in File Maintenance › Chart of Accounts, then "
           "retrieve the payroll again.";
    QTest::newRow("the payroll account")
        << true << "Payroll account 2041 (Accrued Salaries and Wages)|"
        << "Account 2041 (the payroll account) needs a department and has no default department: fix it in File "
           "Maintenance › Chart of Accounts, then retrieve the payroll again.";
  }
  void payrollAccountWithoutItsDepartment() {
    QFETCH(bool, payrollAccount);
    QFETCH(QString, listed);
    QFETCH(QString, fix);
    UploadFixture f;
    subsystems::register_hospital_links_payroll();
    if (payrollAccount) {
      // Every code's line has its department; two departments' net pay
      // goes to 2041, which now needs one.
      f.c().Execute(QStringLiteral("UPDATE ACCTCODE SET Subsidiary = 1, DefaultDept = NULL WHERE Code = '2041'"));
      f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                   "(?, 'D01', 'RATA', 5000000), (?, 'D02', 'RATA', 3000000)"),
                    {f.day, f.day});
    } else {
      f.payrollDepartmentWithoutItsLink();
      f.c().Execute(QStringLiteral("UPDATE Payroll_Codes_Link SET Subsidiary = 0 WHERE ppCode = 'XBASIC'"));
    }
    const QString links = QStringLiteral("SELECT ppCode, aCode, Subsidiary FROM Payroll_Codes_Link ORDER BY ppCode");
    const QStringList before = f.rows(links);
    f.extract(10);
    f.prompts.answer(forms::vbOK);
    QCOMPARE(fixFirstPayrollRow(), QStringList{listed});
    QCOMPARE(f.prompts.messages(), QStringList{fix});
    QCOMPARE(f.rows(links), before);
    const QString refused = UploadFixture::refusal([&] { f.post(10); });
    QVERIFY2(refused.contains(fix.left(fix.indexOf(u':'))), qPrintable(refused));
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestUploadFixWindows)
#include "tst_fixWindows.moc"
