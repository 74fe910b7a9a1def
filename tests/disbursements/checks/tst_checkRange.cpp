#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ChecksSupport.h"
#include "GoldenPages.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "ViewerPages.h"
#include "app/module1.h"
#include "disbursements/checks/Register.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;

namespace {

// Checks 000601 to 000603 of the BDO, one cancelled, one voided; 000602 of
// Metrobank too; the report folder shipped with the program.
struct RangeFixture : test::ChecksFixture {
  RangeFixture() {
    addCheck(QStringLiteral("CV-1"), QStringLiteral("000601"), test::kChecksBDO);
    addCheck(QStringLiteral("CV-2"), QStringLiteral("000602"), test::kChecksBDO, true);
    addCheck(QStringLiteral("CV-3"), QStringLiteral("000603"), test::kChecksBDO, false, QStringLiteral("JV-0007"));
    addCheck(QStringLiteral("CV-4"), QStringLiteral("000602"), test::kChecksMetro);
    c().Execute(QStringLiteral("UPDATE CHECKS SET AdjustBook = 'JV' WHERE Batch = 'JV-0007'"));
    app::Company = QStringLiteral("St. Raphael General Hospital");
    app::Address1 = QStringLiteral("1020 Taft Avenue, Manila");
    app::VerifiedBy = QStringLiteral("V. REYES");
    app::ApprovedBy = QStringLiteral("A. LIM");
    ui::ReportContext context;
    context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
    context.userName = QStringLiteral("MARIA L. SANTOS");
    ui::setReportContext(context);
  }
  ~RangeFixture() {
    ui::setReportContext(ui::ReportContext());
    app::Client.clear();
  }
};

// What the viewer showed: its caption, the report's values and its pages
// (the print date left out).
struct Shown {
  bool shown = false;
  QString caption, pages;
  QVariantList values;
};

// Runs the CD window's entry; `work` drives the dialog, which is then
// cancelled.
void runRange(const char* entry, const std::function<void(QWidget*)>& work) {
  test::whenModal([work](QWidget* w) {
    work(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption1")));
  });
  QVERIFY(ui::runBookAction(QString::fromLatin1(entry), ui::BookContext{}, nullptr));
}

void chooseRangeBank(QWidget* w, const char* bank) {
  test::Seen seen;
  test::pickRowWith(seen, QString::fromLatin1(bank));
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
}

// Types a number into From (0) or To (1) and leaves it with Enter.
void typeRangeNumber(QWidget* w, int index, const QString& number) {
  auto* box = test::find<QLineEdit>(w, QStringLiteral("txtAPV%1").arg(index));
  box->setFocus();
  box->clear();
  test::typeInto(box, number);
  test::pressEnter(box);
  QApplication::processEvents();
}

// Presses "&Ok" and records the viewer it shows, if any (the record is
// shared with the watch, which may outlive a press that shows none).
Shown pressRangeOk(QWidget* w) {
  auto s = std::make_shared<Shown>();
  test::whenViewerShown(
      [s](QDialog& v) {
        s->caption = v.windowTitle();
        for (int i = 0; i < ui::CurrentReport()->parameterCount(); ++i) s->values << ui::CurrentReport()->parameterValue(i);
        s->pages = test::shownPages(v);
      },
      &s->shown, 20);
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
  QApplication::processEvents();
  return *s;
}

QStringList texts(const QVariantList& values) {
  QStringList out;
  for (const QVariant& v : values) out << v.toString();
  return out;
}

}  // namespace

class TestCheckRange : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void registerByNumber();
  void rangeAndNumberChecks();
  void checkPrintingByClient();
};

// "Check &Register (by Check No)": the bank's checks of the range in the
// order of their numbers' values, with their state, the texts passed as
// typed; the same range of every bank prints each check's bank.
void TestCheckRange::registerByNumber() {
  RangeFixture f;
  Shown bdo, all;
  runRange("frmCDB.mnuRpt1", [&](QWidget* w) {
    chooseRangeBank(w, "BDO");
    typeRangeNumber(w, 0, QStringLiteral("000601"));
    typeRangeNumber(w, 1, QStringLiteral("000603"));
    bdo = pressRangeOk(w);
  });
  QVERIFY2(bdo.shown, qPrintable(f.prompts.messages().join(u'|')));
  QCOMPARE(bdo.caption, QStringLiteral("Check Register Arrange by Check Number"));
  QCOMPARE(texts(bdo.values), (QStringList{"St. Raphael General Hospital", "1020 Taft Avenue, Manila",
                                           "Check# From 000601 To 000603", "000601", "000603", "1"}));
  QCOMPARE(bdo.pages, test::goldenText(QStringLiteral("ChkRegisterChkNo.txt"), bdo.pages));
  QVERIFY(!bdo.pages.contains(QStringLiteral("METROBANK")));

  // Bank code 0 (no bank picked) lists every bank's checks of the range.
  all.pages = test::reportPagesText(f.c(), QStringLiteral(ORV_REPORTS_DIR "/ChkRegisterChkNo.rpt"),
                                    {{QStringLiteral("@From"), QStringLiteral("602")},
                                     {QStringLiteral("@To"), QStringLiteral("602")},
                                     {QStringLiteral("@BankID"), QStringLiteral("0")}},
                                    QString());
  QVERIFY2(all.pages.contains(QStringLiteral("BDO")) && all.pages.contains(QStringLiteral("METROBANK")), qPrintable(all.pages));
}

// From above To by value is refused and prints nothing; equal values with
// other zeros pass; a number of another bank is not found in the chosen
// one.
void TestCheckRange::rangeAndNumberChecks() {
  RangeFixture f;
  f.addCheck(QStringLiteral("CV-5"), QStringLiteral("602"), test::kChecksMetro);
  QString proposedFrom, proposedTo;
  QList<bool> printed;
  runRange("frmCDB.mnuRpt1", [&](QWidget* w) {
    chooseRangeBank(w, "METROBANK");
    proposedFrom = test::find<QLineEdit>(w, QStringLiteral("txtAPV0"))->text();
    proposedTo = test::find<QLineEdit>(w, QStringLiteral("txtAPV1"))->text();
    typeRangeNumber(w, 0, QStringLiteral("000601"));  // BDO's only
    QCOMPARE(QApplication::focusWidget(), test::find<QLineEdit>(w, QStringLiteral("txtAPV0")));
    typeRangeNumber(w, 0, QStringLiteral("000602"));
    typeRangeNumber(w, 1, QStringLiteral("602"));
    printed << pressRangeOk(w).shown;  // 000602 to 602 passes
    chooseRangeBank(w, "BDO");
    typeRangeNumber(w, 0, QStringLiteral("000603"));
    typeRangeNumber(w, 1, QStringLiteral("000601"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));  // 603 to 601 is refused
    printed << (QApplication::activeModalWidget() != w);
  });
  QVERIFY(!proposedFrom.isEmpty());
  QCOMPARE(proposedTo, proposedFrom);
  QCOMPARE(printed, (QList<bool>{true, false}));
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Record not found! Please enter another.", "Incorrect Entry!!!"}));
}

// "&Print check": the VOK edition's own layout with the six values, every
// bank's checks of the range each naming its bank; any other client the
// bank's check file with the bank's code.
void TestCheckRange::checkPrintingByClient() {
  RangeFixture f;
  Shown vok, other;
  app::Client = QStringLiteral("VOK");
  runRange("frmCDB.mnuChk1", [&](QWidget* w) {
    chooseRangeBank(w, "BDO");
    typeRangeNumber(w, 0, QStringLiteral("000601"));
    typeRangeNumber(w, 1, QStringLiteral("000602"));
    vok = pressRangeOk(w);
  });
  QCOMPARE(vok.caption, QStringLiteral("Check Printing"));
  QCOMPARE(texts(vok.values), (QStringList{"St. Raphael General Hospital", "1020 Taft Avenue, Manila", "V. REYES",
                                           "A. LIM", "000601", "000602"}));
  QCOMPARE(vok.pages.count(QStringLiteral("----- page break -----")), 1);  // 601 BDO, 602 Metro; 602 BDO cancelled
  QVERIFY2(vok.pages.contains(QStringLiteral("METROBANK")) && vok.pages.contains(QStringLiteral("BDO")), qPrintable(vok.pages));
  QVERIFY2(vok.pages.contains(QStringLiteral("ONE THOUSAND FIVE HUNDRED PESOS")), qPrintable(vok.pages));

  app::Client = QStringLiteral("SRGH");
  runRange("frmCDB.mnuChk1", [&](QWidget* w) {
    chooseRangeBank(w, "METROBANK");
    typeRangeNumber(w, 0, QStringLiteral("000602"));
    typeRangeNumber(w, 1, QStringLiteral("000602"));
    other = pressRangeOk(w);
  });
  QCOMPARE(other.caption, QStringLiteral("Check Printing"));
  QCOMPARE(texts(other.values).mid(4, 3), (QStringList{"000602", "000602", "2"}));
  QCOMPARE(other.pages.count(QStringLiteral("----- page break -----")), 0);

  // A range holding only a cancelled check prints no check.
  Shown empty;
  runRange("frmCDB.mnuChk1", [&](QWidget* w) {
    chooseRangeBank(w, "BDO");
    typeRangeNumber(w, 0, QStringLiteral("000602"));
    typeRangeNumber(w, 1, QStringLiteral("000602"));
    empty = pressRangeOk(w);
  });
  QVERIFY(empty.shown);
  QVERIFY2(!empty.pages.contains(QStringLiteral("O'NEIL")), qPrintable(empty.pages));
}

ORV_TEST_CLASS(TestCheckRange)
#include "tst_checkRange.moc"
