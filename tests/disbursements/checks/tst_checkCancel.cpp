#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    work(w);
    if (w->isVisible()) test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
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

// Posted and cancelled checks are refused at the look-up (posted first); a
// check the cashier already received by the cancellation itself; No
// cancels nothing. Nothing changes in each case.
void TestCheckCancel::refusals() {
  test::ChecksFixture f;
  const qint64 posted = f.addCheck(QStringLiteral("CV-1"), QStringLiteral("000711"), test::kChecksBDO);
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Posted = 1, Cancelled = 1 WHERE CheckID = ?"), db::Params{posted});
  f.addCheck(QStringLiteral("CV-2"), QStringLiteral("000712"), test::kChecksBDO, true);
  const qint64 received = f.addCheck(QStringLiteral("CV-3"), QStringLiteral("000713"), test::kChecksBDO);
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A', Date_Transfer = ? WHERE CheckID = ?"),
                db::Params{QDate(2026, 3, 11), received});
  f.addCheck(QStringLiteral("CV-4"), QStringLiteral("000714"), test::kChecksBDO);
  const QString reason = QStringLiteral("Spoiled while printing");

  f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbNo);
  for (const char* number : {"000711", "000712"})
    checkCancelWindow(QString::fromLatin1(number), [](QWidget* w) {
      QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text().isEmpty());
    });
  checkCancelWindow(QStringLiteral("000713"), [&](QWidget* w) { cancelWithReason(w, reason); });
  checkCancelWindow(QStringLiteral("000714"), [&](QWidget* w) { cancelWithReason(w, reason); });
  const QStringList seen = f.prompts.messages();
  QCOMPARE(seen.value(0), QStringLiteral("The check number was already posted. Please enter another."));
  QCOMPARE(seen.value(1), QStringLiteral("The check number was already canceled. Please enter another."));
  QCOMPARE(seen.value(3), QStringLiteral("Check 000713 is already released, received, cleared or adjusted; void it instead."));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Cancelled = 1 AND CVNo IN ('CV-3', 'CV-4')")), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestCheckCancel)
#include "tst_checkCancel.moc"
