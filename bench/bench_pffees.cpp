// Professional-fee vouchers over a year of a large hospital's doctors' fees:
// 800 doctors with their payees; 30 days of the hospital's doctors' report at
// 10,000 fees a day (5,000 cash, 3,000 company, 2,000 PHIC); 2,000,000
// earlier fees on 100,000 payables vouchers. On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL:
//   - a day retrieved the first time (what runs between OK in the date
//     dialog and its message; the target: under 5 s), then the same day
//     again;
//   - a month's PHIC range;
//   - "&Load Pending" of 30,000 pending fees (processed, listed with their
//     deductions by source, and the incomplete fees);
//   - a save of 500 fees and 5 expense lines (goal: 150 ms), the statements
//     it sends and the engine's floor for the rows it writes.
// Each timing runs ORV_BENCH_RUNS times (10). Run by hand; see
// bench/README.md.
#include <QElapsedTimer>
#include <cstdio>

#include "BenchEngines.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/fees/Register.h"
#include "platform/db/Bulk.h"
#include "platform/db/Connection.h"

using namespace orv;
using namespace orv::bench;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 10);
const int kDoctors = 800;
const int kDays = 30;
const int kPerDay = envInt("ORV_BENCH_FEES_PER_DAY", 10000);
const int kEarlier = envInt("ORV_BENCH_EARLIER_FEES", 2000000);
const QDate kFirstDay(2026, 1, 1);

// A date column's value of an expression of days after a day.
QString dayPlus(const db::Connection& c, const QDate& day, const QString& days) {
  return c.isPostgres() ? QStringLiteral("(DATE '%1' + CAST(%2 AS integer))").arg(day.toString(Qt::ISODate), days)
                        : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(day.toString(Qt::ISODate), days);
}

void fillFeesBench(db::Connection& c) {
  makeNumbers(c, std::max<qint64>(qint64(kDays) * kPerDay, kEarlier));
  db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, WithholdingTax, "
                           "VAT, Status) SELECT 'BD' || CAST(1000 + i AS VARCHAR(10)), 'DOCTOR ' || CAST(i AS VARCHAR(10)), "
                           "'FIRST', 'MIDDLE', 100000, 0, 'A' FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) SELECT 'BV' || CAST(1000 + i AS VARCHAR(10)), "
                           "'DR. DOCTOR ' || CAST(i AS VARCHAR(10)), 'D', 1 FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) SELECT 'BD' || CAST(1000 + i AS VARCHAR(10)), "
                           "'BV' || CAST(1000 + i AS VARCHAR(10)) FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  // The hospital's report: each day's cash, company and PHIC fees (the PHIC
  // receipts a month older).
  const QString k = QStringLiteral("(i % %1)").arg(kPerDay);
  const QString type = QStringLiteral("CASE WHEN %1 < %2 THEN 'C' WHEN %1 < %3 THEN 'AR' ELSE 'PH' END")
                           .arg(k)
                           .arg(kPerDay / 2)
                           .arg(kPerDay * 8 / 10);
  const QString day = QStringLiteral("(i / %1)").arg(kPerDay);
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                           "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling, ID, AccountNum, BankChargeRate, "
                           "IsHouseCase, HouseCase, IsHemoProcedure) "
                           "SELECT 'R' || CAST(i AS VARCHAR(12)), %1, CASE WHEN %3 >= %4 THEN %2 ELSE %1 END, "
                           "'COMPANY', 'IP-' || CAST(i AS VARCHAR(12)), 'PATIENT ' || CAST(i AS VARCHAR(12)), "
                           "(1000 + i % 4000) * 10000, 0, 'BD' || CAST(1000 + i % %5 AS VARCHAR(10)), %6, 100000, "
                           "CASE WHEN i % 3 = 0 THEN 120000 ELSE 0 END, '', CASE WHEN i % 5 = 0 THEN 10000 END, "
                           "CASE WHEN %3 >= %4 THEN 'PHC' || CAST(i AS VARCHAR(12)) END, '', "
                           "CASE WHEN i % 7 = 0 THEN 35000 ELSE 0 END, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
                           "CASE WHEN i % 50 = 0 THEN 1000000 ELSE 0 END, CASE WHEN i % 40 = 0 THEN 1 ELSE 0 END "
                           "FROM BenchNumbers WHERE i < %7")
                .arg(dayPlus(c, kFirstDay, day), dayPlus(c, kFirstDay.addDays(-30), day), k)
                .arg(kPerDay * 8 / 10)
                .arg(kDoctors)
                .arg(type)
                .arg(qint64(kDays) * kPerDay));
  // The earlier fees, twenty to a voucher.
  const int vouchers = kEarlier / 20;
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Trade, "
                           "Acct, Posted, Cancelled) SELECT 'BP' || CAST(100000 + i AS VARCHAR(10)), "
                           "'BV' || CAST(1000 + i % %2 AS VARCHAR(10)), %3, 'PROFESSIONAL FEES', 0, 'DR', '202501', 1, "
                           "'2021', 1, 0 FROM BenchNumbers WHERE i < %1")
                .arg(vouchers)
                .arg(kDoctors)
                .arg(dayPlus(c, QDate(2025, 1, 1), QStringLiteral("i % 28"))));
  c.Execute(QStringLiteral("INSERT INTO PFVoucher (PFVoucher, ReportDate, VoucherType) SELECT "
                           "'BP' || CAST(100000 + i AS VARCHAR(10)), %2, 'PF' FROM BenchNumbers WHERE i < %1")
                .arg(vouchers)
                .arg(dayPlus(c, QDate(2025, 1, 1), QStringLiteral("i % 28"))));
  // A quarter of a million rows a statement (each statement has its time limit).
  for (int from = 0; from < kEarlier; from += 250000)
    c.Execute(QStringLiteral("INSERT INTO PFVoucherDetails (ReceiptDate, SeqNo, RowNo, ReceiptNum, PFVoucher, DoctorID, "
                             "VendorID, Patient, Amount, TransType, TaxRate, DrCode) SELECT %2, i + 1, 1, "
                             "'E' || CAST(i AS VARCHAR(12)), 'BP' || CAST(100000 + i / 20 AS VARCHAR(10)), "
                             "'BD' || CAST(1000 + (i / 20) % %3 AS VARCHAR(10)), 'BV' || CAST(1000 + (i / 20) % %3 AS VARCHAR(10)), "
                             "'PATIENT', 10000000, 'C', 100000, '2040' FROM BenchNumbers WHERE i >= %4 AND i < %1")
                  .arg(std::min(kEarlier, from + 250000))
                  .arg(dayPlus(c, QDate(2025, 1, 1), QStringLiteral("i % 300")))
                  .arg(kDoctors)
                  .arg(from));
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

// What PostgreSQL's statistics count of the fees on no voucher (a null
// PFVoucher; the bench's pending fees have one).
QString pendingEstimate(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT CAST(CAST(s.null_frac * t.reltuples AS bigint) AS text) FROM pg_stats s "
                                 "JOIN pg_class t ON t.relname = s.tablename WHERE s.tablename = 'pfvoucherdetails' "
                                 "AND s.attname = 'pfvoucher' AND t.relkind = 'r'"))
      .toString();
}

// On PostgreSQL, prints how many pending fees the planner's statistics
// count; ORV_BENCH_ANALYZE=1 takes them again first, as a server whose
// statistics of the table are current would plan. The bench's fill took them
// with no fee pending, and its 30,000 pending fees are too few of 2,000,000
// for autovacuum to take them again.
void pendingStatistics(db::Connection& c) {
  if (!c.isPostgres()) return;
  if (qEnvironmentVariableIntValue("ORV_BENCH_ANALYZE") == 1) c.Execute(QStringLiteral("ANALYZE PFVoucherDetails"));
  std::printf("  pending fees counted at %s by the planner's statistics\n", qPrintable(pendingEstimate(c)));
}

void runFees(const char* engine) {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  QElapsedTimer fill;
  fill.start();
  fillFeesBench(c);
  std::printf("%s: %d doctors, %d days of %d fees, %d earlier fees on %d vouchers filled in %.1f s\n", engine, kDoctors,
              kDays, kPerDay, kEarlier, kEarlier / 20, fill.elapsed() / 1000.0);
  db::setDBConnection(&c);
  logSlowPlans(c);
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  app::UserCode = QStringLiteral("E0001");

  // One day, the first time, then again.
  const double first = timedMs([&] { fees::retrieveFeeDay(c, kFirstDay); });
  std::printf("  a day retrieved the first time (%d fees): %.1f ms\n", kPerDay * 8 / 10, first);
  QList<double> again;
  for (int r = 0; r < kRuns; ++r) again << timedMs([&] { fees::retrieveFeeDay(c, kFirstDay); });
  reportMs("the same day again", again);
  // A month's PHIC range.
  QList<double> phic;
  for (int r = 0; r < kRuns; ++r)
    phic << timedMs([&] { fees::retrievePhicFees(c, kFirstDay.addDays(-31), kFirstDay.addDays(-1)); });
  reportMs(qPrintable(QStringLiteral("a month's PHIC range (%1 fees)").arg(kDays * kPerDay / 5)), phic);
  // 30,000 pending: three days of cash and company and their PHIC fees; the
  // rest of the month's PHIC fees go.
  fees::retrieveFeeDay(c, kFirstDay.addDays(1));
  fees::retrieveFeeDay(c, kFirstDay.addDays(2));
  c.Execute(QStringLiteral("DELETE FROM PFVoucherDetails WHERE TransType = 'PH' AND ReceiptDate > ?"),
            db::Params{kFirstDay.addDays(-28)});
  const int pending = c.Scalar(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE COALESCE(PFVoucher, '') = ''")).toInt();
  pendingStatistics(c);
  QList<double> load;
  const fees::FeeListSettings settings{true, true};
  for (int r = 0; r < kRuns; ++r) {
    traceStatements(r == kRuns - 1);
    load << timedMs([&] { fees::processAndLoadFeeLists(c, settings); });
    traceStatements(false);
  }
  reportMs(qPrintable(QStringLiteral("\"&Load Pending\" of %1 fees").arg(pending)), load);
  // For comparison: the processing run alone (nothing left to change after
  // the first run) and the three lists read without it.
  QList<double> process, lists, reads;
  for (int r = 0; r < kRuns; ++r) {
    process << timedMs([&] { fees::processPendingFees(c); });
    lists << timedMs([&] { fees::loadFeeLists(c, settings); });
    // The lists' statements and the driver's rows alone, without the lines
    // made of them.
    reads << timedMs([&] {
      c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("U"), QString(), QStringLiteral("*")});
      c.Call(QStringLiteral("sp_Load_PFVoucherDetails"), {QStringLiteral("N")});
    });
  }
  reportMs("  the processing alone", process);
  reportMs("  the lists alone (three sources and the incomplete fees)", lists);
  reportMs("    of which their statements and rows", reads);
  // 500 fees of one payee and 5 expense lines a voucher.
  c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET VendorID = 'BV1000' WHERE TransType = 'C' AND "
                           "COALESCE(PFVoucher, '') = ''"));
  QList<fees::FeeLine> mine;
  for (const fees::FeeLine& l : fees::loadPendingFees(c, fees::CashSource, settings))
    if (l.vendorID == QLatin1String("BV1000")) mine << l;
  QList<double> save, statements, floor;
  for (int r = 0; r < kRuns && (r + 1) * 500 <= mine.size(); ++r) {
    fees::PFVoucherEntry e;
    e.ticked = mine.mid(r * 500, 500);
    e.reportDate = QDate(2026, 3, 14);
    e.userCode = QStringLiteral("E0001");
    e.accounts = fees::feeAccounts();
    for (int x = 0; x < 5; ++x)
      e.expenses << fees::FeeExpenseLine{QStringLiteral("4520"), QString(), QStringLiteral("RENT"), Currency(10 + x)};
    const quint64 sent = c.StatementsSent();
    QString voucher;
    traceStatements(r == 1);
    save << timedMs([&] { voucher = fees::savePFVoucher(c, e).voucher; });
    traceStatements(false);
    statements << double(c.StatementsSent() - sent);
    // The engine's floor for the same rows: the 500 fees written again as
    // they stand, one statement (PostgreSQL) or one prepared statement a
    // fee (SQLite), and the voucher's header, printed-number, journal and
    // expense rows inserted again under another number; one transaction.
    const auto copy = [&](const char* table, const char* key) {
      const auto rs = c.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                                      db::Params{voucher});
      QList<QVariantList> rows;
      const int at = rs.FieldIndex(QString::fromLatin1(key));
      const int printedAt = rs.FieldIndex(QStringLiteral("PrintVoucher"));
      for (db::Row row : rs.Rows()) {
        row[at] = QStringLiteral("FLOOR");
        if (printedAt >= 0) row[printedAt] = QStringLiteral("FLOOR");
        rows << QVariantList(row.begin(), row.end());
      }
      return qMakePair(rs.FieldNames(), rows);
    };
    const auto header = copy("AP", "Voucher"), printed = copy("AP2", "Voucher"), lines = copy("APDT", "Voucher"),
               expenses = copy("PFVoucherExpense", "PFVoucher");
    QList<QVariantList> feeRows;
    for (const fees::FeeLine& l : e.ticked) feeRows << QVariantList{l.receiptDate, l.seqNo, voucher};
    floor << timedMs([&] {
      db::Transaction tx(c);
      db::updateRows(c, QStringLiteral("PFVoucherDetails"), {QStringLiteral("ReceiptDate"), QStringLiteral("SeqNo")},
                     {QStringLiteral("PFVoucher")}, feeRows);
      db::insertRows(c, QStringLiteral("AP"), header.first, header.second);
      db::insertRows(c, QStringLiteral("AP2"), printed.first, printed.second);
      db::insertRows(c, QStringLiteral("APDT"), lines.first, lines.second);
      db::insertRows(c, QStringLiteral("PFVoucherExpense"), expenses.first, expenses.second);
      tx.commit();
    });
    db::Transaction tidy(c);
    for (const char* t : {"PFVoucherExpense WHERE PFVoucher", "APDT WHERE Voucher", "AP2 WHERE Voucher", "AP WHERE Voucher"})
      c.Execute(QStringLiteral("DELETE FROM %1 = 'FLOOR'").arg(QLatin1String(t)));
    tidy.commit();
  }
  reportMs("a save of 500 fees and 5 expense lines", save);
  std::printf("  statements sent per save: median %.0f\n", percentile(statements, 0.5));
  reportMs("the floor: the same rows written in one transaction", floor);
  db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return runEngines(argc, argv, [](const char* engine) { runFees(engine); });
}
