#include <QtTest>
#include <atomic>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "VoucherFixture.h"
#include "app/modLookups.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::money;
using test::VoucherFixture;

namespace {

const QDate kDay(2026, 2, 2);

QStringList ours(const db::Recordset& rs, const QStringList& columns) {
  QStringList out;
  for (const QString& r : VoucherFixture::rows(rs, columns))
    if (r.startsWith(u'T')) out << r;
  return out;
}

// The payee S0001's vouchers, as a check voucher "TC9" sees them: part paid,
// paid by a cancelled CV, paid partly by TC9 itself, a credit memo, one not
// approved, one paid in full, one adjusted, one cancelled, and a registry
// voucher made by the debit memo TC5.
void addPayables(VoucherFixture& f) {
  const QString approved = QStringLiteral("ApprovedDate = '2026-02-03'");
  f.ap("TA1", "S0001", "1000", kDay, "AP-0001", approved);
  f.ap("TA2", "S0001", "500", kDay.addDays(1), QString(), approved);
  f.ap("TA3", "S0001", "800", kDay.addDays(2), QString(), approved);
  f.ap("TA4", "S0001", "-150", kDay.addDays(3), QString(), approved);
  f.ap("TA5", "S0001", "400", kDay.addDays(4));
  f.ap("TA6", "S0001", "600", kDay.addDays(5), QString(), approved);
  f.ap("TA7", "S0001", "700", kDay.addDays(6), QString(), approved + QStringLiteral(", BATCH = 'J1'"));
  f.ap("TA8", "S0001", "900", kDay.addDays(7), QString(), approved + QStringLiteral(", Cancelled = 1"));
  f.ap("TB1", "S0002", "300", kDay, QString(), approved);
  f.invoice("TA1", 1, "INV-1");
  f.invoice("TA1", 2, "INV-2");
  f.cv("TC1", "S0001", "1000", kDay);
  f.cv("TC2", "S0001", "500", kDay);
  f.c().Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'TC2'"));
  f.cv("TC9", "S0001", "200", kDay);
  f.cv("TC5", "S0001", "0", kDay);
  f.link("CD", "TC1", "TA1", "300");
  f.link("CD", "TC2", "TA2", "500");
  f.link("CD", "TC1", "TA3", "100");
  f.link("CD", "TC9", "TA3", "200");
  f.link("CD", "TC1", "TA6", "600");
  f.c().Execute(QStringLiteral("INSERT INTO Vouchers (Voucher, Source, DocNum, VendorID, VoucherDate)"
                               " VALUES ('TR1', 'CD', 'TC5', 'S0001', ?)"),
                {kDay.addDays(40)});
  f.link("CD", "TC5", "TR1", "-250");
}

const QStringList kPayCols{"APVoucher", "Invoice", "APVAmount", "APVBalance", "AmtToPay", "Trade"};

// The payee S0003's vouchers as the check voucher "TC9" and other paying
// documents see them (amount, due date in that order):
//   TV1 1000     paid 300.1234 by the live CV TD1, 120 and 80 by TC9;
//   TV2  500     paid in full by TC9;
//   TV3  400     paid in full by TD1;
//   TV4  600     paid in full by the cancelled CV TDX;
//   TV5  800     paid 250 by the live JV batch TC9 (another document than
//                the CV of that number), 100 by the cancelled JV batch TJC;
//   TV6  300     not approved, paid 100 by TC9;
//   TV7  350     not approved, nothing paid;
//   TV8  999     opening 800 from its beginning-balance lines; paid 50 by
//                the AR batch TAR, 25 by the CR batch TCR, 40 by the CR
//                batch TCX that is not on file;
//   TVC  700     cancelled, paid 100 by TC9;
//   TW1          registry voucher of the debit memo TD2 (-400): paid 150
//                by TD1, 50 by TC9;
//   TW2          registry voucher of the cancelled TDX (-200);
//   TX1, TX2     the doctor D0001's and D0004's (not of the doctors' class).
void addPayRules(VoucherFixture& f) {
  const QString approved = QStringLiteral("ApprovedDate = '2026-02-03'");
  const struct {
    const char* voucher;
    const char* vendor;
    const char* amount;
    bool approved;
    const char* extra;
  } vouchers[] = {{"TV1", "S0003", "1000", true, ""},  {"TV2", "S0003", "500", true, ""},
                  {"TV3", "S0003", "400", true, ""},   {"TV4", "S0003", "600", true, ""},
                  {"TV5", "S0003", "800", true, ""},   {"TV6", "S0003", "300", false, ""},
                  {"TV7", "S0003", "350", false, ""},  {"TV8", "S0003", "999", true, ""},
                  {"TVC", "S0003", "700", true, "Cancelled = 1"}, {"TX1", "D0001", "100", true, ""},
                  {"TX2", "D0004", "150", true, ""}};
  int day = 0;
  for (const auto& v : vouchers) {
    QStringList extra;
    if (v.approved) extra << approved;
    if (*v.extra) extra << QString::fromLatin1(v.extra);
    f.ap(QString::fromLatin1(v.voucher), QString::fromLatin1(v.vendor), v.amount, kDay.addDays(day++), QString(),
         extra.join(QStringLiteral(", ")));
  }
  f.c().Execute(QStringLiteral("INSERT INTO VouchersPayable (Voucher, ReportDate, Source, SeqNo, Debit, Credit)"
                               " VALUES ('TV8', ?, 'BB', 1, 0, ?), ('TV8', ?, 'BB', 2, ?, 0)"),
                db::Params{kDay, db::Params::money(money("900")), kDay, db::Params::money(money("100"))});
  for (const char* cv : {"TC9", "TD1", "TD2", "TDX"}) f.cv(QString::fromLatin1(cv), "S0003", "0", kDay);
  f.c().Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'TDX'"));
  f.c().Execute(QStringLiteral("INSERT INTO JV (Batch, Cancelled) VALUES ('TC9', 0), ('TJC', 1)"));
  f.c().Execute(QStringLiteral("INSERT INTO AR (Batch) VALUES ('TAR')"));
  f.c().Execute(QStringLiteral("INSERT INTO CRB (Batch) VALUES ('TCR')"));
  f.c().Execute(QStringLiteral("INSERT INTO Vouchers (Voucher, Source, DocNum, VendorID, VoucherDate)"
                               " VALUES ('TW1', 'CD', 'TD2', 'S0003', ?), ('TW2', 'CD', 'TDX', 'S0003', ?)"),
                {kDay.addDays(40), kDay.addDays(41)});
  const struct {
    const char* series;
    const char* doc;
    const char* voucher;
    const char* amount;
  } links[] = {{"CD", "TD1", "TV1", "300.1234"}, {"CD", "TC9", "TV1", "120"}, {"CD", "TC9", "TV1", "80"},
               {"CD", "TC9", "TV2", "500"},      {"CD", "TD1", "TV3", "400"}, {"CD", "TDX", "TV4", "600"},
               {"JV", "TC9", "TV5", "250"},      {"JV", "TJC", "TV5", "100"}, {"CD", "TC9", "TV6", "100"},
               {"AR", "TAR", "TV8", "50"},       {"CR", "TCR", "TV8", "25"},  {"CR", "TCX", "TV8", "40"},
               {"CD", "TC9", "TVC", "100"},      {"CD", "TD2", "TW1", "-400"}, {"CD", "TD1", "TW1", "150"},
               {"CD", "TC9", "TW1", "50"},       {"CD", "TDX", "TW2", "-200"}};
  for (const auto& l : links)
    f.link(QString::fromLatin1(l.series), QString::fromLatin1(l.doc), QString::fromLatin1(l.voucher), l.amount);
}

}  // namespace

class TestVoucherProcedures : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void pendingLists();
  void vouchersToPay_data();
  void vouchersToPay();
  void vouchersToPayRules_data();
  void vouchersToPayRules();
  void paidIsTheSameEverywhere();
  void loadAP();
  void searchAP();
  void advancesToApply_data();
  void advancesToApply();
  void insertAdvancesRefusals_data();
  void insertAdvancesRefusals();
  void race_data();
  void race();
  void creditsToApply();
};

// Pending: live and not posted; the flag picks vouchers from receipts, no
// flag the check vouchers. The amount is the fourth column.
void TestVoucherProcedures::pendingLists() {
  VoucherFixture f;
  f.ap("TP1", "S0001", "100", kDay, "AP-9", QStringLiteral("FromRR = 1"));
  f.ap("TP2", "S0001", "200", kDay, QString(), QStringLiteral("FromRR = 1, Posted = 1"));
  f.ap("TP3", "S0001", "300", kDay, QString(), QStringLiteral("FromRR = 1, Cancelled = 1"));
  f.ap("TP4", "S0001", "1234.505", kDay);
  f.cv("TQ1", "S0001", "50", kDay, QString(), QStringLiteral("CV-1"));
  f.cv("TQ2", "S0001", "60", kDay);
  f.c().Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = 'TQ2'"));
  const QStringList apCols{"Voucher", "Payee", "VoucherDate", "Amount", "PrintVoucher"};
  db::Recordset one = f.c().Call(QStringLiteral("sp_List_PendingVouchers"), {1});
  QCOMPARE(one.FieldNames(), apCols);
  QCOMPARE(ours(one, apCols), QStringList{"TP1|LUZON PHARMA DISTRIBUTORS, INC.|2026-02-02|100|AP-9"});
  QCOMPARE(ours(f.c().Call(QStringLiteral("sp_List_PendingVouchers"), {QStringLiteral("0")}), apCols),
           QStringList{"TP4|LUZON PHARMA DISTRIBUTORS, INC.|2026-02-02|1234.505|"});
  const QStringList cvCols{"CVNo", "Payee", "CVDate", "CVAmt", "PrintCVNo"};
  db::Recordset cvs = f.c().Call(QStringLiteral("sp_List_PendingVouchers"));
  QCOMPARE(cvs.FieldNames(), cvCols);
  QCOMPARE(ours(cvs, cvCols), QStringList{"TQ1|PAYEE|2026-02-02|50|CV-1"});
  QVERIFY(cvs.Value(QStringLiteral("CVAmt")).metaType() == QMetaType::fromType<Currency>());
  QVERIFY_THROWS_EXCEPTION(AppError, f.c().Call(QStringLiteral("sp_List_PendingVouchers"), {QStringLiteral("x")}));
}

void TestVoucherProcedures::vouchersToPay_data() {
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QStringList>("expected");
  const QStringList byTC9{"TA1|INV-1, INV-2|1000|700|0|true", "TA2||500|500|0|true", "TA3||800|700|200|true",
                          "TA4||-150|-150|0|true", "TR1||250|250|0|true"};
  QTest::newRow("check voucher, 4 args") << QVariantList{"S0001", "TC9", "CV", "0"} << byTC9;
  QTest::newRow("source and document") << QVariantList{"S0001", "CV", "TC9"} << byTC9;
  QTest::newRow("CD document") << QVariantList{"s0001 ", "TC9"} << byTC9;
  // A JV pays vouchers not yet approved too.
  QTest::newRow("JV batch") << QVariantList{"S0001", "JV", "TJX"}
                            << QStringList{"TA1|INV-1, INV-2|1000|700|0|true", "TA2||500|500|0|true",
                                           "TA3||800|500|0|true", "TA4||-150|-150|0|true", "TA5||400|400|0|true",
                                           "TR1||250|250|0|true"};
  QTest::newRow("payee and source") << QVariantList{"S0001", "CD"}
                                    << QStringList{"TA1|INV-1, INV-2|1000|700|0|true", "TA2||500|500|0|true",
                                                   "TA3||800|500|0|true", "TA4||-150|-150|0|true", "TR1||250|250|0|true"};
  // The debit memo that made the registry voucher does not pay it.
  QTest::newRow("own registry voucher") << QVariantList{"S0001", "TC5"}
                                        << QStringList{"TA1|INV-1, INV-2|1000|700|0|true", "TA2||500|500|0|true",
                                                       "TA3||800|500|0|true", "TA4||-150|-150|0|true"};
  QTest::newRow("apostrophe") << QVariantList{"O'BRIEN'; DROP TABLE AP; --", "CD"} << QStringList{};
}

void TestVoucherProcedures::vouchersToPay() {
  QFETCH(QVariantList, args);
  QFETCH(QStringList, expected);
  VoucherFixture f;
  addPayables(f);
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_VouchersToPay"), args);
  QCOMPARE(rs.FieldNames(), (QStringList{"APVoucher", "Invoice", "APVAmount", "APVBalance", "AmtToPay", "APVDate",
                                         "DueDate", "Trade", "InvoiceList", "Payee", "Acct", "PrintVoucher"}));
  QCOMPARE(ours(rs, kPayCols), expected);
  QVERIFY(f.c().TableExists(QStringLiteral("AP")));
}

// APVAmount is the opening, APVBalance what is left before the document
// asking (other live documents' links taken off), AmtToPay its own links.
void TestVoucherProcedures::vouchersToPayRules_data() {
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QStringList>("expected");
  // A voucher TC9 pays in full keeps its row; the JV batch TC9 is another
  // document; the unapproved TV6 is listed because TC9 pays it.
  const QStringList byTC9{"TV1|1000|699.8766|200", "TV2|500|500|500", "TV4|600|600|0", "TV5|800|550|0",
                          "TV6|300|300|100",       "TV8|800|725|0",   "TW1|400|250|50"};
  QTest::newRow("check voucher") << QVariantList{"S0003", "TC9", "CV", "0"} << byTC9;
  QTest::newRow("CD document") << QVariantList{"S0003", "tc9"} << byTC9;
  QTest::newRow("debit memo, source and document") << QVariantList{"S0003", "CD", "TC9"} << byTC9;
  // A new check voucher: only approved vouchers, TC9's links count as paid.
  QTest::newRow("new check voucher")
      << QVariantList{"S0003", "NEW", "CV", "0"}
      << QStringList{"TV1|1000|499.8766|0", "TV4|600|600|0", "TV5|800|550|0", "TV8|800|725|0", "TW1|400|200|0"};
  // The JV batch TC9 pays TV5 and any voucher, approved or not; the CV TC9
  // is another document.
  QTest::newRow("JV batch of the CV's number")
      << QVariantList{"S0003", "JV", "TC9"}
      << QStringList{"TV1|1000|499.8766|0", "TV4|600|600|0", "TV5|800|800|250", "TV6|300|200|0",
                     "TV7|350|350|0",       "TV8|800|725|0", "TW1|400|200|0"};
  // The debit memo that made TW1 does not see it.
  QTest::newRow("registry voucher's own document")
      << QVariantList{"S0003", "TD2"}
      << QStringList{"TV1|1000|499.8766|0", "TV4|600|600|0", "TV5|800|550|0", "TV8|800|725|0"};
  QTest::newRow("various doctors") << QVariantList{"D0004", "TC9", "CV", "1"} << QStringList{"TX1|100|100|0"};
  QTest::newRow("one doctor") << QVariantList{"D0004", "TC9", "CV", "0"} << QStringList{"TX2|150|150|0"};
}

void TestVoucherProcedures::vouchersToPayRules() {
  QFETCH(QVariantList, args);
  QFETCH(QStringList, expected);
  VoucherFixture f;
  addPayRules(f);
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_VouchersToPay"), args);
  QCOMPARE(ours(rs, {"APVoucher", "APVAmount", "APVBalance", "AmtToPay"}), expected);
}

// What sp_GetAPVPaid says is paid is what the pay list leaves out of the
// balance.
void TestVoucherProcedures::paidIsTheSameEverywhere() {
  VoucherFixture f;
  addPayables(f);
  QCOMPARE(app::GetAPVPaid(QStringLiteral("TA3")), money("300"));
  QCOMPARE(app::GetAPVPaid(QStringLiteral("TA2")), Currency());  // its CV is cancelled
  QCOMPARE(app::GetAPVPaid(QStringLiteral("TA1  ")), money("300"));
  db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {QStringLiteral("S0001"), QStringLiteral("CD")});
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const QString v = rs.Text(QStringLiteral("APVoucher"));
    if (!v.startsWith(u'T') || v == QLatin1String("TR1")) continue;
    QCOMPARE(rs.Money(QStringLiteral("APVAmount")) - app::GetAPVPaid(v), rs.Money(QStringLiteral("APVBalance")));
  }
}

void TestVoucherProcedures::loadAP() {
  VoucherFixture f;
  addPayables(f);
  QVERIFY(f.c().Call(QStringLiteral("sp_Load_AP"), {QStringLiteral("NO SUCH")}).Eof());
  QVERIFY(f.c().Call(QStringLiteral("sp_Load_AP"), {QStringLiteral("x' OR '1'='1")}).Eof());
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_AP"), {QStringLiteral(" ta1 ")});
  QCOMPARE(VoucherFixture::rows(rs, {"Voucher", "VendorID", "PrintVoucher", "Invoice", "Amount"}),
           QStringList{"TA1|S0001|AP-0001|INV-1, INV-2|1000"});
}

void TestVoucherProcedures::searchAP() {
  VoucherFixture f;
  addPayables(f);
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_SearchAP"));
  const QStringList got = ours(rs, {"Voucher", "PrintVoucher", "Status"});
  QCOMPARE(got.first(), QStringLiteral("TA8||Cancelled"));  // newest first
  QVERIFY(got.contains(QStringLiteral("TA1|AP-0001|Approved")));
  QVERIFY(got.contains(QStringLiteral("TA5||")));
  QCOMPARE(rs.FieldNames(), (QStringList{"Voucher", "PrintVoucher", "VoucherDate", "Payee", "Amount", "Status"}));
}

namespace {
// S0002's advances: TK1 10,000 (printed TV-0001), applied 3,000 by the live
// voucher TB1, 2,000 by the cancelled TB2 and 1,000 by TA1 itself; TK2, TK3,
// TK4 whose checks are cancelled, voided and staled; TK5 not on the
// advances account; TK6 another payee's; TK7 a cancelled CV; TK8 1,000.1350.
void advances(VoucherFixture& f) {
  f.ap("TA1", "S0002", "5000", kDay, "P-77");
  f.ap("TB1", "S0002", "3000", kDay);
  f.ap("TB2", "S0002", "2000", kDay, QString(), QStringLiteral("Cancelled = 1"));
  f.cv("TK1", "S0002", "10000", kDay, "1040", "TV-0001");
  f.check("TK1", "1001");
  f.cv("TK2", "S0002", "500", kDay.addDays(1), "1040");
  f.check("TK2", "1002", QStringLiteral("Cancelled = 1"));
  f.cv("TK3", "S0002", "500", kDay.addDays(1), "1040");
  f.check("TK3", "1003", QStringLiteral("Date_Adjusted = '2026-02-20', AdjustBook = 'JV'"));
  f.cv("TK4", "S0002", "500", kDay.addDays(1), "1040");
  f.check("TK4", "1004", QStringLiteral("Date_Adjusted = '2026-02-20', AdjustBook = 'AP'"));
  f.cv("TK5", "S0002", "500", kDay.addDays(1), "2010");
  f.cv("TK6", "S0003", "500", kDay.addDays(1), "1040");
  f.cv("TK7", "S0002", "500", kDay.addDays(1), "1040");
  f.c().Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'TK7'"));
  f.cv("TK8", "S0002", "1000.135", kDay.addDays(2), "1040");
  f.advance("TK1", "TB1", 1, "3000");
  f.advance("TK1", "TB2", 1, "2000");
  f.advance("TK1", "TA1", 1, "1000");
}
const QStringList kAdvCols{"Mark", "CVNo", "DisplayCVNo", "Amount", "Balance", "AmountToApply", "DocSource"};
}  // namespace

void TestVoucherProcedures::advancesToApply_data() {
  QTest::addColumn<QString>("voucher");
  QTest::addColumn<QStringList>("expected");
  const QStringList own{"X|TK1|TV-0001|10000|7000|1000|CD", "|TK8|TK8|1000.135|1000.135|0|CD"};
  const QStringList fresh{"|TK1|TV-0001|10000|6000|0|CD", "|TK8|TK8|1000.135|1000.135|0|CD"};
  QTest::newRow("internal number") << "TA1" << own;
  QTest::newRow("printed number") << "P-77" << own;
  QTest::newRow("new voucher") << "(AUTOGENERATED)" << fresh;
  QTest::newRow("empty") << "" << fresh;
  QTest::newRow("other live voucher") << "TB1" << QStringList{"X|TK1|TV-0001|10000|9000|3000|CD", "|TK8|TK8|1000.135|1000.135|0|CD"};
}

// Other live vouchers' rows count against the advance, the voucher's own do
// not, a cancelled voucher frees what it applied; advances whose check is
// cancelled, voided or staled are not offered.
void TestVoucherProcedures::advancesToApply() {
  QFETCH(QString, voucher);
  QFETCH(QStringList, expected);
  VoucherFixture f;
  advances(f);
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {QStringLiteral("S0002"), voucher});
  QCOMPARE(rs.FieldNames(), (QStringList{"Mark", "CVNo", "DisplayCVNo", "CVDate", "Amount", "Balance", "AmountToApply",
                                         "Particulars", "DocSource"}));
  QCOMPARE(VoucherFixture::rows(rs, kAdvCols), expected);
}

void TestVoucherProcedures::insertAdvancesRefusals_data() {
  QTest::addColumn<QString>("cv");
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("message");  // "" : written
  QTest::newRow("what is left") << "TK1" << "6000" << "";
  QTest::newRow("a cent more") << "TK1" << "6000.01" << "Advance TV-0001 has only 6,000.00 left to apply.";
  QTest::newRow("exact four decimals") << "TK8" << "1000.135" << "";
  QTest::newRow("above four decimals") << "TK8" << "1000.1351" << "Advance TK8 has only 1,000.1350 left to apply.";
  QTest::newRow("zero") << "TK1" << "0" << "The amount applied from advance TV-0001 must be more than zero.";
  QTest::newRow("negative") << "TK1" << "-5" << "The amount applied from advance TV-0001 must be more than zero.";
  QTest::newRow("not an advance") << "TK5" << "1" << "TK5 is not an advance of this voucher's payee.";
  QTest::newRow("another payee's") << "TK6" << "1" << "TK6 is not an advance of this voucher's payee.";
  QTest::newRow("voided check") << "TK3" << "1" << "TK3 is not an advance of this voucher's payee.";
  QTest::newRow("cancelled CV") << "TK7" << "1" << "TK7 is not an advance of this voucher's payee.";
}

// A second row of the voucher counts what its first took; refusals write
// nothing.
void TestVoucherProcedures::insertAdvancesRefusals() {
  QFETCH(QString, cv);
  QFETCH(QString, amount);
  QFETCH(QString, message);
  VoucherFixture f;
  advances(f);
  const QVariantList args{cv, QStringLiteral("TA1"), QVariant::fromValue(Currency::parse(amount)), 2, QStringLiteral("1040")};
  const QString rows = QStringLiteral("SELECT COUNT(*) FROM ADVANCES WHERE Voucher = 'TA1'");
  if (message.isEmpty()) {
    f.c().Call(QStringLiteral("sp_Insert_Advances"), args);
    QCOMPARE(f.c().Scalar(rows).toInt(), 2);
    QCOMPARE(Currency::fromVariant(f.c().Scalar(QStringLiteral("SELECT Amount FROM ADVANCES WHERE Voucher = 'TA1' AND SeqNo = 2")), true),
             Currency::parse(amount));
    return;
  }
  try {
    f.c().Call(QStringLiteral("sp_Insert_Advances"), args);
    QFAIL("not refused");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), message);
    QCOMPARE(e.number(), long(errRefused));
  }
  QCOMPARE(f.c().Scalar(rows).toInt(), 1);
}

void TestVoucherProcedures::race_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<QString>("message");  // B's refusal; "" : B passes
  QTest::newRow("full + full") << "10000" << "10000" << "Advance TK9 has only 0.00 left to apply.";
  QTest::newRow("6,000 + 6,000") << "6000" << "6000" << "Advance TK9 has only 4,000.00 left to apply.";
  QTest::newRow("6,000 + 4,000") << "6000" << "4000" << "";
}

// Two clerks save vouchers applying the same advance at once: B waits for
// A's save, then is refused and none of its voucher is written.
void TestVoucherProcedures::race() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(QString, message);
  VoucherFixture f;
  f.cv("TK9", "S0001", "10000", kDay, "1040");
  auto save = [](db::Connection& c, const QString& voucher, const QString& amount) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount) VALUES (?, 'S0001', ?)"),
              db::Params{voucher, db::Params::money(Currency::parse(amount))});
    c.Call(QStringLiteral("sp_Insert_Advances"),
           {QStringLiteral("TK9"), voucher, QVariant::fromValue(Currency::parse(amount)), 1, QStringLiteral("1040")});
  };
  f.c().BeginTrans();
  save(f.c(), QStringLiteral("TXA"), a);
  std::atomic<bool> aCommitted{false};
  std::atomic<bool> bDoneBeforeA{false};
  QString bError;
  std::thread other([&] {
    auto c = f.db.openAnother();
    try {
      db::Transaction t(*c);
      save(*c, QStringLiteral("TXB"), b);
      bDoneBeforeA = !aCommitted;
      t.commit();
    } catch (const AppError& e) {
      bDoneBeforeA = !aCommitted;
      bError = e.description();
    } catch (...) {
      bError = QStringLiteral("another error");
    }
    c.reset();
  });
  const bool bWaited = test::waitUntilBlocked(f.db);
  aCommitted = true;
  f.c().CommitTrans();
  other.join();
  QVERIFY2(bWaited, "B did not wait for A's lock");
  QVERIFY(!bDoneBeforeA);
  QCOMPARE(bError, message);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Voucher = 'TXB'")).toInt(), message.isEmpty() ? 1 : 0);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM ADVANCES WHERE Voucher = 'TXB'")).toInt(),
           message.isEmpty() ? 1 : 0);
  // An edit re-saving its own amount passes: its old rows go first.
  f.c().BeginTrans();
  f.c().Execute(QStringLiteral("DELETE FROM ADVANCES WHERE Voucher = 'TXA'"));
  f.c().Call(QStringLiteral("sp_Insert_Advances"),
             {QStringLiteral("TK9"), QStringLiteral("TXA"), QVariant::fromValue(Currency::parse(a)), 1, QStringLiteral("1040")});
  f.c().CommitTrans();
}

// Open payments on the payables account and unused payee credits of debit
// memos; cancelled documents and what is fully applied are left out.
void TestVoucherProcedures::creditsToApply() {
  VoucherFixture f;
  f.ap("TA1", "S0001", "1000", kDay);
  const auto payment = [&](const char* cv, const char* amount, const QDate& date) {
    f.cv(QString::fromLatin1(cv), "S0001", amount, date);
    f.c().Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Debit, Credit) VALUES (?, 1, '2010', ?, 0)"),
                  db::Params{QString::fromLatin1(cv), db::Params::money(money(amount))});
    database::refreshCDOpenAmounts(f.c(), {QString::fromLatin1(cv)});
  };
  payment("TD1", "3000", kDay);  // 1,000 applied: 2,000 open
  f.link("CD", "TD1", "TA1", "1000");
  f.check("TD1", "5551");
  payment("TD2", "500", kDay.addDays(1));  // applied in full
  f.link("CD", "TD2", "TA1", "500");
  payment("TD3", "700", kDay.addDays(2));  // cancelled
  f.c().Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'TD3'"));
  // A debit memo's credit of the payee, 250 of it used by TD4.
  f.cv("TM1", "S0001", "0", kDay.addDays(3));
  f.c().Execute(QStringLiteral("INSERT INTO Vouchers (Voucher, Source, DocNum, VendorID, VoucherDate) VALUES ('TM1CV', 'CD', 'TM1', 'S0001', ?)"),
                {kDay.addDays(3)});
  f.link("CD", "TM1", "TM1CV", "-400");
  f.cv("TD4", "S0001", "0", kDay.addDays(4));
  f.link("CD", "TD4", "TM1CV", "150");
  // One check voucher paying a voucher on each payables account leaves
  // nothing open on either: each account's links are taken off its own lines.
  f.ap("TA2", "S0001", "4000", kDay, QString(), QStringLiteral("Acct = '2010'"));
  f.ap("TA3", "S0001", "1500", kDay, QString(), QStringLiteral("Acct = '2020'"));
  f.cv("TD5", "S0001", "5500", kDay.addDays(5), QStringLiteral("2010"));
  f.c().Execute(QStringLiteral("UPDATE CDBDT SET Debit = ? WHERE CVNo = 'TD5'"), db::Params{db::Params::money(money("4000"))});
  f.c().Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Debit, Credit) VALUES ('TD5', 2, '2020', ?, 0)"),
                db::Params{db::Params::money(money("1500"))});
  f.link("CD", "TD5", "TA2", "4000");
  f.link("CD", "TD5", "TA3", "1500");
  for (const char* account : {"2010", "2020"}) {
    QCOMPARE(database::cdOpenAmount(f.c(), QStringLiteral("TD5"), QString::fromLatin1(account)), Currency());
    const db::Recordset listed = f.c().Call(QStringLiteral("sp_List_AP_CreditsToApply"), {QString::fromLatin1(account)});
    QVERIFY2(!ours(listed, {"Document"}).contains(QStringLiteral("TD5")), account);
  }
  QCOMPARE(Currency::fromVariant(f.c().Scalar(QStringLiteral("SELECT APOpen FROM CDB WHERE CVNo = 'TD5'")), true), Currency());
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_List_AP_CreditsToApply"), {QStringLiteral("2010")});
  QCOMPARE(rs.FieldNames(), (QStringList{"Source", "Document", "Voucher", "ReportDate", "Particulars", "Debit", "Credit"}));
  QCOMPARE(ours(rs, {"Document", "Voucher", "ReportDate", "Debit", "Credit"}),
           (QStringList{"TD1|5551|2026-02-02|2000|", "TM1|TM1CV|2026-02-05||250"}));
  QCOMPARE(database::cdOpenAmount(f.c(), QStringLiteral("TD1 "), QStringLiteral("2010")), money("2000"));
  QCOMPARE(database::cdOpenAmount(f.c(), QStringLiteral("TD2"), QStringLiteral("2010")), Currency());
}

ORV_TEST_CLASS(TestVoucherProcedures)
#include "tst_voucherProcedures.moc"
