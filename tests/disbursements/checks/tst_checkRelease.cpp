/*
 * Drives the check release window with key presses and clicks, then reads CHECKS and CheckOR to
 * see what was written. The ISDIRECTCHECKRELEASE parameter picks the mode: with N a save marks the
 * check's Transfer for the cashier, with Y it writes an official receipt and sets Released. A test
 * builds its fixture, queues answers for the prompts it expects and hands its steps to
 * checkReleaseWindow, which runs them inside the open window. Those steps choose the bank before
 * entering a number, because the look-up stays within one bank. What they read goes into locals
 * captured by reference, mostly compared once the window has closed.
 */
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ChecksSupport.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "bank/CheckClearing.h"
#include "disbursements/checks/Register.h"

using namespace orv;

namespace {

// Opens "&Release check"'s window and runs the clerk's work in it; the
// window is closed with its Close button afterwards.
void checkReleaseWindow(const std::function<void(QWidget*)>& work) {
  // The handler is set up before the window opens, since it has to work while the window is modal.
  // Callers read their captured locals straight after this function, so the work must be done by
  // the time openForm returns.
  test::whenModal([work](QWidget* w) {
    const QPointer<QWidget> alive(w);  // what it presses may close and delete it
    work(w);
    // Work that has already closed the window leaves nothing to press. The pointer is tested first
    // because a deleted widget must not even be asked whether it is visible.
    if (alive && w->isVisible()) test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  // A failed QVERIFY here returns from this helper only; the calling test goes on to its own
  // comparisons.
  QVERIFY(app::openForm(QStringLiteral("frmChkRelease"), nullptr));
}

QLineEdit* releaseBox(QWidget* w, const char* name) { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }

// Chooses the bank through "..." and its pick list.
void chooseReleaseBank(QWidget* w, const char* bank) {
  test::Seen seen;
  // The row to pick is arranged before the button is pressed, because the press opens the list and
  // the code after it runs only when the list is done with.
  test::pickRowWith(seen, QString::fromLatin1(bank));
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
  // The pick list took the activation with it. Without an active window Qt gives no widget the
  // focus, so the later hasFocus checks and the Tab key would fail for a reason that has nothing
  // to do with the form.
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
}

// Types the check number and leaves the box with Enter, which looks it up.
void enterReleaseCheck(QWidget* w, const QString& number) {
  auto* box = releaseBox(w, "txtCheckNum");
  test::typeInto(box, number);
  test::pressEnter(box);
  // Lets events queued by leaving the box run, so that the payee, or the focus put back after a
  // refusal, is in place before the caller looks.
  QApplication::processEvents();
}

// Types the check number and saves (leaving the box looks the check up).
void typeAndSave(QWidget* w, const QString& number) {
  enterReleaseCheck(w, number);
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
}

}  // namespace

// Each test builds its own ChecksFixture and opens the window itself, so a new test should add the
// checks it needs and not count on those of another.
class TestCheckRelease : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before the tests, so the checks subsystem is registered before any of
  // them opens the window by name.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void bankProposesTheLastIssuedNumber();
  void typedNumberReplacesTheProposal_data();
  void typedNumberReplacesTheProposal();
  void handOverMarksOnlyTheCheckShown();
  void directReleaseReplacesTheReceipt();
  void refusedChecks();
  void twoChecksOfOneNumberInOneBank();
  void checkCancelledMeanwhileIsNotReleased();
  void demoCheckIsReleasedThenCleared();
};

// The bank's counter less one, never below 0, in the check number format.
void TestCheckRelease::bankProposesTheLastIssuedNumber() {
  test::ChecksFixture f;
  // Counter 125 proposes 000124, padded to six digits. Counters 0 and 1 both propose 000000: the
  // first would otherwise give -1, the second is the ordinary result of 1 less 1.
  const struct {
    int counter;
    const char* proposed;
  } cases[] = {{0, "000000"}, {1, "000000"}, {125, "000124"}, {104521, "104520"}};
  for (const auto& k : cases) {
    f.c().Execute(QStringLiteral("UPDATE BANK SET CheckNo = ? WHERE BankID = 1"), db::Params{k.counter});
    QString shown;
    // The window is opened afresh for each case, after the counter has been changed, so the
    // proposal comes from the new value.
    checkReleaseWindow([&](QWidget* w) {
      chooseReleaseBank(w, "BDO");
      shown = releaseBox(w, "txtCheckNum")->text();
    });
    QCOMPARE(shown, QString::fromLatin1(k.proposed));
  }
}

// Qt Test finds this by its _data suffix and runs the test once for each row. The value "at once"
// matches neither branch there, so that row types straight after the bank's choice.
void TestCheckRelease::typedNumberReplacesTheProposal_data() {
  QTest::addColumn<QString>("entering");
  QTest::newRow("typed at once") << "at once";
  QTest::newRow("clicked into at once") << "click";
  QTest::newRow("Tab from the bank's button") << "Tab";
}

// The proposal is selected whenever the number's box is entered, by the
// bank's choice, a click or a key: the number typed replaces it (typed
// after it, 104520000555 was "Check is not found on file.").
void TestCheckRelease::typedNumberReplacesTheProposal() {
  QFETCH(QString, entering);
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "Y");
  f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  QString payee;
  checkReleaseWindow([&](QWidget* w) {
    chooseReleaseBank(w, "BDO");
    auto* box = releaseBox(w, "txtCheckNum");
    QCOMPARE(box->text(), QStringLiteral("104520"));
    QVERIFY(box->hasFocus());
    QWidget* top = w->window();
    // The click goes to the top window at the centre of the box, in the window's own coordinates,
    // so Qt itself finds the widget under it.
    const auto clickBox = [&] {
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, box->mapTo(top, box->rect().center()));
    };
    if (entering == QLatin1String("click")) {
      // The box already has the focus here. A click in a focused line edit normally drops its
      // selection, so this row fails unless the form selects the number again.
      clickBox();
    } else if (entering == QLatin1String("Tab")) {
      // The focus is first moved away to the bank's button, and Tab must then lead from it to the
      // number's box.
      test::find<QPushButton>(w, QStringLiteral("cmdCashInBank"))->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(box->hasFocus());
    // The keys are sent as they are, with nothing cleared or selected beforehand, so only the
    // form's own selection can make 000555 replace 104520.
    QTest::keyClicks(box, QStringLiteral("000555"));
    test::pressEnter(box);
    QApplication::processEvents();
    payee = releaseBox(w, "txtPayee")->text();
  });
  // Joining the messages into one text makes a failure show which prompt appeared.
  QCOMPARE(f.prompts.messages().join(u'|'), QString());  // nothing refused
  QVERIFY(!payee.isEmpty());
}

// Hand-over asks first; Yes marks the check of the chosen bank only, No
// writes nothing; both clear the form and keep the bank.
void TestCheckRelease::handOverMarksOnlyTheCheckShown() {
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "N");
  const qint64 bdo = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  const qint64 metro = f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000555"), test::kChecksMetro);
  // The answers are used in order: No to the first save's question, Yes to the second's, then OK
  // to the notice that the check was handed over.
  f.prompts.answer(forms::vbNo).answer(forms::vbYes).answer(forms::vbOK);
  QString banner, bankAfter, payeeAfter, transferAfterNo;
  // Starts as the opposite of the expected value, so the test fails if the work never ran.
  bool frameEnabled = true;
  QString title;
  checkReleaseWindow([&](QWidget* w) {
    banner = test::find<QLabel>(w, QStringLiteral("lblCaption"))->text();
    title = w->window()->windowTitle();
    frameEnabled = test::find<QGroupBox>(w, QStringLiteral("fraRelease"))->isEnabled();
    chooseReleaseBank(w, "BDO");
    typeAndSave(w, QStringLiteral("000555"));
    // Read between the two saves, because the second one sets the mark and would hide a write made
    // after No. COALESCE lets a null Transfer compare as an empty text.
    transferAfterNo = f.text(QStringLiteral("SELECT COALESCE(Transfer, '') FROM CHECKS WHERE CheckID = ?"), {bdo});
    // The number is typed again because the No cleared it; the bank is not chosen again because it
    // was kept.
    typeAndSave(w, QStringLiteral("000555"));
    bankAfter = releaseBox(w, "txtBank")->text();
    payeeAfter = releaseBox(w, "txtPayee")->text();
  });
  QCOMPARE(banner, QStringLiteral("Check Release to Cashier"));
  QCOMPARE(title, banner);
  QVERIFY(!frameEnabled);
  QCOMPARE(transferAfterNo, QString());
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Confirm to transfer the handling of checks to the Cashier"),
                                              QStringLiteral("Confirm to transfer the handling of checks to the Cashier"),
                                              QStringLiteral("Check 000555 handed over to the cashier.")}));
  QCOMPARE(f.prompts.seen().value(1).title, QStringLiteral("Check Register Log Book"));
  QCOMPARE(f.text(QStringLiteral("SELECT Transfer FROM CHECKS WHERE CheckID = ?"), {bdo}), QStringLiteral("A"));
  // Metrobank's check has the same number 000555, so an update by number alone would mark it too
  // and fail here.
  QCOMPARE(f.text(QStringLiteral("SELECT COALESCE(Transfer, '') FROM CHECKS WHERE CheckID = ?"), {metro}), QString());
  QVERIFY(bankAfter.startsWith(QStringLiteral("BDO")));
  QVERIFY(payeeAfter.isEmpty());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A direct release writes one official receipt and Released 1; a second
// save replaces it, and one without a date unreleases the check.
void TestCheckRelease::directReleaseReplacesTheReceipt() {
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "Y");
  const qint64 id = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  // Three voucher lines for one check make the form join them; the box is expected to read "V1,
  // V2, V3".
  f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) VALUES "
                               "('CV-1', 'CD', 1, 'V1', 500, '2010'), ('CV-1', 'CD', 2, 'V2', 500, '2010'), "
                               "('CV-1', 'CD', 3, 'V3', 500, '2010')"));
  // Gives one line for each receipt of the check, ending with its Released flag. A second save
  // that added a receipt instead of replacing it would give two lines, and a check without a
  // receipt gives none.
  const QString receipt = QStringLiteral(
      "SELECT O.CVNo, O.CheckNo, O.BankID, O.ORNo, O.ORDate, O.Receivedby, C.Released FROM CheckOR O "
      "JOIN CHECKS C ON C.CVNo = O.CVNo AND C.CheckNo = O.CheckNo AND C.BankID = O.BankID WHERE C.CheckID = ?");
  QStringList first, second;
  QString banner, title, vouchers, shownOR;
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  checkReleaseWindow([&](QWidget* w) {
    banner = test::find<QLabel>(w, QStringLiteral("lblCaption"))->text();
    title = w->window()->windowTitle();
    chooseReleaseBank(w, "BDO");
    enterReleaseCheck(w, QStringLiteral("000555"));
    test::typeInto(releaseBox(w, "txtORNo"), QStringLiteral("OR-1"));
    vouchers = releaseBox(w, "txtAPVNo")->text();
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkORDate")));
    // Typed in small letters and with an apostrophe: the name must come back in capitals, and the
    // quote must survive being written to the database.
    test::typeInto(releaseBox(w, "txtReceivedby"), QStringLiteral("juan o'neil"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
    // Read while the window is still open, since the second save overwrites this receipt.
    first = f.rows(receipt, {id});
    // The look-up brings the saved receipt back, with its receiver and its ticked date. That is
    // why one click on the date box below unticks it, and why the receiver is not typed again.
    enterReleaseCheck(w, QStringLiteral("000555"));
    test::typeInto(releaseBox(w, "txtORNo"), QStringLiteral("OR-2"));
    shownOR = releaseBox(w, "txtReceivedby")->text();
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkORDate")));  // unticked again
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
    second = f.rows(receipt, {id});
  });
  QCOMPARE(banner, QStringLiteral("Check Release"));
  QCOMPARE(title, banner);  // the title follows the mode
  QCOMPARE(vouchers, QStringLiteral("V1, V2, V3"));
  QCOMPARE(first, QStringList{QStringLiteral("CV-1|000555|1|OR-1|2026-03-12|JUAN O'NEIL|1")});
  QCOMPARE(shownOR, QStringLiteral("JUAN O'NEIL"));
  // Without a date the receipt stays, now as OR-2 with an empty ORDate, while Released goes back
  // from 1 to 0.
  QCOMPARE(second, QStringList{QStringLiteral("CV-1|000555|1|OR-2||JUAN O'NEIL|0")});
  QCOMPARE(f.prompts.messages(), QStringList(2, QStringLiteral("Release of check 000555 saved.")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Not on file, cancelled, voided or staled: the message, and the focus
// stays in the number's box; nothing is shown or written.
void TestCheckRelease::refusedChecks() {
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "Y");
  // One check for each refusal: 000555 is cancelled, 000556 was adjusted by JV-0001, and 000557
  // exists only in Metrobank while BDO is the bank chosen.
  f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO, true);
  f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000556"), test::kChecksBDO, false, QStringLiteral("JV-0001"));
  f.addCheck(QStringLiteral("CV-3"), QStringLiteral("000557"), test::kChecksMetro);
  for (int i = 0; i < 3; ++i) f.prompts.answer(forms::vbOK);
  checkReleaseWindow([&](QWidget* w) {
    chooseReleaseBank(w, "BDO");
    for (const char* number : {"000555", "000556", "000557"}) {
      enterReleaseCheck(w, QString::fromLatin1(number));
      QVERIFY(releaseBox(w, "txtCheckNum")->hasFocus());
      QVERIFY(releaseBox(w, "txtPayee")->text().isEmpty());
    }
    // Just three messages are expected in all, so neither this button nor the Close that follows
    // may look the refused number up again.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdIgnore")));
  });
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Check number was already cancelled! Please enter another."),
                                              QStringLiteral("Check 000556 was already adjusted by JV-0001."),
                                              QStringLiteral("Check is not found on file.")}));
  // The counts name the test's own vouchers because the database also holds the demo's checks.
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CheckOR WHERE CVNo IN ('CV-1', 'CV-2', 'CV-3')")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Released <> 0 AND CVNo IN ('CV-1', 'CV-2', 'CV-3')")), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A cancelled check and its later reissue share a number: the pick list
// tells them apart, and the release reaches the live one by its CheckID.
void TestCheckRelease::twoChecksOfOneNumberInOneBank() {
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "N");
  const qint64 old = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO, true);
  const qint64 live = f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000555"), test::kChecksBDO);
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::Seen seen;
  checkReleaseWindow([&](QWidget* w) {
    chooseReleaseBank(w, "BDO");
    // Arranged only after the bank has been chosen, as that step uses a pick list of its own. This
    // one opens when Enter looks up 000555.
    test::pickRowWith(seen, QStringLiteral("CV-2"));
    typeAndSave(w, QStringLiteral("000555"));
  });
  // Both checks are listed, the cancelled one included, so the clerk has to choose between them.
  QCOMPARE(seen.total, QStringLiteral("2"));
  QCOMPARE(f.text(QStringLiteral("SELECT Transfer FROM CHECKS WHERE CheckID = ?"), {live}), QStringLiteral("A"));
  QCOMPARE(f.text(QStringLiteral("SELECT COALESCE(Transfer, '') FROM CHECKS WHERE CheckID = ?"), {old}), QString());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Another user cancels the check between the look-up and Save: the save
// refuses it and writes nothing.
void TestCheckRelease::checkCancelledMeanwhileIsNotReleased() {
  test::ChecksFixture f;
  f.setParameter("ISDIRECTCHECKRELEASE", "Y");
  const qint64 id = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000555"), test::kChecksBDO);
  f.prompts.answer(forms::vbOK);
  checkReleaseWindow([&](QWidget* w) {
    chooseReleaseBank(w, "BDO");
    enterReleaseCheck(w, QStringLiteral("000555"));
    test::typeInto(releaseBox(w, "txtORNo"), QStringLiteral("OR-1"));
    // The second connection stands for the other user. Its update runs on the window's own thread,
    // so a look-up that kept the row locked would leave the test waiting on itself.
    auto other = f.db.openAnother();
    other->Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CheckID = ?"), db::Params{id});
    // The form still shows the check as it was when looked up, so the save has to read its state
    // again to refuse it.
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Check number was already cancelled! Please enter another.")});
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CheckOR WHERE CVNo = 'CV-1'")), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The demo as shipped releases checks to the payee: the check handed over
// to the cashier (104401) is released against its official receipt, and the
// bank may then clear it.
void TestCheckRelease::demoCheckIsReleasedThenCleared() {
  // ISDIRECTCHECKRELEASE is not set here, so the banner and the enabled frame show the mode the
  // demo data comes with.
  test::ChecksFixture f;
  const qint64 id = f.c().Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CheckNo = '104401' AND BankID = 1"))
                        .toLongLong();
  // Stops at once if the demo data lacks this check, before the window is opened for it.
  QVERIFY(id > 0);
  f.prompts.answer(forms::vbOK);
  QString banner;
  bool frameEnabled = false;
  QString title;
  checkReleaseWindow([&](QWidget* w) {
    banner = test::find<QLabel>(w, QStringLiteral("lblCaption"))->text();
    title = w->window()->windowTitle();
    frameEnabled = test::find<QGroupBox>(w, QStringLiteral("fraRelease"))->isEnabled();
    chooseReleaseBank(w, "BDO");
    enterReleaseCheck(w, QStringLiteral("104401"));
    test::typeInto(releaseBox(w, "txtORNo"), QStringLiteral("OR-77001"));
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkORDate")));
    test::typeInto(releaseBox(w, "txtReceivedby"), QStringLiteral("rizal clerk"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdSave")));
  });
  QCOMPARE(banner, QStringLiteral("Check Release"));
  QVERIFY(frameEnabled);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Release of check 104401 saved.")});
  QCOMPARE(f.text(QStringLiteral("SELECT Released FROM CHECKS WHERE CheckID = ?"), {id}), QStringLiteral("1"));
  // The clearing day is counted from the check's own date, so a check dated the 10th is cleared on
  // the 13th and the test holds if the demo's dates change.
  const QDate clearedOn = f.c().Scalar(QStringLiteral("SELECT ChkDate FROM CHECKS WHERE CheckID = ?"), {id}).toDate().addDays(3);
  bank::clearCheck(f.c(), id, clearedOn, QVariant());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CheckID = ?"), {id}).toDate(), clearedOn);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCheckRelease)
#include "tst_checkRelease.moc"
