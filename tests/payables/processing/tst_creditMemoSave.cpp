/*
 * Checks how credit memos are numbered, validated, stored, edited and tied to supplier returns, by
 * saving them to a test database and reading the tables back with plain SQL. The tests build a
 * ProcessingFixture, take its connection, clear the memos on file and set the counter in
 * SYS.CreditMemo where the number matters. An entry then goes through memoSaveRefusal, which gives
 * back the refusal text, empty when the save went through, and can hand out the stored number.
 * Stored amounts are integers in ten-thousandths, so 100.00 reads as 1000000, and a memo's header
 * amount is negative.
 */
#include <QtTest>

#include <mutex>
#include <thread>

#include "CreditMemoSupport.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/modNumbering.h"
#include "app/module1.h"
#include "payables/processing/DemoCreditMemo.h"

using namespace orv;
using processing::CreditMemoEntry;
using processing::saveCreditMemo;
using test::manualMemo;
using test::memoSaveRefusal;
using test::ProcessingFixture;
using test::returnMemo;

namespace {
QVariant memoCounter(db::Connection& c) { return c.Scalar(QStringLiteral("SELECT CreditMemo FROM SYS")); }
// Headers, lines and documents are added into one figure. Counts cannot be negative, so a sum of 0
// shows that all three tables hold nothing for a CM number.
int memoRows(db::Connection& c) {
  return c.Scalar(QStringLiteral("SELECT count(*) FROM AP WHERE Voucher LIKE 'CM%'")).toInt() +
         c.Scalar(QStringLiteral("SELECT count(*) FROM APDT WHERE Voucher LIKE 'CM%'")).toInt() +
         c.Scalar(QStringLiteral("SELECT count(*) FROM INVOICE WHERE APVoucher LIKE 'CM%'")).toInt();
}
// Gives the voucher stamp of both returns in one string, ordered by record number so it can be
// compared whole: "1007= 1008=" while both are pending, "1007=CM000020 1008=CM000020" once
// credited.
QString returnStamps(db::Connection& c) {
  QStringList out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT RecordNumber, Voucher FROM INVENTORY.tbInvRRHeader "
                                                "WHERE RecordNumber IN (1007, 1008) ORDER BY RecordNumber"));
       !rs.Eof(); rs.MoveNext())
    out << rs.Text(0) + u'=' + rs.Text(1).trimmed();
  return out.join(u' ');
}
}  // namespace

// Qt Test calls initTestCase first and then the other private slots in the order declared here. A
// slot makes its own fixture and sets its own counter, so it does not build on the memos of the
// one before.
class TestCreditMemoSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void numbersFollowTheCounterForwardOnly();
  void recordAsWritten();
  void refusalsWriteNothing();
  void editsAreCheckedAgain();
  void approvalHoldsForWhatWasApproved();
  void returnIsStampedOnce();
  void twoClerksAtOnce();
  void demoSteps();
};

// The counter moves forward only, past the number a new memo stored; the
// proposal is drawn again when the save comes; a typed number must be free.
void TestCreditMemoSave::numbersFollowTheCounterForwardOnly() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  // A NULL counter stands for a sequence not yet begun: the first proposal is number 1, and saving
  // it leaves the counter at 2.
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = NULL"));
  const QString preview = app::GetNextCreditMemo(c);
  QCOMPARE(preview, QStringLiteral("CM000001"));
  CreditMemoEntry m = manualMemo(c, preview, Currency(100));
  // The number counts as a proposal when voucher and preview are equal. The save may then replace
  // it with the next free one, whereas a number that differs from the preview is taken as typed
  // and is refused if it is in use.
  m.preview = preview;
  QString saved;
  QCOMPARE(memoSaveRefusal(c, m, &saved), QString());
  QCOMPARE(saved, QStringLiteral("CM000001"));
  QCOMPARE(memoCounter(c).toInt(), 2);

  // Another clerk still showing CM000001 as the proposal gets the next one.
  QCOMPARE(memoSaveRefusal(c, m, &saved), QString());
  QCOMPARE(saved, QStringLiteral("CM000002"));
  QCOMPARE(memoCounter(c).toInt(), 3);

  // Typed numbers: below the counter it stays; no digits: it stays.
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 40"));
  struct Typed {
    const char* number;
    const char* refusal;
    int counter;
  };
  // The order of the cases matters, since they share one database. The first stores CM000005,
  // which the fourth then finds taken; the third stores CM000044, above the counter of 40, and so
  // moves it to 45, where the two refusals leave it.
  const Typed cases[] = {
      {"CM000005", "", 40},
      {"CMX7", "", 40},
      {"CM000044", "", 45},
      {"CM000005", "Credit memo number CM000005 is already taken.", 45},
      {"000012", "Credit Memo Number must begin with \"CM\".", 45},
  };
  for (const Typed& t : cases) {
    CreditMemoEntry typed = manualMemo(c, QString::fromLatin1(t.number), Currency(100));
    // Differs from all the typed numbers, so none of them passes for a proposal and gets
    // renumbered instead of being kept or refused.
    typed.preview = QStringLiteral("CM000045");
    QCOMPARE(memoSaveRefusal(c, typed), QString::fromLatin1(t.refusal));
    QCOMPARE(memoCounter(c).toInt(), t.counter);
  }
  // A proposal of 44 that was typed by another meanwhile: the next free.
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 44"));
  m.preview = m.voucher = QStringLiteral("CM000044");
  QCOMPARE(memoSaveRefusal(c, m, &saved), QString());
  QCOMPARE(saved, QStringLiteral("CM000045"));
  QCOMPARE(memoCounter(c).toInt(), 46);

  // Saving a memo again leaves the counter and Paid alone.
  auto loaded = processing::loadCreditMemo(c, QStringLiteral("CM000005"));
  QVERIFY(loaded);
  loaded->entry.particular = QStringLiteral("Again");
  QCOMPARE(memoSaveRefusal(c, loaded->entry), QString());
  QCOMPARE(memoCounter(c).toInt(), 46);
  // Joins both columns so that one compare shows the edit was written and Paid is still 0.
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Particular || '|' || Paid FROM AP WHERE Voucher = 'CM000005'")).toString(),
           QStringLiteral("Again|0"));
}

// The header holds the amount negated and the reference; lines keep their
// grid rows and positive amounts; documents are cut to 40 characters with
// their apostrophes; a save over replaces the documents.
void TestCreditMemoSave::recordAsWritten() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  CreditMemoEntry m = manualMemo(c, QStringLiteral("CM000301"), Currency::parse(QStringLiteral("250.75")));
  m.reference = QStringLiteral("O'REF-1");
  m.particular = QStringLiteral("  O'Brien's return  ");
  // The debit of 250.75 equals the credits of 200 and 50.75, so the memo balances. The third row
  // has neither account nor amount: it is not stored, and the row after it keeps number 4 rather
  // than moving up to 3.
  m.lines = {{app::APAcct, QString(), QStringLiteral("AP"), Currency::parse(QStringLiteral("250.75")), Currency(), 1},
             {QStringLiteral("1050"), QString(), QStringLiteral("Medicines"), Currency(), Currency(200), 2},
             {QString(), QString(), QString(), Currency(), Currency(), 3},
             {QStringLiteral("1060"), QStringLiteral("ADM"), QStringLiteral("VAT"), Currency(),
              Currency::parse(QStringLiteral("50.75")), 4}};
  processing::CreditMemoDocument longOne;
  longOne.seqNo = 1;
  // Five characters and 46 nines make 51, so 11 nines are lost when the number is cut to 40. The
  // apostrophe sits inside the part that is kept.
  longOne.invoice = QStringLiteral("SI-O'") + QString(46, u'9');
  longOne.invDate = QDate(2026, 3, 10);
  longOne.amount = Currency(100);
  // No invDate is set, so the date is an invalid QDate, which has to be stored as NULL. The row
  // number skips 2 to show that gaps among documents are kept as well.
  processing::CreditMemoDocument undated;
  undated.seqNo = 3;
  undated.invoice = QStringLiteral("SI-2");
  undated.amount = Currency(50);
  m.documents = {longOne, undated};
  QCOMPARE(memoSaveRefusal(c, m), QString());

  auto h = c.OpenRecordset(QStringLiteral("SELECT Amount, Reference, Particular, Trade, APType, Paid, FromRR "
                                          "FROM AP WHERE Voucher = 'CM000301'"));
  QCOMPARE(h.Money(0), -Currency::parse(QStringLiteral("250.75")));
  QCOMPARE(h.Text(1), QStringLiteral("O'REF-1"));
  QCOMPARE(h.Text(2), QStringLiteral("O'Brien's return"));
  QCOMPARE(h.Int(3), 1);
  QCOMPARE(h.Int(4), 0);
  // Paid and FromRR are checked together: with flags of 0 or 1, the sum is 0 when neither is set.
  QCOMPARE(h.Int(5) + h.Int(6), 0);
  QStringList lines;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT SeqNo, Code, Dept, Debit, Credit FROM APDT "
                                                "WHERE Voucher = 'CM000301' ORDER BY SeqNo"));
       !rs.Eof(); rs.MoveNext())
    lines << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.Text(0), rs.Text(1), rs.Text(2), rs.Money(3).toString(),
                                                   rs.Money(4).toString());
  // The two blanks in a row come from an empty Dept between the account and the debit. Sequence 3
  // is absent because that row was blank.
  QCOMPARE(lines, (QStringList{QStringLiteral("1 %1  250.75 0").arg(app::APAcct),
                               QStringLiteral("2 1050  0 200"), QStringLiteral("4 1060 ADM 0 50.75")}));
  auto docs = c.OpenRecordset(QStringLiteral("SELECT Invoice, InvDate, SeqNo FROM INVOICE WHERE APVoucher = 'CM000301' "
                                             "ORDER BY SeqNo"));
  QCOMPARE(docs.Text(0), (QStringLiteral("SI-O'") + QString(46, u'9')).left(40));
  QCOMPARE(docs.Text(1), QStringLiteral("2026-03-10"));
  docs.MoveNext();
  QVERIFY(docs.IsNull(1));
  QCOMPARE(docs.Int(2), 3);

  auto loaded = processing::loadCreditMemo(c, QStringLiteral("CM000301"));
  QVERIFY(loaded);
  // The header holds -250.75, so loading has to turn the sign back. Without that, a memo loaded
  // and saved again would change sign.
  QCOMPARE(loaded->entry.amount, Currency::parse(QStringLiteral("250.75")));
  // With no documents left in the entry, both stored rows must go. A save that only wrote the rows
  // it was given would leave the old ones behind.
  loaded->entry.documents.clear();
  QCOMPARE(memoSaveRefusal(c, loaded->entry), QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM INVOICE WHERE APVoucher = 'CM000301'")).toInt(), 0);
}

// Each refusal leaves the files as they were and the counter where it stood.
void TestCreditMemoSave::refusalsWriteNothing() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 7"));
  // Closes February 2026 for the "closed month" case, which dates its memo 20 February. The other
  // cases keep the date that manualMemo gave them.
  f.closeAPMonth(QStringLiteral("202602"));
  // Picks a voucher owed on app::APAcct. A blank or NULL Acct on a trade voucher counts as that
  // account, which is why the query accepts both forms and the refusals below name app::APAcct for
  // it.
  const QString tradeVoucher =
      c.Scalar(QStringLiteral("SELECT MIN(Voucher) FROM AP WHERE Voucher NOT LIKE 'CM%' AND Trade = 1"
                              " AND COALESCE(Acct, '') IN ('', ?)"),
               {app::APAcct})
          .toString();
  // Without a voucher to refer to, or without a non-trade account, the cases on payables accounts
  // below would not test what they name.
  QVERIFY(!tradeVoucher.isEmpty() && !app::apnontrade.isEmpty());
  // A voucher owed on the non-trade payables account.
  const QString nonTradeVoucher = QStringLiteral("NT-0001");
  // The Acct column is what counts here: the refusal for a memo against this voucher must name
  // app::apnontrade as the account it is owed on. The amount of 1000000 is 100.00, the same as the
  // memo's.
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Period, Amount, Trade, Acct, Posted, "
                           "Cancelled, Paid, RowVersion) VALUES (?, 'S0001', 'LUZON', ?, '202603', 1000000, 0, ?, 0, 0, "
                           "0, 1)"),
            db::Params{nonTradeVoucher, QDate(2026, 3, 5), app::apnontrade});
  // A case takes a valid memo of 100.00 and spoils it through change. The name is used in the
  // failure message, and refusal is the beginning of the text expected.
  struct Case {
    const char* name;
    std::function<void(CreditMemoEntry&)> change;
    QString refusal;
  };
  const Case cases[] = {
      {"amount without account", [](CreditMemoEntry& m) { m.lines[1].code.clear(); },
       QStringLiteral("Please enter an account for line #2.")},
      {"unbalanced", [](CreditMemoEntry& m) { m.lines[1].credit = Currency(90); },
       QStringLiteral("Total Debit and and Total Credit do not tally!")},
      {"payables line not the amount",
       [](CreditMemoEntry& m) {
         // Debits of 60 and 40 still equal the credit of 100, so the totals tally and the memo
         // fails for its payables line alone, 60 against a voucher amount of 100.
         m.lines[0].debit = Currency(60);
         m.lines << processing::CreditMemoLine{QStringLiteral("1060"), QString(), QString(), Currency(40), Currency(), 3};
       },
       QStringLiteral("The Account %1 must be equal to Voucher Amount.").arg(app::APAcct)},
      {"closed month", [](CreditMemoEntry& m) { m.voucherDate = QDate(2026, 2, 20); },
       QStringLiteral("The AP book is closed for February 2026 (202602).")},
      {"account gone", [](CreditMemoEntry& m) { m.lines[1].code = QStringLiteral("9999"); },
       QStringLiteral("Account 9999 is not on file.")},
      {"two payables accounts",
       [](CreditMemoEntry& m) {
         // The same split of 60 and 40, but with both parts on payables accounts. The refusal must
         // be the one about two accounts, not the one about the payables line differing from the
         // amount.
         m.lines[0].debit = Currency(60);
         m.lines << processing::CreditMemoLine{app::apnontrade, QString(), QString(), Currency(40), Currency(), 3};
       },
       QStringLiteral("A credit memo is on one payables account; its lines move both %1 and %2.")
           .arg(app::APAcct, app::apnontrade)},
      {"against a voucher on another payables account",
       [&](CreditMemoEntry& m) {
         // The memo itself is consistent, on the non-trade account throughout. It is refused
         // because the voucher it refers to is owed on the trade account.
         m.reference = tradeVoucher;
         m.lines[0].code = app::apnontrade;
       },
       QStringLiteral("Voucher %1 is owed on payables account %2; this credit memo moves %3.")
           .arg(tradeVoucher, app::APAcct, app::apnontrade)},
      {"against a trade voucher, moving no payables account",
       [&](CreditMemoEntry& m) {
         // Account 1060 is not a payables account, so the memo would refer to a voucher without
         // reducing what is owed on it.
         m.reference = tradeVoucher;
         m.lines[0].code = QStringLiteral("1060");
       },
       QStringLiteral("Voucher %1 is owed on payables account %2; this credit memo moves no payables account.")
           .arg(tradeVoucher, app::APAcct)},
      {"against a non-trade voucher, moving no payables account",
       [&](CreditMemoEntry& m) {
         m.reference = nonTradeVoucher;
         m.lines[0].code = QStringLiteral("1060");
       },
       QStringLiteral("Voucher %1 is owed on payables account %2; this credit memo moves no payables account.")
           .arg(nonTradeVoucher, app::apnontrade)},
      {"particulars with a NUL", [](CreditMemoEntry& m) { m.particular = QStringLiteral("Short\0 delivery"); },
       QStringLiteral("Particulars holds a character that cannot be stored.")},
      {"a document's RR number with a NUL",
       [](CreditMemoEntry& m) {
         // The NUL at the end survives because QStringLiteral takes its length from the whole
         // literal and does not stop at the first NUL. The refusal says row 2 although this is the
         // first document in the list, so the row comes from seqNo.
         processing::CreditMemoDocument d;
         d.seqNo = 2;
         d.invoice = QStringLiteral("SI\t1001");  // a tab is a space, no refusal
         d.rr = QStringLiteral("RR\0");
         d.amount = Currency(100);
         m.documents = {d};
       },
       QStringLiteral("RR No. of row 2 holds a character that cannot be stored.")},
  };
  for (const Case& k : cases) {
    // Built anew on each turn, so one case's change does not carry over into the next. The number
    // equals the counter and the preview, as it would for an untouched proposal.
    CreditMemoEntry m = manualMemo(c, QStringLiteral("CM000007"), Currency(100));
    m.preview = m.voucher;
    k.change(m);
    const QString refusal = memoSaveRefusal(c, m);
    // Compares the beginning only, so a refusal may go on with further text. The case name and the
    // full refusal are printed on failure.
    QVERIFY2(refusal.startsWith(k.refusal), qPrintable(QStringLiteral("%1: %2").arg(k.name, refusal)));
    QCOMPARE(memoRows(c), 0);
    QCOMPARE(memoCounter(c).toInt(), 7);
  }
}

// An approved memo saved again as it was keeps its approval; saved with
// another account on a line it waits for approval again.
void TestCreditMemoSave::approvalHoldsForWhatWasApproved() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  QString number;
  // The entry has no number, so the save draws one, which is read back through number and used in
  // the queries that follow.
  QCOMPARE(memoSaveRefusal(c, manualMemo(c, QString(), Currency(100)), &number), QString());
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ?, ApprovedBy = 'ADMIN' WHERE Voucher = ?"),
            db::Params{QDate(2026, 3, 11), number});
  const auto approver = [&] {
    return c.Scalar(QStringLiteral("SELECT ApprovedBy FROM AP WHERE Voucher = ?"), db::Params{number}).toString();
  };
  QCOMPARE(memoSaveRefusal(c, processing::loadCreditMemo(c, number)->entry), QString());
  QCOMPARE(approver(), QStringLiteral("ADMIN"));
  // Loaded again after the save above, because an entry older than its stored row is refused, as
  // editsAreCheckedAgain shows.
  processing::CreditMemoEntry m = processing::loadCreditMemo(c, number)->entry;
  // The amount and the balance stay the same and only the account on the credit line differs. That
  // is enough to drop the approval, so approval covers the accounts as well as the total.
  m.lines[1].code = QStringLiteral("1051");
  QCOMPARE(memoSaveRefusal(c, m), QString());
  QCOMPARE(approver(), QString());
}

// A memo loaded for editing is refused when another user paid, posted,
// cancelled or changed it since, or when it came from a return.
void TestCreditMemoSave::editsAreCheckedAgain() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  struct Case {
    const char* sql;
    QString refusal;
  };
  // The changes are made in SQL, where %1 is the memo's number. Those that set Posted or Cancelled
  // leave RowVersion alone, so their refusals have to come from checks of their own and not from
  // the version compare.
  const Case cases[] = {
      {"INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES ('000003', 'CD', '%1', 10000, 9)",
       QStringLiteral("Check has been prepared for the Credit Memo Number. You can no longer edit it.")},
      {"UPDATE AP SET Posted = 1 WHERE Voucher = '%1'",
       QStringLiteral("Credit Memo number was already posted! Please enter another.")},
      {"UPDATE AP SET Cancelled = 1 WHERE Voucher = '%1'",
       QStringLiteral("Credit Memo number was cancelled! Please enter another.")},
      {"UPDATE AP SET RowVersion = RowVersion + 1 WHERE Voucher = '%1'",
       QStringLiteral("This credit memo was changed by another user. Load it again to see the changes.")},
      {"UPDATE INVENTORY.tbInvRRHeader SET Voucher = '%1' WHERE RecordNumber = 1009",
       QStringLiteral("Credit Memo number was made from a return to supplier. Cancel it and credit the return again "
                      "to change it.")},
  };
  int k = 0;
  for (const Case& t : cases) {
    // A memo of its own for each case, CM000501 to CM000505, so that one posted or cancelled
    // earlier does not decide a later case.
    const QString number = QStringLiteral("CM00050%1").arg(++k);
    QCOMPARE(memoSaveRefusal(c, manualMemo(c, number, Currency(100))), QString());
    auto loaded = processing::loadCreditMemo(c, number);
    QVERIFY(loaded);
    // The change has to come after the load and through a second connection. The entry in hand
    // then still shows the memo as it was, and the save must look at the stored row again.
    auto b = f.db.openAnother();
    b->Execute(QString::fromLatin1(t.sql).arg(number));
    // Header, debit and credit move to 80 together, which keeps the memo balanced. The refusal can
    // then come only from what the other user did.
    loaded->entry.amount = loaded->entry.lines[0].debit = loaded->entry.lines[1].credit = Currency(80);
    QCOMPARE(memoSaveRefusal(c, loaded->entry), t.refusal);
    // Still 100.00 negated, in ten-thousandths. Had the edit been written, this would be -800000.
    QCOMPARE(c.Scalar(QStringLiteral("SELECT Amount FROM AP WHERE Voucher = ?"), db::Params{number}).toLongLong(),
             qint64(-1000000));
  }
}

// The return and its companion carry the memo's number; a second memo of
// the return, a number on file, or a failure late in the save write
// nothing, leave both pending and use up no number.
void TestCreditMemoSave::returnIsStampedOnce() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 20"));
  // A typed number below the counter, so the counter stays at 20. This is the memo already on file
  // that the next step tries to reuse for a return.
  QCOMPARE(memoSaveRefusal(c, manualMemo(c, QStringLiteral("CM000012"), Currency(10))), QString());
  const int before = memoRows(c);

  CreditMemoEntry existing = returnMemo(c);
  existing.voucher = QStringLiteral("CM000012");
  QCOMPARE(memoSaveRefusal(c, existing),
           QStringLiteral("Credit memo CM000012 already exists. A return is credited with a new memo."));

  // 150 lines, the last one 2.00 too much: found once all is written and
  // the returns stamped.
  CreditMemoEntry failing = returnMemo(c);
  failing.lines.clear();
  failing.lines << processing::CreditMemoLine{app::APAcct, QString(), QString(), Currency(150), Currency(), 1};
  for (int i = 2; i <= 150; ++i)
    failing.lines << processing::CreditMemoLine{QStringLiteral("1051"), QString(), QString(), Currency(),
                                                Currency(i == 150 ? 3 : 1), qint16(i)};
  QCOMPARE(memoSaveRefusal(c, failing), QStringLiteral("Total Debit and and Total Credit do not tally!"));
  // The rows, the stamps and the counter are checked one after the other because the save touches
  // all three, and a failure must take back each of them.
  QCOMPARE(memoRows(c), before);
  QCOMPARE(returnStamps(c), QStringLiteral("1007= 1008="));
  QCOMPARE(memoCounter(c).toInt(), 20);

  QString saved;
  QCOMPARE(memoSaveRefusal(c, returnMemo(c), &saved), QString());
  // The number the counter stood at before the two refusals, which shows that neither of them used
  // one up.
  QCOMPARE(saved, QStringLiteral("CM000020"));
  QCOMPARE(returnStamps(c), QStringLiteral("1007=CM000020 1008=CM000020"));
  auto doc = c.OpenRecordset(QStringLiteral("SELECT RR, PO, RecordNumber, FGRecordNumber, FGAmount FROM INVOICE "
                                            "WHERE APVoucher = 'CM000020'"));
  QCOMPARE(QStringList({doc.Text(0), doc.Text(1), doc.Text(2), doc.Text(3), doc.Money(4).toString()}),
           (QStringList{"RS-1007", "DR-5521", "1007", "1008", "30"}));

  QCOMPARE(memoSaveRefusal(c, returnMemo(c)),
           QStringLiteral("This return (Record Number: 1007) was already credited by CM000020."));
  QCOMPARE(memoCounter(c).toInt(), 21);
  c.Execute(QStringLiteral("DELETE FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1009"));
  CreditMemoEntry gone = returnMemo(c);
  // The documents of the entry still name return 1007, which is already credited, yet the refusal
  // is about 1009. The check goes by the returns list.
  gone.returns = {QStringLiteral("1009")};
  QCOMPARE(memoSaveRefusal(c, gone), QStringLiteral("Return (Record Number: 1009) is no longer on file."));
}

// Two clerks on their own connections: a hundred new memos each never share
// a number; one return credited by both at once gives one memo, and the
// other clerk is told who credited it.
void TestCreditMemoSave::twoClerksAtOnce() {
  constexpr int kEach = 100;
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = NULL"));
  // Guards failures and later outcomes, the two lists both threads append to.
  std::mutex m;
  QStringList failures;
  // Takes the proposal once and uses it for all hundred memos. From the second turn on it is out
  // of date, so nearly every save has to draw a new number while the other clerk does the same.
  // Refusals are collected for the main thread to check, since a failing QCOMPARE would merely
  // return from the lambda.
  auto clerk = [&](db::Connection& own) {
    const QString preview = app::GetNextCreditMemo(own);
    for (int i = 0; i < kEach; ++i) {
      CreditMemoEntry e = manualMemo(own, preview, Currency(10 + i));
      e.preview = preview;
      const QString refusal = memoSaveRefusal(own, e);
      if (!refusal.isEmpty()) {
        std::lock_guard<std::mutex> lock(m);
        failures << refusal;
      }
    }
  };
  // The connection is opened inside the thread that uses it, so the two clerks do not share one.
  std::thread other([&] {
    auto b = f.db.openAnother();
    clerk(*b);
  });
  clerk(c);
  // The join comes before failures is read without the lock.
  other.join();
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  // 200 rows with 200 different numbers and CM000200 as the highest leave no number skipped. The
  // zero padding makes max() on the text agree with the order of the numbers.
  auto n = c.OpenRecordset(
      QStringLiteral("SELECT count(*), count(DISTINCT Voucher), min(Voucher), max(Voucher) FROM AP WHERE Voucher LIKE 'CM%'"));
  QCOMPARE(n.Int(0), 2 * kEach);
  QCOMPARE(n.Int(1), 2 * kEach);
  QCOMPARE(n.Text(3), QStringLiteral("CM000200"));
  QCOMPARE(memoCounter(c).toInt(), 201);

  QStringList outcomes;
  auto credit = [&](db::Connection& own) {
    const QString refusal = memoSaveRefusal(own, returnMemo(own));
    std::lock_guard<std::mutex> lock(m);
    outcomes << refusal;
  };
  std::thread second([&] {
    auto b = f.db.openAnother();
    credit(*b);
  });
  credit(c);
  second.join();
  // Either clerk may win. Sorting puts the winner's empty refusal first, so the compare holds both
  // ways.
  outcomes.sort();
  const QString stamp = c.Scalar(QStringLiteral("SELECT Voucher FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1007"))
                            .toString()
                            .trimmed();
  QCOMPARE(outcomes, (QStringList{QString(),
                                  QStringLiteral("This return (Record Number: 1007) was already credited by %1.").arg(stamp)}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM INVOICE WHERE RecordNumber = 1007")).toInt(), 1);
  // One step on from 201: the refused clerk used up no number.
  QCOMPARE(memoCounter(c).toInt(), 202);
}

// The demo's steps, run as the demo is built (before anyone signs in, so
// without the payables account loaded): METRO MEDICAL's vouchers of the
// month approved, LUZON PHARMA's open one not; a trade memo against the open
// one, balanced, numbered from the counter, the loaded account left as it
// was.
void TestCreditMemoSave::demoSteps() {
  ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 7"));
  const QString loaded = app::APAcct;
  // app::APAcct is a global that the other tests rely on. It is put back before the first check,
  // because a failing QVERIFY or QCOMPARE returns at once and would leave it empty for whatever
  // runs next.
  app::APAcct.clear();
  {
    // Both steps run in one transaction, committed before the rows are read back.
    db::Transaction t(c);
    processing::fillDemoApproval(c, test::TestDatabase::demoDate());
    processing::fillDemoCreditMemo(c, test::TestDatabase::demoDate());
    t.commit();
  }
  const bool restored = app::APAcct.isEmpty();
  app::APAcct = loaded;
  QVERIFY(restored);
  // The rows of all five queries come back as one list, in query order, with columns joined by a
  // bar. The debit of 1,120.00 on 2010 equals the credits of 1,000.00 and 120.00. The last two
  // rows are the approved vouchers, and test::kOpen is not among them.
  QCOMPARE(test::queryRows(c, {"SELECT Voucher, VendorID, Reference, Amount, Trade FROM AP WHERE Voucher LIKE 'CM%'",
                               "SELECT Code, Debit, Credit FROM APDT WHERE Voucher = 'CM000007' ORDER BY SeqNo",
                               "SELECT Invoice, Amount FROM INVOICE WHERE APVoucher = 'CM000007'",
                               "SELECT CreditMemo FROM SYS",
                               "SELECT Voucher, ApprovedBy FROM AP WHERE ApprovedDate IS NOT NULL ORDER BY Voucher"}),
           (QStringList{"CM000007|S0001|" + test::kOpen + "|-11200000|1", "2010|11200000|0", "1050|0|10000000",
                        "1060|0|1200000", "SI-24117|11200000", "8", test::kPosted + "|E0002", "2026030003|E0002"}));
}

ORV_TEST_CLASS(TestCreditMemoSave)
#include "tst_creditMemoSave.moc"
