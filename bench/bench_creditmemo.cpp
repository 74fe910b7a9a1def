// Credit memos over 100,000 AP vouchers, 20,000 memos and 50,000 returns to
// suppliers (2,000 of them pending, 8 item lines each): the save, from the
// call to the commit, of a manual memo of 200 lines and of a supplier memo
// of 200 lines that stamps its return; and the returns list, from a
// keystroke in its search box to the repainted list. On SQLite and, when
// ORVANTA_TEST_PG names a server, on PostgreSQL. Run by hand; see
// bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/processing/CreditMemoSave.h"
#include "payables/purchases/pick/frmRSHeader.h"
#include "BenchEngines.h"

namespace {

constexpr int kCmVouchers = 100000;
constexpr int kCmMemos = 20000;
constexpr int kCmReturns = 50000;
constexpr int kCmPending = 2000;
// Each save stamps a different pending return, so this must not exceed kCmPending.
constexpr int kCmSaves = 20;

// Loads all rows with set-based statements inside one transaction. The keys come from the counter
// i, so cmRun can work out the record number of a pending return without querying for it.
void cmFill(orv::db::Connection& c) {
  orv::db::Transaction tx(c);
  // Yields the rows 1 to %1. The limit is filled in separately for each statement, before the
  // INSERT text is appended.
  const QString counter = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
  c.Execute(counter.arg(kCmVouchers) +
            QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Particular, Payee, Period, Acct, "
                           "Trade, FromRR, Cancelled, Posted, Paid, RowVersion) "
                           "SELECT 'B' || CAST(1000000 + i AS TEXT), 'S0002', '2026-03-05', 10000000, 'Bench', 'PAYEE', "
                           "'202603', '2010', 1, 0, 0, 1, 0, 1 FROM n"));
  c.Execute(counter.arg(kCmMemos) +
            QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Particular, Payee, Period, Acct, "
                           "Trade, FromRR, Cancelled, Posted, Paid, RowVersion) "
                           "SELECT 'CM' || CAST(1000000 + i AS TEXT), 'S0002', '2026-03-05', -1000000, 'Bench memo', "
                           "'PAYEE', '202603', '2010', 1, 0, 0, 1, 0, 1 FROM n"));
  // The loaded memo numbers end at 1020000, so numbers counted on from 2000000 cannot collide with
  // them.
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 2000000"));
  // Records 500001 to 550000. The first kCmPending get a NULL Voucher, which leaves them pending,
  // and the others carry a memo number: i = 2001 gives record 502001 with CM1002001. The space in
  // "i % 3" matters, because QString::arg would take "%3" for a place marker.
  c.Execute(counter.arg(kCmReturns) +
            QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                           "TransDate, PONumber, RRNumber, LocationID, PU_ID, Status, CorrectionEntry, Remarks, Voucher) "
                           "SELECT 500000 + i, CASE i % 3 WHEN 0 THEN 'SUP-0001' WHEN 1 THEN 'SUP-0002' "
                           "ELSE 'SUP-0003' END, 'RS', 'RB-' || CAST(i AS TEXT), '2026-03-05', '', "
                           "'RS-' || CAST(i AS TEXT), CASE i % 3 WHEN 0 THEN 'PHA' WHEN 1 THEN 'CSR' ELSE 'LAB' END, "
                           "1 + i % 4, 'P', 0, '', CASE WHEN i <= %1 THEN NULL ELSE 'CM' || CAST(1000000 + i % %2 AS TEXT) END "
                           "FROM n")
                .arg(kCmPending)
                .arg(kCmMemos));
  c.Execute(QStringLiteral("WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 8) "
                           "INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                           "Discount, VatRate, VAT, TotalNetCost) "
                           "SELECT h.RecordNumber, k.s, 'SUP-001', 10000, 150000, 0, 120000, 16071, 133929 "
                           "FROM INVENTORY.tbInvRRHeader h, k WHERE h.RecordNumber > 500000"));
  tx.commit();
  // Gives the PostgreSQL planner statistics on the rows just committed; without them it could
  // choose plans from outdated row counts.
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE"));
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty. With 20
// times the median is v[10], the upper of the two middle ones, and p99 is index int(19.8) = 19,
// the same as the worst.
QString cmFigures(QList<double> v) {
  std::sort(v.begin(), v.end());
  const double p99 = v[std::min<int>(int(v.size()) - 1, int(v.size() * 0.99))];
  return QStringLiteral("median %1 ms, p99 %2 ms, worst %3 ms")
      .arg(v[v.size() / 2], 0, 'f', 1)
      .arg(p99, 0, 'f', 1)
      .arg(v.last(), 0, 'f', 1);
}

orv::processing::CreditMemoEntry cmMemo(int lines) {
  orv::processing::CreditMemoEntry m;
  m.voucherDate = m.dueDate = QDate(2026, 3, 10);
  m.vendorID = QStringLiteral("S0002");
  m.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  m.particular = QStringLiteral("Bench memo");
  m.terms = 3;
  m.userCode = QStringLiteral("E0002");
  m.amount = orv::Currency(lines - 1);
  m.lines << orv::processing::CreditMemoLine{orv::app::APAcct, QString(), QStringLiteral("AP"), m.amount, {}, 1};
  for (int i = 2; i <= lines; ++i)
    m.lines << orv::processing::CreditMemoLine{QStringLiteral("1051"), QString(), QStringLiteral("Supplies"), {},
                                               orv::Currency(1), qint16(i)};
  return m;
}

void cmRun(const char* engineName) {
  if (!orv::bench::useEngine(engineName)) return;
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  auto& c = db.conn();
  // Set before the globals and parameters are loaded, since those calls are not handed a
  // connection.
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  orv::app::UserCode = QStringLiteral("E0002");
  orv::test::ScriptedPrompts prompts;
  orv::test::ScriptedPrompts::Scope scope(prompts);
  QElapsedTimer load;
  load.start();
  cmFill(c);
  std::printf("\n%s: %d vouchers, %d memos, %d returns (%d pending) loaded in %.1f s\n", engineName, kCmVouchers,
              kCmMemos, kCmReturns, kCmPending, load.nsecsElapsed() / 1e9);

  // The two kinds of memo alternate in one loop, so both are timed against tables of nearly the
  // same size.
  QList<double> manual, supplier;
  for (int i = 0; i < kCmSaves; ++i) {
    QElapsedTimer t;
    t.start();
    orv::processing::saveCreditMemo(c, cmMemo(200));
    manual << t.nsecsElapsed() / 1e6;
    orv::processing::CreditMemoEntry m = cmMemo(200);
    // Matches the keys made in cmFill: i = 0 takes record 500001, whose TransNum is RB-1, the
    // invoice given below.
    const QString record = QString::number(500001 + i);
    orv::processing::CreditMemoDocument d;
    d.seqNo = 1;
    d.invoice = QStringLiteral("RB-%1").arg(i + 1);
    d.amount = m.amount;
    d.recordNumber = record;
    m.documents = {d};
    m.returns = {record};
    // Restarted here so that building the entry and its document stays out of the supplier time.
    t.restart();
    orv::processing::saveCreditMemo(c, m);
    supplier << t.nsecsElapsed() / 1e6;
  }
  std::printf("  manual memo, 200 lines: %s\n", qPrintable(cmFigures(manual)));
  std::printf("  supplier memo, 200 lines, return stamped: %s\n", qPrintable(cmFigures(supplier)));

  auto& list = orv::forms::instance<orv::purchases::frmRSHeader>();
  list.Show();
  auto* box = list.control<QLineEdit>(QStringLiteral("txtSearch"));
  auto* grid = list.control<QTableWidget>(QStringLiteral("grdReturns"));
  box->setFocus();
  // Three rounds of eight texts give 24 times in each list.
  QList<double> typed, emptied;
  for (int round = 0; round < 3; ++round)
    for (const char* text : {"M", "ME", "MET", "L", "LU", "LUZ", "-17", "B-1"}) {
      // All but the last letter typed beforehand; the last one is timed.
      const QString all = QString::fromLatin1(text);
      box->setText(all.chopped(1));
      // Handles the events left by the preset text before the clock starts, so they are not
      // charged to the keystroke. For a one-letter text the preset is empty, and the key is typed
      // over the unfiltered list.
      QApplication::processEvents();
      QElapsedTimer t;
      t.start();
      QTest::keyClicks(box, all.right(1));
      // Delivers the queued repaint within the timed span; without it only the handling of the key
      // would be measured.
      QApplication::processEvents();
      typed << t.nsecsElapsed() / 1e6;
      t.restart();
      box->clear();
      QApplication::processEvents();
      emptied << t.nsecsElapsed() / 1e6;
    }
  // The row count is read after the last clear, so it belongs to the list with an empty search box
  // and not to the last text typed.
  std::printf("  returns list, keystroke to repainted list: %s (last list %d rows)\n", qPrintable(cmFigures(typed)),
              grid->rowCount());
  std::printf("  returns list, box emptied (every pending return): %s\n", qPrintable(cmFigures(emptied)));
  // The form is unloaded and the global connection reset while db still exists. db is destroyed
  // when this function returns, and a pointer left behind would dangle into the next engine's run.
  list.Unload();
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication is constructed, because Qt picks its platform plugin there. A
  // value already set by the caller is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const char* engine : {"sqlite", "postgres"}) cmRun(engine);
  return 0;
}
