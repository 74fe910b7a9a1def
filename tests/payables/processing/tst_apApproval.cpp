#include <QtTest>

#include <thread>

#include "LockWait.h"
#include "ProcessingSupport.h"
#include "TestMain.h"
#include "payables/processing/VoucherApproval.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using payables::approveVoucher;
using test::ProcessingFixture;

namespace {
QString apApprovalRefusal(db::Connection& c, const QString& voucher) {
  try {
    approveVoucher(c, voucher, QStringLiteral("E0002"));
  } catch (const AppError& err) {
    return err.description();
  }
  return QString();
}
QString apApprovalStamp(db::Connection& c) {
  auto rs = c.OpenRecordset(QStringLiteral("SELECT ApprovedBy, ApprovedDate, RowVersion FROM AP WHERE Voucher = 'T1'"));
  return rs.Text(0) + u'|' + (rs.IsNull(1) ? QStringLiteral("-") : QStringLiteral("dated")) + u'|' + rs.Text(2);
}
}  // namespace

class TestAPApproval : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void approvalStampsAndRefuses();
  void approvalWaitsForACancellation();
};

// The stamp is the server's time and the user; a posted voucher may be
// approved; a second approval replaces the first; a number with blanks is
// the same voucher; a missing or cancelled one is refused and nothing is
// written; an apostrophe is data.
void TestAPApproval::approvalStampsAndRefuses() {
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603", 1, 0, "E0009");
  f.addVoucher("T2", "202603", 0, 1);
  const QDateTime before = QDateTime::currentDateTime().addSecs(-120);
  approveVoucher(c, QStringLiteral("  T1 "), QStringLiteral("E0009"));
  QCOMPARE(apApprovalStamp(c), QStringLiteral("E0009|dated|2"));
  const QDateTime stamp = c.Scalar(QStringLiteral("SELECT ApprovedDate FROM AP WHERE Voucher = 'T1'")).toDateTime();
  QVERIFY2(stamp >= before && stamp <= QDateTime::currentDateTime().addSecs(120), qPrintable(stamp.toString()));
  approveVoucher(c, QStringLiteral("T1"), QStringLiteral("E0002"));
  QCOMPARE(apApprovalStamp(c), QStringLiteral("E0002|dated|3"));

  QCOMPARE(apApprovalRefusal(c, QStringLiteral("T2")), QStringLiteral("AP Voucher was already cancelled!"));
  QCOMPARE(apApprovalRefusal(c, QStringLiteral("O'1")), QStringLiteral("Voucher No. 'O'1'  is not found on file."));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP WHERE Voucher = 'T2' AND ApprovedDate IS NULL "
                                   "AND RowVersion = 1"))
               .toInt(),
           1);
}

// A voucher cancelled by another user while this approval waits for its
// lock is refused, not approved.
void TestAPApproval::approvalWaitsForACancellation() {
  ProcessingFixture f;
  auto& c = f.c();
  f.addVoucher("T1", "202603");
  db::Transaction held(c);
  c.Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("T1")});
  QString refusal = QStringLiteral("not run");
  std::thread other([&] {
    auto b = f.db.openAnother();
    refusal = apApprovalRefusal(*b, QStringLiteral("T1"));
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(refusal, QStringLiteral("AP Voucher was already cancelled!"));
  QCOMPARE(apApprovalStamp(c), QStringLiteral("|-|2"));
}

ORV_TEST_CLASS(TestAPApproval)
#include "tst_apApproval.moc"
