/*
 * Fixes the exact results of the small text, money and date functions, mostly as tables: QtTest
 * runs a slot once for each row its _data partner adds. The rows concentrate on the edges, such as
 * halves in rounding, days that do not exist, and text that is only partly a number. Most
 * functions are plain calculations; ValidDate also shows a message box, which is answered by
 * script, and ServerDate reads from a database set as the global connection.
 */
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::app;
using orv::test::ScriptedPrompts;

namespace {
Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)); }
}  // namespace

class TextProceduresTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void sqlStringAndATrim_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("trimmed");
    // Both functions drop the outer blanks; SQLString also doubles each apostrophe, ready to stand
    // between quotes in a statement.
    QTest::newRow("apostrophe, blanks") << "  a'b " << "a''b" << "a'b";
    QTest::newRow("empty") << "" << "" << "";
    // Only blanks are trimmed: the leading one goes, while the tab and line break at the end stay.
    QTest::newRow("tab and line break stay") << " x\t\n" << "x\t\n" << "x\t\n";
    QTest::newRow("two apostrophes") << "''" << "''''" << "''";
  }
  void sqlStringAndATrim() {
    QFETCH(QString, in);
    // QTEST takes the expected value from the column of the current row named in its second
    // argument.
    QTEST(SQLString(in), "sql");
    QTEST(ATrim(in), "trimmed");
  }

  void value_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("letters") << "abc" << "0";
    // The text must be a number as a whole; the leading 12 is not used.
    QTest::newRow("trailing letter") << "12a" << "0";
    QTest::newRow("blanks around") << " 12.5 " << "12.5";
    QTest::newRow("grouping") << "1,234.50" << "1234.5";
    QTest::newRow("negative") << "-0.00005" << "-0.0000";  // halfway to the even last digit
    QTest::newRow("four decimals kept") << "3.14159" << "3.1416";
  }
  void value() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    // Compared as Currency, so 1234.5 and 1234.50 are equal, and so are -0.0000 and 0.
    QCOMPARE(Value(in), Currency::parse(out));
  }

  void monthEnds_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("bom");
    QTest::addColumn<QString>("eom");
    QTest::newRow("mid month") << "03/15/2024" << "03/01/2024" << "03/31/2024";
    QTest::newRow("leap February") << "02/10/2024" << "02/01/2024" << "02/29/2024";
    QTest::newRow("December") << "12/05/2023" << "12/01/2023" << "12/31/2023";
    QTest::newRow("iso date") << "2025-06-30" << "06/01/2025" << "06/30/2025";
    // The day need not exist: both functions still find the ends of February 2024.
    QTest::newRow("day out of range") << "02/30/2024" << "02/01/2024" << "02/29/2024";
    // BOM returns a first day even for month 13, while EOM throws. The mark "!" stands for that
    // error.
    QTest::newRow("month out of range") << "13/45/2024" << "13/01/2024" << "!";
  }
  void monthEnds() {
    QFETCH(QString, in);
    QFETCH(QString, eom);
    QTEST(BOM(in), "bom");
    if (eom == QLatin1String("!")) {
      try {
        EOM(in);
        QFAIL("no error");
      } catch (const AppError& e) {
        QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.EOM"));
      }
    } else {
      QCOMPARE(EOM(in), eom);
    }
  }

  void validDate_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << true;
    // Blank text passes like empty text, without a message box.
    QTest::newRow("spaces") << "   " << true;
    QTest::newRow("before the floor") << "12/31/1997" << false;
    // The first accepted day is 1 January 1998 itself; the day before is refused.
    QTest::newRow("the floor") << "01/01/1998" << true;
    QTest::newRow("no such day") << "02/30/2024" << false;
    QTest::newRow("no date") << "soon" << false;
  }
  void validDate() {
    QFETCH(QString, in);
    QFETCH(bool, valid);
    ScriptedPrompts p;
    ScriptedPrompts::Scope scope(p);
    // An answer is queued only where a box is due.
    if (!valid) p.answer(forms::vbOK);
    QCOMPARE(ValidDate(in), valid);
    ORV_VERIFY_PROMPTS(p);
    if (!valid) {
      QCOMPARE(p.last().text, QStringLiteral("Invalid date!"));
      QCOMPARE(p.last().icon(), int(forms::vbExclamation));
      QCOMPARE(p.last().buttons(), int(forms::vbOKOnly));
      QCOMPARE(p.last().title, forms::applicationTitle());
    }
  }

  void countCharsAndTin() {
    // Line breaks and blanks are not counted, which leaves a, b and c.
    QCOMPARE(CountChars(QStringLiteral("ab\n\rc ")), qint16(3));
    QCOMPARE(CountChars(QStringLiteral("  \r\n  ")), qint16(0));
    // The count is a qint16, which ends at 32767; 40000 characters raise an error.
    QVERIFY_THROWS_EXCEPTION(AppError, CountChars(QString(40000, u'x')));
    QCOMPARE(FormatTin(QStringLiteral("123-456-789-00000")), QStringLiteral("123-456-789-00000"));
    // Digits are grouped 3-3-3-5. Nine digits keep the third dash with nothing after it, and a
    // fifteenth digit is cut off.
    QCOMPARE(FormatTin(QStringLiteral("12345678900000")), QStringLiteral("123-456-789-00000"));
    QCOMPARE(FormatTin(QStringLiteral("123456789")), QStringLiteral("123-456-789-"));
    QCOMPARE(FormatTin(QStringLiteral("123456789000001")), QStringLiteral("123-456-789-00000"));
  }

  void round2_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The rows fit one rule: add 0.001, then round to two decimals with a half going to the even
    // digit. So 1.2340 becomes 1.2350 and gives 1.24, 1.2440 becomes 1.2450 and also gives 1.24,
    // and -1.2360 becomes -1.2350 and gives -1.24.
    QTest::newRow("1.2340") << "1.2340" << "1.24";
    QTest::newRow("1.2440") << "1.2440" << "1.24";
    QTest::newRow("1.2450") << "1.2450" << "1.25";
    QTest::newRow("1.2339") << "1.2339" << "1.23";
    QTest::newRow("-1.2350") << "-1.2350" << "-1.23";
    QTest::newRow("-1.2360") << "-1.2360" << "-1.24";
    QTest::newRow("2.0040") << "2.0040" << "2.00";
    QTest::newRow("0") << "0" << "0.00";
  }
  void round2() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Round2(Currency::parse(in)), Currency::parse(out));
  }

  void formats_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    QTest::newRow("1.5") << "1.5" << "1.50" << "1.50";
    QTest::newRow("1.2345") << "1.2345" << "1.2345" << "1.23";
    QTest::newRow("0") << "0" << "0.00" << "0.00";
    QTest::newRow("-3") << "-3" << "-3.00" << "-3.00";
    // FormatCurrency shows two to four decimals without grouping. FormatAmount groups thousands
    // and rounds to two, a half going to the even digit: 1234.565 gives .56, but 1234.575 gives
    // .58.
    QTest::newRow("1234.5650") << "1234.5650" << "1234.565" << "1,234.56";
    QTest::newRow("1234.5750") << "1234.5750" << "1234.575" << "1,234.58";
    QTest::newRow("-1234567.891") << "-1234567.891" << "-1234567.891" << "-1,234,567.89";
  }
  void formats() {
    QFETCH(QString, in);
    QTEST(FormatCurrency(Currency::parse(in)), "currency");
    QTEST(FormatAmount(Currency::parse(in)), "amount");
  }

  void computeInvoiceAmount_data() {
    QTest::addColumn<QString>("gross");
    QTest::addColumn<double>("vatRate");
    QTest::addColumn<double>("taxRate");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("tax");
    // The gross includes the VAT: 100 / 1.12 is 89.2857 net, the remaining 10.7143 is VAT, and the
    // tax is 1% of the net, 0.8929.
    QTest::newRow("100 at 12% and 1%") << "100" << 0.12 << 0.01 << "89.2857" << "10.7143" << "0.8929";
    QTest::newRow("no VAT") << "100" << 0.0 << 0.02 << "100" << "0" << "2";
    QTest::newRow("no tax") << "1120" << 0.12 << 0.0 << "1000" << "120" << "0";
    QTest::newRow("cents") << "0.01" << 0.12 << 0.01 << "0.0089" << "0.0011" << "0.0001";
    QTest::newRow("large") << "12345678.90" << 0.12 << 0.05 << "11022927.5893" << "1322751.3107" << "551146.3795";
    QTest::newRow("refund") << "-112" << 0.12 << 0.01 << "-100" << "-12" << "-1";
  }
  void computeInvoiceAmount() {
    QFETCH(QString, gross);
    QFETCH(double, vatRate);
    QFETCH(double, taxRate);
    Currency net, vat, tax;
    ComputeInvoiceAmount(Currency::parse(gross), vatRate, taxRate, net, vat, tax);
    QTEST(net.toString(), "net");
    QTEST(vat.toString(), "vat");
    QTEST(tax.toString(), "tax");
    // Net and VAT must add up to the gross to the last decimal, whatever rounding the net needed.
    QCOMPARE(net + vat, Currency::parse(gross));
  }

  void computeInvoiceAmountFailureWritesNothing() {
    // Three different starting values, so that a write to any of the results would show.
    Currency net = money("1"), vat = money("2"), tax = money("3");
    QVERIFY_THROWS_EXCEPTION(AppError, ComputeInvoiceAmount(money("100"), -1.0, 0.01, net, vat, tax));
    // The VAT rate of -1 above makes the divisor 1 + rate zero. Here the net and VAT can be worked
    // out and only the tax overflows, so no result may be stored before all three are known.
    QVERIFY_THROWS_EXCEPTION(AppError, ComputeInvoiceAmount(money("100"), 0.12, 1e300, net, vat, tax));
    QCOMPARE(net, money("1"));
    QCOMPARE(vat, money("2"));
    QCOMPARE(tax, money("3"));
  }

  void serverDateAndGuid() {
    test::TestDatabase d(test::TestDatabase::Schema);
    db::setDBConnection(&d.conn());
    // Five seconds on either side leave room for a database clock that differs a little from this
    // one.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime now = ServerDate();
    QVERIFY(now >= before && now <= QDateTime::currentDateTime().addSecs(5));
    // Without a row in SYS there is no date to return, and ServerDate throws.
    d->Execute(QStringLiteral("DELETE FROM SYS"));
    QVERIFY_THROWS_EXCEPTION(AppError, ServerDate());
    db::setDBConnection(nullptr);
    // Called after the connection has been cleared, so GUID has to work without one.
    const QString a = GUID(), b = GUID();
    QVERIFY(a != b);
    // 32 hexadecimal digits and four dashes, without braces.
    QCOMPARE(a.size(), 36);
    QCOMPARE(a, a.toUpper());
  }
};

ORV_TEST_CLASS(TextProceduresTest)
#include "tst_text.moc"
