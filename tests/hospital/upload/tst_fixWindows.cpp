// The windows that fix what a retrieval found incomplete: discharged
// patients recomputed from the upload window, and the missing revenue
// codes linked.
#include <QTreeWidget>
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"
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
      f.charge(QStringLiteral("CS-") + QString::fromLatin1(id), 1, QString::fromLatin1(id), "LAB", "", "100.00");
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) "
                                   "VALUES (?, 1, '', '', 400000)"),
                    {QString::fromLatin1(id)});
    }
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
    QCOMPARE(f.prompts.messages(), (QStringList{"No patient is ticked.", "Incomplete data has been fixed.",
                                                "Files were successfully saved."}));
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

  // Linking: the chosen code's own row takes the account picked (and, for
  // an account that needs one, the department); retrieved again, the code
  // is no longer missing.
  void revenueLink() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "ULX", "", "80.00");
    f.extract(1);
    PickedLookup account(QStringLiteral("ACCT"), QStringLiteral("4010"), QStringLiteral("Room and Board"), 1);
    PickedLookup dept(QStringLiteral("CSTCTR"), QStringLiteral("RAD"), QStringLiteral("RADIOLOGY"), 0);
    f.prompts.answer(forms::vbOK);
    test::whenModalNamed(QStringLiteral("frmDataImportMissingCodesRevenue"), [&](QWidget* w) {
      auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
      list->setCurrentItem(list->topLevelItem(0));
      QTest::keyClick(w, Qt::Key_Escape);  // Esc presses "Fix incomplete data"
    });
    app::openForm(QStringLiteral("frmDataImportMissingCodesRevenue"), nullptr);
    QCOMPARE(f.rows("SELECT ChargeInAcct, ChargeOutAcct, CashAcct, Dept FROM RevenueCode WHERE RevenueID = 'ULX'"),
             QStringList{"4010|4010|4010|RAD"});
    f.extract(1);
    QCOMPARE(hospital::upload::missingCodes(f.c(), 1, f.day).RecordCount(), 0);
    QCOMPARE(f.prompts.messages(), QStringList{"Incomplete data has been fixed."});
    ORV_VERIFY_PROMPTS(f.prompts);
  }
};

ORV_TEST_CLASS(TestUploadFixWindows)
#include "tst_fixWindows.moc"
