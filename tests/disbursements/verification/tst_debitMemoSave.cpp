#include <QtTest>

#include <mutex>
#include <thread>

#include "DebitMemoSupport.h"
#include "LockWait.h"
#include "TestMain.h"
#include "app/module1.h"
#include "app/modLookups.h"
#include "disbursements/AmountToPay.h"

using namespace orv;
using disbursements::DebitMemoEntry;
using disbursements::DebitMemoTab;
using disbursements::DebitMemoTabState;
using test::memoOutcome;
using test::memoPaying;
using test::memoRows;
using test::VerificationFixture;

namespace {

Currency amountOf(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// The fixture's payables (V1 1,500.00, V2 250.00 non-trade, V3 800.00).
void addMemoPayables(VerificationFixture& f) {
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  f.addPayable(QStringLiteral("V2"), Currency(250), false);
  f.addPayable(QStringLiteral("V3"), Currency(800));
}

}  // namespace

class TestDebitMemoSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void tabSwitch_data();
  void tabSwitch();
  void amountToPay_data();
  void amountToPay();
  void withholdingRow_data();
  void withholdingRow();
  void journalGeneration();
  void numbersWritesAndEdits();
  void tradeAndNonTradeLinkLikeWithLike();
  void refusals_data();
  void refusals();
  void failureWritesNothingAndTakesNoNumber();
  void loadRefusesWhatIsNotAnOpenMemo();
  void twoClerksNeverShareANumber();
  void memoAndCheckVoucherOverpayOneVoucher();
  void editAgainstEdit();
  void demoMemo();
};

void TestDebitMemoSave::tabSwitch_data() {
  QTest::addColumn<QString>("transType");
  QTest::addColumn<bool>("hasPayee");
  QTest::addColumn<bool>("suppressed");
  QTest::addColumn<QString>("lastAmount");
  QTest::addColumn<QString>("lastBalance");
  QTest::addColumn<int>("voucherRows");
  QTest::addColumn<int>("tab");
  QTest::addColumn<int>("action");
  using T = DebitMemoTab;
  QTest::newRow("no payee, tax tab") << "NEW" << false << false << "0" << "0" << 2 << 1 << int(T::BackToVouchers);
  QTest::newRow("no payee, vouchers tab") << "NEW" << false << false << "0" << "0" << 2 << 0 << int(T::Nothing);
  QTest::newRow("edit: totals only") << "EDIT" << true << false << "900" << "100" << 2 << 3 << int(T::RefreshTotals);
  QTest::newRow("vouchers suppressed") << "NEW" << true << true << "0" << "0" << 5 << 0 << int(T::Nothing);
  QTest::newRow("fewer than 2 rows") << "NEW" << true << false << "0" << "0" << 1 << 0 << int(T::ToJournal);
  QTest::newRow("vouchers tab") << "NEW" << true << false << "0" << "0" << 3 << 0 << int(T::FocusVouchers);
  QTest::newRow("0.01 over the balance") << "NEW" << true << false << "100.01" << "100" << 3 << 2 << int(T::AmountTooLarge);
  QTest::newRow("credit over its balance") << "NEW" << true << false << "-50.01" << "-50" << 3 << 1 << int(T::AmountTooLarge);
  QTest::newRow("last amount 0") << "NEW" << true << false << "0" << "-10" << 3 << 1 << int(T::ProposeTax);
  QTest::newRow("equal to the balance") << "NEW" << true << false << "100" << "100" << 3 << 2 << int(T::ProposeInvoice);
  QTest::newRow("tab 3") << "NEW" << true << false << "5" << "100" << 3 << 3 << int(T::BuildJournal);
}

// Each branch of the tab switch, as the entry applies it.
void TestDebitMemoSave::tabSwitch() {
  QFETCH(QString, transType);
  QFETCH(bool, hasPayee);
  QFETCH(bool, suppressed);
  QFETCH(QString, lastAmount);
  QFETCH(QString, lastBalance);
  QFETCH(int, voucherRows);
  QFETCH(int, tab);
  QFETCH(int, action);
  const DebitMemoTabState s{transType, hasPayee, suppressed, Currency::parse(lastAmount),
                            Currency::parse(lastBalance), voucherRows, tab};
  QCOMPARE(int(disbursements::debitMemoTabAction(s)), action);
}

void TestDebitMemoSave::amountToPay_data() {
  QTest::addColumn<QString>("balance");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("taken");    // the amount taken, empty when refused
  QTest::addColumn<QString>("refusal");  // the message, empty when taken
  const QString sign = QStringLiteral("The amount to pay must have the sign of the APV balance.");
  const QString larger = QStringLiteral("Amount to Pay should not be greater than APV Balance!");
  // A credit memo's balance is below zero: its amount to pay is too.
  QTest::newRow("credit: part") << "-500" << "-100" << "-100.00" << QString();
  QTest::newRow("credit: all of it") << "-500" << "-500" << "-500.00" << QString();
  QTest::newRow("credit: past its balance") << "-500" << "-600" << QString() << larger;
  QTest::newRow("credit: a centavo past") << "-500" << "-500.01" << QString() << larger;
  QTest::newRow("credit: paid as a voucher") << "-500" << "100" << QString() << sign;
  QTest::newRow("voucher: part") << "500" << "100" << "100.00" << QString();
  QTest::newRow("voucher: all of it") << "500" << "500.00" << "500.00" << QString();
  QTest::newRow("voucher: a centavo past") << "500" << "500.01" << QString() << larger;
  QTest::newRow("voucher: paid as a credit") << "500" << "-100" << QString() << sign;
  QTest::newRow("zero pays nothing") << "-500" << "0" << "0.00" << QString();
  QTest::newRow("no number") << "500" << "1O0" << QString() << "Invalid amount!";
}

// The one check of an amount to pay the relinking, debit memo and check
// voucher windows run: of the balance's sign and within it, by their
// absolute values; the pay list ends its "greater" message with a period.
void TestDebitMemoSave::amountToPay() {
  QFETCH(QString, balance);
  QFETCH(QString, typed);
  QFETCH(QString, taken);
  QFETCH(QString, refusal);
  QString told;
  const std::optional<Currency> amount = disbursements::amountToPay(typed, Currency::parse(balance), told);
  QCOMPARE(amount ? amount->format() : QString(), taken);
  QCOMPARE(told, refusal);
  if (amount || refusal == QLatin1String("Invalid amount!")) return;
  QString inPayList = refusal;
  inPayList.replace(u'!', u'.');
  QCOMPARE(disbursements::amountToPayRefusal(Currency::parse(typed), Currency::parse(balance), u'.'), inPayList);
}

void TestDebitMemoSave::withholdingRow_data() {
  QTest::addColumn<QString>("gross");
  QTest::addColumn<QString>("vatRate");
  QTest::addColumn<QString>("rate");
  QTest::addColumn<QString>("inRate");
  QTest::addColumn<QString>("withheld");
  QTest::addColumn<QString>("incentives");
  QTest::newRow("1,120 at 12/1") << "1120" << "12" << "1" << "0" << "10.00" << "0.00";
  QTest::newRow("no VAT rate") << "1120" << "0" << "1" << "0" << "11.20" << "0.00";
  QTest::newRow("1,234.56 at 1.5 %") << "1234.56" << "0" << "1.5" << "0" << "18.52" << "0.00";
  // 0.125 % of 1,000.00 is 1.25; of 1,004.00 is 1.255: the half goes to the even centavo.
  QTest::newRow("incentives half-even") << "1004" << "0" << "0" << "0.125" << "0.00" << "1.26";
  QTest::newRow("incentives exact") << "1000" << "0" << "2" << "0.125" << "20.00" << "1.25";
}

void TestDebitMemoSave::withholdingRow() {
  QFETCH(QString, gross);
  QFETCH(QString, vatRate);
  QFETCH(QString, rate);
  QFETCH(QString, inRate);
  QFETCH(QString, withheld);
  QFETCH(QString, incentives);
  disbursements::DebitMemoWTax w;
  w.gross = Currency::parse(gross);
  w.vatRate = Currency::parse(vatRate);
  w.rate = Currency::parse(rate);
  w.inRate = Currency::parse(inRate);
  disbursements::computeDebitMemoWTax(w);
  QCOMPARE(w.withheld.format(), withheld);
  QCOMPARE(w.incentives.format(), incentives);
}

// The generated journal: payables (trade first; a negative total credited),
// tax withheld, bank; the user's lines on other accounts kept across visits.
void TestDebitMemoSave::journalGeneration() {
  using disbursements::DebitMemoLine;
  auto shown = [](const QList<DebitMemoLine>& lines) {
    QStringList out;
    for (const DebitMemoLine& l : lines)
      out << QStringLiteral("%1 %2|%3|%4").arg(l.seqNo).arg(l.code, l.debit.format(), l.credit.format());
    return out;
  };
  disbursements::DebitMemoJournalInput in{QStringLiteral("2010"), QStringLiteral("2020"), QStringLiteral("2031"),
                                          QStringLiteral("1021"), Currency(10000), {}, Currency(200), Currency(9800), {}};
  QCOMPARE(shown(disbursements::debitMemoJournal(in, {})),
           QStringList({"1 2010|10000.00|0.00", "2 2031|0.00|200.00", "3 1021|0.00|9800.00"}));

  in.nonTrade = Currency(500);
  in.amount = Currency(10300);
  const QList<DebitMemoLine> typed{{1, QStringLiteral("2010"), {}, {}, Currency(1), {}},
                                   {2, QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Fee"), Currency(50), {}},
                                   {3, QString(), {}, {}, {}, {}}};
  const QList<DebitMemoLine> once = disbursements::debitMemoJournal(in, typed);
  const QStringList expected{"1 2010|10000.00|0.00", "2 2020|500.00|0.00", "3 2031|0.00|200.00",
                             "4 1021|0.00|10300.00", "5 6150|50.00|0.00"};
  QCOMPARE(shown(once), expected);
  QCOMPARE(shown(disbursements::debitMemoJournal(in, once)), expected);
  QCOMPARE(once.last().dept, QStringLiteral("ADM"));

  in.trade = Currency(-300);
  in.nonTrade = Currency();
  in.withheld = Currency();
  in.amount = Currency(300);
  QCOMPARE(shown(disbursements::debitMemoJournal(in, {})), QStringList({"1 2010|0.00|300.00", "2 1021|0.00|300.00"}));

  // A voucher owed on another payables account (a doctor's fee payable):
  // its line after the settings' two.
  in.trade = Currency(1000);
  in.otherPayables = {{QStringLiteral("2021"), Currency(400)}};
  in.amount = Currency(1400);
  QCOMPARE(shown(disbursements::debitMemoJournal(in, {})),
           QStringList({"1 2010|1000.00|0.00", "2 2021|400.00|0.00", "3 1021|0.00|1400.00"}));
}

// A new memo draws DM000001, the next DM000002 (the counter keeps the
// digits); the rows of five tables hold the entry; saving a reopened memo
// keeps its number and the counter and writes the same rows again.
void TestDebitMemoSave::numbersWritesAndEdits() {
  VerificationFixture f;
  addMemoPayables(f);
  QCOMPARE(app::APAcct.trimmed(), QStringLiteral("2010"));
  QCOMPARE(app::apnontrade.trimmed(), QStringLiteral("2020"));
  DebitMemoEntry e = memoPaying();
  e.particular = QStringLiteral("O'Neil's payment'); DROP TABLE CDB; --");
  e.wtax.prepend({});  // an unused row 1 before it: the used row 2 is kept
  e.wtax[1].rowId = 2;
  // A row with its payee and nothing withheld (the Tax tab never worked on)
  // is no withholding: it is not stored.
  disbursements::DebitMemoWTax nothing;
  nothing.rowId = 3;
  nothing.vendorID = QStringLiteral("S0002");
  nothing.gross = Currency(500);
  e.wtax << nothing;
  e.lines[2].seqNo = 5;  // a gap in the journal
  QCOMPARE(disbursements::saveDebitMemo(f.c(), e), QStringLiteral("DM000001"));
  const QStringList first = memoRows(f.c());
  QCOMPARE(first, QStringList({
      "DM000001|2026-03-12|S0002|METRO MEDICAL SUPPLY CORPORATION|O'Neil's payment'); DROP TABLE CDB; --|1783.93|"
      "202603|1|0|0",
      "DM000001|V1|1500|2010|CD", "DM000001|V3|300|2010|CD",
      "DM000001|1|2010||Accounts payable - trade|1800|0|202603",
      "DM000001|2|2031||Withholding tax payable|0|16.07|202603",
      "DM000001|5|1021||BDO - Current Account|0|1783.93|202603",
      "DM000001|1|SI-1001|RR-7||2026-03-02|1800|202603|S0002|CD",
      "DM000001|2|1800|1|16.07|S0002|12|192.86|0|0",
      "000001"}));

  e = memoPaying();
  e.payments = {{QStringLiteral("V3"), Currency(500), QStringLiteral("2010")}};
  e.amount = Currency(500);
  e.lines = {{1, QStringLiteral("2010"), {}, {}, Currency(500), {}}, {2, QStringLiteral("1021"), {}, {}, {}, Currency(500)}};
  e.wtax.clear();
  // An invoice number past the column's 40 is cut at a whole character.
  e.invoices = {{1, QString(39, u'S') + QString::fromUtf8("\xF0\x9F\x98\x80"), {}, {}, {}, Currency(500)}};
  QCOMPARE(disbursements::saveDebitMemo(f.c(), e), QStringLiteral("DM000002"));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT DEBITMEMO FROM SYS")).toString(), QStringLiteral("000002"));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Invoice FROM INVOICE WHERE APVoucher = 'DM000002'")).toString(),
           QString(39, u'S'));
  f.c().Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = 'DM000002'"));

  const std::optional<disbursements::LoadedDebitMemo> loaded = disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000001"));
  QVERIFY(loaded && loaded->refusal.isEmpty());
  QCOMPARE(loaded->bankName, QStringLiteral("BDO - CURRENT ACCOUNT 0012-3456-78"));
  QCOMPARE(loaded->entry.wtax.size(), 1);
  QCOMPARE(loaded->entry.wtax[0].vatRate, Currency(12));  // a reloaded row recomputes on the net
  const QStringList both = memoRows(f.c());
  QCOMPARE(disbursements::saveDebitMemo(f.c(), loaded->entry), QStringLiteral("DM000001"));
  QCOMPARE(memoRows(f.c()), both);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = 'DM000001'")).toInt(), 2);
  // The counter is not moved by an edit; a counter set back is not followed.
  f.c().Execute(QStringLiteral("UPDATE SYS SET DEBITMEMO = '000000'"));
  QCOMPARE(memoOutcome(f.c(), memoPaying()), QStringLiteral("Voucher «V1» would be overpaid by 1,500.00."));
}

// Trade 1,000.00 and non-trade 250.00, each booked on its own account: two
// links and no voucher of the memo's own.
void TestDebitMemoSave::tradeAndNonTradeLinkLikeWithLike() {
  VerificationFixture f;
  addMemoPayables(f);
  DebitMemoEntry e = memoPaying();
  e.payments = {{QStringLiteral("V1"), Currency(1000), QStringLiteral("2010")},
                {QStringLiteral("V2"), Currency(250), QStringLiteral("2020")}};
  e.amount = Currency(1250);
  e.lines = {{1, QStringLiteral("2010"), {}, {}, Currency(1000), {}},
             {2, QStringLiteral("2020"), {}, {}, Currency(250), {}},
             {3, QStringLiteral("1021"), {}, {}, {}, Currency(1250)}};
  e.wtax.clear();
  QCOMPARE(memoOutcome(f.c(), e), QStringLiteral("DM000001"));
  QCOMPARE(test::memoQueryRows(f.c(), {"SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = 'DM000001' ORDER BY APVoucher",
                                   "SELECT count(*) FROM Vouchers WHERE DocNum = 'DM000001'"}),
           QStringList({"V1|1000|2010", "V2|250|2020", "0"}));
}

void TestDebitMemoSave::refusals_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("message");
  const QString tally = QStringLiteral("Total Debit and and Total Credit do not tally!");
  QTest::newRow("lines do not balance") << "unbalanced" << tally;
  QTest::newRow("payables lines differ from the links") << "payables" << tally;
  QTest::newRow("non-trade paid on the trade line") << "nontrade" << tally;
  QTest::newRow("bank line differs from the amount") << "bank" << tally;
  QTest::newRow("amount without an account") << "noaccount" << "Line 4 has an amount but no account.";
  QTest::newRow("no bank") << "nobank" << "Please select a bank.";
  QTest::newRow("zero amount") << "zero" << "The amount must be greater than zero.";
  QTest::newRow("closed month") << "closed" << "The CD book is closed for March 2026 (202603).";
  QTest::newRow("unknown payable") << "unknown" << "Voucher «V9» is not on file.";
  QTest::newRow("overpaid") << "overpaid" << "Voucher «V3» would be overpaid by 0.01.";
  const QString unstorable = QStringLiteral(" holds a character that cannot be stored.");
  QTest::newRow("NUL in the particulars") << "nulParticulars" << QStringLiteral("Particulars") + unstorable;
  QTest::newRow("NUL in the payee") << "nulPayee" << QStringLiteral("Payee") + unstorable;
  QTest::newRow("NUL in a line's description") << "nulLine" << QStringLiteral("The description of line 1") + unstorable;
}

// What the save refuses, with nothing written and no number drawn.
void TestDebitMemoSave::refusals() {
  QFETCH(QString, change);
  QFETCH(QString, message);
  VerificationFixture f;
  addMemoPayables(f);
  const QStringList before = memoRows(f.c());
  DebitMemoEntry e = memoPaying();
  if (change == "unbalanced") e.lines[0].debit += amountOf("0.0001");
  if (change == "payables") {
    e.lines[0].debit -= Currency(1);
    e.lines << disbursements::DebitMemoLine{4, QStringLiteral("6150"), QStringLiteral("ADM"), {}, Currency(1), {}};
  }
  if (change == "nontrade") e.payments[1].account = QStringLiteral("2020");
  if (change == "bank") {
    e.lines[2].credit -= Currency(1);
    e.lines << disbursements::DebitMemoLine{4, QStringLiteral("1022"), {}, {}, {}, Currency(1)};
  }
  if (change == "noaccount") e.lines << disbursements::DebitMemoLine{4, QString(), {}, {}, Currency(5), {}};
  if (change == "nobank") e.bankID = 0;
  if (change == "zero") e.amount = Currency();
  if (change == "closed")
    f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                 "VALUES ('202603', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"));
  if (change == "unknown") e.payments[1].apVoucher = QStringLiteral("V9");
  if (change == "overpaid") {
    e.payments[1].amount = amountOf("800.01");
    e.lines[0].debit = amountOf("2300.01");
    e.lines[2].credit = amountOf("2283.94");
    e.amount = e.lines[2].credit;
  }
  const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
  if (change == "nulParticulars") e.particular = nul;
  if (change == "nulPayee") e.payee = nul;
  if (change == "nulLine") e.lines[0].description = nul;
  QCOMPARE(memoOutcome(f.c(), e), message);
  QCOMPARE(memoRows(f.c()), before);
}

// A failure on the 30th journal line (an account not on file) leaves nothing
// written and no number used: the next memo is still DM000001.
void TestDebitMemoSave::failureWritesNothingAndTakesNoNumber() {
  VerificationFixture f;
  addMemoPayables(f);
  const QStringList before = memoRows(f.c());
  DebitMemoEntry e = memoPaying();
  e.lines.removeLast();
  for (qint16 i = 3; i < 30; ++i)
    e.lines << disbursements::DebitMemoLine{i, QStringLiteral("6150"), QStringLiteral("ADM"), {}, Currency(1), {}};
  e.lines << disbursements::DebitMemoLine{30, QStringLiteral("9999"), {}, {}, Currency(1), {}};
  e.lines << disbursements::DebitMemoLine{31, QStringLiteral("1021"), {}, {}, {}, e.amount + Currency(28)};
  e.amount += Currency(28);
  const QString outcome = memoOutcome(f.c(), e);
  QVERIFY2(outcome.contains(QLatin1String("9999")), qPrintable(outcome));
  QCOMPARE(memoRows(f.c()), before);
  QCOMPARE(memoOutcome(f.c(), memoPaying()), QStringLiteral("DM000001"));
}

// Only an open debit memo loads: a check voucher, a posted or cancelled
// memo are refused with their messages; a memo without a bank or a date
// loads without them.
void TestDebitMemoSave::loadRefusesWhatIsNotAnOpenMemo() {
  VerificationFixture f;
  const QString cv = f.saveCV();
  QCOMPARE(disbursements::loadDebitMemo(f.c(), cv)->refusal, disbursements::kNotADebitMemo);
  QVERIFY(!disbursements::loadDebitMemo(f.c(), QStringLiteral("DM999999")));
  // A CV renamed "DM…" with its check is still no memo.
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES ('DM000050', ?, 'S0002', 0, 0)"),
                db::Params{QDate(2026, 3, 12)});
  f.c().Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, Amount, BankID, Cancelled) VALUES "
                               "('DM000050', '1021', '777', 5, 1, 0)"));
  QCOMPARE(disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000050"))->refusal, disbursements::kNotADebitMemo);
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, VendorID, Cancelled, Posted) VALUES ('DM000051', 'S0002', 0, 1)"));
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, VendorID, Cancelled, Posted) VALUES ('DM000052', 'S0002', 1, 0)"));
  f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, VendorID, Cancelled, Posted) VALUES ('DM000053', 'S0002', 0, 0)"));
  QCOMPARE(disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000051"))->refusal,
           QStringLiteral("CV Number was already posted! Please enter another."));
  QCOMPARE(disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000052"))->refusal,
           QStringLiteral("CV Number was cancelled! Please enter another."));
  const auto bare = disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000053"));
  QVERIFY(bare && bare->refusal.isEmpty());
  QCOMPARE(bare->entry.bankID, qint16(0));
  QVERIFY(!bare->entry.date.isValid());
  // Saving such a memo as a memo still needs a date and a bank.
  DebitMemoEntry dated = bare->entry;
  QCOMPARE(memoOutcome(f.c(), dated), QStringLiteral("Invalid date!"));
  dated.date = QDate(2026, 3, 12);
  dated.amount = Currency(5);
  QCOMPARE(memoOutcome(f.c(), dated), QStringLiteral("Please select a bank."));
}

// Two clerks save new memos at once: no number is given twice, and the
// counter ends on the last one.
void TestDebitMemoSave::twoClerksNeverShareANumber() {
  constexpr int kEach = 40;
  VerificationFixture f;
  std::mutex m;
  QStringList failures, numbers;
  auto clerk = [&](db::Connection& own, int first) {
    for (int i = 0; i < kEach; ++i) {
      DebitMemoEntry e = memoPaying();
      e.payments.clear();
      e.wtax.clear();
      e.invoices.clear();
      e.amount = Currency(first + i);
      e.lines = {{1, QStringLiteral("6150"), QStringLiteral("ADM"), {}, e.amount, {}},
                 {2, QStringLiteral("1021"), {}, {}, {}, e.amount}};
      const QString outcome = memoOutcome(own, e);
      std::lock_guard<std::mutex> lock(m);
      (outcome.startsWith(QLatin1String("DM")) ? numbers : failures) << outcome;
    }
  };
  std::thread other([&] {
    auto b = f.db.openAnother();
    clerk(*b, 5000);
  });
  clerk(f.c(), 100);
  other.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * kEach);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT count(DISTINCT CVNo) FROM CDB WHERE CVNo LIKE 'DM%'")).toInt(), 2 * kEach);
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT DEBITMEMO FROM SYS")).toString(),
           QStringLiteral("%1").arg(2 * kEach, 6, 10, QLatin1Char('0')));
}

// A check voucher holds its transaction paying V3 600.00; a memo paying V3
// 300.00 waits for it, then is refused as overpaying; nothing of the memo stays.
void TestDebitMemoSave::memoAndCheckVoucherOverpayOneVoucher() {
  VerificationFixture f;
  addMemoPayables(f);
  auto other = f.db.openAnother();
  QString outcome;
  {
    db::Transaction t(*other);
    other->Call(QStringLiteral("sp_Insert_CDB"), {QStringLiteral("S0002"), QStringLiteral("000900"), QDate(2026, 3, 12),
                                                 QString(), QVariant::fromValue(Currency(600)), test::kMemoPayee,
                                                 QStringLiteral("202603"), QStringLiteral("E0003"), 1});
    other->Call(QStringLiteral("sp_Insert_APCDB"), {QStringLiteral("V3"), QStringLiteral("000900"),
                                                   QVariant::fromValue(Currency(600)), QStringLiteral("2010")});
    std::thread memo([&] {
      DebitMemoEntry e = memoPaying();
      e.payments[1].amount = Currency(300);
      outcome = memoOutcome(f.c(), e);
    });
    QVERIFY(test::waitUntilBlocked(f.db));
    t.commit();
    memo.join();
  }
  QCOMPARE(outcome, QStringLiteral("Voucher «V3» would be overpaid by 100.00."));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDB WHERE CVNo LIKE 'DM%'")), 0);
}

// Two clerks edit the same memo: the second save, judged after the first
// commits, is refused as changed meanwhile.
void TestDebitMemoSave::editAgainstEdit() {
  VerificationFixture f;
  addMemoPayables(f);
  const QString dm = disbursements::saveDebitMemo(f.c(), memoPaying());
  const DebitMemoEntry mine = disbursements::loadDebitMemo(f.c(), dm)->entry;
  auto other = f.db.openAnother();
  DebitMemoEntry theirs = disbursements::loadDebitMemo(*other, dm)->entry;
  theirs.particular = QStringLiteral("Changed by the other clerk");
  QCOMPARE(memoOutcome(*other, theirs), dm);
  QCOMPARE(memoOutcome(f.c(), mine), QStringLiteral("This voucher was changed by another user. Close it and open it again."));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Particular FROM CDB WHERE CVNo = ?"), db::Params{dm}).toString(),
           QStringLiteral("Changed by the other clerk"));
}

// The demo's step: a pending memo of the demo month on bank 1 paying part
// of METRO MEDICAL's posted voucher and the supplier voucher in full, with
// nothing withheld (each voucher withheld on its whole invoice); it loads as
// any memo, lists as pending and leaves the supplier voucher with nothing
// to pay.
void TestDebitMemoSave::demoMemo() {
  VerificationFixture f;
  {
    // The demo's steps run in one transaction.
    db::Transaction t(f.c());
    disbursements::fillDemoDebitMemo(f.c(), test::TestDatabase::demoDate());
    t.commit();
  }
  const auto memo = disbursements::loadDebitMemo(f.c(), QStringLiteral("DM000001"));
  QVERIFY(memo && memo->refusal.isEmpty());
  QCOMPARE(memo->entry.bankID, qint16(1));
  QCOMPARE(memo->entry.amount, amountOf("8930"));
  QCOMPARE(memo->entry.payments.size(), 2);
  QCOMPARE(memo->entry.payments[0].apVoucher, test::kPosted);
  QCOMPARE(memo->entry.payments[0].amount, Currency(5600));
  QCOMPARE(memo->entry.payments[1].apVoucher, QStringLiteral("2026030003"));
  QCOMPARE(memo->entry.payments[1].amount, Currency(3330));
  QVERIFY(memo->entry.wtax.isEmpty());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM WTAX WHERE CVNO = 'DM000001'")).toInt(), 0);
  QCOMPARE(app::GetAPVPaid(QStringLiteral("2026030003")), Currency(3330));
  QCOMPARE(app::GetAPVPaid(test::kPosted), Currency(5600));
  QCOMPARE(f.c().Call(QStringLiteral("sp_List_PendingVouchers"), {QStringLiteral("DM")}).Text(QStringLiteral("CVNo")),
           QStringLiteral("DM000001"));
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT DEBITMEMO FROM SYS")).toString(), QStringLiteral("000001"));
}

ORV_TEST_CLASS(TestDebitMemoSave)
#include "tst_debitMemoSave.moc"
