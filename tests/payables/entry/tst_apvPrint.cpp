/*
 * Lays out the voucher report for one demo voucher and compares the page text with a stored file.
 * The test fills in the hospital, signatory and range parameters itself and fixes the print stamp
 * before the layout runs.
 */
#include <QtTest>

#include "EntrySupport.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

using namespace orv;

class TestVoucherPrintPage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void demoVoucherPage();
};

namespace {
// An unreadable file yields a text naming it, so the comparison fails with the cause in its
// output.
QString golden(const QString& name) {
  QFile f(QStringLiteral(ORV_GOLDEN_DIR "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(missing golden file ") + name + u')';
  return QString::fromUtf8(f.readAll());
}
}  // namespace

// The demo's open voucher (two invoices with VAT and withholding, part of
// an advance applied) prints on one page exactly as the golden page; the
// values are those the voucher print passes.
void TestVoucherPrintPage::demoVoucherPage() {
  test::TestDatabase db(test::TestDatabase::Demo);
  auto& c = db.conn();
  auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportAPVoucher.rpt"));
  const auto sys = c.OpenRecordset(QStringLiteral("SELECT Company, Address1, Postedby, VerifiedBy, ApprovedBy FROM SYS"));
  report->setParameterValue(QStringLiteral("HospitalName"), sys.Text(0));
  report->setParameterValue(QStringLiteral("HospAddress"), sys.Text(1));
  report->setParameterValue(QStringLiteral("PostedBy"), sys.Text(2));
  report->setParameterValue(QStringLiteral("NotedBy"), sys.Text(3));
  report->setParameterValue(QStringLiteral("ApprovedBy"), sys.Text(4));
  report->setParameterValue(QStringLiteral("@Type"), 1);
  // Both ends of the range are the same voucher, so only that one is asked for.
  report->setParameterValue(QStringLiteral("@Voucher1"), test::kOpen);
  report->setParameterValue(QStringLiteral("@Voucher2"), test::kOpen);
  // A fixed stamp, because the current time would make the page differ on every run.
  report->setPrintStamp(QStringLiteral("Printed by: APCLERK; Print date: 3/15/2026 9:15:00 AM"));
  const reports::Document doc = reports::layoutReport(*report, c);
  QCOMPARE(doc.pageCount(), 1);
  const QString page = doc.pageText(0);
  // With this variable set, the new page replaces the stored one and the comparison below reads
  // back what was just written, so it proves nothing about the layout in that run.
  if (qEnvironmentVariableIsSet("ORV_WRITE_GOLDEN")) {
    QFile out(QStringLiteral(ORV_GOLDEN_DIR "/APVoucher-demo.txt"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(page.toUtf8());
  }
  QCOMPARE(page, golden(QStringLiteral("APVoucher-demo.txt")));
}

ORV_TEST_CLASS(TestVoucherPrintPage)
#include "tst_apvPrint.moc"
