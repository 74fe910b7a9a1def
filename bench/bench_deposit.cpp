// The cashiers' bank deposit of a 400-bed hospital's day: 2,500 receipts
// taken by 25 cashiers, deposited in 40 slips over two banks. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL, it times:
//   - the fresh cash-on-hand lines of a new date (what the deposit window
//     loads for a date without a saved deposit);
//   - saveDeposit of 40 slips and 25 cash-on-hand lines with the day's
//     kind-12 posting into the cash receipts book, one transaction (the
//     target: under 500 ms), a new day each run;
//   - the same deposit saved again (slips, lines and batch replaced).
// Each timing runs ORV_BENCH_RUNS times (5). Run by hand; see bench/README.md.
#include <cstdio>

#include "BenchEngines.h"
#include "TestDb.h"
#include "hospital/upload/DepositSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"

using namespace orv::bench;
using orv::Currency;

namespace {

const int kRuns = envInt("ORV_BENCH_RUNS", 5);
constexpr int kReceipts = 2500;
constexpr int kCashiers = 25;
constexpr int kSlips = 40;
const QDate kFirst(2026, 3, 20);  // days the demo leaves empty

void depositBenchFill(orv::db::Connection& c) {
  makeNumbers(c, kReceipts);
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashOnHand (COHID, Description, Status) SELECT 'BCASH' || "
                           "CAST(10 + i AS VARCHAR(10)), 'BENCH CASHIER ' || CAST(i AS VARCHAR(10)), 'A' FROM "
                           "BenchNumbers WHERE i < %1")
                .arg(kCashiers));
  for (int d = 0; d < kRuns; ++d)
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                             "CashAmount, Amount, UserID) SELECT 'BOR%1-' || CAST(i AS VARCHAR(10)), ?, 'A', 'HOSP', "
                             "'9001', 50000 + (i % 89) * 12500, 50000 + (i % 89) * 12500, 'BCASH' || "
                             "CAST(10 + i % %2 AS VARCHAR(10)) FROM BenchNumbers")
                  .arg(d)
                  .arg(kCashiers),
              orv::db::Params{kFirst.addDays(d)});
  tx.commit();
}

// The day's deposit as the cashier enters it: every point's collection
// deposited, the total spread over 40 slips in two banks.
orv::hospital::upload::DepositEntry dayDeposit(orv::db::Connection& c, const QDate& day) {
  orv::hospital::upload::DepositEntry e;
  e.date = day;
  e.user = QStringLiteral("E0001");
  Currency total;
  orv::db::Recordset rs = c.Call(QStringLiteral("spCash_DepositCOH_ByDate"), {orv::dates::isoDate(day), "N"});
  for (; !rs.Eof(); rs.MoveNext()) {
    if (!rs.Text("COHID").startsWith(QLatin1String("BCASH"))) continue;
    orv::hospital::upload::DepositCashEntry h;
    h.cohId = rs.Text("COHID");
    h.collectionDate = day;
    h.beginning = rs.Money("BegBalance");
    h.collection = rs.Money("Collection");
    h.deposited = h.collection;
    total += h.deposited;
    e.cash << h;
  }
  const Currency each = Currency::fromRaw(total.raw() / kSlips / 100 * 100);
  for (int i = 0; i < kSlips; ++i) {
    orv::hospital::upload::DepositSlipEntry s;
    s.bank = i % 2 ? QStringLiteral("2") : QStringLiteral("1");
    s.reference = QStringLiteral("REF-%1").arg(i + 1);
    s.collectionDate = day;
    s.amount = i + 1 < kSlips ? each : total - Currency::fromRaw(each.raw() * (kSlips - 1));
    s.row = i + 1;
    e.slips << s;
  }
  return e;
}

void run(const char* engine) {
  std::printf("%s\n", engine);
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  orv::db::Connection& c = db.conn();
  orv::db::setDBConnection(&c);
  const double fill = timedMs([&] { depositBenchFill(c); });
  std::printf("  fill: %.0f ms (%d receipts a day over %d days)\n", fill, kReceipts, kRuns);

  QList<double> load, save, again;
  for (int r = 0; r < kRuns; ++r) {
    const QDate day = kFirst.addDays(r);
    load << timedMs([&] { c.Call(QStringLiteral("spCash_DepositCOH_ByDate"), {orv::dates::isoDate(day)}); });
    const auto e = dayDeposit(c, day);
    save << timedMs([&] { orv::hospital::upload::saveDeposit(c, e); });
  }
  for (int r = 0; r < kRuns; ++r) {
    const auto e = dayDeposit(c, kFirst.addDays(r));
    again << timedMs([&] { orv::hospital::upload::saveDeposit(c, e); });
  }
  const QString lines = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CRBDT d JOIN CRB h ON h.Batch = d.Batch "
                                                "WHERE h.BatchType = '12' AND h.BatchDate = ?"),
                                 orv::db::Params{kFirst})
                            .toString();
  std::printf("  a day's batch: %s lines\n", qPrintable(lines));
  reportMs("fresh cash-on-hand lines of a new date", load);
  reportMs("deposit saved with its posting (40 slips, 25 lines)", save);
  reportMs("the same deposit saved again", again);
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, run); }
