/*
 * Feeds layout texts and a fixture file to the report parser and compares what comes back, then
 * checks how values are turned into printed text. Refusals are caught as AppError and matched on
 * their description, so the wording of those messages is part of what is tested. Two of the tests
 * are driven by tables: Qt Test calls the slot ending in _data first, then runs its partner once
 * per row, and QFETCH finds the columns by name and type. The slots share no members, so they can
 * run in any order or alone.
 */
#include <QtTest>

#include "ReportFixtures.h"
#include "TestMain.h"
#include "platform/reports/AmountWords.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

using namespace orv;
using namespace orv::reports;

// The report file format as a writer of layouts meets it: what it reads, and
// how it refuses what it cannot.
class ReportFileTest : public QObject {
  Q_OBJECT
 private slots:
  void readsDeclarations();
  void refusesMalformedLines_data();
  void refusesMalformedLines();
  void missingFile();
  void valuesFormattedAsTheRuntimeFormatsThem();
  void amountInWords_data();
  void amountInWords();
};

void ReportFileTest::readsDeclarations() {
  auto def = loadReportFile(test::reportFixture(QStringLiteral("Voucher.rpt")));
  QCOMPARE(def->params.size(), 3);
  QCOMPARE(def->params[2].name, QStringLiteral("Amount"));
  QCOMPARE(def->params[2].type, ParamType::Currency);
  QCOMPARE(def->orientation, QPageLayout::Landscape);
  // The longer side comes first because the paper size already takes the landscape orientation
  // into account; toSize rounds it to whole numbers for the comparison.
  QCOMPARE(def->paperSize().toSize(), QSize(210, 148));
  QVERIFY(def->subreport(QStringLiteral("Entries")));
  // Sub-report names are matched by case, so a lookup that differs only in its first letter finds
  // nothing.
  QVERIFY(!def->subreport(QStringLiteral("entries")));
  const ReportDefinition& sub = *def->subreport(QStringLiteral("Entries"));
  QCOMPARE(sub.data.kind, DataDef::Procedure);
  QCOMPARE(sub.data.args.size(), 2);
  QVERIFY(sub.data.args[0].isParam);

  Report r(def);
  const auto sections = r.sections();
  // A failed QCOMPARE returns from the test, so this check also keeps the sections[0] reads below
  // within the list.
  QCOMPARE(sections.size(), 2);
  QCOMPARE(sections[0].last().kind, kSubreportObject);
  QCOMPARE(sections[0].last().subreportName, QStringLiteral("Entries"));

  // SQL placeholders become bound marks; quoted SQL text is left alone.
  auto reg = parseReport(QStringLiteral("param @A text\ndata sql\n SELECT '{x}' AS t, a FROM {db}.T WHERE a = {@A} OR b = {@A}\nend\n"),
                         QStringLiteral("inline.rpt"));
  // {@A} becomes a mark each time it occurs, while {db} stays in the text to be replaced before
  // the query is run.
  QCOMPARE(reg->data.sql.trimmed(), QStringLiteral("SELECT '{x}' AS t, a FROM {db}.T WHERE a = ? OR b = ?"));
  // The marks are positional, so a parameter used twice is listed twice, in the order of its
  // marks; listing it once would leave the second mark without a value.
  QCOMPARE(reg->data.sqlParams, QStringList({QStringLiteral("@A"), QStringLiteral("@A")}));
}

void ReportFileTest::refusesMalformedLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("why");
  QTest::newRow("unknown keyword") << "report \"x\"\n\npaper A4\n" << 3 << "unknown line \"paper\"";
  QTest::newRow("unknown element") << "band detail 5\n  feild 0 0 10 5 A\n" << 2 << "unknown element \"feild\"";
  QTest::newRow("position not a number") << "band detail 5\n  field 0 x 10 5 A\n" << 2 << "a position must be a number";
  QTest::newRow("unclosed quote") << "band detail 5\n  text 0 0 10 5 \"Total\n" << 2 << "a quoted text is not closed";
  // A fault inside an SQL block is reported where the block opens: {@B} stands on the third line,
  // but the expected number is 2, that of "data sql".
  QTest::newRow("undeclared parameter in SQL") << "param @A text\ndata sql\nSELECT 1 WHERE x = {@B}\nend\n" << 2
                                               << "{@B}, which is not a declared parameter";
  // With no "end" to point at, the line that opened the block is named; the unfinished sub-report
  // below follows the same rule.
  QTest::newRow("SQL without end") << "data sql\nSELECT 1\n" << 1 << "the SQL has no \"end\"";
  QTest::newRow("group band of no group") << "band groupheader Vendor 5\n" << 1 << "no group \"Vendor\"";
  QTest::newRow("placed sub-report not defined") << "band reportheader 5\n  subreport 0 0 10 5 Docs\n" << 2
                                                 << "sub-report \"Docs\" is not defined";
  QTest::newRow("sub-report without end") << "begin subreport Docs\n  band detail 5\n" << 1 << "has no \"end\"";
  QTest::newRow("unknown format") << "band detail 5\n  field 0 0 10 5 A format=euro\n" << 2 << "unknown format \"euro\"";
  QTest::newRow("unknown parameter type") << "param X money\n" << 1 << "unknown parameter type \"money\"";
  QTest::newRow("undeclared style") << "band detail 5\n  text 0 0 10 5 \"a\" style=huge\n" << 2 << "no font style \"huge\"";
  QTest::newRow("total over no group") << "band reportfooter 5\n  sum 0 0 10 5 A over=Dept\n" << 2 << "no group \"Dept\"";
}

void ReportFileTest::refusesMalformedLines() {
  QFETCH(QString, text);
  QFETCH(int, line);
  QFETCH(QString, why);
  try {
    parseReport(text, QStringLiteral("Reports/Bad.rpt"));
    // QFAIL records the failure and returns, so a text that parses without an error cannot pass
    // unnoticed.
    QFAIL("a malformed file was read");
  } catch (const AppError& e) {
    QVERIFY2(e.description().startsWith(QStringLiteral("The report file Reports/Bad.rpt is not valid: line %1: ").arg(line)),
             qPrintable(e.description()));
    QVERIFY2(e.description().contains(why), qPrintable(e.description()));
  }
}

void ReportFileTest::missingFile() {
  try {
    Report::open(QStringLiteral("/nowhere/Missing.rpt"));
    QFAIL("a missing file was opened");
  } catch (const AppError& e) {
    QVERIFY(e.description().contains(QStringLiteral("/nowhere/Missing.rpt")));
  }
}

void ReportFileTest::amountInWords_data() {
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("words");
  QTest::newRow("one centavo") << "0.01" << "Zero Pesos and 01/100 Only";
  // This row and the next fix the rounding of a tie to the even centavo: 0.5 centavo goes down to
  // 0, and 1.5 goes up to 2.
  QTest::newRow("half centavo rounds to even") << "0.005" << "Zero Pesos and 00/100 Only";
  QTest::newRow("centavo and a half rounds up") << "0.015" << "Zero Pesos and 02/100 Only";
  // The singular is for exactly one; zero, 101 and 1001 all take "Pesos".
  QTest::newRow("one peso") << "1" << "One Peso and 00/100 Only";
  QTest::newRow("teens") << "15.50" << "Fifteen Pesos and 50/100 Only";
  QTest::newRow("hyphenated tens") << "21.99" << "Twenty-One Pesos and 99/100 Only";
  QTest::newRow("round hundred") << "100" << "One Hundred Pesos and 00/100 Only";
  QTest::newRow("hundred and one") << "101.75" << "One Hundred One Pesos and 75/100 Only";
  QTest::newRow("thousand and one") << "1001" << "One Thousand One Pesos and 00/100 Only";
  QTest::newRow("check amount") << "12345.67" << "Twelve Thousand Three Hundred Forty-Five Pesos and 67/100 Only";
  // A group of three digits that is zero adds no words, so no "Thousand" appears after "One
  // Million".
  QTest::newRow("empty thousands") << "1000000.50" << "One Million Pesos and 50/100 Only";
  QTest::newRow("million and some")
      << "1234567.89" << "One Million Two Hundred Thirty-Four Thousand Five Hundred Sixty-Seven Pesos and 89/100 Only";
  QTest::newRow("largest")
      << "999999999.99"
      << "Nine Hundred Ninety-Nine Million Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine Pesos and 99/100 Only";
  QTest::newRow("negative") << "-5.10" << "Minus Five Pesos and 10/100 Only";
}

void ReportFileTest::amountInWords() {
  QFETCH(QString, amount);
  QFETCH(QString, words);
  // The reports:: prefix is needed because inside this class the plain name finds the test slot,
  // which takes no arguments.
  QCOMPARE(reports::amountInWords(Currency::parse(amount)), words);
}

ORV_TEST_CLASS(ReportFileTest)
// A money field prints as Currency::format writes it, every pattern, blank
// zero and the rounding of the ten-thousandths included; a date field as
// the date texts read and write it, whatever form the date comes in.
void ReportFileTest::valuesFormattedAsTheRuntimeFormatsThem() {
  // Raw values are ten-thousandths, so 49 and 50 lie on either side of the half centavo, and
  // 999950 is 99.995, where rounding carries into a new digit. The lowest value is min() + 1, the
  // exact negative of max(), since min() itself has no positive counterpart in a qint64.
  const QList<qint64> raws{0,         1,          49,          50,          -49,         -50,        99,
                           12345,     -12345,     999950,      -999950,     10000000,    123456789,  -123456789,
                           9999999950, 1000000000000, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1};
  for (const QString& pattern : {QStringLiteral("#,##0.00"), QStringLiteral("0.00"), QStringLiteral("#,##0"),
                                 QStringLiteral("#,##0.00;(#,##0.00)")}) {
    Format f;
    f.kind = Format::Money;
    f.pattern = pattern;
    for (const qint64 raw : raws) {
      const Currency c = Currency::fromRaw(raw);
      QCOMPARE(formatValue(QVariant::fromValue(c), f), c.format(pattern));
      // A bare integer is read as raw ten-thousandths and not as whole pesos: 12345 must print as
      // 1.2345 does.
      QCOMPARE(formatValue(QVariant(raw), f), c.format(pattern));  // a money column's integer
      // The third argument asks for blank zeros; whether to blank is decided by isZero on the
      // amount, not by the text it would print.
      QCOMPARE(formatValue(QVariant::fromValue(c), f, true), c.isZero() ? QString() : c.format(pattern));
    }
  }
  Format grouped;
  grouped.kind = Format::Money;
  grouped.pattern = QStringLiteral("#,##0.00");
  // The loop above only compares two functions with each other, so these literal texts pin the
  // result itself. 12345678912 is 1,234,567.8912 and loses its last two decimals; -50 rounds away
  // from zero to -0.01, unlike the tie in the amount in words; -49 rounds to zero and drops its
  // minus sign.
  for (const auto& [raw, text] : QList<std::pair<qint64, QString>>{{12345678912, QStringLiteral("1,234,567.89")},
                                                                  {-50, QStringLiteral("-0.01")},
                                                                  {-49, QStringLiteral("0.00")},
                                                                  {9999999950, QStringLiteral("1,000,000.00")}})
    QCOMPARE(formatValue(QVariant::fromValue(Currency::fromRaw(raw)), grouped), text);

  // The texts mix ISO dates with a day that does not exist, missing zeros, a time part, a leading
  // space and other separators, next to real QDate and QDateTime values.
  const QList<QVariant> dates{QStringLiteral("2023-03-15"),  QStringLiteral("1999-12-31"), QStringLiteral("0999-01-02"),
                              QStringLiteral("2024-02-30"),  QStringLiteral("2023-3-5"),   QStringLiteral("2023-03-15T10:00:00"),
                              QStringLiteral(" 2023-03-15"), QStringLiteral("03/15/2023"), QStringLiteral("2023x03-15"),
                              QStringLiteral("20230315"),    QDate(2023, 3, 15),           QDateTime(QDate(2023, 3, 15), QTime(9, 0))};
  for (const QString& pattern : {QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd MMM yyyy")}) {
    Format f;
    f.kind = Format::Date;
    f.pattern = pattern;
    for (const QVariant& v : dates) {
      // Texts go through parseDate because QVariant::toDate applies Qt's own reading of a string,
      // which need not accept the same forms. The local list named dates does not get in the way:
      // a name before :: is looked up only among namespaces and types.
      const QDate d = v.metaType().id() == QMetaType::QString ? dates::parseDate(v.toString()) : v.toDate();
      // A text that is not read as a date is printed unchanged, not left blank.
      QCOMPARE(formatValue(v, f), d.isValid() ? dates::format(d, pattern) : v.toString());
    }
  }
  Format shown;
  shown.kind = Format::Date;
  shown.pattern = QStringLiteral("MM/dd/yyyy");
  // Day and month differ and both need a leading zero, so swapped fields or lost padding would
  // show here.
  QCOMPARE(formatValue(QStringLiteral("2023-03-05"), shown), QStringLiteral("03/05/2023"));
}

#include "tst_reportfile.moc"
