#include <QtTest>

#include <thread>

#include "CheckVoucherSupport.h"
#include "LockWait.h"
#include "TestMain.h"
#include "disbursements/CheckVoucherRelink.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;
using test::money;
using disbursements::CheckVoucherPayment;
using disbursements::CheckVoucherRefusal;
using disbursements::CheckVoucherRelink;

namespace {

// The voucher relinked: CV 000123 to S0002, paying V1 1,000.00 on the trade
// account 2010 and V2 250.00 on the non-trade account 2020, with a line of
// its own on each. V1 owes 1,500.00, V2 500.00, V3 800.00 (trade).
struct RelinkFixture : CheckVoucherFixture {
  QString cv;
  RelinkFixture() {
    addPayable(QStringLiteral("V1"), Currency(1500));
    addPayable(QStringLiteral("V2"), Currency(500));
    addPayable(QStringLiteral("V3"), Currency(800));
    disbursements::CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
    e.typedCVNo = QStringLiteral("000123");
    e.lines[1] = {QStringLiteral("2020"), QString(), QStringLiteral("Accounts payable - non-trade"), Currency(250), {}};
    e.payments << CheckVoucherPayment{QStringLiteral("V2"), Currency(250), QStringLiteral("2020")};
    cv = disbursements::saveCheckVoucher(c(), e).cvNo;
  }
  qint64 version() {
    return c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), db::Params{cv}).toLongLong();
  }
  // "V1=400/2010,V2=250/2020" as the links of a relink at the stored version.
  CheckVoucherRelink relink(const QString& links) {
    CheckVoucherRelink r{cv, version(), {}, {}};
    for (const QString& l : links.split(u',', Qt::SkipEmptyParts)) {
      const QStringList parts = l.split(QRegularExpression(QStringLiteral("[=/]")));
      r.links << CheckVoucherPayment{parts[0], Currency::parse(parts[1]), parts[2]};
    }
    return r;
  }
  // The voucher's links and the registry, as the relink leaves them.
  QStringList rows() {
    return test::queryRows(c(), {"SELECT CVNo, APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = '000123' "
                                 "ORDER BY APVoucher",
                                 "SELECT Voucher, Source, DocNum, VendorID, VoucherDate FROM Vouchers "
                                 "WHERE DocNum = '000123' ORDER BY Voucher"});
  }
};

QString relinkOutcome(db::Connection& c, const CheckVoucherRelink& r) {
  try {
    const auto out = disbursements::relinkCheckVoucher(c, r);
    return out.creditVoucher.isEmpty() ? QStringLiteral("no credit")
                                       : QStringLiteral("credit %1 %2").arg(out.creditVoucher, out.credit.format());
  } catch (const CheckVoucherRefusal& refusal) {
    return refusal.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
}

}  // namespace

class TestCheckVoucherRelink : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void creditNumbers();
  void linksAndCredit_data();
  void linksAndCredit();
  void refusalsChangeNothing_data();
  void refusalsChangeNothing();
  void creditInUseIsRefused();
  void newPayeeAndVersion();
  void relinkAndSaveTakeTurns_data();
  void relinkAndSaveTakeTurns();
};

void TestCheckVoucherRelink::creditNumbers() {
  const struct {
    const char* cv;
    const char* credit;
  } cases[] = {{"000123", "123CV"}, {"A12", "CVA12"}, {"0000", "0CV"}, {" 45 ", "45CV"}, {"12-3", "CV12-3"}};
  for (const auto& k : cases)
    QCOMPARE(disbursements::creditVoucherNumber(QString::fromLatin1(k.cv)), QString::fromLatin1(k.credit));
}

void TestCheckVoucherRelink::linksAndCredit_data() {
  QTest::addColumn<QString>("links");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<QStringList>("rows");
  const QString registry = QStringLiteral("123CV|CD|000123|S0002|2026-03-12");
  QTest::newRow("all cleared: the whole trade net is a credit")
      << "" << "credit 123CV 1000.00" << QStringList{QStringLiteral("000123|123CV|10000000|2010"), registry};
  QTest::newRow("equal: no credit")
      << "V1=1000/2010,V2=250/2020" << "no credit"
      << QStringList{QStringLiteral("000123|V1|10000000|2010"), QStringLiteral("000123|V2|2500000|2020")};
  QTest::newRow("moved to another voucher, part left")
      << "V3=800/2010,V2=250/2020" << "credit 123CV 200.00"
      << QStringList{QStringLiteral("000123|123CV|2000000|2010"), QStringLiteral("000123|V2|2500000|2020"),
                     QStringLiteral("000123|V3|8000000|2010"), registry};
  // The non-trade net left unapplied stays the voucher's open amount.
  QTest::newRow("non-trade cleared: no credit of it")
      << "V1=1000/2010" << "no credit" << QStringList{QStringLiteral("000123|V1|10000000|2010")};
}

// What the voucher then pays, and the credit of what its trade net leaves.
void TestCheckVoucherRelink::linksAndCredit() {
  QFETCH(QString, links);
  QFETCH(QString, outcome);
  QFETCH(QStringList, rows);
  RelinkFixture f;
  const qint64 before = f.version();
  QCOMPARE(relinkOutcome(f.c(), f.relink(links)), outcome);
  QCOMPARE(f.rows(), rows);
  QCOMPARE(f.version(), before + 1);
  // Relinked again as it stands, nothing moves: the stored credit is
  // replaced, not doubled.
  CheckVoucherRelink again = f.relink(QString());
  for (auto rs = f.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? "
                                                    "AND APVoucher <> '123CV'"),
                                     db::Params{f.cv});
       !rs.Eof(); rs.MoveNext())
    again.links << CheckVoucherPayment{rs.Text(0), rs.Money(1), rs.Text(2)};
  QCOMPARE(relinkOutcome(f.c(), again), outcome);
  QCOMPARE(f.rows(), rows);
}

void TestCheckVoucherRelink::refusalsChangeNothing_data() {
  QTest::addColumn<QString>("setup");  // an SQL statement run first, or empty
  QTest::addColumn<QString>("links");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("trade links above the net")
      << "" << "V1=1000/2010,V3=0.01/2010" << "The vouchers take more than this check voucher paid on account 2010.";
  QTest::newRow("non-trade links above the net")
      << "" << "V1=100/2010,V2=250.01/2020" << "The vouchers take more than this check voucher paid on account 2020.";
  QTest::newRow("an account the voucher has no line on")
      << "" << "V3=10/2041" << "The vouchers take more than this check voucher paid on account 2041.";
  QTest::newRow("a voucher overpaid") << "UPDATE AP SET Amount = 7000000 WHERE Voucher = 'V3'"
                                      << "V3=800/2010" << "Voucher «V3» would be overpaid by 100.00.";
  QTest::newRow("posted") << "UPDATE CDB SET Posted = 1" << "V1=1/2010"
                          << "Check voucher 000123 can no longer change: Posted.";
  QTest::newRow("cancelled") << "UPDATE CDB SET Cancelled = 1" << "V1=1/2010"
                             << "Check voucher 000123 can no longer change: Cancelled.";
  QTest::newRow("check voided") << "UPDATE CHECKS SET Date_Adjusted = '2026-03-20'" << "V1=1/2010"
                                << "Check voucher 000123 can no longer change: Check voided or staled.";
  QTest::newRow("month closed") << "INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                   "VALUES ('202603', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"
                                << "V1=1/2010" << "Check voucher 000123 can no longer change: Month closed.";
  QTest::newRow("amount zero") << "UPDATE CDB SET CVAmt = 0" << "V1=1/2010"
                               << "The CV amount must be greater than zero.";
}

// A refused relink leaves the links, the registry and the version as they
// were.
void TestCheckVoucherRelink::refusalsChangeNothing() {
  QFETCH(QString, setup);
  QFETCH(QString, links);
  QFETCH(QString, outcome);
  RelinkFixture f;
  if (!setup.isEmpty()) f.c().Execute(setup);
  const CheckVoucherRelink r = f.relink(links);
  const QStringList before = f.rows();
  QCOMPARE(relinkOutcome(f.c(), r), outcome);
  QCOMPARE(f.rows(), before);
  QCOMPARE(f.version(), r.rowVersion);
}

// Once another live document pays the voucher's credit, the voucher cannot
// be relinked: that document's payment would lose what it paid.
void TestCheckVoucherRelink::creditInUseIsRefused() {
  RelinkFixture f;
  auto& c = f.c();
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=600/2010,V2=250/2020"))), QStringLiteral("credit 123CV 400.00"));
  // A second check voucher applies the credit (the registry voucher owes
  // less than nothing: a negative payment).
  disbursements::CheckVoucherEntry other = test::payment(QStringLiteral("V3"), QStringLiteral("104522"));
  other.typedCVNo = QStringLiteral("000124");
  other.payments[0].amount = Currency(600);
  other.payments << CheckVoucherPayment{QStringLiteral("123CV"), money("-400"), QStringLiteral("2010")};
  const auto saved = disbursements::saveCheckVoucher(c, other);
  const QStringList before = f.rows();
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=1000/2010"))),
           QStringLiteral("CV 000123 cannot be relinked: its voucher 123CV is paid by %1.").arg(saved.cvNo));
  QCOMPARE(f.rows(), before);
  // Cancelled, the other voucher no longer pays it.
  c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = ?"), db::Params{saved.cvNo});
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=1000/2010,V2=250/2020"))), QStringLiteral("no credit"));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE DocNum = '000123'")), 0);
}

// A new payee is written and the credit registered for it; a payee not on
// file is refused.
void TestCheckVoucherRelink::newPayeeAndVersion() {
  RelinkFixture f;
  auto& c = f.c();
  CheckVoucherRelink r = f.relink(QStringLiteral("V2=250/2020"));
  r.newVendorID = QStringLiteral("NOBODY");
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("Payee NOBODY is not on file."));
  const QString other = c.Scalar(QStringLiteral("SELECT min(VendorID) FROM VEND WHERE VendorID <> 'S0002'")).toString();
  r.newVendorID = other;
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("credit 123CV 1000.00"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM CDB WHERE CVNo = ?"), db::Params{f.cv}).toString().trimmed(),
           other);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM Vouchers WHERE Voucher = '123CV'")).toString().trimmed(),
           other);
  // The version it was loaded at is gone.
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("This voucher was changed by another user. Close it and open it again."));
}

void TestCheckVoucherRelink::relinkAndSaveTakeTurns_data() {
  QTest::addColumn<bool>("relinkFirst");
  QTest::newRow("relink first, then the entry's save") << true;
  QTest::newRow("the entry's save first, then the relink") << false;
}

// Another clerk saves the same voucher from the entry window while the
// relink runs: the second waits for the first, then is refused as changed.
void TestCheckVoucherRelink::relinkAndSaveTakeTurns() {
  QFETCH(bool, relinkFirst);
  RelinkFixture f;
  auto& c = f.c();
  const disbursements::CheckVoucherEntry loaded = disbursements::loadCheckVoucher(c, f.cv)->entry;
  const CheckVoucherRelink r = f.relink(QStringLiteral("V1=500/2010"));
  auto save = [&](db::Connection& own) {
    try {
      disbursements::saveCheckVoucher(own, loaded);
      return QStringLiteral("saved");
    } catch (const CheckVoucherRefusal& refusal) {
      return refusal.text;
    }
  };
  db::Transaction held(c);
  const QString first = relinkFirst ? relinkOutcome(c, r) : save(c);
  QString second;
  std::thread other([&] {
    auto b = f.db.openAnother();
    second = relinkFirst ? save(*b) : relinkOutcome(*b, r);
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(first, relinkFirst ? QStringLiteral("credit 123CV 500.00") : QStringLiteral("saved"));
  QCOMPARE(second, QStringLiteral("This voucher was changed by another user. Close it and open it again."));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE APVoucher = '123CV'")), relinkFirst ? 1 : 0);
}

ORV_TEST_CLASS(TestCheckVoucherRelink)
#include "tst_cvRelink.moc"
