#include <QtTest>

#include "PurchasesFixture.h"
#include "ReportGolden.h"
#include "TestMain.h"
#include "payables/purchases/data/PurchaseDocuments.h"

using namespace orv;

namespace {

// Every page's text of the report on the database, one supplier or all.
QString unprocessedPages(db::Connection& c, const QString& supplier) {
  return test::reportPagesText(c, QStringLiteral(ORV_REPORTS_DIR "/ReportUnprocessedInvoices.rpt"),
                               {{QString(), QStringLiteral("St. Raphael General Hospital")}, {QString(), supplier}},
                               QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 04/05/2024 17:00; HALVEX 8.0"));
}

}  // namespace

class TestUnprocessedInvoicesReport : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The demo's pending receipts and deliveries by supplier, each supplier's
  // total and the grand total; a document once stamped is gone; one
  // supplier prints alone.
  void demoPrinted() {
    test::PurchasesDemo d;
    // Fixed dates, so that the page is the same whatever the demo's month.
    d.c().Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET TransDate = ?"), {QDate(2024, 3, 4)});
    d.c().Execute(QStringLiteral("UPDATE FIXEDASSET.tbFACAHeader SET TransDate = ?"), {QDate(2024, 3, 6)});
    const QString all = unprocessedPages(d.c(), QString());
    QCOMPARE(all, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("ReportUnprocessedInvoices.txt"), all));
    QVERIFY(all.contains(QStringLiteral("FA | CA-0001")));
    QVERIFY(all.contains(QStringLiteral("IN | RR-1004")));
    QVERIFY(!all.contains(QStringLiteral("RR-1006")));
    {
      db::Transaction t(d.c());
      purchases::stampPurchaseDocuments(d.c(), QStringLiteral("FA"), {QStringLiteral("CA-0001")}, QStringLiteral("V-1"));
      t.commit();
    }
    QVERIFY(!unprocessedPages(d.c(), QString()).contains(QStringLiteral("CA-0001")));
    const QString one = unprocessedPages(d.c(), QStringLiteral("SUP-0003"));
    QVERIFY(one.contains(QStringLiteral("RR-1005")));
    QVERIFY(!one.contains(QStringLiteral("RR-1001")));
    QVERIFY(one.contains(QStringLiteral("Grand Total | 17,700.00")));
  }
};

ORV_TEST_CLASS(TestUnprocessedInvoicesReport)
#include "tst_unprocessedReport.moc"
