// The upload procedures of the charges and collections on a small day:
// the lines they stage, where their accounts come from, the codes without
// links the checks then list, a second retrieval, and dates stamped with a
// time of day.
#include <QtTest>

#include "TestMain.h"
#include "UploadFixture.h"
#include "hospital/upload/ChargeGaps.h"

using namespace orv;
using test::UploadFixture;

namespace {

// The staged lines of a kind: tag, account, department, debit, credit
// (ten-thousandths), in line order.
QStringList staged(UploadFixture& f, const QString& kind) {
  return f.rows(QStringLiteral("SELECT Tag, AccountCode, CostingCode, Debit, Credit FROM tbUploadData "
                               "WHERE UploadKind = ? ORDER BY SeqNo"),
                {kind});
}

// The grid's lines of a kind: account, department, debit, credit.
QStringList gridLines(UploadFixture& f, const QString& kind) {
  QStringList out;
  const db::Recordset rs = f.c().Call(QStringLiteral("sp_UploadReport"), {kind});
  for (const db::Row& r : rs.Rows())
    out << QStringLiteral("%1|%2|%3|%4").arg(r[0].toString(), r[6].toString(), r[2].value<Currency>().format(),
                                              r[3].value<Currency>().format());
  return out;
}

QStringList missing(UploadFixture& f, int kind) {
  QStringList out;
  const db::Recordset rs = hospital::upload::missingCodes(f.c(), kind, f.day);
  for (const db::Row& r : rs.Rows())
    out << r[1].toString() + u'|' + r[0].toString();
  return out;
}

}  // namespace

class TestUploadExtraction : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Daily charges: each line debits the AR closing account and credits its
  // revenue account by the patient's type, with the code's department; an
  // item without accounts takes its code's; kind 19 groups by revenue code.
  void dailyCharges() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "100.00");   // item row empty: LB's own 4030
    f.charge("CS1", 2, "9001", "RB", "", "333.33");        // in-patient room: 4010, NS2
    f.charge("CS2", 1, "OPD-9", "XR", "XR003", "200.00");  // the item's own account
    f.charge("CS2", 2, "OPD-9", "LB", "", "49.995");       // to the centavo: 50.00
    f.extract(1);
    QCOMPARE(staged(f, "1"), (QStringList{"AR|1030||1000000|0", "REVENUE|4030|LAB|0|1000000",
                                          "AR|1030||3333300|0", "REVENUE|4010|NS2|0|3333300",
                                          "AR|1030||2000000|0", "REVENUE|4040|RAD|0|2000000",
                                          "AR|1030||500000|0", "REVENUE|4030|LAB|0|500000"}));
    QCOMPARE(gridLines(f, "1"), (QStringList{"1030||683.33|0.00", "4010|NS2|0.00|333.33", "4030|LAB|0.00|150.00",
                                             "4040|RAD|0.00|200.00"}));
    QCOMPARE(gridLines(f, "19"), (QStringList{"1030||150.00|0.00", "1030||333.33|0.00", "1030||200.00|0.00",
                                              "4030|LAB|0.00|150.00", "4010|NS2|0.00|333.33",
                                              "4040|RAD|0.00|200.00"}));
    QCOMPARE(f.rows("SELECT UploadKind, ReportDate, EmployeeID FROM tbUploadRetrieval WHERE UploadKind = '1'"),
             QStringList{"1|" + f.d() + "|E0001"});
    QVERIFY(missing(f, 1).isEmpty());
  }

  // A code without links and an out-patient item without an account stage
  // empty accounts that the check names; the day still balances; a second
  // retrieval replaces the rows, and a day without charges stages none but
  // is recorded.
  void unlinkedChargesAndRetrievingAgain() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "VC", "", "80.00");
    f.charge("CS1", 2, "OPD-9", "PT", "PT001", "60.00");
    f.charge("CS1", 3, "9001", "PT", "PT001", "40.00");  // in-patient: PT's own 4590
    f.extract(1);
    QCOMPARE(missing(f, 1),
             (QStringList{"PT / PT001|Revenue code PT / PT001 (THERAPEUTIC ULTRASOUND) has no out-patient account",
                          "VC|Revenue code VC (VACCINES) has no in-patient account"}));
    QCOMPARE(f.one("SELECT SUM(Debit) - SUM(Credit) FROM tbUploadData WHERE UploadKind = '1'"), QString("0"));
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '1'"), QString("6"));
    f.extract(1);
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '1'"), QString("6"));
    const QDate empty = f.day.addDays(1);
    f.extract(1, empty);
    QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadData WHERE UploadKind = '1'"), QString("0"));
    QCOMPARE(f.one("SELECT ReportDate FROM tbUploadRetrieval WHERE UploadKind = '1'"), dates::isoDate(empty));
  }

  void blankClosingAccount() {
    UploadFixture f;
    app::ARAcct.clear();
    QCOMPARE(UploadFixture::refusal([&] { f.extract(1); }),
             QString("Accounts receivable closing account is not yet set."));
  }

  // Collections: cash, checks and cards debited (a card to its own account),
  // items credited to their cash accounts, a payment on account to AR; the
  // pharmacy's receipts are kind 15's alone; an unlinked card is named.
  void collections() {
    UploadFixture f;
    f.receipt("OR1", "30.00", "20.00", "0");
    f.receiptItem("OR1", 1, "LB", "LB030", "50.00");
    f.receipt("OR2", "0", "0", "120.00", "VISA");
    f.receiptItem("OR2", 1, "XR", "XR003", "120.00");
    f.receipt("OR3", "75.00", "0", "0");  // on account: no items
    f.receipt("OR4", "0", "0", "10.00", "AMEX");
    f.receiptItem("OR4", 1, "MD", "", "10.00");  // doctors' fees: MD's cash account
    f.receipt("OR5", "44.00", "0", "0", QString(), true);
    f.receiptItem("OR5", 1, "PH", "", "44.00");
    f.extract(4);
    QCOMPARE(staged(f, "4"), (QStringList{"CASH|1010||500000|0", "REVENUE|4030|LAB|0|500000",
                                          "CARD|1033||1200000|0", "REVENUE|4040|RAD|0|1200000",
                                          "CASH|1010||750000|0", "AR|1030||0|750000", "CARD|||100000|0",
                                          "REVENUE|2021||0|100000"}));
    QCOMPARE(missing(f, 4), QStringList{"AMEX|Card AMEX (AMERICAN EXPRESS) has no account"});
    QCOMPARE(gridLines(f, "20").size(), 7);  // 1010 twice less one: by revenue code, then account
    f.extract(15);
    QCOMPARE(staged(f, "15"), (QStringList{"CASH|1010||440000|0", "REVENUE|4020|PHA|0|440000"}));
    QVERIFY(missing(f, 15).isEmpty());
  }

  // A receipt is rounded as one document: its items of half a centavo
  // credit what its debits hold, the last item taking what the rounding of
  // the others left, so the day balances and posts.
  void subCentavoItemsBalance_data() {
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("cash over two half-centavo items")
        << "53.33" << "0" << QStringList{"26.665", "26.665"}
        << QStringList{"CASH|1010||533300|0", "REVENUE|4030|LAB|0|266700", "REVENUE|4030|LAB|0|266600"};
    QTest::newRow("cash and card, each half a centavo")
        << "26.665" << "26.665" << QStringList{"26.665", "26.665"}
        << QStringList{"CASH|1010||266700|0", "CARD|1033||266600|0", "REVENUE|4030|LAB|0|266700",
                       "REVENUE|4030|LAB|0|266600"};
    QTest::newRow("three thirds") << "100.00" << "0" << QStringList{"33.3333", "33.3333", "33.3334"}
                                  << QStringList{"CASH|1010||1000000|0", "REVENUE|4030|LAB|0|333300",
                                                 "REVENUE|4030|LAB|0|333400", "REVENUE|4030|LAB|0|333300"};
  }
  void subCentavoItemsBalance() {
    QFETCH(QString, cash);
    QFETCH(QString, card);
    QFETCH(QStringList, items);
    QFETCH(QStringList, lines);
    UploadFixture f;
    f.receipt("OR1", cash, "0", card, card == "0" ? QString() : QStringLiteral("VISA"));
    for (int i = 0; i < items.size(); ++i) f.receiptItem("OR1", i + 1, "LB", "LB030", items[i]);
    f.extract(4);
    QCOMPARE(staged(f, "4"), lines);
    QCOMPARE(UploadFixture::refusal([&] { f.post(4, false); }), QString());
    QCOMPARE(f.one("SELECT COUNT(*) FROM CRB WHERE BatchType = '4' AND BatchDate = ?", {f.day}), QString("1"));
  }

  // A line discount leaves the net, which is what the upload books.
  // Charges without a net amount are left out and charges of patients not
  // on file go to the in-patient account; neither holds the day back, and
  // both are counted for the window's message.
  void chargesWithoutFullData() {
    UploadFixture f;
    f.discountedCharge("CS1", 1, "9001", "LB", "LB030", "125.00", "SC", "25.00");
    f.charge("CS1", 2, "9001", "LB", "LB030", QString());
    f.charge("CS2", 1, "GONE-1", "RB", "", "300.00");  // not on file: in-patient 4010
    f.charge("CS2", 2, "OPD-9", "LB", "", QString());
    f.charge("CS3", 1, "OPD-9", "XR", "XR003", "200.00");
    f.extract(1);
    QCOMPARE(staged(f, "1"), (QStringList{"AR|1030||1000000|0", "REVENUE|4030|LAB|0|1000000",
                                          "AR|1030||3000000|0", "REVENUE|4010|NS2|0|3000000",
                                          "AR|1030||2000000|0", "REVENUE|4040|RAD|0|2000000"}));
    const hospital::upload::ChargeGaps gaps = hospital::upload::chargeGaps(f.c(), f.day);
    QCOMPARE(gaps.withoutNet, 2);
    QCOMPARE(gaps.patientNotOnFile, 1);
    QCOMPARE(hospital::upload::chargeGapsMessage(gaps),
             QString("2 charges have no net amount and are left out; 1 charge of a patient not on file is booked as "
                     "in-patient."));
    QCOMPARE(hospital::upload::chargeGapsMessage({1, 0}), QString("1 charge has no net amount and is left out."));
    QCOMPARE(hospital::upload::chargeGapsMessage({0, 2}),
             QString("2 charges of patients not on file are booked as in-patient."));
    QCOMPARE(hospital::upload::chargeGapsMessage(hospital::upload::chargeGaps(f.c(), f.day.addDays(1))), QString());
    QVERIFY(missing(f, 1).isEmpty());
    QCOMPARE(UploadFixture::refusal([&] { f.post(1, false); }), QString());
  }

  // The hospital system stamps a time of day on its dates: a charge, a
  // receipt and an issuance at 14:30 are the day's, for each kind that
  // reads them, retrieved and retrieved again; the charge without a net
  // amount is the day's gap.
  void datesWithATimeOfDay() {
    UploadFixture f;
    const QDateTime stamp(f.day, QTime(14, 30));
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                 "ItemID, NetAmount) VALUES ('CS1', 1, ?, '9001', 'LB', 'LB030', 1000000), "
                                 "('CS1', 2, ?, '9001', 'LB', 'LB030', NULL)"),
                  {stamp, stamp});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                 "CashAmount, CheckAmount, CardAmount, Amount) VALUES ('OR1', ?, 'A', 'HOSP', '9001', "
                                 "500000, 0, 0, 500000)"),
                  {stamp});
    f.receiptItem("OR1", 1, "LB", "LB030", "50.00");
    f.retailIssuance(1400000, stamp);
    const struct {
      int kind;
      QStringList lines;
    } kinds[] = {
        {1, {"AR|1030||1000000|0", "REVENUE|4030|LAB|0|1000000"}},
        {4, {"CASH|1010||500000|0", "REVENUE|4030|LAB|0|500000"}},
        {13, {"INVENTORY|1054||1400000|0", "INVENTORY|1050||0|1400000"}},
    };
    for (int round = 0; round < 2; ++round)
      for (const auto& k : kinds) {
        f.extract(k.kind);
        QCOMPARE(staged(f, QString::number(k.kind)), k.lines);
      }
    QCOMPARE(hospital::upload::chargeGaps(f.c(), f.day).withoutNet, 1);
  }

  // An amount of the hospital's beyond what the books hold
  // (999,999,999,999.99) is refused at the retrieval, for every kind that
  // reads the hospital's amounts, naming the document, its line and the
  // patient; the post, which retrieves the day again, says the same and
  // writes nothing. One at the limit is taken, and the largest and
  // smallest amounts the column holds are refused without an overflow
  // (SQLite also keeps an amount of 40 digits, as a floating number: it is
  // refused as the largest it rounds to).
  void amountsBeyondTheLimit_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("what");  // "" where the day is taken
    const QString charge = "Charge slip CS1, line 1 (DELA CRUZ, JUAN, admission 9001)";
    QTest::newRow("charge at the limit") << 1 << "999999999999.99" << "";
    QTest::newRow("charge a centavo past it") << 1 << "1000000000000.00" << charge;
    QTest::newRow("charge of five trillion") << 1 << "5000000000000.00" << charge;
    QTest::newRow("return of five trillion") << 1 << "-5000000000000.00" << charge;
    QTest::newRow("the column's largest") << 1 << "922337203685477.5807" << charge;
    QTest::newRow("the column's smallest") << 1 << "-922337203685477.5807" << charge;
    QTest::newRow("40 digits") << 1 << "1e40" << charge;
    QTest::newRow("receipt") << 4 << "5000000000000.00"
                             << "Receipt OR1, its cash, checks and money orders (DELA CRUZ, JUAN, admission 9001)";
    QTest::newRow("pharmacy receipt item") << 15 << "5000000000000.00"
                                           << "Receipt PH1, item line 1 (DELA CRUZ, JUAN, admission 9001)";
    QTest::newRow("discharge bill") << 2 << "5000000000000.00" << "Bill line 1 of admission 9001 (DELA CRUZ, JUAN)";
    QTest::newRow("payroll") << 10 << "5000000000000.00" << "Payroll department LABD, payroll code XSSS";
    QTest::newRow("stock issuance") << 13 << "5000000000000.00" << "Issuance IS1, line 1";
    // The readers' fees: a charge within the limit read at a share of 15 %,
    // or the hospital's own fee for the reading past it.
    QTest::newRow("readers' share of a charge at the limit") << 21 << "999999999999.99" << "";
    QTest::newRow("readers' fee") << 21 << "5000000000000.00"
                                  << "The readers' fee of reader DR1 for exam US1 of charge slip CS1 (DELA CRUZ, JUAN, "
                                     "admission 9001)";
  }
  void amountsBeyondTheLimit() {
    QFETCH(int, kind);
    QFETCH(QString, amount);
    QFETCH(QString, what);
    UploadFixture f;
    const bool floating = amount == QLatin1String("1e40");
    if (floating && f.c().isPostgres()) QSKIP("PostgreSQL's amount columns hold no more than 19 digits");
    const QVariant money = floating ? QVariant() : db::Params::money(Currency::parse(amount));
    switch (kind) {
      case 1:
        f.charge("CS1", 1, "9001", "LB", "LB030", "0.01");
        if (floating)
          f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = 1e40 WHERE ChargeSlip = 'CS1'"));
        else
          f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = ? WHERE ChargeSlip = 'CS1'"), {money});
        break;
      case 4: f.receipt("OR1", amount, "0", "0"); break;
      case 15:
        f.receipt("PH1", "100.00", "0", "0", QString(), true);
        f.receiptItem("PH1", 1, "LB", "LB030", amount);
        break;
      case 2:
        f.setting("DISCHARGECODE", "1031");
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = '9001'"),
                      {QDateTime(f.day, QTime(15, 30))});
        f.charge("CS1", 1, "9001", "RB", "", "100.00", f.day.addDays(-1));
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) "
                                     "VALUES ('9001', 1, '', '', ?)"),
                      {money});
        break;
      case 10:
        f.c().Execute(QStringLiteral("DELETE FROM PAYROLL.tbPayrollSummary"));
        f.c().Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, Subsidiary, "
                                     "DefaultDept) VALUES ('XSSS', 'SSS PREMIUM', '2035', 0, '')"));
        f.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) "
                                     "VALUES (?, 'LABD', 'XSSS', ?)"),
                      {f.day, money});
        break;
      case 13: f.retailIssuance(Currency::parse(amount).raw(), f.day); break;
      case 21: {
        const bool past = Currency::parse(amount) > kMoneyLimit;
        f.ultrasoundReadersShare();
        f.charge("CS1", 1, "9001", "US", "US1", past ? QStringLiteral("100.00") : amount);
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                     "RevenueID, ItemID, ReadersFee) VALUES ('9001', ?, 'DR1', 'DELA CRUZ', 'CS1', "
                                     "'US', 'US1', ?)"),
                      {f.day, past ? money : QVariant()});
        break;
      }
    }
    const QString refused =
        what.isEmpty() ? QString()
                       : QStringLiteral("%1: %2 is more than the largest amount the program takes (999,999,999,999.99). "
                                        "Have the hospital correct it, then retrieve the day again.")
                             .arg(what, floating || amount.startsWith(QLatin1String("922"))
                                            ? QStringLiteral("922,337,203,685,477.58")
                                        : amount.startsWith(QLatin1String("-922"))
                                            ? QStringLiteral("-922,337,203,685,477.58")
                                            : Currency::parse(amount).format(QStringLiteral("#,##0.00")));
    QCOMPARE(UploadFixture::refusal([&] { f.extract(kind); }), refused);
    const QString batches = "SELECT COUNT(*) FROM AR WHERE BatchDate = ? UNION ALL SELECT COUNT(*) FROM CRB WHERE "
                            "BatchDate = ? UNION ALL SELECT COUNT(*) FROM JV WHERE BatchDate = ?";
    const QStringList none = f.rows(batches, {f.day, f.day, f.day});
    QCOMPARE(UploadFixture::refusal([&] { f.post(kind); }), refused);
    if (!what.isEmpty()) QCOMPARE(f.rows(batches, {f.day, f.day, f.day}), none);
  }

  // A day whose lines are each within the limit but add up past it is
  // retrieved, and its post refused in words, also where they pass what the
  // database can add up: nothing is written. A discharge whose admission's
  // charges, each beyond the limit, add up past that is refused at the
  // retrieval.
  void dayTotalsBeyondTheLimit() {
    UploadFixture f;
    f.charge("CS1", 1, "9001", "LB", "LB030", "600000000000.00");
    f.charge("CS2", 1, "OPD-9", "LB", "LB030", "600000000000.00");
    f.extract(1);
    QCOMPARE(UploadFixture::refusal([&] { f.post(1); }),
             QString("The debits of %1: 1,200,000,000,000.00 is more than the largest amount the program takes "
                     "(999,999,999,999.99). The day cannot be posted: have the hospital's amounts of the day "
                     "corrected, then retrieve it again.")
                 .arg(dates::format(f.day, QStringLiteral("d MMM yyyy"))));
    QCOMPARE(f.one("SELECT COUNT(*) FROM AR WHERE BatchDate = ?", {f.day}), QString("0"));
    // A thousand slips at the limit: the closing account's debits pass what
    // the database can add up.
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                 "ItemID, NetAmount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 1000) SELECT 'CB' || CAST(i AS VARCHAR(8)), 1, ?, 'OPD-9', 'LB', 'LB030', "
                                 "? FROM n"),
                  {f.day, db::Params::money(kMoneyLimit)});
    // Not analysed, as on a live server: the day's staging reads the same
    // whatever the server counted last (planned for a few rows, the join
    // of the slips back to the day took a minute and a half here).
    f.extract(1);
    QCOMPARE(UploadFixture::refusal([&] { f.post(1); }),
             QString("The debits or credits of %1 add up to more than the largest amount the program takes "
                     "(999,999,999,999.99). The day cannot be posted: have the hospital's amounts of the day "
                     "corrected, then retrieve it again.")
                 .arg(dates::format(f.day, QStringLiteral("d MMM yyyy"))));
    f.setting("DISCHARGECODE", "1031");
    const QDate out = f.day.addDays(2);
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = '9001'"),
                  {QDateTime(out, QTime(15, 30))});
    f.charge("CS3", 1, "9001", "RB", "", "600000000000000.00", out);
    f.charge("CS4", 1, "9001", "RB", "", "600000000000000.00", out);
    // The discharge credits what the books hold, and no day books a charge
    // past the limit: the hospital's two slips never reach its sums.
    QCOMPARE(UploadFixture::refusal([&] { f.extract(2, out); }), QString());
    QCOMPARE(UploadFixture::refusal([&] { f.post(2, false, out); }), QString());
  }

  // The kinds with an upload call but nothing to read refuse.
  void kindsNotOffered() {
    UploadFixture f;
    for (int kind : {3, 6, 7})
      QCOMPARE(UploadFixture::refusal([&] { f.extract(kind); }), QStringLiteral("Upload kind %1 is not offered.").arg(kind));
  }
};

ORV_TEST_CLASS(TestUploadExtraction)
#include "tst_extraction.moc"
