// Procedure calls inside a save's transaction: which take a savepoint, and
// the many-row forms of the voucher's line writers against the same calls
// made one by one; the indexes each line written pays for.
#include <QtTest>

#include "SaveSupport.h"
#include "TestMain.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

int voucherCallsMarks(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code LIKE 'CALLTEST%'")).toInt();
}

// The rows a voucher's line writers left for the voucher, every table.
QStringList voucherCallsRows(db::Connection& c, const QString& voucher) {
  QStringList out;
  for (const char* sql :
       {"SELECT SeqNo, Code, Dept, Description, Debit, Credit, Period FROM APDT WHERE Voucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, Invoice, PO, RR, InvDate, Amount, Period, Source, AmountVAT, VatRate, SourceType FROM INVOICE "
        "WHERE APVoucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, TaxCode, Gross, TaxRate, Amount, SSS, Medicare FROM APWTAX WHERE Voucher = ? ORDER BY SeqNo",
        "SELECT SeqNo, CVNo, Amount, Code, DocSource FROM ADVANCES WHERE Voucher = ? ORDER BY SeqNo"}) {
    const auto rs = c.OpenRecordset(QString::fromLatin1(sql), db::Params{voucher});
    for (auto r = rs; !r.Eof(); r.MoveNext()) {
      QStringList row;
      for (int i = 0; i < r.FieldCount(); ++i) row << r.Value(i).toString();
      out << row.join(u'|');
    }
  }
  return out;
}

// What the calls did inside a transaction that is then rolled back: the
// refusal's source and text, or the rows written.
QStringList voucherCallsOutcome(db::Connection& c, const QString& procedure, const QList<QVariantList>& calls,
                                bool many) {
  db::Transaction t(c);
  for (const char* table : {"APDT", "APWTAX", "ADVANCES"})
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE Voucher = ?").arg(QLatin1String(table)), db::Params{test::kOpen});
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ?"), db::Params{test::kOpen});
  QStringList out;
  try {
    if (many) {
      c.CallEach(procedure, calls);
    } else {
      for (const QVariantList& args : calls) c.Call(procedure, args);
    }
    out = voucherCallsRows(c, test::kOpen);
  } catch (const AppError& e) {
    out << e.source() << e.description();
  }
  t.rollback();
  return out;
}

QVariantList voucherCallsLine(const char* code, int debit, int seq) {
  return {test::kOpen, QString(), QStringLiteral("Line %1").arg(seq), QVariant::fromValue(Currency(debit)),
          QVariant::fromValue(Currency()), QStringLiteral("202603"), seq, QString::fromLatin1(code), QString()};
}

QVariantList voucherCallsTax(int gross, const char* rate, int withheld, int seq) {
  return {test::kOpen, QStringLiteral("WC158"), QVariant::fromValue(Currency(gross)), QString::fromLatin1(rate),
          QVariant::fromValue(Currency(withheld)), QVariant(), QVariant(), seq};
}

QVariantList voucherCallsInvoice(const char* number, const QVariant& date, int seq) {
  return {test::kOpen, QStringLiteral("S0001"), QString::fromLatin1(number), QStringLiteral("PO"), QStringLiteral("RR"),
          date, QVariant::fromValue(Currency(100 * seq)), QStringLiteral("202603"), seq, QStringLiteral("AP"),
          QVariant(), QVariant::fromValue(Currency()), QVariant(), QVariant::fromValue(Currency()),
          QVariant::fromValue(Currency(12)), QVariant::fromValue(Currency()), QVariant::fromValue(Currency()),
          QStringLiteral("IN"), 12.0, QString(), QString(), QString()};
}

QVariantList voucherCallsAdvance(Currency amount, int seq, const char* cv = "000001") {
  return {QString::fromLatin1(cv), test::kOpen, QVariant::fromValue(amount), seq, QStringLiteral("1150")};
}

}  // namespace

class TestVoucherCalls : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void refusedCallKeepsTheCallersWork_data();
  void refusedCallKeepsTheCallersWork();
  void manyRowsAsCallByCall_data();
  void manyRowsAsCallByCall();
  void saveInFewStatements();
  void unreadIndexesGoneFreshAndUpgraded();
};

void TestVoucherCalls::refusedCallKeepsTheCallersWork_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<bool>("savepoint");
  QTest::newRow("refuses before writing: no savepoint") << "sp_Insert_APDT" << false;
  QTest::newRow("writes, then refuses: its own savepoint") << "sp_CallTest_WritesThenRefuses" << true;
  // The click's account look-ups run inside the code check's transaction.
  QTest::newRow("an account look-up, a mode it does not know: no savepoint") << "sp_Search_Acct" << false;
}

// Inside an open transaction the caller writes a row, then a call is
// refused: the caller's row stays, nothing of the call does, and the
// transaction goes on to commit (on PostgreSQL too, whose transaction a
// failed statement would have ended). Only the procedure that writes before
// it may refuse costs a savepoint.
void TestVoucherCalls::refusedCallKeepsTheCallersWork() {
  QFETCH(QString, procedure);
  QFETCH(bool, savepoint);
  test::SaveFixture f;
  auto& c = f.c();
  db::ProcedureRegistry::add(QStringLiteral("sp_CallTest_WritesThenRefuses"),
                             [](db::Connection& conn, const QVariantList&) -> db::Recordset {
                               conn.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) "
                                                           "VALUES ('CALLTEST-CALL', 'x', '')"));
                               database::refuse("sp_CallTest_WritesThenRefuses", QStringLiteral("Refused after writing."));
                             });
  QCOMPARE(db::ProcedureRegistry::atomicity(procedure) == db::CallAtomicity::OwnSavepoint, savepoint);
  const QStringList lines = voucherCallsRows(c, test::kOpen);
  const int marks = voucherCallsMarks(c);

  db::Transaction t(c);
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('CALLTEST-CALLER', 'x', '')"));
  const quint64 sent = c.StatementsSent();
  try {
    c.Call(procedure, voucherCallsLine("9901", 100, 9));
    QFAIL("The call was not refused");
  } catch (const AppError& e) {
    QCOMPARE(e.source(), AppError::location(QStringLiteral("database"), procedure));
  }
  const auto savepoints = c.StatementsSent() - sent;
  // Writing then refusing: the write, SAVEPOINT, ROLLBACK TO and RELEASE.
  if (savepoint) QCOMPARE(savepoints, quint64(4));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code = 'CALLTEST-CALLER'")).toInt(), 1);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM PARAMETERS WHERE Code = 'CALLTEST-CALL'")).toInt(), 0);
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('CALLTEST-AFTER', 'x', '')"));
  t.commit();
  QCOMPARE(voucherCallsMarks(c), marks + 2);
  QCOMPARE(voucherCallsRows(c, test::kOpen), lines);
}

void TestVoucherCalls::manyRowsAsCallByCall_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QList<QVariantList>>("calls");
  QTest::addColumn<QString>("refusal");  // "" when the calls are accepted
  QList<QVariantList> lines;
  for (int i = 1; i <= 230; ++i) lines << voucherCallsLine(i % 3 ? "1050" : "1060", i, i);
  QTest::newRow("journal lines, 230") << "sp_Insert_APDT" << lines << "";
  QList<QVariantList> bad = lines.mid(0, 7);
  bad[2] = voucherCallsLine("9901", 10, 3);
  bad[5] = voucherCallsLine("9902", 10, 6);
  QTest::newRow("journal lines, unknown accounts on the 3rd and 6th")
      << "sp_Insert_APDT" << bad << QStringLiteral("Account %1 does not exist.").arg(database::quoted(QStringLiteral("9901")));
  bad[2] = voucherCallsLine("", 10, 3);
  QTest::newRow("journal lines, an amount without an account on the 3rd")
      << "sp_Insert_APDT" << bad << QStringLiteral("A line of voucher %1 has an amount but no account.").arg(database::quoted(test::kOpen));
  QTest::newRow("invoices")
      << "sp_Insert_Invoice"
      << QList<QVariantList>{voucherCallsInvoice("SI-1", QDate(2026, 3, 2), 1),
                             voucherCallsInvoice("SI-2", QVariant(), 2), voucherCallsInvoice("SI-3", QDate(2026, 3, 4), 3)}
      << "";
  QTest::newRow("invoices, a date that is none on the 2nd")
      << "sp_Insert_Invoice"
      << QList<QVariantList>{voucherCallsInvoice("SI-1", QDate(2026, 3, 2), 1),
                             voucherCallsInvoice("SI-2", QStringLiteral("31/31/2026"), 2),
                             voucherCallsInvoice("SI-3", QStringLiteral("nodate"), 3)}
      << database::quoted(QStringLiteral("31/31/2026")) + QStringLiteral(" is not a date.");
  QTest::newRow("withholding")
      << "sp_Insert_APWTax_Ver2"
      << QList<QVariantList>{voucherCallsTax(1000, "0.01", 10, 1), voucherCallsTax(500, "0.02", 10, 2)} << "";
  QTest::newRow("withholding, the 2nd of another sign")
      << "sp_Insert_APWTax_Ver2"
      << QList<QVariantList>{voucherCallsTax(1000, "0.01", 10, 1), voucherCallsTax(-500, "0.02", 10, 2),
                             voucherCallsTax(500, "2", 10, 3)}
      << "The tax withheld and the gross amount differ in sign.";
}

// The many-row form of a line writer writes what the calls one by one
// write, and refuses as the first refusing call does, naming its line.
void TestVoucherCalls::manyRowsAsCallByCall() {
  QFETCH(QString, procedure);
  QFETCH(QList<QVariantList>, calls);
  QFETCH(QString, refusal);
  test::SaveFixture f;
  auto& c = f.c();
  QVERIFY(db::ProcedureRegistry::findManyRows(procedure));
  const QStringList one = voucherCallsOutcome(c, procedure, calls, false);
  const QStringList many = voucherCallsOutcome(c, procedure, calls, true);
  QCOMPARE(many, one);
  if (refusal.isEmpty()) {
    QVERIFY(many.size() >= calls.size());
  } else {
    QCOMPARE(many.size(), 2);
    QCOMPARE(many[0], AppError::location(QStringLiteral("database"), procedure));
    QVERIFY2(many[1].endsWith(refusal), qPrintable(many[1]));
  }

  // The advances: what is left counts the rows of the earlier calls.
  const auto left = c.Call(QStringLiteral("sp_Load_AdvancesToApply"), {QStringLiteral("S0001"), test::kOpen});
  QVERIFY(!left.Eof());
  const Currency balance = left.Money(QStringLiteral("Balance"));
  const QList<QVariantList> advances{voucherCallsAdvance(balance - Currency(50), 1),
                                     voucherCallsAdvance(Currency(100), 2)};
  const QStringList advOne = voucherCallsOutcome(c, QStringLiteral("sp_Insert_Advances"), advances, false);
  QCOMPARE(voucherCallsOutcome(c, QStringLiteral("sp_Insert_Advances"), advances, true), advOne);
  QCOMPARE(advOne.value(1), QStringLiteral("Advance CV-0001 has only 50.00 left to apply."));
  const QList<QVariantList> fits{voucherCallsAdvance(balance - Currency(50), 1), voucherCallsAdvance(Currency(50), 2)};
  QCOMPARE(voucherCallsOutcome(c, QStringLiteral("sp_Insert_Advances"), fits, true),
           voucherCallsOutcome(c, QStringLiteral("sp_Insert_Advances"), fits, false));
  QCOMPARE(voucherCallsOutcome(c, QStringLiteral("sp_Insert_Advances"), fits, true).filter(QStringLiteral("|")).size(), 2);
}

// A voucher of 150 account lines and 150 supplier documents is saved in a
// few dozen statements on either engine, not a few per line.
void TestVoucherCalls::saveInFewStatements() {
  test::SaveFixture f;
  auto& c = f.c();
  payables::VoucherEntry e = test::medicines(c);
  e.lines.clear();
  e.invoices.clear();
  for (int i = 1; i <= 150; ++i) {
    e.lines.append({QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(10), Currency()});
    e.invoices.append(test::invoiceLine(qint16(i), "INV", 10, 0, 0));
  }
  e.amount = e.payablesCredit = Currency(1500);
  const quint64 sent = c.StatementsSent();
  const payables::SavedVoucher saved = payables::saveVoucher(c, e);
  const quint64 statements = c.StatementsSent() - sent;
  QVERIFY2(statements < 60, qPrintable(QString::number(statements)));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APDT WHERE Voucher = ?"), db::Params{saved.voucher}).toInt(), 151);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APWTAX WHERE Voucher = ?"), db::Params{saved.voucher}).toInt(),
           150);
}

// The indexes of the voucher's lines that nothing reads are not made on a
// new database, and an existing one that has them loses them when it is
// brought up to date.
void TestVoucherCalls::unreadIndexesGoneFreshAndUpgraded() {
  test::SaveFixture f;
  auto& c = f.c();
  const auto present = [&c] {
    return c.Scalar(c.isPostgres() ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname IN (?, ?, ?)")
                                   : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                                    "AND lower(name) IN (?, ?, ?)"),
                    db::Params{QStringLiteral("ix_apdt_code"), QStringLiteral("ix_invoice_rr"),
                               QStringLiteral("ix_invoice_recordnumber")})
        .toInt();
  };
  QCOMPARE(present(), 0);
  // A database made before: the indexes as the earlier steps made them.
  c.Execute(QStringLiteral("CREATE INDEX ix_apdt_code ON APDT (Code)"));
  c.Execute(QStringLiteral("CREATE INDEX ix_invoice_rr ON INVOICE (RR)"));
  c.Execute(QStringLiteral("CREATE INDEX ix_invoice_recordnumber ON INVOICE (RecordNumber)"));
  c.Execute(QStringLiteral("DELETE FROM SchemaStep WHERE Version = 901"));
  QCOMPARE(present(), 3);
  schema::upgrade(c);
  QCOMPARE(present(), 0);
  QVERIFY(c.Scalar(QStringLiteral("SELECT 1 FROM SchemaStep WHERE Version = 901")).isValid());
}

ORV_TEST_CLASS(TestVoucherCalls)
#include "tst_voucherCalls.moc"
