/*
 * Checks the commands that the Query_ functions build, how app::Execute runs them, and how
 * LoadAdvances reads a voucher's rows. The builder cases run no statement: describe writes a
 * command out as one line of text, with marks for the value types, and that line is compared with
 * the expected one. The Execute case sends one built command to a procedure registered by the
 * test, which records what it receives and stores a row. Together they cover the path from named
 * fields through ordered, typed values to the database.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;

namespace {

// A command as text: its name, then each value with its type.
QString describe(const Command& c) {
  QStringList parts{c.name};
  // The marks make the type part of the comparison: $0 is money, f12 a double, '7' a string and a
  // bare 30 some other type, here a whole number. A bool would print as the word true, so the
  // expected 1 and 0 also show that flags are passed as numbers.
  for (const QVariant& v : c.values) {
    // Tested first because a null variant can still carry a type, and would otherwise print as an
    // empty string or an empty date.
    if (!v.isValid() || v.isNull()) parts << QStringLiteral("NULL");
    else if (v.metaType() == QMetaType::fromType<Currency>()) parts << u'$' + v.value<Currency>().toString();
    else if (v.metaType().id() == QMetaType::QDate) parts << QStringLiteral("d") + v.toDate().toString(Qt::ISODate);
    else if (v.metaType().id() == QMetaType::QString) parts << u'\'' + v.toString() + u'\'';
    else if (v.metaType().id() == QMetaType::Double) parts << QStringLiteral("f") + v.toString();
    else parts << v.toString();
  }
  return parts.join(QStringLiteral(", "));
}

const QDate kDate(2024, 3, 15);
const Currency kHalf = Currency::parse(QStringLiteral("1234.5"));
const Currency kRounding = Currency::parse(QStringLiteral("-10.005"));

}  // namespace

class TestStatements : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void builders();
  void runsThroughCall();
  void loadAdvances();
};

// For batches the book picks the procedure: AR gives sp_Insert_AR, CR gives sp_Insert_CRB, and
// everything else tried, lower-case cr included, gives sp_Insert_JV. No case passes a period for a
// batch; 202403 is taken from the batch date, 15 March 2024.
void TestStatements::builders() {
  // Fields left out of an initialiser keep their defaults, so the short cases show how an unset
  // field is sent: for the AP header, terms and dates as NULL, period and payee as empty strings.
  // The values follow the order of the statement, which differs from that of the fields.
  const struct {
    const char* name;
    // Text is trimmed, and its apostrophes are not doubled, because values travel apart from the
    // statement. Record numbers arrive as text: " 42 " becomes the number 42 and "4x" becomes
    // NULL. A bank of 0, a blank CV department and an empty user of a staled check also become
    // NULL.
    Command command;
    // In the invoice cases an empty source type is sent as IN. With FA both record numbers go out
    // as NULL, although 42 and 43 were given.
    QString expected;
  } cases[] = {
      {"AP header with every optional value",
       Query_Update_AP({.vendorID = "V001", .voucher = "000123", .voucherDate = kDate, .terms = 30,
                        .dueDate = QDate(2024, 4, 14), .particular = "  O'Brien supplies ", .amount = kHalf,
                        .payee = " ACME ", .period = "202403", .userCode = "E0001", .trade = true, .apType = 2,
                        .others = false, .account = "2010", .fromRR = true, .reference = "ADM", .unused17 = "x",
                        .transDate = kDate}),
       "sp_Update_AP, 'V001', '000123', d2024-03-15, 30, d2024-04-14, 'O'Brien supplies', $1234.5, 'ACME', "
       "'202403', 'E0001', 1, 2, 0, '2010', 1, 'ADM', 'x', d2024-03-15"},
      {"AP header nulls",
       Query_Update_AP({.vendorID = "V001", .voucher = "000123", .voucherDate = kDate, .amount = kRounding}),
       "sp_Update_AP, 'V001', '000123', d2024-03-15, NULL, NULL, '', $-10.01, '', '', '', 0, 0, 0, '', 0, '', "
       "NULL, NULL"},
      {"delete lines", Query_Delete_APDT(" 000123 "), "DELETE FROM APDT WHERE Voucher = ?, '000123'"},
      {"AP line",
       Query_Insert_APDT({.voucher = "000123", .code = " 5010 ", .dept = " ADM", .description = " Gloves' ",
                          .debit = kHalf, .credit = Currency(), .period = "202403", .seqNo = 3}),
       "sp_Insert_APDT, '000123', '', 'Gloves'', $1234.5, $0, '202403', 3, '5010', 'ADM'"},
      {"CV line",
       Query_Insert_CDBDT({.cvNo = " 000055 ", .description = " Payment ", .debit = Currency(), .credit = kRounding,
                           .period = "202403", .seqNo = 1, .code = "1010", .dept = " ", .taxable = ""}),
       "sp_Insert_CDBDT, '000055', '', 'Payment', $0, $-10.01, '202403', 1, '1010', NULL, NULL"},
      {"CV header, the payee first",
       Query_Insert_CDB({.vendorID = "V001", .cvNo = "000055", .cvDate = kDate, .particular = " Rent ",
                         .amount = Currency::parse(QStringLiteral("1234.5678")), .payee = " ACME ",
                         .period = "202403", .userCode = "E0001", .bankID = 0, .apType = 4, .variousDr = true}),
       "sp_Insert_CDB, 'V001', '000055', d2024-03-15, 'Rent', $1234.5678, 'ACME', '202403', 'E0001', NULL, 4, 1"},
      {"invoice line",
       Query_Insert_Invoice({.voucher = "000123", .invoice = "INV-1", .rr = "RR9", .po = "PO7", .invDate = kDate,
                             .amount = kHalf, .period = "202403", .vendorID = "V001", .seqNo = 1,
                             .recordNumber = " 42 ", .fgAmount = Currency(1), .fgRecordNumber = "4x",
                             .amountDiscount = Currency(2), .amountVAT = Currency(3), .vatRate = 12,
                             .amountDiscountRR = Currency(4), .amountRR = Currency(5), .sourceType = "",
                             .classificationID = "C1", .debitAcct = "5010", .debitDept = "ADM"}),
       "sp_Insert_Invoice, '000123', 'V001', 'INV-1', 'PO7', 'RR9', d2024-03-15, $1234.5, '202403', 1, 'AP', 42, "
       "$1, NULL, $2, $3, $4, $5, 'IN', f12, 'C1', '5010', 'ADM'"},
      {"invoice line of a fixed asset",
       Query_Insert_Invoice({.voucher = "000123", .recordNumber = "42", .fgRecordNumber = "43", .sourceType = "FA"}),
       "sp_Insert_Invoice, '000123', '', '', '', '', NULL, $0, '', 0, 'AP', NULL, $0, NULL, $0, $0, $0, $0, 'FA', "
       "f0, '', '', ''"},
      {"staled check",
       Query_PostStaledCheck({.document = "000124", .date = kDate, .checkNo = "1001", .bankID = 2, .userCode = "",
                              .book = "AP"}),
       "sp_PostStaledCheck, '000124', d2024-03-15, '1001', 2, NULL, 'AP'"},
      {"AR batch",
       Query_Insert_Batch({.batch = "7", .batchDate = kDate, .batchType = "AR", .credits = kHalf, .debits = kHalf,
                           .total = kHalf, .particular = " Charges ", .userCode = "E0001", .book = "AR"}),
       "sp_Insert_AR, '7', d2024-03-15, 'AR', $1234.5, $1234.5, $1234.5, '202403', 'Charges', 'E0001'"},
      {"CR batch", Query_Insert_Batch({.batch = "8", .batchDate = kDate, .book = "CR"}),
       "sp_Insert_CRB, '8', d2024-03-15, '', $0, $0, $0, '202403', '', ''"},
      {"any other book is a JV batch", Query_Insert_Batch({.batch = "9", .batchDate = kDate, .book = "GL"}),
       "sp_Insert_JV, '9', d2024-03-15, '', $0, $0, $0, '202403', '', ''"},
      {"cr in lower case is a JV batch", Query_Insert_Batch({.batch = "9", .batchDate = kDate, .book = "cr"}),
       "sp_Insert_JV, '9', d2024-03-15, '', $0, $0, $0, '202403', '', ''"},
  };
  // A mismatch ends the method, so the cases after the first failing one are not reached. The
  // message gives the case name and the actual text.
  for (const auto& k : cases)
    QVERIFY2(describe(k.command) == k.expected,
             qPrintable(QStringLiteral("%1:\n%2").arg(QString::fromLatin1(k.name), describe(k.command))));
}

// A command runs inside the save's transaction, in a savepoint of its own,
// with its values as they were built.
void TestStatements::runsThroughCall() {
  test::TestDatabase db;
  auto& c = db.conn();
  QVariantList received;
  int level = 0;
  // The lambda refers to this method's locals, so the procedure may be called only while the
  // method is running.
  db::ProcedureRegistry::add(QStringLiteral("tst_RecordCall"), [&](db::Connection& conn, const QVariantList& args) {
    received = args;
    level = conn.TransactionLevel();
    // The indexes follow the order built by Query_Insert_APDT: 0 voucher, 2 description, 3 debit,
    // 6 sequence number.
    conn.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Debit, Description) VALUES (?, ?, ?, ?)"),
                 db::Params{args[0], args[6], args[3], args[2]});
    return db::Recordset();
  });
  Command cmd = Query_Insert_APDT({.voucher = "000123", .description = "O'Brien", .debit = kHalf, .seqNo = 1});
  const QVariantList built = cmd.values;
  // Only the name is changed, so the recorder receives exactly the values built for
  // sp_Insert_APDT.
  cmd.name = QStringLiteral("tst_RecordCall");
  {
    db::Transaction t(c);
    app::Execute(cmd, c);
    // The transaction opened above is level 1 and the savepoint around the command is level 2.
    QCOMPARE(level, 2);
    t.commit();
  }
  QCOMPARE(received.size(), built.size());
  QCOMPARE(received[3].value<Currency>(), kHalf);
  // Reading the row back shows that the amount and the apostrophe passed through unchanged.
  auto rs = c.OpenRecordset(QStringLiteral("SELECT Debit, Description FROM APDT WHERE Voucher = '000123'"));
  QCOMPARE(rs.Money(0), kHalf);
  QCOMPARE(rs.Text(1), QStringLiteral("O'Brien"));
  // The fixed statement deletes the voucher's lines.
  app::Execute(Query_Delete_APDT(QStringLiteral("000123 ")), c);
  // The voucher was given with a trailing blank and its line is still found. This command's name
  // is the SQL text itself, so Execute takes plain statements as well as procedure names.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM APDT")).toInt(), 0);
}

void TestStatements::loadAdvances() {
  test::TestDatabase db;
  auto& c = db.conn();
  // Three situations are set up: 000010 has a print number, 000011 has an empty one, and 000012
  // has no row here at all.
  c.Execute(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('000010', 'D03-010-24'), ('000011', '')"));
  c.Execute(QStringLiteral("INSERT INTO ADVANCES (Voucher, SeqNo, CVNo, Amount) VALUES "
                           "('000123', 2, '000011', NULL), ('000123', 1, '000010', ?), ('000123', 3, '000012', ?), "
                           "('000999', 1, '000010', ?)"),
              db::Params{db::Params::money(kHalf), db::Params::money(Currency(7)), db::Params::money(Currency(9))});
  // The list starts with an entry that must disappear: loading replaces the contents and does not
  // append.
  QList<clsDocumentAmount> advances{clsDocumentAmount{QStringLiteral("old"), QString(), Currency(1)}};
  LoadAdvances(QStringLiteral("000123"), advances, c);
  QStringList got;
  for (const auto& a : advances) got << QStringLiteral("%1/%2/%3").arg(a.CVNo, a.DisplayCVNo, a.Amount.toString());
  // The rows come back by sequence number although 2 was inserted before 1. Without a usable print
  // number the CV number is shown instead, a NULL amount reads as 0, and the row of voucher 000999
  // is left out.
  QCOMPARE(got, (QStringList{QStringLiteral("000010/D03-010-24/1234.5"), QStringLiteral("000011/000011/0"),
                             QStringLiteral("000012/000012/7")}));
  // A voucher without advances leaves the list empty, not as it was after the previous load.
  LoadAdvances(QStringLiteral("000124"), advances, c);
  QVERIFY(advances.isEmpty());
}

ORV_TEST_CLASS(TestStatements)
#include "tst_statements.moc"
