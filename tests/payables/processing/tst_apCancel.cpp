/*
 * Checks the cancellation of AP vouchers at two levels: the stored procedure sp_APVCancel called
 * directly, and the frmAPVCancel dialog driven through its widgets. Each test function or data row
 * builds its own ProcessingFixture, adds vouchers T1 and sometimes T2, brings them into the state
 * under test with the small helpers, then compares refusals, prompts and the stored rows. One test
 * runs cancellation against payment or posting on two connections, with an open transaction
 * deciding which comes first. The dialog tests queue the prompt answers and the window script
 * before the dialog opens, because the script runs while it is open.
 */
#include <QtTest>
#include <QtWidgets>

#include <thread>

#include "LockWait.h"
#include "PickListDriver.h"
#include "ProcessingSupport.h"
#include "TestMain.h"
#include "database/Periods.h"
#include "payables/processing/Register.h"
#include "payables/processing/VoucherPosting.h"
#include "payables/processing/frmAPVCancel.h"
#include "platform/runtime/AppError.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;
using test::ProcessingFixture;

namespace {

// A live check voucher that can pay the test's vouchers.
void apCancelPayer(db::Connection& c) {
  // Posted and Cancelled are both 0, and the date of 11 March 2026 lies in period 202603, the
  // period the vouchers also use. The amount of 100 equals what apCancelPay applies, so one
  // payment uses the whole check.
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "Cancelled, RowVersion) VALUES ('TCV1', ?, ?, 'Payment', 'S0002', "
                           "'METRO MEDICAL SUPPLY CORPORATION', '202603', 0, 0, 1)"),
            db::Params{QDate(2026, 3, 11), db::Params::money(Currency(100))});
}
// Links the voucher to check TCV1; the tests see the link as a row in APCDB. Callers run
// apCancelPayer first, so that TCV1 is there to be linked.
void apCancelPay(db::Connection& c, const QString& voucher) {
  c.Call(QStringLiteral("sp_Insert_APCDB"), {voucher, QStringLiteral("TCV1"), 100, QStringLiteral("2010")});
}
// Adds a receiving document that carries the voucher number. Each call in one test needs a record
// number of its own, since the checks look a document up by it. The voucher itself need not exist.
void apCancelStamp(db::Connection& c, int record, const QString& voucher) {
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, Status, "
                           "Voucher) VALUES (?, 'SUP1', 'PU', 'P', ?)"),
            db::Params{record, voucher});
}
// Turns the outcome of sp_APVCancel into text: the error's description when it refuses, an empty
// string when it goes through. A caller that expects a refusal must therefore also rule out the
// empty string.
QString apCancelRefusal(db::Connection& c, const QString& voucher) {
  try {
    c.Call(QStringLiteral("sp_APVCancel"), {voucher});
  } catch (const AppError& err) {
    return err.description();
  }
  return QString();
}

}  // namespace

class TestAPCancel : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before the other slots; a failure or skip here keeps them from
  // running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void procedureRefuses_data();
  void procedureRefuses();
  void procedureCancelsAndReleasesDocuments();
  void cancelAgainstPayment_data();
  void cancelAgainstPayment();
  void dialogRefusals_data();
  void dialogRefusals();
  void dialogCancelsAfterTheQuestion();
  void pickListWithPrintedNumbers();
};

// The setup word selects the state procedureRefuses builds. A row whose message is empty asks only
// for some refusal and leaves its wording open.
void TestAPCancel::procedureRefuses_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << "missing" << "Voucher does not exist.";
  QTest::newRow("cancelled") << "cancelled" << "Voucher was already cancelled.";
  QTest::newRow("posted") << "posted" << "Voucher was already posted.";
  QTest::newRow("paid") << "paid" << "Check has been prepared for the APVoucher.";
  QTest::newRow("adjusted") << "adjusted" << "This voucher was already adjusted using JV # JV-9.";
  QTest::newRow("closed month") << "closed" << "";
}

// Everything is tested again inside; a refusal writes nothing.
void TestAPCancel::procedureRefuses() {
  QFETCH(QString, setup);
  QFETCH(QString, message);
  ProcessingFixture f;
  auto& c = f.c();
  if (setup != QLatin1String("missing"))
    f.addVoucher("T1", "202603", setup == QLatin1String("posted"), setup == QLatin1String("cancelled"));
  // Stamped in every row, even "missing", where no AP row exists, so that each refusal can be
  // shown to leave the document alone.
  apCancelStamp(c, 9101, QStringLiteral("T1"));
  if (setup == QLatin1String("paid")) {
    apCancelPayer(c);
    apCancelPay(c, QStringLiteral("T1"));
  }
  // BATCH holds the number of the adjusting journal voucher, and the refusal quotes it: 'JV-9'
  // here gives "JV # JV-9" in the expected message.
  if (setup == QLatin1String("adjusted")) c.Execute(QStringLiteral("UPDATE AP SET BATCH = 'JV-9' WHERE Voucher = 'T1'"));
  if (setup == QLatin1String("closed")) f.closeAPMonth(QStringLiteral("202603"));
  // Taken after the whole setup, so that payment, adjustment and month closing don't count as
  // changes made by the refused call.
  const QStringList before = f.states();
  // The blanks are deliberate: if they counted as part of the number, the "posted" row would be
  // told that the voucher does not exist instead of that it was posted.
  const QString refusal = apCancelRefusal(c, QStringLiteral(" T1 "));
  // Needed besides the comparison below, which is skipped for a row without a message; without it
  // a cancellation that went through would pass there.
  QVERIFY2(!refusal.isEmpty(), "not refused");
  if (!message.isEmpty()) QCOMPARE(refusal, message);
  QCOMPARE(f.states(), before);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 9101")).toString(),
           QStringLiteral("T1"));
}

// The voucher is flagged and its change counter raised; only its own
// documents are released; a second call is refused and changes nothing.
void TestAPCancel::procedureCancelsAndReleasesDocuments() {
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603", 0, 0, {}, true);
  f.addVoucher("T2", "202603");
  // Two documents on two vouchers: 9101 must lose its number with T1, while 9102 shows that the
  // release is limited to the cancelled voucher.
  apCancelStamp(c, 9101, QStringLiteral("T1"));
  apCancelStamp(c, 9102, QStringLiteral("T2"));
  c.Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("  T1")});
  // In each entry the fourth part is the change counter and the last the cancelled flag. T1 goes
  // from 1 and 0 to 2 and 1; T2 stays at 1 and 0.
  QCOMPARE(f.states(), (QStringList{"T1|0||2|1", "T2|0||1|0"}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COALESCE(Voucher, '') FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 9101"))
               .toString(),
           QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 9102")).toString(),
           QStringLiteral("T2"));
  QCOMPARE(apCancelRefusal(c, QStringLiteral("T1")), QStringLiteral("Voucher was already cancelled."));
  QCOMPARE(f.states(), (QStringList{"T1|0||2|1", "T2|0||1|0"}));
}

// Two rivals in both orders give four rows. The refusal is matched as a part of the message, so
// "cancelled" is enough for the payment row. Posting a voucher that was cancelled first raises no
// error, it just leaves the voucher unposted.
void TestAPCancel::cancelAgainstPayment_data() {
  QTest::addColumn<QString>("rival");  // "pay" or "post"
  QTest::addColumn<bool>("rivalFirst");
  QTest::addColumn<QString>("refusal");  // what the second one is told ("" for a quiet no-op)
  QTest::newRow("payment first") << "pay" << true << "Check has been prepared for the APVoucher.";
  QTest::newRow("cancellation before payment") << "pay" << false << "cancelled";
  QTest::newRow("posting first") << "post" << true << "Voucher was already posted.";
  QTest::newRow("cancellation before posting") << "post" << false << "";
}

// Cancelling, paying and posting take the voucher's lock: the second waits,
// then judges the voucher as the first left it; a voucher is never both
// cancelled and paid, nor cancelled and posted.
void TestAPCancel::cancelAgainstPayment() {
  QFETCH(QString, rival);
  QFETCH(bool, rivalFirst);
  QFETCH(QString, refusal);
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  // Added before the held transaction begins, so that the check is not part of its uncommitted
  // work and the second connection can use it.
  apCancelPayer(c);
  const bool pay = rival == QLatin1String("pay");
  // Takes the connection as a parameter, because the rival runs on c inside the held transaction
  // when it is first and on the thread's own connection when it is second.
  const auto runRival = [pay](db::Connection& on) {
    if (pay)
      apCancelPay(on, QStringLiteral("T1"));
    else
      payables::postVouchers(on, {QStringLiteral("T1")}, QStringLiteral("E0009"));
  };
  // Whatever runs first does so inside this transaction and keeps the voucher's lock until the
  // commit below.
  db::Transaction held(c);
  if (rivalFirst)
    runRival(c);
  else
    c.Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("T1")});
  QString told;
  // The second action needs its own connection and thread, as it blocks on the lock while this
  // thread goes on to commit. Its refusal is caught inside, since an exception that leaves a
  // thread function ends the program.
  std::thread other([&] {
    auto b = f.db.openAnother();
    try {
      if (rivalFirst)
        b->Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("T1")});
      else
        runRival(*b);
    } catch (const AppError& err) {
      told = err.description();
    }
  });
  // Proves that the second action has reached the lock. Without this wait the commit could come
  // before it starts, and the two would simply run one after the other.
  QVERIFY(test::waitUntilBlocked(f.db));
  // The commit has to come before the join: the thread waits for this lock, so joining first would
  // never return. The join in turn makes it valid to read told.
  held.commit();
  other.join();
  QVERIFY2(refusal.isEmpty() ? told.isEmpty() : told.contains(refusal), qPrintable(told));
  const int cancelled = c.Scalar(QStringLiteral("SELECT Cancelled FROM AP WHERE Voucher = 'T1'")).toInt();
  const int posted = c.Scalar(QStringLiteral("SELECT Posted FROM AP WHERE Voucher = 'T1'")).toInt();
  const int links = c.Scalar(QStringLiteral("SELECT count(*) FROM APCDB WHERE APVoucher = 'T1'")).toInt();
  // Exactly one of the three outcomes holds in each row. With "pay" first, cancelled is 0, links 1
  // and posted 0; with "post" first, 0, 0 and 1; with the cancellation first, 1, 0 and 0 for
  // either rival.
  QCOMPARE(cancelled, rivalFirst ? 0 : 1);
  QCOMPARE(links, pay && rivalFirst ? 1 : 0);
  QCOMPARE(posted, !pay && rivalFirst ? 1 : 0);
}

// Mode 0 opens the dialog for vouchers, mode 1 for credit memos. Most refusals clear the number
// and leave the OK button enabled; a missing "CM" prefix keeps the typed text, and a closed month
// disables the button. The "paid, closed month" row shows that the month is still tested after the
// payment refusal: two messages, field cleared, button disabled.
void TestAPCancel::dialogRefusals_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("okEnabled");
  QTest::addColumn<QString>("left");  // the number field afterwards
  QTest::newRow("missing") << 0 << "T9" << "" << QStringList{"AP Voucher Number does not exist! Please enter another."}
                           << true << "";
  QTest::newRow("apostrophe is data") << 0 << "O'1" << ""
                                      << QStringList{"AP Voucher Number does not exist! Please enter another."} << true
                                      << "";
  QTest::newRow("no CM") << 1 << "T1" << ""
                         << QStringList{"Credit Memo Number must begin with ''CM''."} << true << "T1";
  QTest::newRow("CM missing") << 1 << "CM9" << ""
                              << QStringList{"Credit Memo Number does not exist! Please enter another."} << true << "";
  QTest::newRow("posted") << 0 << "T1" << "posted"
                          << QStringList{"AP Voucher Number was already posted! Please enter another."} << true << "";
  QTest::newRow("cancelled") << 0 << "T1" << "cancelled"
                             << QStringList{"AP Voucher Number was cancelled! Please enter another."} << true << "";
  QTest::newRow("paid") << 0 << "T1" << "paid"
                        << QStringList{"Check has been prepared for the AP Voucher Number. You can no longer cancel it."}
                        << true << "";
  QTest::newRow("paid, closed month")
      << 0 << "T1" << "paid closed"
      << QStringList{"Check has been prepared for the AP Voucher Number. You can no longer cancel it.",
                     "This month is already closed."}
      << false << "";
  QTest::newRow("closed month") << 0 << "T1" << "closed" << QStringList{"This month is already closed."} << false
                                << "T1";
}

// The number is tested as it is left, in the dialog's order of refusals.
void TestAPCancel::dialogRefusals() {
  QFETCH(int, mode);
  QFETCH(QString, typed);
  QFETCH(QString, setup);
  QFETCH(QStringList, messages);
  QFETCH(bool, okEnabled);
  QFETCH(QString, left);
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603", setup == QLatin1String("posted"), setup == QLatin1String("cancelled"));
  // Tested with contains because a setup may name two states, as "paid closed" does; the payment
  // is then made before the month is closed.
  if (setup.contains(QLatin1String("paid"))) {
    apCancelPayer(c);
    apCancelPay(c, QStringLiteral("T1"));
  }
  if (setup.contains(QLatin1String("closed"))) f.closeAPMonth(QStringLiteral("202603"));
  // One OK for each expected message, queued before the dialog opens.
  for (int i = 0; i < messages.size(); ++i) f.prompts.answer(forms::vbOK);
  // Starts as the opposite of the expected value, so the comparison fails if the window script
  // does not run.
  bool ok = !okEnabled;
  QString field;
  f.inWindow([&](QWidget* w) {
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"));
    test::typeInto(number, typed);
    // Enter makes the dialog test the number; the short wait lets pending events run before the
    // button and field are read.
    test::pressEnter(number);
    QTest::qWait(20);
    ok = test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"))->isEnabled();
    field = number->text();
    // cmdOption(1) closes the dialog so that ShowDialog returns. The results are copied into
    // locals before that, while the widgets are certainly there.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  forms::instance<payables::frmAPVCancel>().ShowDialog(mode);
  QCOMPARE(f.prompts.messages(), messages);
  QCOMPARE(ok, okEnabled);
  QCOMPARE(field, left);
  // T1 keeps the flag the setup gave it: 1 only in the "cancelled" row, 0 after all other
  // refusals.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Cancelled FROM AP WHERE Voucher = 'T1'")).toInt(),
           setup == QLatin1String("cancelled") ? 1 : 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// From the AP window's entry: a number with blanks, No asks again, Yes
// cancels, "O&k" is then disabled; the credit-memo entry opens with "CM".
void TestAPCancel::dialogCancelsAfterTheQuestion() {
  ProcessingFixture f;
  // Runs before runBookAction, which opens the dialog by its menu action name rather than through
  // the form class.
  subsystems::register_payables_processing();
  f.addVoucher("T1", "202603");
  // The first click on OK uses up No; the second uses Yes for the question and OK for the success
  // message.
  f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK);
  QString caption, shown;
  bool okAfter = true;
  f.inWindow([&](QWidget* w) {
    caption = w->windowTitle();
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"));
    // Blanks and a small letter together: the payee shown afterwards proves that " t1 " was found
    // as T1.
    test::typeInto(number, QStringLiteral(" t1 "));
    test::pressEnter(number);
    QTest::qWait(20);
    shown = test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text();
    auto* ok = test::find<QPushButton>(w, QStringLiteral("cmdOption(0)"));
    test::click(ok);
    // Works only because No leaves the dialog open and the button enabled.
    test::click(ok);
    okAfter = ok->isEnabled();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInv2"), {}, nullptr));
  QCOMPARE(caption, QStringLiteral("AP Voucher Cancellation"));
  QCOMPARE(shown, QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"));
  QVERIFY(!okAfter);
  QCOMPARE(f.prompts.messages(), (QStringList{"Are you sure you want to cancel the AP Voucher Number?",
                                              "Are you sure you want to cancel the AP Voucher Number?",
                                              "Cancellation Successful!"}));
  // The counter stands at 2, one step above its start at 1, so answering No wrote nothing.
  QCOMPARE(f.states(), QStringList{"T1|0||2|1"});

  QString memo;
  f.inWindow([&](QWidget* w) {
    memo = w->windowTitle() + u'|' + test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"))->text();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuCreditCancel"), {}, nullptr));
  QCOMPARE(memo, QStringLiteral("Credit Memo Cancellation|CM"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// With printed voucher numbers on, "..." shows the picked voucher under its
// printed number (its own number when it has none) and cancels that one,
// also when the number is left again on the way to "O&k".
void TestAPCancel::pickListWithPrintedNumbers() {
  ProcessingFixture f;
  f.setParameter("USEPRINTVOUCHER", "Y");
  f.addVoucher("T1", "202603");
  f.addVoucher("T2", "202603");
  // Only T1 gets a printed number; T2 has no AP2 row and so covers the fallback to its own number.
  f.c().Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher) VALUES ('T1', 'AP-03-001')"));
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  QStringList shown;
  f.inWindow([&](QWidget* w) {
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"));
    // T2 is picked last, so it is the one OK cancels. T1 was shown and then replaced, and must
    // come out unchanged with counter 1 and flag 0.
    for (const char* pick : {"T1", "T2"}) {
      test::Seen seen;
      // The script for the pick list is set before the click that opens the list. It searches by
      // the voucher's own number, although the field then shows the printed one.
      test::plan(seen, [pick](QWidget* list) {
        test::typeInto(test::searchBox(list), QString::fromLatin1(pick));
        test::pressEnter(test::searchBox(list));
      });
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdAPVfind")));
      QTest::qWait(20);
      shown << number->text() + u'|' + test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text();
    }
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  forms::instance<payables::frmAPVCancel>().ShowDialog(0);
  QCOMPARE(shown, (QStringList{"AP-03-001|METRO MEDICAL SUPPLY CORPORATION", "T2|METRO MEDICAL SUPPLY CORPORATION"}));
  QCOMPARE(f.prompts.messages(),
           (QStringList{"Are you sure you want to cancel the AP Voucher Number?", "Cancellation Successful!"}));
  QCOMPARE(f.states(), (QStringList{"T1|0||1|0", "T2|0||2|1"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestAPCancel)
#include "tst_apCancel.moc"
