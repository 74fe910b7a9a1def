#include <QtTest>

#include "BankMonth.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "bank/clsBankRecon.h"
#include "bank/data/BankRecon.h"
#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

using namespace orv;
using test::BankMonth;

namespace {

const QString kBankReportStamp = QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 04/05/2024 17:00; HALVEX 8.0");

// Every page's text of a layout of the report folder with its values, in
// order or by name.
QString bankReportPages(db::Connection& c, const QString& file, const QList<QPair<QString, QVariant>>& values) {
  auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/") + file);
  for (int i = 0; i < values.size(); ++i) {
    if (values[i].first.isEmpty()) report->setParameterValue(i, values[i].second);
    else report->setParameterValue(values[i].first, values[i].second);
  }
  report->setPrintStamp(kBankReportStamp);
  const reports::Document doc = reports::layoutReport(*report, c);
  QStringList pages;
  for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
  return pages.join(QStringLiteral("\n----- page break -----\n")) + u'\n';
}

// The golden file's text; ORV_WRITE_GOLDEN=1 writes it instead.
QString bankGolden(const QString& name, const QString& actual) {
  const QString path = QStringLiteral(ORV_GOLDEN_DIR "/") + name;
  QFile f(path);
  if (qEnvironmentVariableIsSet("ORV_WRITE_GOLDEN")) {
    QDir().mkpath(QStringLiteral(ORV_GOLDEN_DIR));
    if (f.open(QIODevice::WriteOnly)) f.write(actual.toUtf8());
    return actual;
  }
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The demo bank's month of March 2024 filled and its reconciliation saved
// against the bank's balance, as the clerk saves it; the test's connection
// is the program's.
void saveMarch(test::TestDatabase& db) {
  BankMonth::fill(db.conn());
  db::setDBConnection(&db.conn());
  app::UserCode = QStringLiteral("E0001");
  bank::clsBankRecon r;
  r.Load(QStringLiteral("1022"), QStringLiteral("202403"));
  r.BalancePerBank = Currency::parse(QStringLiteral("540394.75"));
  r.Save();
}

}  // namespace

class TestBankReports : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The month saved and printed: the statement and its outstanding checks,
  // every page as the golden files hold them, on both engines.
  void theMonthPrinted() {
    test::TestDatabase db;
    saveMarch(db);
    db->Execute(QStringLiteral("UPDATE BANKRECON SET LastEdited = ? WHERE Period = '202403'"),
                {QDateTime(QDate(2024, 4, 5), QTime(16, 45))});
    const QString hospital = QStringLiteral("St. Raphael General Hospital"), address = QStringLiteral("1020 Taft Avenue, Manila");
    const QString statement = bankReportPages(
        db.conn(), QStringLiteral("BankReconReport.rpt"),
        {{QString(), hospital}, {QString(), address}, {QString(), QStringLiteral("202403")}, {QString(), QStringLiteral("1022")},
         {QString(), QStringLiteral("Cash in Bank - Metrobank")}, {QString(), QStringLiteral("Month Ending March 31, 2024")}});
    QCOMPARE(statement, bankGolden(QStringLiteral("BankReconReport.txt"), statement));
    QVERIFY(statement.contains(QStringLiteral("487,362.81")));
    const QString outstanding = bankReportPages(
        db.conn(), QStringLiteral("ReconOutstandingChecks.rpt"),
        {{QStringLiteral("HospitalName"), hospital}, {QStringLiteral("HospitalAddress"), address},
         {QStringLiteral("@Period"), QStringLiteral("202403")}, {QStringLiteral("@GLBank"), QStringLiteral("1022")},
         {QStringLiteral("AccountName"), QStringLiteral("Cash in Bank - Metrobank")},
         {QStringLiteral("ReportRange"), QStringLiteral("Month Ending March 31, 2024")},
         {QStringLiteral("@PeriodDate"), QString()}});
    QCOMPARE(outstanding, bankGolden(QStringLiteral("ReconOutstandingChecks.txt"), outstanding));
    QVERIFY(outstanding.contains(QStringLiteral("65,377.04")));
    db::setDBConnection(nullptr);
  }

  // A month saved and then changed under it: the statement prints the
  // whole of what the books no longer agree with, every figure named and
  // the advice to prepare it again, however many lines that takes; what
  // follows the text moves down.
  void outOfDatePrintedWhole() {
    test::TestDatabase db;
    saveMarch(db);
    // A bank known by a long name, as branches are.
    db->Execute(QStringLiteral("UPDATE BANK SET Description = 'METROPOLITAN BANK AND TRUST COMPANY - TAFT AVENUE BRANCH, "
                               "CURRENT ACCOUNT 0012-3456-78' WHERE Acct = '1022'"));
    db->Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = '2024-03-31' WHERE CheckNo = '000003'"));
    db->Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = '2024-03-31' WHERE DocNum = 'CR-05'"));
    db->Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = 'JV-CHG'"));
    const QString told = bank::recon::outOfDate(db.conn(), QStringLiteral("1022"), QStringLiteral("202403"));
    QVERIFY2(told.endsWith(QStringLiteral("prepare it again.")), qPrintable(told));
    const QString statement = bankReportPages(
        db.conn(), QStringLiteral("BankReconReport.rpt"),
        {{QString(), QStringLiteral("St. Raphael General Hospital")}, {QString(), QStringLiteral("Manila")},
         {QString(), QStringLiteral("202403")}, {QString(), QStringLiteral("1022")},
         {QString(), QStringLiteral("Cash in Bank - Metrobank")}, {QString(), QStringLiteral("Month Ending March 31, 2024")}});
    QVERIFY2(statement.simplified().contains(told.simplified()), qPrintable(statement));
    QVERIFY(!statement.contains(QChar(0x2026)));
    QVERIFY(statement.indexOf(QStringLiteral("prepare it again.")) < statement.indexOf(QStringLiteral("Last edited")));
    db::setDBConnection(nullptr);
  }

  // The other two schedules of the month: the deposit in transit at its
  // end, and the transactions other than checks cleared in it, with totals.
  void theMonthsOtherSchedules() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    const QList<QPair<QString, QVariant>> head{{QStringLiteral("HospitalName"), QStringLiteral("St. Raphael General Hospital")},
                                               {QStringLiteral("HospitalAddress"), QStringLiteral("Manila")},
                                               {QStringLiteral("@GLBank"), QStringLiteral("1022")},
                                               {QStringLiteral("AccountName"), QStringLiteral("Cash in Bank - Metrobank")}};
    // The rows and totals: the lines that start with a date or "Total".
    const auto lines = [](const QString& pages) {
      QStringList out;
      for (const QString& l : pages.split(u'\n'))
        if (QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}|Total) \\| ")).match(l).hasMatch()) out << l;
      return out;
    };
    const QString transit = bankReportPages(
        db.conn(), QStringLiteral("ReconDepositInTransitByDate.rpt"),
        head + QList<QPair<QString, QVariant>>{{QStringLiteral("ReportRange"), QStringLiteral("For the period ending March 31, 2024")},
                                               {QStringLiteral("@PeriodDate"), QDate(2024, 3, 31)}});
    QVERIFY2(transit.contains(QStringLiteral("For the period ending March 31, 2024")), qPrintable(transit));
    QCOMPARE(lines(transit), (QStringList{"03/25/2024 | CR CR-05 | Deposit 5 | 12,345.10", "Total | 12,345.10"}));
    const QString cleared = bankReportPages(
        db.conn(), QStringLiteral("ReconClearedBankTransactions.rpt"),
        head + QList<QPair<QString, QVariant>>{{QStringLiteral("ReportRange"), QStringLiteral("For March 1, 2024 to March 31, 2024")},
                                               {QStringLiteral("@ReportDate1"), QDate(2024, 3, 1)},
                                               {QStringLiteral("@ReportDate2"), QDate(2024, 3, 31)}});
    QVERIFY2(cleared.contains(QStringLiteral("CLEARED NON-CHECK TRANSACTIONS")), qPrintable(cleared));
    // Checks cleared in the month are not listed.
    QCOMPARE(lines(cleared), (QStringList{"03/07/2024 | 03/05/2024 | CR CR-01 | Deposit 1 | 40,000.00",
                                          "03/12/2024 | 03/10/2024 | CR CR-02 | Deposit 2 | 22,150.75",
                                          "03/17/2024 | 03/15/2024 | CR CR-03 | Deposit 3 | 18,300.00",
                                          "03/22/2024 | 03/20/2024 | CR CR-04 | Deposit 4 | 55,000.00",
                                          "03/31/2024 | 03/30/2024 | JV JV-CHG | Bank charge | 350.00",
                                          "Total | 135,450.75 | 350.00"}));
  }
};

ORV_TEST_CLASS(TestBankReports)
#include "tst_bankReports.moc"
