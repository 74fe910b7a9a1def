#include <QtTest>

#include <thread>

#include "LockWait.h"
#include "ProcessingSupport.h"
#include "ProgressWatch.h"
#include "TestMain.h"
#include "database/Periods.h"
#include "payables/processing/Register.h"
#include "payables/processing/VoucherPosting.h"
#include "payables/processing/frmChecklistAP.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;
using payables::postVouchers;
using payables::unpostVouchers;
using test::ProcessingFixture;

namespace {

// The test's rows of the list ("T…"), by their keys, "*" after a ticked one.
QStringList apPostingListed(QWidget* w, int column = payables::frmChecklistAP::apKey) {
  auto* l = test::find<QTreeWidget>(w, QStringLiteral("lvwList"));
  QStringList out;
  for (int i = 0; i < l->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = l->topLevelItem(i);
    if (!row->text(payables::frmChecklistAP::apKey).startsWith(QLatin1String("KT"))) continue;
    out << row->text(column) + (row->checkState(0) == Qt::Checked ? QStringLiteral("*") : QString());
  }
  return out;
}

}  // namespace

class TestAPPosting : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void postAndUnpostChangeOnlyWhatTheyMay();
  void postingWaitsForAnotherUser_data();
  void postingWaitsForAnotherUser();
  void checklistListsAndPostsTheTickedRows();
  void checklistUnpostsAPeriod();
  void postingShowsItsStepsAndStops();
  void unpostEntryRefusesAClosedMonth();
  void listStopsAt5000();
  void postingWritesNoIndexEntries();
};

// Post stamps the live unposted vouchers only (a voucher posted before keeps
// its poster and time, a cancelled one stays unposted, a key listed twice or
// in other case counts once); unpost clears the flag within the period only,
// keeping who posted; a closed month refuses the unposting whole.
void TestAPPosting::postAndUnpostChangeOnlyWhatTheyMay() {
  ProcessingFixture f;
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603", 1, 0, "E0009");
  f.addVoucher("T3", "202603", 0, 1);
  f.addVoucher("T4", "202602");
  const QDateTime before = QDateTime::currentDateTime().addSecs(-120);
  auto done = postVouchers(f.c(), {"T1", "T2", "T3", "t4", "T4"}, QStringLiteral("E0002"));
  QCOMPARE(done.changed, 2);
  QCOMPARE(f.states(), (QStringList{"T1|1|E0002|2|0", "T2|1|E0009|1|0", "T3|0||1|1", "T4|1|E0002|2|0"}));
  const QDateTime stamp = f.c().Scalar(QStringLiteral("SELECT PostedDate FROM AP WHERE Voucher = 'T1'")).toDateTime();
  QVERIFY2(stamp >= before && stamp <= QDateTime::currentDateTime().addSecs(120), qPrintable(stamp.toString()));
  QCOMPARE(postVouchers(f.c(), {}, QStringLiteral("E0002")).changed, 0);

  done = unpostVouchers(f.c(), {"T1", "T2", "T3", "T4"}, QStringLiteral("202603"));
  QCOMPARE(done.changed, 2);
  QCOMPARE(f.states(), (QStringList{"T1|0|E0002|3|0", "T2|0|E0009|2|0", "T3|0||1|1", "T4|1|E0002|2|0"}));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT PostedDate FROM AP WHERE Voucher = 'T2'")).toDateTime(),
           QDateTime(QDate(2020, 1, 2), QTime(8, 0)));

  f.closeAPMonth(QStringLiteral("202602"));
  done = unpostVouchers(f.c(), {"T4"}, QStringLiteral("202602"));
  QVERIFY(done.monthClosed);
  QCOMPARE(done.changed, 0);
  QCOMPARE(f.states().last(), QStringLiteral("T4|1|E0002|2|0"));
}

void TestAPPosting::postingWaitsForAnotherUser_data() {
  QTest::addColumn<QString>("first");  // what the other user does, holding the transaction
  QTest::addColumn<QString>("second");
  QTest::addColumn<QStringList>("states");
  QTest::newRow("posted meanwhile") << "post E0009" << "post"
                                    << QStringList{"T1|1|E0009|2|0", "T2|1|E0002|2|0"};
  QTest::newRow("cancelled meanwhile") << "cancel" << "post" << QStringList{"T1|0||2|1", "T2|1|E0002|2|0"};
  // The other user's change gives the row a new version elsewhere: the
  // posting must find and post that version, not the one it first met.
  QTest::newRow("approved meanwhile") << "approve" << "post" << QStringList{"T1|1|E0002|3|0", "T2|1|E0002|2|0"};
  QTest::newRow("month closed meanwhile") << "close" << "unpost" << QStringList{"T1|0||1|0", "T2|0||1|0"};
}

// Another user's work on the same voucher is still open when this run
// starts: it waits, then judges the voucher as the other left it.
void TestAPPosting::postingWaitsForAnotherUser() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QStringList, states);
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603");
  db::Transaction held(c);
  if (first.startsWith(QLatin1String("post")))
    postVouchers(c, {"T1"}, first.section(u' ', 1));
  else if (first == QLatin1String("cancel"))
    c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1, RowVersion = RowVersion + 1 WHERE Voucher = 'T1'"));
  else if (first == QLatin1String("approve"))
    c.Execute(QStringLiteral("UPDATE AP SET ApprovedBy = 'E0009', ApprovedDate = ?, RowVersion = RowVersion + 1 "
                             "WHERE Voucher = 'T1'"),
              db::Params{QDateTime(QDate(2026, 3, 5), QTime(9, 0))});
  else {
    database::lockMonthForClosing(c, QStringLiteral("AP"), QStringLiteral("202603"));
    f.closeAPMonth(QStringLiteral("202603"));
  }
  payables::VoucherPostingResult outcome;
  std::thread other([&] {
    auto b = f.db.openAnother();
    outcome = second == QLatin1String("post") ? postVouchers(*b, {"T2", "T1"}, QStringLiteral("E0002"))
                                              : unpostVouchers(*b, {"T1", "T2"}, QStringLiteral("202603"));
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(outcome.monthClosed, first == QLatin1String("close"));
  QCOMPARE(f.states(), states);
}

// The list: live unposted vouchers only, oldest date first and within a
// date the highest number first; the printed number shown when there is
// one; the "rr" icon on a voucher from receipts; amounts sort by value.
// "&Post" with nothing ticked asks for a choice; "Select All", one row
// unticked, "&Post" posts the others, says so, and lists what is left.
void TestAPPosting::checklistListsAndPostsTheTickedRows() {
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603", 0, 0, {}, true);
  f.addVoucher("T3", "202602");
  f.addVoucher("T4", "202603", 0, 1);
  f.addVoucher("T5", "202603", 1, 0, "E0009");
  c.Execute(QStringLiteral("UPDATE AP SET Amount = ? WHERE Voucher = 'T1'"), db::Params{db::Params::money(Currency(90))});
  c.Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher) VALUES ('T3', 'P-2026-02-001')"));
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QStringList listed, shown, byAmount, after;
  bool rrIcon = false, plain = true;
  f.inWindow([&](QWidget* w) {
    auto* l = test::find<QTreeWidget>(w, QStringLiteral("lvwList"));
    listed = apPostingListed(w);
    shown = apPostingListed(w, payables::frmChecklistAP::apVoucher);
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = l->topLevelItem(i);
      if (row->text(1) == QLatin1String("KT2"))
        rrIcon = !row->icon(0).isNull() && row->text(6) == QLatin1String("Y") &&
                 row->toolTip(0) == QLatin1String("Made from receiving reports");
      if (row->text(1) == QLatin1String("KT1")) plain = row->icon(0).isNull() && row->text(6) == QLatin1String("N");
    }
    QCOMPARE(test::find<QPushButton>(w, QStringLiteral("cmdPost"))->text(), QStringLiteral("&Post"));
    // 90.00 sorts before 500.00 (the texts would not).
    QTest::mouseClick(l->header()->viewport(), Qt::LeftButton, {},
                      QPoint(l->header()->sectionViewportPosition(payables::frmChecklistAP::apAmount) + 5, 5));
    byAmount = apPostingListed(w).mid(0, 1);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkAll")));
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1) == QLatin1String("KT2")) l->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    after = apPostingListed(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  forms::instance<payables::frmChecklistAP>().PostBatches();
  QCOMPARE(listed, (QStringList{"KT3", "KT2", "KT1"}));
  QCOMPARE(shown, (QStringList{"P-2026-02-001", "T2", "T1"}));
  QVERIFY(rrIcon);
  QVERIFY(plain);
  QCOMPARE(byAmount, QStringList{"KT1"});
  QCOMPARE(after, QStringList{"KT2"});
  QCOMPARE(f.prompts.messages(), (QStringList{"Please select the vouchers to post.",
                                              "Selected vouchers have been posted successfully."}));
  QCOMPARE(f.states(), (QStringList{"T1|1|E0002|2|0", "T2|0||1|0", "T3|1|E0002|2|0", "T4|0||1|1",
                                    "T5|1|E0009|1|0"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Unpost mode lists the period's posted vouchers only; a voucher another
// user unposted first is not counted as this run's.
void TestAPPosting::checklistUnpostsAPeriod() {
  ProcessingFixture f;
  f.addVoucher("T1", "202511", 1, 0, "E0009");
  f.addVoucher("T2", "202511", 1, 0, "E0009");
  f.addVoucher("T3", "202510", 1, 0, "E0009");
  f.addVoucher("T4", "202511");
  f.prompts.answer(forms::vbOK);
  QStringList listed;
  f.inWindow([&](QWidget* w) {
    listed = apPostingListed(w);
    QCOMPARE(test::find<QPushButton>(w, QStringLiteral("cmdPost"))->text(), QStringLiteral("Un&post"));
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkAll")));
    unpostVouchers(f.c(), {"T2"}, QStringLiteral("202511"));  // another user
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    QCOMPARE(apPostingListed(w), QStringList{});
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  forms::instance<payables::frmChecklistAP>().UnpostBatches(QStringLiteral("202511"));
  QCOMPARE(listed, (QStringList{"KT2", "KT1"}));
  QCOMPARE(f.prompts.messages(),
           QStringList{"1 of 2 selected vouchers were unposted; the others had been unposted by another user."});
  QCOMPARE(f.states(), (QStringList{"T1|0|E0009|2|0", "T2|0|E0009|2|0", "T3|1|E0009|1|0", "T4|0||1|0"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The window is captioned for what it does. A posting run shows its
// progress, naming the book, the count and each step; Cancel stops it
// before its commit: nothing posted, the clerk told, the ticks kept; the
// commit offers no Cancel. Unposting names its month in the caption.
void TestAPPosting::postingShowsItsStepsAndStops() {
  ProcessingFixture f;
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603");
  test::ProgressWatch progress;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QString title;
  QStringList afterStop;
  f.inWindow([&](QWidget* w) {
    title = w->windowTitle();
    auto* l = test::find<QTreeWidget>(w, QStringLiteral("lvwList"));
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1).startsWith(QLatin1String("KT"))) l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    progress.stopAt = 1;
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    afterStop = apPostingListed(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdPost")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  forms::instance<payables::frmChecklistAP>().PostBatches();
  QCOMPARE(title, QStringLiteral("Post AP Vouchers"));
  QCOMPARE(afterStop, (QStringList{"KT2*", "KT1*"}));
  const QString what = QStringLiteral("Posting|AP book, 2 vouchers\n");
  QCOMPARE(progress.seen, (QStringList{what + "Waiting for the ticked documents (step 1 of 3)…|Cancel",
                                       what + "Marking them posted (step 2 of 3)…|Cancel",
                                       what + "Waiting for the ticked documents (step 1 of 3)…|Cancel",
                                       what + "Marking them posted (step 2 of 3)…|Cancel",
                                       what + "Saving (step 3 of 3)…|-"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"The posting was stopped. Nothing was changed.",
                                              "Selected vouchers have been posted successfully."}));
  QCOMPARE(f.prompts.seen()[0].title, QStringLiteral("Posting"));
  QCOMPARE(f.states(), (QStringList{"T1|1|E0002|2|0", "T2|1|E0002|2|0"}));
  ORV_VERIFY_PROMPTS(f.prompts);

  f.prompts.clear();
  f.inWindow([&](QWidget* w) {
    title = w->windowTitle();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  forms::instance<payables::frmChecklistAP>().UnpostBatches(QStringLiteral("202603"));
  QCOMPARE(title, QStringLiteral("Unpost AP Vouchers, March 2026 (202603)"));
}

// "Unpost Vouchers" asks for the period and refuses one whose AP month is
// closed before any list shows; an open one opens the list on that month.
void TestAPPosting::unpostEntryRefusesAClosedMonth() {
  ProcessingFixture f;
  subsystems::register_payables_processing();
  f.closeAPMonth(QStringLiteral("202511"));
  auto choose = [](const QDate& month) {
    test::whenModal([month](QWidget* w) {
      w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(month);
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOption(0)")), Qt::LeftButton);
    });
  };
  f.prompts.answer(forms::vbOK);
  choose(QDate(2025, 11, 15));
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuUnpost"), {}, nullptr));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Book is already closed.")});

  QString checklist;
  choose(QDate(2025, 12, 15));
  QTimer::singleShot(0, [&] {
    test::whenModal([&](QWidget* w) {
      checklist = w->objectName() + u'|' + w->findChild<QPushButton*>(QStringLiteral("cmdPost"))->text();
      w->close();
    });
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuUnpost"), {}, nullptr));
  QCOMPARE(checklist, QStringLiteral("frmChecklistAP|Un&post"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The list reads at most 5,000 vouchers, the oldest.
void TestAPPosting::listStopsAt5000() {
  ProcessingFixture f;
  auto& c = f.c();
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Payee, Period, Posted, Cancelled, "
                           "RowVersion) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) "
                           "SELECT 'T' || CAST(100000 + i AS TEXT), 'S0002', ?, 100, 'P', '202001', 0, 0, 1 FROM n"),
            db::Params{QDate(2020, 1, 5)});
  c.Execute(QStringLiteral("UPDATE AP SET VoucherDate = ? WHERE Voucher = 'T100001'"), db::Params{QDate(2020, 1, 6)});
  const auto rows = payables::vouchersToPost(c, true, {});
  QCOMPARE(rows.size(), 5000);
  QCOMPARE(rows.first().voucher, QStringLiteral("T105001"));
  for (const auto& r : rows) QVERIFY(r.voucher != QLatin1String("T100001"));
}

// On PostgreSQL every row version that posting writes stays on its page
// without a new entry in any of AP's indexes (a heap-only update): an index
// on a column it sets, or pages left without room, makes each run of a
// month's vouchers write an entry per row in every index. (Unposting works
// alike once the posting has committed and its old versions can go.)
void TestAPPosting::postingWritesNoIndexEntries() {
  if (test::engine() != db::Engine::PostgreSQL) QSKIP("PostgreSQL's heap-only updates");
  ProcessingFixture f;
  QStringList keys;
  for (int i = 1; i <= 60; ++i) {
    keys << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
    f.addVoucher(keys.last(), "202603");
  }
  auto& c = f.c();
  db::Transaction held(c);  // the counts below are this transaction's
  QCOMPARE(postVouchers(c, keys, QStringLiteral("E0002")).changed, 60);
  auto rs = c.OpenRecordset(
      QStringLiteral("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relid = 'ap'::regclass"));
  QCOMPARE(rs.Int(0), qint64(60));
  QCOMPARE(rs.Int(1), qint64(60));
}

ORV_TEST_CLASS(TestAPPosting)
#include "tst_apPosting.moc"
