// The supplier voucher over 100,000 vouchers and 200,000 receiving reports:
// 50 pending receipts of one supplier (5 of them free-goods receipts beside
// a regular one; 40 item lines in four classifications each, so 2,000 item
// lines) handed to the voucher form as the pick list hands them, from the
// hand-over to the filled window (load); then "&Save" clicked, from the click
// to the commit and the closed window (save); then the saved voucher
// reopened (edit load). Each run releases the receipts again. On SQLite
// and, when ORVANTA_TEST_PG names a server, on PostgreSQL. ORV_BENCH_RECEIPTS
// and ORV_BENCH_VOUCHERS scale the files. Run by hand; see bench/README.md.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "PayablesBench.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/PurchaseHooks.h"
#include "payables/purchases/clsRR.h"
#include "payables/purchases/data/PurchaseDocuments.h"
#include "payables/purchases/voucher/Register.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"

namespace {

using orv::db::Connection;
using orv::db::Params;
using namespace orv::bench;

// These two are read before main starts, so the variables must already be set in the environment.
// Background receipts are numbered 100000 + i and must stay below 900001, where the picked ones
// begin, so ORV_BENCH_RECEIPTS can go no higher than 800,000.
const int kBenchReceipts = payablesEnv("ORV_BENCH_RECEIPTS", 200000);
const int kBenchVouchers = payablesEnv("ORV_BENCH_VOUCHERS", 100000);
constexpr int kPicked = 50;
// Must not exceed half of kPicked: each free receipt borrows the document number of a regular one,
// counted from the first.
constexpr int kFreeReceipts = 5;
constexpr int kItemLines = 40;
constexpr int kVoucherRuns = 20;
constexpr int kFirstPicked = 900001;

// The file: the vouchers, 200,000 receipts of other suppliers, each taken
// up by a voucher, and the 50 pending receipts of PACIFIC DIAGNOSTICS
// (SUP-0003) at the laboratory, with a fourth classification there.
void voucherBenchFill(Connection& c) {
  const QDate day(2026, 3, 5);
  orv::db::Transaction tx(c);
  payablesFillVouchers(c, kBenchVouchers);
  // The supplier alternates with i % 2 between SUP-0001 and SUP-0002, so none of these rows
  // belongs to SUP-0003, and the filled Voucher column marks them as taken up.
  c.Execute(QStringLiteral(
                "INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, TransDate, "
                "InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, Voucher, "
                "CorrectionEntry, Remarks) SELECT 100000 + i, 'SUP-000' || CAST(1 + i % 2 AS VARCHAR(2)), 'PU', "
                "'SI-' || CAST(i AS VARCHAR(12)), ?, ?, '', 'RR-' || CAST(100000 + i AS VARCHAR(12)), "
                "'SI-' || CAST(i AS VARCHAR(12)), 'PHA', 1, 3, 'P', 'BV' || CAST(100000000 + i AS VARCHAR(12)), 0, "
                "'' FROM (%1) n")
                .arg(payablesSeries(c, kBenchReceipts)),
            Params{day, day});
  // One line for each background header, joined by the same 100000 + i. Amounts are stored in
  // ten-thousandths: quantity 1, cost 112, VAT rate 12, VAT 12, total 112.
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                           "Discount, VatRate, VAT, TotalNetCost) SELECT 100000 + i, 1, 'MED-001', 10000, 1120000, 0, "
                           "120000, 120000, 1120000 FROM (%1) n")
                .arg(payablesSeries(c, kBenchReceipts)));

  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvClassification (ItemClassificationID, ItemClassificationName) "
                           "VALUES ('XRF', 'X-RAY FILMS')"));
  c.Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, ClassDesc, PurchaseCode) VALUES ('XRF', 'X-RAY FILMS', "
                           "'1053')"));
  c.Execute(QStringLiteral("INSERT INTO tbInvClassLocation_Link (LocationID, ItemClassificationID, PurchaseCode) "
                           "VALUES ('LAB', 'XRF', '1053'), ('LAB', 'MED', '1050'), ('LAB', 'SUP', '1051')"));
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemDesc, ItemClassificationID) "
                           "VALUES ('XRF-001', 'X-RAY FILM', '14 X 17', 'XRF')"));
  // Receipts k = 1 .. 50; the last five are free-goods receipts of the
  // first five's document numbers.
  orv::db::Statement header(
      c, QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                        "TransDate, InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, "
                        "CorrectionEntry, Remarks) VALUES (?, 'SUP-0003', 'PU', ?, ?, ?, ?, ?, ?, 'LAB', ?, 3, 'P', 0, "
                        "'')"));
  // Prepared once and executed for each of the 2,000 item lines.
  orv::db::Statement line(c, QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, "
                                            "Quantity, ListCost, Discount, VatRate, VAT, TotalNetCost) "
                                            "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"));
  const char* const items[] = {"MED-001", "SUP-002", "REA-001", "XRF-001"};
  for (int k = 1; k <= kPicked; ++k) {
    const bool free = k > kPicked - kFreeReceipts;
    // Receipt 46 gets document 1 and so shares SI-B0001 and PO-B1 with receipt 1, while its
    // RRNumber stays its own, RR-B46.
    const int document = free ? k - (kPicked - kFreeReceipts) : k;
    const QString transNum = QStringLiteral("SI-B%1").arg(document, 4, 10, QLatin1Char('0'));
    // Voucher is not among the inserted columns, which leaves the receipt pending. The last value
    // is PU_ID, 3 for a free-goods receipt and 1 for a regular one.
    header.Execute(Params{kFirstPicked + k - 1, transNum, day, day, QStringLiteral("PO-B%1").arg(document),
                          QStringLiteral("RR-B%1").arg(k), transNum, free ? 3 : 1});
    for (int l = 1; l <= kItemLines; ++l) {
      const qint64 quantity = 1 + (l % 7);
      const orv::Currency cost = orv::Currency::fromRaw(1120000 + 10000 * l);
      const orv::Currency net = cost * quantity;
      line.Execute(Params{kFirstPicked + k - 1, l, QString::fromLatin1(items[l % 4]),
                          Params::money(orv::Currency(quantity)), Params::money(cost), Params::money(orv::Currency(12)),
                          Params::money(orv::Currency::fromRaw(net.raw() * 12 / 112)), Params::money(net)});
    }
  }
  tx.commit();
  // Run after the commit, so that the planner's statistics cover the rows just filled.
  c.Execute(QStringLiteral("ANALYZE"));
}

// The 50 receipts as the pick list hands them, in its order.
orv::purchases::PickedDocuments voucherBenchPicked() {
  orv::purchases::PickedDocuments out;
  for (int k = 0; k < kPicked; ++k) {
    // Only the source, the record number and the key (PU900001 for the first) are set; the other
    // fields keep their defaults.
    auto rr = std::make_shared<orv::purchases::clsRR>();
    rr->SourceType = QStringLiteral("IN");
    rr->RecordNumber = QString::number(kFirstPicked + k);
    rr->Key = QStringLiteral("PU") + rr->RecordNumber;
    out << rr;
  }
  return out;
}

// Runs `opened` once the voucher form is the active modal window.
void voucherBenchWhenShown(std::function<void(QWidget*)> opened) {
  // On the heap without a parent, because this function returns before the window exists. Call it
  // before the blocking call that opens the form: the timer then fires inside the modal window's
  // own event loop.
  auto* poll = new QTimer;
  poll->setInterval(0);
  QObject::connect(poll, &QTimer::timeout, [poll, opened] {
    QWidget* w = QApplication::activeModalWidget();
    // Another modal window, such as a prompt, is passed over and polling goes on.
    if (!w || w->objectName() != QLatin1String("frmAPVEntryPurchase")) return;
    // Stopped before opened runs, since a save may spin a nested event loop in which the timer
    // would fire again and start a second save. It is deleted later because its own signal is
    // still being delivered.
    poll->stop();
    poll->deleteLater();
    opened(w);
  });
  poll->start();
}

void voucherBenchSave(QWidget* w) {
  auto* type = w->findChild<QComboBox*>(QStringLiteral("cboType"));
  // An index of 0 or -1 counts as no type chosen; the second entry is then taken. A hidden combo
  // box is left alone.
  if (type && type->isVisible() && type->currentIndex() <= 0) type->setCurrentIndex(1);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOption0")), Qt::LeftButton);
}

void voucherBenchRun(const char* engineName) {
  orv::test::TestDatabase db(orv::test::TestDatabase::Demo);
  Connection& c = db.conn();
  orv::db::setDBConnection(&c);
  orv::app::ResetGlobalVariables();
  // Deleted first so that exactly one row with this code remains, and written before
  // LoadParameters so that the loaded parameters include it.
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLERRINVOUCHER'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLEMULTIPLERRINVOUCHER', 'Y', '')"));
  orv::app::Parameters().LoadParameters();
  const double fillMs = payablesTimed([&] { voucherBenchFill(c); });
  std::printf("\n%s: %d vouchers, %d + %d receipts filled in %.1f s\n", engineName, kBenchVouchers, kBenchReceipts,
              kPicked, fillMs / 1000);

  auto& form = orv::forms::instance<orv::purchases::frmAPVEntryPurchase>();
  QList<double> loads, saves, totals, edits;
  int rows = 0, lines = 0;
  QStringList records;
  for (int k = 0; k < kPicked; ++k) records << QString::number(kFirstPicked + k);
  for (int run = 0; run < kVoucherRuns; ++run) {
    // Built before the clock starts, so that making the list is not counted as loading.
    const orv::purchases::PickedDocuments picked = voucherBenchPicked();
    QElapsedTimer t;
    double loaded = 0, saved = 0;
    voucherBenchWhenShown([&](QWidget* w) {
      loaded = t.nsecsElapsed() / 1e6;
      saved = payablesTimed([&] { voucherBenchSave(w); });
      // A form still open here would keep NewEntry from returning, so it is closed by hand and the
      // run goes on.
      if (w->isVisible()) {
        std::printf("  the save did not close the form\n");
        w->close();
      }
    });
    t.start();
    form.NewEntry(picked, QStringLiteral("IN"));
    loads << loaded;
    saves << saved;
    totals << loaded + saved;
    // The first receipt's Voucher column tells whether the save was committed, and under which
    // number; empty ends the runs.
    const QString voucher =
        c.Scalar(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = ?"), Params{kFirstPicked})
            .toString();
    if (voucher.isEmpty()) {
      std::printf("  run %d saved nothing\n", run);
      break;
    }
    // Counted once and outside the timed stretches, since each run saves the same receipts.
    if (run == 0) {
      rows = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM INVOICE WHERE APVoucher = ?"), Params{voucher}).toInt();
      lines = c.Scalar(QStringLiteral("SELECT COUNT(*) FROM APDT WHERE Voucher = ?"), Params{voucher}).toInt();
    }
    QElapsedTimer e;
    voucherBenchWhenShown([&](QWidget* w) {
      edits << e.nsecsElapsed() / 1e6;
      if (run == kVoucherRuns - 1) voucherBenchSave(w);  // once: the edit saved unchanged
      else w->close();
    });
    e.start();
    form.Edit(voucher);
    // Takes the receipts off the voucher so that the next run finds them pending again. It has to
    // follow the edit, which reopens the voucher with them.
    orv::db::Transaction tx(c);
    orv::purchases::releasePurchaseDocuments(c, voucher, records);
    tx.commit();
  }
  std::printf("  %d receipts handed over (%d item lines): %d reference rows, %d journal lines saved\n", kPicked,
              kPicked * kItemLines, rows, lines);
  payablesReport(QStringLiteral("load: hand-over to the filled form"), loads);
  payablesReport(QStringLiteral("save: click to commit and close"), saves);
  payablesReport(QStringLiteral("load + save"), totals);
  payablesReport(QStringLiteral("edit load: the saved voucher reopened"), edits);
  // db is destroyed when this function ends, so the application-wide pointer to its connection is
  // cleared first.
  orv::db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // "Print now?" No, "overwrite?" Yes; anything else is reported.
  PayablesBenchPrompts prompts([](const QString& text) {
    if (text.startsWith(QLatin1String("APVoucher already exists"))) return int(orv::forms::vbYes);
    if (!text.startsWith(QLatin1String("Voucher successfully saved as "))) std::printf("  message: %s\n", qPrintable(text));
    return int(orv::forms::vbNo);
  });
  // The form is registered before voucherBenchRun asks for its instance.
  return payablesBenchMain(argc, argv, prompts, [](const char* engine) {
    orv::subsystems::register_payables_purchases_voucher();
    voucherBenchRun(engine);
  });
}
