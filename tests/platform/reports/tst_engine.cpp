/*
 * Tests the report engine from the layout text to the placed items. Each test fills a temporary
 * database, and most pass a small report definition to layoutOf, which parses it, sets its
 * parameters and lays it out. The resulting Document is then read in two ways: pageText gives a
 * page's text, with items of a row joined by " | ", and dump gives page, position, size and font.
 * Expected positions are in millimeters from the page's corner, so they include the margins.
 */
#include <QtTest>

#include "ReportFixtures.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::reports;
using orv::test::TestDatabase;

namespace {

// Three vouchers: V1 with three lines and two invoices, V2 with one line and
// no invoice, V3 (cancelled) with forty lines, more than a page holds.
void createVouchers(db::Connection& c) {
  // Payee is far wider than the names need because growingTextMovesWhatFollows stores a text of
  // 410 characters in it.
  c.Execute(QStringLiteral("CREATE TABLE tVoucher (VoucherNo varchar(10), Payee varchar(1000), Amount bigint, Cancelled int)"));
  c.Execute(QStringLiteral("CREATE TABLE tLine (VoucherNo varchar(10), SeqNo int, Code varchar(10), Debit bigint, Credit bigint)"));
  c.Execute(QStringLiteral("CREATE TABLE tInvoice (VoucherNo varchar(10), Invoice varchar(20), Amount bigint)"));
  auto money = [](const char* a) { return db::Params::money(Currency::parse(QString::fromLatin1(a))); };
  c.Execute(QStringLiteral("INSERT INTO tVoucher VALUES ('V1', 'Apex Medical Supply', ?, 0), ('V2', 'Bright Linen', ?, 0), "
                           "('V3', 'Cruz Pharmacy', ?, 1)"),
            db::Params{money("1500.50"), money("20"), money("400")});
  // V1 balances: debits of 1,000.00 and 500.50 against a credit of 1,500.50. The voucher, its
  // lines and its two invoices therefore show the same total, while V2 has no invoice at all.
  c.Execute(QStringLiteral("INSERT INTO tLine VALUES ('V1', 1, '5010', ?, 0), ('V1', 2, '5020', ?, 0), ('V1', 3, '2010', 0, ?), "
                           "('V2', 1, '5030', ?, 0)"),
            db::Params{money("1000"), money("500.50"), money("1500.50"), money("20")});
  // The code is padded to two digits, L01 to L40, so a search for one line's code cannot also find
  // another's. Forty lines of 10 make the 400 of voucher V3.
  for (int i = 1; i <= 40; ++i)
    c.Execute(QStringLiteral("INSERT INTO tLine VALUES ('V3', ?, ?, ?, 0)"),
              db::Params{i, QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')), money("10")});
  c.Execute(QStringLiteral("INSERT INTO tInvoice VALUES ('V1', 'INV-1', ?), ('V1', 'INV-2', ?)"),
            db::Params{money("1000"), money("500.50")});
}

// Both sub-reports are placed at 12 mm, so Invoices can only appear below Lines if the engine
// stacks them. Each gets the current VoucherNo through its link, and hideempty removes Invoices
// when it has no rows. The sum named Total in its footer is what the outer formula
// "Invoices.Total" reads, so that formula can be worked out only after the sub-report has been
// laid out.
const char* kVoucher = R"RPT(report "Voucher"
page 150x120
margins left=10 top=10 right=10 bottom=10
font default "DejaVu Sans" 8
font bold "DejaVu Sans" 8 bold
param @First text
param @Last text
data sql
  SELECT VoucherNo, Payee, Amount, Cancelled FROM tVoucher
  WHERE VoucherNo BETWEEN {@First} AND {@Last} ORDER BY VoucherNo
end
group VoucherNo newpage
pagenumbers restart=VoucherNo
band groupheader VoucherNo 30
  field 0 0 30 5 VoucherNo style=bold
  calc 40 0 50 5 "if(Cancelled <> 0, 'CANCELLED', '')" style=bold
  field 0 5 130 5 Payee
  subreport 0 12 130 4 Lines link=@Voucher=VoucherNo
  subreport 0 12 130 4 Invoices link=@Voucher=VoucherNo hideempty
  text 0 18 40 5 "Invoices total:"
  calc 40 18 40 5 "Invoices.Total" format=money align=right
  line 0 25 130 25
  text 0 26 60 4 "Approved by:"
band pagefooter 5
  pagenumber 90 0 40 5 "Page {page} of {pages}" align=right
begin subreport Lines
  param @Voucher text
  data sql
    SELECT SeqNo, Code, Debit, Credit FROM tLine WHERE VoucherNo = {@Voucher} ORDER BY SeqNo
  end
  band reportheader 5
    text 0 0 30 5 "Account" style=bold
  band detail 5
    field 0 0 30 5 Code
    field 50 0 40 5 Debit format=money blankzero align=right
    field 90 0 40 5 Credit format=money blankzero align=right
  band reportfooter 5
    sum 50 0 40 5 Debit format=money
    sum 90 0 40 5 Credit format=money
end
begin subreport Invoices
  param @Voucher text
  data sql
    SELECT Invoice, Amount FROM tInvoice WHERE VoucherNo = {@Voucher} ORDER BY Invoice
  end
  band reportheader 5
    text 0 0 30 5 "Invoice" style=bold
  band detail 5
    field 0 0 30 5 Invoice
    field 90 0 40 5 Amount format=money align=right
  band reportfooter 5
    sum 90 0 40 5 Amount format=money name=Total
end
)RPT";

// The file name given to the parser is the one that error messages quote, so the texts expected
// from layoutError depend on "Test.rpt". Parameters left out of values stay blank. The fixed print
// stamp keeps the user's name and the time out of the result.
Document layoutOf(db::Connection& c, const QString& text, const QList<std::pair<QString, QVariant>>& values = {}) {
  Report r(parseReport(text, QStringLiteral("Test.rpt")));
  for (const auto& [name, v] : values) r.setParameterValue(name, v);
  r.setPrintStamp(QStringLiteral("Printed by: Ana Cruz"));
  return layoutReport(r, c);
}

// The dump lines of one page that hold a text.
QStringList itemsWith(const Document& doc, const QString& text) {
  QStringList out;
  for (const QString& l : doc.dump().split(u'\n'))
    if (l.endsWith(u' ' + text)) out << l;
  return out;
}

// Returns an empty string when the layout succeeds, so comparing it with a message also fails if
// no error was raised.
QString layoutError(db::Connection& c, const QString& text) {
  try {
    layoutOf(c, text);
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace

// What the engine prints, and where: linked sub-reports, growing texts,
// page numbers, formulas, totals, cross-tabs and check protection.
class ReportEngineTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void linkedSubreportsFollowEachVoucher();
  void subreportBreaksAcrossPages();
  void growingTextMovesWhatFollows();
  void overflowIsCutWithEllipsis();
  void startPageAndGroupRuns();
  void formulasAndSuppression();
  void totalsInHeadersAndCarriedForward();
  void crosstabSumsAndSpills();
  void asteriskFillUpToTheAmount();
  void moneyFormatReadsNumbersAsValues();
  void goldenPositions();
};

void ReportEngineTest::linkedSubreportsFollowEachVoucher() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const Document doc = layoutOf(db.conn(), QString::fromLatin1(kVoucher), {{QStringLiteral("@First"), QStringLiteral("V1")},
                                                                           {QStringLiteral("@Last"), QStringLiteral("V2")}});
  // One page for each voucher comes from newpage on the group, and restart=VoucherNo makes both of
  // them "Page 1 of 1".
  QCOMPARE(doc.pageCount(), 2);
  // Each voucher shows only its own lines; the invoices stack under them,
  // their total is handed back to the voucher, and the rest of the band
  // moves down below both.
  QCOMPARE(doc.pageText(0), QStringLiteral("V1\n"
                                           "Apex Medical Supply\n"
                                           "Account\n"
                                           "5010 | 1,000.00\n"
                                           "5020 | 500.50\n"
                                           "2010 | 1,500.50\n"
                                           "1,500.50 | 1,500.50\n"
                                           "Invoice\n"
                                           "INV-1 | 1,000.00\n"
                                           "INV-2 | 500.50\n"
                                           "1,500.50\n"
                                           "Invoices total: | 1,500.50\n"
                                           "Approved by:\n"
                                           "Page 1 of 1"));
  // V2 has no invoice: the sub-report and its header vanish, the band closes up.
  QCOMPARE(doc.pageText(1), QStringLiteral("V2\nBright Linen\nAccount\n5030 | 20.00\n20.00 | 0.00\nInvoices total: | 0.00\n"
                                           "Approved by:\nPage 1 of 1"));
  // Positions: the lines start at the placement (10 + 12 mm); the invoices
  // start where the lines ended (5 lines of 5 mm); "Invoices total:" keeps
  // its 2 mm below the invoices' box.
  QCOMPARE(itemsWith(doc, QStringLiteral("Account")).value(0), QStringLiteral("p1 text x=10.0 y=22.0 w=30.0 h=5.0 f=bold Account"));
  QCOMPARE(itemsWith(doc, QStringLiteral("Invoice")).value(0), QStringLiteral("p1 text x=10.0 y=47.0 w=30.0 h=5.0 f=bold Invoice"));
  // The invoices' box starts at 47 mm and holds a header, two rows and a footer of 5 mm each, so
  // it ends at 67. Adding the 2 mm between the box's designed end (12 + 4) and this text (18)
  // gives 69.
  QCOMPARE(itemsWith(doc, QStringLiteral("Invoices total:")).value(0),
           QStringLiteral("p1 text x=10.0 y=69.0 w=40.0 h=5.0 f=default Invoices total:"));
  // On V2's page the lines take 3 times 5 mm from 22, ending at 37. The hidden sub-report adds no
  // height, and the same 2 mm gap puts the text at 39.
  QCOMPARE(itemsWith(doc, QStringLiteral("Invoices total:")).value(1),
           QStringLiteral("p2 text x=10.0 y=39.0 w=40.0 h=5.0 f=default Invoices total:"));
}

void ReportEngineTest::subreportBreaksAcrossPages() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const Document doc = layoutOf(db.conn(), QString::fromLatin1(kVoucher), {{QStringLiteral("@First"), QStringLiteral("V2")},
                                                                           {QStringLiteral("@Last"), QStringLiteral("V3")}});
  // V3's forty lines run over a second page, continuing at its top; the
  // page count restarts with each voucher.
  QCOMPARE(doc.pageCount(), 4);
  // V2 fills one page. V3's lines with header and footer need 5 + 200 + 5 = 210 mm, while a page
  // has 100 mm between its margins, so V3 takes three pages and the document four.
  QVERIFY(doc.pageText(0).endsWith(QLatin1String("Page 1 of 1")));
  QVERIFY(doc.pageText(1).startsWith(QLatin1String("V3 | CANCELLED\nCruz Pharmacy\nAccount\nL01")));
  QVERIFY(doc.pageText(1).endsWith(QLatin1String("Page 1 of 3")));
  QVERIFY(doc.pageText(2).startsWith(QLatin1String("L")));
  QVERIFY(doc.pageText(2).endsWith(QLatin1String("Page 2 of 3")));
  QVERIFY(doc.pageText(3).contains(QLatin1String("L40 | 10.00\n400.00 | 0.00\nInvoices total: | 0.00\nApproved by:\nPage 3 of 3")));
  // Which line opens the page depends on how many fitted before it, so its code is read from the
  // page and not written down here. The 22 characters compared end just after y, and y=10.0 is the
  // top margin: the sub-report goes on there without repeating its header.
  const QString first = doc.pageText(2).section(u'\n', 0, 0);
  QCOMPARE(itemsWith(doc, first.section(QLatin1String(" | "), 0, 0)).value(0).left(22), QStringLiteral("p3 text x=10.0 y=10.0 "));
}

void ReportEngineTest::growingTextMovesWhatFollows() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  db->Execute(QStringLiteral("UPDATE tVoucher SET Payee = ? WHERE VoucherNo = 'V1'"),
              db::Params{QStringLiteral("Apex Medical Supply and General Merchandise Corporation of the Northern Provinces, "
                                        "Regional Distribution Office for Hospital Consumables")});
  // The mark "-" is placed at 5 mm, exactly where the payee's designed box ends, so any growth of
  // the payee has to push it down. The amount starts at the payee's top and must stay where it is.
  const QString layout = QStringLiteral(R"RPT(page 100x60
margins left=10 top=10 right=10 bottom=10
data sql
  SELECT VoucherNo, Payee, Amount FROM tVoucher ORDER BY VoucherNo
end
band detail 6
  field 0 0 15 5 VoucherNo
  field 15 0 45 5 Payee grow
  field 60 0 20 5 Amount format=money align=right
  text 15 5 45 1 "-"
)RPT");
  const Document doc = layoutOf(db.conn(), layout);
  // A line of the payee is 3.7 mm high. The sixth one starts at 10 + 5 * 3.7 = 28.5 and ends at
  // 32.2, which is where the mark goes. The band has grown by 17.2 mm, from 6 to 23.2, so V2
  // starts at 33.2. Another default font would change these numbers.
  const QString dump = doc.dump();
  // V1's payee takes several lines; the amount stays beside its first line,
  // the mark under it moves down, and the next row starts below.
  const QStringList payee = itemsWith(doc, QStringLiteral("Apex Medical Supply and")).mid(0, 1);
  QCOMPARE(payee.size(), 1);
  QVERIFY2(payee[0].startsWith(QLatin1String("p1 text x=25.0 y=10.0")), qPrintable(payee[0]));
  QVERIFY(!itemsWith(doc, QStringLiteral("1,500.50")).isEmpty());
  QVERIFY(itemsWith(doc, QStringLiteral("1,500.50")).value(0).startsWith(QLatin1String("p1 text x=70.0 y=10.0")));
  // Nothing of the payee is lost: every word is printed somewhere.
  QString all;
  // The payee is spread over several rows, and which words share a row depends on the font, so the
  // words are looked for one by one over all pages.
  for (int i = 0; i < doc.pageCount(); ++i) all += doc.pageText(i) + u'\n';
  for (const char* w : {"Apex", "Corporation", "Provinces,", "Regional", "Distribution", "Consumables"})
    QVERIFY2(all.contains(QLatin1String(w)), w);
  // The mark under the payee moves down below its last line; the next row
  // starts below the band as it grew.
  QVERIFY2(dump.contains(QLatin1String("p1 text x=25.0 y=28.5 w=45.0 h=3.7 f=default Hospital Consumables\n"
                                       "p1 text x=70.0 y=10.0 w=20.0 h=5.0 f=default 1,500.50\n"
                                       "p1 text x=25.0 y=32.2 w=45.0 h=1.0 f=default -\n"
                                       "p1 text x=10.0 y=33.2 w=15.0 h=5.0 f=default V2\n")),
           qPrintable(dump));
  // A growing text longer than the page goes on at the next page's top.
  QString longText;
  for (int i = 0; i < 60; ++i) longText += QStringLiteral("word%1 ").arg(i);
  db->Execute(QStringLiteral("UPDATE tVoucher SET Payee = ? WHERE VoucherNo = 'V2'"), db::Params{longText});
  const Document two = layoutOf(db.conn(), layout);
  // The page has 40 mm between its margins, about ten lines of 3.7 mm, so the sixty words in a 45
  // mm column cannot end on the second page.
  QVERIFY(two.pageCount() >= 3);
  for (int i = 0; i < 60; ++i) {
    bool found = false;
    for (int p = 0; p < two.pageCount() && !found; ++p) found = two.pageText(p).contains(QStringLiteral("word%1").arg(i));
    QVERIFY2(found, qPrintable(QStringLiteral("word%1").arg(i)));
  }
}

void ReportEngineTest::overflowIsCutWithEllipsis() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  // The first payee field neither wraps nor grows, so it has one line to cut. The last one wraps,
  // but its box is 4 mm high and has no grow, which leaves room for a single line.
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(page 100x60
data sql
  SELECT VoucherNo, Payee FROM tVoucher WHERE VoucherNo = 'V1'
end
band detail 5
  field 0 0 15 5 Payee
  field 15 0 30 5 VoucherNo
  field 0 10 22 4 Payee wrap
)RPT"));
  const QStringList lines = doc.pageText(0).split(u'\n');
  // "Apex Medical Supply" does not fit 15 mm: it is cut with an ellipsis.
  QVERIFY2(lines[0].startsWith(QLatin1String("Ap")) && lines[0].contains(QChar(0x2026)), qPrintable(lines[0]));
  // The neighbor at 15 mm is printed whole and on the same row: a text that is too long is cut at
  // its own box and neither covers nor moves the next one.
  QVERIFY(lines[0].endsWith(QLatin1String(" | V1")));
  QVERIFY(!lines[0].contains(QLatin1String("Supply")));
  // A wrapped text whose box holds one line shows that line, cut.
  QCOMPARE(lines.size(), 2);
  QVERIFY2(lines[1].startsWith(QLatin1String("Apex")) && lines[1].endsWith(QChar(0x2026)), qPrintable(lines[1]));
}

void ReportEngineTest::startPageAndGroupRuns() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const QString layout = QStringLiteral(R"RPT(page 100x60
margins left=10 top=10 right=10 bottom=10
param StartPage number
data sql
  SELECT SeqNo, Code FROM tLine WHERE VoucherNo = 'V3' ORDER BY SeqNo
end
pagenumbers start=StartPage
band detail 5
  field 0 0 30 5 Code
band pagefooter 5
  pagenumber 0 0 80 5 "Page {page} of {pages}"
  calc 60 0 20 5 "'p' & page()"
)RPT");
  const Document doc = layoutOf(db.conn(), layout, {{QStringLiteral("StartPage"), QStringLiteral("14")}});
  QCOMPARE(doc.pageCount(), 6);  // 40 lines of 5 mm, 7 a page
  // The count of pages moves with the start: the last of six pages is 14 + 6 - 1 = 19, so {pages}
  // prints 19 and not 6. The formula page() has to follow the same numbering as the pagenumber
  // item.
  QVERIFY(doc.pageText(0).endsWith(QLatin1String("Page 14 of 19 | p14")));
  QVERIFY(doc.pageText(5).endsWith(QLatin1String("Page 19 of 19 | p19")));
  // Blank StartPage: from 1.
  QVERIFY(layoutOf(db.conn(), layout).pageText(0).endsWith(QLatin1String("Page 1 of 6 | p1")));
}

void ReportEngineTest::formulasAndSuppression() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(page 200x100
param Rate currency
data sql
  SELECT l.VoucherNo, l.SeqNo, l.Code, l.Debit, l.Credit, v.Cancelled, v.Payee
  FROM tLine l JOIN tVoucher v ON v.VoucherNo = l.VoucherNo
  WHERE l.VoucherNo IN ('V1', 'V2') ORDER BY l.VoucherNo, l.SeqNo
end
band detail 5 suppress="Code = '5020'"
  field 0 0 20 5 Code
  calc 20 0 30 5 "abs(money(Debit) - money(Credit))" format=money align=right
  calc 50 0 10 5 "if(money(Debit) - money(Credit) >= 0, 'DR', 'CR')"
  calc 60 0 60 5 "VoucherNo & '/' & SeqNo & ' ' & upper(left(Payee, 4))"
  calc 120 0 30 5 "money(Debit) * {Rate}" format=money align=right suppress="Debit = 0"
  calc 150 0 30 5 "money(Debit) / 3" format=money:0.0000 align=right
)RPT"), {{QStringLiteral("Rate"), QStringLiteral("0.12")}});
  // V1/2 is missing because its code 5020 suppresses the whole band. With a rate of 0.12, 1,000.00
  // gives 120.00 and 20.00 gives 2.40. The 2010 row has no debit, so only its rate item is
  // suppressed and the row has one text fewer. A third of 20 shows as 6.6667 because its format
  // asks for four decimals.
  QCOMPARE(doc.pageText(0), QStringLiteral("5010 | 1,000.00 | DR | V1/1 APEX | 120.00 | 333.3333\n"
                                           "2010 | 1,500.50 | CR | V1/3 APEX | 0.0000\n"
                                           "5030 | 20.00 | DR | V2/1 BRIG | 2.40 | 6.6667"));
  // A formula naming what is not there, or a malformed one, names the line.
  QCOMPARE(layoutError(db.conn(), QStringLiteral("data sql\nSELECT Code FROM tLine\nend\nband detail 5\n  calc 0 0 10 5 \"Nope & 'x'\"\n")),
           QStringLiteral("The report file Test.rpt, line 5: the data has no field \"Nope\"."));
  for (const auto& [formula, why] : {std::pair("if(1, 2", "expected \")\""), std::pair("1.2.3 + 1", "\"1.2.3\" is not a number"),
                                     std::pair("nosuch(1)", "unknown function \"nosuch\""), std::pair("'open", "a quoted text")}) {
    try {
      parseReport(QStringLiteral("band detail 5\n  calc 0 0 10 5 \"%1\"\n").arg(QLatin1String(formula)), QStringLiteral("Bad.rpt"));
      QFAIL(formula);
    } catch (const AppError& e) {
      QVERIFY2(e.description().startsWith(QStringLiteral("The report file Bad.rpt is not valid: line 2: ") + QLatin1String(why)),
               qPrintable(e.description()));
    }
  }
}

void ReportEngineTest::totalsInHeadersAndCarriedForward() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(page 100x60
margins left=10 top=10 right=10 bottom=10
data sql
  SELECT VoucherNo, Code, Debit FROM tLine ORDER BY VoucherNo, SeqNo
end
group VoucherNo
band reportheader 5
  text 0 0 40 5 "All lines:"
  sum 40 0 40 5 Debit format=money
band pageheader 5
  text 0 0 40 5 "Brought forward"
  sum 40 0 40 5 Debit format=money over=report
band groupheader VoucherNo 5
  field 0 0 20 5 VoucherNo
  count 20 0 10 5
  sum 40 0 40 5 Debit format=money
band detail 5
  field 0 0 20 5 Code
  field 40 0 40 5 Debit format=money
band pagefooter 5
  text 0 0 40 5 "Carried forward"
  sum 40 0 40 5 Debit format=money over=report
)RPT"));
  // Headers print their group's and the report's whole total before the rows.
  QVERIFY2(doc.pageText(0).startsWith(QLatin1String("All lines: | 1,920.50\nBrought forward | 0.00\nV1 | 3 | 1,500.50\n5010 | 1,000.00\n")), qPrintable(doc.pageText(0) + "\n--\n" + doc.pageText(1)));
  // The sums marked over=report run along with the rows: the page header shows what was added
  // before the page, the footer what was added up to its end. On page 1 that is 0.00 and V1's
  // 1,500.50.
  QVERIFY(doc.pageText(0).endsWith(QLatin1String("Carried forward | 1,500.50")));
  // After V1, 5 mm are left above the footer of page 1. V2's header would fit there, but not with
  // a row under it, so the group starts on page 2. The counts 1 and 40 are those of the group,
  // known before its rows are printed.
  QVERIFY2(doc.pageText(1).startsWith(QLatin1String("Brought forward | 1,500.50\nV2 | 1 | 20.00\n5030 | 20.00\nV3 | 40 | 400.00\n")), qPrintable(doc.pageText(1)));
  // 1,500.50 + 20.00 + 400.00 = 1,920.50, so the last amount carried forward equals the total the
  // report header printed at the start.
  QVERIFY(doc.pageText(doc.pageCount() - 1).endsWith(QLatin1String("Carried forward | 1,920.50")));
  QVERIFY(doc.pageText(0).contains(QLatin1String("V1 | 3 | 1,500.50")));
}

void ReportEngineTest::crosstabSumsAndSpills() {
  TestDatabase db(TestDatabase::Schema);
  db->Execute(QStringLiteral("CREATE TABLE tBal (Code varchar(10), Title varchar(40), Period varchar(6), Amount bigint)"));
  // Account a in month m gets a * 100 + m, so each cell has its own amount before the extra row is
  // added: 203.00 can only be account 102 in March.
  for (int m = 1; m <= 6; ++m)
    for (int a = 1; a <= 3; ++a)
      db->Execute(QStringLiteral("INSERT INTO tBal VALUES (?, ?, ?, ?)"),
                  db::Params{QStringLiteral("10%1").arg(a), QStringLiteral("Account %1").arg(a), QStringLiteral("20240%1").arg(m),
                             db::Params::money(Currency(a * 100 + m))});
  // A second row for a cell that already has one. The cell must add them, 101 + 1 = 102.00, which
  // is why January and February look alike for account 101.
  db->Execute(QStringLiteral("INSERT INTO tBal VALUES ('101', 'Account 1', '202401', ?)"), db::Params{db::Params::money(Currency(1))});
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(page 120x60
margins left=10 top=10 right=10 bottom=10
data sql
  SELECT Code, Title, Period, Amount FROM tBal ORDER BY Code
end
band reportfooter 10
  crosstab 0 0 100 10 row=Code label=Title col=Period value=Amount format=money rowwidth=25 colwidth=25
)RPT"));
  // Three columns a page: 6 periods and the total spill over three pages.
  QCOMPARE(doc.pageCount(), 3);
  // The row labels take 25 of the 100 mm, which leaves room for three columns of 25. Six periods
  // and the total make seven columns, split 3, 3 and 1, with the labels repeated on each page.
  QCOMPARE(doc.pageText(0), QStringLiteral("202401 | 202402 | 202403\n"
                                           "101 Account 1 | 102.00 | 102.00 | 103.00\n"
                                           "102 Account 2 | 201.00 | 202.00 | 203.00\n"
                                           "103 Account 3 | 301.00 | 302.00 | 303.00\n"
                                           "Total | 604.00 | 606.00 | 609.00"));
  // Row totals cover the periods of all pages: account 101 has 101 + 102 + 103 + 104 + 105 + 106 +
  // 1 = 622. The corner, 3,664.00, is the sum of the three row totals.
  QCOMPARE(doc.pageText(2), QStringLiteral("Total\n101 Account 1 | 622.00\n102 Account 2 | 1,221.00\n103 Account 3 | 1,821.00\n"
                                           "Total | 3,664.00"));
}

void ReportEngineTest::asteriskFillUpToTheAmount() {
  TestDatabase db(TestDatabase::Schema);
  createVouchers(db.conn());
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(page 100x60
font mono "DejaVu Sans Mono" 10
data sql
  SELECT VoucherNo, Amount FROM tVoucher ORDER BY VoucherNo
end
band detail 6
  field 0 0 40 5 Amount format=money align=right fill=* style=mono
)RPT"));
  // The same width whatever the amount's length: stars fill up to it.
  const QStringList lines = doc.pageText(0).split(u'\n');
  // With 18 characters to a line, "1,500.50" takes 8 and gets 10 stars, and "20.00" takes 5 and
  // gets 13. The monospaced font matters, since equal width means an equal number of characters
  // only there.
  QCOMPARE(lines.size(), 3);
  QVERIFY(lines[0].endsWith(QLatin1String("*1,500.50")));
  QVERIFY(lines[1].endsWith(QLatin1String("*20.00")));
  QCOMPARE(lines[0].size(), lines[1].size());
  QVERIFY(lines[0].startsWith(QLatin1String("***")));
  // 40 mm of 10-point monospace holds 18 characters (6.02 pt, 2.12 mm each).
  QCOMPARE(lines[0].size(), 18);
}

void ReportEngineTest::moneyFormatReadsNumbersAsValues() {
  TestDatabase db(TestDatabase::Schema);
  // N has decimals and is taken as the value itself, while M is a whole number and is read as
  // ten-thousandths: 15005000 / 10000 = 1,500.50. The END of the CASE stands alone on its line and
  // must not be taken for the end that closes the data block. No table is needed, so none is
  // created.
  const Document doc = layoutOf(db.conn(), QStringLiteral(R"RPT(data sql
  SELECT 1500.5 AS N, 15005000 AS M,
    CASE WHEN 1 = 1
      THEN 'yes'
    END
    AS C
  FROM (SELECT 1 AS x) t
end
band detail 5
  field 0 0 30 5 N format=money
  field 30 0 30 5 M format=money
  field 60 0 30 5 C
)RPT"));
  QCOMPARE(doc.pageText(0), QStringLiteral("1,500.50 | 1,500.50 | yes"));
  QCOMPARE(layoutError(db.conn(), QStringLiteral("data sql\nSELECT 'Apex' AS Payee\nend\nband detail 5\n  field 0 0 30 5 Payee format=money\n")),
           QStringLiteral("The report file Test.rpt, line 5: \"Apex\" is not an amount: format=money takes a money column or a number."));
  // A date pattern with blanks and commas, quoted or not.
  auto def = parseReport(QStringLiteral("band detail 5\n  field 0 0 30 5 D format=date:MMMM d, yyyy align=right\n"
                                        "  field 0 0 30 5 D format=\"date:MMMM d, yyyy\" wrap\n"),
                         QStringLiteral("x.rpt"));
  // The unquoted pattern contains blanks, so it has to run on until the next option, align=right,
  // and not stop at the first blank. In the quoted form the quotes are dropped, and the option
  // after them must still be read, as the check on wrap shows.
  QCOMPARE(def->bands[0].elements[0].format.pattern, QStringLiteral("MMMM d, yyyy"));
  QCOMPARE(def->bands[0].elements[1].format.pattern, QStringLiteral("MMMM d, yyyy"));
  QVERIFY(def->bands[0].elements[1].wrap);
}

void ReportEngineTest::goldenPositions() {
  TestDatabase db(TestDatabase::Schema);
  test::createRegisterRows(db.conn());
  auto r = Report::open(test::reportFixture(QStringLiteral("Register.rpt")));
  r->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("Saint Luke Hospital"));
  r->setParameterValue(QStringLiteral("@From"), QStringLiteral("2011-08-01"));
  r->setParameterValue(QStringLiteral("@To"), QStringLiteral("2011-08-31"));
  // The stamp is given a fixed text because the stored dump can match only if nothing in the
  // layout changes from run to run.
  r->setPrintStamp(QStringLiteral("Printed by: Ana Cruz"));
  const Document doc = layoutReport(*r, db.conn());
  QFile golden(test::reportFixture(QStringLiteral("Register.dump")));
  QVERIFY(golden.open(QIODevice::ReadOnly));
  // Trimming drops a line end at the close of the stored file. dump() itself is compared as it is,
  // so it must not end with one.
  const QString expected = QString::fromUtf8(golden.readAll()).trimmed();
  QCOMPARE(doc.dump(), expected);
}

ORV_TEST_CLASS(ReportEngineTest)
#include "tst_engine.moc"
