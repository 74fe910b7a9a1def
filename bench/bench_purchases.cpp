// The purchase documents over 200,000 receipts of 400 suppliers (5 lines
// each, 5 % pending; the first supplier has 500 pending), 20,000 inventory
// and 5,000 fixed-asset suppliers and 20,000 deliveries, filled set-based in
// the engine: the pending receipts of that supplier from the code accepted
// in "Purchase Recording" to the painted list; a keystroke (one to three
// letters) in both supplier pick lists; the pending list with and without
// search text; a 50-line receipt loaded with its lines; 20 documents
// stamped in one transaction. ORV_BENCH_RECEIPTS scales the receipts. On
// SQLite and, when ORVANTA_TEST_PG names a server, on PostgreSQL. Run by
// hand; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "FormDriver.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/clsActiveSupplier.h"
#include "payables/purchases/clsInvHeader.h"
#include "payables/purchases/clsInventory.h"
#include "payables/purchases/clsSupplierFA.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/pick/frmRRHeader.h"
#include "platform/forms/Prompts.h"

namespace {

using orv::db::Connection;
using orv::db::Params;

// The fallback serves only when the variable is not set; a value that is not a number gives 0.
int purchasesEnv(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}
// Read before main starts. The stamping run uses record 100000 + 19 * 400, so at least 7,601
// receipts are needed for its 20 documents to exist.
const int kReceipts = purchasesEnv("ORV_BENCH_RECEIPTS", 200000);
constexpr int kReceiptSuppliers = 400;
constexpr int kInvSuppliers = 20000;
constexpr int kFASuppliers = 5000;
// Four deliveries for each fixed-asset supplier. One in twenty is pending, 1,000 in all.
constexpr int kDeliveries = 20000;
constexpr int kFirstRecord = 100000;
// One below the first generated number, so it cannot collide with a receipt of the series whatever
// ORV_BENCH_RECEIPTS is.
constexpr int kBigRecord = 99999;  // the 50-line receipt
constexpr int kRuns = 30;

// 1 .. n as rows of a column `i`.
QString purchasesSeries(Connection& c, qint64 n) {
  // Both forms give a plain SELECT with the single column i, because the callers put it in
  // parentheses after FROM and their expressions use i by that name.
  if (c.isPostgres()) return QStringLiteral("SELECT generate_series(1, %1) AS i").arg(n);
  return QStringLiteral("SELECT i FROM (WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                        "SELECT i FROM s) q")
      .arg(n);
}

// A syllable of a supplier's name: the k-th of sixteen, k an integer
// expression.
QString purchasesSyllable(const QString& k) {
  // k must lie between 0 and 15. Each syllable takes two letters and substr counts from 1, so k =
  // 0 reads position 1, BA, and k = 15 reads position 31, ZE. The parentheses keep an expression
  // such as i % 16 whole when it is doubled.
  return QStringLiteral("substr('BACADAGOKELUMAMENIPARIROSATOVIZE', 2 * (%1) + 1, 2)").arg(k);
}

// Names "<three syllables> <trade> <number>": the first syllable cycles
// fastest, so one letter lists about a sixteenth of the suppliers.
QString purchasesName(const QString& trade) {
  // Supplier 1 becomes "CABABA MEDICAL SUPPLY 1": 1 % 16 picks CA, and both divisions give 0, BA.
  // After 4,096 suppliers the syllables repeat, and the number at the end keeps the names
  // distinct.
  return QStringLiteral("%1 || %2 || %3 || ' %4 ' || CAST(i AS VARCHAR(12))")
      .arg(purchasesSyllable(QStringLiteral("i % 16")), purchasesSyllable(QStringLiteral("(i / 16) % 16")),
           purchasesSyllable(QStringLiteral("(i / 256) % 16")), trade);
}

// Counts from 1, so supplierCode(1) is BS100001, the code the fill gives to its first supplier.
QString supplierCode(int n) { return QStringLiteral("BS%1").arg(100000 + n); }

void purchasesFill(Connection& c) {
  const QDate day(2026, 11, 16);
  // All the tables are filled in one transaction, which spares a commit for each statement and
  // leaves nothing half filled if one fails.
  orv::db::Transaction tx(c);
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvSupplier (SupplierID, SupplierName, TIN, isVAT, Status) "
                           "SELECT 'BS' || CAST(100000 + i AS VARCHAR(12)), %1, '', 1, 'A' FROM (%2) n")
                .arg(purchasesName(QStringLiteral("MEDICAL SUPPLY")), purchasesSeries(c, kInvSuppliers)));
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFASupplier (SupplierID, SupplierName, Status) "
                           "SELECT 'BF' || CAST(100000 + i AS VARCHAR(12)), %1, 'A' FROM (%2) n")
                .arg(purchasesName(QStringLiteral("FURNITURE")), purchasesSeries(c, kFASuppliers)));
  // Receipt i (0-based) of supplier i mod 400; the receipts of every 20th
  // round are pending, and every receipt of the first supplier; one in ten
  // is a return.
  const QString i0 = QStringLiteral("(i - 1)");
  // Counted from 0: row 402 gives 401 % 400 = 1, the second supplier, BS100002.
  const QString supplier = QStringLiteral("(%1 % %2)").arg(i0).arg(kReceiptSuppliers);
  // The whole-number division by 400 gives the round. 200,000 receipts make 500 rounds, of which
  // 25 are pending, so a supplier other than the first has 25 pending receipts against the first
  // one's 500.
  const QString pending =
      QStringLiteral("(%1 = 0 OR (%2 / %3) % 20 = 0)").arg(supplier, i0).arg(kReceiptSuppliers);
  // A pending receipt has either an empty voucher or NULL, by the parity of its number, so the
  // lists meet both forms. As 400 is even, a supplier has only one of them; the first always has
  // the empty text. The first supplier is also kept free of returns, so that all its receipts
  // count as purchases.
  c.Execute(QStringLiteral(
                "INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, TransDate, "
                "InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, Voucher, "
                "CorrectionEntry, Remarks, PORecordNumber) "
                "SELECT %1 + %2, 'BS' || CAST(100001 + %3 AS VARCHAR(12)), "
                "CASE WHEN %3 <> 0 AND %2 % 10 = 9 THEN 'RS' ELSE 'PU' END, 'SI-' || CAST(%2 AS VARCHAR(12)), ?, ?, "
                "'PO-' || CAST(%2 AS VARCHAR(12)), 'RR-' || CAST(%1 + %2 AS VARCHAR(12)), "
                "'DR-' || CAST(%2 AS VARCHAR(12)), CASE %2 % 3 WHEN 0 THEN 'PHA' WHEN 1 THEN 'CSR' ELSE 'LAB' END, "
                "1, 1, 'P', CASE WHEN %4 THEN (CASE WHEN %2 % 2 = 0 THEN '' ELSE NULL END) "
                "ELSE 'BV' || CAST(%2 AS VARCHAR(12)) END, 0, 'Bench receipt', '' FROM (%5) n")
                .arg(kFirstRecord)
                .arg(i0, supplier, pending, purchasesSeries(c, kReceipts)),
            Params{day, day});
  // Five lines each; the 50-line receipt of the second supplier, pending.
  const QString lines = QStringLiteral(
      "INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, Discount, VatRate, "
      "VAT, TotalNetCost) SELECT %1, %2, CASE (%2) % 5 WHEN 0 THEN 'MED-001' WHEN 1 THEN 'MED-002' "
      "WHEN 2 THEN 'SUP-001' WHEN 3 THEN 'REA-001' ELSE 'SUP-002' END, 100000, 1120000, 0, 120000, 120000, 1120000 "
      "FROM (%3) n");
  c.Execute(lines.arg(QStringLiteral("%1 + (i - 1) / 5").arg(kFirstRecord), QStringLiteral("(i - 1) % 5 + 1"),
                      purchasesSeries(c, qint64(kReceipts) * 5)));
  // Written apart from the series with an empty voucher, so it is one more pending receipt of the
  // second supplier and leaves the first one's count at 500.
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                           "TransDate, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, Voucher, CorrectionEntry) "
                           "VALUES (?, ?, 'PU', 'SI-BIG', ?, 'RR-BIG', 'DR-BIG', 'PHA', 1, 1, 'P', '', 0)"),
            Params{kBigRecord, supplierCode(2), day});
  // The same statement with a fixed record number, so the row number itself serves as the line
  // number, 1 to 50.
  c.Execute(lines.arg(QString::number(kBigRecord), QStringLiteral("i"), purchasesSeries(c, 50)));
  // Deliveries of supplier i mod 5,000, one line each; one in twenty pending.
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, IVDate, PONum, TransDate, "
                           "TotalCost, VAT, Discount, Voucher) "
                           "SELECT 'CB-' || CAST(100000 + i AS VARCHAR(12)), "
                           "'BF' || CAST(100001 + (i - 1) % %1 AS VARCHAR(12)), 'IV-' || CAST(i AS VARCHAR(12)), ?, "
                           "'', ?, 500000000, 60000000, 0, CASE WHEN i % 20 = 0 THEN '' "
                           "ELSE 'BW' || CAST(i AS VARCHAR(12)) END FROM (%2) n")
                .arg(kFASuppliers)
                .arg(purchasesSeries(c, kDeliveries)),
            Params{day, day});
  // Reads the numbers back from the headers just written, so each delivery gets its one line
  // without the number being built a second time. The pattern leaves out deliveries the demo data
  // may hold.
  c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, CategoryID, "
                           "DeptID) SELECT CANum, 1, 'Bench asset', 10000, 500000000, NULL, NULL "
                           "FROM FIXEDASSET.tbFACAHeader WHERE CANum LIKE 'CB-%'"));
  tx.commit();
  // Without fresh statistics the planner would judge the tables by their size before the fill. On
  // PostgreSQL only the six filled tables are analyzed, on SQLite the whole database.
  if (c.isPostgres()) {
    for (const char* t : {"INVENTORY.tbInvRRHeader", "INVENTORY.tbInvRRDetails", "INVENTORY.tbInvSupplier",
                          "FIXEDASSET.tbFASupplier", "FIXEDASSET.tbFACAHeader", "FIXEDASSET.tbFACADetail"})
      c.Execute(QStringLiteral("ANALYZE ") + QLatin1String(t));
  } else {
    c.Execute(QStringLiteral("ANALYZE"));
  }
}

// Takes the nearest element and does not interpolate. For 30 runs the median is int(14.5 + 0.5) =
// 15, the sixteenth smallest, and the p99 is int(28.71 + 0.5) = 29, the largest. An empty list
// gives 0.
double purchasesPercentile(QList<double> v, double p) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return 0;
  return v[std::min<int>(int(v.size()) - 1, int(p * (v.size() - 1) + 0.5))];
}

void purchasesReport(const QString& what, const QList<double>& ms) {
  std::printf("  %-62s median %7.2f ms, p99 %7.2f ms (%lld runs)\n", qPrintable(what), purchasesPercentile(ms, 0.5),
              purchasesPercentile(ms, 0.99), static_cast<long long>(ms.size()));
}

// Returns milliseconds and drops whatever fn returns. Everything inside fn is counted, so callers
// do their preparation before the call.
template <class Fn>
double purchasesTimed(Fn fn) {
  QElapsedTimer t;
  t.start();
  fn();
  return t.nsecsElapsed() / 1e6;
}

// SQLite's plans of the statements the lists run, with constants in place
// of their parameters.
void purchasesPlans(Connection& c) {
  const orv::db::Dialect& d = c.dialect();
  // The part common to the three pending lists; %1 takes the condition in which they differ.
  // COALESCE treats a NULL voucher and an empty one alike, as the fill writes both.
  const QString pendingRR = QStringLiteral(
      "SELECT H.RecordNumber, S.SupplierName, (SELECT SUM(D.TotalNetCost) FROM INVENTORY.tbInvRRDetails D "
      "WHERE D.RecordNumber = H.RecordNumber) AS Total FROM INVENTORY.tbInvRRHeader H "
      "LEFT JOIN INVENTORY.tbInvSupplier S ON S.SupplierID = H.SupplierID "
      "WHERE H.Status = 'P' AND COALESCE(H.Voucher, '') = '' AND %1 ORDER BY H.RecordNumber");
  // The dialect builds each prefix test, so the plan is asked for the form of comparison this
  // engine is given.
  QString text = QStringLiteral("(%1 OR %2 OR %3 OR %4)")
                     .arg(d.startsWith(QStringLiteral("S.SupplierName"), QStringLiteral("'bam%'")),
                          d.startsWith(QStringLiteral("H.RRNumber"), QStringLiteral("'bam%'")),
                          d.startsWith(QStringLiteral("H.TransNum"), QStringLiteral("'bam%'")),
                          d.startsWith(QStringLiteral("H.DocNum"), QStringLiteral("'bam%'")));
  const QList<QPair<QString, QString>> statements{
      {QStringLiteral("pending of a supplier"),
       pendingRR.arg(QStringLiteral("H.SummaryCode = 'PU' AND H.SupplierID = '%1'").arg(supplierCode(1)))},
      {QStringLiteral("pending, no text"), pendingRR.arg(QStringLiteral("H.SummaryCode = 'PU'"))},
      {QStringLiteral("pending, text"), pendingRR.arg(QStringLiteral("H.SummaryCode = 'PU' AND ") + text)},
      {QStringLiteral("FA supplier pick list"),
       QStringLiteral("SELECT SupplierName, SupplierID FROM FIXEDASSET.tbFASupplier WHERE (%1 OR %2) "
                      "ORDER BY SupplierName, SupplierID")
           .arg(d.startsWith(QStringLiteral("SupplierName"), QStringLiteral("'bam%'")),
                d.startsWith(QStringLiteral("SupplierID"), QStringLiteral("'bam%'")))},
      {QStringLiteral("supplier pick list"),
       QStringLiteral("SELECT DisplayName, Code FROM ActiveSuppliers WHERE %1 ORDER BY SupplierName, Code")
           .arg(d.startsWith(QStringLiteral("SupplierName"), QStringLiteral("'bam%'")))},
  };
  // SQLite answers with one row for each step of the plan; the steps are joined into a single line
  // of output.
  for (const auto& [name, sql] : statements) {
    orv::db::Recordset rs = c.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext()) lines << rs.Text(QStringLiteral("detail")).trimmed();
    std::printf("  plan, %s: %s\n", qPrintable(name), qPrintable(lines.join(QStringLiteral(" / "))));
  }
}

// PostgreSQL will not prepare an EXPLAIN: its statistics tell which indexes
// of the receipts the lists walked.
void purchasesIndexScans(Connection& c) {
  QThread::msleep(1100);  // pending statistics are flushed at most once a second
  // Drops any statistics this session has already cached, so that the query below reads the
  // current counts.
  c.Execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  // The table names are in lower case because PostgreSQL folds unquoted names that way when it
  // creates them. The counts are running totals, not those of a single list.
  orv::db::Recordset rs = c.OpenRecordset(QStringLiteral(
      "SELECT indexrelname, idx_scan FROM pg_stat_user_indexes WHERE relname IN ('tbinvrrheader', 'tbinvsupplier', "
      "'tbfasupplier') ORDER BY indexrelname"));
  for (; !rs.Eof(); rs.MoveNext()) std::printf("  index %s: %s scans\n", qPrintable(rs.Text(0)), qPrintable(rs.Text(1)));
}

// The supplier pick list opened by Validate of one letter, then the box
// emptied and the three letters typed one at a time, each until the list is
// refilled; the list is then cancelled.
struct PurchasesPickTimes {
  // Element k holds the times after k + 1 letters. The caller passes the same object for all
  // prefixes and rounds, so the times gather here and rows keeps the largest count seen.
  QList<double> letters[3];
  int rows[3] = {0, 0, 0};
};

// Validate does not return while its modal list is open, so the typing is done from a timer that
// fires inside the list's own event loop. The prefix must have three letters.
template <class Validate>
void purchasesPick(const QString& prefix, PurchasesPickTimes& times, Validate validate) {
  bool done = false;
  auto* poll = new QTimer;
  // An interval of zero fires whenever the event loop has nothing else to do, so the list is
  // noticed soon after it opens.
  poll->setInterval(0);
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* w = QApplication::activeModalWidget();
    auto* grid = w ? w->findChild<QTableView*>(QStringLiteral("grdDispWindow")) : nullptr;
    // Tried again at the next tick until the list is open and holds rows, so the first fill is
    // over before any key is timed.
    if (!grid || grid->model()->rowCount() == 0) return;
    // Stopped before typing, because processEvents below would otherwise fire the timer again and
    // start this function inside itself.
    poll->stop();
    // The timer is still emitting its signal here, so it may only be deleted later, from the event
    // loop.
    poll->deleteLater();
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
    box->setFocus();
    for (int k = 0; k < 3; ++k) {
      // The box already holds the letter given to Validate; with the text selected, the first key
      // replaces it and is not added to it.
      if (k == 0) box->selectAll();
      QElapsedTimer t;
      t.start();
      QTest::keyClick(box, prefix.at(k).toLatin1());
      QCoreApplication::processEvents();
      // repaint() draws at once, so the drawing of the refilled list falls within the measured
      // time.
      grid->viewport()->repaint();
      times.letters[k] << t.nsecsElapsed() / 1e6;
      times.rows[k] = qMax(times.rows[k], int(grid->model()->rowCount()));
    }
    // Closes the list; only then does the call of validate below return.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    done = true;
  });
  // Started before validate, which blocks for as long as the list is open.
  poll->start();
  validate(prefix.left(1));
  if (!done) std::printf("  (no pick list for %s)\n", qPrintable(prefix));
}

// Answers every message box with OK (none is expected).
class PurchasesSilent : public orv::forms::PromptService {
 public:
  // Answering at once keeps a message from halting the run, and the printed text shows that the
  // times around it are doubtful.
  int messageBox(const orv::forms::PromptRecord& p) override {
    std::printf("  unexpected message: %s\n", qPrintable(p.text));
    return orv::forms::vbOK;
  }
  std::optional<QString> inputBox(const orv::forms::PromptRecord&) override { return std::nullopt; }
  QString saveFileName(const orv::forms::PromptRecord&) override { return {}; }
  QString openFileName(const orv::forms::PromptRecord&) override { return {}; }
  bool choosePrinter(const orv::forms::PromptRecord&, QPrinter&) override { return false; }
};

void purchasesPendingWindow(Connection&) {
  auto& f = orv::forms::instance<orv::purchases::frmRRHeader>();
  QList<double> opened;
  // Only one sample is taken, so the median and the p99 reported for the opening are the same
  // number.
  opened << purchasesTimed([&] {
    f.Show();
    QCoreApplication::processEvents();
  });
  QWidget* w = f.window();
  // Key presses and focus need an active window, so the window is activated and waited for before
  // anything is typed.
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w);
  auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwHeader"));
  purchasesReport(QStringLiteral("window opened with every pending receipt (%1)").arg(list->topLevelItemCount()), opened);
  auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtSupplierID"));
  QList<double> accepted;
  int rows = 0;
  for (int i = 0; i < kRuns; ++i) {
    box->setFocus();
    // Typing is left out of the time, which starts at Enter. The code is typed in lower case
    // although it is stored in upper case.
    orv::test::typeInto(box, supplierCode(1).toLower());
    accepted << purchasesTimed([&] {
      orv::test::pressEnter(box);
      QCoreApplication::processEvents();
      list->viewport()->repaint();
    });
    rows = list->topLevelItemCount();
  }
  purchasesReport(QStringLiteral("pending receipts of a supplier, accepted to painted (%1)").arg(rows), accepted);
  f.Unload();
}

// Fills a fresh database for one engine and runs the measurements in turn. The lists are timed
// before the stamping, which changes vouchers, and the global connection is valid only until the
// end of this function.
void purchasesRun(const char* engineName) {
  // The engine is chosen through the environment, so this has to precede both the availability
  // test and the creation of the database.
  qputenv("ORVANTA_TEST_ENGINE", engineName);
  if (!orv::test::engineAvailable()) {
    std::printf("%s: no server named by ORVANTA_TEST_PG, skipped\n", engineName);
    return;
  }
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  Connection& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  orv::app::Parameters().LoadParameters();
  const double fillMs = purchasesTimed([&] { purchasesFill(c); });
  std::printf("\n%s: %d receipts (%d lines), %d + %d suppliers, %d deliveries filled in %.1f s\n", engineName,
              kReceipts, kReceipts * 5, kInvSuppliers, kFASuppliers, kDeliveries, fillMs / 1000);
  // EXPLAIN QUERY PLAN is SQLite's own statement; PostgreSQL reports its index scans at the end
  // instead.
  if (!c.isPostgres()) purchasesPlans(c);

  purchasesPendingWindow(c);

  // Each prefix is a first syllable and the first letter of a possible second one, such as BA and
  // M, so all three letters still find names. Ten prefixes in three rounds give 30 times for each
  // number of letters.
  const QStringList prefixes{"bam", "cad", "dag", "gok", "kel", "lum", "mam", "nip", "rir", "tov"};
  PurchasesPickTimes inventory, fixedAsset;
  for (int round = 0; round < 3; ++round)
    for (const QString& p : prefixes) {
      purchasesPick(p, inventory, [](const QString& text) { orv::purchases::clsActiveSupplier().Validate(text); });
      purchasesPick(p, fixedAsset, [](const QString& text) { orv::purchases::clsSupplierFA().Validate(text); });
    }
  for (int k = 0; k < 3; ++k) {
    purchasesReport(QStringLiteral("supplier pick list, %1 letter(s) (up to %2 rows)").arg(k + 1).arg(inventory.rows[k]),
                    inventory.letters[k]);
    purchasesReport(QStringLiteral("F.A. supplier pick list, %1 letter(s) (up to %2 rows)").arg(k + 1).arg(fixedAsset.rows[k]),
                    fixedAsset.letters[k]);
  }

  QList<double> all, text, statement;
  int allRows = 0, textRows = 0;
  for (int i = 0; i < kRuns; ++i) {
    // The procedure is timed alone beside the full call, so the difference shows what building the
    // objects costs. All three are taken in the same loop and so under like conditions.
    statement << purchasesTimed([&] { c.Call(QStringLiteral("sp_Filter_Inv_RR_Ver2"), {QString()}).RecordCount(); });
    all << purchasesTimed([&] { allRows = orv::purchases::clsInventory().GetPendingRR(QString())->Count(); });
    text << purchasesTimed([&] { textRows = orv::purchases::clsInventory().GetPendingRR(QStringLiteral("bam"))->Count(); });
  }
  purchasesReport(QStringLiteral("pending receipts, no text (%1)").arg(allRows), all);
  purchasesReport(QStringLiteral("the same, the procedure alone"), statement);
  purchasesReport(QStringLiteral("pending receipts, text \"bam\" (%1)").arg(textRows), text);

  QList<double> loads;
  int lines = 0, references = 0;
  for (int i = 0; i < kRuns; ++i)
    loads << purchasesTimed([&] {
      // A new object for each run, so nothing loaded before can shorten the next load.
      orv::purchases::clsInvHeader h;
      h.Load(c, QString::number(kBigRecord));
      references = h.References().Count();
      lines = c.Call(QStringLiteral("sp_Load_RRDetails"), {QString::number(kBigRecord)}).RecordCount();
    });
  purchasesReport(QStringLiteral("50-line receipt loaded (%1 lines, %2 account lines)").arg(lines).arg(references), loads);

  // The first supplier's pending receipts, 20 at a time, stamped in one
  // transaction and released again.
  QStringList records;
  // Steps of 400 stay with the first supplier: 100000, 100400 and so on to 107600, all of them
  // pending.
  for (int k = 0; k < 20; ++k) records << QString::number(kFirstRecord + k * kReceiptSuppliers);
  QList<double> stamps;
  for (int i = 0; i < kRuns; ++i) {
    const QString voucher = QStringLiteral("BENCH%1").arg(i);
    // The commit is inside the timed part, since making the change permanent belongs to the cost
    // of stamping.
    stamps << purchasesTimed([&] {
      orv::db::Transaction tx(c);
      orv::purchases::stampPurchaseDocuments(c, QStringLiteral("IN"), records, voucher);
      tx.commit();
    });
    // Releasing by voucher number, outside the clock, makes the same 20 receipts pending again for
    // the next run.
    orv::db::Transaction tx(c);
    orv::purchases::releasePurchaseDocuments(c, voucher);
    tx.commit();
  }
  purchasesReport(QStringLiteral("20 documents stamped, committed"), stamps);
  // Left until now so that the counts take in all the lists above.
  if (c.isPostgres()) purchasesIndexScans(c);
  // The database is destroyed when this function returns, so the global pointer is cleared first.
  orv::db::setDBConnection(nullptr);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::test::registerDataLibraries();
  PurchasesSilent silent;
  // The service is only pointed to, so it must outlive both runs; it is taken out again before
  // main returns and destroys it.
  orv::forms::setPromptService(&silent);
  for (const char* engine : {"sqlite", "postgres"}) {
    // Without ORV_BENCH_ENGINE both engines run; with it, only the one whose name matches exactly.
    const QByteArray only = qgetenv("ORV_BENCH_ENGINE");
    if (only.isEmpty() || only == engine) purchasesRun(engine);
  }
  orv::forms::setPromptService(nullptr);
  return 0;
}
