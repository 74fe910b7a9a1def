/*
 * Checks the voucher line arithmetic and the reading of typed rates and amounts, with tables of
 * text in and text out. A function is called once per row and the plain text of its result is
 * compared, so that a difference in the fourth decimal is not hidden by display rounding. The last
 * test covers the summing of tax lines and the balancing payables line. Nothing here opens a
 * database or a dialog, and the tests share no state.
 */
#include <QtTest>

#include "TestMain.h"
#include "VoucherFixture.h"
#include "payables/VoucherLines.h"

using namespace orv;
using namespace orv::payables;

class TestVoucherLines : public QObject {
  Q_OBJECT
 private slots:
  void invoiceLine_data();
  void invoiceLine();
  void rates_data();
  void rates();
  void amounts_data();
  void amounts();
  void taxLinesAndBalance();
};

using orv::test::money;

// The amount includes its VAT: vat = amount * rate / (100 + rate), taxable = amount - vat,
// withheld = taxable * rate / 100, net = amount - withheld. For 100 at 12 and 2 that is 10.714 to
// 10.71, then 89.29, then 1.7858 to 1.79, then 98.21.
void TestVoucherLines::invoiceLine_data() {
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("vatRate");
  QTest::addColumn<QString>("withholdingRate");
  QTest::addColumn<QString>("vat");
  QTest::addColumn<QString>("taxable");
  QTest::addColumn<QString>("withheld");
  QTest::addColumn<QString>("net");
  QTest::newRow("1,120.00 at 12 and 1") << "1120" << "12" << "1" << "120" << "1000" << "10" << "1110";
  QTest::newRow("100.00 at 12 and 2") << "100" << "12" << "2" << "10.71" << "89.29" << "1.79" << "98.21";
  // 2.1 * 12 / 112 is exactly 0.225, and half to even gives 0.22; rounding half up would give 0.23
  // and a taxable amount of 1.87.
  QTest::newRow("2.10 at 12: a half centavo of VAT goes even") << "2.1" << "12" << "0" << "0.22" << "1.88" << "0"
                                                                << "2.1";
  QTest::newRow("10.50 at 0 and 5: a half centavo withheld goes even")
      << "10.5" << "0" << "5" << "0" << "10.5" << "0.52" << "9.98";
  QTest::newRow("VAT 100 takes half") << "50" << "100" << "0" << "25" << "25" << "0" << "50";
  QTest::newRow("four-decimal rates") << "1000" << "12.5" << "0.0001" << "111.11" << "888.89" << "0" << "1000";
  QTest::newRow("an advance row is negative") << "-250.5" << "0" << "0" << "0" << "-250.5" << "0" << "-250.5";
  // VAT and withholding are rounded to centavos; taxable and net are differences and keep the four
  // decimals of the amount.
  QTest::newRow("twelve digits") << "999999999999.9999" << "12" << "2" << "107142857142.86" << "892857142857.1399"
                                 << "17857142857.14" << "982142857142.8599";
}

// The cells show plain text of these amounts (no grouping, no trailing
// zeros); the save writes the same values.
void TestVoucherLines::invoiceLine() {
  QFETCH(QString, amount);
  QFETCH(QString, vatRate);
  QFETCH(QString, withholdingRate);
  const auto line = ComputeInvoiceLine(Currency::parse(amount), Currency::parse(vatRate),
                                       Currency::parse(withholdingRate));
  QTEST(line.vat.toString(), "vat");
  QTEST(line.taxable.toString(), "taxable");
  QTEST(line.withheld.toString(), "withheld");
  QTEST(line.net.toString(), "net");
}

// Rates are percentages from 0 to 100 inclusive with at most four decimals; a fifth decimal is
// refused, not rounded. An empty text counts as 0, whereas ParseAmount refuses a blank one.
void TestVoucherLines::rates_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("rate");  // "refused"
  QTest::newRow("empty is 0") << "" << "0";
  QTest::newRow("12") << "12" << "12";
  QTest::newRow("100") << "100" << "100";
  QTest::newRow("four decimals") << "2.5001" << "2.5001";
  QTest::newRow("100.01") << "100.01" << "refused";
  QTest::newRow("-1") << "-1" << "refused";
  QTest::newRow("150") << "150" << "refused";
  QTest::newRow("five decimals") << "1.00001" << "refused";
  QTest::newRow("text") << "abc" << "refused";
  QTest::newRow("-100 would divide by zero") << "-100" << "refused";
}

void TestVoucherLines::rates() {
  QFETCH(QString, text);
  QFETCH(QString, rate);
  const auto parsed = ParseRate(text);
  QCOMPARE(parsed ? parsed->toString() : QStringLiteral("refused"), rate);
}

void TestVoucherLines::amounts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("negativeAllowed");
  QTest::addColumn<QString>("amount");  // "refused"
  QTest::newRow("grouped") << "1,234.5" << false << "1234.5";
  QTest::newRow("plain") << "1000" << false << "1000";
  QTest::newRow("four decimals") << "0.1234" << false << "0.1234";
  QTest::newRow("twelve digits") << "999,999,999,999.99" << false << "999999999999.99";
  QTest::newRow("abc") << "abc" << false << "refused";
  QTest::newRow("1.23456") << "1.23456" << false << "refused";
  QTest::newRow("-5") << "-5" << false << "refused";
  QTest::newRow("-5 on an advance row") << "-5" << true << "-5";
  // Thirteen digits before the point; the twelve of 999,999,999,999.99 are still accepted.
  QTest::newRow("1,000,000,000,000") << "1,000,000,000,000" << false << "refused";
  QTest::newRow("misplaced comma") << "1,00.5" << false << "refused";
  QTest::newRow("blank") << "  " << false << "refused";
  QTest::newRow("a point alone") << "." << false << "refused";
}

void TestVoucherLines::amounts() {
  QFETCH(QString, text);
  QFETCH(bool, negativeAllowed);
  QFETCH(QString, amount);
  const auto parsed = ParseAmount(text, negativeAllowed);
  QCOMPARE(parsed ? parsed->toString() : QStringLiteral("refused"), amount);
}

// Tax lines sum per account in first-seen order (the empty account of a
// line without withholding included); the payables line takes the
// difference of everything else.
void TestVoucherLines::taxLinesAndBalance() {
  const auto grouped = GroupTaxLines({{"2101", money("10")}, {"", money("0")}, {"2102", money("1.79")},
                                      {"2101", money("0.52")}});
  // Checked before the indexing below: a failed QCOMPARE leaves the function, so a shorter list is
  // not read past its end.
  QCOMPARE(grouped.size(), 3);
  QCOMPARE(grouped[0].account, QStringLiteral("2101"));
  QCOMPARE(grouped[0].credit, money("10.52"));
  QCOMPARE(grouped[1].account, QString());
  QCOMPARE(grouped[2].credit, money("1.79"));

  // The amount is credit less debit: 1,000 against 10 gives a credit of 990, and 10 against 25 a
  // debit of 15 with amount -15. The side not used stays at zero.
  const auto credit = BalancePayablesLine(money("1000"), money("10"));
  QCOMPARE(credit.credit, money("990"));
  QCOMPARE(credit.debit, Currency());
  QCOMPARE(credit.amount, money("990"));
  const auto debit = BalancePayablesLine(money("10"), money("25"));
  QCOMPARE(debit.debit, money("15"));
  QCOMPARE(debit.credit, Currency());
  QCOMPARE(debit.amount, money("-15"));
}

ORV_TEST_CLASS(TestVoucherLines)
#include "tst_voucherLines.moc"
