#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "ChecksSupport.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "disbursements/checks/Register.h"

using namespace orv;

namespace {

// Opens "Cancel c&heck", looks the number up (Enter) and runs the clerk's
// work; the dialog closes itself after the question, or with Close.
void checkCancelWindow(const QString& number, const std::function<void(QWidget*)>& work) {
  test::whenModal([number, work](QWidget* w) {
    auto* box = test::find<QLineEdit>(w, QStringLiteral("txtCheckNum"));
    test::typeInto(box, number);
    test::pressEnter(box);
    QApplication::processEvents();
    const QPointer<QWidget> window(w);  // the cancellation may close and delete it
    work(w);
    if (window && window->isVisible()) test::click(test::find<QPushButton>(window, QStringLiteral("cmdOption(1)")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmChkCancel"), nullptr));
}

void cancelWithReason(QWidget* w, const QString& reason) {
  auto* box = test::find<QPlainTextEdit>(w, QStringLiteral("txtReason"));
  box->setPlainText(reason);
  test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
}

}  // namespace

class TestCheckCancel : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void reasonThenCancel();
  void refusals();
};

// A reason needs five characters besides blanks and line breaks; the one
// sent keeps its line breaks. The check is cancelled with the user and the
// reason, and its number may then be issued again.
void TestCheckCancel::reasonThenCancel() {
  test::ChecksFixture f;
  const qint64 id = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000701"), test::kChecksBDO);
  f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) VALUES "
                               "('CV-1', 'CD', 1, 'V1', ?, '2010'), ('CV-1', 'CD', 2, 'V2', ?, '2010')"),
                db::Params{db::Params::money(Currency(1000)), db::Params::money(Currency(500))});
  const QString refusal = QStringLiteral("Please input a valid reason for canceling the check.");
  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK);
  QString vouchers;
  checkCancelWindow(QStringLiteral("000701"), [&](QWidget* w) {
    vouchers = test::find<QLineEdit>(w, QStringLiteral("txtAPVNo"))->text();
    cancelWithReason(w, QStringLiteral("ab\ncd"));
    cancelWithReason(w, QStringLiteral(" \r\nabcd\n "));
    cancelWithReason(w, QStringLiteral("O'\nNeil"));
  });
  QCOMPARE(vouchers, QStringLiteral("V1; V2"));
  QCOMPARE(f.prompts.messages(), (QStringList{refusal, refusal, QStringLiteral("Are you sure you want to cancel the check?"),
                                              QStringLiteral("Cancellation is successful.")}));
  QCOMPARE(f.rows(QStringLiteral("SELECT Cancelled, CancelledBy, CancelReason FROM CHECKS WHERE CheckID = ?"), {id}),
           QStringList{QStringLiteral("1|E0002|O'\nNeil")});
  // The cancelled check's number may be issued again.
  f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000701"), test::kChecksBDO);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A check that may not be cancelled is refused at the look-up, before any
// reason is asked, each state named (an adjusting JV batch by its printed
// number); a check handed over after its look-up is refused by the save;
// No cancels nothing. Nothing changes in each case.
void TestCheckCancel::refusals() {
  test::ChecksFixture f;
  struct Case {
    const char* number;
    const char* state;  // SQL on CHECKS for the check (CheckID = ?), or a CV posting
    const char* message;
  };
  const Case cases[] = {
      {"000711", "UPDATE CHECKS SET Posted = 1, Cancelled = 1 WHERE CheckID = ?",
       "The check number was already posted. Please enter another."},
      {"000712", "UPDATE CHECKS SET Cancelled = 1 WHERE CheckID = ?",
       "The check number was already canceled. Please enter another."},
      {"000713", "UPDATE CHECKS SET Transfer = 'A', Date_Transfer = '2026-03-11' WHERE CheckID = ?",
       "Check 000713 is already received by the cashier; void it instead."},
      {"000715", "UPDATE CHECKS SET Transfer = 'A' WHERE CheckID = ?",
       "Check 000715 is already handed over to the cashier; void it instead."},
      {"000716", "UPDATE CHECKS SET Released = 1 WHERE CheckID = ?",
       "Check 000716 is already released; void it instead."},
      {"000717", "UPDATE CHECKS SET Date_Cleared = '2026-03-20' WHERE CheckID = ?",
       "Check 000717 is already cleared; void it instead."},
      {"000718", "UPDATE CHECKS SET Batch = 'B-77', AdjustBook = 'JV', Date_Adjusted = '2026-03-12' WHERE CheckID = ?",
       "Check 000718 is already voided or staled by JV-2026-03-0009; void it instead."},
      {"000719", "UPDATE CDB SET Posted = 1 WHERE CVNo = (SELECT CVNo FROM CHECKS WHERE CheckID = ?)",
       "The check number was already posted. Please enter another."},
  };
  f.c().Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, Division) VALUES ('B-77', 'JV-2026-03-0009', '')"));
  int n = 0;
  for (const Case& k : cases) {
    const QString cv = QStringLiteral("CV-R%1").arg(++n);
    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, Posted, Period) VALUES (?, 0, '202603')"), db::Params{cv});
    const qint64 id = f.addCheck(cv, QString::fromLatin1(k.number), test::kChecksBDO);
    f.c().Execute(QString::fromLatin1(k.state), db::Params{id});
  }
  const qint64 late = f.addCheck(QStringLiteral("CV-3"), QStringLiteral("000720"), test::kChecksBDO);
  f.addCheck(QStringLiteral("CV-4"), QStringLiteral("000714"), test::kChecksBDO);
  const QString reason = QStringLiteral("Spoiled while printing");

  QStringList expected;
  for (const Case& k : cases) {
    f.prompts.answer(forms::vbOK);
    expected << QString::fromLatin1(k.message);
    checkCancelWindow(QString::fromLatin1(k.number), [&](QWidget* w) {
      QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text().isEmpty());
      QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtCVNO"))->text().isEmpty());
    });
  }
  f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbNo);
  checkCancelWindow(QStringLiteral("000720"), [&](QWidget* w) {
    f.c().Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A' WHERE CheckID = ?"), db::Params{late});
    cancelWithReason(w, reason);
  });
  checkCancelWindow(QStringLiteral("000714"), [&](QWidget* w) { cancelWithReason(w, reason); });
  expected << QStringLiteral("Are you sure you want to cancel the check?")
           << QStringLiteral("Check 000720 is already handed over to the cashier; void it instead.")
           << QStringLiteral("Are you sure you want to cancel the check?");
  QCOMPARE(f.prompts.messages(), expected);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Cancelled = 1 AND CheckNo IN ('000713', '000714', "
                                   "'000715', '000716', '000717', '000718', '000719', '000720')")),
           0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCheckCancel)
#include "tst_checkCancel.moc"
