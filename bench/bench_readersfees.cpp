// Readers' fees and hand-entered professional-fee vouchers over two years of
// a large hospital's readings: 3,000 doctors with their payees; 2,000,000
// readers' fees of two years on 100,000 readers'-fee vouchers; one day's
// 20,000 fees of 6,000 patients not yet marked, with the hospital's billing
// states (settled in cash, by PHIC or by the hospital). On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL:
//   - "&Retrieve Transactions" (the 6,000 patients marked) then "&Load
//     Unassigned" (the marked fees listed; the target: under 5 s together);
//   - a readers'-fee voucher of 1,000 fees saved (goal: 500 ms);
//   - a hand-entered voucher of 200 receipts saved (goal: 300 ms);
//   - the doctors file's list of 3,000 doctors.
// Each timing runs ORV_BENCH_RUNS times (10). Run by hand; see
// bench/README.md.
#include <QElapsedTimer>
#include <cstdio>

#include "BenchEngines.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/fees/PFEntrySave.h"
#include "hospital/fees/ReadersFeeSave.h"
#include "hospital/fees/Register.h"
#include "platform/db/Connection.h"

using namespace orv;
using namespace orv::bench;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 10);
const int kDoctors = 3000;
const int kEarlier = envInt("ORV_BENCH_EARLIER_FEES", 2000000);
const int kDayFees = envInt("ORV_BENCH_DAY_FEES", 20000);
const int kPatients = kDayFees * 3 / 10;  // 6,000 for 20,000 fees
const QDate kDay(2026, 3, 13);
// Clear of the demo's readers' fees.
const qint64 kSeqBase = 100000;

QString dayPlus(const db::Connection& c, const QDate& day, const QString& days) {
  return c.isPostgres() ? QStringLiteral("(DATE '%1' + CAST(%2 AS integer))").arg(day.toString(Qt::ISODate), days)
                        : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(day.toString(Qt::ISODate), days);
}

void fillReadersBench(db::Connection& c) {
  makeNumbers(c, std::max(kEarlier, kDayFees));
  db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, WithholdingTax, "
                           "VAT, Status) SELECT 'RD' || CAST(10000 + i AS VARCHAR(10)), 'READER ' || CAST(i AS VARCHAR(10)), "
                           "'FIRST', 'MIDDLE', 100000, 0, CASE WHEN i % 10 = 0 THEN 'I' ELSE 'A' END "
                           "FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) SELECT 'RV' || CAST(10000 + i AS VARCHAR(10)), "
                           "'DR. READER ' || CAST(i AS VARCHAR(10)), 'D', 1 FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) SELECT 'RD' || CAST(10000 + i AS VARCHAR(10)), "
                           "'RV' || CAST(10000 + i AS VARCHAR(10)) FROM BenchNumbers WHERE i < %1")
                .arg(kDoctors));
  // Two years of fees, twenty to a voucher.
  const int vouchers = kEarlier / 20;
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Trade, "
                           "Acct, Posted, Cancelled) SELECT 'RB' || CAST(100000 + i AS VARCHAR(10)), "
                           "'RV' || CAST(10000 + i % %2 AS VARCHAR(10)), %3, 'READERS FEES', 0, 'DR', '202501', 0, "
                           "'2022', 1, 0 FROM BenchNumbers WHERE i < %1")
                .arg(vouchers)
                .arg(kDoctors)
                .arg(dayPlus(c, QDate(2024, 3, 1), QStringLiteral("(i * 730) / %1").arg(vouchers))));
  c.Execute(QStringLiteral("INSERT INTO PFVoucher (PFVoucher, ReportDate, VoucherType) SELECT "
                           "'RB' || CAST(100000 + i AS VARCHAR(10)), %2, 'RF' FROM BenchNumbers WHERE i < %1")
                .arg(vouchers)
                .arg(dayPlus(c, QDate(2024, 3, 1), QStringLiteral("(i * 730) / %1").arg(vouchers))));
  for (int from = 0; from < kEarlier; from += 250000)
    c.Execute(QStringLiteral("INSERT INTO tbDailyReadersFee (SeqNo, IDNum, ResultDate, ReaderID, Patient, RefNum, "
                             "ReadersFee, SC_PWD, VatRate, Tax, ForPayment, IsCash, IsPHIC, IsHospital, RevenueID, ItemID, "
                             "Voucher) SELECT %5 + i + 1, 'OLD-' || CAST(i / 3 AS VARCHAR(12)), %2, "
                             "'RD' || CAST(10000 + (i / 20) % %3 AS VARCHAR(10)), 'PATIENT', 'E' || CAST(i AS VARCHAR(12)), "
                             "3500000, '', 0, 350000, 1, 1, 0, 0, 'RAD', 'XR', "
                             "'RB' || CAST(100000 + i / 20 AS VARCHAR(10)) FROM BenchNumbers WHERE i >= %4 AND i < %1")
                  .arg(std::min(kEarlier, from + 250000))
                  .arg(dayPlus(c, QDate(2024, 3, 1), QStringLiteral("(i * 730) / %1").arg(kEarlier)))
                  .arg(kDoctors)
                  .arg(from)
                  .arg(kSeqBase));
  // The day: 20,000 readings of 6,000 patients, each with its own reading
  // at the hospital; a third of the patients settled in cash, a third by
  // PHIC, a third by the hospital.
  const QString patient = QStringLiteral("'DAY-' || CAST(i % %1 AS VARCHAR(12))").arg(kPatients);
  const QString reader = QStringLiteral("'RD' || CAST(10000 + (i % 300) AS VARCHAR(10))");
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                           "ItemID, ReadersFee, SC_PWD, IsCash, IsPHIC, IsHospital) SELECT %1, ?, %2, 'PATIENT', "
                           "'D' || CAST(i AS VARCHAR(12)), 'RAD', 'X' || CAST(i AS VARCHAR(12)), 3500000, '', "
                           "CASE WHEN (i % %4) % 3 = 0 THEN 1 ELSE 0 END, CASE WHEN (i % %4) % 3 = 1 THEN 1 ELSE 0 END, "
                           "CASE WHEN (i % %4) % 3 = 2 THEN 1 ELSE 0 END FROM BenchNumbers WHERE i < %3")
                .arg(patient, reader)
                .arg(kDayFees)
                .arg(kPatients),
            db::Params{kDay});
  c.Execute(QStringLiteral("INSERT INTO tbDailyReadersFee (SeqNo, IDNum, ResultDate, ReaderID, Patient, RefNum, ReadersFee, "
                           "SC_PWD, VatRate, Tax, ForPayment, RevenueID, ItemID) SELECT %4 + i + 1, %1, ?, %2, 'PATIENT', "
                           "'D' || CAST(i AS VARCHAR(12)), 3500000, '', CASE WHEN i % 4 = 0 THEN 120000 ELSE 0 END, 0, 0, "
                           "'RAD', 'X' || CAST(i AS VARCHAR(12)) FROM BenchNumbers WHERE i < %3")
                .arg(patient, reader)
                .arg(kDayFees)
                .arg(kSeqBase + kEarlier),
            db::Params{kDay});
  tx.commit();
  c.Execute(QStringLiteral("ANALYZE"));
}

// Back to before the marking: the day's fees not marked, on no voucher.
void unmark(db::Connection& c) {
  c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ForPayment = 0, IsCash = NULL, IsPHIC = NULL, IsHospital = NULL, "
                           "Voucher = NULL WHERE SeqNo > ?"),
            db::Params{kSeqBase + kEarlier});
}

void runReaders(const char* engine) {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  QElapsedTimer fill;
  fill.start();
  fillReadersBench(c);
  std::printf("%s: %d doctors, %d earlier fees on %d vouchers, a day of %d fees of %d patients filled in %.1f s\n", engine,
              kDoctors, kEarlier, kEarlier / 20, kDayFees, kPatients, fill.elapsed() / 1000.0);
  db::setDBConnection(&c);
  logSlowPlans(c);
  app::ResetGlobalVariables();
  app::Parameters().LoadParameters();
  app::UserCode = QStringLiteral("E0001");

  // Marking then listing, as the clerk's two clicks.
  QList<double> mark, load, both;
  int patients = 0, listed = 0;
  for (int r = 0; r < kRuns; ++r) {
    unmark(c);
    traceStatements(r == kRuns - 1);
    const double m = timedMs([&] { patients = fees::markReadersFees(c); });
    traceStatements(false);
    const double l = timedMs([&] { listed = int(fees::loadPendingReadersFees(c).size()); });
    mark << m;
    load << l;
    both << m + l;
  }
  reportMs(qPrintable(QStringLiteral("\"&Retrieve Transactions\" (%1 patients)").arg(patients)), mark);
  reportMs(qPrintable(QStringLiteral("\"&Load Unassigned\" (%1 fees)").arg(listed)), load);
  reportMs("the two together", both);

  // 1,000 fees of one reader a voucher.
  c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ReaderID = 'RD10001' WHERE SeqNo > ? AND ForPayment <> 0"),
            db::Params{kSeqBase + kEarlier});
  QList<fees::ReaderFeeLine> mine;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(c))
    if (l.readerID == QLatin1String("RD10001")) mine << l;
  QList<double> rf;
  for (int r = 0; r < kRuns && (r + 1) * 1000 <= mine.size(); ++r) {
    fees::ReadersFeeEntry e;
    e.checked = mine.mid(r * 1000, 1000);
    e.reportDate = kDay;
    e.userCode = QStringLiteral("E0001");
    e.payableAccount = app::Parameters().ReadersFeeAPCode();
    e.taxAccount = app::Parameters().DrWTaxCode();
    try {
      rf << timedMs([&] { fees::saveReadersFeeVoucher(c, e); });
    } catch (const payables::VoucherRefusal& refused) {
      std::printf("  the readers'-fee voucher was refused: %s\n", qPrintable(refused.text));
      break;
    }
  }
  reportMs("a readers'-fee voucher of 1,000 fees", rf);

  // 200 receipts a hand-entered voucher.
  QList<double> pe;
  for (int r = 0; r < kRuns; ++r) {
    fees::PFEntryVoucher e;
    e.reportDate = kDay;
    e.userCode = QStringLiteral("E0001");
    e.accounts = fees::feeAccounts();
    e.doctorID = QStringLiteral("RD10002");
    for (int i = 0; i < 200; ++i)
      e.rows << fees::PFEntryRow{QStringLiteral("OR-%1-%2").arg(r).arg(i), kDay.addDays(-(i % 5)), QStringLiteral("HMO"),
                                 QStringLiteral("IP-%1").arg(i), QStringLiteral("PATIENT %1").arg(i), Currency(1000),
                                 Currency(100), Currency(100)};
    pe << timedMs([&] { fees::savePFEntryVoucher(c, e); });
  }
  reportMs("a hand-entered voucher of 200 receipts", pe);

  // The doctors file's list.
  QList<double> doctors;
  int rows = 0;
  for (int r = 0; r < kRuns; ++r)
    doctors << timedMs([&] { rows = c.Call(QStringLiteral("sp_Load_Doctors")).RecordCount(); });
  reportMs(qPrintable(QStringLiteral("the doctors file's list (%1 doctors)").arg(rows)), doctors);
  db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return runEngines(argc, argv, [](const char* engine) { runReaders(engine); });
}
