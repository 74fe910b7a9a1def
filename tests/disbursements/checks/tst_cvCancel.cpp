#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "AdjustSupport.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "disbursements/checks/Register.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

// Opens "Cancel check voucher", types the number, presses Enter and runs
// the clerk's work; Exit closes the dialog.
void cvCancelWindow(const QString& number, const std::function<void(QWidget*)>& work) {
  test::whenModal([number, work](QWidget* w) {
    auto* box = test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"));
    test::typeInto(box, number);
    test::pressEnter(box);
    QApplication::processEvents();
    work(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  QVERIFY(app::openForm(QStringLiteral("frmCVCancel"), nullptr));
}

QPushButton* okButton(QWidget* w) { return test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")); }

}  // namespace

class TestCVCancel : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_checks();
  }
  void cancelOpensThePaidVouchers();
  void refusals();
  void closedMonthOfACheckCancellation();
};

// The CV, its lines and its check are cancelled; the voucher it paid is
// open again; "&Ok" then waits for another CV (a second click asks
// nothing), the number is refused as cancelled, and the check's number may
// be issued again.
void TestCVCancel::cancelOpensThePaidVouchers() {
  test::ChecksFixture f;
  const QString cv = f.addCheckVoucher(QStringLiteral("V1"), QStringLiteral("104521"));
  QCOMPARE(test::paidOn(f, QStringLiteral("V1")), QStringLiteral("1000.00"));
  const qint64 version = f.c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), {cv}).toLongLong();
  f.prompts.answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbOK);
  QStringList shown;
  cvCancelWindow(cv, [&](QWidget* w) {
    for (const char* box : {"txtChkNo", "txtPayee", "txtAmount"})
      shown << test::find<QLineEdit>(w, QString::fromLatin1(box))->text();
    test::click(okButton(w));
    QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text().isEmpty());
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtAPVoucher"))->text(), cv);
    test::click(okButton(w));
  });
  QCOMPARE(shown, (QStringList{QStringLiteral("104521"), QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"),
                               QStringLiteral("1,232.14")}));
  cvCancelWindow(cv, [](QWidget*) {});
  QCOMPARE(f.prompts.messages(),
           (QStringList{QStringLiteral("Are you sure you want to cancel the Check Voucher?"),
                        QStringLiteral("Cancellation Successful!"),
                        QStringLiteral("CV number was already cancelled! Please enter another.")}));
  QCOMPARE(f.rows(QStringLiteral("SELECT h.Cancelled, h.RowVersion - ?, (SELECT MIN(d.Cancelled) FROM CDBDT d WHERE "
                                 "d.CVNo = h.CVNo), (SELECT MIN(k.Cancelled) FROM CHECKS k WHERE k.CVNo = h.CVNo) "
                                 "FROM CDB h WHERE h.CVNo = ?"),
                  {version, cv}),
           QStringList{QStringLiteral("1|1|1|1")});
  QCOMPARE(test::paidOn(f, QStringLiteral("V1")), QStringLiteral("0.00"));
  f.addCheckVoucher(QStringLiteral("V2"), QStringLiteral("104521"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Refused at the look-up: a missing, posted or undated CV; a closed CD
// month shows the CV with "&Ok" disabled. Refused by the procedure (told,
// nothing changes): a CV whose check was received, whose own credit
// voucher another live CV pays, and a re-run.
void TestCVCancel::refusals() {
  test::ChecksFixture f;
  const QString posted = f.addCheckVoucher(QStringLiteral("V1"), QStringLiteral("104521"));
  f.c().Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = ?"), {posted});
  const QString undated = f.addCheckVoucher(QStringLiteral("V2"), QStringLiteral("104522"));
  f.c().Execute(QStringLiteral("UPDATE CDB SET CVDate = NULL WHERE CVNo = ?"), {undated});
  const QString received = f.addCheckVoucher(QStringLiteral("V3"), QStringLiteral("104523"));
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A', Date_Transfer = ? WHERE CVNo = ?"),
                {QDate(2026, 3, 12), received});
  const QString owner = f.addCheckVoucher(QStringLiteral("V4"), QStringLiteral("104524"));
  const QString payer = f.addCheckVoucher(QStringLiteral("V5"), QStringLiteral("104525"));
  QString credit = owner;
  while (credit.size() > 1 && credit.startsWith(u'0')) credit.remove(0, 1);
  credit += QStringLiteral("CV");
  f.c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) "
                               "VALUES (?, 'CD', 9, ?, ?, '2010')"),
                {payer, credit, db::Params::money(Currency(10))});

  const QString missing = QStringLiteral("CV Number does not exist! Please enter another.");
  for (int i = 0; i < 3; ++i) f.prompts.answer(forms::vbOK);
  for (const QString& number : {QStringLiteral("NOPE"), posted, undated})
    cvCancelWindow(number, [](QWidget* w) {
      QVERIFY(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text().isEmpty());
    });
  for (const QString& number : {received, owner}) {
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);
    cvCancelWindow(number, [](QWidget* w) { test::click(okButton(w)); });
  }
  const QStringList seen = f.prompts.messages();
  QCOMPARE(seen.mid(0, 3), (QStringList{missing, QStringLiteral("CV number was already posted! Please enter another."),
                                        QStringLiteral("CV %1 has no date; it cannot be cancelled.").arg(undated)}));
  QCOMPARE(seen.value(4), QStringLiteral("CV %1 cannot be cancelled: check 104523 is already released, received, "
                                         "cleared or adjusted.")
                              .arg(received));
  QCOMPARE(seen.value(6),
           QStringLiteral("CV %1 cannot be cancelled: its voucher %2 is paid by %3.").arg(owner, credit, payer));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CDB WHERE Cancelled = 1")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Cancelled = 1")), 1);  // the demo's

  // The month closed: shown, "&Ok" disabled; the procedure refuses too.
  f.closeMonth();
  f.prompts.answer(forms::vbOK);
  bool okEnabled = true;
  cvCancelWindow(payer, [&](QWidget* w) { okEnabled = okButton(w)->isEnabled(); });
  QVERIFY(!okEnabled);
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("This month is already closed."));
  try {
    f.c().Call(QStringLiteral("sp_CancelChkVoucher"), {payer});
    QFAIL("a CV of a closed month was cancelled");
  } catch (const AppError& e) {
    QVERIFY(e.isRefusal());
  }
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CDB WHERE Cancelled = 1")), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A spoiled check of a CV whose CD month was closed after the look-up is
// refused by the cancellation itself; the check stays live.
void TestCVCancel::closedMonthOfACheckCancellation() {
  test::ChecksFixture f;
  const QString cv = f.addCheckVoucher(QStringLiteral("V1"), QStringLiteral("104521"));
  const qint64 id = f.c().Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = ?"), {cv}).toLongLong();
  f.closeMonth();
  try {
    f.c().Call(QStringLiteral("sp_CancelCheck"), {QStringLiteral("104521"), cv, QStringLiteral("V1"),
                                                  QStringLiteral("1232.14"), QStringLiteral("E0002"),
                                                  QStringLiteral("Spoiled while printing"), QString::number(id)});
    QFAIL("a check of a closed month was cancelled");
  } catch (const AppError& e) {
    QVERIFY(e.isRefusal());
  }
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Cancelled = 1")), 1);  // the demo's
}

ORV_TEST_CLASS(TestCVCancel)
#include "tst_cvCancel.moc"
