// The five missing-code layouts, each printed from staged lines of its
// kinds, and the golden page of MissingGL.rpt.
#include <QtTest>

#include "GoldenPages.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

using namespace orv;
using test::UploadFixture;

namespace {

// A staged line of a kind without an account, naming its code.
void stageMissing(UploadFixture& f, const QString& kind, int seq, const QString& tag, const QString& code,
                  const QString& note) {
  f.c().Execute(QStringLiteral("INSERT INTO tbUploadData (UploadKind, ReportDate, SeqNo, Tag, AccountCode, Debit, "
                               "Credit, LinkCode, LinkName, LinkNote) VALUES (?, ?, ?, ?, '', 10000, 0, ?, '', ?)"),
                {kind, f.day, seq, tag, code, note});
}

QString printed(UploadFixture& f, const QString& file, const QVariantList& values) {
  auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
  for (int i = 0; i < values.size(); ++i) report->setParameterValue(i, values[i]);
  report->setPrintStamp(QStringLiteral("Printed by: CARMEN VILLANUEVA; Print date: 12/20/2026 17:00; HALVEX 8.0"));
  return test::pagesText(reports::layoutReport(*report, f.c()));
}

}  // namespace

class TestMissingCodeReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Each layout lists its own kinds' codes, and no other kind's.
  void eachLayout_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("byDay");
    QTest::newRow("general") << "MissingGL.rpt" << QStringList{"1", "4", "15", "12", "21"} << false;
    QTest::newRow("stock issuance") << "MissingGL_WD.rpt" << QStringList{"13", "14"} << true;
    QTest::newRow("discharged") << "MissingGL_Discharged.rpt" << QStringList{"2"} << false;
    QTest::newRow("cost of sales") << "MissingGL_COS.rpt" << QStringList{"11"} << true;
    QTest::newRow("depreciation") << "MissingGL_Depreciation.rpt" << QStringList{"25"} << false;
  }
  void eachLayout() {
    QFETCH(QString, file);
    QFETCH(QStringList, kinds);
    QFETCH(bool, byDay);
    UploadFixture f;
    const QStringList all{"1", "4", "15", "12", "21", "13", "14", "2", "11", "25", "10"};
    for (const QString& k : all) stageMissing(f, k, 1, "REVENUE", "CODE-" + k, "Code of kind " + k + " has no account");
    const QString pages = printed(f, file, byDay ? QVariantList{f.day} : QVariantList{});
    for (const QString& k : all)
      QVERIFY2(pages.contains("CODE-" + k + " ") == kinds.contains(k), qPrintable(k + "\n" + pages));
    QVERIFY2(pages.contains("1 | code(s) to link before the day is posted"), qPrintable(pages));
    // On paper the count stands apart from its words ("1 code(s)", never
    // "1code(s)"): the right-aligned count ends a blank's width before them.
    auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
    if (byDay) report->setParameterValue(0, f.day);
    const reports::Document doc = reports::layoutReport(*report, f.c());
    int seen = 0;
    for (const reports::Page& p : doc.pages)
      for (const reports::DrawItem& words : p.items) {
        if (doc.textOf(p, words) != QLatin1String("code(s) to link before the day is posted")) continue;
        for (const reports::DrawItem& count : p.items)
          if (&count != &words && qAbs(count.y - words.y) < 0.01f && doc.textOf(p, count) == QLatin1String("1")) {
            QVERIFY2(count.x + count.w + 1.5f <= words.x, qPrintable(file));
            ++seen;
          }
      }
    QVERIFY(seen > 0);
  }

  // After the codes, the general layout lists the retrieved day's charges
  // without a net amount or of a patient not on file, by charge slip; a
  // day without such charges prints none of it.
  void chargesWithoutFullData() {
    UploadFixture f;
    f.charge("CS7", 1, "9001", "LB", "LB030", QString());
    f.charge("CS8", 2, "GONE-1", "RB", "", "300.00");
    f.charge("CS9", 1, "9001", "VC", "", "80.00");
    f.extract(1);
    const QString pages = printed(f, "MissingGL.rpt", {});
    QVERIFY2(pages.contains("VC "), qPrintable(pages));
    QVERIFY2(pages.contains("CS7 | 1 | No net amount: left out"), qPrintable(pages));
    QVERIFY2(pages.contains("CS8 | 2 | Patient GONE-1 is not on file: booked as in-patient"), qPrintable(pages));
    QVERIFY2(!pages.contains("CS9 |"), qPrintable(pages));
    f.extract(1, f.day.addDays(1));
    QVERIFY(!printed(f, "MissingGL.rpt", {}).contains("without full hospital data"));
  }

  // The general layout of a day's charges and collections, as printed.
  void generalGoldenPage() {
    UploadFixture f;
    f.charge("CS1", 1, "OPD-9", "VC", "", "80.00");
    f.charge("CS1", 2, "OPD-9", "PT", "PT001", "60.00");
    f.extract(1);
    f.receipt("OR1", "0", "0", "10.00", "AMEX");
    f.receiptItem("OR1", 1, "MD", "", "10.00");
    f.extract(4);
    const QString pages = printed(f, "MissingGL.rpt", {});
    QCOMPARE(pages, test::goldenText(QStringLiteral("MissingGL.txt"), pages));
  }
};

ORV_TEST_CLASS(TestMissingCodeReports)
#include "tst_missingReports.moc"
