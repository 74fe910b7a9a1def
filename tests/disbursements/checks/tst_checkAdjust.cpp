#include <QtTest>

#include "AdjustSupport.h"
#include "TestMain.h"
#include "bank/CheckClearing.h"
#include "books/journal/JournalSave.h"
#include "disbursements/CheckVoucherSave.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/CheckRelease.h"
#include "payables/VoucherSave.h"
#include "platform/runtime/AppError.h"

using namespace orv;

namespace {

// The refusal's text, or "done".
template <typename F>
QString outcome(F&& act) {
  try {
    act();
    return QStringLiteral("done");
  } catch (const disbursements::CheckAdjustRefusal& r) {
    return r.text;
  }
}

disbursements::VoidEntry voidOf(qint64 id, const QString& link = QString()) {
  return {id, QDate(2026, 3, 12), QStringLiteral("TO TAKE UP ADJUSTMENT OF CHECK #000901"), QStringLiteral("E0002"),
          link};
}

const char* kCheckAdjustment = "SELECT Batch, AdjustBook, Date_Adjusted, COALESCE(AdjustedBy, '') FROM CHECKS "
                               "WHERE CheckID = ?";

// The batch as the JV window opens it.
books::journal::BatchEntry openedBatch(test::ChecksFixture& f, const QString& batch) {
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = batch;
  const db::Recordset h = f.c().OpenRecordset(
      QStringLiteral("SELECT j.BatchDate, j.BatchType, j.Particular, j2.PrintJVBatch, j2.JVYear, j2.JVMonth, "
                     "j2.JVSeries FROM JV j JOIN JV2 j2 ON j2.Batch = j.Batch WHERE j.Batch = ?"),
      {batch});
  e.batchDate = h.Date(0);
  e.batchType = h.Text(1);
  e.particular = h.Text(2);
  e.display = e.printed = h.Text(3).trimmed();
  e.year = h.Text(4);
  e.month = h.Text(5);
  e.series = h.Text(6);
  e.userCode = QStringLiteral("E0002");
  e.rowVersion = books::journal::currentVersion(f.c(), e.book, batch);
  for (db::Recordset r = f.c().OpenRecordset(
           QStringLiteral("SELECT Code, Description, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"), {batch});
       !r.Eof(); r.MoveNext()) {
    database::BatchLine l;
    l.code = r.Text(0).trimmed();
    l.description = r.Text(1);
    l.debit = r.Money(2);
    l.credit = r.Money(3);
    e.lines << l;
  }
  return e;
}

// The refusal of a save of the books, or "done".
template <typename F>
QString saveOutcome(F&& act) {
  try {
    act();
    return QStringLiteral("done");
  } catch (const books::journal::BatchRefusal& r) {
    return r.text;
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const disbursements::CheckAdjustRefusal& r) {
    return r.text;
  } catch (const AppError& e) {
    return e.description();
  }
}

// A JV batch of the clerk's own that reverses the check voucher's lines.
QString reversingBatch(test::ChecksFixture& f, const QString& cv, const QDate& date) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = date;
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Reversal of ") + cv;
  b.userCode = QStringLiteral("E0002");
  b.lines = disbursements::voidLines(f.c(), cv);
  return books::journal::saveBatch(f.c(), b).batch;
}

const QDate kMonthEnd(2026, 3, 31);
const QString kBDO = QStringLiteral("BDO - CURRENT ACCOUNT 0012-3456-78");

}  // namespace

class TestCheckAdjust : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void voidReversesTheCheckVoucher();
  void demoStaleCheckOfTheOldBooksVoids();
  void voidLinksAnExistingBatch();
  void voidRefusals();
  void staleOwesThePayeeAgain();
  void staleRefusals();
  void adjustingDocumentStands();
  void voidingBatchSavedAgainKeepsItsReversal();
  void adjustingDocumentKeepsItsMonth();
  void linkTakesOnlyABatchThatVoidsTheCheck();
  void takeBackLeavesTheCheckAsBefore();
  void takeBackRefusals();
};

// Amounts are compared as stored, in ten-thousandths.

// The example: the reversal's lines are line 3, 2, 1 of the CV with their
// sides exchanged; the "SC" batch carries 5,000.00 three times; the check
// is adjusted by it and the voucher the CV paid is open again. A second
// void is refused and writes nothing.
void TestCheckAdjust::voidReversesTheCheckVoucher() {
  test::ChecksFixture f;
  const qint64 id = test::addExampleCV(f);
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("5000.00"));
  const disbursements::AdjustedCheck done = disbursements::voidCheck(f.c(), voidOf(id));
  QVERIFY(!done.printed.isEmpty());
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Code, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"),
                  {done.document}),
           (QStringList{QStringLiteral("1|2031|1000000|0"), QStringLiteral("2|1021|49000000|0"),
                        QStringLiteral("3|2010|0|50000000")}));
  QCOMPARE(f.rows(QStringLiteral("SELECT BatchType, Debits, Credits, Total, Particular FROM JV WHERE Batch = ?"),
                  {done.document}),
           QStringList{QStringLiteral("SC|50000000|50000000|50000000|TO TAKE UP ADJUSTMENT OF CHECK #000901")});
  QCOMPARE(f.rows(QString::fromLatin1(kCheckAdjustment), {id}),
           QStringList{done.document + QStringLiteral("|JV|2026-03-12|E0002")});
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("0.00"));
  // One reversing link; the batch's own lines link nothing.
  QCOMPARE(f.rows(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV'"),
                  {done.document}),
           QStringList{QStringLiteral("V-CV-9|-50000000|2010")});
  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(id)); }),
           QStringLiteral("Check 000901 was already adjusted by %1.").arg(done.document));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE BatchType = 'SC'")), 1);
}

// A batch the clerk wrote on the bank's account is linked: its lines stay,
// the check is adjusted by it and the paid voucher opens. The batch then
// adjusts a check and cannot be linked to another; a batch of no bank
// line is refused.
void TestCheckAdjust::voidLinksAnExistingBatch() {
  test::ChecksFixture f;
  const qint64 id = test::addExampleCV(f);
  const qint64 other = test::addExampleCV(f, QStringLiteral("CV-8"), QStringLiteral("000902"));
  const QString batch = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11));
  const QString noBank = test::addJournalBatch(f, "6150", "2010", 10);

  const auto shown = [&](const QString& batch) { return openedBatch(f, batch).display; };
  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(id, noBank)); }),
           QStringLiteral("Batch %1 debits 0.00 net on 1021: a void of check 000901 must debit the check's 4,900.00 "
                          "there.")
               .arg(shown(noBank)));
  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(id, batch)); }), QStringLiteral("done"));
  QCOMPARE(f.rows(QString::fromLatin1(kCheckAdjustment), {id}),
           QStringList{batch + QStringLiteral("|JV|2026-03-12|E0002")});
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JVDT WHERE Batch = ?"), {batch}), 3);
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("0.00"));
  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(other, batch)); }),
           QStringLiteral("Batch %1 already voided check 000901; it cannot void check 000902.").arg(shown(batch)));
}

// Refused, nothing written: a cancelled, a cleared and a CV-less check, a
// closed JV month; the procedure itself refuses an adjustment by another
// document and takes the same one again without change.
void TestCheckAdjust::voidRefusals() {
  test::ChecksFixture f;
  const qint64 cancelled = test::addExampleCV(f, QStringLiteral("CV-1"), QStringLiteral("000911"));
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CheckID = ?"), {cancelled});
  const qint64 cleared = test::addExampleCV(f, QStringLiteral("CV-2"), QStringLiteral("000912"));
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"), {QDate(2026, 3, 11), cleared});
  const qint64 manual = f.addCheck(QString(), QStringLiteral("000913"), test::kChecksBDO);
  const qint64 open = test::addExampleCV(f, QStringLiteral("CV-4"), QStringLiteral("000914"));
  const struct {
    qint64 id;
    QString refusal;
  } cases[] = {
      {cancelled, QStringLiteral("Check 000911 was cancelled; it cannot be voided or staled.")},
      {cleared, QStringLiteral("Check 000912 was cleared; it cannot be voided or staled.")},
      {manual, QStringLiteral("Check 000913 has no check voucher lines to reverse.")},
  };
  for (const auto& k : cases) QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(k.id)); }), k.refusal);
  f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                               "VALUES ('202603', 'JV', 0, '', 'MONTH CLOSED', 0, 0)"));
  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(open)); }),
           QStringLiteral("The JV book is closed for March 2026 (202603)."));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE BatchType = 'SC'")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Batch IS NOT NULL")), 0);

  const auto post = [&](const char* document) {
    f.c().Call(QStringLiteral("sp_PostStaledCheck"),
               {QString::fromLatin1(document), QStringLiteral("2026-04-02"), QStringLiteral("000914"),
                QString::number(test::kChecksBDO), QVariant(), QStringLiteral("AP"), QString::number(open)});
  };
  post("AP-1");
  post("AP-1");
  try {
    post("AP-2");
    QFAIL("a check was adjusted twice");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), QStringLiteral("Check 000914 was already adjusted by AP-1."));
  }
  QCOMPARE(f.rows(QString::fromLatin1(kCheckAdjustment), {open}), QStringList{QStringLiteral("AP-1|AP|2026-04-02|")});
}

// The example: a check of 12,500.00 on the bank of account 1021 gives a
// voucher to the payee of 12,500.00 whose lines debit 1021 and credit the
// staled-checks account; its period is the picked date's. The payment of
// the CV stands.
void TestCheckAdjust::staleOwesThePayeeAgain() {
  test::ChecksFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  const qint64 id = test::addExampleCV(f);
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Amount = ? WHERE CheckID = ?"),
                {db::Params::money(Currency(12500)), id});
  disbursements::AdjustedCheck done;
  QCOMPARE(outcome([&] {
             done = disbursements::staleCheck(f.c(), {id, QDate(2026, 4, 2),
                                                      QStringLiteral("TO TAKE UP ADJUSTMENT OF CHECK #000901"),
                                                      QStringLiteral("s0002"), QStringLiteral("E0002")});
           }),
           QStringLiteral("done"));
  QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Amount, Period, Acct, Payee FROM AP WHERE Voucher = ?"),
                  {done.document}),
           QStringList{QStringLiteral("S0002|125000000|202604|2020|O'NEIL TRADING")});
  QCOMPARE(f.rows(QStringLiteral("SELECT Code, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
                  {done.document}),
           (QStringList{QStringLiteral("1021|125000000|0"), QStringLiteral("2020|0|125000000")}));
  QCOMPARE(f.rows(QString::fromLatin1(kCheckAdjustment), {id}),
           QStringList{done.document + QStringLiteral("|AP|2026-04-02|E0002")});
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("5000.00"));
}

// No payee, no staled-checks account, a bank without its account, a closed
// AP month: refused, no voucher written, no number used.
void TestCheckAdjust::staleRefusals() {
  test::ChecksFixture f;
  const qint64 id = test::addExampleCV(f);
  const auto stale = [&](const char* vendor) {
    return outcome([&] {
      disbursements::staleCheck(f.c(), {id, QDate(2026, 3, 12), QString(), QString::fromLatin1(vendor),
                                        QStringLiteral("E0002")});
    });
  };
  const int vouchers = f.count(QStringLiteral("SELECT COUNT(*) FROM AP"));
  f.setParameter("STALECHECKSAPCODE", "");  // the demo sets it
  QCOMPARE(stale("S0002"), QStringLiteral("Please set up the code for ACCOUNTS PAYABLE - STALED CHECKS."));
  f.setParameter("STALECHECKSAPCODE", "2020");
  QCOMPARE(stale(" "), QStringLiteral("Select the vendor for this old check."));
  f.c().Execute(QStringLiteral("UPDATE BANK SET Acct = NULL WHERE BankID = ?"), {test::kChecksBDO});
  QCOMPARE(stale("S0002"), QStringLiteral("The bank of check 000901 has no cash account."));
  f.c().Execute(QStringLiteral("UPDATE BANK SET Acct = '1021' WHERE BankID = ?"), {test::kChecksBDO});
  f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                               "VALUES ('202603', 'AP', 0, '', 'MONTH CLOSED', 0, 0)"));
  QCOMPARE(stale("S0002"), QStringLiteral("The AP book is closed for March 2026 (202603)."));
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AP")), vouchers);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Batch IS NOT NULL")), 0);
}

// The demo's stale check 104405 belongs to the old books (its voucher in
// no month of the books): voided in the demo month, the reversal puts the
// check back on the bank and takes it off the supplies, and its month
// closes into a ledger that balances.
void TestCheckAdjust::demoStaleCheckOfTheOldBooksVoids() {
  test::ChecksFixture f;
  const qint64 id = f.c().Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = 1 AND CheckNo = '104405'"))
                        .toLongLong();
  const disbursements::AdjustedCheck done = disbursements::voidCheck(f.c(), voidOf(id));
  QCOMPARE(f.rows(QStringLiteral("SELECT Code, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"), {done.document}),
           (QStringList{"1021|7250000|0", "6310|0|7250000"}));
  f.c().Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202603"), QStringLiteral("JV"), QStringLiteral("E0001")});
  QCOMPARE(f.rows(QStringLiteral("SELECT SUM(Debit) - SUM(Credit) FROM GL WHERE Batch = ?"), {done.document}),
           QStringList{"0"});
}

// While a check stands voided or staled, its document stands too: the void's
// own batch, an ordinary batch linked as the void and the staling voucher
// cannot be cancelled through the JV window's cancel or AP Voucher
// Cancellation, and the void's batch is saved again only while its lines on
// the bank's account still debit the check's amount and its other lines
// still reverse the check voucher's, and so is the staling voucher. Each refusal names the check and its bank and writes nothing.
void TestCheckAdjust::adjustingDocumentStands() {
  test::ChecksFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  const qint64 voided = test::addExampleCV(f);
  const qint64 linked = test::addExampleCV(f, QStringLiteral("CV-8"), QStringLiteral("000902"));
  const qint64 staled = test::addExampleCV(f, QStringLiteral("CV-7"), QStringLiteral("000903"));
  const QString ordinary = test::addReversingBatch(f, QStringLiteral("CV-8"));
  const disbursements::AdjustedCheck own = disbursements::voidCheck(f.c(), voidOf(voided));
  disbursements::voidCheck(f.c(), voidOf(linked, ordinary));
  const disbursements::AdjustedCheck stale = disbursements::staleCheck(
      f.c(), {staled, QDate(2026, 3, 12), QString(), QStringLiteral("S0002"), QStringLiteral("E0002")});
  const QString bdo = QStringLiteral("BDO - CURRENT ACCOUNT 0012-3456-78");

  const auto opened = [&](const QString& batch) { return openedBatch(f, batch); };
  const auto refusal = [](auto&& act) {
    try {
      act();
      return QStringLiteral("done");
    } catch (const books::journal::BatchRefusal& r) {
      return r.text;
    } catch (const AppError& e) {
      return e.description();
    }
  };

  const struct {
    QString document;
    std::function<void()> cancel;
    QString refusal;
  } cancels[] = {
      {own.document, [&] { books::journal::removeBatch(f.c(), opened(own.document)); },
       QStringLiteral("Batch %1 cannot be cancelled: it voided check 000901 of %2. To take the void back, use \"Unvoid "
                      "Checks\" in the disbursement book.")
           .arg(own.printed, bdo)},
      {ordinary, [&] { books::journal::removeBatch(f.c(), opened(ordinary)); },
       QStringLiteral("Batch %1 cannot be cancelled: it voided check 000902 of %2. To take the void back, use \"Unvoid "
                      "Checks\" in the disbursement book.")
           .arg(opened(ordinary).display, bdo)},
      {stale.document,
       [&] { f.c().Call(QStringLiteral("sp_APVCancel"), {stale.document, QStringLiteral("E0002")}); },
       QStringLiteral("Voucher %1 cannot be cancelled: it staled check 000903 of %2. To take the stale back, use "
                      "\"Unvoid Checks\" in the disbursement book.")
           .arg(stale.document, bdo)},
  };
  for (const auto& k : cancels) QCOMPARE(refusal(k.cancel), k.refusal);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE Cancelled <> 0")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Cancelled <> 0")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE Date_Adjusted IS NOT NULL AND Batch IN (?, ?, ?)"),
                   {own.document, ordinary, stale.document}),
           3);

  // The void's bank line of 4,900.00 made 4,000.00 (the difference moved to
  // another account) is refused; the same lines with new particulars save.
  books::journal::BatchEntry moved = opened(own.document);
  for (database::BatchLine& l : moved.lines) {
    if (l.code == QLatin1String("1021")) l.debit = Currency(4000);
    if (l.code == QLatin1String("2031")) l.debit = Currency(1000);
  }
  const QStringList before = f.rows(QStringLiteral("SELECT Code, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"),
                                    {own.document});
  QCOMPARE(refusal([&] { books::journal::saveBatch(f.c(), moved); }),
           QStringLiteral("Batch %1 cannot be saved: it voided check 000901 of %2, so its lines on 1021 must still "
                          "debit the check's 4,900.00.")
               .arg(own.printed, bdo));
  QCOMPARE(f.rows(QStringLiteral("SELECT Code, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"), {own.document}),
           before);
  // The withholding's reversal moved to an expense: the tax paper would
  // drop the voided check's tax while the books keep it.
  books::journal::BatchEntry expensed = opened(own.document);
  for (database::BatchLine& l : expensed.lines)
    if (l.code == QLatin1String("2031")) l.code = QStringLiteral("6410");
  QCOMPARE(refusal([&] { books::journal::saveBatch(f.c(), expensed); }),
           QStringLiteral("Batch %1 cannot be saved: it voided check 000901 of %2, so its lines on 2031 must still "
                          "debit 100.00, as the check voucher credited it.")
               .arg(own.printed, bdo));
  QCOMPARE(f.rows(QStringLiteral("SELECT Code, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"), {own.document}),
           before);
  books::journal::BatchEntry retold = opened(own.document);
  retold.particular = QStringLiteral("VOID OF CHECK #000901, WRONG PAYEE");
  QCOMPARE(refusal([&] { books::journal::saveBatch(f.c(), retold); }), QStringLiteral("done"));

  // The same for the staling voucher as the voucher form saves it.
  payables::VoucherEntry staling = payables::loadVoucher(f.c(), stale.document)->entry;
  const payables::VoucherEntry asLoaded = staling;
  for (payables::VoucherAccountLine& l : staling.lines)
    if (l.code == QLatin1String("1021")) l.debit = Currency(4000);
  staling.lines << payables::VoucherAccountLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Fee"),
                                                Currency(900), {}, 0};
  const auto saveStaling = [&](const payables::VoucherEntry& v) {
    try {
      payables::saveVoucher(f.c(), v);
      return QStringLiteral("done");
    } catch (const payables::VoucherRefusal& r) {
      return r.text;
    }
  };
  QCOMPARE(saveStaling(staling),
           QStringLiteral("Voucher %1 cannot be saved: it staled check 000903 of %2, so its lines on 1021 must still "
                          "debit the check's 4,900.00.")
               .arg(stale.document, bdo));
  QCOMPARE(saveStaling(asLoaded), QStringLiteral("done"));
}

// A void's batch saved again in the JV window (its lines as the window
// loads them, the payables account's lines marked as payables lines) keeps
// the void's payment links as they stand: the vouchers the check paid stay
// open, a payment on account stays taken back, and the batch owes nothing
// of its own. A change to its lines on a payables account is refused.
void TestCheckAdjust::voidingBatchSavedAgainKeepsItsReversal() {
  const struct {
    const char* name;
    int linked;  // of the CV's 5,000.00 on 2010, what it paid on its voucher
  } cases[] = {{"paid in full", 5000}, {"2,000.00 on account", 3000}};
  for (const auto& k : cases) {
    test::ChecksFixture f;
    const qint64 id = test::addExampleCV(f);
    f.c().Execute(QStringLiteral("UPDATE APCDB SET Amount = ? WHERE CVNo = 'CV-9'"),
                  {db::Params::money(Currency(k.linked))});
    const QString batch = disbursements::voidCheck(f.c(), voidOf(id)).document;
    const QString links = QStringLiteral("SELECT SeqNo, APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND "
                                         "CVSeries = 'JV' ORDER BY SeqNo, APVoucher");
    const QStringList reversal = f.rows(links, {batch});
    QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("0.00"));

    // The batch as the JV window loads and saves it.
    books::journal::BatchEntry e;
    e.book = QStringLiteral("JV");
    e.batch = batch;
    e.display = batch;
    e.batchDate = QDate(2026, 3, 12);
    e.batchType = QStringLiteral("SC");
    e.particular = QStringLiteral("VOID OF CHECK #000901, RETOLD");
    e.userCode = QStringLiteral("E0002");
    e.rowVersion = books::journal::currentVersion(f.c(), e.book, batch);
    const QString payables = f.c().Scalar(QStringLiteral("SELECT APAcct FROM SYS")).toString().trimmed();
    for (db::Recordset r = f.c().Call(QStringLiteral("sp_Load_BatchDT"), {QStringLiteral("JV"), batch}); !r.Eof();
         r.MoveNext()) {
      database::BatchLine l;
      l.code = r.Text(QStringLiteral("Code")).trimmed();
      l.description = r.Text(QStringLiteral("Description"));
      l.debit = r.Money(QStringLiteral("Debit"));
      l.credit = r.Money(QStringLiteral("Credit"));
      l.subCode = r.Text(QStringLiteral("SubCode")).trimmed();
      l.voucher = r.Text(QStringLiteral("Voucher")).trimmed();
      l.isPayables = l.code == payables;
      e.lines << l;
    }
    // A line added ahead of the others moves every line's number.
    e.lines.prepend(database::BatchLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Reclass"),
                                        Currency(25), {}, QString(), false, QString()});
    e.lines << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Reclass"), {}, Currency(25),
                                   QString(), false, QString()};

    books::journal::BatchEntry changed = e;
    for (database::BatchLine& l : changed.lines)
      if (l.code == payables) l.credit -= Currency(1000);
    changed.lines << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Moved"), {}, Currency(1000),
                                         QString(), false, QString()};
    try {
      books::journal::saveBatch(f.c(), changed);
      QFAIL(k.name);
    } catch (const books::journal::BatchRefusal& r) {
      QCOMPARE(r.text, QStringLiteral("Batch %1 cannot be saved: it voided check 000901 of BDO - CURRENT ACCOUNT "
                                      "0012-3456-78, so its lines on %2 must stay as they are.")
                           .arg(batch, payables));
    }

    books::journal::saveBatch(f.c(), e);
    QCOMPARE(f.rows(links, {batch}), reversal);
    QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("0.00"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Vouchers WHERE Voucher = ?"), {QStringLiteral("JV") + batch}), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE Batch = ? AND Particular = ?"), {batch, e.particular}), 1);
  }
}

// A void's batch or a staling voucher saved again keeps the month of the
// void or stale and the check's date: moved to April, or before the check's
// date, it is refused and nothing changes; a later day of the month saves.
// A void or stale itself is never dated before the check.
void TestCheckAdjust::adjustingDocumentKeepsItsMonth() {
  test::ChecksFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  const qint64 voided = test::addExampleCV(f);
  const qint64 staled = test::addExampleCV(f, QStringLiteral("CV-8"), QStringLiteral("000902"));
  const qint64 early = test::addExampleCV(f, QStringLiteral("CV-7"), QStringLiteral("000903"));
  const QString before = test::papersAgainstBooks(f, kMonthEnd);
  const QDate april(2026, 4, 20);
  const QString beforeApril = test::papersAgainstBooks(f, april);
  const disbursements::AdjustedCheck own = disbursements::voidCheck(f.c(), voidOf(voided));
  const disbursements::AdjustedCheck stale = disbursements::staleCheck(
      f.c(), {staled, QDate(2026, 3, 12), QString(), QStringLiteral("S0002"), QStringLiteral("E0002")});

  const struct {
    QDate date;
    QString refusal;  // of the batch; the voucher's the same with its words
  } cases[] = {
      {april, QStringLiteral("so it must stay dated in March 2026, on or after the check's date 03/10/2026.")},
      {QDate(2026, 3, 9), QStringLiteral("so it must stay dated in March 2026, on or after the check's date 03/10/2026.")},
      {QDate(2026, 3, 25), QString()},
  };
  for (const auto& k : cases) {
    books::journal::BatchEntry batch = openedBatch(f, own.document);
    batch.batchDate = k.date;
    QCOMPARE(saveOutcome([&] { books::journal::saveBatch(f.c(), batch); }),
             k.refusal.isEmpty() ? QStringLiteral("done")
                                 : QStringLiteral("Batch %1 cannot be saved: it voided check 000901 of %2, ")
                                           .arg(own.printed, kBDO) + k.refusal);
    payables::VoucherEntry voucher = payables::loadVoucher(f.c(), stale.document)->entry;
    voucher.voucherDate = k.date;
    QCOMPARE(saveOutcome([&] { payables::saveVoucher(f.c(), voucher); }),
             k.refusal.isEmpty() ? QStringLiteral("done")
                                 : QStringLiteral("Voucher %1 cannot be saved: it staled check 000902 of %2, ")
                                           .arg(stale.document, kBDO) + k.refusal);
  }
  QCOMPARE(f.rows(QStringLiteral("SELECT BatchDate FROM JV WHERE Batch = ?"), {own.document}),
           QStringList{QStringLiteral("2026-03-25")});
  QCOMPARE(f.rows(QStringLiteral("SELECT VoucherDate FROM AP WHERE Voucher = ?"), {stale.document}),
           QStringList{QStringLiteral("2026-03-25")});
  QCOMPARE(test::papersAgainstBooks(f, kMonthEnd), before);
  QCOMPARE(test::papersAgainstBooks(f, april), beforeApril);

  const disbursements::VoidEntry tooEarly{early, QDate(2026, 3, 9), QString(), QStringLiteral("E0002"), QString()};
  const QString refusal = QStringLiteral("Check 000903 is dated 03/10/2026; it cannot be voided or staled before then.");
  QCOMPARE(saveOutcome([&] { disbursements::voidCheck(f.c(), tooEarly); }), refusal);
  QCOMPARE(saveOutcome([&] {
             disbursements::staleCheck(f.c(), {early, QDate(2026, 3, 9), QString(), QStringLiteral("S0002"),
                                               QStringLiteral("E0002")});
           }),
           refusal);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE CheckID = ? AND Batch IS NULL"), {early}), 1);
}

// "Link to JV" takes only a batch that books the check back: one whose
// lines on the check's bank account debit the check's amount net, dated in
// the month of the void on or after the check, live, not cleared, not the
// void of another check, in a month that has its period and is open. The
// pick list offers only that batch; every other is refused plainly and
// nothing is written.
void TestCheckAdjust::linkTakesOnlyABatchThatVoidsTheCheck() {
  test::ChecksFixture f;
  const qint64 id = test::addExampleCV(f);
  const qint64 other = test::addExampleCV(f, QStringLiteral("CV-8"), QStringLiteral("000902"));
  const QString before = test::papersAgainstBooks(f, kMonthEnd);
  const QString partial = test::addJournalBatch(f, "1021", "2010", 3000);
  const QString charge = test::addJournalBatch(f, "6790", "1021", 300);
  // The bank's side reversed in full, the voucher's side booked to an
  // expense: the voucher would open again on 2010 with nothing there.
  const QString expensed = test::addJournalBatch(f, "1021", "6790", 4900);
  const QString beforeCheck = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 9));
  const QString cancelled = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11));
  books::journal::removeBatch(f.c(), openedBatch(f, cancelled));
  const QString cleared = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11));
  f.c().Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = ? WHERE DocSource = 'JV' AND DocNum = ?"),
                {QDate(2026, 3, 20), cleared});
  const QString otherVoid = reversingBatch(f, QStringLiteral("CV-8"), QDate(2026, 3, 11));
  disbursements::voidCheck(f.c(), voidOf(other, otherVoid));
  const QString farAway = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11));
  f.c().Execute(QStringLiteral("UPDATE JV SET BatchDate = ?, Period = '203501' WHERE Batch = ?"),
                {QDate(2035, 1, 5), farAway});
  const QString good = reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11));
  const auto shown = [&](const QString& batch) { return openedBatch(f, batch).display; };

  const QString mustDebit = QStringLiteral("Batch %1 debits %2 net on 1021: a void of check 000901 must debit the "
                                           "check's 4,900.00 there.");
  const struct {
    QString batch;
    QDate voidDate;
    QString refusal;
  } cases[] = {
      {partial, QDate(2026, 3, 12), mustDebit.arg(shown(partial), QStringLiteral("3,000.00"))},
      {charge, QDate(2026, 3, 12), mustDebit.arg(shown(charge), QStringLiteral("-300.00"))},
      {expensed, QDate(2026, 3, 12),
       QStringLiteral("Batch %1 credits 0.00 net on 2010: a void of check 000901 must credit 5,000.00 there, as its "
                      "check voucher debited it.")
           .arg(shown(expensed))},
      {good, QDate(2026, 4, 20),
       QStringLiteral("Batch %1 is dated 03/11/2026: a void of check 000901 dated 04/20/2026 must be dated in April "
                      "2026, on or after the check's date 03/10/2026.")
           .arg(shown(good))},
      {beforeCheck, QDate(2026, 3, 12),
       QStringLiteral("Batch %1 is dated 03/09/2026: a void of check 000901 dated 03/12/2026 must be dated in March "
                      "2026, on or after the check's date 03/10/2026.")
           .arg(shown(beforeCheck))},
      {cancelled, QDate(2026, 3, 12),
       QStringLiteral("Batch %1 is not a live journal voucher; it cannot void check 000901.").arg(cancelled)},
      {cleared, QDate(2026, 3, 12),
       QStringLiteral("Batch %1 was cleared by the bank on 03/20/2026; it cannot void check 000901.").arg(shown(cleared))},
      {otherVoid, QDate(2026, 3, 12),
       QStringLiteral("Batch %1 already voided check 000902; it cannot void check 000901.").arg(shown(otherVoid))},
      {farAway, QDate(2035, 1, 5), QStringLiteral("No period is set up for January 2035.")},
  };
  for (const auto& k : cases) {
    disbursements::VoidEntry e = voidOf(id, k.batch);
    e.date = k.voidDate;
    QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), e); }), k.refusal);
  }
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE CheckID = ? AND Batch IS NULL "
                                  "AND Date_Adjusted IS NULL"),
                   {id}),
           1);
  QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), QStringLiteral("5000.00"));

  // The pick list of the check's bank offers the one batch that may void it.
  QStringList offered;
  for (db::Recordset r = f.c().Call(QStringLiteral("sp_Search_JV_ByCode"),
                                    {QString::number(test::kChecksBDO), QString::number(id)});
       !r.Eof(); r.MoveNext())
    offered << r.Text(0).trimmed();
  QCOMPARE(offered, QStringList{good});

  QCOMPARE(outcome([&] { disbursements::voidCheck(f.c(), voidOf(id, good)); }), QStringLiteral("done"));
  f.c().Execute(QStringLiteral("UPDATE JV SET Cancelled = 1 WHERE Batch IN (?, ?, ?, ?, ?)"),
                {partial, charge, beforeCheck, cleared, farAway});
  f.c().Execute(QStringLiteral("UPDATE JV SET Cancelled = 1 WHERE Batch = ?"), {expensed});
  QCOMPARE(test::papersAgainstBooks(f, kMonthEnd), before);
}

// A void (by its own batch or by a batch linked to it, the check released
// or not, paid in full or with a payment on account) or a stale taken back:
// the check is outstanding again as it was, its document is cancelled with
// the void's payment links, the voucher it paid is paid again, and the
// reconciliation and the aging against the books are what they were before
// the void. The check may then be voided again, taken back again, and
// cleared.
void TestCheckAdjust::takeBackLeavesTheCheckAsBefore() {
  const struct {
    const char* name;
    const char* how;  // "void", "link", "stale"
    int paid;         // of the CV's 5,000.00 on 2010, what it paid on its voucher
    bool released;
  } cases[] = {{"void", "void", 5000, false},
               {"void with 2,000.00 on account", "void", 3000, false},
               {"released check voided by a linked batch", "link", 5000, true},
               {"stale", "stale", 5000, false}};
  for (const auto& k : cases) {
    test::ChecksFixture f;
    f.setParameter("STALECHECKSAPCODE", "2020");
    const qint64 id = test::addExampleCV(f);
    f.c().Execute(QStringLiteral("UPDATE APCDB SET Amount = ? WHERE CVNo = 'CV-9'"), {db::Params::money(Currency(k.paid))});
    if (k.released)
      disbursements::releaseCheck(f.c(), id, {QStringLiteral("OR-1"), QDate(2026, 3, 11), QStringLiteral("JUAN")});
    const QString state = QStringLiteral("SELECT COALESCE(Batch, ''), COALESCE(AdjustBook, ''), "
                                         "COALESCE(AdjustedBy, ''), Date_Adjusted, Released, Date_Cleared "
                                         "FROM CHECKS WHERE CheckID = ?");
    const QStringList asIssued = f.rows(state, {id});
    const QString paid = test::paidOn(f, QStringLiteral("V-CV-9"));
    const QString before = test::papersAgainstBooks(f, kMonthEnd);

    disbursements::AdjustedCheck done;
    const QString how = QString::fromLatin1(k.how);
    if (how == QLatin1String("stale"))
      done = disbursements::staleCheck(f.c(), {id, QDate(2026, 3, 12), QString(), QStringLiteral("S0002"),
                                               QStringLiteral("E0002")});
    else
      done = disbursements::voidCheck(
          f.c(), voidOf(id, how == QLatin1String("link") ? reversingBatch(f, QStringLiteral("CV-9"), QDate(2026, 3, 11))
                                                         : QString()));
    QVERIFY2(test::papersAgainstBooks(f, kMonthEnd) == before, k.name);

    const disbursements::TakenBack back =
        disbursements::takeBackAdjustment(f.c(), {id, done.document, QStringLiteral("E0002")});
    QCOMPARE(back.document, done.document);
    QCOMPARE(back.book, how == QLatin1String("stale") ? QStringLiteral("AP") : QStringLiteral("JV"));
    QCOMPARE(f.rows(state, {id}), asIssued);
    QCOMPARE(f.count(how == QLatin1String("stale") ? QStringLiteral("SELECT Cancelled FROM AP WHERE Voucher = ?")
                                                   : QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = ?"),
                     {done.document}),
             1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM APCDB WHERE CVNo = ? AND CVSeries = 'JV'"), {done.document}), 0);
    QCOMPARE(test::paidOn(f, QStringLiteral("V-CV-9")), paid);
    QCOMPARE(test::papersAgainstBooks(f, kMonthEnd), before);

    // Outstanding again: voided once more and taken back, then released
    // (when it was not) and cleared.
    const QString again = disbursements::voidCheck(f.c(), voidOf(id)).document;
    QCOMPARE(disbursements::takeBackAdjustment(f.c(), {id, again, QStringLiteral("E0002")}).document, again);
    if (!k.released)
      disbursements::releaseCheck(f.c(), id, {QStringLiteral("OR-1"), QDate(2026, 3, 14), QStringLiteral("JUAN")});
    bank::clearCheck(f.c(), id, QDate(2026, 3, 20), QVariant());
    QCOMPARE(f.text(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CheckID = ?"), {id}), QStringLiteral("2026-03-20"));
  }
}

// The void or stale stays, nothing written, when: the check was cleared
// since; the voucher it paid was paid again by another check voucher since
// the void opened it; the staling voucher is paid; the check stands
// adjusted by another document than the clerk saw; the batch is posted;
// the month of the batch is closed.
void TestCheckAdjust::takeBackRefusals() {
  test::ChecksFixture f;
  f.setParameter("STALECHECKSAPCODE", "2020");
  const auto voidNew = [&](const char* cv, const char* check) {
    const qint64 id = test::addExampleCV(f, QString::fromLatin1(cv), QString::fromLatin1(check));
    return std::pair{id, disbursements::voidCheck(f.c(), voidOf(id))};
  };
  const auto [cleared, clearedBy] = voidNew("CV-1", "000911");
  f.c().Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = ? WHERE CheckID = ?"), {QDate(2026, 3, 20), cleared});
  const auto [paidAgain, paidAgainBy] = voidNew("CV-2", "000912");
  const QString payer = disbursements::saveCheckVoucher(f.c(), test::payment(QStringLiteral("V-CV-2"), QStringLiteral("000940"))).cvNo;
  const qint64 staled = test::addExampleCV(f, QStringLiteral("CV-3"), QStringLiteral("000913"));
  const disbursements::AdjustedCheck staledBy = disbursements::staleCheck(
      f.c(), {staled, QDate(2026, 3, 12), QString(), QStringLiteral("S0002"), QStringLiteral("E0002")});
  disbursements::CheckVoucherEntry paysStale = test::payment(staledBy.document, QStringLiteral("000941"));
  paysStale.payments.first().account = paysStale.lines.first().code = QStringLiteral("2020");
  const QString stalePayer = disbursements::saveCheckVoucher(f.c(), paysStale).cvNo;
  const auto [shownOther, shownOtherBy] = voidNew("CV-4", "000914");
  const auto [posted, postedBy] = voidNew("CV-5", "000915");
  f.c().Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = ?"), {postedBy.document});
  const auto [closed, closedBy] = voidNew("CV-6", "000916");
  const QString before = test::papersAgainstBooks(f, kMonthEnd);

  const struct {
    qint64 id;
    QString document;
    QString refusal;
  } cases[] = {
      {cleared, clearedBy.document, QStringLiteral("Check 000911 was cleared on 03/20/2026; its void cannot be taken back.")},
      {paidAgain, paidAgainBy.document,
       QStringLiteral("Voucher V-CV-2, which check 000912 paid, was paid again by CD %1 after the void; taking the void "
                      "back would pay it twice.")
           .arg(payer)},
      {staled, staledBy.document,
       QStringLiteral("Voucher %1, which staled check 000913, is paid by CD %2; the stale cannot be taken back.")
           .arg(staledBy.document, stalePayer)},
      {shownOther, QStringLiteral("999"),
       QStringLiteral("Check 000914 is now adjusted by %1. Load the list again.").arg(shownOtherBy.printed)},
      {posted, postedBy.document,
       QStringLiteral("Batch %1 is posted; the void of check 000915 cannot be taken back.").arg(postedBy.printed)},
      {closed, closedBy.document,
       QStringLiteral("The JV book is closed for March 2026 (202603); the void of check 000916 cannot be taken back.")},
  };
  for (const auto& k : cases) {
    if (k.id == closed)
      f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                   "VALUES ('202603', 'JV', 0, '', 'MONTH CLOSED', 0, 0)"));
    QCOMPARE(outcome([&] { disbursements::takeBackAdjustment(f.c(), {k.id, k.document, QStringLiteral("E0002")}); }),
             k.refusal);
    QCOMPARE(f.text(QStringLiteral("SELECT Batch FROM CHECKS WHERE CheckID = ?"), {k.id}).trimmed(),
             k.id == shownOther ? shownOtherBy.document : k.document);
  }
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM JV WHERE Cancelled <> 0")), 0);
  QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Cancelled <> 0")), 0);
  QCOMPARE(test::papersAgainstBooks(f, kMonthEnd), before);
}

ORV_TEST_CLASS(TestCheckAdjust)
#include "tst_checkAdjust.moc"
