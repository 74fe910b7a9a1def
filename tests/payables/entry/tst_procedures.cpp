/*
 * Runs the stored procedures that write and look up payables vouchers straight through the
 * database connection, with no form in between, and reads the tables back to see what each call
 * left. Each test opens its own demo database and clears the demo vouchers, so whole-table counts
 * and updates without a WHERE touch only rows the test wrote. A header saved through sp_Update_AP
 * comes first, and lines, invoices, withholding and printed numbers are then hung on it. Refusals
 * arrive as AppError and are turned into plain text, so accepted and refused calls are compared in
 * the same way.
 */
#include <QtTest>

#include "VoucherRows.h"

#include "TestDb.h"
#include "TestMain.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherWriting.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::TestDatabase;

// Qt Test runs the private slots one by one in the order declared here. No slot leans on rows
// another one wrote, so they can be reordered or run singly.
class TestPayablesProcedures : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test knows this slot by its name and runs it once, ahead of the first test that opens a
  // database.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void headerCreateAndReplace();
  // A slot ending in _data fills a table for the slot of the same name, which then runs once per
  // row. Renaming one without the other breaks the pair.
  void headerRefusals_data();
  void headerRefusals();
  void printedNumberKept();
  void linesAndWithholding();
  void lineRefusals_data();
  void lineRefusals();
  void checkedOnceForTheSave();
  void documentLookups();
};

namespace {
// The expected messages and the closed-month rows name March 2026 and 202603, so moving this date
// to another month means changing them too.
const QDate kDate(2026, 3, 10);

// The arguments are positional and the tests overwrite them by index: 0 is the payee, 1 the
// voucher number, 6 the amount, 8 the period, 12 the Others mark and 17 the entry time. A value
// inserted in the middle would silently shift all of these.
QVariantList header(const QString& voucher, const QVariant& amount = QStringLiteral("1110.00"),
                    const QDate& date = kDate, const QString& vendor = QStringLiteral("S0001")) {
  // The period is worked out from the date, 2026-03-10 giving 202603, so a header passes the month
  // check unless a test replaces the period on purpose.
  return {vendor, voucher, date, 2, QDate(2026, 4, 9), QStringLiteral("O'Brien's order"), amount,
          QStringLiteral("LUZON PHARMA"), date.toString(QStringLiteral("yyyyMM")), QStringLiteral("E0002"), 1, 1, 0,
          QStringLiteral("2010"), 0, QString(), QVariant(), QVariant()};
}

// A month counts as closed once GL holds this row for its period and batch type AP. Close it after
// the voucher is saved: the procedures refuse headers and lines in a closed month, so the test's
// own set-up would fail.
void closeMonth(db::Connection& c, const char* period) {
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                           "VALUES (?, 'AP', 0, '', 'MONTH CLOSED', 0, 0)"),
            db::Params{QString::fromLatin1(period)});
}

// Runs the call and gives back its outcome as text. Only AppError is caught; any other exception
// goes on and fails the test.
QString refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const AppError& e) {
    // Only the part before the first carriage return is kept, so the tests compare the message
    // itself and not what may follow it.
    return e.description().section(u'\r', 0, 0);
  }
  // A fixed word for success lets a data row expect acceptance in the same column where the others
  // expect a message.
  return QStringLiteral("(accepted)");
}
}  // namespace

// A new header is unposted at version 1; a re-save replaces the values,
// keeps the entry time and the marks others set (the approval only while
// the payee and amount stay), and raises the version.
// The 14-argument call of other payables leaves the last four out.
void TestPayablesProcedures::headerCreateAndReplace() {
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("202603001")));
  auto rs = c.OpenRecordset(QStringLiteral("SELECT * FROM AP WHERE Voucher = '202603001'"));
  QCOMPARE(rs.Money(QStringLiteral("Amount")), Currency(1110));
  QCOMPARE(rs.Text(QStringLiteral("Terms")), QStringLiteral("15 Days"));
  QCOMPARE(rs.Text(QStringLiteral("Particular")), QStringLiteral("O'Brien's order"));
  QCOMPARE(rs.Value(QStringLiteral("RowVersion")).toInt(), 1);
  QCOMPARE(rs.Value(QStringLiteral("Posted")).toInt(), 0);
  // The call left the entry time null, yet the stored row has one. It is kept here to be compared
  // after the re-save.
  const QString entered = rs.Text(QStringLiteral("TransDate"));
  QVERIFY(!entered.isEmpty());

  // This direct update leaves RowVersion alone: the version read after the next save is 2, not 3.
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedBy = 'BOSS' WHERE Voucher = '202603001'"));
  QVariantList again = header(QStringLiteral("202603001"), QStringLiteral("990.00"));
  // An entry time of 2020 is offered on the re-save, to show that the stored one wins.
  again[17] = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
  c.Call(QStringLiteral("sp_Update_AP"), again);
  rs = c.OpenRecordset(QStringLiteral("SELECT * FROM AP WHERE Voucher = '202603001'"));
  QCOMPARE(rs.Money(QStringLiteral("Amount")), Currency(990));
  QCOMPARE(rs.Text(QStringLiteral("TransDate")), entered);
  QCOMPARE(rs.Text(QStringLiteral("ApprovedBy")), QString());
  QCOMPARE(rs.Value(QStringLiteral("RowVersion")).toInt(), 2);
  // Approved again, then saved with the very same values: the amount stays at 990, so this time
  // the approval must survive while the version still goes from 2 to 3.
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedBy = 'BOSS', ApprovedDate = ? WHERE Voucher = '202603001'"),
            db::Params{QDate(2026, 3, 11)});
  c.Call(QStringLiteral("sp_Update_AP"), again);
  rs = c.OpenRecordset(QStringLiteral("SELECT * FROM AP WHERE Voucher = '202603001'"));
  QCOMPARE(rs.Text(QStringLiteral("ApprovedBy")), QStringLiteral("BOSS"));
  QVERIFY(!rs.IsNull(QStringLiteral("ApprovedDate")));
  QCOMPARE(rs.Value(QStringLiteral("RowVersion")).toInt(), 3);
  // Three saves of one number leave one row, so a re-save replaces the header and does not add
  // another.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(), 1);

  // Taking the first 14 values drops indexes 14 to 17 and keeps the account at 13. FromRR is not
  // among those passed and must still read back as 0, not null.
  QVariantList fourteen = header(QStringLiteral("OP-1")).mid(0, 14);
  fourteen[12] = 1;
  c.Call(QStringLiteral("sp_Update_AP"), fourteen);
  rs = c.OpenRecordset(QStringLiteral("SELECT Others, FromRR, Acct FROM AP WHERE Voucher = 'OP-1'"));
  QCOMPARE(rs.Value(QStringLiteral("Others")).toInt(), 1);
  QCOMPARE(rs.Value(QStringLiteral("FromRR")).toInt(), 0);
  QCOMPARE(rs.Text(QStringLiteral("Acct")), QStringLiteral("2010"));
}

void TestPayablesProcedures::headerRefusals_data() {
  QTest::addColumn<QString>("setup");  // what happened to voucher V1 before the call
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("message");
  QTest::newRow("closed new month") << "closed 202603" << "" << "The AP book is closed for March 2026 (202603).";
  // The voucher is first saved on 20 February and then sent with the March date. March is open, so
  // the refusal shows that the month being left is checked as well. The move comes from that first
  // date; no branch of the test looks for this change text.
  QTest::newRow("closed old month") << "closed 202602" << "move to March" << "The AP book is closed for February 2026 (202602).";
  QTest::newRow("cancelled") << "cancelled" << "" << "Voucher «V1» is cancelled.";
  QTest::newRow("posted") << "posted" << "" << "Voucher «V1» is posted.";
  QTest::newRow("paid, amount changed") << "paid" << "amount" << "Voucher «V1» is already paid.";
  QTest::newRow("paid, payee changed") << "paid" << "payee" << "Voucher «V1» is already paid.";
  // Payment locks the amount and the payee, not the voucher as a whole, so saving the same values
  // again goes through.
  QTest::newRow("paid, same values") << "paid" << "" << "(accepted)";
  QTest::newRow("period not the date's month") << "" << "period" << "Period «202604» is not the month of the voucher date.";
  QTest::newRow("no voucher number") << "" << "no number" << "The voucher number is required.";
}

// Nothing is written when the header is refused.
void TestPayablesProcedures::headerRefusals() {
  QFETCH(QString, setup);
  QFETCH(QString, change);
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  // The voucher must already lie in February for the old-month row; the other rows start in March.
  const QDate firstDate = setup == QLatin1String("closed 202602") ? QDate(2026, 2, 20) : kDate;
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("V1"), QStringLiteral("1110.00"), firstDate));
  // The word and its blank take seven characters, so "closed 202602" yields 202602. The temporary
  // text lives until the call returns, and closeMonth copies it into its own string.
  if (setup.startsWith(QLatin1String("closed"))) closeMonth(c, qPrintable(setup.mid(7)));
  if (setup == QLatin1String("cancelled")) c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1"));
  if (setup == QLatin1String("posted")) c.Execute(QStringLiteral("UPDATE AP SET Posted = 1"));
  // A CDB row neither cancelled nor posted, and an APCDB row tying it to V1, are enough to make
  // the voucher paid. The link covers only 100 of the 1,110, so a part payment already locks it.
  if (setup == QLatin1String("paid")) {
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES ('CV1', ?, 'S0001', 0, 0)"),
              db::Params{kDate});
    c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, APVoucher, Amount, CVSeries, SeqNo) VALUES ('CV1', 'V1', ?, 'CD', 1)"),
              db::Params{db::Params::money(Currency(100))});
  }
  QVariantList args = header(QStringLiteral("V1"));
  if (change == QLatin1String("amount")) args[6] = QStringLiteral("1000.00");
  if (change == QLatin1String("payee")) args[0] = QStringLiteral("S0002");
  if (change == QLatin1String("period")) args[8] = QStringLiteral("202604");
  // Blanks alone count as no voucher number.
  if (change == QLatin1String("no number")) args[1] = QStringLiteral("  ");
  // Amount and version are joined into one text. A save raises the version even when the values
  // are the same, so a header rewritten by a refused call would show here.
  const QString before = c.OpenRecordset(QStringLiteral("SELECT Amount, VendorID, RowVersion FROM AP")).Text(0) +
                         c.OpenRecordset(QStringLiteral("SELECT RowVersion FROM AP")).Text(0);
  QTEST(refusal([&] { c.Call(QStringLiteral("sp_Update_AP"), args); }), "message");
  // The accepted row is left out because its save properly raises the version.
  if (QTest::currentDataTag() != QLatin1String("paid, same values")) {
    const QString after = c.OpenRecordset(QStringLiteral("SELECT Amount, VendorID, RowVersion FROM AP")).Text(0) +
                          c.OpenRecordset(QStringLiteral("SELECT RowVersion FROM AP")).Text(0);
    QCOMPARE(after, before);
  }
}

// A voucher keeps the printed number it was first given; a number that
// another voucher carries is refused.
void TestPayablesProcedures::printedNumberKept() {
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("V1")));
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("V2")));
  // The first call brings no printed number, and that does not use up the voucher's one chance:
  // the second call's 001 is stored, and the third call's 002 does not replace it.
  c.Call(QStringLiteral("sp_Insert_AP2"), {QStringLiteral("V1"), QString(), QString(), QStringLiteral("2026"),
                                          QStringLiteral("03"), QStringLiteral("V1")});
  c.Call(QStringLiteral("sp_Insert_AP2"), {QStringLiteral("V1"), QStringLiteral("AP03-001-26"), QString(),
                                          QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("1")});
  c.Call(QStringLiteral("sp_Insert_AP2"), {QStringLiteral("V1"), QStringLiteral("AP03-002-26"), QString(),
                                          QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("2")});
  QCOMPARE(c.Scalar(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = 'V1'")).toString(),
           QStringLiteral("AP03-001-26"));
  // Lower case does not make it a new number, and the message quotes it as it was passed in.
  QCOMPARE(refusal([&] {
             c.Call(QStringLiteral("sp_Insert_AP2"), {QStringLiteral("V2"), QStringLiteral("ap03-001-26"), QString(),
                                                      QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("1")});
           }),
           QStringLiteral("The printed number «ap03-001-26» belongs to another voucher."));
}

// Both APDT layouts, an invoice line with its withholding, and the lines
// read back joined.
void TestPayablesProcedures::linesAndWithholding() {
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("V1")));
  // The nine-value layout carries the account in the eighth place and leaves the second empty; the
  // seven-value layout below carries it in the second. Amounts may come as text or as Currency.
  c.Call(QStringLiteral("sp_Insert_APDT"), {QStringLiteral("V1"), QString(), QStringLiteral("Medicines"),
                                            QStringLiteral("1000.00"), QStringLiteral("0.00"), QStringLiteral("202603"),
                                            1, QStringLiteral("1050"), QString()});
  c.Call(QStringLiteral("sp_Insert_APDT"), {QStringLiteral("V1"), QStringLiteral("2010"), QStringLiteral("AP"),
                                            QStringLiteral("0"), QVariant::fromValue(Currency(990)),
                                            QStringLiteral("202603"), 2});
  auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Debit, Credit FROM APDT ORDER BY SeqNo"));
  QCOMPARE(rs.Text(QStringLiteral("Code")), QStringLiteral("1050"));
  QCOMPARE(rs.Money(QStringLiteral("Debit")), Currency(1000));
  rs.MoveNext();
  QCOMPARE(rs.Text(QStringLiteral("Code")), QStringLiteral("2010"));
  QCOMPARE(rs.Money(QStringLiteral("Credit")), Currency(990));

  // The invoice number is 45 characters long and reads back as 40: it is cut to length, not
  // refused.
  QVariantList invoice{QStringLiteral("V1"), QStringLiteral("S0001"), QString(45, u'9'), QStringLiteral("PO-1"),
                       QStringLiteral("RR-1"), QDate(2026, 3, 1), QStringLiteral("1120"), QStringLiteral("202603"), 3,
                       QStringLiteral("AP"), QVariant(), 0, QVariant(), 0, QStringLiteral("120"), 0, 0,
                       QStringLiteral("IN"), 12.0, QString(), QString(), QString()};
  c.Call(QStringLiteral("sp_Insert_Invoice"), invoice);
  // The tax line repeats the invoice line's sequence number, 3, and the two come back as one row.
  // The figures agree: 1,120 less 120 VAT is 1,000, and 0.01 of that is 10.
  c.Call(QStringLiteral("sp_Insert_APWTax_Ver2"), {QStringLiteral("V1"), QStringLiteral("WC158"),
                                                   QStringLiteral("1120"), QStringLiteral("0.01"),
                                                   QStringLiteral("10"), QVariant(), QVariant(), 3});
  // The voucher number is passed with a trailing blank and must still be found.
  rs = c.Call(QStringLiteral("sp_Load_InvoicesByVoucher"), {QStringLiteral("V1 ")});
  QVERIFY(!rs.Eof());
  QCOMPARE(rs.Text(QStringLiteral("Invoice")), QString(40, u'9'));
  QCOMPARE(rs.Date(QStringLiteral("InvDate")), QDate(2026, 3, 1));
  QCOMPARE(rs.Money(QStringLiteral("VatRate")), Currency(12));
  QCOMPARE(rs.Money(QStringLiteral("AmountVAT")), Currency(120));
  QCOMPARE(rs.Text(QStringLiteral("TaxCode")), QStringLiteral("WC158"));
  // No call passed this description; it is supplied on reading, along with the tax code.
  QCOMPARE(rs.Text(QStringLiteral("TaxDesc")), QStringLiteral("Purchase of goods - corporate supplier"));
  QCOMPARE(rs.Value(QStringLiteral("TaxRate")).toLongLong(), 10000);  // 0.01 in millionths
  QCOMPARE(rs.Money(QStringLiteral("TaxAmount")), Currency(10));
  // One invoice with one tax line must give exactly one row.
  rs.MoveNext();
  QVERIFY(rs.Eof());
}

void TestPayablesProcedures::lineRefusals_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QString>("message");
  const QVariantList line{QStringLiteral("V1"), QString(), QString(), QStringLiteral("5"), QStringLiteral("0"),
                          QStringLiteral("202603"), 1, QStringLiteral("1050"), QString()};
  QVariantList noAccount = line;
  noAccount[7] = QString();
  QVariantList unknown = line;
  // The quote and the SQL words must be treated as a plain account code: the refusal repeats them
  // whole, and the test later counts AP to see its row still there.
  unknown[7] = QStringLiteral("9999'; DROP TABLE AP; --");
  QVariantList orphan = line;
  orphan[0] = QStringLiteral("NOPE");
  QTest::newRow("no account") << "sp_Insert_APDT" << "" << noAccount
                              << "A line of voucher «V1» has an amount but no account.";
  QTest::newRow("unknown account") << "sp_Insert_APDT" << "" << unknown
                                   << "Account «9999'; DROP TABLE AP; --» does not exist.";
  QTest::newRow("no header") << "sp_Insert_APDT" << "" << orphan << "Voucher «NOPE» has no header.";
  QTest::newRow("posted") << "sp_Insert_APDT" << "posted" << line << "Voucher «V1» is posted.";
  QTest::newRow("closed month") << "sp_Insert_APDT" << "closed" << line << "The AP book is closed for March 2026 (202603).";
  const QVariantList wtax{QStringLiteral("V1"), QString(), QStringLiteral("100"), QStringLiteral("1.5"),
                          QStringLiteral("1"), QVariant(), QVariant(), 1};
  QVariantList sign = wtax;
  // The rate is brought back within 0 to 1 first, otherwise the rate check would answer before the
  // sign check. A tax of -1 against a gross of 100 then differs in sign.
  sign[3] = QStringLiteral("0.01");
  sign[4] = QStringLiteral("-1");
  QTest::newRow("rate above 1") << "sp_Insert_APWTax_Ver2" << "" << wtax << "A withholding rate must lie from 0 to 1.";
  QTest::newRow("sign") << "sp_Insert_APWTax_Ver2" << "" << sign
                        << "The tax withheld and the gross amount differ in sign.";
}

void TestPayablesProcedures::lineRefusals() {
  QFETCH(QString, procedure);
  QFETCH(QString, setup);
  QFETCH(QVariantList, args);
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  c.Call(QStringLiteral("sp_Update_AP"), header(QStringLiteral("V1")));
  if (setup == QLatin1String("posted")) c.Execute(QStringLiteral("UPDATE AP SET Posted = 1"));
  if (setup == QLatin1String("closed")) closeMonth(c, "202603");
  // QTEST compares with the current row's message column, so that column is not fetched above.
  QTEST(refusal([&] { c.Call(procedure, args); }), "message");
  // A refused line leaves no trace in either line table, and the header saved beforehand stays.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APDT")).toInt(), 0);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APWTAX")).toInt(), 0);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(), 1);
}

// A save checks its voucher once for all its lines: the check itself
// refuses as the writers do and needs the save's transaction; under it the
// lines still need known accounts, and another voucher is checked as ever.
void TestPayablesProcedures::checkedOnceForTheSave() {
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  for (const char* v : {"V1", "V2", "V3"}) c.Call(QStringLiteral("sp_Update_AP"), header(QString::fromLatin1(v)));
  c.Execute(QStringLiteral("UPDATE AP SET Posted = 1 WHERE Voucher IN ('V2', 'V3')"));
  const QString period = QStringLiteral("202603");
  // No transaction is open yet, so the constructor itself must throw.
  QCOMPARE(refusal([&] { database::VoucherWriting w(c, QStringLiteral("V1"), period); }),
           QStringLiteral("A voucher is written inside a transaction."));
  int seq = 0;
  // The counter moves on even when a line is refused, so no sequence number is used twice in this
  // test.
  auto line = [&](const char* voucher, const char* code) {
    c.Call(QStringLiteral("sp_Insert_APDT"), {QString::fromLatin1(voucher), QString(), QString(), QStringLiteral("5"),
                                              QStringLiteral("0"), period, ++seq, QString::fromLatin1(code), QString()});
  };
  {
    db::Transaction t(c);
    // The voucher's state is checked when the object is built, before any line is sent.
    QCOMPARE(refusal([&] { database::VoucherWriting w(c, QStringLiteral("V3"), period); }),
             QStringLiteral("Voucher «V3» is posted."));
  }
  {
    db::Transaction t(c);
    // Declared after the transaction, so it is destroyed before it; it is also still alive when
    // the commit runs.
    const database::VoucherWriting w(c, QStringLiteral("V1"), period);
    line("V1", "1050");
    line("V1", "1050");
    QCOMPARE(refusal([&] { line("V1", "9999"); }), QStringLiteral("Account «9999» does not exist."));
    // The check made for V1 does not cover V2, whose own posted mark still stops the line.
    QCOMPARE(refusal([&] { line("V2", "1050"); }), QStringLiteral("Voucher «V2» is posted."));
    // The two refusals do not spoil the transaction: the two good lines of V1 are committed and
    // are the only ones counted below.
    t.commit();
  }
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APDT")).toInt(), 2);
}

// Invoice and purchase-order numbers are found exactly, without regard to
// case or trailing blanks, for the payee (any payee when none is given),
// on live vouchers only.
void TestPayablesProcedures::documentLookups() {
  TestDatabase db(TestDatabase::Demo);
  test::clearDemoVouchers(db.conn());
  auto& c = db.conn();
  for (const char* v : {"V1", "V2"}) c.Call(QStringLiteral("sp_Update_AP"), header(QString::fromLatin1(v)));
  // Rows go straight into INVOICE, so the lookups are tested apart from the procedure that
  // normally writes invoices.
  auto addInvoice = [&](const char* voucher, const char* number, const char* po, const char* vendor) {
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, Amount, SeqNo, Source) "
                             "VALUES (?, ?, ?, ?, 0, 1, 'AP')"),
              db::Params{QString::fromLatin1(voucher), QString::fromLatin1(vendor), QString::fromLatin1(number),
                         QString::fromLatin1(po)});
  };
  addInvoice("V1", "INV-77", "PO-5", "S0001");
  addInvoice("V2", "INV-88", "PO-6", "S0002");
  // Gives the voucher of the first row found, or a fixed word when there is none.
  auto first = [&](const char* proc, const char* number, const char* vendor) {
    const auto rs = c.Call(QString::fromLatin1(proc), {QString::fromLatin1(number), QString::fromLatin1(vendor)});
    return rs.Eof() ? QStringLiteral("(none)") : rs.Text(QStringLiteral("APVoucher"));
  };
  QCOMPARE(first("sp_Load_Invoice", "inv-77 ", "S0001"), QStringLiteral("V1"));
  // The beginning of INV-77 is not enough; the whole number must match.
  QCOMPARE(first("sp_Load_Invoice", "INV-7", "S0001"), QStringLiteral("(none)"));
  QCOMPARE(first("sp_Load_Invoice", "INV-77", "S0002"), QStringLiteral("(none)"));
  QCOMPARE(first("sp_Load_Invoice", "INV-88", ""), QStringLiteral("V2"));
  QCOMPARE(first("sp_Load_PO", "PO-5", "S0001"), QStringLiteral("V1"));
  // Only the header is marked. The invoice row stays in its table, yet both lookups that found V1
  // a moment ago must now miss it.
  c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'V1'"));
  QCOMPARE(first("sp_Load_Invoice", "INV-77", "S0001"), QStringLiteral("(none)"));
  QCOMPARE(first("sp_Load_PO", "PO-5", "S0001"), QStringLiteral("(none)"));
}

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it, at the end.
ORV_TEST_CLASS(TestPayablesProcedures)
#include "tst_procedures.moc"
