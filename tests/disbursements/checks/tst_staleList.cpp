#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "AdjustSupport.h"
#include "PickListDriver.h"
#include "TestMain.h"
#include "app/modLookups.h"
#include "bank/clsBankRecon.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/Register.h"
#include "disbursements/checks/frmListStaledChecks.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/ctlGrid.h"

using namespace orv;

namespace {

// Today is 12 Mar 2026, so the six-month mark is 12 Sep 2025: 000907 is
// dated on it (stale), 000908 a day later (not), 000901 this month.
struct StaleListFixture : test::ChecksFixture {
  qint64 recent, old, dayAfter;
  StaleListFixture() {
    recent = test::addExampleCV(*this);
    old = test::addExampleCV(*this, QStringLiteral("CV-7"), QStringLiteral("000907"));
    dayAfter = test::addExampleCV(*this, QStringLiteral("CV-6"), QStringLiteral("000908"));
    c().Execute(QStringLiteral("UPDATE CHECKS SET ChkDate = ? WHERE CheckID = ?"), {QDate(2025, 9, 12), old});
    c().Execute(QStringLiteral("UPDATE CHECKS SET ChkDate = ? WHERE CheckID = ?"), {QDate(2025, 9, 13), dayAfter});
  }
};

// Opens the list from the CD window's entry and loads the BDO bank.
disbursements::frmListStaledChecks& openList(const char* action) {
  ui::runBookAction(QString::fromLatin1(action), ui::BookContext{}, nullptr);
  auto& form = forms::instance<disbursements::frmListStaledChecks>();
  form.control<QComboBox>(QStringLiteral("cmbAccount"))->setCurrentIndex(0);
  test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
  return form;
}

QTreeWidget* listOf(disbursements::frmListStaledChecks& form) {
  return form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
}

// The fixture's rows (the demo's own checks aside): number, CV, voucher,
// batch, status.
QStringList listLines(QTreeWidget* list) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    if (!item->text(0).startsWith(QLatin1String("0009"))) continue;
    out << QStringList{item->text(0), item->text(4), item->text(5), item->text(8), item->text(9)}.join(u'|');
  }
  return out;
}

void selectCheck(QTreeWidget* list, const char* number) {
  QTreeWidgetItem* item = list->findItems(QString::fromLatin1(number), Qt::MatchExactly).value(0);
  QVERIFY(item);
  list->setCurrentItem(item);
}

QStringList gridLines(QWidget* w) {
  auto* g = test::find<ui::ctlGrid>(w, QStringLiteral("grdAccounts"));
  QStringList out;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    QStringList cells;
    for (qint16 c = 1; c <= 5; ++c) cells << g->GetText(r, c);
    out << cells.join(u'|');
  }
  return out;
}

}  // namespace

class TestStaleList : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void voidAndStaleFromTheList();
  void linkAndGating();
  void postedTickAndTakeBack();
  void answersTellTheSavedReconciliation();
};

// The list marks the check on the six-month mark stale; "&Stale" follows
// the selected row. "&Void" shows the reversal (lines 3, 2, 1, sides
// exchanged, sums 5,000.00) and Post saves it; "&Stale" stales the old
// check to its CV's payee. Each save reloads the list, and "Unvoid Checks"
// lists both with their documents.
void TestStaleList::voidAndStaleFromTheList() {
  StaleListFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Posted = 1 WHERE CheckID = ?"), {f.dayAfter});
  auto& form = openList("frmCDB.mnuAdjustment");
  QTreeWidget* list = listOf(form);
  auto* stale = form.control<QPushButton>(QStringLiteral("cmdStale"));
  QCOMPARE(listLines(list), (QStringList{QStringLiteral("000901|CV-9|V-CV-9||"), QStringLiteral("000907|CV-7|V-CV-7||stale"),
                                         QStringLiteral("000908|CV-6|V-CV-6||")}));
  // Each row carries the mark the legend explains: the stale one the
  // picture beside "Six month old checks", the posted one the picture beside
  // "Posted checks", the others none. Dates read MM/dd/yyyy.
  const auto legend = [&](const char* image) {
    return form.control<QLabel>(QString::fromLatin1(image))->pixmap().toImage();
  };
  const auto mark = [&](const char* number) {
    const QTreeWidgetItem* item = list->findItems(QString::fromLatin1(number), Qt::MatchExactly).value(0);
    return item && !item->icon(0).isNull() ? item->icon(0).pixmap(16, 16).toImage() : QImage();
  };
  QVERIFY(!legend("Image1").isNull() && legend("Image1") != legend("Image2"));
  QCOMPARE(mark("000907"), legend("Image1"));
  QCOMPARE(mark("000908"), legend("Image2"));
  QVERIFY(mark("000901").isNull());
  QCOMPARE(list->findItems(QStringLiteral("000907"), Qt::MatchExactly).value(0)->text(3), QStringLiteral("09/12/2025"));
  selectCheck(list, "000908");
  QVERIFY(!stale->isEnabled());
  selectCheck(list, "000907");
  QVERIFY(stale->isEnabled());

  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QStringList lines;
  QString sums, batchShown;
  test::whenModal([&](QWidget* w) {
    lines = gridLines(w);
    sums = test::find<QLabel>(w, QStringLiteral("lblDR"))->text() + QLatin1Char('/') +
           test::find<QLabel>(w, QStringLiteral("lblCR"))->text();
    batchShown = test::find<QLabel>(w, QStringLiteral("lblBatchNum"))->text();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
  });
  selectCheck(list, "000901");
  test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
  QCOMPARE(batchShown, QStringLiteral("(NEW)"));
  QCOMPARE(lines, (QStringList{QStringLiteral("2031||Line 3|100.00|0.00"), QStringLiteral("1021||Line 2|4,900.00|0.00"),
                               QStringLiteral("2010||Line 1|0.00|5,000.00")}));
  QCOMPARE(sums, QStringLiteral("5,000.00/5,000.00"));

  QString vendor;
  bool vendorLocked = false;
  test::whenModal([&](QWidget* w) {
    auto* box = test::find<QLineEdit>(w, QStringLiteral("txtVendorID"));
    vendor = box->text();
    vendorLocked = box->isReadOnly();
    lines = gridLines(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
  });
  selectCheck(list, "000907");
  test::click(stale);
  QCOMPARE(vendor, QStringLiteral("S0002"));
  QVERIFY(vendorLocked);
  QCOMPARE(lines, (QStringList{QStringLiteral("1021||") + app::GetAcctName(QStringLiteral("1021")) +
                                   QStringLiteral("|4,900.00|0.00"),
                               QStringLiteral("2020||") + app::GetAcctName(QStringLiteral("2020")) +
                                   QStringLiteral("|0.00|4,900.00")}));
  QCOMPARE(listLines(list), QStringList{QStringLiteral("000908|CV-6|V-CV-6||")});

  const QString voided = f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {f.recent});
  const QString staled = f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {f.old});
  const QString printed = f.text(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), {voided});
  QVERIFY(!printed.isEmpty());
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("Update completed. Check 000901 was voided by JV batch ") + printed + u'.',
                        QStringLiteral("Update completed. Check 000907 was staled by AP voucher ") + staled + u'.'}));
  QCOMPARE(f.text(QStringLiteral("SELECT VendorID FROM AP WHERE Voucher = ?"), {staled}), QStringLiteral("S0002"));
  openList("frmCDB.mnuAdjustmentEdit");
  QCOMPARE(listLines(list), (QStringList{QStringLiteral("000901|CV-9|V-CV-9|") + voided + QStringLiteral("|"),
                                         QStringLiteral("000907|CV-7|V-CV-7|") + staled + QStringLiteral("|stale")}));
  test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Stale" without the staled-checks account is refused before anything;
// "&Link to JV" needs a selected row, then picks the bank's batch and
// shows it with its particulars locked; another bank chosen after the
// load empties the list.
void TestStaleList::linkAndGating() {
  StaleListFixture f;
  f.setParameter("STALECHECKSAPCODE", "");  // the demo sets it
  const QString batch = test::addReversingBatch(f, QStringLiteral("CV-9"));

  // Nothing listed yet: nothing to void or link.
  ui::runBookAction(QStringLiteral("frmCDB.mnuAdjustment"), ui::BookContext{}, nullptr);
  auto& opened = forms::instance<disbursements::frmListStaledChecks>();
  QVERIFY(!opened.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
  QVERIFY(!opened.control<QPushButton>(QStringLiteral("cmdLink"))->isEnabled());
  auto& form = openList("frmCDB.mnuAdjustment");
  QVERIFY(form.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
  QTreeWidget* list = listOf(form);
  auto* link = form.control<QPushButton>(QStringLiteral("cmdLink"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
  selectCheck(list, "000907");
  test::click(form.control<QPushButton>(QStringLiteral("cmdStale")));
  list->clearSelection();
  test::click(link);

  QString particular;
  bool locked = false;
  test::Seen seen;
  test::plan(seen, [&](QWidget* pick) {
    test::whenModal([&](QWidget* w) {
      auto* box = test::find<QLineEdit>(w, QStringLiteral("txtParticular"));
      particular = box->text();
      locked = box->isReadOnly();
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    });
    for (int r = 0; r < test::gridLines(pick).size(); ++r)
      if (test::gridLines(pick)[r].startsWith(batch + QLatin1Char('|'))) test::clickRow(pick, r);
    test::click(pick->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
  });
  selectCheck(list, "000901");
  test::click(link);
  QCOMPARE(seen.caption, QStringLiteral("Journal Vouchers"));
  // The batch as the clerk knows it: its printed number when it has one.
  const QString printedLink = f.text(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), {batch});
  const QString linkedShown = printedLink.isEmpty() ? batch : printedLink;
  QCOMPARE(particular, QStringLiteral("O'Neil's check back"));
  QVERIFY(locked);
  QCOMPARE(f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {f.recent}), batch);
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("Please set up the code for ACCOUNTS PAYABLE - STALED CHECKS."),
                        QStringLiteral("Please select the check to link."),
                        QStringLiteral("Update completed. Check 000901 was voided by JV batch ") + linkedShown + u'.'}));

  form.control<QComboBox>(QStringLiteral("cmbAccount"))->setCurrentIndex(1);
  QCOMPARE(list->topLevelItemCount(), 0);
  QVERIFY(!form.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
  QVERIFY(!form.control<QPushButton>(QStringLiteral("cmdLink"))->isEnabled());
  test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A check whose check voucher is posted carries the posted tick, whatever
// the check's own flag says. "Unvoid Checks" lists the voided and the
// staled check; "&Unvoid" (the only action there) asks first, and a "No"
// leaves it; a "Yes" takes the void back, cancels its batch and reloads
// the list without the check, which "Void Checks" lists again. A check
// whose void can no longer be taken back is told why.
void TestStaleList::postedTickAndTakeBack() {
  StaleListFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  f.c().Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = 'CV-9'"));
  auto& form = openList("frmCDB.mnuAdjustment");
  QTreeWidget* list = listOf(form);
  const auto ticked = [&](const char* number) {
    const QTreeWidgetItem* item = list->findItems(QString::fromLatin1(number), Qt::MatchExactly).value(0);
    return item && item->toolTip(0) == QLatin1String("Posted check");
  };
  QVERIFY(ticked("000901"));
  QVERIFY(!ticked("000908"));

  const QString voided = disbursements::voidCheck(f.c(), {f.recent, QDate(2026, 3, 12), QStringLiteral("Void"),
                                                          QStringLiteral("E0002"), QString()})
                             .document;
  const QString staled = disbursements::staleCheck(f.c(), {f.old, QDate(2026, 3, 12), QStringLiteral("Stale"),
                                                           QStringLiteral("S0002"), QStringLiteral("E0002")})
                             .document;
  f.c().Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher = ?"), {staled});
  const QString printed = f.text(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), {voided});
  openList("frmCDB.mnuAdjustmentEdit");
  auto* unvoid = form.control<QPushButton>(QStringLiteral("cmdSave"));
  QCOMPARE(unvoid->text(), QStringLiteral("&Unvoid"));
  QVERIFY(form.control<QPushButton>(QStringLiteral("cmdLink"))->isHidden());
  QVERIFY(form.control<QPushButton>(QStringLiteral("cmdStale"))->isHidden());
  QCOMPARE(listLines(list), (QStringList{QStringLiteral("000901|CV-9|V-CV-9|") + voided + QStringLiteral("|"),
                                         QStringLiteral("000907|CV-7|V-CV-7|") + staled + QStringLiteral("|stale")}));

  f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK);
  // By keys first: the number typed into the search box finds the row, and
  // Space presses "&Unvoid".
  test::typeInto(form.control<QLineEdit>(QStringLiteral("txtSearch")), QStringLiteral("000901"));
  QCOMPARE(list->currentItem()->text(0), QStringLiteral("000901"));
  unvoid->setFocus();
  QTest::keyClick(unvoid, Qt::Key_Space);
  QCOMPARE(f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {f.recent}), voided);
  test::click(unvoid);
  QCOMPARE(listLines(list), QStringList{QStringLiteral("000907|CV-7|V-CV-7|") + staled + QStringLiteral("|stale")});
  selectCheck(list, "000907");
  test::click(unvoid);
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("Take back the void of check 000901? JV batch %1 will be cancelled.").arg(printed),
                        QStringLiteral("Take back the void of check 000901? JV batch %1 will be cancelled.").arg(printed),
                        QStringLiteral("Update completed. The void of check 000901 was taken back; JV batch %1 is "
                                       "cancelled.")
                            .arg(printed),
                        QStringLiteral("Take back the stale of check 000907? AP voucher %1 will be cancelled.").arg(staled),
                        QStringLiteral("Voucher %1 is posted; the stale of check 000907 cannot be taken back.").arg(staled)}));
  QCOMPARE(f.count(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"), {voided}), 1);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE CheckID = ? AND Batch IS NULL"), {f.recent}), 1);
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("5000.00"));

  openList("frmCDB.mnuAdjustment");
  QCOMPARE(form.control<QPushButton>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Void"));
  QVERIFY(!form.control<QPushButton>(QStringLiteral("cmdLink"))->isHidden());
  QCOMPARE(listLines(list), (QStringList{QStringLiteral("000901|CV-9|V-CV-9||"), QStringLiteral("000908|CV-6|V-CV-6||")}));
  test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Under BDO's saved March reconciliation, the void, the stale and the
// take-back each change the month's outstanding checks, and each answer
// says so with the figure as it now stands; the month prepared again
// before each step, so that each answer tells its own change.
void TestStaleList::answersTellTheSavedReconciliation() {
  StaleListFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  const QString account = QStringLiteral("1021"), march = QStringLiteral("202603");
  const auto prepare = [&] {
    bank::clsBankRecon r;
    r.Load(account, march);
    r.Refresh(account, march);
    r.Save();
    return f.c().OpenRecordset(QStringLiteral("SELECT OutstandingCheck FROM BANKRECON WHERE Period = ? AND GLBank = ?"),
                               {march, account}).Money(0);
  };
  const Currency check = Currency(4900);
  // The answer, then what the month's saved reconciliation no longer
  // agrees with: the outstanding checks among the figures named.
  const QString bank = f.text(QStringLiteral("SELECT Description FROM BANK WHERE Acct = '1021' ORDER BY BankID")).trimmed();
  const auto told = [&](const Currency& outstanding) {
    return QStringLiteral("\n\nThe reconciliation of %1 for March 2026 was saved before this change: |its outstanding "
                          "checks are now %2")
        .arg(bank, outstanding.format(QStringLiteral("#,##0.00")));
  };
  QStringList answers, expected;
  const auto answered = [&] { answers << f.prompts.messages().value(f.prompts.messages().size() - 1); };

  Currency outstanding = prepare();
  auto& form = openList("frmCDB.mnuAdjustment");
  QTreeWidget* list = listOf(form);
  f.prompts.answer(forms::vbOK);
  test::whenModal([&](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"))); });
  selectCheck(list, "000901");
  test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
  answered();
  expected << QStringLiteral("Update completed. Check 000901 was voided by JV batch %1.")
                  .arg(f.text(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = (SELECT Batch FROM CHECKS "
                                             "WHERE CheckID = ?)"),
                              {f.recent})) +
                  told(outstanding - check);

  outstanding = prepare();
  f.prompts.answer(forms::vbOK);
  test::whenModal([&](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"))); });
  selectCheck(list, "000907");
  test::click(form.control<QPushButton>(QStringLiteral("cmdStale")));
  answered();
  expected << QStringLiteral("Update completed. Check 000907 was staled by AP voucher %1.")
                  .arg(f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {f.old})) +
                  told(outstanding - check);

  outstanding = prepare();
  const QString printed = f.text(
      QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = (SELECT Batch FROM CHECKS WHERE CheckID = ?)"),
      {f.recent});
  openList("frmCDB.mnuAdjustmentEdit");
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  selectCheck(list, "000901");
  test::click(form.control<QPushButton>(QStringLiteral("cmdSave")));
  answered();
  expected << QStringLiteral("Update completed. The void of check 000901 was taken back; JV batch %1 is cancelled.")
                  .arg(printed) +
                  told(outstanding + check);
  test::click(form.control<QPushButton>(QStringLiteral("cmdCancel")));

  QCOMPARE(answers.size(), expected.size());
  for (int i = 0; i < answers.size(); ++i) {
    const QStringList parts = expected[i].split(u'|');
    QVERIFY2(answers[i].startsWith(parts[0]) && answers[i].contains(parts[1]),
             qPrintable(answers[i] + QStringLiteral("\n  wanted: ") + expected[i]));
    QVERIFY2(answers[i].endsWith(QStringLiteral("; prepare it again.")), qPrintable(answers[i]));
  }
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestStaleList)
#include "tst_staleList.moc"
