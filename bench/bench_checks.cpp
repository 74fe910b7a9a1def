// The checks after issue over 1,000,000 checks in 20 banks, each check with
// its check voucher (four lines) paying one AP voucher, 2 % outstanding
// (neither released nor cleared; their vouchers not posted): the cashier's
// receipt list of a bank from "&Load" to painted, a receipt save of 500
// ticks, the cashier's list of 500 rows laid out, the check register of
// 1,000 numbers, a check's look-up by number in every bank, a cancellation
// and manual outstanding checks entered and corrected. On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md. ORV_BENCH_CHECKS scales it down.
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "BenchEngines.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/ManualChecks.h"
#include "disbursements/checks/CheckRelease.h"
#include "disbursements/checks/ReceivedChecksList.h"
#include "disbursements/checks/frmChkReceive.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "platform/runtime/AppError.h"
#include "ui/modReports.h"

namespace {

using orv::Currency;
using orv::db::Params;

using orv::bench::reportMs;
using orv::bench::timedMs;

const int kChecks = orv::bench::envInt("ORV_BENCH_CHECKS", 1000000);
constexpr int kBanks = 20;
constexpr int kDays = 730;
const QDate kFirstDay(2024, 4, 1);
const QDate kReceiveDay(2026, 3, 31);

// Set-based: each table's rows made in one statement from a table of the
// numbers 0..n-1 and one of the days. Check i is of bank i % 20 + 1, number
// 100000 + i / 20; every 50th of a bank is outstanding.
void checksBenchFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  for (int b = 1; b <= kBanks; ++b)
    c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                             " VALUES (?, ?, ?, 'A', '', ?)"),
              Params{b, QStringLiteral("BANK %1").arg(b, 2, 10, QLatin1Char('0')), QStringLiteral("11%1").arg(b, 2, 10, QLatin1Char('0')),
                     100000 + kChecks / kBanks + 1});
  orv::bench::makeNumbers(c, kChecks);
  c.Execute(QStringLiteral("CREATE TEMP TABLE BenchDays (d bigint, Dt %1, Period text)")
                .arg(c.isPostgres() ? QStringLiteral("date") : QStringLiteral("text")));
  orv::db::Statement day(c, QStringLiteral("INSERT INTO BenchDays (d, Dt, Period) VALUES (?, ?, ?)"));
  for (int d = 0; d < kDays; ++d)
    day.Execute(Params{d, kFirstDay.addDays(d), kFirstDay.addDays(d).toString(QStringLiteral("yyyyMM"))});
  const QString from = QStringLiteral(" FROM BenchNumbers N JOIN BenchDays D ON D.d = N.i % %1").arg(kDays);
  const QString cv = QStringLiteral("'CV' || CAST(N.i AS text)");
  const QString ap = QStringLiteral("'AP' || CAST(N.i AS text)");
  const QString amount = QStringLiteral("(1000 + N.i % 97) * 10000");
  const QString outstanding = QStringLiteral("(N.i / 20) % 50 = 0");  // 2 % of each bank's
  const QString bank = QStringLiteral("(N.i % 20 + 1)");
  const QString acct = QStringLiteral("('11' || substr(CAST(100 + N.i % 20 + 1 AS text), 2, 2))");
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Trade,"
                           " APType, Others, FromRR, Posted, Cancelled, Paid)"
                           " SELECT %1, 'V0001', D.Dt, 'Bench purchase', %2, 'PAYEE', D.Period, 1, 0, 0, 0, 1, 0, 1")
                .arg(ap, amount) + from);
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, Payee, Period, BankID, Cancelled, Posted)"
                           " SELECT %1, D.Dt, %2, 'Bench payment', 'PAYEE', D.Period, %3, 0,"
                           " CASE WHEN %4 THEN 0 ELSE 1 END")
                .arg(cv, amount, bank, outstanding) + from);
  // Four lines: the payable and a withheld tax against an expense, and the
  // bank's credit.
  const QString lines[][3] = {{QStringLiteral("'2010'"), amount, QStringLiteral("0")},
                              {QStringLiteral("'6310'"), QStringLiteral("100000"), QStringLiteral("0")},
                              {QStringLiteral("'2031'"), QStringLiteral("0"), QStringLiteral("100000")},
                              {acct, QStringLiteral("0"), amount}};
  for (int seq = 1; seq <= 4; ++seq)
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                             " SELECT %1, %2, %3, 'Bench line', %4, %5, D.Period")
                  .arg(cv, QString::number(seq), lines[seq - 1][0], lines[seq - 1][1], lines[seq - 1][2]) +
              from);
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo)"
                           " SELECT %1, 'CD', %2, %3, '2010', 1").arg(cv, ap, amount) + from);
  const QString checkNo = QStringLiteral("CAST(100000 + N.i / 20 AS text)");
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                           " Date_Prepared, Posted, Cancelled, Released, Transfer, Date_Transfer, Date_Cleared)"
                           " SELECT %1, %2, %3, D.Dt, 'PAYEE', %4, %5, D.Period, D.Dt,"
                           " CASE WHEN %6 THEN 0 ELSE 1 END, 0, CASE WHEN %6 THEN 0 ELSE 1 END,"
                           " CASE WHEN %6 THEN NULL ELSE 'A' END, CASE WHEN %6 THEN NULL ELSE D.Dt END,"
                           " CASE WHEN %6 THEN NULL ELSE D.Dt END")
                .arg(cv, acct, checkNo, amount, bank, outstanding) + from);
  c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby)"
                           " SELECT %1, %2, %3, 'OR' || CAST(N.i AS text), D.Dt, 'PAYEE'")
                .arg(cv, checkNo, bank) + from + QStringLiteral(" WHERE NOT (%1)").arg(outstanding));
  c.Execute(QStringLiteral("DROP TABLE BenchDays"));
  c.Execute(QStringLiteral("DROP TABLE BenchNumbers"));
  tx.commit();
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

// The bank's outstanding checks (not received), by key.
QList<qint64> outstandingOf(orv::db::Connection& c, int bank, int count) {
  QList<qint64> ids;
  const orv::db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND Released = 0 AND Cancelled = 0 ORDER BY CheckID"),
      Params{bank});
  for (const orv::db::Row& r : rs.Rows()) {
    if (ids.size() == count) break;
    ids << r.value(0).toLongLong();
  }
  return ids;
}

void checksBenchEngine(const char* engineName) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Schema);
  auto& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::UserCode = QStringLiteral("E0001");
  orv::app::Parameters().LoadParameters();
  orv::ui::ReportContext context;
  context.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
  orv::ui::setReportContext(context);
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  // The fill's statements make a million rows each: longer than the
  // program's statement limit allows on a loaded server.
  if (c.isPostgres()) c.Execute(QStringLiteral("SET statement_timeout = 0"));
  const double fill = timedMs([&] { checksBenchFill(c); });
  std::printf("\n%s: %d checks in %d banks loaded in %.1f s (%lld checks, %lld lines, %lld outstanding)\n",
              engineName, kChecks, kBanks, fill / 1000, c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHECKS")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CDBDT")).toLongLong(),
              c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Released = 0")).toLongLong());
  std::fflush(stdout);

  // The receipt list's procedure alone, then "&Load" of the receipt window
  // to the painted list.
  QList<double> procedure;
  for (int i = 0; i < 9; ++i)
    procedure << timedMs([&] {
      c.Call(QStringLiteral("sp_GetOutCheck"),
             {QString(), kReceiveDay.toString(Qt::ISODate), QStringLiteral("4"), QString(), QString::number(i % kBanks + 1)});
    });
  reportMs("receipt list of a bank, the procedure alone (sp_GetOutCheck)", procedure);
  auto& form = orv::forms::instance<orv::disbursements::frmChkReceive>();
  form.ReceiveDate(kReceiveDay.toString(Qt::ISODate));
  form.Show(nullptr);
  auto* banks = form.control<QComboBox>(QStringLiteral("cmbAccount"));
  auto* list = form.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  QList<double> loads;
  int listed = 0;
  for (int i = 0; i < 9; ++i) {
    banks->setCurrentIndex(i % kBanks);
    loads << timedMs([&] {
      orv::test::click(form.control<QPushButton>(QStringLiteral("cmdLoad")));
      list->repaint();
      QApplication::processEvents();
    });
    listed = list->topLevelItemCount();
  }
  form.Unload();
  std::printf("  (%d checks listed a bank)\n", listed);
  reportMs("receipt list of a bank, Load to painted", loads);

  // A receipt save of 500 ticks, and the cashier's list of those 500.
  QList<double> saves, prints;
  for (int i = 0; i < 5; ++i) {
    const int bank = i + 1;
    const QList<qint64> ticked = outstandingOf(c, bank, 500);
    saves << timedMs([&] { orv::disbursements::receiveChecks(c, bank, kReceiveDay.addDays(-i), ticked); });
    QList<orv::disbursements::ReceivedCheckRow> rows;
    for (qint64 id : ticked)
      rows << orv::disbursements::ReceivedCheckRow{QString::number(id), QStringLiteral("PAYEE"),
                                                   QStringLiteral("1,234.00"), QStringLiteral("03/31/2026"),
                                                   QStringLiteral("CV%1").arg(id), QStringLiteral("AP%1").arg(id)};
    prints << timedMs([&] {
      orv::disbursements::layOutReceivedChecks(c, rows, kReceiveDay.toString(Qt::ISODate), QStringLiteral("BANK"));
      orv::ui::TakeLaidOutReport();
    });
  }
  orv::ui::ReleaseCurrentReport();
  reportMs("receipt save of 500 ticks", saves);
  reportMs("cashier's list of 500 rows laid out (Chk&List)", prints);

  // The check register of 1,000 numbers of a bank, every page laid out.
  QList<double> registers;
  for (int i = 0; i < 5; ++i) {
    const QString first = QString::number(100000 + i * 5000), last = QString::number(100000 + i * 5000 + 999);
    registers << timedMs([&] {
      auto report = orv::reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ChkRegisterChkNo.rpt"));
      report->setParameterValue(3, first);
      report->setParameterValue(4, last);
      report->setParameterValue(5, QString::number(i + 1));
      orv::reports::layoutReport(*report, c);
    });
  }
  reportMs("check register of 1,000 numbers laid out", registers);

  // A check's look-up by its number in every bank.
  QList<double> lookups;
  for (int i = 0; i < 21; ++i)
    lookups << timedMs([&] {
      c.Call(QStringLiteral("sp_Search_Check"), {QStringLiteral("4"), QString::number(100000 + i * 2000)});
    });
  reportMs("look-up of a number in every bank (sp_Search_Check)", lookups);

  // A cancellation of an outstanding check (not received; its CV unposted).
  QList<double> cancels;
  const orv::db::Recordset spoiled = c.OpenRecordset(
      QStringLiteral("SELECT CheckID, CheckNo, CVNo, Amount FROM CHECKS WHERE BankID = 20 AND Released = 0 "
                     "AND Date_Transfer IS NULL AND Cancelled = 0 ORDER BY CheckID"));
  for (const orv::db::Row& r : spoiled.Rows()) {
    if (cancels.size() == 11) break;
    const Currency amount = Currency::fromVariant(r.value(3), true);
    cancels << timedMs([&] {
      c.Call(QStringLiteral("sp_CancelCheck"),
             {r.value(1).toString(), r.value(2).toString(), QString(), amount.format(QStringLiteral("0.00")),
              QStringLiteral("E0001"), QStringLiteral("Spoiled in printing"), r.value(0).toString()});
    });
  }
  reportMs("check cancellation (sp_CancelCheck)", cancels);

  // Manual outstanding checks entered, then corrected.
  QList<double> inserts, updates;
  for (int i = 0; i < 21; ++i) {
    orv::bank::ManualCheck m{3, QStringLiteral("1103"), QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("PAYEE"), Currency(1000 + i), QDate(2024, 1, 15), QStringLiteral("E0001")};
    inserts << timedMs([&] { orv::bank::saveManualCheck(c, m, true); });
    m.amount = Currency(2000 + i);
    updates << timedMs([&] { orv::bank::saveManualCheck(c, m, false); });
  }
  reportMs("manual check entered", inserts);
  reportMs("manual check corrected", updates);
  orv::ui::setReportContext(orv::ui::ReportContext());
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return orv::bench::runEngines(argc, argv, checksBenchEngine); }
