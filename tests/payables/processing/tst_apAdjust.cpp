/*
 * Tests the adjustment of a posted voucher, which writes a journal batch reversing the voucher's
 * lines and links the two. Helpers write vouchers, payments and closed months straight into the
 * tables, and the tests then adjust by calling payables::adjustVoucher or by working the window as
 * a clerk would. Results are read back from the tables, and refusals are checked by comparing a
 * trace taken before with one taken after. The last test sets the tax reports against the ledger
 * lines of the voucher and its batch. Window tests queue their prompt answers and their handler
 * before they open the modal window.
 */
#include <QtTest>
#include <QtWidgets>

#include <thread>

#include "LockWait.h"
#include "ProcessingSupport.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "payables/processing/Register.h"
#include "payables/processing/VoucherAdjustment.h"
#include "payables/processing/frmAPAdjust.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"

using namespace orv;
using test::ProcessingFixture;

namespace {

// A fixed day in the vouchers' own period, 202603, so that direct calls do not depend on the
// clock. The voucher records the end of that month, 2026-03-31, while the batch keeps the 20th.
const QDate kAdjustDay(2026, 3, 20);
// Expected both from adjustVoucher for a voucher without lines and from the window when its grid
// is empty.
const QString kBlank =
    QStringLiteral("Please check Voucher No. and Account Entries! Any one of them should not be blank!");

// A posted voucher of 500.00 with its lines: supplies of a department, the
// input VAT, the payable.
void adjustableVoucher(ProcessingFixture& f, const QString& voucher, int posted = 1) {
  // The header comes from the fixture with an amount of 500.00, and the lines below must agree
  // with it: 450 + 50 debited, 500 credited to 2010, the account the header names as its payables
  // account. Passing posted = 0 gives a voucher that counts as posted only if its AP month is
  // closed.
  f.addVoucher(voucher, QStringLiteral("202603"), posted);
  const struct {
    int seq;
    const char* code;
    const char* dept;
    qint64 debit, credit;
  } lines[] = {{1, "5020", "ADM", 450, 0}, {2, "1060", "", 50, 0}, {3, "2010", "", 0, 500}};
  for (const auto& l : lines)
    f.c().Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, '202603')"),
                  db::Params{voucher, l.seq, QString::fromLatin1(l.code), QString::fromLatin1(l.dept),
                             QStringLiteral("Line %1").arg(l.seq), db::Params::money(Currency(l.debit)),
                             db::Params::money(Currency(l.credit))});
}

// Writes only the header of check TCV1; adjustPay links it to a voucher. The two are separate so
// that the race test can store the header before it opens its transaction, where the second
// connection can see it too.
void adjustPayer(db::Connection& c) {
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                           "Cancelled, RowVersion) VALUES ('TCV1', ?, ?, 'Payment', 'S0002', "
                           "'METRO MEDICAL SUPPLY CORPORATION', '202603', 0, 0, 1)"),
            db::Params{QDate(2026, 3, 11), db::Params::money(Currency(100))});
}
// Pays 100.00 of the voucher's 500.00 on its payables account. A part payment is enough to make
// the voucher refuse an adjustment.
void adjustPay(db::Connection& c, const QString& voucher) {
  c.Call(QStringLiteral("sp_Insert_APCDB"), {voucher, QStringLiteral("TCV1"), 100, QStringLiteral("2010")});
}

// Runs an adjustment and turns its outcome into text that a test can compare: empty when it went
// through, otherwise the message. It really adjusts the voucher when nothing refuses, so it is no
// mere check.
QString adjustRefusal(db::Connection& c, const QString& voucher, const QDate& day = kAdjustDay) {
  try {
    payables::adjustVoucher(c, voucher, day, QStringLiteral("ADJUSTMENT"), QStringLiteral("E0002"));
  } catch (const AppError& err) {
    // An AppError that is not a refusal gets a prefix, so that a failure of another kind can never
    // pass for the expected refusal, even with the same wording.
    return err.isRefusal() ? err.description() : QStringLiteral("error: ") + err.description();
  }
  return QString();
}

// Writes the same kind of marker row as the fixture's closeAPMonth, but for batch type JV. An
// adjustment is judged by the JV month of its own date, while a closed AP month is what makes an
// unflagged voucher count as posted.
void closeJVMonth(db::Connection& c, const QString& period) {
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                           "VALUES (?, 'JV', 0, '', 'MONTH CLOSED', 0, 0)"),
            db::Params{period});
}

// What an adjustment writes, to show that a refusal wrote nothing: the JV
// headers, lines and numbers, the voucher's row and links.
QString adjustTrace(db::Connection& c) {
  // The counts cover whole tables, the demo's rows included, so a trace means something only when
  // compared with another one from the same test.
  QStringList out;
  for (const char* sql : {"SELECT count(*) FROM JV", "SELECT count(*) FROM JVDT", "SELECT count(*) FROM JV2",
                          "SELECT count(*) FROM APCDB"})
    out << c.Scalar(QString::fromLatin1(sql)).toString();
  // Only T1 is looked at. When it does not exist the trace ends after the four counts, which still
  // compares correctly. A null batch and an empty one read alike here, but a changed RowVersion
  // shows any update that raises it.
  auto a = c.OpenRecordset(QStringLiteral("SELECT COALESCE(BATCH, ''), Date_Adjusted, RowVersion FROM AP "
                                          "WHERE Voucher = 'T1'"));
  if (!a.Eof()) out << a.Text(0) << a.Text(1) << a.Text(2);
  return out.join(u'|');
}

// The window's answer after an adjustment: the batch as the clerk finds it
// in the JV book, by its printed number when it has one.
QString adjustAnswer(db::Connection& c, const QString& voucher) {
  // Reads the batch from the voucher's row, so this must be called after the save; before it there
  // is no batch to name.
  const QString batch = c.Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = ?"), {voucher}).toString();
  // Without printed numbering the lookup yields an empty text, and the answer falls back to the
  // batch number itself.
  const QString printed =
      c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{batch}).toString().trimmed();
  return QStringLiteral("Voucher %1 is adjusted by JV batch %2.").arg(voucher, printed.isEmpty() ? batch : printed);
}

// "Code|Dept|Debit|Credit|Voucher" of the batch's lines by SeqNo.
QStringList adjustLines(db::Connection& c, const QString& batch) {
  QStringList out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Code, Dept, Debit, Credit, Voucher FROM JVDT "
                                                "WHERE Batch = ? ORDER BY SeqNo"),
                                 db::Params{batch});
       !rs.Eof(); rs.MoveNext())
    out << QStringList{rs.Text(0), rs.Text(1), rs.Text(2), rs.Money(QStringLiteral("Debit")).format(),
                       rs.Money(QStringLiteral("Credit")).format(), rs.Text(5)}
               .join(u'|');
  return out;
}

// A posted voucher of March of a payee of its own: invoice SI-REF1 of
// 11,200.00 with 1,200.00 of VAT, 1 % withheld under WC158 on the rest
// (100.00): reagents 10,000.00 and input VAT debited, 2031 and the payable
// credited.
void withholdingVoucher(ProcessingFixture& f) {
  // The payee is created here and used by no other voucher of the test, so filtering a report by
  // S0099 leaves exactly the figures of T1 and its batch.
  auto& c = f.c();
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ATC) "
                           "VALUES ('S0099', 'PAPERS SUPPLY CORP', 'A', '006-318-772-000', 'WC158')"));
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Particular, Period, "
                           "Acct, Trade, Posted, Cancelled, Paid, RowVersion) VALUES ('T1', 'S0099', ?, ?, ?, "
                           "'PAPERS SUPPLY CORP', 'Reagents', '202603', '2010', 1, 1, 0, 0, 1)"),
            db::Params{QDate(2026, 3, 10), QDate(2026, 4, 9), db::Params::money(Currency(11100))});
  // Both sides come to 11,200.00: 10,000 + 1,200 debited, 100 + 11,100 credited. The header's
  // amount is the 11,100.00 left to pay after the tax withheld.
  const struct {
    const char* code;
    qint64 debit, credit;
  } lines[] = {{"1052", 10000, 0}, {"1060", 1200, 0}, {"2031", 0, 100}, {"2010", 0, 11100}};
  int seq = 0;
  for (const auto& l : lines)
    c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) "
                             "VALUES ('T1', ?, ?, '', '', ?, ?, '202603')"),
              db::Params{++seq, QString::fromLatin1(l.code), db::Params::money(Currency(l.debit)),
                         db::Params::money(Currency(l.credit))});
  // The invoice holds the gross amount with the VAT inside it: 12 % of 10,000.00 is 1,200.00,
  // together 11,200.00. These figures must match the lines above, because the test compares
  // reports on purchases and input VAT with the ledger accounts.
  c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, AmountVAT, VatRate, "
                           "Period, SeqNo, Source) VALUES ('T1', 'S0099', 'SI-REF1', ?, ?, ?, ?, '202603', 1, 'AP')"),
            db::Params{QDate(2026, 3, 10), db::Params::money(Currency(11200)), db::Params::money(Currency(1200)),
                       db::Params::money(Currency(12))});
  // The tax is worked out on the amount without VAT, (11,200 - 1,200) x 1 % = 100.00, and equals
  // the credit on 2031. If the two differed, the papers could not agree with the ledger even
  // before any adjustment.
  c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) "
                           "VALUES ('T1', 1, 'WC158', ?, 10000, ?)"),
            db::Params{db::Params::money(Currency(11200)), db::Params::money(Currency(100))});
}

// What S0099's live documents of the month moved an account by, credit
// less debit: its vouchers' lines in their month, their adjusting batches'
// in theirs.
Currency paperBooked(db::Connection& c, const char* account, const QString& period) {
  // Both queries take the period first and the account second, so one parameter list serves them
  // both.
  const db::Params p{period, QString::fromLatin1(account)};
  qint64 sum = 0;
  // The voucher's lines count in the voucher's period even after it is adjusted; the reversal
  // counts in the batch's period. For 2031 an adjustment in March gives 100 - 100 = 0, and one in
  // April gives 100 in March and -100 in April. The batch is found through AP.BATCH, so one that
  // the voucher no longer names is left out.
  for (const char* sql : {"SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM APDT d JOIN AP a ON a.Voucher = d.Voucher"
                          " WHERE a.Cancelled = 0 AND a.VendorID = 'S0099' AND a.Period = ? AND d.Code = ?",
                          "SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM JVDT d JOIN JV j ON j.Batch = d.Batch"
                          " JOIN AP a ON a.BATCH = j.Batch WHERE j.Cancelled = 0 AND a.VendorID = 'S0099'"
                          " AND j.Period = ? AND d.Code = ?"})
    sum += c.Scalar(QString::fromLatin1(sql), p).toLongLong();
  // The sums are added in the stored integer units, so fromRaw is needed; treating the sum as
  // whole currency units would scale it up.
  return Currency::fromRaw(sum);
}

// The total of a column over a procedure's rows of S0099.
Currency paperTotal(db::Connection& c, const char* procedure, const QVariantList& args, const char* column) {
  // The column is a parameter because the reports name the tax differently, such as Withheld,
  // Amount or TaxWithheld. With no row for the payee the total stays zero, which is what a month
  // without movement must show.
  Currency sum;
  for (auto r = c.Call(QString::fromLatin1(procedure), args); !r.Eof(); r.MoveNext())
    if (r.Text(QStringLiteral("VendorID")).trimmed() == QLatin1String("S0099"))
      sum += r.Money(QString::fromLatin1(column));
  return sum;
}

}  // namespace

// Each test, and each data row of a test, builds its own ProcessingFixture and its own vouchers.
// The tests may therefore reuse the number T1 and change parameters or close months without regard
// to one another.
class TestAPAdjust : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void refusals_data();
  void refusals();
  void reversesThenCancelledBatchFreesVoucher_data();
  void reversesThenCancelledBatchFreesVoucher();
  void racesAgainstPaymentAndAnotherAdjustment_data();
  void racesAgainstPaymentAndAnotherAdjustment();
  void windowProposesAndSaves();
  void windowRefusalsAndStaleLines();
  void recordedAdjustmentIsReadOnly();
  void demoWalkThroughAdjustsLastMonthsUnpaidVoucher();
  void adjustedVoucherLeavesThePapers_data();
  void adjustedVoucherLeavesThePapers();
};

// The first column is a keyword that refusals() turns into a state of voucher T1; the second is
// the exact text expected. A new row needs a matching branch there, otherwise it runs against a
// plain adjustable voucher.
void TestAPAdjust::refusals_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << "missing" << "Voucher does not exists.";
  QTest::newRow("cancelled") << "cancelled" << "Voucher was already cancelled.";
  QTest::newRow("not posted") << "unposted"
                              << "Voucher is not yet posted. If you want to cancel this voucher, use \"Cancel "
                                 "APVOucher\" instead.";
  QTest::newRow("adjusted") << "adjusted" << "This voucher was already adjusted using JV # 77";
  QTest::newRow("paid") << "paid" << "Check has been prepared for the APVoucher. You can no longer cancel it.";
  // The month in the message is that of kAdjustDay, the date of the batch to be written.
  QTest::newRow("closed JV month") << "closed" << "The JV book is closed for March 2026 (202603).";
  // The temporary byte array lives until the end of the statement, by which time the text has been
  // copied into the QString column.
  QTest::newRow("no lines") << "nolines" << kBlank.toUtf8().constData();
}

// Every refusal comes before anything is written: no batch, no line, no
// link, no number drawn, the voucher untouched.
void TestAPAdjust::refusals() {
  QFETCH(QString, setup);
  QFETCH(QString, message);
  ProcessingFixture f;
  auto& c = f.c();
  // A voucher without lines needs only the fixture's header, and "missing" writes nothing at all.
  // The other keywords start from a full voucher and spoil one thing each, so that only the reason
  // under test can refuse it.
  if (setup == QLatin1String("nolines"))
    f.addVoucher(QStringLiteral("T1"), QStringLiteral("202603"), 1);
  else if (setup != QLatin1String("missing"))
    adjustableVoucher(f, QStringLiteral("T1"), setup == QLatin1String("unposted") ? 0 : 1);
  if (setup == QLatin1String("cancelled")) c.Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = 'T1'"));
  // Only the voucher's own row is set; the number 77 in the expected message is the text stored in
  // AP.BATCH.
  if (setup == QLatin1String("adjusted"))
    c.Execute(QStringLiteral("UPDATE AP SET BATCH = '77', Date_Adjusted = ? WHERE Voucher = 'T1'"),
              db::Params{QDate(2026, 2, 28)});
  if (setup == QLatin1String("paid")) {
    adjustPayer(c);
    adjustPay(c, QStringLiteral("T1"));
  }
  if (setup == QLatin1String("closed")) closeJVMonth(c, QStringLiteral("202603"));
  // Taken after the set-up, because the "paid" case itself adds a row to APCDB that must not be
  // counted as written by the refused adjustment.
  const QString before = adjustTrace(c);
  QCOMPARE(adjustRefusal(c, QStringLiteral("T1")), message);
  QCOMPARE(adjustTrace(c), before);
}

// The two rows pair the two ways a voucher can count as posted with the two ways of numbering, so
// every setting is used once without running all four combinations.
void TestAPAdjust::reversesThenCancelledBatchFreesVoucher_data() {
  QTest::addColumn<bool>("printedNumbers");
  QTest::addColumn<bool>("flagged");  // posted by flag, or by its AP month closed (posting off)
  QTest::newRow("JV numbers, flagged") << false << true;
  QTest::newRow("printed JV numbers, month closed") << true << false;
}

// The batch reverses the voucher's lines last first with departments kept,
// sums them in its header and pays the voucher off through the line on its
// payables account; the voucher records the batch. It cannot be adjusted
// again nor cancelled; cancelling the batch frees it for a new adjustment.
void TestAPAdjust::reversesThenCancelledBatchFreesVoucher() {
  QFETCH(bool, printedNumbers);
  QFETCH(bool, flagged);
  ProcessingFixture f;
  auto& c = f.c();
  // The format takes year and month from the batch's date, so kAdjustDay gives a printed number
  // that begins "JV-2026-03-".
  if (printedNumbers) {
    f.setParameter("USEPRINTJVBATCH", "Y");
    f.setParameter("PRINTJVBATCHFORMAT", "JV-YYYY-MM-###");
  }
  adjustableVoucher(f, QStringLiteral("T1"), flagged ? 1 : 0);
  if (!flagged) f.closeAPMonth(QStringLiteral("202603"));
  // The voucher number is passed with blanks around it on purpose; the batch line and the
  // voucher's row checked below are those of plain T1.
  const payables::AdjustedVoucher done = payables::adjustVoucher(
      c, QStringLiteral(" T1 "), kAdjustDay, QStringLiteral("ADJUSTMENT OF VOUCHER # T1"), QStringLiteral("E0002"));
  QVERIFY(!done.batch.isEmpty());
  QCOMPARE(done.printed.startsWith(QLatin1String("JV-2026-03-")), printedNumbers);
  // The voucher's third line, the 500.00 credited to 2010, becomes the first debit and is the only
  // one to carry the voucher number. The department ADM stays with the 450.00 of account 5020.
  QCOMPARE(adjustLines(c, done.batch), (QStringList{"1|2010||500.00|0.00|T1", "2|1060||0.00|50.00|",
                                                    "3|5020|ADM|0.00|450.00|"}));
  auto h = c.OpenRecordset(QStringLiteral("SELECT Debits, Credits, Total, Particular, Encoder, BatchDate, Period "
                                          "FROM JV WHERE Batch = ?"),
                           db::Params{done.batch});
  QVERIFY(!h.Eof());
  QCOMPARE(QStringList({h.Money(QStringLiteral("Debits")).format(), h.Money(QStringLiteral("Credits")).format(),
                        h.Money(QStringLiteral("Total")).format(), h.Text(3), h.Text(4),
                        h.Date(QStringLiteral("BatchDate")).toString(Qt::ISODate), h.Text(6)})
               .join(u'|'),
           QStringLiteral("500.00|500.00|500.00|ADJUSTMENT OF VOUCHER # T1|E0002|2026-03-20|202603"));
  auto a = c.OpenRecordset(QStringLiteral("SELECT BATCH, Date_Adjusted, RowVersion FROM AP WHERE Voucher = 'T1'"));
  QCOMPARE(a.Text(0), done.batch);
  QCOMPARE(a.Date(QStringLiteral("Date_Adjusted")), QDate(2026, 3, 31));
  // The voucher started at version 1 and is updated exactly once, so a user who still holds
  // version 1 can be told that the row has changed.
  QCOMPARE(a.Text(2), QStringLiteral("2"));
  // No check exists here, so the whole 500.00 counted as paid comes from the adjusting batch.
  QCOMPARE(app::GetAPVPaid(QStringLiteral("T1")).format(), QStringLiteral("500.00"));

  // The refusal names the batch number even when printed numbers are in use, unlike the window's
  // answer, which prefers the printed one.
  QCOMPARE(adjustRefusal(c, QStringLiteral("T1")),
           QStringLiteral("This voucher was already adjusted using JV # ") + done.batch);
  try {
    c.Call(QStringLiteral("sp_APVCancel"), {QStringLiteral("T1")});
    QFAIL("an adjusted voucher was cancelled");
  } catch (const AppError& err) {
    // The procedure must turn the cancellation down by its own rule; a database error would also
    // land here but is no refusal.
    QVERIFY(err.isRefusal());
  }

  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = done.batch;
  // The version is read just before the removal, since adjusting has written the batch and its
  // present version has to go with the request.
  e.rowVersion = books::journal::currentVersion(c, e.book, done.batch);
  books::journal::removeBatch(c, e);
  // Cancelling must undo both marks on the voucher. The date has to be null again, not merely the
  // batch number empty.
  auto freed = c.OpenRecordset(QStringLiteral("SELECT COALESCE(BATCH, ''), Date_Adjusted FROM AP WHERE Voucher = 'T1'"));
  QCOMPARE(freed.Text(0), QString());
  QVERIFY(freed.IsNull(1));
  QVERIFY(app::GetAPVPaid(QStringLiteral("T1")).isZero());
  const payables::AdjustedVoucher again = payables::adjustVoucher(c, QStringLiteral("T1"), kAdjustDay,
                                                                  QStringLiteral("AGAIN"), QStringLiteral("E0002"));
  // The cancelled batch keeps its number, so the second adjustment must draw a new one.
  QVERIFY(again.batch != done.batch);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = 'T1'")).toString(), again.batch);
}

void TestAPAdjust::racesAgainstPaymentAndAnotherAdjustment_data() {
  QTest::addColumn<QString>("first");   // what holds the voucher's lock: "pay" or "adjust"
  QTest::addColumn<QString>("second");  // what waits for it
  QTest::addColumn<QString>("refusal");
  QTest::newRow("payment first") << "pay" << "adjust" << "Check has been prepared for the APVoucher.";
  // An empty refusal means that the wording of the payment's refusal is left open; the test then
  // asks only that there was one.
  QTest::newRow("adjustment before payment") << "adjust" << "pay" << "";
  QTest::newRow("two adjustments") << "adjust" << "adjust" << "This voucher was already adjusted using JV # ";
}

// Adjusting and paying take the voucher's lock: the second waits, then
// judges the voucher as the first left it. One wins; the other writes
// nothing and draws no number.
void TestAPAdjust::racesAgainstPaymentAndAnotherAdjustment() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, refusal);
  ProcessingFixture f;
  auto& c = f.c();
  adjustableVoucher(f, QStringLiteral("T1"));
  // Stored before the transaction opens, so that the check's header is already visible to the
  // second connection when that one is to pay.
  adjustPayer(c);
  const auto run = [](const QString& what, db::Connection& on) {
    if (what == QLatin1String("pay"))
      adjustPay(on, QStringLiteral("T1"));
    else
      payables::adjustVoucher(on, QStringLiteral("T1"), kAdjustDay, QStringLiteral("ADJ"), QStringLiteral("E0002"));
  };
  // The first action runs inside this open transaction, which keeps the voucher's lock until the
  // commit below.
  db::Transaction held(c);
  run(first, c);
  QString told = QStringLiteral("-");
  std::thread other([&] {
    // The second action needs a connection of its own, as on the first one it would run inside the
    // same transaction and never wait.
    auto b = f.db.openAnother();
    try {
      run(second, *b);
      // Empty now means that the second action went through, which no row of the data allows.
      told.clear();
    } catch (const AppError& err) {
      told = err.description();
    }
  });
  // The commit must not come before the other connection is really waiting. Otherwise the second
  // action could simply run after the first, and the test would pass without any race.
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  // The thread writes told, so it is joined before the text is read.
  other.join();
  QVERIFY2(refusal.isEmpty() ? !told.isEmpty() : told.startsWith(refusal), qPrintable(told));
  // The first action wins in every row, so it alone decides what must be found. With two
  // adjustments there is still just one JV batch.
  const bool adjusted = first == QLatin1String("adjust");
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM JV WHERE Particular = 'ADJ'")), adjusted ? 1 : 0);
  // Series CD is the one the payment by check is found under, so an adjustment must leave this
  // count at zero.
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE APVoucher = 'T1' AND CVSeries = 'CD'")),
           adjusted ? 0 : 1);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COALESCE(BATCH, '') FROM AP WHERE Voucher = 'T1'")).toString().isEmpty(),
           !adjusted);
}

// From the AP window's entry: the voucher typed with blanks proposes its
// lines reversed, the particulars and the server's date; "Batch #" reads
// "(NEW)" until the save numbers the batch, and "&Adjust Voucher" saves,
// names the batch in its answer and closes.
void TestAPAdjust::windowProposesAndSaves() {
  // The window is worked by a handler that runs while runBookAction is still waiting for it to
  // close. Everything of interest is therefore copied into local variables inside the handler and
  // compared only afterwards, when the widgets may be gone.
  ProcessingFixture f;
  // Registers the action that runBookAction looks up by the name "frmAP.mnuInvAdjust"; without it
  // the call further down has nothing to open.
  subsystems::register_payables_processing();
  adjustableVoucher(f, QStringLiteral("T1"));
  QStringList grid;
  QString particulars, date, title, batchShown;
  f.prompts.answer(forms::vbOK);
  f.inWindow([&](QWidget* w) {
    title = w->windowTitle();
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
    test::typeInto(number, QStringLiteral(" t1 "));
    test::pressEnter(number);
    // Gives the event loop time to handle the Enter key, so that the proposed lines are in the
    // grid before they are read.
    QTest::qWait(20);
    auto* g = test::find<QTableWidget>(w, QStringLiteral("grdAccounts"));
    // Column 0 is the account, 2 the debit and 3 the credit.
    for (int r = 0; r < g->rowCount(); ++r)
      grid << QStringList{g->item(r, 0)->text(), g->item(r, 2)->text(), g->item(r, 3)->text()}.join(u'|');
    particulars = test::find<QLineEdit>(w, QStringLiteral("txtDescription"))->text();
    date = test::find<QLineEdit>(w, QStringLiteral("txtInvDate"))->text();
    batchShown = test::find<QLabel>(w, QStringLiteral("lblBatchNum"))->text();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdAdjust")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInvAdjust"), {}, nullptr));
  QCOMPARE(title, QStringLiteral("Voucher Adjustment"));
  QCOMPARE(batchShown, QStringLiteral("(NEW)"));
  QCOMPARE(grid, (QStringList{"2010|500.00|0.00", "1060|0.00|50.00", "5020|0.00|450.00"}));
  QCOMPARE(particulars, QStringLiteral("ADJUSTMENT OF VOUCHER # T1"));
  // The expected date comes from the same call the program offers for the server's date, not from
  // kAdjustDay, because the window proposes the day of the save.
  const QDate server = app::ServerDate().date();
  QCOMPARE(date, server.toString(QStringLiteral("MM/dd/yyyy")));
  const QString batch = f.c().Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = 'T1'")).toString();
  QVERIFY(!batch.isEmpty());
  QCOMPARE(f.prompts.messages(), QStringList{adjustAnswer(f.c(), QStringLiteral("T1"))});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
  // As in the direct call, the voucher records the last day of the period and not the day itself.
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Date_Adjusted FROM AP WHERE Voucher = 'T1'")).toDate(),
           app::GetPeriodEndDate(dates::period(server)));
  QCOMPARE(adjustLines(f.c(), batch).size(), 3);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A refusal keeps the focus in the number and empties what an earlier
// voucher proposed: a voucher without lines after one with lines is not
// saved with the earlier lines. A JV month closed after the voucher was
// accepted is refused at the save, which closes the window.
void TestAPAdjust::windowRefusalsAndStaleLines() {
  ProcessingFixture f;
  subsystems::register_payables_processing();
  adjustableVoucher(f, QStringLiteral("T1"));
  // T2 gets a header but no lines: its number is found, yet it has nothing to propose.
  f.addVoucher(QStringLiteral("T2"), QStringLiteral("202603"), 1);
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QString focusAfterRefusal;
  // Starts at -1 so that a handler that never ran cannot be mistaken for an empty grid.
  int linesAfterT2 = -1;
  f.inWindow([&](QWidget* w) {
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
    // The apostrophe shows that a typed quote is looked up as part of the number. The expected
    // answer is the ordinary message for an unknown voucher, not a database error.
    test::typeInto(number, QStringLiteral("O'1"));
    test::pressEnter(number);
    QTest::qWait(20);
    // Read inside the handler, as the focus is elsewhere once the window has closed.
    focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    number->clear();
    test::typeInto(number, QStringLiteral("T1"));
    test::pressEnter(number);
    QTest::qWait(20);
    // T1 was accepted and the focus may have moved on, so it is put back before the next number is
    // typed.
    number->setFocus();
    number->clear();
    test::typeInto(number, QStringLiteral("T2"));
    test::pressEnter(number);
    QTest::qWait(20);
    auto* g = test::find<QTableWidget>(w, QStringLiteral("grdAccounts"));
    // Rows may remain in the grid; only those with an account count as lines left over from T1.
    linesAfterT2 = 0;
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, 0) && !g->item(r, 0)->text().isEmpty()) ++linesAfterT2;
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdAdjust")));
  });
  const QString before = adjustTrace(f.c());
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInvAdjust"), {}, nullptr));
  QCOMPARE(focusAfterRefusal, QStringLiteral("txtVoucher"));
  QCOMPARE(linesAfterT2, 0);
  QCOMPARE(f.prompts.messages(), (QStringList{"Voucher does not exists.", kBlank}));
  QCOMPARE(adjustTrace(f.c()), before);

  f.prompts.answer(forms::vbOK);
  f.inWindow([&](QWidget* w) {
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
    test::typeInto(number, QStringLiteral("T1"));
    test::pressEnter(number);
    QTest::qWait(20);
    // Closing the month at this point, after T1 has been accepted, leaves only the check made at
    // the save to catch it. The month closed is that of the server's date, which the window
    // proposes for the batch.
    closeJVMonth(f.c(), dates::period(app::ServerDate().date()));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdAdjust")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInvAdjust"), {}, nullptr));
  // The list of messages runs on from the first window: two from there and one from this save.
  QCOMPARE(f.prompts.messages().size(), 3);
  QVERIFY2(f.prompts.messages().last().startsWith(QLatin1String("The JV book is closed for ")),
           qPrintable(f.prompts.messages().last()));
  // The trace from before the first window still serves, because the row that closes the month
  // goes to GL, which the trace does not count.
  QCOMPARE(adjustTrace(f.c()), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Opened on the batch of a recorded adjustment, the window shows it and
// offers nothing to save: the number and "&Adjust Voucher" are disabled.
void TestAPAdjust::recordedAdjustmentIsReadOnly() {
  ProcessingFixture f;
  adjustableVoucher(f, QStringLiteral("T1"));
  const payables::AdjustedVoucher done = payables::adjustVoucher(
      f.c(), QStringLiteral("T1"), kAdjustDay, QStringLiteral("REVERSAL"), QStringLiteral("E0002"));
  const QString before = adjustTrace(f.c());
  // The instance is shared, so the batch and its period are set before ShowModal and the batch is
  // cleared at the end. Otherwise a later opening would show this recorded batch instead of a new
  // adjustment.
  auto& form = forms::instance<payables::frmAPAdjust>();
  form.BatchNum = done.batch;
  form.BatchPeriod = QStringLiteral("202603");
  QString shown;
  // Both start as true, so that the checks fail if the handler never reads the widgets.
  bool numberOpen = true, adjustOpen = true;
  f.inWindow([&](QWidget* w) {
    auto* g = test::find<QTableWidget>(w, QStringLiteral("grdAccounts"));
    shown = QStringList{test::find<QLabel>(w, QStringLiteral("lblBatchNum"))->text(),
                        test::find<QLineEdit>(w, QStringLiteral("txtVoucher"))->text(),
                        test::find<QLineEdit>(w, QStringLiteral("txtDescription"))->text(),
                        test::find<QLineEdit>(w, QStringLiteral("txtInvDate"))->text(),
                        QString::number(g->rowCount()), g->item(0, 0)->text(), g->item(2, 3)->text()}
                .join(u'|');
    numberOpen = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"))->isEnabled();
    auto* adjust = test::find<QPushButton>(w, QStringLiteral("cmdAdjust"));
    adjustOpen = adjust->isEnabled();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  form.ShowModal();
  // The date is that of the batch, kAdjustDay, and not today's. The last field is the credit on
  // the third line, the reversed 450.00 of account 5020.
  QCOMPARE(shown, done.batch + QStringLiteral("|T1|REVERSAL|03/20/2026|3|2010|450.00"));
  QVERIFY(!numberOpen);
  QVERIFY(!adjustOpen);
  QCOMPARE(adjustTrace(f.c()), before);
  form.BatchNum.clear();
}

// The manual's walk-through on the demo: last month's voucher of METRO
// MEDICAL (DR 5388) is paid by the payment on account CV-0003, so the
// window refuses it; VISAYAS IMAGING's X-ray films (SI 7731), posted when
// that month was closed and paid by nothing, is proposed reversed and
// adjusted, its balance then nothing.
void TestAPAdjust::demoWalkThroughAdjustsLastMonthsUnpaidVoucher() {
  ProcessingFixture f;
  subsystems::register_payables_processing();
  // One answer for the refusal of the paid voucher and one for the message after the save.
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QStringList grid, cut;
  QString amount, payee;
  f.inWindow([&](QWidget* w) {
    auto* number = test::find<QLineEdit>(w, QStringLiteral("txtVoucher"));
    test::typeInto(number, test::kPaid);
    test::pressEnter(number);
    QTest::qWait(20);
    number->clear();
    test::typeInto(number, test::kAdjustable);
    test::pressEnter(number);
    QTest::qWait(20);
    auto* g = test::find<QTableWidget>(w, QStringLiteral("grdAccounts"));
    for (int r = 0; r < g->rowCount(); ++r) {
      // Collects the grid in the same form as the other window test. The loop below also notes
      // each text that, with a margin of 6 pixels, is wider than its column.
      grid << QStringList{g->item(r, 0)->text(), g->item(r, 2)->text(), g->item(r, 3)->text()}.join(u'|');
      // Every cell shown whole, the descriptions too.
      for (int c = 0; c < g->columnCount(); ++c)
        if (g->fontMetrics().horizontalAdvance(g->item(r, c)->text()) + 6 > g->columnWidth(c))
          cut << g->item(r, c)->text();
    }
    amount = test::find<QLineEdit>(w, QStringLiteral("txtAmount"))->text();
    payee = test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text();
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdAdjust")));
  });
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInvAdjust"), {}, nullptr));
  const QString batch =
      f.c().Scalar(QStringLiteral("SELECT BATCH FROM AP WHERE Voucher = ?"), {test::kAdjustable}).toString();
  QVERIFY(!batch.isEmpty());
  QCOMPARE(f.prompts.messages(), (QStringList{"Check has been prepared for the APVoucher. You can no longer cancel it.",
                                              adjustAnswer(f.c(), test::kAdjustable)}));
  QCOMPARE(payee, QStringLiteral("VISAYAS IMAGING SUPPLIES CO."));
  QCOMPARE(amount, QStringLiteral("4,440.00"));
  // Both sides come to 4,480.00: 4,440 + 40 debited, 480 + 4,000 credited. The voucher has two
  // credit lines, so the reversal begins with two debits, and the amount shown is the payable
  // alone.
  QCOMPARE(grid, (QStringList{"2010|4,440.00|0.00", "2031|40.00|0.00", "1060|0.00|480.00", "1053|0.00|4,000.00"}));
  QCOMPARE(cut, QStringList());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT Particular FROM JV WHERE Batch = ?"), {batch}).toString(),
           QStringLiteral("ADJUSTMENT OF VOUCHER # ") + test::kAdjustable);
  // Equal to the voucher's amount, so nothing is left to pay. Currency::format() without a pattern
  // writes no thousands separator, unlike the window.
  QCOMPARE(app::GetAPVPaid(test::kAdjustable).format(), QStringLiteral("4440.00"));
  // The voucher that was refused first must not have been linked to the batch made for the second
  // one.
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COALESCE(BATCH, '') FROM AP WHERE Voucher = ?"), {test::kPaid}).toString(),
           QString());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Each expected text reads tax, purchases, input VAT. An adjustment in April leaves March as it
// was and shows the same amounts negative in April; one within March brings March to zero. A
// cancelled adjustment must give the same papers as none at all.
void TestAPAdjust::adjustedVoucherLeavesThePapers_data() {
  QTest::addColumn<QDate>("adjusted");  // the adjusting batch's date; none: not adjusted
  QTest::addColumn<bool>("undone");     // the adjusting batch cancelled
  QTest::addColumn<QString>("march");   // the tax withheld, then the purchases and input VAT, of March
  QTest::addColumn<QString>("april");
  QTest::newRow("not adjusted") << QDate() << false << "100.00|10000.00|1200.00" << "0.00|0.00|0.00";
  QTest::newRow("adjusted in its month") << QDate(2026, 3, 20) << false << "0.00|0.00|0.00" << "0.00|0.00|0.00";
  QTest::newRow("adjusted the next month")
      << QDate(2026, 4, 5) << false << "100.00|10000.00|1200.00" << "-100.00|-10000.00|-1200.00";
  QTest::newRow("adjustment cancelled") << QDate(2026, 4, 5) << true << "100.00|10000.00|1200.00" << "0.00|0.00|0.00";
}

// An adjusted voucher leaves every withholding and VAT paper from its
// adjustment's month, as its adjusting batch takes it off 2031 and 1060:
// each paper of each month holds what the payee's documents of the month
// moved the accounts by (the voucher's lines, its live adjusting batch's).
void TestAPAdjust::adjustedVoucherLeavesThePapers() {
  QFETCH(QDate, adjusted);
  QFETCH(bool, undone);
  QFETCH(QString, march);
  QFETCH(QString, april);
  ProcessingFixture f;
  auto& c = f.c();
  withholdingVoucher(f);
  // An invalid date stands for the row without an adjustment, and the voucher is then left as
  // posted.
  if (adjusted.isValid()) {
    const payables::AdjustedVoucher done = payables::adjustVoucher(
        c, QStringLiteral("T1"), adjusted, QStringLiteral("ADJUSTMENT OF VOUCHER # T1"), QStringLiteral("E0002"));
    if (undone) {
      books::journal::BatchEntry e;
      e.book = QStringLiteral("JV");
      e.batch = done.batch;
      e.rowVersion = books::journal::currentVersion(c, e.book, done.batch);
      books::journal::removeBatch(c, e);
    }
  }
  const struct {
    const char* period;
    QString first, last, expected;
  } months[] = {{"202603", "2026-03-01", "2026-03-31", march}, {"202604", "2026-04-01", "2026-04-30", april}};
  for (const auto& m : months) {
    const QString period = QString::fromLatin1(m.period);
    // The ledger movement on 2031 is the yardstick that every withholding paper of the month is
    // held against.
    const Currency tax = paperBooked(c, "2031", period);
    Currency filed;
    // The rows of the file are read by position and carry the payee's name, so paperTotal, which
    // looks for a VendorID column, cannot add them up. The amount in field 8 has one leading
    // character that must be dropped before it is parsed.
    for (auto r = c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {m.first, m.last}); !r.Eof(); r.MoveNext())
      if (r.Text(0) == QLatin1String("D1601E") && r.Text(4).contains(QLatin1String("PAPERS SUPPLY")))
        filed += Currency::parse(r.Text(8).mid(1));
    const struct {
      const char* paper;
      Currency shown;
    } papers[] = {
        {"working paper", paperTotal(c, "sp_Report_WTaxDetail", {period, "2031", "S0099", ""}, "Withheld")},
        {"ledger withholding", paperTotal(c, "sp_Report_WTax", {period, "2031", "S0099", ""}, "Amount")},
        {"AP withholding schedule", paperTotal(c, "sp_Report_APWTax", {period, ""}, "Withheld")},
        {"certificates", paperTotal(c, "sp_Report_2307", {m.first, m.last}, "TaxWithheld")},
        {"alphalist", paperTotal(c, "sp_Report_Alphalist", {m.first, m.last, ""}, "Withheld")},
        {"1601E file", filed},
    };
    // The message names the paper and the month with both amounts, since one failing report among
    // six would otherwise be hard to find.
    for (const auto& p : papers)
      QVERIFY2(p.shown == tax, qPrintable(QStringLiteral("%1 of %2: %3, 2031 %4")
                                              .arg(QLatin1String(p.paper), period, p.shown.format(), tax.format())));
    // Must run before spReport_VAT in each pass: the month is given only here, and the report is
    // then asked for by user code alone.
    c.Call(QStringLiteral("spLoad_VATMonthly"), {QStringLiteral("E0002"), period, QString()});
    const Currency purchases = paperTotal(c, "spReport_VAT", {QStringLiteral("E0002")}, "PurchaseAmount");
    const Currency input = paperTotal(c, "spReport_VAT", {QStringLiteral("E0002")}, "InputTax");
    // Input VAT is a debit, so credit less debit gives -1,200.00 for March and has to be negated
    // before the comparison.
    QCOMPARE(input, Currency() - paperBooked(c, "1060", period));
    // Comparing with fixed figures as well catches a mistake that moves the ledger and the papers
    // alike, which the comparisons above would let through.
    QCOMPARE(QStringList({tax.format(), purchases.format(), input.format()}).join(u'|'), m.expected);
  }
}

ORV_TEST_CLASS(TestAPAdjust)
#include "tst_apAdjust.moc"
