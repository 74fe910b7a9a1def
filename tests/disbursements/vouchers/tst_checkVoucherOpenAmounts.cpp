// Each check voucher's open amount kept in its header: every writer of its
// lines and payment links keeps it equal to the amount worked out from them,
// and the credits list shows from it what it shows from the lines and links.
#include <QRandomGenerator>
#include <QtTest>

#include "CheckVoucherSupport.h"
#include "TestMain.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;

namespace {

const QString kOpenPeriod = QStringLiteral("202603");

// The credits list's rows, one text a row.
QStringList openCreditsRows(db::Connection& c, const QString& account) {
  QStringList out;
  for (auto rs = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {account}); !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Value(i).toString();
    out << row.join(u'|');
  }
  return out;
}

// Every header's kept amount against the one its lines and links give, and
// the credits list read from the kept amounts against the list worked out.
void requireOpenAmountsKept(db::Connection& c, const QString& step) {
  const QString account = c.Scalar(QStringLiteral("SELECT APOpenAcct FROM SYS WHERE SysID = 1")).toString().trimmed();
  QVERIFY2(!account.isEmpty(), qPrintable(step));
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT CVNo, APOpen FROM CDB ORDER BY CVNo")); !rs.Eof();
       rs.MoveNext()) {
    const QString cv = rs.Text(0).trimmed();
    const bool onAccount = c.Scalar(QStringLiteral("SELECT 1 FROM CDBDT WHERE CVNo = ? AND Code = ?"),
                                    db::Params{cv, account})
                               .isValid();
    const Currency expected = onAccount ? database::cdOpenAmount(c, cv, account) : Currency();
    QVERIFY2(rs.Money(1) == expected, qPrintable(QStringLiteral("%1: %2 kept, %3 worked out (%4)")
                                                     .arg(cv, rs.Money(1).format(QStringLiteral("0.00")),
                                                          expected.format(QStringLiteral("0.00")), step)));
  }
  const QStringList kept = openCreditsRows(c, account);
  QStringList workedOut;
  {
    db::Transaction t(c);
    c.Execute(QStringLiteral("UPDATE SYS SET APOpenAcct = NULL WHERE SysID = 1"));
    workedOut = openCreditsRows(c, account);
    t.rollback();
  }
  QVERIFY2(kept == workedOut, qPrintable(step + QStringLiteral(": ") + kept.join(u';') + QStringLiteral(" / ") +
                                         workedOut.join(u';')));
}

QVariantList openLine(const QString& cv, const QString& code, qint64 debit, qint64 credit, int seq) {
  return {cv,
          QString(),
          QStringLiteral("Line %1").arg(seq),
          QVariant::fromValue(Currency::fromUnits(debit)),
          QVariant::fromValue(Currency::fromUnits(credit)),
          kOpenPeriod,
          seq,
          code,
          QString(),
          QVariant()};
}

}  // namespace

class TestCheckVoucherOpenAmounts : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void randomWritesKeepThem();
};

// 300 random writes through the procedures and the save (lines on the
// payables account and others, links made, refused and removed, vouchers
// saved again, the payables account changed in the settings); after every
// tenth the kept amounts are checked.
void TestCheckVoucherOpenAmounts::randomWritesKeepThem() {
  CheckVoucherFixture f;
  auto& c = f.c();
  QCOMPARE(c.Scalar(QStringLiteral("SELECT APOpenAcct FROM SYS WHERE SysID = 1")).toString().trimmed(),
           QStringLiteral("2010"));
  requireOpenAmountsKept(c, QStringLiteral("demo"));

  QStringList vouchers;
  for (int i = 1; i <= 6; ++i) {
    vouchers << QStringLiteral("OPEN-AP%1").arg(i);
    f.addPayable(vouchers.last(), Currency(1000));
  }
  QStringList cvs;
  for (int i = 1; i <= 5; ++i) {
    cvs << QStringLiteral("OPEN-CV%1").arg(i);
    c.Call(QStringLiteral("sp_Insert_CDB"),
           {QStringLiteral("S0002"), cvs.last(), QDate(2026, 3, 12), QStringLiteral("Open amounts"),
            QVariant::fromValue(Currency(500)), QStringLiteral("METRO"), kOpenPeriod, QStringLiteral("E0002"), 1, 0,
            0});
  }
  // Two saved vouchers, each paying one payable.
  QStringList saved;
  for (int i = 1; i <= 2; ++i) {
    const QString voucher = QStringLiteral("OPEN-PAY%1").arg(i);
    f.addPayable(voucher, Currency(1000));
    saved << disbursements::saveCheckVoucher(c, test::payment(voucher, QStringLiteral("%1").arg(200100 + i))).cvNo;
  }
  requireOpenAmountsKept(c, QStringLiteral("set up"));

  QRandomGenerator random(2802);
  const QStringList codes{QStringLiteral("2010"), QStringLiteral("6150"), QStringLiteral("1021")};
  int seq = 100;
  int refused = 0;
  const auto link = [&] {
    return QVariantList{vouchers[random.bounded(int(vouchers.size()))], cvs[random.bounded(int(cvs.size()))],
                        QVariant::fromValue(Currency::fromUnits(random.bounded(1, 400))), QStringLiteral("2010")};
  };
  for (int step = 1; step <= 300; ++step) {
    const QString cv = cvs[random.bounded(int(cvs.size()))];
    const int op = random.bounded(100);
    try {
      if (op < 20) {
        const bool debit = random.bounded(3) > 0;
        const qint64 amount = random.bounded(1, 700);
        c.Call(QStringLiteral("sp_Insert_CDBDT"),
               openLine(cv, codes[random.bounded(int(codes.size()))], debit ? amount : 0, debit ? 0 : amount, ++seq));
      } else if (op < 35) {
        QList<QVariantList> lines;
        for (int n = random.bounded(1, 4); n > 0; --n)
          lines << openLine(cvs[random.bounded(int(cvs.size()))], codes[random.bounded(int(codes.size()))],
                            random.bounded(0, 500), 0, ++seq);
        c.CallEach(QStringLiteral("sp_Insert_CDBDT"), lines);
      } else if (op < 45) {
        c.Call(QStringLiteral("sp_Init_APCDB"), {cv, QStringLiteral("CD")});
      } else if (op < 65) {
        c.Call(QStringLiteral("sp_Insert_APCDB"), link());
      } else if (op < 85) {
        QList<QVariantList> links;
        for (int n = random.bounded(1, 5); n > 0; --n) links << link();
        c.CallEach(QStringLiteral("sp_Insert_APCDB"), links);
      } else if (op < 95) {
        const QString again = saved[random.bounded(int(saved.size()))];
        const auto loaded = disbursements::loadCheckVoucher(c, again);
        QVERIFY(loaded);
        disbursements::saveCheckVoucher(c, loaded->entry);
      } else {
        // The settings change the payables account and call the refresh
        // by name, as their save does; half the time the refresh comes later.
        const QString account = codes[random.bounded(2)];
        c.Execute(QStringLiteral("UPDATE SYS SET APAcct = ? WHERE SysID = 1"), db::Params{account});
        if (random.bounded(2)) c.Call(QStringLiteral("sp_Refresh_CDOpenAmounts"), {});
      }
    } catch (const AppError& e) {
      QVERIFY2(e.isRefusal(), qPrintable(e.description()));
      ++refused;
    } catch (const disbursements::CheckVoucherRefusal& r) {
      QFAIL(qPrintable(r.text));
    }
    if (step % 10 == 0) {
      requireOpenAmountsKept(c, QStringLiteral("step %1").arg(step));
      if (QTest::currentTestFailed()) return;
    }
  }
  // The walk met refusals (overpaid vouchers) as well as writes.
  QVERIFY(refused > 0);
  QVERIFY(refused < 150);
}

ORV_TEST_CLASS(TestCheckVoucherOpenAmounts)
#include "tst_checkVoucherOpenAmounts.moc"
