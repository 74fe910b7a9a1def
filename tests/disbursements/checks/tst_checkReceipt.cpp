#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "ChecksSupport.h"
#include <thread>

#include "GoldenPages.h"
#include "LockWait.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "ViewerPages.h"
#include "disbursements/checks/ReceivedChecksList.h"
#include "disbursements/checks/Register.h"
#include "disbursements/checks/frmChkReceive.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;

namespace {

// The cashier's day: bank 1 has an unreceived check, one received on the
// day, one received the day before and a released one; bank 2 has a check
// received on the day.
struct ReceiptFixture : test::ChecksFixture {
  qint64 fresh, today, yesterday, released, metro;
  ReceiptFixture() {
    fresh = addCheck(QStringLiteral("CV-1"), QStringLiteral("000601"), test::kChecksBDO);
    today = addCheck(QStringLiteral("CV-2"), QStringLiteral("000602"), test::kChecksBDO);
    yesterday = addCheck(QStringLiteral("CV-3"), QStringLiteral("000603"), test::kChecksBDO);
    released = addCheck(QStringLiteral("CV-4"), QStringLiteral("000604"), test::kChecksBDO);
    metro = addCheck(QStringLiteral("CV-5"), QStringLiteral("000602"), test::kChecksMetro);
    mark(today, QDate(2026, 3, 12));
    mark(yesterday, QDate(2026, 3, 11));
    mark(metro, QDate(2026, 3, 12));
    c().Execute(QStringLiteral("UPDATE CHECKS SET Released = 1 WHERE CheckID = ?"), db::Params{released});
    c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) VALUES "
                               "('CV-1', 'CD', 1, 'V1', 500, '2010'), ('CV-1', 'CD', 2, 'V2', 1000, '2010')"));
  }
  void mark(qint64 id, const QDate& day) {
    c().Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A', Date_Transfer = ? WHERE CheckID = ?"),
                db::Params{day, id});
  }
  QStringList marks() {
    return rows(QStringLiteral("SELECT CheckNo, BankID, COALESCE(Transfer, ''), Date_Transfer FROM CHECKS "
                               "WHERE CVNo LIKE 'CV-_' ORDER BY CheckID"));
  }
};

// Opens "Receive checks" of the CD window for the fixed day.
disbursements::frmChkReceive& openReceipt() {
  test::whenModal([](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0"))); });
  ui::runBookAction(QStringLiteral("frmCDB.mnuChkReceive"), ui::BookContext{}, nullptr);
  return forms::instance<disbursements::frmChkReceive>();
}

// The list's rows of the fixture's checks (the demo's own checks aside).
QStringList receiptLines(QTreeWidget* list) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    if (!QRegularExpression(QStringLiteral("^CV-\\d$")).match(item->text(4)).hasMatch()) continue;
    QStringList cells{item->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-")};
    for (int c = 0; c < 6; ++c) cells << item->text(c);
    out << cells.join(u'|');
  }
  return out;
}

}  // namespace

class TestCheckReceipt : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void loadTickAndSave();
  void anotherBankEmptiesTheList();
  void cancelAsksOnlyOverChangedTicks();
  void listPrintsTheTickedRows();
  void twoPrintsAtOnce();
};

// The day's list of the bank, the day's receipts ticked; Save clears the
// bank's marks of the day and marks the ticked checks, leaving the other
// bank and other days alone.
void TestCheckReceipt::loadTickAndSave() {
  ReceiptFixture f;
  f.prompts.answer(forms::vbOK);
  auto& form = openReceipt();
  auto* list = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  form.control<QComboBox>(QStringLiteral("cmbAccount"))->setCurrentIndex(0);
  test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
  QCOMPARE(receiptLines(list),
           (QStringList{QStringLiteral("-|000601|O'NEIL TRADING|1,500.00|03/10/2026|CV-1|V1; V2"),
                        QStringLiteral("x|000602|O'NEIL TRADING|1,500.00|03/10/2026|CV-2|")}));
  list->findItems(QStringLiteral("000601"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Checked);
  list->findItems(QStringLiteral("000602"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Unchecked);
  test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Checks received by the cashier successfully saved!")});
  QCOMPARE(f.marks(), (QStringList{QStringLiteral("000601|1|A|2026-03-12"), QStringLiteral("000602|1||"),
                                   QStringLiteral("000603|1|A|2026-03-11"), QStringLiteral("000604|1||"),
                                   QStringLiteral("000602|2|A|2026-03-12")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Choosing another bank after the load empties the list, so that a save
// never marks one bank's ticks against another; an empty load disables
// the list and the search.
void TestCheckReceipt::anotherBankEmptiesTheList() {
  ReceiptFixture f;
  f.prompts.answer(forms::vbOK);
  auto& form = openReceipt();
  auto* list = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  auto* banks = form.control<QComboBox>(QStringLiteral("cmbAccount"));
  auto* save = form.control<QPushButton>(QStringLiteral("cmdSave"));
  banks->setCurrentIndex(0);
  test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
  QCOMPARE(receiptLines(list).size(), 2);
  banks->setCurrentIndex(2);
  QCOMPARE(list->topLevelItemCount(), 0);
  QVERIFY(!save->isEnabled());
  test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
  QVERIFY(!list->isEnabled());
  QVERIFY(!form.control<QLineEdit>(QStringLiteral("txtSearch"))->isEnabled());
  test::click(save);  // the empty list of bank 3: nothing of banks 1 and 2 changes
  QCOMPARE(f.marks(), (QStringList{QStringLiteral("000601|1||"), QStringLiteral("000602|1|A|2026-03-12"),
                                   QStringLiteral("000603|1|A|2026-03-11"), QStringLiteral("000604|1||"),
                                   QStringLiteral("000602|2|A|2026-03-12")}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Cancel" (Esc too) leaves a list as loaded without a question; over a
// tick changed since, it asks, No (the default) keeping the ticks; Yes
// leaves without saving.
void TestCheckReceipt::cancelAsksOnlyOverChangedTicks() {
  ReceiptFixture f;
  const QStringList before = f.marks();
  auto load = [&] {
    auto& form = openReceipt();
    form.control<QComboBox>(QStringLiteral("cmbAccount"))->setCurrentIndex(0);
    test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
    return &form;
  };
  disbursements::frmChkReceive* form = load();
  test::click(form->control<QPushButton>(QStringLiteral("cmdCancel")));
  QVERIFY(!form->IsLoaded());
  QCOMPARE(f.prompts.seen().size(), 0);

  form = load();
  auto* list = form->control<QTreeWidget>(QStringLiteral("lvwChecks"));
  list->findItems(QStringLiteral("000601"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Checked);
  f.prompts.answer(forms::vbNo);
  QApplication::setActiveWindow(form->window());
  QVERIFY(QTest::qWaitForWindowActive(form->window()));
  QTest::keyClick(list, Qt::Key_Escape);
  QVERIFY(form->IsLoaded());
  QCOMPARE(list->findItems(QStringLiteral("000601"), Qt::MatchExactly).value(0)->checkState(0), Qt::Checked);
  f.prompts.answer(forms::vbYes);
  test::click(form->control<QPushButton>(QStringLiteral("cmdCancel")));
  QVERIFY(!form->IsLoaded());
  QCOMPARE(f.prompts.messages(), QStringList(2, QStringLiteral("Changes will be ignored! Do you wish to cancel?")));
  QCOMPARE(f.prompts.last().style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
  QCOMPARE(f.marks(), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "Chk&List" prints the rows ticked on the screen, saved or not, in list
// order, with the loaded bank and day; an empty check date prints empty; a
// second print holds only its own rows.
void TestCheckReceipt::listPrintsTheTickedRows() {
  ReceiptFixture f;
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET ChkDate = NULL, Amount = ? WHERE CheckID = ?"),
                db::Params{db::Params::money(Currency::parse(QStringLiteral("12345.675"))), f.fresh});
  app::Company = QStringLiteral("St. Raphael General Hospital");
  app::Address1 = QStringLiteral("1020 Taft Avenue, Manila");
  ui::ReportContext context;
  context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  context.userName = QStringLiteral("MARIA L. SANTOS");
  ui::setReportContext(context);
  auto& form = openReceipt();
  auto* list = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  auto* print = form.control<QPushButton>(QStringLiteral("cmdList"));
  QVERIFY(!print->isEnabled());  // nothing loaded yet
  form.control<QComboBox>(QStringLiteral("cmbAccount"))->setCurrentIndex(0);
  test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
  for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  list->findItems(QStringLiteral("000601"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Checked);
  list->findItems(QStringLiteral("000602"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Checked);
  form.ReceiveDate(QStringLiteral("2026-03-20"));  // set again while open: the loaded day prints

  QString caption, pages;
  bool shown = false;
  test::whenViewerShown(
      [&](QDialog& v) {
        caption = v.windowTitle();
        pages = test::shownPages(v);
      },
      &shown);
  test::click(print);
  QVERIFY(shown);
  QCOMPARE(caption, QStringLiteral("Received Checks (") + form.control<QComboBox>(QStringLiteral("cmbAccount"))->currentText() + u')');
  QCOMPARE(pages, test::goldenText(QStringLiteral("ChkCleared.txt"), pages));
  QCOMPARE(f.rows(QStringLiteral("SELECT CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER FROM TempOutstanding")),
           (QStringList{QStringLiteral("000601|O'NEIL TRADING|123456800||CV-1|V1; V2"),
                        QStringLiteral("000602|O'NEIL TRADING|15000000|2026-03-10|CV-2|")}));
  QVERIFY(form.IsLoaded());  // printing leaves the form open and saves nothing
  QCOMPARE(f.text(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Date_Transfer IS NOT NULL AND CVNo LIKE 'CV-_'")),
           QStringLiteral("3"));

  list->findItems(QStringLiteral("000601"), Qt::MatchExactly).value(0)->setCheckState(0, Qt::Unchecked);
  test::whenViewerShown([&](QDialog& v) {
    pages = test::shownPages(v);
  });
  test::click(print);
  QVERIFY(pages.contains(QStringLiteral("000602")));
  QVERIFY(!pages.contains(QStringLiteral("000601")));
  QCOMPARE(f.text(QStringLiteral("SELECT COUNT(*) FROM TempOutstanding")), QStringLiteral("1"));
  form.Unload();
  ui::setReportContext(ui::ReportContext());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Two cashiers print at once: the second print waits until the first has
// laid out its pages, and each list holds only its own rows.
void TestCheckReceipt::twoPrintsAtOnce() {
  ReceiptFixture f;
  ui::ReportContext context;
  context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  ui::setReportContext(context);
  const auto rowOf = [](const char* number) {
    return disbursements::ReceivedCheckRow{QString::fromLatin1(number), QStringLiteral("PAYEE"),
                                           QStringLiteral("1,000.00"), QStringLiteral("03/10/2026"),
                                           QStringLiteral("CV-9"), QString()};
  };
  db::Transaction held(f.c());
  disbursements::layOutReceivedChecks(f.c(), {rowOf("000701"), rowOf("000702")}, QStringLiteral("2026-03-12"),
                                      QStringLiteral("BDO"));
  const QString first = test::pagesText(*ui::TakeLaidOutReport());
  std::thread other([&] {
    auto own = f.db.openAnother();
    disbursements::layOutReceivedChecks(*own, {rowOf("000801")}, QStringLiteral("2026-03-12"),
                                        QStringLiteral("METROBANK"));
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  const QString second = test::pagesText(*ui::TakeLaidOutReport());
  ui::ReleaseCurrentReport();
  ui::setReportContext(ui::ReportContext());
  QVERIFY(first.contains(QStringLiteral("000701")) && first.contains(QStringLiteral("000702")));
  QVERIFY(!first.contains(QStringLiteral("000801")));
  QVERIFY2(second.contains(QStringLiteral("000801")) && !second.contains(QStringLiteral("000701")), qPrintable(second));
  QVERIFY(second.contains(QStringLiteral("Received Checks (METROBANK)")));
}

ORV_TEST_CLASS(TestCheckReceipt)
#include "tst_checkReceipt.moc"
