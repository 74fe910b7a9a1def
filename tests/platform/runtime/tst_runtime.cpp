/*
 * Checks money amounts, error objects, date and period text, and the screening and cutting of text
 * before it is stored. Amounts are compared mostly through their raw value, a 64-bit count of
 * ten-thousandths, so a rounding slip of one unit shows. Table-driven tests come in pairs: the
 * slot ending in _data fills named columns, and Qt Test then runs its partner once per row, which
 * fetches the same columns by name. Expected failures are caught as AppError and told apart by
 * number, source and description. The tests share no data, but dateForms changes the process-wide
 * default locale and has to put it back.
 */
#include <QtTest>

#include "TestMain.h"
#include <limits>

#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

using orv::AppError;
using orv::Currency;

// Qt Test finds these slots through the meta-object, so a new test must be declared here under
// private slots. A slot ending in _data is not run as a test of its own.
class TestRuntime : public QObject {
  Q_OBJECT
 private slots:
  void parse_data();
  void parse();
  void parseRefusesMalformed_data();
  void parseRefusesMalformed();
  void fromDouble_data();
  void fromDouble();
  void arithmetic();
  void overflowIsAnError();
  void rounding_data();
  void rounding();
  void format_data();
  void format();
  void fromVariant();
  void errorLocationChain();
  void refusalPassesUnchanged();
  void dateForms();
  void periods();
  void fitToSize_data();
  void fitToSize();
  void storableText();
  void moneyLimit_data();
  void moneyLimit();
};

// The raw column is the amount times 10,000: 1,234.5 becomes 12,345,000.
void TestRuntime::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qlonglong>("raw");
  QTest::newRow("thousands") << "1,234.5" << 12345000LL;
  QTest::newRow("smallest negative") << "-0.0001" << -1LL;
  QTest::newRow("blanks") << " 12 " << 120000LL;
  QTest::newRow("plus") << "+7.25" << 72500LL;
  QTest::newRow("leading point") << ".5" << 5000LL;
  // 0.00025 is 2.5 units and goes to the even 2, while 0.00035 is 3.5 units and goes to the even
  // 4.
  QTest::newRow("fifth decimal half to even (down)") << "0.00025" << 2LL;
  QTest::newRow("fifth decimal half to even (up)") << "0.00035" << 4LL;
  // This is 2.51 units. A parser that stopped at the fifth decimal would see a tie and give 2, so
  // the digits after it have to count.
  QTest::newRow("past half rounds up") << "0.000251" << 3LL;
  // The largest raw value has 19 digits, more than a double can hold exactly, so parsing by way of
  // floating point would miss this row.
  QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
}

// On well-formed text the strict and the lenient parser must agree to the unit.
void TestRuntime::parse() {
  QFETCH(QString, text);
  QFETCH(qlonglong, raw);
  QCOMPARE(Currency::parse(text).raw(), raw);
  QCOMPARE(Currency::parseLenient(text).raw(), raw);
}

void TestRuntime::parseRefusesMalformed_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<long>("number");
  QTest::newRow("empty") << "" << long(orv::errTypeMismatch);
  QTest::newRow("letters") << "abc" << long(orv::errTypeMismatch);
  QTest::newRow("two points") << "1.2.3" << long(orv::errTypeMismatch);
  QTest::newRow("sign only") << "-" << long(orv::errTypeMismatch);
  QTest::newRow("trailing text") << "12abc" << long(orv::errTypeMismatch);
  // This text is a proper number, but 922,337,203,685,478 times 10,000 is past the 64-bit maximum
  // of 9,223,372,036,854,775,807. It is therefore an overflow and not a type mismatch.
  QTest::newRow("too large") << "922337203685478" << long(orv::errOverflow);
}

// The strict parser throws with the row's number. The lenient one gives zero for the same text,
// even for the amount that is too large.
void TestRuntime::parseRefusesMalformed() {
  QFETCH(QString, text);
  QFETCH(long, number);
  try {
    Currency::parse(text);
    QFAIL("no error");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), number);
  }
  QCOMPARE(Currency::parseLenient(text).raw(), 0LL);
}

void TestRuntime::fromDouble_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<qlonglong>("raw");
  QTest::newRow("exact") << 12.5 << 125000LL;
  // Neither 0.00005 nor 0.00015 has an exact binary form, yet after scaling by 10,000 both must be
  // treated as true ties.
  QTest::newRow("half to even down") << 0.00005 << 0LL;   // 0.5 of the unit
  QTest::newRow("half to even up") << 0.00015 << 2LL;     // 1.5 units
  // -2.5 units goes to -2: the tie looks for the even neighbour, whichever side of zero it is on.
  QTest::newRow("negative half") << -0.00025 << -2LL;
  // The sum is slightly more than 0.3 in binary; the excess is far below half a unit and must
  // vanish.
  QTest::newRow("binary noise") << 0.1 + 0.2 << 3000LL;
  QTest::newRow("large") << 12345678.9999 << 123456789999LL;
}

void TestRuntime::fromDouble() {
  QFETCH(double, value);
  QFETCH(qlonglong, raw);
  QCOMPARE(Currency::fromDouble(value).raw(), raw);
}

// In units, a is 1,001,000 and b is 1, so the sum and the difference show that a single unit is
// neither lost nor rounded away.
void TestRuntime::arithmetic() {
  const Currency a = Currency::parse("100.10"), b = Currency::parse("0.0001");
  QCOMPARE((a + b).raw(), 1001001LL);
  QCOMPARE((a - b).raw(), 1000999LL);
  // 3,003,000 units print as 300.3, because toString leaves out trailing zeros.
  QCOMPARE((a * qint64(3)).toString(), QStringLiteral("300.3"));
  // 12 % of 100.10 = 12.012; 1/3 of 100.10 = 33.3667 (rounded)
  QCOMPARE((a * 0.12).toString(), QStringLiteral("12.012"));
  // 1,001,000 divided by 3 is 333,666.67 units, which rounds to 333,667.
  QCOMPARE((a / 3).toString(), QStringLiteral("33.3667"));
  QCOMPARE(Currency::parse("0.0001").times(Currency::parse("0.5")).raw(), 0LL);  // half a unit → even 0
  QCOMPARE(Currency::parse("0.0003").times(Currency::parse("0.5")).raw(), 2LL);  // 1.5 units → 2
  // Both sides carry the factor 10,000, so it cancels in the division and has to be put back:
  // 100,000 over 40,000 is 2.5, stored as 25,000 units.
  QCOMPARE(Currency::parse("10").dividedBy(Currency::parse("4")).toString(), QStringLiteral("2.5"));
  QVERIFY(b < a);
  QVERIFY(Currency::parse("-0.0001") < Currency());
  // The constructor takes a whole amount, not a raw count: 5 means 50,000 units. Use fromRaw for a
  // count of units.
  QCOMPARE(Currency(5), Currency::parse("5.0000"));
  try {
    (void)(a / 0);
    QFAIL("division by zero allowed");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), long(orv::errDivisionByZero));
  }
}

// A result outside the 64-bit range must throw and not wrap around, since a wrapped amount would
// look like an ordinary one with the wrong sign or size.
void TestRuntime::overflowIsAnError() {
  const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
  const Currency min = Currency::fromRaw(std::numeric_limits<qint64>::min());
  QVERIFY_THROWS_EXCEPTION(AppError, (void)(max + Currency::fromRaw(1)));
  QVERIFY_THROWS_EXCEPTION(AppError, (void)(min - Currency::fromRaw(1)));
  QVERIFY_THROWS_EXCEPTION(AppError, (void)(max * qint64(2)));
  QVERIFY_THROWS_EXCEPTION(AppError, (void)(max * 1.5));
  // The smallest value has no positive counterpart: its negation is one more than the maximum.
  QVERIFY_THROWS_EXCEPTION(AppError, (void)(-min));
  // The range has to be tested while the value is still a double, because converting one that does
  // not fit into an integer is undefined in C++.
  QVERIFY_THROWS_EXCEPTION(AppError, Currency::fromDouble(1e300));
  // The argument itself fits easily, but it counts whole amounts. Scaling by 10,000 takes it to
  // about ten times the limit.
  QVERIFY_THROWS_EXCEPTION(AppError, Currency::fromUnits(std::numeric_limits<qint64>::max() / 1000));
}

void TestRuntime::rounding_data() {
  QTest::addColumn<QString>("amount");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<QString>("expected");
  QTest::newRow("2.345 even down") << "2.345" << 2 << "2.34";
  QTest::newRow("2.355 even up") << "2.355" << 2 << "2.36";
  QTest::newRow("-2.345") << "-2.345" << 2 << "-2.34";
  QTest::newRow("-2.355") << "-2.355" << 2 << "-2.36";
  // One unit past the tie is enough to round up, so this gives 2.35 where 2.345 gives 2.34.
  QTest::newRow("not half") << "2.3451" << 2 << "2.35";
  QTest::newRow("whole half even") << "2.5" << 0 << "2";
  QTest::newRow("whole half odd") << "3.5" << 0 << "4";
}

// The expected text is parsed too, so amounts are compared and the way they print plays no part.
void TestRuntime::rounding() {
  QFETCH(QString, amount);
  QFETCH(int, decimals);
  QFETCH(QString, expected);
  QCOMPARE(Currency::parse(amount).rounded(decimals), Currency::parse(expected));
}

void TestRuntime::format_data() {
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("expected");
  QTest::newRow("plain") << "1234.5" << "0.00" << "1234.50";
  QTest::newRow("grouped") << "1234567.891" << "#,##0.00" << "1,234,567.89";
  QTest::newRow("grouped negative") << "-1234.5" << "#,##0.00" << "-1,234.50";
  // Formatting breaks ties away from zero, unlike rounded(), which takes the even digit: 0.125 is
  // shown as 0.13, though rounding it to two decimals by the even rule gives 0.12. Swapping one
  // for the other would change what is shown or what is computed.
  QTest::newRow("shown half away") << "0.125" << "0.00" << "0.13";
  QTest::newRow("shown half away negative") << "-0.125" << "0.00" << "-0.13";
  QTest::newRow("zero") << "0" << "#,##0.00" << "0.00";
  // The minus sign must go when no digit other than zero is left to show.
  QTest::newRow("tiny negative shows zero") << "-0.0001" << "0.00" << "0.00";
  // Places marked 0 are filled in and places marked # appear only when there is a digit for them.
  // The same pattern thus gives 12.3456 in full but pads 12.3 to 12.30.
  QTest::newRow("optional decimals") << "12.3456" << "0.00########" << "12.3456";
  QTest::newRow("optional decimals trimmed") << "12.3" << "0.00########" << "12.30";
  QTest::newRow("whole") << "1234.5" << "#,##0" << "1,235";
  // The part after the semicolon is the pattern for negative amounts. Its parentheses replace the
  // minus sign.
  QTest::newRow("parentheses") << "-1234.5" << "#,##0.00;(#,##0.00)" << "(1,234.50)";
  QTest::newRow("four") << "1.5" << "0.0000" << "1.5000";
}

void TestRuntime::format() {
  QFETCH(QString, amount);
  QFETCH(QString, pattern);
  QFETCH(QString, expected);
  QCOMPARE(Currency::parse(amount).format(pattern), expected);
}

// The flag says how a whole number is to be read. With true it is a raw count, so 12345 is 1.2345;
// with false it is the amount itself, so 12 stays 12.
void TestRuntime::fromVariant() {
  QCOMPARE(Currency::fromVariant(QVariant(qlonglong(12345)), true).toString(), QStringLiteral("1.2345"));
  QCOMPARE(Currency::fromVariant(QVariant(qlonglong(12)), false).toString(), QStringLiteral("12"));
  // Digits that arrive as text follow the same flag and are taken as a raw count here.
  QCOMPARE(Currency::fromVariant(QVariant(QStringLiteral("123456789999")), true).raw(), 123456789999LL);
  // A null variant counts as zero and is not an error.
  QCOMPARE(Currency::fromVariant(QVariant(), true), Currency());
  QCOMPARE(Currency::fromVariant(QVariant(QStringLiteral("1,234.50")), false).toString(), QStringLiteral("1234.5"));
}

// Each rethrow adds one line to the description, innermost procedure first, and puts its own place
// into the source. After two levels there are three lines: the first message, GetServerName, then
// Main.
void TestRuntime::errorLocationChain() {
  try {
    try {
      try {
        throw AppError(5, QStringLiteral("x"), QStringLiteral("Invalid procedure call"));
      }
      ORV_CATCH_RETHROW("module1", "GetServerName")
    }
    ORV_CATCH_RETHROW("module1", "Main")
    QFAIL("the error was not passed on");
  } catch (const AppError& e) {
    // The number 5 given at the throw does not survive the rethrow, so a caller further out cannot
    // tell errors apart by their first number.
    QCOMPARE(e.number(), -2147221404L);
    QCOMPARE(e.source(), QStringLiteral("Orvanta.module1.Main"));
    const QStringList lines = e.description().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Invalid procedure call"));
    // The check stops before the line number, which shifts whenever this file is edited.
    QVERIFY(lines[1].startsWith(QStringLiteral("in Orvanta.module1.GetServerName at line ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("in Orvanta.module1.Main at line ")));
  }
}

// A refusal is the user's message: it passes every located procedure
// unchanged.
void TestRuntime::refusalPassesUnchanged() {
  // The same macro that adds places to an ordinary error must leave number, source and text alone
  // here.
  const QString text = QStringLiteral("Cannot delete Code V1 because it was used.");
  try {
    try {
      throw AppError(orv::errInUse, QStringLiteral("Orvanta.database.sp_Maintenance_DeleteVendor"), text);
    }
    ORV_CATCH_RETHROW("module1", "Main")
    QFAIL("the refusal was not passed on");
  } catch (const AppError& e) {
    QVERIFY(e.isRefusal());
    QCOMPARE(e.number(), long(orv::errInUse));
    QCOMPARE(e.description(), text);
    QCOMPARE(e.source(), QStringLiteral("Orvanta.database.sp_Maintenance_DeleteVendor"));
  }
  // With empty source and text the answer can rest on the number alone: a rethrown error and a
  // database error are not refusals.
  QVERIFY(!AppError(orv::kRethrowNumber, QString(), QString()).isRefusal());
  QVERIFY(!AppError(orv::errDatabase, QString(), QString()).isRefusal());
}

void TestRuntime::dateForms() {
  using namespace orv::dates;
  // A German default locale would give German month names to code that formats by it. The English
  // names expected below show that the forms do not depend on it.
  QLocale::setDefault(QLocale(QLocale::German));
  const QDate d(2026, 3, 5);
  QCOMPARE(isoDate(d), QStringLiteral("2026-03-05"));
  QCOMPARE(shownDate(d), QStringLiteral("03/05/2026"));
  QCOMPARE(period(d), QStringLiteral("202603"));
  QCOMPARE(longDay(d), QStringLiteral("05 Mar 2026"));
  QCOMPARE(longDate(d), QStringLiteral("March 05, 2026"));
  QCOMPARE(monthYear(d), QStringLiteral("Mar 2026"));
  // Slashed dates are read month first, so this is 5 March and not 3 May.
  QCOMPARE(parseDate(QStringLiteral("03/05/2026")), d);
  QCOMPARE(parseDate(QStringLiteral("2026-03-05")), d);
  // A time after the date is accepted and dropped.
  QCOMPARE(parseDate(QStringLiteral("2026-03-05T10:11:12")), d);
  // A day that does not exist gives an invalid date and is not moved on into March.
  QVERIFY(!parseDate(QStringLiteral("2026-02-30")).isValid());
  QVERIFY(!parseDate(QStringLiteral("yesterday")).isValid());
  // The default locale belongs to the whole process, so later tests would otherwise run under the
  // German one.
  QLocale::setDefault(QLocale::c());
}

// A period is six digits, year then month. Its end follows the calendar, with 29 February in 2024,
// and adding months carries over the year in both directions.
void TestRuntime::periods() {
  using namespace orv::dates;
  QCOMPARE(periodStart(QStringLiteral("202402")), QDate(2024, 2, 1));
  QCOMPARE(periodEnd(QStringLiteral("202402")), QDate(2024, 2, 29));
  QCOMPARE(periodEnd(QStringLiteral("202312")), QDate(2023, 12, 31));
  QCOMPARE(addMonths(QStringLiteral("202312"), 1), QStringLiteral("202401"));
  QCOMPARE(addMonths(QStringLiteral("202401"), -1), QStringLiteral("202312"));
  QVERIFY(!isPeriod(QStringLiteral("202413")));
  // This text is also six characters long, so checking the length alone would let it through.
  QVERIFY(!isPeriod(QStringLiteral("2024-1")));
}

// Cut to a column's size at a whole character.
void TestRuntime::fitToSize_data() {
  QTest::addColumn<QString>("text");
  // The size counts UTF-16 units, as QString does, and not visible characters.
  QTest::addColumn<int>("size");
  QTest::addColumn<QString>("expected");
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  const QString e = QStringLiteral("e") + QChar(0x0301);          // e and its combining acute
  QTest::newRow("fits") << QStringLiteral("ABC") << 3 << QStringLiteral("ABC");
  QTest::newRow("plain cut") << QStringLiteral("ABCDE") << 3 << QStringLiteral("ABC");
  // 49 letters and the pair make 51 units. Cutting at 50 would split the pair, so the whole emoji
  // goes and 49 units remain.
  QTest::newRow("49 letters and an emoji in 50")
      << QString(49, u'A') + grin << 50 << QString(49, u'A');
  // Here the pair ends exactly at unit 50, so it stays and only the B is cut.
  QTest::newRow("48 letters and an emoji in 50") << QString(48, u'A') + grin + u'B' << 50 << QString(48, u'A') + grin;
  // The text has four units. Cutting at three would keep the e but lose its accent and so change
  // the letter; both are dropped.
  QTest::newRow("combining mark kept with its letter") << QStringLiteral("AB") + e << 3 << QStringLiteral("AB");
  QTest::newRow("nothing fits") << grin << 1 << QString();
  QTest::newRow("size 0") << QStringLiteral("A") << 0 << QString();
}
void TestRuntime::fitToSize() {
  QFETCH(QString, text);
  QFETCH(int, size);
  QFETCH(QString, expected);
  const QString cut = orv::text::fitToSize(text, size);
  QCOMPARE(cut, expected);
  // These two checks hold whatever the row expects: the result fits the column, and it does not
  // end in the first half of a pair.
  QVERIFY(cut.size() <= qMax(size, 0));
  QVERIFY(cut.isEmpty() || !cut.back().isHighSurrogate());
}

// Control characters other than tab (and line breaks where allowed) are
// refused, with the field's name.
void TestRuntime::storableText() {
  using namespace orv::text;
  QVERIFY(isStorable(QStringLiteral("ACME\tSUPPLY \u00d1 \u20b1")));
  // The list goes beyond the ASCII control range: 0x7f and 0x85 are control characters too.
  for (const QChar bad : {QChar(0), QChar(0x1b), QChar(0x0c), QChar(0x7f), QChar(0x85)})
    QVERIFY2(!isStorable(QStringLiteral("AB") + bad + u'C'), qPrintable(QString::number(bad.unicode(), 16)));
  QVERIFY(!isStorable(QStringLiteral("two\nlines")));
  QVERIFY(isStorable(QStringLiteral("two\r\nlines"), true));
  // Allowing line breaks does not let other control characters in.
  QVERIFY(!isStorable(QStringLiteral("nul") + QChar(0), true));
  // Half of a surrogate pair, wherever it stands, is no character; a whole
  // pair is one.
  const QChar high(0xd83d), low(0xde00);
  QVERIFY(isStorable(QStringLiteral("smile ") + high + low));
  // Covered are a first half alone, a second half alone, a first half followed by a letter, the
  // two in the wrong order, and a second half between letters.
  for (const QString& half : {QString(high), QString(low), QStringLiteral("A") + high + u'B', QString(low) + high,
                              QStringLiteral("AB") + low + QStringLiteral("CD")})
    QVERIFY2(!isStorable(half, true), qPrintable(QString::number(half.size())));
  try {
    requireStorable(QStringLiteral("Complete Name"), QStringLiteral("A") + QChar(0));
    QFAIL("not refused");
  } catch (const AppError& e) {
    QVERIFY(e.isRefusal());
    QCOMPARE(e.description(), QStringLiteral("Complete Name holds a character that cannot be stored."));
  }
  // A single-line field's tabs and breaks become spaces; a multi-line one
  // keeps them; the first field that cannot be stored is named.
  QCOMPARE(singleLine(QStringLiteral("a\tb\r\nc\rd\ne")), QStringLiteral("a b c d e"));
  // The first two texts can be put right or kept, while the last two hold a null character that no
  // replacement of breaks removes.
  QString payee = QStringLiteral("O'NEIL\r\nTRADING"), particular = QStringLiteral("two\r\nlines"),
          invoice = QStringLiteral("SI") + QChar(0), po = QStringLiteral("PO") + QChar(0);
  // The texts are changed through the pointers, and a true third value marks a multi-line field.
  // Both Invoice and PO are bad; the answer names Invoice because it comes first in the list.
  QCOMPARE(makeStorable({{QStringLiteral("Payee"), &payee},
                         {QStringLiteral("Particulars"), &particular, true},
                         {QStringLiteral("Invoice"), &invoice},
                         {QStringLiteral("PO"), &po}}),
           QStringLiteral("Invoice holds a character that cannot be stored."));
  // The payee was already changed in place although the call reported a refusal. The break of two
  // characters became one space.
  QCOMPARE(payee, QStringLiteral("O'NEIL TRADING"));
  QCOMPARE(particular, QStringLiteral("two\r\nlines"));
  // A file name alone: no folder, no climbing out.
  for (const char* name : {"ChkPrinting_Bank.rpt", "O'Neil Checks.rpt", "a.b.rpt"})
    QVERIFY2(isBareFileName(QString::fromLatin1(name)), name);
  // A backslash counts as a folder separator on each platform, and two dots in a row are refused
  // even inside a name, as in x..rpt.
  for (const char* name : {"../x.rpt", "sub/x.rpt", "sub\\x.rpt", "/tmp/x.rpt", "..", "x..rpt"})
    QVERIFY2(!isBareFileName(QString::fromLatin1(name)), name);
}

ORV_TEST_CLASS(TestRuntime)
void TestRuntime::moneyLimit_data() {
  QTest::addColumn<QString>("typed");
  // True means the amount must be whole centavos; false lets all four stored decimals through. An
  // empty refusal means the amount is accepted.
  QTest::addColumn<bool>("centavos");
  QTest::addColumn<QString>("refusal");
  const QString past = QStringLiteral(" is more than the largest amount the program takes (999,999,999,999.99).");
  QTest::newRow("the limit itself") << "999,999,999,999.99" << true << "";
  QTest::newRow("its negative") << "-999999999999.99" << true << "";
  QTest::newRow("a centavo past") << "1000000000000.00" << true << "Slip: 1,000,000,000,000.00" + past;
  // One raw unit above the limit is already refused, and the message shows all four decimals so
  // that the excess can be seen.
  QTest::newRow("a hundredth of a centavo past") << "999999999999.9901" << false << "Slip: 999,999,999,999.9901" + past;
  // This amount breaks both rules, being too large and having four decimals. The limit is tested
  // first, so its message is the one given.
  QTest::newRow("the books' edge") << "922337203685477.5807" << true << "Slip: 922,337,203,685,477.5807" + past;
  // The amount is within the limit, and its third decimal alone causes the refusal. It is shown
  // unrounded, as 1,000.005.
  QTest::newRow("half a centavo") << "1000.005" << true
                                  << "Slip: 1,000.005 has more than two decimals; amounts are kept to the centavo.";
  QTest::newRow("four decimals where they are kept") << "1607.1429" << false << "";
}

void TestRuntime::moneyLimit() {
  QFETCH(QString, typed);
  QFETCH(bool, centavos);
  QFETCH(QString, refusal);
  QCOMPARE(orv::moneyRefusal(QStringLiteral("Slip"), orv::Currency::parse(typed), centavos), refusal);
  QCOMPARE(orv::notANumber(QStringLiteral("Amount"), QStringLiteral("12abc")), QStringLiteral("Amount: 12abc is not a number."));
}

#include "tst_runtime.moc"
