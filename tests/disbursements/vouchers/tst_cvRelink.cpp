/*
 * Exercises the relinking of a saved check voucher against a real database, first through the
 * relink call itself and then through the windows that lead to it. The tests build a request from
 * a short text of links, turn its result or refusal into one string, and compare that string, the
 * stored rows and the row version with what is expected. The row version ties the steps together:
 * a request must carry the stored version, and a successful relink raises it by one. The window
 * tests set properties on a shared form instance, then open it by name and act inside it.
 */
#include <QtTest>

#include <thread>

#include <QComboBox>
#include <QRadioButton>

#include "CheckVoucherForms.h"
#include "LockWait.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/vouchers/Register.h"
#include "disbursements/vouchers/frmChkVoucherSelect.h"
#include "disbursements/vouchers/frmChkVoucherVP3.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;
using disbursements::CheckVoucherPayment;
using disbursements::CheckVoucherRefusal;
using disbursements::CheckVoucherRelink;

namespace {

// The voucher relinked: CV 000123 to S0002, paying V1 1,000.00 on the trade
// account 2010 and V2 250.00 on the non-trade account 2020, with a line of
// its own on each. V1 owes 1,500.00, V2 500.00 (non-trade), V3 800.00.
struct RelinkFixture : test::CheckVoucherFormFixture {
  QString cv;
  RelinkFixture() {
    addPayable(QStringLiteral("V1"), Currency(1500));
    addPayable(QStringLiteral("V2"), Currency(500));
    addPayable(QStringLiteral("V3"), Currency(800));
    // V2 is moved to account 2020 before the voucher is saved, so that the payment of 250.00 below
    // finds it on the account it names.
    c().Execute(QStringLiteral("UPDATE AP SET Acct = '2020', Trade = 0 WHERE Voucher = 'V2'"));
    disbursements::CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
    // The number is fixed because rows() and several tests look the voucher up by the literal
    // 000123, while version() uses the number the save returned. The two must stay the same.
    e.typedCVNo = QStringLiteral("000123");
    // Replaces the second line of the helper's entry. The voucher then has 1,000.00 to apply on
    // 2010 and 250.00 on 2020, the two limits that the links in the tests are measured against.
    e.lines[1] = {QStringLiteral("2020"), QString(), QStringLiteral("Accounts payable - non-trade"), Currency(250), {}};
    e.payments << CheckVoucherPayment{QStringLiteral("V2"), Currency(250), QStringLiteral("2020")};
    cv = disbursements::saveCheckVoucher(c(), e).cvNo;
  }
  // Reads the stored version afresh at each call. A successful relink moves it on, so a value kept
  // from before one is refused as another user's change.
  qint64 version() {
    return c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), db::Params{cv}).toLongLong();
  }
  // "V1=400/2010,V2=250/2020" as the links of a relink at the stored version.
  CheckVoucherRelink relink(const QString& links) {
    // The version is taken here, when the request is built. Build the request after any setup and
    // just before the step under test, unless a stale version is what the test wants.
    CheckVoucherRelink r{cv, version(), {}, {}};
    // Empty pieces are skipped, so an empty text gives a request with no links, which clears the
    // voucher.
    for (const QString& l : links.split(u',', Qt::SkipEmptyParts)) {
      // Splits on both "=" and "/", so "V1=400/2010" gives V1, 400 and 2010. A piece must hold all
      // three parts, since they are taken by index.
      const QStringList parts = l.split(QRegularExpression(QStringLiteral("[=/]")));
      r.links << CheckVoucherPayment{parts[0], Currency::parse(parts[1]), parts[2]};
    }
    return r;
  }
  // The voucher's links and the registry, as the relink leaves them.
  QStringList rows() {
    // The links come first and the registry rows after them, in one list. Both queries are
    // ordered, so the expected lists can be compared whole; the credit 123CV sorts before V1.
    // Amounts show as stored, in ten-thousandths: 1,000.00 reads 10000000.
    return test::queryRows(c(), {"SELECT CVNo, APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = '000123' "
                                 "ORDER BY APVoucher",
                                 "SELECT Voucher, Source, DocNum, VendorID, VoucherDate FROM Vouchers "
                                 "WHERE DocNum = '000123' ORDER BY Voucher"});
  }
};

// Folds success, refusal and program error into one string, so that a data row can state any of
// them as its expected outcome. A refusal gives its bare text, while another AppError is marked
// "error: " and so cannot pass for one. Catching both also matters where this runs on a second
// thread, because an exception leaving a std::thread ends the program.
QString relinkOutcome(db::Connection& c, const CheckVoucherRelink& r) {
  try {
    const auto out = disbursements::relinkCheckVoucher(c, r);
    return out.creditVoucher.isEmpty() ? QStringLiteral("no credit")
                                       : QStringLiteral("credit %1 %2").arg(out.creditVoucher, out.credit.format());
  } catch (const CheckVoucherRefusal& refusal) {
    return refusal.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
}

}  // namespace

class TestCheckVoucherRelink : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void creditNumbers();
  void linksAndCredit_data();
  void linksAndCredit();
  void refusalsChangeNothing_data();
  void refusalsChangeNothing();
  void creditInUseIsRefused();
  void newPayeeAndVersion();
  void relinkAndSaveTakeTurns_data();
  void relinkAndSaveTakeTurns();
};

void TestCheckVoucherRelink::creditNumbers() {
  const struct {
    const char* cv;
    // A number made of digits loses its leading zeros and takes CV behind it, so 000123 gives
    // 123CV, and 0000 keeps one zero. Surrounding blanks do not count. Anything else, such as A12
    // or 12-3, keeps its text and takes CV in front.
    const char* credit;
  } cases[] = {{"000123", "123CV"}, {"A12", "CVA12"}, {"0000", "0CV"}, {" 45 ", "45CV"}, {"12-3", "CV12-3"}};
  for (const auto& k : cases)
    QCOMPARE(disbursements::creditVoucherNumber(QString::fromLatin1(k.cv)), QString::fromLatin1(k.credit));
}

void TestCheckVoucherRelink::linksAndCredit_data() {
  QTest::addColumn<QString>("links");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<QStringList>("rows");
  const QString registry = QStringLiteral("123CV|CD|000123|S0002|2026-03-12");
  // With no links, the 1,000.00 on 2010 becomes the credit 123CV, which gets both a link and a
  // registry row. The 250.00 on 2020 leaves no trace in either.
  QTest::newRow("all cleared: the whole trade net is a credit")
      << "" << "credit 123CV 1000.00" << QStringList{QStringLiteral("000123|123CV|10000000|2010"), registry};
  QTest::newRow("equal: no credit")
      << "V1=1000/2010,V2=250/2020" << "no credit"
      << QStringList{QStringLiteral("000123|V1|10000000|2010"), QStringLiteral("000123|V2|2500000|2020")};
  // V3 takes 800.00 of the 1,000.00 trade net, and the other 200.00 becomes the credit. V3 owes
  // exactly 800.00, so this is also the most it can take.
  QTest::newRow("moved to another voucher, part left")
      << "V3=800/2010,V2=250/2020" << "credit 123CV 200.00"
      << QStringList{QStringLiteral("000123|123CV|2000000|2010"), QStringLiteral("000123|V2|2500000|2020"),
                     QStringLiteral("000123|V3|8000000|2010"), registry};
  // The non-trade net left unapplied stays the voucher's open amount.
  QTest::newRow("non-trade cleared: no credit of it")
      << "V1=1000/2010" << "no credit" << QStringList{QStringLiteral("000123|V1|10000000|2010")};
}

// What the voucher then pays, and the credit of what its trade net leaves.
void TestCheckVoucherRelink::linksAndCredit() {
  QFETCH(QString, links);
  QFETCH(QString, outcome);
  QFETCH(QStringList, rows);
  RelinkFixture f;
  const qint64 before = f.version();
  QCOMPARE(relinkOutcome(f.c(), f.relink(links)), outcome);
  QCOMPARE(f.rows(), rows);
  // One relink raises the version by exactly one, however many links it writes.
  QCOMPARE(f.version(), before + 1);
  // Relinked again as it stands, nothing moves: the stored credit is
  // replaced, not doubled.
  CheckVoucherRelink again = f.relink(QString());
  // Rebuilds the request from the stored links but leaves out 123CV, because the credit is worked
  // out by the relink and not asked for. In the V3 case the request again holds 800.00 and 250.00,
  // and the 200.00 credit must come out a second time with the same rows.
  for (auto rs = f.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? "
                                                    "AND APVoucher <> '123CV'"),
                                     db::Params{f.cv});
       !rs.Eof(); rs.MoveNext())
    again.links << CheckVoucherPayment{rs.Text(0), rs.Money(1), rs.Text(2)};
  QCOMPARE(relinkOutcome(f.c(), again), outcome);
  QCOMPARE(f.rows(), rows);
}

void TestCheckVoucherRelink::refusalsChangeNothing_data() {
  QTest::addColumn<QString>("setup");  // an SQL statement run first, or empty
  QTest::addColumn<QString>("links");
  QTest::addColumn<QString>("outcome");
  // The links add up to 1,000.01 against a net of 1,000.00. V1 and V3 each owe more than they are
  // given here, so the account's limit is what refuses, not a voucher's balance.
  QTest::newRow("trade links above the net")
      << "" << "V1=1000/2010,V3=0.01/2010" << "The vouchers take more than this check voucher paid on account 2010.";
  QTest::newRow("non-trade links above the net")
      << "" << "V1=100/2010,V2=250.01/2020" << "The vouchers take more than this check voucher paid on account 2020.";
  // An account without a line has nothing to apply, so even 10.00 is more than the voucher paid on
  // it.
  QTest::newRow("an account the voucher has no line on")
      << "" << "V3=10/2041" << "The vouchers take more than this check voucher paid on account 2041.";
  // V3 is cut down to 700.00, stored as 7000000. The link of 800.00 still fits the 1,000.00 trade
  // net, so the refusal comes from the voucher's own balance, exceeded by 100.00.
  QTest::newRow("a voucher overpaid") << "UPDATE AP SET Amount = 7000000 WHERE Voucher = 'V3'"
                                      << "V3=800/2010" << "Voucher «V3» would be overpaid by 100.00.";
  // From here on the link is a small one that would be accepted by itself, so the state set up
  // beforehand is what causes the refusal.
  QTest::newRow("posted") << "UPDATE CDB SET Posted = 1" << "V1=1/2010"
                          << "Check voucher 000123 can no longer change: Posted.";
  QTest::newRow("cancelled") << "UPDATE CDB SET Cancelled = 1" << "V1=1/2010"
                             << "Check voucher 000123 can no longer change: Cancelled.";
  QTest::newRow("check voided") << "UPDATE CHECKS SET Date_Adjusted = '2026-03-20'" << "V1=1/2010"
                                << "Check voucher 000123 can no longer change: Check voided or staled.";
  // The period 202603 is the month of the voucher's date, 12 March 2026. The closing row is a GL
  // entry of batch type CD with that description and zero amounts.
  QTest::newRow("month closed") << "INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                                   "VALUES ('202603', 'CD', 0, '', 'MONTH CLOSED', 0, 0)"
                                << "V1=1/2010" << "Check voucher 000123 can no longer change: Month closed.";
  QTest::newRow("amount zero") << "UPDATE CDB SET CVAmt = 0" << "V1=1/2010"
                               << "The CV amount must be greater than zero.";
}

// A refused relink leaves the links, the registry and the version as they
// were.
void TestCheckVoucherRelink::refusalsChangeNothing() {
  QFETCH(QString, setup);
  QFETCH(QString, links);
  QFETCH(QString, outcome);
  RelinkFixture f;
  if (!setup.isEmpty()) f.c().Execute(setup);
  // Built after the setup has run, so that it carries the current version and the case's own
  // refusal is reached. The same version serves below to show that nothing was written.
  const CheckVoucherRelink r = f.relink(links);
  const QStringList before = f.rows();
  QCOMPARE(relinkOutcome(f.c(), r), outcome);
  QCOMPARE(f.rows(), before);
  QCOMPARE(f.version(), r.rowVersion);
}

// Once another live document pays the voucher's credit, the voucher cannot
// be relinked: that document's payment would lose what it paid.
void TestCheckVoucherRelink::creditInUseIsRefused() {
  RelinkFixture f;
  auto& c = f.c();
  // V1 takes 600.00 of the 1,000.00, which leaves a credit of 400.00 for the other voucher to
  // apply.
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=600/2010,V2=250/2020"))), QStringLiteral("credit 123CV 400.00"));
  // A second check voucher applies the credit (the registry voucher owes
  // less than nothing: a negative payment).
  disbursements::CheckVoucherEntry other = test::payment(QStringLiteral("V3"), QStringLiteral("104522"));
  other.typedCVNo = QStringLiteral("000124");
  other.payments[0].amount = Currency(600);
  // The credit is applied as minus 400.00 beside the 600.00 for V3, so the two payments come to
  // 200.00.
  other.payments << CheckVoucherPayment{QStringLiteral("123CV"), test::money("-400"), QStringLiteral("2010")};
  const auto saved = disbursements::saveCheckVoucher(c, other);
  const QStringList before = f.rows();
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=1000/2010"))),
           QStringLiteral("CV 000123 cannot be relinked: its voucher 123CV is paid by %1.").arg(saved.cvNo));
  QCOMPARE(f.rows(), before);
  // Cancelled, the other voucher no longer pays it.
  c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = ?"), db::Params{saved.cvNo});
  // The links now use the whole 1,000.00 trade net, so no credit is due and the registry row of
  // the old one must go as well, which the count below confirms.
  QCOMPARE(relinkOutcome(c, f.relink(QStringLiteral("V1=1000/2010,V2=250/2020"))), QStringLiteral("no credit"));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Vouchers WHERE DocNum = '000123'")), 0);
}

// A new payee is written and the credit registered for it; a payee not on
// file is refused.
void TestCheckVoucherRelink::newPayeeAndVersion() {
  RelinkFixture f;
  auto& c = f.c();
  // One request serves all three attempts. The refusal of NOBODY leaves the version alone, so the
  // second attempt still matches; its success moves the version on, and the third is refused. Only
  // V2 is linked, so the credit is the full 1,000.00.
  CheckVoucherRelink r = f.relink(QStringLiteral("V2=250/2020"));
  r.newVendorID = QStringLiteral("NOBODY");
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("Payee NOBODY is not on file."));
  const QString other = c.Scalar(QStringLiteral("SELECT min(VendorID) FROM VEND WHERE VendorID <> 'S0002'")).toString();
  r.newVendorID = other;
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("credit 123CV 1000.00"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM CDB WHERE CVNo = ?"), db::Params{f.cv}).toString().trimmed(),
           other);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT VendorID FROM Vouchers WHERE Voucher = '123CV'")).toString().trimmed(),
           other);
  // The version it was loaded at is gone.
  QCOMPARE(relinkOutcome(c, r), QStringLiteral("This voucher was changed by another user. Close it and open it again."));
}

void TestCheckVoucherRelink::relinkAndSaveTakeTurns_data() {
  QTest::addColumn<bool>("relinkFirst");
  QTest::newRow("relink first, then the entry's save") << true;
  QTest::newRow("the entry's save first, then the relink") << false;
}

// Another clerk saves the same voucher from the entry window while the
// relink runs: the second waits for the first, then is refused as changed.
void TestCheckVoucherRelink::relinkAndSaveTakeTurns() {
  QFETCH(bool, relinkFirst);
  RelinkFixture f;
  auto& c = f.c();
  // The loaded entry and the relink request are both taken before either is run, so they carry the
  // same version and whichever comes second must find it out of date.
  const disbursements::CheckVoucherEntry loaded = disbursements::loadCheckVoucher(c, f.cv)->entry;
  const CheckVoucherRelink r = f.relink(QStringLiteral("V1=500/2010"));
  auto save = [&](db::Connection& own) {
    try {
      disbursements::saveCheckVoucher(own, loaded);
      return QStringLiteral("saved");
    } catch (const CheckVoucherRefusal& refusal) {
      return refusal.text;
    }
  };
  // The transaction is opened before the first change and kept open after it, so that the locks of
  // that change are still held when the other connection tries its own.
  db::Transaction held(c);
  const QString first = relinkFirst ? relinkOutcome(c, r) : save(c);
  QString second;
  // The second clerk works on a connection of its own, opened inside the thread. On the shared
  // connection it would be part of the same transaction and would not wait.
  std::thread other([&] {
    auto b = f.db.openAnother();
    second = relinkFirst ? save(*b) : relinkOutcome(*b, r);
  });
  // Proves that the second clerk is really waiting before the commit. The commit must come before
  // the join, since the thread cannot end while the lock is held, and `second` may be read only
  // after the join.
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(first, relinkFirst ? QStringLiteral("credit 123CV 500.00") : QStringLiteral("saved"));
  QCOMPARE(second, QStringLiteral("This voucher was changed by another user. Close it and open it again."));
  // The relink leaves 500.00 of the trade net as a credit. The entry as loaded pays the full
  // 1,000.00 to V1, so its save leaves none.
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM APCDB WHERE APVoucher = '123CV'")), relinkFirst ? 1 : 0);
}

// The reduced entry window and the start dialog, opened by their
// registered names as a caller would, after setting their properties.
class TestCheckVoucherRelinkWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_disbursements_vouchers();
  }
  void reducedEntrySavesTheLinksAsLoaded();
  void reducedEntryShowsThePrintedNumber();
  void reducedEntryRefusals_data();
  void reducedEntryRefusals();
  void startDialogAnswers_data();
  void startDialogAnswers();
};

namespace {

// Sets the form's properties, hands over the action and only then opens the window, because the
// action has to be in place when the window appears. `act` is captured by reference, so it must
// have run by the time this returns. An empty `cv` means the fixture's voucher. A failed check in
// here leaves this helper, not the test that called it.
void openReducedEntry(RelinkFixture& f, bool paidVouchers, std::function<void(const test::CheckVoucherWindow&)> act,
                      const QString& cv = QString()) {
  auto& form = forms::instance<disbursements::frmChkVoucherVP3>();
  form.CVNo(cv.isEmpty() ? f.cv : cv);
  form.PaidVouchers(paidVouchers);
  f.inWindow([&](QWidget* w) { act(test::CheckVoucherWindow{w}); });
  QVERIFY(app::openForm(QStringLiteral("frmChkVoucherVP3"), nullptr));
}

}  // namespace

// Opened with the payables: the journal page is current, the payables page
// shows what the voucher pays and cannot be changed; the save writes those
// links back, with the credit of what the trade lines leave, and closes.
void TestCheckVoucherRelinkWindows::reducedEntrySavesTheLinksAsLoaded() {
  RelinkFixture f;
  // Paying V1 only 600.00: 400.00 of the trade net is left unapplied.
  QCOMPARE(relinkOutcome(f.c(), f.relink(QStringLiteral("V1=600/2010,V2=250/2020"))),
           QStringLiteral("credit 123CV 400.00"));
  // Removes the credit's link but not its registry row. The window then loads just 600.00 and
  // 250.00, and the 400.00 expected at the end must have been worked out again by the save.
  f.c().Execute(QStringLiteral("DELETE FROM APCDB WHERE APVoucher = '123CV'"));
  const qint64 version = f.version();
  // The answer to the message box is supplied before the window opens, since the save shows its
  // message while the action is still running.
  f.prompts.answer(forms::vbOK);
  openReducedEntry(f, true, [&](const test::CheckVoucherWindow& v) {
    QCOMPARE(v.w->windowTitle(), QStringLiteral("Disbursement Voucher"));
    QCOMPARE(v.text("lblTransType"), QStringLiteral("Edit Voucher"));
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("000123"));
    QVERIFY(!v.ctl("txtCVNO")->isEnabled());
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0002"));
    QCOMPARE(v.text("txtCVAmount"), QStringLiteral("1,232.14"));
    auto* tabs = v.ctl<QTabWidget>("tabVoucher");
    // The journal page has index 1 and the payables page index 0.
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!tabs->isTabEnabled(0));
    // The hidden APV No. first, the balance before this voucher, what it
    // pays, the balance after, the account.
    const QStringList rows = v.rows("lvwVoucher");
    // The balance before leaves this voucher's own payment out: 1,500.00, less the 600.00 paid
    // here, gives 900.00. V3, which the voucher does not pay, has blanks for the payment and the
    // balance after.
    QVERIFY2(rows.contains(QStringLiteral("V1||03/02/2026|03/30/2026|1,500.00|1,500.00|600.00|900.00|2010")),
             qPrintable(rows.join(u'\n')));
    QVERIFY(rows.contains(QStringLiteral("V3||03/02/2026|03/30/2026|800.00|800.00|||2010")));
    QVERIFY(v.ctl<QTreeWidget>("lvwVoucher")->isColumnHidden(1));
    // The sum of the links as loaded, 600.00 and 250.00, without the missing credit.
    QCOMPARE(v.text("txtAmountAP"), QStringLiteral("850.00"));
    QCOMPARE(v.rows("lvwAccounts").first(), QStringLiteral("2010||Accounts payable - trade|1,000.00|0.00|0|Accounts Payable - Trade"));
    // A payee typed in the header is shown in capitals and not saved.
    v.fill("txtVendorID", QStringLiteral("s0003"));
    QCOMPARE(v.text("txtVendorID"), QStringLiteral("S0003"));
    v.click("cmdOption0");
    QVERIFY(!v.w->isVisible());
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher successfully saved as 000123.")});
  // The registry row still names S0002, although S0003 was typed in the header.
  QCOMPARE(f.rows(), (QStringList{QStringLiteral("000123|123CV|4000000|2010"), QStringLiteral("000123|V1|6000000|2010"),
                                  QStringLiteral("000123|V2|2500000|2020"),
                                  QStringLiteral("123CV|CD|000123|S0002|2026-03-12")}));
  QCOMPARE(f.version(), version + 1);
}

// With printed numbers the box and the message show the printed number;
// the save relinks the voucher opened, by its own number.
void TestCheckVoucherRelinkWindows::reducedEntryShowsThePrintedNumber() {
  RelinkFixture f;
  f.setParameter("USEPRINTCVNO", "Y");
  f.c().Execute(QStringLiteral("UPDATE CDB2 SET PrintCVNo = 'CV-03-001' WHERE CVNo = '000123'"));
  const qint64 version = f.version();
  const QStringList before = f.rows();
  f.prompts.answer(forms::vbOK);
  openReducedEntry(f, true, [&](const test::CheckVoucherWindow& v) {
    QCOMPARE(v.text("txtCVNO"), QStringLiteral("CV-03-001"));
    v.click("cmdOption0");
  });
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Voucher successfully saved as CV-03-001.")});
  // The version shows that the save did write, and the unchanged rows show that it wrote the same
  // links under 000123. Those links use up the trade net, so no credit appears.
  QCOMPARE(f.version(), version + 1);
  QCOMPARE(f.rows(), before);
}

void TestCheckVoucherRelinkWindows::reducedEntryRefusals_data() {
  QTest::addColumn<bool>("paidVouchers");
  QTest::addColumn<QString>("setup");  // SQL run first, or a parameter "CODE=value"
  QTest::addColumn<QString>("message");
  QTest::newRow("payables not loaded") << false << "" << "There are no AP vouchers to relink.";
  QTest::newRow("amount zero") << true << "UPDATE CDB SET CVAmt = 0" << "The CV amount must be greater than zero.";
  // The fixture put the 2020 account on the second line, hence line #2 in the message.
  QTest::newRow("a line without an account")
      << true << "UPDATE CDBDT SET Code = '' WHERE Code = '2020'" << "Please enter an account for line #2.";
  QTest::newRow("no category, categories on")
      << true << "ENABLEPAYABLETYPEENTRYINAP=Y" << "Please select a category.";
  // Without the department the tally is not reached.
  QTest::newRow("a department missing")
      << true << "UPDATE CDBDT SET Code = '6150', Dept = '', Debit = Debit + 100 WHERE Code = '2020'"
      << "Please select a department for account 6150.";
  // 100 in the stored unit is 0.01, the smallest difference the tally has to catch.
  QTest::newRow("one centavo off") << true << "UPDATE CDBDT SET Debit = Debit + 100 WHERE Code = '2010'"
                                   << "Total Debit and and Total Credit do not tally!";
  // The window opens empty for an unknown number, so its amount is zero and the save is refused
  // for that.
  QTest::newRow("a number not on file") << true << "cv: 999999" << "The CV amount must be greater than zero.";
  QTest::newRow("changed by another user meanwhile")
      << true << "later: UPDATE CDB SET RowVersion = RowVersion + 1"
      << "This voucher was changed by another user. Close it and open it again.";
}

// Each refusal says why (one message), writes nothing and leaves the window
// open.
void TestCheckVoucherRelinkWindows::reducedEntryRefusals() {
  QFETCH(bool, paidVouchers);
  QFETCH(QString, setup);
  QFETCH(QString, message);
  RelinkFixture f;
  // The setup text takes one of four forms: "later: " with SQL to run once the window is open,
  // "cv: " with another voucher number, CODE=value without a space for a parameter, or plain SQL.
  // An SQL statement with "=" is told from a parameter by its spaces.
  const bool later = setup.startsWith(QLatin1String("later: "));
  const QString cv = setup.startsWith(QLatin1String("cv: ")) ? setup.mid(4) : QString();
  // This branch is empty on purpose: it keeps a "cv: " text from reaching the last branch, which
  // would run it as SQL.
  if (!cv.isEmpty()) {
  } else if (setup.contains(u'=') && !setup.contains(u' ')) {
    const QStringList kv = setup.split(u'=');
    f.setParameter(kv[0].toLatin1().constData(), kv[1].toLatin1().constData());
  } else if (!setup.isEmpty() && !later) {
    f.c().Execute(setup);
  }
  const QStringList before = f.rows();
  f.prompts.answer(forms::vbOK);
  openReducedEntry(f, paidVouchers, [&](const test::CheckVoucherWindow& v) {
    // Runs after the window has loaded the voucher, so the stored version moves past the one the
    // window holds. The 7 skips the prefix "later: ".
    if (later) f.c().Execute(setup.mid(7));
    if (!cv.isEmpty()) {
      QCOMPARE(v.text("txtCVNO"), cv);
      QCOMPARE(v.text("txtVendorID"), QString());
    }
    v.click("cmdOption0");
    QVERIFY(v.w->isVisible());
    // The save button has left the window open, so it is closed here by its other button; this
    // must add no message to the single one expected.
    v.click("cmdOption2");
  }, cv);
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.rows(), before);
}

void TestCheckVoucherRelinkWindows::startDialogAnswers_data() {
  QTest::addColumn<bool>("editOnly");
  QTest::addColumn<bool>("divisionOnly");
  QTest::addColumn<int>("division");     // the entry chosen
  QTest::addColumn<QString>("closeBy");  // "OKButton", "CancelButton" or "close box"
  QTest::addColumn<QString>("answers");  // TransType|Division|DivisionName
  QTest::addColumn<int>("entries");
  QTest::newRow("as it opens") << false << false << 0 << "OKButton" << "NEW|H|HOSPITAL" << 2;
  QTest::newRow("school") << false << false << 1 << "OKButton" << "NEW|S|SCHOOL" << 2;
  QTest::newRow("edit only") << true << false << 0 << "OKButton" << "EDIT|H|HOSPITAL" << 2;
  // DivisionOnly adds a third entry for all transactions, which answers with an empty division and
  // its own name.
  QTest::newRow("all divisions") << false << true << 2 << "OKButton" << "NEW||(ALL TRANSACTIONS)" << 3;
  // Cancelling empties the type and the division, while the name set beforehand stays.
  QTest::newRow("cancel keeps the name") << false << false << 1 << "CancelButton" << "||KEPT" << 2;
  QTest::newRow("close box is cancel") << true << true << 2 << "close box" << "||KEPT" << 3;
}

// What the dialog answers; DivisionOnly and DivisionName keep what was set.
void TestCheckVoucherRelinkWindows::startDialogAnswers() {
  QFETCH(bool, editOnly);
  QFETCH(bool, divisionOnly);
  QFETCH(int, division);
  QFETCH(QString, closeBy);
  QFETCH(QString, answers);
  QFETCH(int, entries);
  test::CheckVoucherFormFixture f;
  auto& d = forms::instance<disbursements::frmChkVoucherSelect>();
  d.EditOnly(editOnly);
  d.DivisionOnly(divisionOnly);
  d.DivisionName(QStringLiteral("KEPT"));
  // X and Y are values the dialog does not answer with, so an empty result after a cancel shows
  // that they were cleared and not just left alone.
  d.Division(QStringLiteral("X"));
  d.TransType(QStringLiteral("Y"));
  f.inWindow([&](QWidget* w) {
    const test::CheckVoucherWindow v{w};
    QCOMPARE(w->windowTitle(), QStringLiteral("Voucher"));
    auto* combo = v.ctl<QComboBox>("cmbDivision");
    QCOMPARE(combo->count(), entries);
    QCOMPARE(v.ctl<QRadioButton>("optNew")->isChecked(), !editOnly);
    // New can be chosen only when neither property is set. Edit depends on DivisionOnly alone, so
    // with EditOnly it stays enabled and is the one selected.
    QCOMPARE(v.ctl<QRadioButton>("optNew")->isEnabled(), !editOnly && !divisionOnly);
    QCOMPARE(v.ctl<QRadioButton>("optEdit")->isEnabled(), !divisionOnly);
    combo->setCurrentIndex(division);
    if (closeBy == QLatin1String("close box")) w->close();
    else v.click(closeBy.toLatin1().constData());
  });
  QVERIFY(app::openForm(QStringLiteral("frmChkVoucherSelect"), nullptr));
  QCOMPARE(QStringList({d.TransType(), d.Division(), d.DivisionName()}).join(u'|'), answers);
  QCOMPARE(d.DivisionOnly(), divisionOnly);
  QCOMPARE(d.EditOnly(), editOnly);
}

// Both classes are declared in this .cpp with Q_OBJECT, so the moc output is included at the end,
// where their definitions are already known.
ORV_TEST_CLASS(TestCheckVoucherRelink)
ORV_TEST_CLASS(TestCheckVoucherRelinkWindows)
#include "tst_cvRelink.moc"
