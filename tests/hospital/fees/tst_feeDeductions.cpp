// The deductions of a doctor's fee: exact products and quotients, each
// rounded half-even to four decimals and then through Round2.
#include <QtTest>

#include "TestMain.h"
#include "hospital/fees/FeeDeductions.h"

using namespace orv;
using fees::computeFeeDeductions;

// Each row of rates and switches goes through computeFeeDeductions, and the seven resulting
// amounts are compared as one text; percentText separately checks how a rate is written. The rows
// pin both the chain of deductions, where each rounded amount feeds the next, and the centavo each
// rounding lands on. No database or window is needed.
class TestFeeDeductions : public QObject {
  Q_OBJECT
 private slots:
  void vectors_data() {
    QTest::addColumn<QString>("gross");
    // Rates are whole millionths, so 10000 is 1 % and 120000 is 12 %. The qint64 casts in the rows
    // are needed because QTest checks each value's type against its column.
    QTest::addColumn<qint64>("bank");
    QTest::addColumn<qint64>("vat");
    QTest::addColumn<qint64>("tax");
    QTest::addColumn<bool>("handling");
    QTest::addColumn<bool>("bankOn");
    QTest::addColumn<bool>("handlingOn");
    // B, N1, V, VAT, T, H, net
    QTest::addColumn<QString>("expected");
    // 1 % of 1,000 leaves 990.00; 990 / 1.12 is 883.93 and the VAT is the remainder, 106.07. The
    // tax is 10 % of 883.93, handling is 1 % of 990.00, and the net is 990.00 - 88.39 - 9.90: the
    // VAT stays in it.
    QTest::newRow("everything on") << "1000" << qint64(10000) << qint64(120000) << qint64(100000) << true << true
                                   << true << "10.00|990.00|883.93|106.07|88.39|9.90|891.71";
    QTest::newRow("no bank charge, no handling") << "1000" << qint64(0) << qint64(120000) << qint64(100000) << false
                                                 << false << false << "0.00|1000.00|892.86|107.14|89.29|0.00|910.71";
    // 5 % of 89.29 is 4.4645, which plain rounding to the centavo would make 4.46.
    QTest::newRow("tax at the fortieth") << "100" << qint64(0) << qint64(120000) << qint64(50000) << false << false
                                         << false << "0.00|100.00|89.29|10.71|4.47|0.00|95.53";
    QTest::newRow("2,500 with everything") << "2500" << qint64(20000) << qint64(120000) << qint64(150000) << true
                                           << true << true << "50.00|2450.00|2187.50|262.50|328.13|24.50|2097.37";
    QTest::newRow("VAT 0") << "1234.56" << qint64(0) << qint64(0) << qint64(100000) << false << false << false
                           << "0.00|1234.56|1234.56|0.00|123.46|0.00|1111.10";
    // A 2 % rate alone takes nothing: without the setting the charge is 0.00, not 20.00.
    QTest::newRow("bank rate with its setting off") << "1000" << qint64(20000) << qint64(0) << qint64(0) << false
                                                    << false << false << "0.00|1000.00|1000.00|0.00|0.00|0.00|1000.00";
    // Handling needs the setting as well as the fee's own flag.
    QTest::newRow("handling with its setting off") << "1000" << qint64(0) << qint64(0) << qint64(0) << true << false
                                                   << false << "0.00|1000.00|1000.00|0.00|0.00|0.00|1000.00";
    // Mirrors the first row, so rounding must be symmetric about zero.
    QTest::newRow("negative gross") << "-1000" << qint64(10000) << qint64(120000) << qint64(100000) << true << true
                                    << true << "-10.00|-990.00|-883.93|-106.07|-88.39|-9.90|-891.71";
    // 101.83 × 0.035 is 3.56405 exactly: 3.5640 at four decimals, so 3.56.
    QTest::newRow("exact product half-way at the fifth decimal")
        << "101.83" << qint64(35000) << qint64(0) << qint64(0) << false << true << false
        << "3.56|98.27|98.27|0.00|0.00|0.00|98.27";
    // Round2's 0.0010: a tax or VAT-exclusive part at .xx40 goes to the even
    // centavo, from .xx41 it goes up.
    QTest::newRow("tax at the fortieth, up to the even centavo")
        << "7845.74" << qint64(0) << qint64(0) << qint64(100000) << false << false << false
        << "0.00|7845.74|7845.74|0.00|784.58|0.00|7061.16";
    QTest::newRow("tax at the fortieth, down to the even centavo")
        << "7845.64" << qint64(0) << qint64(0) << qint64(100000) << false << false << false
        << "0.00|7845.64|7845.64|0.00|784.56|0.00|7061.08";
    // 15 % of 1,000.03 is 150.0045, already past the fortieth, so it goes up to 150.01.
    QTest::newRow("tax at the forty-fifth") << "1000.03" << qint64(0) << qint64(0) << qint64(150000) << false
                                            << false << false << "0.00|1000.03|1000.03|0.00|150.01|0.00|850.02";
    // 1,000.21 / 1.12 is 893.0446: 893.05, whose 10 % is 89.305: 89.31.
    QTest::newRow("VAT-exclusive part past the fortieth, then its tax")
        << "1000.21" << qint64(0) << qint64(120000) << qint64(100000) << false << false << false
        << "0.00|1000.21|893.05|107.16|89.31|0.00|910.90";
    // 1,000 / 1.123456 is about 890.1105. With no tax, the net is still the full 1,000.00.
    QTest::newRow("a six-decimal rate") << "1000" << qint64(0) << qint64(123456) << qint64(0) << false << false
                                        << false << "0.00|1000.00|890.11|109.89|0.00|0.00|1000.00";
  }
  void vectors() {
    QFETCH(QString, gross);
    QFETCH(qint64, bank);
    QFETCH(qint64, vat);
    QFETCH(qint64, tax);
    QFETCH(bool, handling);
    QFETCH(bool, bankOn);
    QFETCH(bool, handlingOn);
    QFETCH(QString, expected);
    // The fields are filled by position and the three rates share a type, so a swapped pair would
    // still compile.
    const auto d = computeFeeDeductions({Currency::parse(gross), bank, vat, tax, handling}, bankOn, handlingOn);
    QStringList got;
    // The order must match that of the expected text.
    for (Currency c : {d.bankCharge, d.afterBank, d.vatExclusive, d.vat, d.tax, d.handling, d.net})
      got << c.format(QStringLiteral("0.00"));
    QCOMPARE(got.join(u'|'), expected);
  }

  void percentText() {
    QCOMPARE(fees::ratePercentText(120000), QStringLiteral("12"));
    // Four decimals of a percent are kept, while 120000 above drops its zeros and the point.
    QCOMPARE(fees::ratePercentText(123456), QStringLiteral("12.3456"));
    QCOMPARE(fees::ratePercentText(0), QStringLiteral("0"));
  }
};

ORV_TEST_CLASS(TestFeeDeductions)
#include "tst_feeDeductions.moc"
