/*
 * Checks the posting and unposting of check vouchers against a database, first by calling the two
 * functions directly and then through the checklist window. Each test inserts its own headers with
 * numbers beginning with T, runs the action, and compares the headers read back as text, so one
 * comparison covers the flag, the poster and the number of writes. The inserted RowVersion is 1,
 * hence a 2 means one write and a 1 means the row was left alone. One test runs a second action on
 * another connection while the first transaction is still open.
 */
#include <QtTest>

#include <thread>

#include "CheckVoucherForms.h"
#include "LockWait.h"
#include "TestMain.h"
#include "database/Periods.h"
#include "disbursements/CheckVoucherPosting.h"
#include "disbursements/vouchers/Register.h"
#include "disbursements/vouchers/frmChecklistCDB.h"

using namespace orv;
using disbursements::postCheckVouchers;
using disbursements::unpostCheckVouchers;
using test::CheckVoucherFormFixture;
using test::CheckVoucherWindow;

namespace {

// A check voucher header with one line, straight into the tables.
void cdPostingVoucher(db::Connection& c, const char* cv, const char* period, int posted = 0, int cancelled = 0,
                      const char* postedBy = nullptr) {
  // The voucher is dated the 10th of its period: "202603" becomes "20260310", which is 10 March
  // 2026.
  const QString p = QString::fromLatin1(period);
  const QDate date = QDate::fromString(p + QStringLiteral("10"), QStringLiteral("yyyyMMdd"));
  // PostedBy and PostedDate go in together: with a poster the time is fixed at 2 January 2020,
  // 08:00, so a test can tell a kept stamp from a fresh one, and without a poster both are NULL.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "PostedBy, PostedDate, Cancelled, RowVersion) VALUES (?, ?, ?, 'Services', 'S0006', "
                           "'ALLIED BIOMEDICAL ENGINEERING SERVICES', ?, ?, ?, ?, ?, 1)"),
            db::Params{QString::fromLatin1(cv), date, db::Params::money(Currency(500)), p, posted,
                       postedBy ? QVariant(QString::fromLatin1(postedBy)) : QVariant(),
                       postedBy ? QVariant(QDateTime(QDate(2020, 1, 2), QTime(8, 0))) : QVariant(), cancelled});
  // The line goes in with Posted 0 even under a posted header, so a line found flagged later was
  // flagged by the code under test.
  c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted) "
                           "VALUES (?, 1, '6150', 'Services', ?, 0, ?, 0)"),
            db::Params{QString::fromLatin1(cv), db::Params::money(Currency(500)), p});
}

// "CVNo|Posted|PostedBy|RowVersion" of the test's vouchers (named "T…").
QStringList cdPostingStates(db::Connection& c) {
  QStringList out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT CVNo, Posted, PostedBy, RowVersion FROM CDB "
                                                "WHERE CVNo LIKE 'T%' ORDER BY CVNo"));
       !rs.Eof(); rs.MoveNext())
    out << QStringList{rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3)}.join(u'|');
  return out;
}

// The marker row, batch type CD with SeqNo 0 and no amounts, is what makes unpostCheckVouchers
// take the month as closed. The helper takes no lock itself; the test with two users calls
// lockMonthForClosing first.
void cdCloseMonth(db::Connection& c, const char* period) {
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                           "VALUES (?, 'CD', 0, '', 'MONTH CLOSED', 0, 0)"),
            db::Params{QString::fromLatin1(period)});
}

}  // namespace

class TestCDPosting : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void postStampsOnlyLiveUnpostedHeaders();
  void unpostKeepsPosterWithinThePeriod();
  void unpostRefusesAClosedMonth();
  void postingWaitsForAnotherUser_data();
  void postingWaitsForAnotherUser();
  void checklistPostsTheTickedRows();
  void checklistUnpostsAPeriod();
};

// Posting sets the flag, the poster and the server's time on the headers
// still neither posted nor cancelled, adds one to their RowVersion and
// leaves the lines' own flag alone; a voucher posted before keeps its first
// poster, a cancelled one stays unposted, a key listed twice counts once.
void TestCDPosting::postStampsOnlyLiveUnpostedHeaders() {
  test::CheckVoucherFixture f;
  auto& c = f.c();
  cdPostingVoucher(c, "T1", "202603");
  cdPostingVoucher(c, "T2", "202603", 1, 0, "E0009");
  cdPostingVoucher(c, "T3", "202603", 0, 1);
  cdPostingVoucher(c, "T4", "202602");
  // The stamp comes from the server, whose clock may differ from the test's, so two minutes are
  // allowed on either side.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-120);
  // T1 and T4 are the two changes counted: T2 is posted already and T3 is cancelled. T4 is listed
  // in both cases of its letter and must be written once, hence RowVersion 2 and not 3. It also
  // belongs to another month, since posting takes no period.
  const auto done = postCheckVouchers(c, {"T1", "T2", "T3", "t4", "T4"}, QStringLiteral("E0002"));
  QCOMPARE(done.changed, 2);
  QVERIFY(!done.monthClosed);
  QCOMPARE(cdPostingStates(c), (QStringList{"T1|1|E0002|2", "T2|1|E0009|1", "T3|0||1", "T4|1|E0002|2"}));
  const QDateTime stamp = c.Scalar(QStringLiteral("SELECT PostedDate FROM CDB WHERE CVNo = 'T1'")).toDateTime();
  QVERIFY2(stamp >= before && stamp <= QDateTime::currentDateTime().addSecs(120), qPrintable(stamp.toString()));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT PostedDate FROM CDB WHERE CVNo = 'T2'")).toDateTime(),
           QDateTime(QDate(2020, 1, 2), QTime(8, 0)));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM CDBDT WHERE CVNo LIKE 'T%' AND Posted <> 0")).toInt(), 0);
  QCOMPARE(postCheckVouchers(c, {}, QStringLiteral("E0002")).changed, 0);
}

// Unposting clears the flag of the period's posted, live vouchers only and
// keeps who posted them and when.
void TestCDPosting::unpostKeepsPosterWithinThePeriod() {
  test::CheckVoucherFixture f;
  auto& c = f.c();
  cdPostingVoucher(c, "T1", "202603", 1, 0, "E0009");
  cdPostingVoucher(c, "T2", "202602", 1, 0, "E0009");
  cdPostingVoucher(c, "T3", "202603", 1, 1, "E0009");
  cdPostingVoucher(c, "T4", "202603");
  // All four are asked for but one qualifies: T2 belongs to 202602, T3 is cancelled and T4 is not
  // posted. The period thus filters the keys given.
  const auto done = unpostCheckVouchers(c, {"T1", "T2", "T3", "T4"}, QStringLiteral("202603"));
  QCOMPARE(done.changed, 1);
  QCOMPARE(cdPostingStates(c), (QStringList{"T1|0|E0009|2", "T2|1|E0009|1", "T3|1|E0009|1", "T4|0||1"}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT PostedDate FROM CDB WHERE CVNo = 'T1'")).toDateTime(),
           QDateTime(QDate(2020, 1, 2), QTime(8, 0)));
}

// A month closed since the window asked is refused inside: nothing changes.
void TestCDPosting::unpostRefusesAClosedMonth() {
  test::CheckVoucherFixture f;
  auto& c = f.c();
  cdPostingVoucher(c, "T1", "202603", 1, 0, "E0009");
  cdCloseMonth(c, "202603");
  const auto done = unpostCheckVouchers(c, {"T1"}, QStringLiteral("202603"));
  QVERIFY(done.monthClosed);
  QCOMPARE(done.changed, 0);
  QCOMPARE(cdPostingStates(c), QStringList{"T1|1|E0009|1"});
}

void TestCDPosting::postingWaitsForAnotherUser_data() {
  QTest::addColumn<QString>("first");  // what the other user does, holding the transaction
  QTest::addColumn<QString>("second");
  QTest::addColumn<QStringList>("states");
  QTest::newRow("posted meanwhile") << "post E0009" << "post" << QStringList{"T1|1|E0009|2", "T2|1|E0002|2"};
  QTest::newRow("cancelled meanwhile") << "cancel" << "post" << QStringList{"T1|0||2", "T2|1|E0002|2"};
  // T1 is written twice, 1 to 2 by the posting and 2 to 3 by the unposting, and keeps its poster.
  // Judged by its state before the wait, it would have given the second run nothing to unpost.
  QTest::newRow("posted meanwhile, then unposted") << "post E0009" << "unpost" << QStringList{"T1|0|E0009|3", "T2|0||1"};
  // Neither voucher was posted here, so the states alone would not show the refusal; the test's
  // check of monthClosed does.
  QTest::newRow("month closed meanwhile") << "close" << "unpost" << QStringList{"T1|0||1", "T2|0||1"};
}

// Another user's work on the same voucher is still open when this one runs:
// this run waits for it, then judges the voucher as the other left it.
void TestCDPosting::postingWaitsForAnotherUser() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QStringList, states);
  test::CheckVoucherFixture f;
  auto& c = f.c();
  cdPostingVoucher(c, "T1", "202603");
  cdPostingVoucher(c, "T2", "202603");
  db::Transaction held(c);
  if (first.startsWith(QLatin1String("post")))
    postCheckVouchers(c, {"T1"}, first.section(u' ', 1));
  else if (first == QLatin1String("cancel"))
    c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1, RowVersion = RowVersion + 1 WHERE CVNo = 'T1'"));
  else {
    // The month's lock is taken before the marker row is written, and both belong to the held
    // transaction, so the unposting has to wait for the close and then sees it.
    database::lockMonthForClosing(c, QStringLiteral("CD"), QStringLiteral("202603"));
    cdCloseMonth(c, "202603");
  }
  disbursements::CheckVoucherPostingResult outcome;
  std::thread other([&] {
    // A transaction belongs to its connection, so the other user needs one of its own; on a shared
    // one nothing would block.
    auto b = f.db.openAnother();
    outcome = second == QLatin1String("post") ? postCheckVouchers(*b, {"T2", "T1"}, QStringLiteral("E0002"))
                                              : unpostCheckVouchers(*b, {"T1", "T2"}, QStringLiteral("202603"));
  });
  // Without this wait the commit could come before the other run reached T1, and the test would
  // pass with no overlap at all.
  QVERIFY(test::waitUntilBlocked(f.db));
  // The commit has to precede the join: the thread is waiting for this transaction, so joining
  // first would leave each waiting for the other.
  held.commit();
  other.join();
  QCOMPARE(outcome.monthClosed, first == QLatin1String("close"));
  QCOMPARE(cdPostingStates(c), states);
}

// "&Post" with nothing ticked only asks for a choice; "Select All", one row
// unticked by hand, then "&Post" posts every other row, says so, and lists
// what is left, unticked.
void TestCDPosting::checklistPostsTheTickedRows() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  subsystems::register_disbursements_vouchers();
  cdPostingVoucher(c, "T1", "202603");
  cdPostingVoucher(c, "T2", "202603");
  cdPostingVoucher(c, "T3", "202602");
  cdPostingVoucher(c, "T4", "202603", 0, 1);
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QStringList listed, after;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow win{w};
    auto* l = win.ctl<QTreeWidget>("lvwList");
    // The demo's own pending voucher is listed too.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1).startsWith(QLatin1String("KT"))) listed << l->topLevelItem(i)->text(1);
    QCOMPARE(win.ctl<QPushButton>("cmdPost")->text(), QStringLiteral("&Post"));
    win.click("cmdPost");
    QTest::mouseClick(win.ctl<QCheckBox>("chkAll"), Qt::LeftButton);
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1) == QLatin1String("KT2")) l->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    win.click("cmdPost");
    // No filter here, unlike the first listing: KT2 alone must remain, which shows that the demo's
    // pending voucher, ticked by Select All, was posted as well.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      after << l->topLevelItem(i)->text(1) + (l->topLevelItem(i)->checkState(0) == Qt::Checked ? "*" : "");
    win.click("cmdClose");
  });
  forms::instance<disbursements::frmChecklistCDB>().PostBatches();
  // The list shows a number with a K before it, T3 as KT3. T3 comes first with its February date,
  // and the cancelled T4 is missing.
  QCOMPARE(listed, (QStringList{"KT3", "KT1", "KT2"}));
  QCOMPARE(after, (QStringList{"KT2"}));
  QCOMPARE(f.prompts.messages(), (QStringList{"Please select the vouchers to post.",
                                              "Selected vouchers have been posted successfully."}));
  QCOMPARE(cdPostingStates(c), (QStringList{"T1|1|E0002|2", "T2|0||1", "T3|1|E0002|2", "T4|0||1"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Unpost mode lists the period's posted vouchers only and unposts the
// ticked one; a voucher another user unposted first is not counted.
void TestCDPosting::checklistUnpostsAPeriod() {
  CheckVoucherFormFixture f;
  auto& c = f.c();
  cdPostingVoucher(c, "T1", "202511", 1, 0, "E0009");
  cdPostingVoucher(c, "T2", "202511", 1, 0, "E0009");
  cdPostingVoucher(c, "T3", "202510", 1, 0, "E0009");
  f.prompts.answer(forms::vbOK);
  QStringList listed;
  f.inWindow([&](QWidget* w) {
    const CheckVoucherWindow win{w};
    auto* l = win.ctl<QTreeWidget>("lvwList");
    for (int i = 0; i < l->topLevelItemCount(); ++i)
      if (l->topLevelItem(i)->text(1).startsWith(QLatin1String("KT"))) listed << l->topLevelItem(i)->text(1);
    QCOMPARE(win.ctl<QPushButton>("cmdPost")->text(), QStringLiteral("Un&post"));
    QTest::mouseClick(win.ctl<QCheckBox>("chkAll"), Qt::LeftButton);
    unpostCheckVouchers(c, {"T2"}, QStringLiteral("202511"));  // another user
    win.click("cmdPost");
    QCOMPARE(l->topLevelItemCount(), 0);
    win.click("cmdClose");
  });
  forms::instance<disbursements::frmChecklistCDB>().UnpostBatches(QStringLiteral("202511"));
  QCOMPARE(listed, (QStringList{"KT1", "KT2"}));
  QCOMPARE(f.prompts.messages(),
           QStringList{"1 of 2 selected vouchers were unposted; the others had been unposted by another user."});
  // T2 stands at RowVersion 2 from the direct call; a 3 would mean the window had written it
  // again.
  QCOMPARE(cdPostingStates(c), (QStringList{"T1|0|E0009|2", "T2|0|E0009|2", "T3|1|E0009|1"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCDPosting)
#include "tst_cdPosting.moc"
