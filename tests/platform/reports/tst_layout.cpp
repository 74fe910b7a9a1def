/*
 * Checks reports from their data through to the ink on the page. Tests that start from data take a
 * Report from a fixture or from inline definition text, set its parameters, hand it with a
 * connection to layoutReport and compare the pageText of the Document that comes back. Tests of
 * drawing alone build a Document by hand, with no database, and measure the result against a
 * reference: a PDF drawn in one part, or the same text drawn by QPainter::drawText. The tests
 * share helpers but no rows, since each one that reads data creates its own TestDatabase. Pages
 * inside PDF files are read back through outside programs such as pdftotext.
 */
#include <QPainter>
#include <QPrinter>
#include <QtTest>

#include "ReportFixtures.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Procedures.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Render.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using namespace orv::reports;
using orv::test::TestDatabase;

namespace {
// The expected page texts join this stamp with the page number, as in "... | Page 1 of 2", so the
// stamp and the number have to stay on one line of the page.
const QString kStamp = QStringLiteral("Printed by: Ana Cruz; Print date: 8/31/2011 9:15:00 AM; HALVEX 8.0");

// The start date goes in as text and the end date as a QDate, so the tests built on this report
// cover both ways of passing a date. Parameters and stamp must be set before layoutReport runs.
std::unique_ptr<Report> registerReport() {
  auto r = Report::open(test::reportFixture(QStringLiteral("Register.rpt")));
  r->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("Saint Luke Hospital"));
  r->setParameterValue(QStringLiteral("@From"), QStringLiteral("2011-08-01"));
  r->setParameterValue(QStringLiteral("@To"), QDate(2011, 8, 31));
  r->setPrintStamp(kStamp);
  return r;
}
}  // namespace

// Laying pages out from the data: groups, totals, page breaks, sub-reports,
// the database a report runs against, and the PDF that comes out.
class ReportLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this slot before the others, and a failure or skip here keeps them from running.
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void twoPageRegisterToPdf();
  void pdfDrawnInPartsReadsAsOne();
  void subreportFromProcedure();
  void groupsOnNewPagesAndTree();
  void runsAgainstNamedDatabase();
  void repointLocations();
  void missingFieldNamesFileAndLine();
  void textsDrawnWhereDrawTextPutsThem();
  void noteHeadsEveryPage();
  void fittingTextShownWholeOnEveryDevice();
};

// The expected totals follow from the rows: 1,000.00 + 250.50 - 100.25 = 1,150.25 for Vendor A,
// and 1,150.25 + 2,000.05 + 1,000,012.33 = 1,003,162.63 over the 7 vouchers. "Page 1 of 2" also
// needs the page count, which is known only once the last page is laid out.
void ReportLayoutTest::twoPageRegisterToPdf() {
  TestDatabase db(TestDatabase::Schema);
  test::createRegisterRows(db.conn());
  auto r = registerReport();
  const Document doc = layoutReport(*r, db.conn());
  QCOMPARE(doc.pageCount(), 2);
  QCOMPARE(doc.pageText(0), QStringLiteral("Saint Luke Hospital\n"
                                           "Voucher Register\n"
                                           "Voucher | Date | Amount\n"
                                           "Vendor A\n"
                                           "V001 | 08/01/2011 | 1,000.00\n"
                                           "V002 | 08/02/2011 | 250.50\n"
                                           "V003 | 08/03/2011 | -100.25\n"
                                           "Total | 1,150.25\n"
                                           "Vendor B\n"
                                           "V004 | 08/04/2011 | 2,000.00\n"
                                           "V005 | 08/05/2011 | 0.05\n"
                                           "Total | 2,000.05\n") +
                               kStamp + QStringLiteral(" | Page 1 of 2"));
  // Vendor C's header would not fit with its first line: it opens page 2.
  QCOMPARE(doc.pageText(1), QStringLiteral("Voucher | Date | Amount\n"
                                           "Vendor C\n"
                                           "V006 | 08/06/2011 | 999,999.99\n"
                                           "V007 | 08/07/2011 | 12.34\n"
                                           "Total | 1,000,012.33\n"
                                           "Grand Total | 7 | 1,003,162.63\n") +
                               kStamp + QStringLiteral(" | Page 2 of 2"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
  // The layout was compared whole above; the PDF is only searched for single pieces of text, so
  // the spacing that text extraction gives does not matter.
  renderPdf(doc, pdf);
  const QString one = test::pdfPageText(pdf, 1);
  const QString two = test::pdfPageText(pdf, 2);
  for (const char* s : {"Saint Luke Hospital", "Vendor A", "V003", "-100.25", "1,150.25", "Vendor B", "2,000.05", "Page 1 of 2",
                        "Printed by: Ana Cruz"})
    QVERIFY2(one.contains(QLatin1String(s)), s);
  for (const char* s : {"Vendor C", "999,999.99", "1,000,012.33", "Grand Total", "1,003,162.63", "Page 2 of 2"})
    QVERIFY2(two.contains(QLatin1String(s)), s);
  // A vendor must not show on the other's page: a row drawn on both pages would still pass the
  // searches above.
  QVERIFY(!one.contains(QLatin1String("Vendor C")));
  QVERIFY(!two.contains(QLatin1String("Vendor A")));
  // V008 is in the table, as groupsOnNewPagesAndTree shows with a query that has no upper date,
  // but it must not reach this register.
  QVERIFY(!one.contains(QLatin1String("V008")) && !two.contains(QLatin1String("V008")));
}

// A long document is drawn in parts on threads and the parts joined: the
// joined file has every page, in order, each reading as the one-part file's
// (pages on both sides of each part's end checked).
// A report's note is the first line of every page, above the layout's own
// bands, which move down to make room for it.
void ReportLayoutTest::noteHeadsEveryPage() {
  TestDatabase db(TestDatabase::Schema);
  test::createRegisterRows(db.conn());
  auto plain = registerReport();
  // The same report without a note is the yardstick for what must follow the note.
  const Document without = layoutReport(*plain, db.conn());
  auto r = registerReport();
  const QString note = QStringLiteral("These figures may not stand.");
  r->setNote(note);
  const Document doc = layoutReport(*r, db.conn());
  QVERIFY(doc.pageCount() >= 2);
  // The line break is part of the comparison, so the note has to stand on a line of its own.
  for (int i = 0; i < doc.pageCount(); ++i)
    QVERIFY2(doc.pageText(i).startsWith(note + u'\n'), qPrintable(doc.pageText(i)));
  // Skips the note and its line break, then compares only the head of the page, because the rows
  // moved down may break onto the next page elsewhere. The 40 characters cover "Saint Luke
  // Hospital" and "Voucher Register" with their line breaks (37) and the first 3 letters of the
  // column heads.
  QVERIFY(doc.pageText(0).mid(note.size() + 1).startsWith(without.pageText(0).left(40)));
  QVERIFY(!without.pageText(0).contains(note));
}

// The file drawn in one part is the reference, and the files joined from 2 and 5 parts must give
// the same text page for page. The page count of 301 divides by neither 2 nor 5, so the parts
// cannot all be of equal length.
void ReportLayoutTest::pdfDrawnInPartsReadsAsOne() {
  Document doc;
  // Parentheses and backslashes have a meaning inside PDF strings, and "1 0 R" has the form of a
  // reference to another object. The title must come through the joining unchanged, although
  // object numbers may have to change there.
  doc.title = QStringLiteral("Ledger (1 0 R) \\ parts");
  doc.paper = QSizeF(215.9, 279.4);
  // An item's font is an index into this list: 0 is the plain 9 point font, 1 the bold 11 point
  // one.
  doc.fonts = {FontDef{QStringLiteral("default"), QStringLiteral("DejaVu Sans"), 9},
               FontDef{QStringLiteral("bold"), QStringLiteral("DejaVu Sans"), 11, true}};
  const int pages = 301;  // two parts of 150 pages or more: printing to a PDF file draws in parts too
  for (int i = 0; i < pages; ++i) {
    Page p;
    auto text = [&](float y, quint8 font, const QString& t) {
      DrawItem d;
      d.font = font;
      d.x = 10;
      d.y = y;
      d.w = 150;
      d.h = 6;
      // A page keeps its texts in one string, and an item points to its piece by offset and
      // length. The offset must be taken before the text is appended: "Account 1000 (opening)" is
      // 22 characters at offset 0, so the next text starts at 22.
      d.textAt = quint32(p.text.size());
      d.textLen = quint32(t.size());
      p.text += t;
      p.items.push_back(d);
    };
    text(10, 1, QStringLiteral("Account %1 (opening)").arg(1000 + i));
    text(20, 0, QStringLiteral("Line %1: 1,234.50 \u00e9t\u00e9 \u20ac5").arg(i + 1));  // the euro sign is drawn by drawText
    DrawItem line;
    line.kind = DrawItem::Line;
    line.x = 10, line.y = 30, line.w = 160, line.h = 30, line.pen = 0.3f;
    p.items.push_back(line);
    // Copied from the line, the box keeps x = 10 and the pen of 0.3; only the values set below
    // differ.
    DrawItem box = line;
    box.kind = DrawItem::Box;
    box.y = 35, box.w = 20, box.h = 8, box.fill = qRgb(220, 220, 220);
    p.items.push_back(box);
    p.number = i + 1;
    p.last = pages;
    // The page is moved into the document, so nothing may be added to p, or through the text
    // lambda that refers to it, after this.
    doc.pages.push_back(std::move(p));
  }
  QTemporaryDir dir;
  const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
  renderPdf(doc, whole, 1);
  // Every page's text at once (pdftotext ends each page with a form feed).
  const auto pdfPages = [](const QString& pdf) {
    // The last "-" sends the text to standard output. If the program gives no output, the list
    // ends up empty and the size check that follows fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // A form feed after the last page leaves an empty piece at the end of the split: 301 pages
    // give 302 pieces. Only that last piece is dropped, so a blank page further up still counts.
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    return texts;
  };
  const QStringList wholeTexts = pdfPages(whole);
  // Checked first, since a reference with pages missing would prove nothing about the joined
  // files.
  QCOMPARE(wholeTexts.size(), pages);
  for (int parts : {2, 5}) {
    const QString joined = dir.filePath(QStringLiteral("parts%1.pdf").arg(parts));
    renderPdf(doc, joined, parts);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {joined});
    QVERIFY(info.waitForFinished(30000));
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    // The line break in the pattern ends the number, so 3010 pages would not match.
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+301\\n")).match(said).hasMatch(), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Ledger (1 0 R) \\ parts")), qPrintable(said));
    // pdfinfo reports a damaged file on its error output while it may still print a page count, so
    // that output has to be empty.
    QCOMPARE(info.readAllStandardError(), QByteArray());
    const QStringList texts = pdfPages(joined);
    QCOMPARE(texts.size(), wholeTexts.size());
    for (int page = 1; page <= pages; ++page) {
      // Page 1 must hold account 1000, page 301 account 1300. This ties each page to its place by
      // its own content, apart from the comparison with the reference.
      QVERIFY2(texts[page - 1].contains(QStringLiteral("Account %1 ").arg(999 + page)), qPrintable(texts[page - 1]));
      QCOMPARE(texts[page - 1], wholeTexts[page - 1]);
    }
  }
  // Printed to a PDF file, pages 2 to 301: in parts as well (on a machine
  // of two processors or more), the same pages.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  printDocument(doc, printer, 2, pages);
  // The reference without its first page: 300 pages, beginning with page 2.
  QCOMPARE(pdfPages(printer.outputFileName()), wholeTexts.mid(1));
}

void ReportLayoutTest::subreportFromProcedure() {
  TestDatabase db(TestDatabase::Schema);
  QVariantList seen;
  // The report's procedure is answered by this function instead of SQL. It records the arguments
  // it gets, so the test can check both what the sub-report passes and what it prints.
  db::ProcedureRegistry::add(QStringLiteral("sp_TestEntries"), [&](db::Connection&, const QVariantList& args) {
    seen = args;
    // One row has only a debit and the other only a credit. An empty value prints nothing, not
    // even a separator, so both rows read as account and amount, and each column totals 1,500.50.
    QVector<db::Row> rows{{QStringLiteral("1010"), QVariant::fromValue(Currency::parse(QStringLiteral("1500.5"))), QVariant()},
                          {QStringLiteral("2010"), QVariant(), QVariant::fromValue(Currency::parse(QStringLiteral("1500.5")))}};
    return db::Recordset({QStringLiteral("Account"), QStringLiteral("Debit"), QStringLiteral("Credit")}, rows);
  });
  auto r = Report::open(test::reportFixture(QStringLiteral("Voucher.rpt")));
  // These parameters are set by position, those of the sub-report by name.
  r->setParameterValue(0, QStringLiteral("Saint Luke Hospital"));
  r->setParameterValue(1, QStringLiteral("AP-0001"));
  r->setParameterValue(2, QStringLiteral("1500.50"));
  Report* sub = r->openSubreport(QStringLiteral("Entries"));
  QVERIFY(sub);
  // "Entries" was found just above, while "entries" gives nullptr: the name has to match in case.
  QCOMPARE(r->openSubreport(QStringLiteral("entries")), nullptr);
  sub->setParameterValue(QStringLiteral("@Voucher"), QStringLiteral("AP-0001"));
  sub->setParameterValue(QStringLiteral("@Type"), QStringLiteral("4"));
  const Document doc = layoutReport(*r, db.conn());
  // The type was set as the text "4" but reaches the procedure as the number 4.0; the voucher
  // number stays text.
  QCOMPARE(seen, QVariantList({QStringLiteral("AP-0001"), 4.0}));
  QCOMPARE(doc.pageCount(), 1);
  QCOMPARE(doc.pageText(0), QStringLiteral("Saint Luke Hospital\n"
                                           "AP-0001 | 1,500.50\n"
                                           "One Thousand Five Hundred Pesos and 50/100 Only\n"
                                           "1010 | 1,500.50\n"
                                           "2010 | 1,500.50\n"
                                           "1,500.50 | 1,500.50\n"
                                           "Approved by:"));
}

void ReportLayoutTest::groupsOnNewPagesAndTree() {
  TestDatabase db(TestDatabase::Schema);
  test::createRegisterRows(db.conn());
  // The definition is parsed from a string, and the second argument is the name it goes by. The
  // group on VoucherNo has no bands, so it prints nothing, but its values still appear in the
  // group tree.
  auto def = parseReport(QStringLiteral("page 150x100\n"
                                        "param @From date\n"
                                        "data sql\nSELECT Vendor, VoucherNo, Amount FROM tRegister WHERE DocDate >= {@From} "
                                        "ORDER BY Vendor, VoucherNo\nend\n"
                                        "group Vendor newpage\n"
                                        "group VoucherNo\n"
                                        "band groupheader Vendor 6\n  field 0 0 50 5 Vendor\n"
                                        "band detail 5\n  field 0 0 30 5 VoucherNo\n  sum 40 0 30 5 Amount format=money over=page\n"
                                        "band groupfooter Vendor 5\n  count 0 0 20 5\n"
                                        "band pagefooter 5\n  pagenumber 0 0 50 5\n"),
                         QStringLiteral("inline.rpt"));
  Report r(def);
  r.setParameterValue(0, QDate(2011, 8, 1));
  const Document doc = layoutReport(r, db.conn());
  QCOMPARE(doc.pageCount(), 3);
  // The sum runs on from row to row within a page: 1,000.00, then 1,250.50, 1,150.25 and, with the
  // 5.00 of V008, 1,155.25. The 4 below is the count of Vendor A's rows and the 1 is the page
  // number.
  QCOMPARE(doc.pageText(0), QStringLiteral("Vendor A\nV001 | 1,000.00\nV002 | 1,250.50\nV003 | 1,150.25\nV008 | 1,155.25\n4\n1"));
  // The page total starts again on each page.
  QCOMPARE(doc.pageText(1), QStringLiteral("Vendor B\nV004 | 2,000.00\nV005 | 2,000.05\n2\n2"));
  // One entry for each of the 3 vendors and the 8 vouchers. A parent is an index into this same
  // list, with -1 at the top level, so V001 at index 1 points to Vendor A at index 0.
  QCOMPARE(int(doc.groups.size()), 3 + 8);
  QCOMPARE(doc.groups[0].label, QStringLiteral("Vendor A"));
  QCOMPARE(doc.groups[0].parent, -1);
  QCOMPARE(doc.groups[1].label, QStringLiteral("V001"));
  QCOMPARE(doc.groups[1].parent, 0);
  const auto c = std::find_if(doc.groups.begin(), doc.groups.end(), [](const auto& g) { return g.label == QLatin1String("Vendor C"); });
  // Pages count from 0 here, so this is the third page, whose printed number is 3.
  QCOMPARE(c->page, 2);
}

// Two tables of the same name each hold a row that says where it lives, so the printed line shows
// which database {db} stood for.
void ReportLayoutTest::runsAgainstNamedDatabase() {
  TestDatabase db(TestDatabase::Schema);
  db->Execute(QStringLiteral("CREATE TABLE Reports.tAudit (Line varchar(20))"));
  db->Execute(QStringLiteral("INSERT INTO Reports.tAudit VALUES (?)"), db::Params{QStringLiteral("from REPORTS")});
  db->Execute(QStringLiteral("CREATE TABLE tAudit (Line varchar(20))"));
  db->Execute(QStringLiteral("INSERT INTO tAudit VALUES (?)"), db::Params{QStringLiteral("from ACCOUNTING")});
  auto def = parseReport(QStringLiteral("data sql\nSELECT Line FROM {db}.tAudit\nend\nband detail 5\n  field 0 0 50 5 Line\n"),
                         QStringLiteral("Audit.rpt"));
  Report r(def);
  // Without a call to repoint, {db} stands for the connection's own database.
  QCOMPARE(layoutReport(r, db.conn()).pageText(0), QStringLiteral("from ACCOUNTING"));
  // The same Report is laid out again after each repoint, so the query must be run anew with the
  // new name. The name is given in capitals although the table was created under "Reports".
  r.repoint(QStringLiteral("REPORTS"));
  QCOMPARE(layoutReport(r, db.conn()).pageText(0), QStringLiteral("from REPORTS"));
  r.repoint(QStringLiteral("NOSUCHDB"));
  // An unknown database is not noticed by repoint but by the layout, as an AppError.
  QVERIFY_THROWS_EXCEPTION(AppError, layoutReport(r, db.conn()));
}

// Only the part before the first point is replaced, and the rest is kept as it stands, down to the
// ";1" after a procedure's name. A location without a point has no database part to replace and is
// refused with errInvalidArgument.
void ReportLayoutTest::repointLocations() {
  Report r(parseReport(QStringLiteral("data call sp_X\n"), QStringLiteral("x.rpt")));
  QCOMPARE(r.tables().size(), 1);
  struct Case {
    QString from, database, to;
  };
  for (const Case& c : {Case{QStringLiteral("OLD.dbo.X"), QStringLiteral("ACCOUNTING"), QStringLiteral("ACCOUNTING.dbo.X")},
                        Case{QStringLiteral("OLD.X"), QStringLiteral("ACCOUNTING"), QStringLiteral("ACCOUNTING.X")},
                        Case{QStringLiteral("OLD.dbo.sp_Report;1"), QStringLiteral("REPORTS"), QStringLiteral("REPORTS.dbo.sp_Report;1")}}) {
    r.tables()[0].location = c.from;
    r.repoint(c.database);
    QCOMPARE(r.tables()[0].location, c.to);
  }
  r.tables()[0].location = QStringLiteral("NoPoint");
  try {
    r.repoint(QStringLiteral("ACCOUNTING"));
    QFAIL("a location without a point was re-pointed");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), long(errInvalidArgument));
  }
}

void ReportLayoutTest::missingFieldNamesFileAndLine() {
  TestDatabase db(TestDatabase::Schema);
  Report r(parseReport(QStringLiteral("data sql\nSELECT 1 AS A\nend\nband detail 5\n  field 0 0 10 5 A\n  field 10 0 10 5 Nope\n"),
                       QStringLiteral("Broken.rpt")));
  try {
    layoutReport(r, db.conn());
    QFAIL("an unknown field was laid out");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), QStringLiteral("The report file Broken.rpt, line 6: the data has no field \"Nope\"."));
  }
}

namespace {
// The inked box of an image (a white page with black text), in pixels.
QRect inkOf(const QImage& img) {
  // The bounds start inside out, so the first dark pixel sets all four. If right is still below 0
  // at the end there was no ink, and the result is an empty rectangle.
  int left = img.width(), right = -1, top = img.height(), bottom = -1;
  for (int y = 0; y < img.height(); ++y) {
    // Reads one byte for each pixel, so the image must be in an 8-bit grey format, as blankPage
    // makes it. Edge pixels of smoothed letters count as ink only when darker than mid-grey.
    const uchar* line = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x)
      if (line[x] < 128) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  // A QRect made from two points includes both, so a single dark pixel gives a box of 1 by 1.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A page of 100 by 20 mm: 2362 by 472 pixels at 600 dpi, 377 by 75 at 96.
QImage blankPage(int dpi) {
  QImage img(int(100 / 25.4 * dpi), int(20 / 25.4 * dpi), QImage::Format_Grayscale8);
  // Qt works out the pixel size of a font given in points from the image's own resolution. Without
  // these two lines the texts would not grow with the dpi.
  img.setDotsPerMeterX(int(dpi / 0.0254));
  img.setDotsPerMeterY(int(dpi / 0.0254));
  img.fill(Qt::white);
  return img;
}
}  // namespace

// A page's texts land where QPainter::drawText puts them in their box, for
// each alignment, on a printer's resolution and a screen's, whether drawn
// from the font's glyphs or handed to drawText (other characters, an
// underlined font, a text wider than its box).
void ReportLayoutTest::textsDrawnWhereDrawTextPutsThem() {
  const struct {
    const char* what;
    QString text;
    int align;
    bool underline;
  } cases[] = {
      {"left", QStringLiteral("Total"), Qt::AlignLeft | Qt::AlignVCenter, false},
      {"right", QStringLiteral("1,234,567.89"), Qt::AlignRight | Qt::AlignVCenter, false},
      {"centred", QStringLiteral("Page 1 of 2"), Qt::AlignHCenter | Qt::AlignVCenter, false},
      {"top", QStringLiteral("Cuenta N\u00famero"), Qt::AlignLeft | Qt::AlignTop, false},
      {"bottom, trailing blanks", QStringLiteral("Paid   "), Qt::AlignRight | Qt::AlignBottom, false},
      {"other characters", QStringLiteral("\u20b1 1,000.00 \u2014 due"), Qt::AlignRight | Qt::AlignVCenter, false},
      {"underlined font", QStringLiteral("Brought forward"), Qt::AlignLeft | Qt::AlignVCenter, true},
      {"wider than its box", QStringLiteral("Accounts Payable - Trade and Non-Trade Suppliers"),
       Qt::AlignLeft | Qt::AlignVCenter, false},
  };
  for (const int dpi : {600, 96}) {
    for (const auto& c : cases) {
      Document doc;
      doc.paper = QSizeF(100, 20);
      FontDef font;
      font.family = QStringLiteral("DejaVu Sans");
      font.size = 10;
      font.underline = c.underline;
      doc.fonts << font;
      Page page;
      DrawItem d;
      d.x = 20, d.y = 5, d.w = 60, d.h = 8;
      d.align = quint16(c.align);
      d.textLen = quint32(c.text.size());
      page.text = c.text;
      page.items.push_back(d);
      doc.pages.push_back(page);

      QImage drawn = blankPage(dpi), expected = blankPage(dpi);
      {
        // The inner block ends the painter before the image is read.
        QPainter p(&drawn);
        // The scale is in pixels per millimetre, about 23.6 at 600 dpi, because the document is
        // measured in millimetres.
        drawPage(doc, 0, p, dpi / 25.4);
      }
      {
        QPainter p(&expected);
        // The font is built here from the same family, size and underline as the document's, so
        // that a difference in the ink comes from the placing of the text and not from the font.
        QFont f(font.family);
        f.setPointSizeF(font.size);
        f.setUnderline(font.underline);
        f.setStyleHint(QFont::SansSerif);
        p.setFont(f);
        const double k = dpi / 25.4;
        p.drawText(QRectF(d.x * k, d.y * k, d.w * k, d.h * k), c.align | Qt::TextSingleLine, c.text);
      }
      const QRect got = inkOf(drawn), want = inkOf(expected);
      const QString why = QStringLiteral("%1 at %2 dpi: %3 against %4")
                              .arg(QLatin1String(c.what))
                              .arg(dpi)
                              .arg(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height()),
                                   QStringLiteral("%1,%2 %3x%4").arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height()));
      // Two blank images would agree with each other, so the reference must show some ink.
      QVERIFY2(!want.isEmpty(), qPrintable(why));
      // Kerning, which drawText applies and the glyphs leave out, moves an
      // edge by a fraction of a millimetre at most.
      const int slack = int(std::ceil(0.4 / 25.4 * dpi)) + 1;
      // Sideways the slack is 11 pixels at 600 dpi (9.4 rounded up, plus 1) and 3 at 96. Up and
      // down, where kerning has no effect, 2 pixels are allowed at either resolution.
      QVERIFY2(std::abs(got.left() - want.left()) <= slack && std::abs(got.right() - want.right()) <= slack &&
                   std::abs(got.top() - want.top()) <= 2 && std::abs(got.bottom() - want.bottom()) <= 2,
               qPrintable(why));
    }
  }
}

// A text the layout found room for keeps every letter on a screen, a PDF
// and a printer, although each device rounds the letters' widths its own
// way: the nature of payment as the alphalist (55 mm) and the certificate of
// tax withheld (58 mm) print it.
void ReportLayoutTest::fittingTextShownWholeOnEveryDevice() {
  // The query selects a constant, so the database needs no tables.
  TestDatabase db(TestDatabase::Empty);
  const struct {
    const char* text;
    int width;
  } cases[] = {{"Purchase of goods - corporate supplier", 55},
               {"Purchase of services - corporate supplier", 58},
               // a dash beyond Latin-1: drawn by drawText
               {"Purchase of goods \u2013 corporate supplier", 55}};
  for (const auto& c : cases) {
    // The text goes straight into a quoted SQL constant, so a case must not contain a single
    // quote.
    Report r(parseReport(QStringLiteral("font default \"DejaVu Sans\" 8\ndata sql\nSELECT '%1' AS TaxDesc\nend\n"
                                        "band detail 5\n  field 0 0 %2 5 TaxDesc grow\n")
                             .arg(QString::fromUtf8(c.text))
                             .arg(c.width),
                         QStringLiteral("Nature.rpt")));
    Document whole = layoutReport(r, db.conn());
    QCOMPARE(whole.pageText(0), QString::fromUtf8(c.text));
    // The same line less its last letter must print differently.
    Document cut = whole;
    // A reference into the copy, so the shortening below leaves the document in whole as it was
    // laid out.
    Page& page = cut.pages[0];
    // With the text in a single item, taking one from its length drops the last letter of the line
    // and nothing else.
    QCOMPARE(page.items.size(), size_t(1));
    page.items[0].textLen -= 1;
    const double left = page.items[0].x, right = left + c.width;
    for (const int dpi : {72, 96, 120, 144, 240, 300, 600, 1200}) {
      const QString why = QStringLiteral("%1 in %2 mm at %3 dpi").arg(QString::fromUtf8(c.text)).arg(c.width).arg(dpi);
      QImage drawn = blankPage(dpi), less = blankPage(dpi);
      {
        QPainter p(&drawn);
        drawPage(whole, 0, p, dpi / 25.4);
      }
      {
        QPainter p(&less);
        drawPage(cut, 0, p, dpi / 25.4);
      }
      // Had the full text lost its last letter on this device, both images would show the same
      // shorter line and be equal.
      QVERIFY2(drawn != less, qPrintable(why + QStringLiteral(": the last letter is cut off")));
      const QRect ink = inkOf(drawn);
      // The limits come from the column's width in the definition, not from the item, with a pixel
      // to spare on each side for rounding: 55 mm is 155.9 pixels at 72 dpi.
      QVERIFY2(ink.left() >= int(left / 25.4 * dpi) - 1 && ink.right() <= int(std::ceil(right / 25.4 * dpi)) + 1,
               qPrintable(why + QStringLiteral(": printed outside its column")));
    }
  }
}

ORV_TEST_CLASS(ReportLayoutTest)
#include "tst_layout.moc"
