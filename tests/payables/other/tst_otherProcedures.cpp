#include <QtTest>

#include "OtherFixture.h"
#include "TestMain.h"
#include "database/Schema.h"
#include "payables/other/data/OtherPayablesData.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::kOtherAcct;

class TestOtherProcedures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void openItemsAsEachVoucherSeesThem();
  void pairsOnlyWithOpenItems();
  void initRemovesOnlyBeginningLinesUpToCutOff();
  void insertBeginningLineRefusals_data();
  void insertBeginningLineRefusals();
  void insertTakesNextFreeLineNumber();
  void manyLinesWrittenAsOneAtATime();
  void batchStaysWhileAVoucherPaysIt();
  void vouchersMovedOffAPaidLiabilityAreNamed();
};

namespace {

// The open items of the account for a voucher: "type num date O a p B".
QStringList otherItems(test::OtherFixture& f, const char* voucher) {
  QStringList out;
  for (auto r = f.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString::fromLatin1(voucher), kOtherAcct}); !r.Eof();
       r.MoveNext()) {
    QStringList fields{r.Text(QStringLiteral("BatchType")), r.Text(QStringLiteral("BatchNum")),
                       r.Text(QStringLiteral("BatchDate"))};
    for (const char* a : {"O", "a", "p", "B"}) fields << r.Money(QString::fromLatin1(a)).format(QStringLiteral("0.00"));
    out << fields.join(u' ');
  }
  return out;
}

}  // namespace

// Item A is paid by two vouchers, C fully by the first; each voucher sees
// what the other paid in "a" and its own payment in "p". A cancelled
// voucher's payment and a cancelled batch count for nothing; lines on other
// accounts and debits are no items.
void TestOtherProcedures::openItemsAsEachVoucherSeesThem() {
  test::OtherFixture f;
  f.item("OA", QDate(2026, 3, 2), "1000");
  f.item("OB", QDate(2026, 3, 3), "500");
  f.item("OC", QDate(2026, 3, 4), "200");
  f.item("OD", QDate(2026, 3, 5), "700", kOtherAcct, true);
  f.item("OE", QDate(2026, 3, 6), "300", QStringLiteral("2041"));
  f.voucher(QStringLiteral("V1"), {{"JV", "OA", "300"}, {"JV", "OC", "200"}});
  f.voucher(QStringLiteral("V2"), {{"JV", "OA", "200"}});
  f.voucher(QStringLiteral("V3"), {{"JV", "OB", "500"}}, true);

  QCOMPARE(otherItems(f, "V2"), (QStringList{"JV OA 2026-03-02 1000.00 700.00 200.00 500.00",
                                             "JV OB 2026-03-03 500.00 500.00 0.00 500.00"}));
  QCOMPARE(otherItems(f, "V1"), (QStringList{"JV OA 2026-03-02 1000.00 800.00 300.00 500.00",
                                             "JV OB 2026-03-03 500.00 500.00 0.00 500.00",
                                             "JV OC 2026-03-04 200.00 200.00 200.00 0.00"}));
  // A new voucher sees only what is left.
  QCOMPARE(otherItems(f, "NEW1"), (QStringList{"JV OA 2026-03-02 1000.00 500.00 0.00 500.00",
                                               "JV OB 2026-03-03 500.00 500.00 0.00 500.00"}));
}

// Only accounts linked to a payee with an item not fully paid are offered.
void TestOtherProcedures::pairsOnlyWithOpenItems() {
  test::OtherFixture f;
  f.c().Call(QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2035"), QStringLiteral("S0002")});
  f.c().Call(QStringLiteral("sp_Update_AcctVend"), {QStringLiteral("2050"), QStringLiteral("S0002")});
  f.item("OA", QDate(2026, 3, 2), "1000");
  f.item("OE", QDate(2026, 3, 6), "300", QStringLiteral("2035"));
  f.item("OF", QDate(2026, 3, 6), "300", QStringLiteral("2020"));  // no payee linked
  f.voucher(QStringLiteral("V1"), {{"JV", "OE", "300"}}, false, QStringLiteral("2035"));
  const QStringList pairs = f.call("sp_Load_AcctVend", {});
  // Beside the demo's own pair: the compensation withholding owed to the
  // tax authority, with its two monthly accruals.
  QVERIFY2(pairs.size() == 2, qPrintable(pairs.join(QStringLiteral(" / "))));
  const QStringList accrued = pairs.filter(QStringLiteral("|2040|S0001"));
  QVERIFY2(accrued.size() == 1 && accrued[0].startsWith(QLatin1String("Accrued Expenses Payable - LUZON PHARMA")),
           qPrintable(pairs.join(QStringLiteral(" / "))));
  QCOMPARE(pairs.filter(QStringLiteral("|2032|G0001")).size(), 1);
  QCOMPARE(f.call("sp_Load_AP_Others", {QStringLiteral("NEW"), QStringLiteral("2032")}).size(), 2);
}

// The cut-off's "BB" lines go; later ones and lines of other sources stay.
void TestOtherProcedures::initRemovesOnlyBeginningLinesUpToCutOff() {
  test::OtherFixture f;
  f.voucher(QStringLiteral("VB"), {});
  const QString ins = QStringLiteral(
      "INSERT INTO VouchersPayable (Voucher, ReportDate, Source, SeqNo, Debit, Credit) VALUES ('VB', ?, ?, ?, 0, 100)");
  f.c().Execute(ins, db::Params{QDate(2026, 2, 28), QStringLiteral("BB"), 1});
  f.c().Execute(ins, db::Params{QDate(2026, 3, 1), QStringLiteral("BB"), 2});
  f.c().Execute(ins, db::Params{QDate(2026, 3, 2), QStringLiteral("BB"), 3});
  f.c().Execute(ins, db::Params{QDate(2026, 2, 1), QStringLiteral("CD"), 1});
  f.c().Call(QStringLiteral("sp_Init_VouchersPayableBegin"), {QStringLiteral("VB"), QDate(2026, 3, 1)});
  QCOMPARE(f.rows(QStringLiteral("SELECT Source, SeqNo FROM VouchersPayable WHERE Voucher = 'VB' ORDER BY Source, SeqNo")),
           (QStringList{"BB|3", "CD|1"}));
}

void TestOtherProcedures::insertBeginningLineRefusals_data() {
  QTest::addColumn<QString>("voucher");
  QTest::addColumn<QString>("debit");
  QTest::addColumn<QString>("credit");
  QTest::addColumn<QDate>("date");
  QTest::addColumn<QString>("message");
  const QDate d(2026, 3, 1);
  QTest::newRow("no amount") << "VB" << "0" << "0" << d << "A beginning balance line needs an amount.";
  QTest::newRow("negative") << "VB" << "-5" << "0" << d << "Amounts must not be negative.";
  QTest::newRow("no date") << "VB" << "5" << "0" << QDate() << "The date of the line is required.";
  QTest::newRow("unknown") << "NOPE" << "5" << "0" << d << QString::fromUtf8("Voucher «NOPE» is not on file.");
  QTest::newRow("cancelled") << "VC" << "5" << "0" << d << QString::fromUtf8("Voucher «VC» is cancelled.");
}

void TestOtherProcedures::insertBeginningLineRefusals() {
  QFETCH(QString, voucher);
  QFETCH(QString, debit);
  QFETCH(QString, credit);
  QFETCH(QDate, date);
  QFETCH(QString, message);
  test::OtherFixture f;
  f.voucher(QStringLiteral("VB"), {});
  f.voucher(QStringLiteral("VC"), {}, true);
  QString error;
  try {
    f.c().Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
               {voucher, 1, QVariant::fromValue(Currency::parse(debit)), QVariant::fromValue(Currency::parse(credit)),
                QStringLiteral("2010"), date, QStringLiteral("x")});
  } catch (const AppError& e) {
    error = e.description();
  }
  QCOMPARE(error, message);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM VouchersPayable")).toInt(), 0);
}

// A line number still held by a later "BB" line gives the next free one.
void TestOtherProcedures::insertTakesNextFreeLineNumber() {
  test::OtherFixture f;
  f.voucher(QStringLiteral("VB"), {});
  auto insert = [&](int row, const QDate& d) {
    f.c().Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
               {QStringLiteral("VB"), row, QVariant::fromValue(Currency(0)), QVariant::fromValue(Currency(10)),
                QStringLiteral("2010"), d, QStringLiteral("O'Hara's balance")});
  };
  insert(1, QDate(2026, 4, 1));
  insert(1, QDate(2026, 3, 1));
  insert(3, QDate(2026, 3, 1));
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, ReportDate, Particulars, Acct FROM VouchersPayable ORDER BY SeqNo")),
           (QStringList{"1|2026-04-01|O'Hara's balance|2010", "2|2026-03-01|O'Hara's balance|2010",
                        "3|2026-03-01|O'Hara's balance|2010"}));
}


// The save's many-line writer stores what the procedure stores line by line
// (numbers held by later lines and by lines just written move on), across
// its statements of a hundred lines; a refused line is named and nothing
// is written, even outside a transaction.
void TestOtherProcedures::manyLinesWrittenAsOneAtATime() {
  test::OtherFixture f;
  QList<database::BeginningBalanceLine> lines;
  for (int r = 1; r <= 130; ++r)
    lines << database::BeginningBalanceLine{r, QDate(2026, 3, r % 28 + 1), QStringLiteral("O'Hara %1").arg(r),
                                            Currency(r % 3 ? 0 : r), Currency(r % 3 ? r : 0)};
  for (const char* v : {"VA", "VB"}) {
    f.voucher(QString::fromLatin1(v), {});
    for (int held : {2, 5})
      f.c().Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
                 {QString::fromLatin1(v), held, QVariant::fromValue(Currency(1)), QVariant::fromValue(Currency(0)),
                  QStringLiteral("2010"), QDate(2026, 4, 1), QStringLiteral("later")});
  }
  for (const auto& l : lines)
    f.c().Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
               {QStringLiteral("VA"), l.seqNo, QVariant::fromValue(l.debit), QVariant::fromValue(l.credit),
                QStringLiteral("2010"), l.date, l.particulars});
  {
    db::Transaction t(f.c());
    database::insertBeginningLines(f.c(), QStringLiteral(" VB "), QStringLiteral("2010"), lines);
    t.commit();
  }
  const QString stored = QStringLiteral(
      "SELECT SeqNo, ReportDate, Source, Document, Particulars, Debit, Credit, Acct FROM VouchersPayable "
      "WHERE Voucher = '%1' ORDER BY SeqNo");
  const QStringList a = f.rows(stored.arg(QStringLiteral("VA")));
  QCOMPARE(a.size(), 132);
  QCOMPARE(a.mid(0, 4),
           (QStringList{"1|2026-03-02|BB||O'Hara 1|0|10000|2010", "2|2026-04-01|BB||later|10000|0|2010",
                        "3|2026-03-04|BB||O'Hara 3|30000|0|2010", "4|2026-03-05|BB||O'Hara 4|0|40000|2010"}));
  QCOMPARE(a.mid(5, 3), (QStringList{"6|2026-03-03|BB||O'Hara 2|0|20000|2010", "7|2026-03-06|BB||O'Hara 5|0|50000|2010",
                                     "8|2026-03-07|BB||O'Hara 6|60000|0|2010"}));
  QCOMPARE(f.rows(stored.arg(QStringLiteral("VB"))), a);

  struct Refused {
    int seq;
    const char* debit;
    const char* credit;
    QDate date;
    const char* message;
  };
  const Refused cases[] = {
      {7, "-5", "0", QDate(2026, 3, 1), "Amounts must not be negative (line #7)."},
      {9, "0", "0", QDate(2026, 3, 1), "A beginning balance line needs an amount (line #9)."},
      {11, "5", "0", QDate(), "The date of the line is required (line #11)."},
  };
  for (const Refused& r : cases) {
    QList<database::BeginningBalanceLine> some = lines.mid(0, 3);
    some << database::BeginningBalanceLine{r.seq, r.date, QStringLiteral("x"), Currency::parse(QString::fromLatin1(r.debit)),
                                           Currency::parse(QString::fromLatin1(r.credit))};
    some << lines.mid(3, 2);
    QString error;
    try {
      database::insertBeginningLines(f.c(), QStringLiteral("VB"), QStringLiteral("2010"), some);
    } catch (const AppError& e) {
      error = e.description();
    }
    QCOMPARE(error, QString::fromLatin1(r.message));
    QCOMPARE(f.rows(stored.arg(QStringLiteral("VB"))), a);
  }
}

// A journal batch that is an item a live voucher pays is neither cancelled
// nor deleted until the voucher is cancelled; one paid only by a cancelled
// voucher, or by none, goes.
void TestOtherProcedures::batchStaysWhileAVoucherPaysIt() {
  test::OtherFixture f;
  f.item("OA", QDate(2026, 3, 2), "1000");
  f.item("OB", QDate(2026, 3, 3), "500");
  f.item("OC", QDate(2026, 3, 4), "200");
  f.voucher(QStringLiteral("V1"), {{"JV", "OA", "300"}});
  f.voucher(QStringLiteral("V3"), {{"JV", "OB", "500"}}, true);
  const auto cancel = [&](const char* batch) {
    try {
      f.c().Call(QStringLiteral("sp_Cancel_Batch"), {QStringLiteral("JV"), QString::fromLatin1(batch)});
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  };
  const QString live = QStringLiteral("Batch OA is an item that other-payables voucher V1 pays: cancel the voucher before the batch.");
  QVERIFY(cancel("OA").contains(live));
  QCOMPARE(f.rows(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = 'OA'")), QStringList{QStringLiteral("0")});
  QCOMPARE(cancel("OB"), QString());
  QCOMPARE(cancel("OC"), QString());
  f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'V1'"));
  QCOMPARE(cancel("OA"), QString());
  QCOMPARE(f.rows(QStringLiteral("SELECT Batch FROM JV WHERE Batch IN ('OA', 'OB', 'OC') AND Cancelled = 1 ORDER BY Batch")),
           (QStringList{QStringLiteral("OA"), QStringLiteral("OB"), QStringLiteral("OC")}));
}

// The step after the one that moved other-payables vouchers to the account
// their journals owe: each moved voucher a live check had paid on its
// liability is named in the log with the check and the accounts to correct
// (not one paid on its new account, by a cancelled check, or not moved);
// a voucher left with no payables account gets its journal's, else the
// settings' one.
void TestOtherProcedures::vouchersMovedOffAPaidLiabilityAreNamed() {
  test::OtherFixture f;
  auto& c = f.c();
  struct Voucher {
    const char* number;
    const char* acct;   // as the earlier step left it
    QStringList lines;  // "code:debit:credit"
    const char* paidOn;  // the check's account ("" none; "-" a link without account)
    bool cancelledCheck;
    const char* after;  // Acct|Trade
  };
  const Voucher vouchers[] = {
      {"OP-PAID", "2010", {"2040:1000:0", "2010:0:1000"}, "2040", false, "2010|1"},
      {"OP-BLANK", "2010", {"2040:300:0", "2010:0:300"}, "-", false, "2010|1"},
      {"OP-LATER", "2010", {"2040:200:0", "2010:0:200"}, "2010", false, "2010|1"},
      {"OP-VOID", "2010", {"2040:400:0", "2010:0:400"}, "2040", true, "2010|1"},
      {"OP-NONE", "", {"2040:500:0", "2040:0:500"}, "", false, "2010|1"},
      {"OP-OWES", "", {"2040:600:0", "2020:0:600"}, "", false, "2020|0"},
  };
  int check = 0;
  for (const Voucher& v : vouchers) {
    const QString number = QString::fromLatin1(v.number);
    const Currency amount = Currency::parse(v.lines.first().section(u':', 1, 1));
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Period, Amount, Trade, Others, "
                             "Acct, OthersAcct, Posted, Cancelled, Paid, RowVersion) VALUES (?, 'S0001', 'LUZON', ?, "
                             "'202603', ?, ?, 1, ?, '2040', 0, 0, 0, 1)"),
              db::Params{number, QDate(2026, 3, 5), db::Params::money(amount),
                         QByteArray(v.acct) == "2010" ? 1 : 0, QString::fromLatin1(v.acct)});
    int seq = 0;
    for (const QString& l : v.lines)
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                               "VALUES (?, ?, ?, '', '', ?, ?, '202603')"),
                db::Params{number, ++seq, l.section(u':', 0, 0), db::Params::money(Currency::parse(l.section(u':', 1, 1))),
                           db::Params::money(Currency::parse(l.section(u':', 2, 2)))});
    if (QByteArray(v.paidOn).isEmpty()) continue;
    const QString cv = QStringLiteral("CV-9%1").arg(++check);
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES (?, ?, 'S0001', ?, 0)"),
              db::Params{cv, QDate(2026, 3, 12), v.cancelledCheck ? 1 : 0});
    c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo, ACCT) "
                             "VALUES (?, 'CD', ?, ?, 1, ?)"),
              db::Params{cv, number, db::Params::money(amount),
                         QByteArray(v.paidOn) == "-" ? QString() : QString::fromLatin1(v.paidOn)});
  }
  const auto step = std::find_if(schema::steps().cbegin(), schema::steps().cend(),
                                 [](const schema::Step& s) { return s.version == 1401; });
  QVERIFY(step != schema::steps().cend() && step->apply);
  QTest::ignoreMessage(QtWarningMsg, "Other-payables voucher OP-BLANK is now owed on 2010, but check voucher CV-92 "
                                     "paid 300.00 of it on 2040: correct 2040 and 2010 by a journal voucher.");
  QTest::ignoreMessage(QtWarningMsg, "Other-payables voucher OP-PAID is now owed on 2010, but check voucher CV-91 "
                                     "paid 1,000.00 of it on 2040: correct 2040 and 2010 by a journal voucher.");
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
  step->apply(c);
  for (const Voucher& v : vouchers)
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(Acct, '') || '|' || CAST(Trade AS TEXT) FROM AP WHERE Voucher = ?"),
                    {QString::fromLatin1(v.number)}),
             QStringList{QString::fromLatin1(v.after)});
}

ORV_TEST_CLASS(TestOtherProcedures)
#include "tst_otherProcedures.moc"
