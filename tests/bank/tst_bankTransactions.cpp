/*
 * Checks the stored procedures and the view that supply a bank reconciliation with its figures and
 * its schedules. Each test fills a fresh database with the same month, March 2024 on account 1022,
 * changes a row or two, and compares the results with amounts known beforehand. The figures are
 * compared together, so a change that should move one of them is also shown to leave the others
 * alone. The last test saves a reconciliation row itself and checks the sums its statement makes
 * from it.
 */
#include <QtTest>

#include "BankMonth.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using db::Params;
using test::BankMonth;

namespace {

// Serves the procedures that return one total in a column named Amount. Period and account are
// fixed, and the result is formatted with two decimals, so that zero reads "0.00".
QString bankTxMoney(db::Connection& c, const char* procedure) {
  const db::Recordset rs = c.Call(QString::fromLatin1(procedure), {QStringLiteral("202403"), QStringLiteral("1022")});
  return rs.Money(QStringLiteral("Amount")).format(QStringLiteral("#,##0.00"));
}

// The four figures of March: disbursements, outstanding, in transit, and
// the adjustments as "batch amount; …".
QStringList bankTxFigures(db::Connection& c) {
  // This procedure returns a row for each adjustment, so it is read by position, batch first and
  // amount second. With no rows the joined text is "", which is what the month with posting off
  // expects.
  QStringList adjustments;
  const db::Recordset rs = c.Call(QStringLiteral("sp_ReconBookAdjustments"), {QStringLiteral("202403"), QStringLiteral("1022")});
  for (const db::Row& r : rs.Rows())
    adjustments << r.value(0).toString() + u' ' + Currency::fromVariant(r.value(1), true).format(QStringLiteral("#,##0.00"));
  return {bankTxMoney(c, "sp_ReconDisbursements"), bankTxMoney(c, "sp_ReconOutstandingChecks"),
          bankTxMoney(c, "sp_ReconDepositInTransit"), adjustments.join(QStringLiteral("; "))};
}

}  // namespace

// The tests share no data: each makes its own database, so their order does not matter and a
// change made in one cannot move the figures of another.
class TestBankTransactions : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // One account's transactions: the checks as "CHECK" with their clearing,
  // the rest cleared through BankClearing.
  void transactionsOfTheAccount() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    const db::Recordset rs = db->Call(QStringLiteral("dbo.fn_BankTransactions"), {QStringLiteral("1022")});
    QCOMPARE(rs.RecordCount(), 16);
    QStringList seen;
    const db::Recordset some = db->OpenRecordset(
        QStringLiteral("SELECT DocSource, DocNum, Date_Cleared, BankID FROM vwBankTransactions WHERE Acct = '1022'"
                       " AND OrigDocNum IN ('CV-10', 'CR-05', 'JV-CHG') ORDER BY DocDate"));
    // An uncleared item has a null date, which toDate turns into an invalid one that prints as
    // nothing; hence the two spaces in "CR CR-05  2".
    for (const db::Row& r : some.Rows())
      seen << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(),
                                                r.value(2).toDate().toString(Qt::ISODate), r.value(3).toString());
    QCOMPARE(seen, (QStringList{"CHECK 000010 2024-04-02 2", "CR CR-05  2", "JV JV-CHG 2024-03-31 2"}));
    // The filled month has nothing on account 1021, so any row here would mean that the account is
    // not being filtered.
    QCOMPARE(db->Call(QStringLiteral("fn_BankTransactions"), {QStringLiteral("1021")}).RecordCount(), 0);
  }

  // The month and its variants: each figure of the reconciliation.
  void theMonth_data() {
    QTest::addColumn<QString>("change");  // SQL run after the month is filled
    QTest::addColumn<bool>("posting");
    QTest::addColumn<QStringList>("figures");  // disbursements, outstanding, in transit, adjustments
    // The base for the other rows. The outstanding total is checks 3, 9 and 10: 25,500.50 +
    // 9,876.54 + 30,000.00 = 65,377.04.
    QTest::newRow("the month") << QString() << true
                               << QStringList{"12,287.19", "65,377.04", "12,345.10", "JV JV-CHG -350.00"};
    // With posting off the 350.00 charge is no longer an adjustment, and disbursements are higher
    // by the same amount: 12,287.19 + 350.00 = 12,637.19.
    QTest::newRow("posting off") << QString() << false << QStringList{"12,637.19", "65,377.04", "12,345.10", ""};
    // The 30,000.00 moves from one figure to another: disbursements fall to 12,287.19 - 30,000.00
    // = -17,712.81 and the voucher appears as an adjustment. The check itself stays outstanding.
    QTest::newRow("check 10's voucher unposted")
        << "UPDATE CDB SET Posted = 0 WHERE CVNo = 'CV-10'" << true
        << QStringList{"-17,712.81", "65,377.04", "12,345.10", "CD CV-10 -30,000.00; JV JV-CHG -350.00"};
    // Transactions other than checks can be outstanding too: the uncleared charge adds its 350.00,
    // giving 65,727.04.
    QTest::newRow("charge uncleared") << "UPDATE BankClearing SET Date_Cleared = NULL WHERE DocSource = 'JV'" << true
                                      << QStringList{"12,287.19", "65,727.04", "12,345.10", "JV JV-CHG -350.00"};
    // Nothing moves, because a check with a voucher is not placed by its own date; compare the
    // manual check below.
    QTest::newRow("check 10 dated 5 April") << "UPDATE CHECKS SET ChkDate = '2024-04-05' WHERE CVNo = 'CV-10'" << true
                                            << QStringList{"12,287.19", "65,377.04", "12,345.10", "JV JV-CHG -350.00"};
    QTest::newRow("deposit 5 cleared on the 31st")
        << "UPDATE BankClearing SET Date_Cleared = '2024-03-31' WHERE DocSource = 'CR' AND DocNum = 'CR-05'"
        << true << QStringList{"12,287.19", "65,377.04", "0.00", "JV JV-CHG -350.00"};
    // Two statements, as voucher and check are cancelled together. Both totals lose the 9,876.54:
    // 12,287.19 becomes 2,410.65 and 65,377.04 becomes 55,500.50.
    QTest::newRow("check 9 cancelled with its voucher")
        << "UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'CV-09'; UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = 'CV-09'"
        << true << QStringList{"2,410.65", "55,500.50", "12,345.10", "JV JV-CHG -350.00"};
  }
  void theMonth() {
    QFETCH(QString, change);
    QFETCH(bool, posting);
    QFETCH(QStringList, figures);
    test::TestDatabase db;
    BankMonth::fill(db.conn(), posting);
    // A row without a change has an empty string, which splits into no statements at all. A
    // semicolon inside a quoted value would be split as well, so the changes must not contain one.
    for (const QString& sql : change.split(u';', Qt::SkipEmptyParts)) db->Execute(sql.trimmed());
    QCOMPARE(bankTxFigures(db.conn()), figures);
  }

  // A voided check leaves every list on its date; its voiding JV's line on
  // the bank is no bank transaction, neither in the list nor in transit.
  void voidedCheck() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    // The voiding batch has the amount of check 3, so its 25,500.50 comes off both totals:
    // 12,287.19 becomes -13,213.31 and 65,377.04 becomes 39,876.54. The batch must not turn up
    // among the adjustments.
    BankMonth::batch(db.conn(), QStringLiteral("JV"), QStringLiteral("JV-VOID"), QDate(2024, 3, 20), true,
                     QStringLiteral("Void check 000003"), Currency::parse(QStringLiteral("25500.50")), true);
    db->Execute(QStringLiteral("UPDATE CHECKS SET Date_Adjusted = ?, Batch = 'JV-VOID', AdjustBook = 'JV'"
                               " WHERE CVNo = 'CV-03'"),
                Params{QDate(2024, 3, 20)});
    QCOMPARE(bankTxFigures(db.conn()), (QStringList{"-13,213.31", "39,876.54", "12,345.10", "JV JV-CHG -350.00"}));
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM vwBankTransactions WHERE OrigDocNum = 'JV-VOID' AND Acct = '1022'")).toInt(), 0);
    // Before the void date it was still outstanding.
    QCOMPARE(db->Call(QStringLiteral("sp_ReconOutstandingChecks"), {QStringLiteral("202402"), QStringLiteral("1022")})
                 .Money(QStringLiteral("Amount")),
             Currency());
  }

  // A manual check (no voucher) counts by its check date.
  void manualCheck() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    // With no voucher number and a period of zeros, only the check date can place this check in a
    // month.
    db->Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                               " Posted) VALUES ('', '1022', '000099', '2024-02-10', 'OLD PAYEE', ?, 2, '000000', 1)"),
                Params{db::Params::money(Currency::parse(QStringLiteral("1000")))});
    // Element 1 is the outstanding total, here 65,377.04 + 1,000.00. February then holds the
    // 1,000.00 alone, as the filled month puts nothing outstanding there.
    QCOMPARE(bankTxFigures(db.conn())[1], QStringLiteral("66,377.04"));
    QCOMPARE(db->Call(QStringLiteral("sp_ReconOutstandingChecks"), {QStringLiteral("202402"), QStringLiteral("1022")})
                 .Money(QStringLiteral("Amount")),
             Currency::parse(QStringLiteral("1000")));
    // A malformed period raises an error here, whereas the outstanding checks report returns no
    // rows for one.
    QVERIFY_THROWS_EXCEPTION(AppError, db->Call(QStringLiteral("sp_ReconDisbursements"), {QStringLiteral("2024-3"), QStringLiteral("1022")}));
  }

  // The schedules list what their figures total; the statement reads the
  // saved month.
  void reportRows() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    db->Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = NULL WHERE DocSource = 'JV'"));  // the charge outstanding
    // The reports place their columns differently, so each call passes the positions of the
    // document number and the amount.
    const auto rows = [&](const char* procedure, const QVariantList& args, int number, int amount) {
      QStringList out;
      const db::Recordset rs = db->Call(QString::fromLatin1(procedure), args);
      for (const db::Row& r : rs.Rows())
        out << r.value(number).toString() + u' ' + Currency::fromVariant(r.value(amount), true).format(QStringLiteral("#,##0.00"));
      return out;
    };
    // These four amounts add up to 65,727.04, the outstanding figure of the month with the charge
    // uncleared.
    QCOMPARE(rows("sp_Report_OutstandingChecks", {QStringLiteral("202403"), QStringLiteral("1022"), QString()}, 3, 6),
             (QStringList{"000003 25,500.50", "000009 9,876.54", "000010 30,000.00", "JV JV-CHG 350.00"}));
    // A date as third argument replaces the month's end: on 4 March checks 1 and 2 were still
    // uncleared, and checks 9 and 10 do not count yet.
    QCOMPARE(rows("sp_Report_OutstandingChecks", {QStringLiteral("202403"), QStringLiteral("1022"), QDate(2024, 3, 4)}, 3, 6),
             (QStringList{"000001 12,345.67", "000002 8,000.00", "000003 25,500.50"}));
    QCOMPARE(rows("sp_Report_DepositInTransit", {QStringLiteral("1022"), QStringLiteral("2024-03-31")}, 1, 3),
             (QStringList{"CR CR-05 12,345.10"}));
    // The range goes by clearing date. Deposit 4 is dated 20 March but cleared on the 22nd, so it
    // is left out.
    QCOMPARE(rows("sp_Report_ClearedBankTransactions",
                  {QStringLiteral("1022"), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-20")}, 2, 4),
             (QStringList{"CR CR-02 22,150.75", "CR CR-03 18,300.00"}));
    QCOMPARE(rows("sp_Report_OutstandingChecks", {QStringLiteral("x"), QStringLiteral("1022"), QString()}, 3, 6),
             QStringList());

    db->Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook, BalancePerBank, OutstandingCheck,"
                               " DepositInTransit, Adjustments, LastEditedBy) VALUES ('202403', '1022', ?, ?, ?, ?, ?, 'E0001')"),
                {db::Params::money(Currency::parse(QStringLiteral("487712.81"))),
                 db::Params::money(Currency::parse(QStringLiteral("540394.75"))),
                 db::Params::money(Currency::parse(QStringLiteral("65727.04"))),
                 db::Params::money(Currency::parse(QStringLiteral("12345.10"))),
                 db::Params::money(Currency::parse(QStringLiteral("-350")))});
    const db::Recordset rs = db->Call(QStringLiteral("sp_Report_BankRecon"), {QStringLiteral("202403"), QStringLiteral("1022")});
    QCOMPARE(rs.RecordCount(), 1);
    // 540,394.75 - 65,727.04 + 12,345.10 = 487,012.81 for the bank, and 487,712.81 - 350.00 =
    // 487,362.81 for the books. The difference is books less bank, 350.00.
    QCOMPARE(rs.Money(QStringLiteral("AdjustedBank")).format(QStringLiteral("#,##0.00")), QStringLiteral("487,012.81"));
    QCOMPARE(rs.Money(QStringLiteral("AdjustedBook")).format(QStringLiteral("#,##0.00")), QStringLiteral("487,362.81"));
    QCOMPARE(rs.Money(QStringLiteral("Difference")).format(QStringLiteral("#,##0.00")), QStringLiteral("350.00"));
  }
};

ORV_TEST_CLASS(TestBankTransactions)
#include "tst_bankTransactions.moc"
