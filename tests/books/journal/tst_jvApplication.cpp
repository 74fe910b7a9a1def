#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

#include "LockWait.h"
#include "PickListDriver.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "books/journal/frmJournEntryVP.h"
#include "ui/ctlGrid.h"

using namespace orv;
using books::journal::frmJournEntryVP;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using test::ScriptedPrompts;
using test::TestDatabase;

namespace {

// Columns of the vouchers grid.
constexpr int kVendor = 2, kVoucher = 3, kBalance = 7, kToPay = 8, kLeft = 9, kTrade = 10;

// The demo hospital with three AP vouchers (a trade and a non-trade one of
// S0001, one of S0002) and JV batch 000101 debiting the trade payables
// account 1,200.00, the AP window's JV application open.
struct JvApplicationFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  JvApplicationFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    voucher("V0001", "S0001", 1000, true);
    voucher("V0002", "S0001", 500, false);
    voucher("V0003", "S0002", 800, true);
    batch("000101", {{"2010", 1200, 0}, {"1021", 0, 1200}});
    auto& f = forms::instance<frmJournEntryVP>();
    f.Show();
    QApplication::setActiveWindow(f.window());
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("The window did not become active");
  }
  ~JvApplicationFixture() {
    auto& f = forms::instance<frmJournEntryVP>();
    if (f.IsLoaded()) {
      prompts.answer(vbYes);  // a question about unsaved changes, if any
      f.Unload();
    }
    db::setDBConnection(nullptr);
  }

  void voucher(const char* no, const char* payee, int amount, bool trade) {
    voucher(no, payee, amount, trade ? "2010" : "2020");
  }
  // A voucher owed on any payables account: trade only on 2010.
  void voucher(const char* no, const char* payee, int amount, const char* account) {
    const bool trade = QLatin1String(account) == QLatin1String("2010");
    db->Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Period, Trade, ApprovedDate, Acct) "
                               "VALUES (?, ?, ?, ?, '202603', ?, ?, ?)"),
                db::Params{QString::fromLatin1(no), QString::fromLatin1(payee), QDate(2026, 3, 2),
                           db::Params::money(Currency(amount)), trade ? 1 : 0, QDateTime(QDate(2026, 3, 3), QTime(9, 0)),
                           QString::fromLatin1(account)});
  }
  struct Line {
    const char* code;
    int debit, credit;
  };
  void batch(const char* no, const QList<Line>& lines, int cancelled = 0) {
    Currency d, c;
    for (const Line& l : lines) d += Currency(l.debit), c += Currency(l.credit);
    db->Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                               "Cancelled) VALUES (?, ?, 'JV', ?, ?, ?, '202603', ?, ?)"),
                db::Params{QString::fromLatin1(no), QDate(2026, 3, 10), db::Params::money(d), db::Params::money(c),
                           db::Params::money(c), QStringLiteral("O'Neil's settlement"), cancelled});
    int seq = 0;
    for (const Line& l : lines)
      db->Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit) "
                                 "VALUES (?, ?, '202603', ?, '', ?, 'line', ?, ?)"),
                  db::Params{QString::fromLatin1(no), ++seq, QString::fromLatin1(l.code), QDate(2026, 3, 10),
                             db::Params::money(Currency(l.debit)), db::Params::money(Currency(l.credit))});
  }

  template <class W = QWidget>
  W* ctl(const char* name) {
    return forms::instance<frmJournEntryVP>().control<W>(QString::fromLatin1(name));
  }
  ui::ctlGrid* grid() { return ctl<ui::ctlGrid>("grdVoucher"); }
  QString text(int row, int col) { return grid()->GetText(qint16(row), qint16(col)); }
  // The window system gives the window back its activation when a pick
  // list or message closes; the offscreen platform has none to do it.
  void activate() {
    QWidget* w = forms::instance<frmJournEntryVP>().window();
    if (QApplication::activeWindow() == w) return;
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w)) qWarning("The window did not become active");
  }
  void load(const QString& batchNo) {
    activate();
    auto* e = ctl<QLineEdit>("txtBatch");
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, batchNo);
    QTest::keyClick(e, Qt::Key_Return);  // Enter moves on: the batch loads
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  void cell(int row, int col, const QString& value) {
    ui::ctlGrid* g = grid();
    activate();
    ctl<QTabWidget>("tabVoucher")->setCurrentIndex(0);
    if (auto* table = g->findChild<QWidget*>(QStringLiteral("grdGrid")); table && !g->isAncestorOf(QApplication::focusWidget()))
      table->setFocus(Qt::TabFocusReason);
    if (g->Rows() <= row) g->Rows(qint16(row + 1));
    g->Row(qint16(row));
    g->Col(qint16(col));
    g->ShowEntry();
    auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    entry->selectAll();
    QTest::keyClicks(entry, value);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  // The payee typed on a row, the voucher chosen from its unpaid list, then
  // the amount to pay.
  test::Seen pick(int row, const char* payee, const char* voucherNo, const QString& amount = QString()) {
    test::Seen seen;
    const QString wanted = QString::fromLatin1(voucherNo);
    test::plan(seen, [wanted](QWidget* w) {
      const QStringList lines = test::gridLines(w);
      for (int r = 0; r < lines.size(); ++r)
        if (lines[r].section(u'|', 0, 0) == wanted) {
          test::clickRow(w, r);
          test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
          return;
        }
    });
    cell(row, kVendor, QString::fromLatin1(payee));
    if (!amount.isNull()) cell(row, kToPay, amount);
    return seen;
  }
  void save() {
    QTest::mouseClick(ctl<QPushButton>("cmdOption0"), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // The batch's payments: "voucher amount account" in voucher order.
  QStringList links(const char* batchNo = "000101") {
    QStringList out;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV' "
                                               "ORDER BY APVoucher, ACCT"),
                                db::Params{QString::fromLatin1(batchNo)});
    for (; !rs.Eof(); rs.MoveNext())
      out << QStringLiteral("%1 %2 %3").arg(rs.Text(0), rs.Money(1).format(), rs.Text(2));
    return out;
  }
};

// Another user applying a batch on their own connection, as the window's
// save does: the batch, then the voucher, locked; the batch's payments
// replaced. The transaction stays open until this window's save waits for
// it (`waitedFor` tells whether it did).
void applyElsewhere(const TestDatabase& db, const QString& batchNo, const QString& voucher, Currency amount,
                    std::atomic<bool>& written, std::atomic<bool>& waitedFor) {
  auto c = db.openAnother();
  db::Transaction t(*c);
  const QString lock = c->isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
  c->Scalar(QStringLiteral("SELECT Batch FROM JV WHERE Batch = ?") + lock, db::Params{batchNo});
  c->Scalar(QStringLiteral("SELECT Voucher FROM AP WHERE Voucher = ?") + lock, db::Params{voucher});
  c->Call(QStringLiteral("sp_Init_APCDB"), {batchNo, QStringLiteral("JV")});
  c->Call(QStringLiteral("sp_Insert_APCDB"),
          {voucher, batchNo, QVariant::fromValue(amount), QStringLiteral("2010"), QStringLiteral("JV"), 0});
  written = true;
  waitedFor = test::waitUntilBlocked(db);
  t.commit();
}

}  // namespace

class TestJvApplication : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void batchRefused_data();
  void batchRefused();
  void applicationShownAndReplaced();
  void feeVoucherPaidOnItsAccount();
  void amountsRefused_data();
  void amountsRefused();
  void batchWithoutPayablesClearsItsApplication();
  void anotherBatchOverVouchersAsks();
  void batchChangedSinceLoaded();
  void closeAsksOnlyAfterAChange();
  void twoUsersAtOnce_data();
  void twoUsersAtOnce();
};

void TestJvApplication::batchRefused_data() {
  QTest::addColumn<QString>("batch");
  QTest::addColumn<QString>("message");
  QTest::newRow("unknown") << QStringLiteral("999999") << QStringLiteral("Batch not on file.");
  QTest::newRow("cancelled") << QStringLiteral("000102")
                             << QStringLiteral("Batch number was cancelled! Please enter another.");
  QTest::newRow("closed month") << QStringLiteral("000101") << QStringLiteral("The month of this batch is already closed.");
}

// A batch that cannot be applied keeps the user in the box, nothing loaded.
void TestJvApplication::batchRefused() {
  QFETCH(QString, batch);
  QFETCH(QString, message);
  JvApplicationFixture f;
  f.batch("000102", {{"2010", 100, 0}, {"1021", 0, 100}}, 1);
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES ('202603', ?, '', 0, 0)"),
                db::Params{QString::fromLatin1(QTest::currentDataTag() == QByteArray("closed month") ? "JV" : "AP")});
  f.prompts.answer(vbOK);
  f.load(batch);
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(QApplication::focusWidget(), f.ctl("txtBatch"));
  QCOMPARE(f.ctl<QLineEdit>("txtVPAmount")->text(), QString());
}

// Save writes what the grid shows, each voucher on its own payables account
// and the rest on the batch's own voucher; loading again shows that
// application, and a second save replaces it whole. A posted batch may be
// applied.
void TestJvApplication::applicationShownAndReplaced() {
  JvApplicationFixture f;
  f.db->Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = '000101'"));
  f.load(QStringLiteral("000101"));
  QCOMPARE(f.ctl<QLineEdit>("txtVPAmount")->text(), QStringLiteral("1,200.00"));
  QVERIFY(f.ctl<QGroupBox>("fraVoucher")->isEnabled());
  const test::Seen seen = f.pick(1, "S0001", "V0001", QStringLiteral("700"));
  QVERIFY(seen.shown);
  QStringList listed;  // the payee's unpaid vouchers (the demo's own among them)
  for (const QString& l : seen.lines) listed << l.section(u'|', 0, 0);
  QVERIFY2(listed.contains(QStringLiteral("V0001")) && listed.contains(QStringLiteral("V0002")) &&
               !listed.contains(QStringLiteral("V0003")),
           qPrintable(listed.join(u',')));
  // The list's headings are words, its trade mark Yes or No.
  QCOMPARE(seen.headings, (QStringList{"AP Voucher", "Invoice", "Amount", "Balance", "Amount to Pay", "Date",
                                       "Due Date", "Trade", "Invoices", "Payee", "Acct", "Printed No."}));
  QStringList trade;
  for (const QString& l : seen.lines)
    if (l.startsWith(QLatin1String("V000"))) trade << l.section(u'|', 0, 0) + u' ' + l.section(u'|', 7, 7);
  QCOMPARE(trade, (QStringList{"V0001 Yes", "V0002 No"}));
  QCOMPARE(f.text(1, kVoucher), QStringLiteral("V0001"));
  QCOMPARE(f.text(1, kBalance), QStringLiteral("1,000.00"));
  QCOMPARE(f.text(1, kLeft), QStringLiteral("300.00"));
  QCOMPARE(f.text(1, kTrade), QStringLiteral("Y"));
  f.pick(2, "S0001", "V0002", QStringLiteral("300"));
  QCOMPARE(f.text(2, kTrade), QString());
  QCOMPARE(f.ctl<QLineEdit>("txtTotal")->text(), QStringLiteral("1,000.00"));
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("JV batch 000101 saved: 1,000.00 applied to 2 vouchers (V0001, V0002); 200.00 "
                                      "left on its own voucher JV000101.")});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
  f.prompts.clear();
  // The non-trade voucher is paid on its own account, which the batch does
  // not move: the batch's own voucher holds the difference there.
  QCOMPARE(f.links(), (QStringList{QStringLiteral("JV000101 500.00 2010"), QStringLiteral("JV000101 -300.00 2020"),
                                   QStringLiteral("V0001 700.00 2010"), QStringLiteral("V0002 300.00 2020")}));
  QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Source FROM Vouchers WHERE Voucher = 'JV000101'")).toString(),
           QStringLiteral("JV"));
  QCOMPARE(f.ctl<QLineEdit>("txtBatch")->text(), QString());

  // Loaded again: one row per voucher, as saved.
  f.load(QStringLiteral("000101"));
  QCOMPARE(f.text(1, kVoucher), QStringLiteral("V0001"));
  QCOMPARE(f.text(1, kToPay), QStringLiteral("700.00"));
  QCOMPARE(f.text(1, kBalance), QStringLiteral("1,000.00"));  // before this batch
  QCOMPARE(f.text(2, kVoucher), QStringLiteral("V0002"));
  QCOMPARE(f.grid()->Rows(), qint16(3));  // the headings and one row per voucher
  QCOMPARE(f.ctl<QLineEdit>("txtTotal")->text(), QStringLiteral("1,000.00"));
  f.cell(1, kToPay, QStringLiteral("1000"));
  f.cell(2, kToPay, QStringLiteral("200"));
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("JV batch 000101 saved: 1,200.00 applied to 2 vouchers (V0001, V0002).")});
  QCOMPARE(f.links(), (QStringList{QStringLiteral("JV000101 200.00 2010"), QStringLiteral("JV000101 -200.00 2020"),
                                   QStringLiteral("V0001 1000.00 2010"), QStringLiteral("V0002 200.00 2020")}));
}

// A batch debiting a doctor's fee payable (2021, not trade) applied to a
// fee voucher owed there: its amount is the batch's payables amount, and
// the voucher is paid on 2021; nothing is left to the batch's own voucher.
void TestJvApplication::feeVoucherPaidOnItsAccount() {
  JvApplicationFixture f;
  f.voucher("F0001", "S0001", 800, "2021");
  f.batch("000102", {{"2021", 400, 0}, {"1021", 0, 400}});
  f.load(QStringLiteral("000102"));
  QCOMPARE(f.ctl<QLineEdit>("txtVPAmount")->text(), QStringLiteral("400.00"));
  f.pick(1, "S0001", "F0001", QStringLiteral("400"));
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("JV batch 000102 saved: 400.00 applied to 1 voucher (F0001).")});
  QCOMPARE(f.links("000102"), QStringList{QStringLiteral("F0001 400.00 2021")});
}

void TestJvApplication::amountsRefused_data() {
  QTest::addColumn<QString>("amount");
  QTest::addColumn<int>("payables");
  QTest::addColumn<QString>("message");
  QTest::newRow("over the balance") << QStringLiteral("1000.01") << 1200
                                    << QStringLiteral("The amount to pay on APV V0001 is more than its balance.");
  QTest::newRow("wrong sign") << QStringLiteral("-100") << 1200
                              << QStringLiteral("The amount to pay on APV V0001 must have the sign of the batch's "
                                                "payables amount.");
  QTest::newRow("more than was paid") << QStringLiteral("-100") << -200
                                      << QStringLiteral("The amount to pay on APV V0001 is more than what was paid on it.");
}

// A refused amount names the voucher, writes nothing and keeps the entries.
void TestJvApplication::amountsRefused() {
  QFETCH(QString, amount);
  QFETCH(int, payables);
  QFETCH(QString, message);
  JvApplicationFixture f;
  const int d = payables > 0 ? payables : 0, c = payables < 0 ? -payables : 0;
  f.batch("000103", {{"2010", d, c}, {"1021", c, d}});
  f.db->Execute(QStringLiteral("INSERT INTO APCDB (APVoucher, CVNo, Amount, ACCT, CVSeries, SeqNo) "
                               "VALUES ('V0003', '000103', 1, '2010', 'JV', 0)"));
  const QStringList before = f.links("000103");
  f.load(QStringLiteral("000103"));
  f.cell(1, kToPay, QStringLiteral("0"));  // the loaded V0003 row drops out
  f.pick(2, "S0001", "V0001", amount);
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.links("000103"), before);
  QCOMPARE(f.ctl<QLineEdit>("txtBatch")->text(), QStringLiteral("000103"));
  QCOMPARE(f.text(2, kVoucher), QStringLiteral("V0001"));
}

// A batch without a payables line: amount 0, no vouchers to enter. One that
// still carries an application shows it, and Save with its amounts at zero
// removes it.
void TestJvApplication::batchWithoutPayablesClearsItsApplication() {
  JvApplicationFixture f;
  f.batch("000104", {{"6110", 50, 0}, {"1021", 0, 50}});
  f.batch("000107", {{"6110", 60, 0}, {"1021", 0, 60}});
  f.db->Execute(QStringLiteral("INSERT INTO APCDB (APVoucher, CVNo, Amount, ACCT, CVSeries, SeqNo) "
                               "VALUES ('V0001', '000104', ?, '2010', 'JV', 0)"),
                db::Params{db::Params::money(Currency(50))});
  f.load(QStringLiteral("000107"));
  QCOMPARE(f.ctl<QLineEdit>("txtVPAmount")->text(), QStringLiteral("0.00"));
  QVERIFY(!f.ctl<QGroupBox>("fraVoucher")->isEnabled());

  f.load(QStringLiteral("000104"));
  QCOMPARE(f.text(1, kVoucher), QStringLiteral("V0001"));
  QVERIFY(f.ctl<QGroupBox>("fraVoucher")->isEnabled());
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("The amount to pay on APV V0001 must have the sign of "
                                                            "the batch's payables amount.")});
  f.prompts.clear();
  f.cell(1, kToPay, QStringLiteral("0"));
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("JV batch 000104 saved: applied to no voucher.")});
  QVERIFY(f.links("000104").isEmpty());
}

// One row per voucher; another batch over entered vouchers asks first, No
// keeping the batch and its rows.
void TestJvApplication::anotherBatchOverVouchersAsks() {
  JvApplicationFixture f;
  f.batch("000105", {{"2010", 300, 0}, {"1021", 0, 300}});
  f.load(QStringLiteral("000101"));
  f.pick(1, "S0001", "V0001", QStringLiteral("100"));
  f.prompts.answer(vbOK);
  f.pick(2, "S0001", "V0001");
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("APV V0001 is already on line #1.")});
  QCOMPARE(f.text(2, kVoucher), QString());
  auto* entry = f.grid()->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
  entry->clear();  // the clerk gives up on that payee
  QTest::keyClick(entry, Qt::Key_Return);

  f.prompts.clear();
  f.prompts.answer(vbNo);
  f.load(QStringLiteral("000105"));
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Changes will not be saved. Do you want to ignore the changes?")});
  QCOMPARE(f.ctl<QLineEdit>("txtBatch")->text(), QStringLiteral("000101"));
  QCOMPARE(f.text(1, kVoucher), QStringLiteral("V0001"));

  f.prompts.clear();
  f.prompts.answer(vbYes);
  f.load(QStringLiteral("000105"));
  QCOMPARE(f.ctl<QLineEdit>("txtVPAmount")->text(), QStringLiteral("300.00"));
  QCOMPARE(f.text(1, kVoucher), QString());
}

// A batch only loaded (its application shown, the "Account Entries" tab
// looked at) closes without a question; a change made asks first, and the
// window saved is empty again, closing without one.
void TestJvApplication::closeAsksOnlyAfterAChange() {
  JvApplicationFixture f;
  auto& form = forms::instance<frmJournEntryVP>();
  const auto close = [&] {
    f.activate();
    QTest::mouseClick(f.ctl<QPushButton>("cmdOption2"), Qt::LeftButton);
    QCoreApplication::processEvents();
    return !form.IsLoaded();
  };
  const auto reopen = [&] {
    form.Show();
    f.activate();
  };
  f.db->Execute(QStringLiteral("INSERT INTO APCDB (APVoucher, CVNo, Amount, ACCT, CVSeries, SeqNo) "
                               "VALUES ('V0003', '000101', ?, '2010', 'JV', 0)"),
                db::Params{db::Params::money(Currency(800))});
  f.load(QStringLiteral("000101"));
  QCOMPARE(f.text(1, kVoucher), QStringLiteral("V0003"));
  f.ctl<QTabWidget>("tabVoucher")->setCurrentIndex(1);
  QVERIFY(close());
  QVERIFY(f.prompts.seen().isEmpty());

  reopen();
  f.load(QStringLiteral("000101"));
  f.pick(2, "S0001", "V0001", QStringLiteral("400"));
  f.prompts.answer(vbNo);
  QVERIFY(!close());
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Changes will not be saved. Do you want to ignore the changes and close this window?")});
  f.prompts.clear();
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("JV batch 000101 saved: 1,200.00 applied to 2 vouchers (V0003, V0001).")});
  QVERIFY(close());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The batch saved again by another user since it was loaded: refused.
void TestJvApplication::batchChangedSinceLoaded() {
  JvApplicationFixture f;
  f.load(QStringLiteral("000101"));
  f.pick(1, "S0001", "V0001", QStringLiteral("100"));
  f.db->Execute(QStringLiteral("UPDATE JVDT SET Debit = ? WHERE Batch = '000101' AND SeqNo = 1"),
                db::Params{db::Params::money(Currency(1100))});
  f.prompts.answer(vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("Batch 000101 was changed by another user. Load it again.")});
  QVERIFY(f.links().isEmpty());
}

void TestJvApplication::twoUsersAtOnce_data() {
  QTest::addColumn<QString>("ownVoucher");     // what this user applies, 000101's line 1
  QTest::addColumn<QString>("ownAmount");
  QTest::addColumn<QString>("otherBatch");     // what the other user saves first
  QTest::addColumn<QString>("otherVoucher");
  QTest::addColumn<int>("otherAmount");
  QTest::addColumn<QString>("message");        // the refusal this user reads
  QTest::addColumn<QStringList>("ownLinks");   // 000101's application afterwards
  QTest::addColumn<QStringList>("otherLinks"); // the other batch's
  QTest::newRow("one voucher paid beyond its balance")
      << "V0001" << "700" << "000106" << "V0001" << 700
      << "The amount to pay on APV V0001 is more than its balance." << QStringList{}
      << QStringList{QStringLiteral("V0001 700.00 2010")};
  QTest::newRow("one batch saved twice")
      << "V0002" << "500" << "000101" << "V0003" << 800 << "Batch 000101 was changed by another user. Load it again."
      << QStringList{QStringLiteral("V0003 800.00 2010")} << QStringList{QStringLiteral("V0003 800.00 2010")};
}

// Two users applying at once: the save waits for the other user's and then
// reads what it left, so it is refused and one whole application remains:
// a voucher paid beyond its balance, or a batch saved by both.
void TestJvApplication::twoUsersAtOnce() {
  QFETCH(QString, ownVoucher);
  QFETCH(QString, ownAmount);
  QFETCH(QString, otherBatch);
  QFETCH(QString, otherVoucher);
  QFETCH(int, otherAmount);
  QFETCH(QString, message);
  QFETCH(QStringList, ownLinks);
  QFETCH(QStringList, otherLinks);
  JvApplicationFixture f;
  if (otherBatch != QLatin1String("000101")) f.batch(qPrintable(otherBatch), {{"2010", 700, 0}, {"1021", 0, 700}});
  f.load(QStringLiteral("000101"));
  f.pick(1, "S0001", qPrintable(ownVoucher), ownAmount);
  std::atomic<bool> written{false}, waitedFor{false};
  std::thread other(applyElsewhere, std::cref(f.db), otherBatch, otherVoucher, Currency(otherAmount),
                    std::ref(written), std::ref(waitedFor));
  while (!written) QThread::msleep(5);
  f.prompts.answer(vbOK);
  f.save();
  other.join();
  QVERIFY2(waitedFor, "the save did not wait for the other user's");
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.links(), ownLinks);
  QCOMPARE(f.links(qPrintable(otherBatch)), otherLinks);
}

ORV_TEST_CLASS(TestJvApplication)
#include "tst_jvApplication.moc"
