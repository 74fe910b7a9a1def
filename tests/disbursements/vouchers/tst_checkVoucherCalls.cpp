// The check voucher's line writers called many to a statement: the same
// rows and refusals as call by call, and a save whose statements do not
// grow with its lines.
#include <QtTest>

#include "CheckVoucherSupport.h"
#include "TestMain.h"
#include "database/ProcedureSupport.h"
#include "disbursements/data/DisbursementsData.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;

namespace {

const QString kCallsCV = QStringLiteral("CALLS-CV");

// The journal lines a check voucher holds, one text a line.
QStringList cvCallsRows(db::Connection& c) {
  QStringList out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Code, Dept, Description, Debit, Credit, Period, Posted, "
                                                "Cancelled, Taxable FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo"),
                                 db::Params{kCallsCV});
       !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Value(i).toString();
    out << row.join(u'|');
  }
  return out;
}

// What the calls did inside a transaction that is then rolled back: the
// refusal's source and text, or the lines written.
QStringList cvCallsOutcome(db::Connection& c, const QList<QVariantList>& calls, bool many) {
  const QString name = QStringLiteral("sp_Insert_CDBDT");
  db::Transaction t(c);
  c.Execute(QStringLiteral("DELETE FROM CDBDT WHERE CVNo = ?"), db::Params{kCallsCV});
  QStringList out;
  try {
    if (many) {
      c.CallEach(name, calls);
    } else {
      for (const QVariantList& args : calls) c.Call(name, args);
    }
    out = cvCallsRows(c);
  } catch (const AppError& e) {
    out << e.source() << e.description();
  }
  t.rollback();
  return out;
}

QVariantList cvCallsLine(const QString& code, int debit, int seq, const QString& dept = QString(),
                         const QVariant& taxable = QVariant()) {
  return {kCallsCV, QString(), QStringLiteral("Line %1").arg(seq), QVariant::fromValue(Currency(debit)),
          QVariant::fromValue(Currency()), QStringLiteral("202603"), seq, code, dept, taxable};
}

}  // namespace

class TestCheckVoucherCalls : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void manyRowsAsCallByCall_data();
  void manyRowsAsCallByCall();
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
    const database::CheckVoucherWriting writing(c, kCallsCV, QStringLiteral("202603"));
    const QStringList out = cvCallsOutcome(c, calls, manyRows);
    t.rollback();
    return out;
  };
  QCOMPARE(inside(true), one);
  QCOMPARE(inside(false), one);
}

// A check voucher paying two vouchers with 150 expense lines and two
// withholding rows is saved in a few dozen statements on either engine, not
// a few per line; the lines and rows are all there.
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
  for (int i = 0; i < 150; ++i)
    e.lines << disbursements::CheckVoucherLine{QStringLiteral("6150"), QStringLiteral("ADM"),
                                               QStringLiteral("Expense %1").arg(i), Currency(1), {}};
  e.wtax << disbursements::CheckVoucherWTax{2, QStringLiteral("WC158"), QString(), Currency(100), {}, {}, Currency(1),
                                            Currency(1)};
  taxLine.credit = taxLine.credit + Currency(1);
  e.lines << taxLine;
  e.amount = e.checkAmount = Currency(2150) - taxLine.credit;
  e.lines << disbursements::CheckVoucherLine{bankLine.code, bankLine.dept, bankLine.description, {}, e.amount};

  const quint64 sent = c.StatementsSent();
  const disbursements::SavedCheckVoucher saved = disbursements::saveCheckVoucher(c, e);
  const quint64 statements = c.StatementsSent() - sent;
  QVERIFY2(statements < 100, qPrintable(QString::number(statements)));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDBDT WHERE CVNo = ?"), db::Params{saved.cvNo}), 154);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM WTAX WHERE CVNO = ?"), db::Params{saved.cvNo}), 2);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE CVNo = ?"), db::Params{saved.cvNo}), 2);
}

ORV_TEST_CLASS(TestCheckVoucherCalls)
#include "tst_checkVoucherCalls.moc"
