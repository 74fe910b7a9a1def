// The check voucher's line writers called many to a statement: the same
// rows and refusals as call by call, and a save whose statements do not
// grow with its lines.
#include <QtTest>
#include <functional>

#include "CheckVoucherSupport.h"
#include "TestMain.h"
#include "database/ProcedureSupport.h"
#include "disbursements/data/DisbursementsData.h"
#include "payables/data/VoucherWriting.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;

namespace {

const QString kCallsCV = QStringLiteral("CALLS-CV");

// The rows a query reads, one text a row.
QStringList cvCallsRowsOf(db::Connection& c, const QString& sql, const db::Params& params) {
  QStringList out;
  for (auto rs = c.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Value(i).toString();
    out << row.join(u'|');
  }
  return out;
}

// The journal lines a check voucher holds.
QStringList cvCallsRows(db::Connection& c) {
  return cvCallsRowsOf(c,
                       QStringLiteral("SELECT SeqNo, Code, Dept, Description, Debit, Credit, Period, Posted, "
                                      "Cancelled, Taxable FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo"),
                       db::Params{kCallsCV});
}

// What calls of a procedure did inside a transaction that is then rolled
// back: the refusal's source and text, or what `read` then finds. The calls
// go one by one, or to the many-row form.
QStringList cvCallsRun(db::Connection& c, const QString& name, const QList<QVariantList>& calls, bool many,
                       const std::function<QStringList()>& read) {
  db::Transaction t(c);
  QStringList out;
  try {
    if (many) {
      c.CallEach(name, calls);
    } else {
      for (const QVariantList& args : calls) c.Call(name, args);
    }
    out = read();
  } catch (const AppError& e) {
    out << e.source() << e.description();
  }
  t.rollback();
  return out;
}

// The journal lines the calls write, replacing the voucher's.
QStringList cvCallsOutcome(db::Connection& c, const QList<QVariantList>& calls, bool many) {
  db::Transaction t(c);
  c.Execute(QStringLiteral("DELETE FROM CDBDT WHERE CVNo = ?"), db::Params{kCallsCV});
  const QStringList out = cvCallsRun(c, QStringLiteral("sp_Insert_CDBDT"), calls, many, [&] { return cvCallsRows(c); });
  t.rollback();
  return out;
}

QVariantList cvCallsLine(const QString& code, int debit, int seq, const QString& dept = QString(),
                         const QVariant& taxable = QVariant()) {
  return {kCallsCV, QString(), QStringLiteral("Line %1").arg(seq), QVariant::fromValue(Currency(debit)),
          QVariant::fromValue(Currency()), QStringLiteral("202603"), seq, code, dept, taxable};
}

const QString kLinksCV = QStringLiteral("LINKS-CV");
const QString kLinksPostedCV = QStringLiteral("LINKS-POSTED");

// The links of the two documents after sp_Insert_APCDB calls.
QStringList cvLinksOutcome(db::Connection& c, const QList<QVariantList>& calls, bool many) {
  return cvCallsRun(c, QStringLiteral("sp_Insert_APCDB"), calls, many, [&] {
    return cvCallsRowsOf(c,
                         QStringLiteral("SELECT CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo FROM APCDB "
                                        "WHERE CVNo IN (?, ?) ORDER BY CVNo, APVoucher, Amount"),
                         db::Params{kLinksCV, kLinksPostedCV});
  });
}

QVariantList cvLink(const QString& voucher, const char* amount, const QString& cv = kLinksCV) {
  return {voucher, cv, QVariant::fromValue(test::money(amount)), QStringLiteral("2010")};
}

}  // namespace

class TestCheckVoucherCalls : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void manyRowsAsCallByCall_data();
  void manyRowsAsCallByCall();
  void paymentLinksAsCallByCall_data();
  void paymentLinksAsCallByCall();
  void saveInFewStatements();
};

void TestCheckVoucherCalls::manyRowsAsCallByCall_data() {
  QTest::addColumn<QList<QVariantList>>("calls");
  QTest::addColumn<QString>("refusal");  // "" when the calls are accepted
  QList<QVariantList> lines;
  for (int i = 1; i <= 230; ++i)
    lines << cvCallsLine(i % 3 ? QStringLiteral("6150") : QStringLiteral("2010"), i, i,
                         i % 2 ? QStringLiteral("ADM") : QString(), i % 5 ? QVariant() : QVariant(QStringLiteral("Y")));
  QTest::newRow("230 lines") << lines << "";
  QList<QVariantList> bad = lines.mid(0, 7);
  bad[2] = cvCallsLine(QStringLiteral("9901"), 10, 3);
  bad[5] = cvCallsLine(QStringLiteral("9902"), 10, 6);
  QTest::newRow("unknown accounts on the 3rd and 6th")
      << bad << QStringLiteral("Account %1 does not exist.").arg(database::quoted(QStringLiteral("9901")));
  bad[2] = cvCallsLine(QString(), 10, 3);
  QTest::newRow("an amount without an account on the 3rd")
      << bad << QStringLiteral("A line of check voucher %1 has an amount but no account.").arg(database::quoted(kCallsCV));
  bad = lines.mid(0, 4);
  bad[1][5] = QStringLiteral("202602");
  QTest::newRow("the 2nd line in a closed month")
      << bad << QStringLiteral("The CD book is closed for");
  bad = lines.mid(0, 4);
  bad[3][0] = QStringLiteral("NO-SUCH-CV");
  QTest::newRow("the 4th line of a voucher without a header")
      << bad << QStringLiteral("Check voucher %1 has no header.").arg(database::quoted(QStringLiteral("NO-SUCH-CV")));
}

// The many-row form writes what the calls one by one write, and refuses as
// the first refusing call does, naming its line; both outside and inside
// the save's check of the voucher.
void TestCheckVoucherCalls::manyRowsAsCallByCall() {
  QFETCH(QList<QVariantList>, calls);
  QFETCH(QString, refusal);
  CheckVoucherFixture f;
  auto& c = f.c();
  QVERIFY(db::ProcedureRegistry::findManyRows(QStringLiteral("sp_Insert_CDBDT")));
  QCOMPARE(db::ProcedureRegistry::atomicity(QStringLiteral("sp_Insert_CDBDT")),
           db::CallAtomicity::RefusesBeforeWriting);
  f.closeMonth("202602");
  c.Call(QStringLiteral("sp_Insert_CDB"),
         {QStringLiteral("S0002"), kCallsCV, QDate(2026, 3, 12), QStringLiteral("Calls"),
          QVariant::fromValue(Currency(500)), QStringLiteral("METRO"), QStringLiteral("202603"),
          QStringLiteral("E0002"), 1, 0, 0});
  const QStringList one = cvCallsOutcome(c, calls, false);
  const QStringList many = cvCallsOutcome(c, calls, true);
  QCOMPARE(many, one);
  if (refusal.isEmpty()) {
    QCOMPARE(many.size(), calls.size());
  } else {
    QCOMPARE(many.size(), 2);
    QCOMPARE(many[0], AppError::location(QStringLiteral("database"), QStringLiteral("sp_Insert_CDBDT")));
    QVERIFY2(many[1].contains(refusal), qPrintable(many[1]));
  }
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDBDT WHERE CVNo = ?"), db::Params{kCallsCV}), 0);

  // Inside the save's check of the voucher (its month and header checked
  // once), the same again.
  const auto inside = [&](bool manyRows) {
    db::Transaction t(c);
    const database::VoucherWriting writing(c, kCallsCV, QStringLiteral("202603"), database::VoucherBook::CD);
    const QStringList out = cvCallsOutcome(c, calls, manyRows);
    t.rollback();
    return out;
  };
  QCOMPARE(inside(true), one);
  QCOMPARE(inside(false), one);
}

// Vouchers LINK-1 .. LINK-60 of 100.00; LINK-BIG of 1,000.00, of which
// another check voucher pays 400.00 and this one has 300.00 stored (so
// 300.00 is left); LINK-X cancelled; LINKS-POSTED a posted check voucher.
void TestCheckVoucherCalls::paymentLinksAsCallByCall_data() {
  QTest::addColumn<QList<QVariantList>>("calls");
  QTest::addColumn<QString>("refusal");  // "" when the calls are accepted
  QList<QVariantList> all;
  for (int i = 1; i <= 60; ++i) all << cvLink(QStringLiteral("LINK-%1").arg(i), "100");
  all << cvLink(QStringLiteral("LINK-BIG"), "150") << cvLink(QStringLiteral("link-big"), "150")
      << cvLink(QStringLiteral("LINK-1"), "0") << cvLink(kLinksCV, "75.5");
  QTest::newRow("60 paid in full, one in two parts, a zero, its own") << all << "";
  const auto overpaid = [](const char* voucher, const char* by) {
    return QStringLiteral("Voucher %1 would be overpaid by %2.").arg(database::quoted(QString::fromLatin1(voucher)),
                                                                     QString::fromLatin1(by));
  };
  QTest::newRow("3rd overpays what the 2nd paid in part")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "50"), cvLink(QStringLiteral("LINK-BIG"), "200"),
                             cvLink(QStringLiteral("link-big"), "101"), cvLink(QStringLiteral("LINK-X"), "1")}
      << overpaid("link-big", "1.00");
  QTest::newRow("cancelled 2nd before an unknown 4th")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "50"), cvLink(QStringLiteral("LINK-X"), "1"),
                             cvLink(QStringLiteral("LINK-2"), "5"), cvLink(QStringLiteral("NO-SUCH"), "1")}
      << QStringLiteral("Voucher %1 is cancelled.").arg(database::quoted(QStringLiteral("LINK-X")));
  QTest::newRow("unknown 2nd")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "50"), cvLink(QStringLiteral("NO-SUCH"), "1")}
      << QStringLiteral("Voucher %1 is not on file.").arg(database::quoted(QStringLiteral("NO-SUCH")));
  QTest::newRow("no voucher on the 2nd before an overpayment")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "100"), cvLink(QString(), "1"),
                             cvLink(QStringLiteral("LINK-1"), "1")}
      << QStringLiteral("The voucher paid is required.");
  QTest::newRow("an overpayment before a posted document")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "100"), cvLink(QStringLiteral("LINK-1"), "0.01"),
                             cvLink(QStringLiteral("LINK-2"), "1", kLinksPostedCV)}
      << overpaid("LINK-1", "0.01");
  QTest::newRow("a posted document before an overpayment")
      << QList<QVariantList>{cvLink(QStringLiteral("LINK-1"), "100"),
                             cvLink(QStringLiteral("LINK-2"), "1", kLinksPostedCV),
                             cvLink(QStringLiteral("LINK-1"), "0.01")}
      << QStringLiteral("Document CD %1 is posted.").arg(database::quoted(kLinksPostedCV));
}

// The many-row form of the payment links writes what the calls one by one
// write and refuses as the first refusing call does, naming its voucher.
void TestCheckVoucherCalls::paymentLinksAsCallByCall() {
  QFETCH(QList<QVariantList>, calls);
  QFETCH(QString, refusal);
  CheckVoucherFixture f;
  auto& c = f.c();
  QVERIFY(db::ProcedureRegistry::findManyRows(QStringLiteral("sp_Insert_APCDB")));
  for (int i = 1; i <= 60; ++i) f.addPayable(QStringLiteral("LINK-%1").arg(i), Currency(100));
  f.addPayable(QStringLiteral("LINK-BIG"), Currency(1000));
  f.addPayable(QStringLiteral("LINK-X"), Currency(100));
  c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'LINK-X'"));
  for (const QString& cv : {kLinksCV, kLinksPostedCV, QStringLiteral("LINKS-OTHER")})
    c.Call(QStringLiteral("sp_Insert_CDB"),
           {QStringLiteral("S0002"), cv, QDate(2026, 3, 12), QStringLiteral("Links"),
            QVariant::fromValue(Currency(500)), QStringLiteral("METRO"), QStringLiteral("202603"),
            QStringLiteral("E0002"), 1, 0, 0});
  c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = ?"), db::Params{kLinksPostedCV});
  const QString link = QStringLiteral(
      "INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES (?, 'CD', 'LINK-BIG', ?, '2010', 0)");
  c.Execute(link, db::Params{QStringLiteral("LINKS-OTHER"), db::Params::money(Currency(400))});
  c.Execute(link, db::Params{kLinksCV, db::Params::money(Currency(300))});

  const QStringList one = cvLinksOutcome(c, calls, false);
  const QStringList many = cvLinksOutcome(c, calls, true);
  QCOMPARE(many, one);
  if (refusal.isEmpty()) {
    QCOMPARE(many.size(), calls.size());  // less the zero, plus the stored one
  } else {
    QCOMPARE(many.size(), 2);
    QCOMPARE(many[0], AppError::location(QStringLiteral("database"), QStringLiteral("sp_Insert_APCDB")));
    QCOMPARE(many[1], refusal);
  }
}

// A check voucher paying 50 vouchers with 150 expense lines and two
// withholding rows is saved in a few dozen statements on either engine, not
// a few per line or payment; the lines, links and rows are all there.
void TestCheckVoucherCalls::saveInFewStatements() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("CALLS-1"), Currency(1000));
  f.addPayable(QStringLiteral("CALLS-2"), Currency(1000));
  disbursements::CheckVoucherEntry e = test::payment(QStringLiteral("CALLS-1"));
  e.payments << disbursements::CheckVoucherPayment{QStringLiteral("CALLS-2"), Currency(1000), QStringLiteral("2010")};
  const disbursements::CheckVoucherLine bankLine = e.lines.takeLast();
  disbursements::CheckVoucherLine taxLine = e.lines.takeLast();
  e.lines.removeLast();  // the security services
  e.lines << disbursements::CheckVoucherLine{QStringLiteral("2010"), QString(), QStringLiteral("CALLS-2"),
                                             Currency(1000), {}};
  for (int i = 3; i <= 50; ++i) {
    f.addPayable(QStringLiteral("CALLS-%1").arg(i), Currency(1));
    e.payments << disbursements::CheckVoucherPayment{QStringLiteral("CALLS-%1").arg(i), Currency(1),
                                                     QStringLiteral("2010")};
  }
  e.lines << disbursements::CheckVoucherLine{QStringLiteral("2010"), QString(), QStringLiteral("CALLS-3 to 50"),
                                             Currency(48), {}};
  for (int i = 0; i < 150; ++i)
    e.lines << disbursements::CheckVoucherLine{QStringLiteral("6150"), QStringLiteral("ADM"),
                                               QStringLiteral("Expense %1").arg(i), Currency(1), {}};
  e.wtax << disbursements::CheckVoucherWTax{2, QStringLiteral("WC158"), QString(), Currency(100), {}, {}, Currency(1),
                                            Currency(1)};
  taxLine.credit = taxLine.credit + Currency(1);
  e.lines << taxLine;
  e.amount = e.checkAmount = Currency(2198) - taxLine.credit;
  e.lines << disbursements::CheckVoucherLine{bankLine.code, bankLine.dept, bankLine.description, {}, e.amount};

  const quint64 sent = c.StatementsSent();
  const disbursements::SavedCheckVoucher saved = disbursements::saveCheckVoucher(c, e);
  const quint64 statements = c.StatementsSent() - sent;
  qInfo("statements: %llu", static_cast<unsigned long long>(statements));
  QVERIFY2(statements < 80, qPrintable(QString::number(statements)));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDBDT WHERE CVNo = ?"), db::Params{saved.cvNo}), 155);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM WTAX WHERE CVNO = ?"), db::Params{saved.cvNo}), 2);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = ?"), db::Params{saved.cvNo}), 50);
}

ORV_TEST_CLASS(TestCheckVoucherCalls)
#include "tst_checkVoucherCalls.moc"
