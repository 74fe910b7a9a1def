// Saving a professional-fee voucher: its journal in four groups, balanced
// with house cases, the fees released and assigned with it, called up and
// saved again to the same rows, and every refusal writing nothing.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>
#include <limits>
#include <thread>

#include "BooksTieOut.h"
#include "CallRefusal.h"
#include "FeesFixture.h"
#include "LockWait.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "database/Schema.h"
#include "hospital/fees/PFEntrySave.h"
#include "hospital/fees/ReadersFeeSave.h"
#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/UploadPosting.h"
#include "payables/processing/VoucherAdjustment.h"
#include "payables/processing/VoucherApproval.h"

using namespace orv;
using test::feeDay;
using test::FeesFixture;

namespace {

// The demo's voucher: the first doctor's cash fees of the 12th.
const QString kDemoPF = QStringLiteral("2026030004");

QString journal(FeesFixture& f, const QString& voucher) {
  return f.rows(QStringLiteral("SELECT SeqNo, Code, Dept, Debit AS D_m, Credit AS C_m FROM APDT WHERE Voucher = ? "
                               "ORDER BY SeqNo"),
                {voucher});
}

// Every row a fee voucher's save writes.
QString feeVoucherRows(FeesFixture& f) {
  return test::voucherRows(f.c()).join(u'\n') + u'\n' +
         f.rows(QStringLiteral("SELECT PFVoucher, ReportDate, VoucherType FROM PFVoucher ORDER BY PFVoucher")) + u'\n' +
         f.rows(QStringLiteral("SELECT ReceiptDate, SeqNo, COALESCE(PFVoucher, ''), DrCode, AccountNum, VatRate, TaxRate, "
                               "Tax AS T_m, HandlingAmount AS H_m, BankCharge AS B_m, VAT AS V_m, HouseCase AS HC_m "
                               "FROM PFVoucherDetails ORDER BY ReceiptDate, SeqNo")) +
         u'\n' + f.rows(QStringLiteral("SELECT PFVoucher, SeqNo, Acct, Dept, Amount AS A_m FROM PFVoucherExpense "
                                       "ORDER BY PFVoucher, SeqNo"));
}

fees::FeeLine feeOf(const QList<fees::FeeLine>& lines, const char* receipt) {
  for (const fees::FeeLine& l : lines)
    if (l.receiptNum == QLatin1String(receipt)) return l;
  qWarning("No fee %s", receipt);
  return {};
}

QString attempt(db::Connection& c, const fees::PFVoucherEntry& e, QString* saved = nullptr) {
  return test::saveAnswer([&] { return fees::savePFVoucher(c, e); }, saved);
}

// What the books hold on an account: its credits less its debits over the
// lines of every live document.
Currency heldOn(FeesFixture& f, const char* account) {
  Currency held;
  for (const auto& b : test::tieout::kBooks)
    held += f.c()
                .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(l.Credit - l.Debit), 0) FROM %1 l JOIN %2 h ON "
                                              "h.%3 = l.%3 AND COALESCE(h.Cancelled, 0) = 0 WHERE l.Code = ?")
                                   .arg(QLatin1String(b.lines), QLatin1String(b.header), QLatin1String(b.key)),
                               {QString::fromLatin1(account)})
                .Money(0);
  return held;
}

// Revenue code "MD" (the doctors' fees) on one account for cash and charges.
void moveDoctorsAccountTo(FeesFixture& f, const char* account) {
  f.c().Execute(QStringLiteral("UPDATE RevenueCode SET CashAcct = ?, ChargeInAcct = ?, ChargeOutAcct = ? WHERE "
                               "RevenueID = 'MD' AND ItemID = ''"),
                {QString::fromLatin1(account), QString::fromLatin1(account), QString::fromLatin1(account)});
}

// A second doctors' fees payable, 2029, beside 2021.
void addAccount2029(FeesFixture& f) {
  f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary, "
                               "DefaultDept) SELECT '2029', 'Doctors'' Fees Payable - New', GLGroup, Mast_Dept, Type, "
                               "0, '' FROM ACCTCODE WHERE Code = '2021'"));
}

// A text of a fee table with each voucher name ("V1") as the voucher saved.
QString withVouchers(QString text, const QHash<QString, QString>& vouchers) {
  for (auto it = vouchers.cbegin(); it != vouchers.cend(); ++it)
    text.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(it.key())), it.value());
  return text;
}

// The steps of the fee tables that the tests share (the fees are cash fees
// of `day`; "Vn" a voucher the case saved, kept in `vouchers`):
//   fee R DOC AMOUNT          the hospital reports a fee
//   recode R DOC, merge DOC INTO, amount R AMOUNT   the hospital changes it
//   pay PAYEE Vn              the payee's listed fees saved as a new voucher
//   pending PAYEE LIST        the payee's listed fees, "R AMOUNT" ', ' apart ('-' none)
//   cancel Vn
//   hand R DOC AMOUNT Vn|REFUSAL   a hand-entered voucher of the receipt
// `done` tells whether the step was one of them.
void sharedFeeStep(FeesFixture& f, const QString& step, const QDate& day, QHash<QString, QString>& vouchers, bool* done) {
  const auto named = [&](const QString& text) { return withVouchers(text, vouchers); };
  const QString what = step.section(u' ', 0, 0), a = step.section(u' ', 1, 1), b = step.section(u' ', 2, 2),
                rest2 = step.section(u' ', 2), rest4 = step.section(u' ', 4);
  *done = true;
  if (what == QLatin1String("fee")) {
    f.addHospitalFee(a, day, b, QStringLiteral("C"), db::Params::money(Currency::parse(step.section(u' ', 3, 3))));
  } else if (what == QLatin1String("recode")) {
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ?"), {b, a});
  } else if (what == QLatin1String("merge")) {
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE DoctorID = ?"), {b, a});
  } else if (what == QLatin1String("amount")) {
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = ?"),
                  {db::Params::money(Currency::parse(b)), a});
  } else if (what == QLatin1String("pay")) {
    const auto fees = f.pendingOf(fees::CashSource, a);
    QVERIFY2(!fees.isEmpty(), qPrintable(step));
    QString saved;
    QCOMPARE(attempt(f.c(), f.entry(fees), &saved), QString());
    vouchers.insert(b, saved);
  } else if (what == QLatin1String("pending")) {
    QStringList listed;
    for (const fees::FeeLine& l : f.pendingOf(fees::CashSource, a))
      if (l.receiptDate == day) listed << l.receiptNum + u' ' + l.amount.format(QStringLiteral("0.00"));
    QCOMPARE(listed.isEmpty() ? QStringLiteral("-") : listed.join(QStringLiteral(", ")), rest2);
  } else if (what == QLatin1String("cancel")) {
    test::markVoucher(f.c(), QStringLiteral("cancelled"), vouchers.value(a));
  } else if (what == QLatin1String("hand")) {
    fees::PFEntryVoucher e;
    e.reportDate = feeDay(14);
    e.doctorID = b;
    e.userCode = QStringLiteral("E0002");
    e.accounts = fees::feeAccountsOf(f.c());
    e.rows = {{a, day, QString(), QString(), QStringLiteral("HAND"), Currency::parse(step.section(u' ', 3, 3)), {}, {}}};
    QString saved;
    const QString answer = test::saveAnswer([&] { return fees::savePFEntryVoucher(f.c(), e); }, &saved);
    if (rest4.startsWith(u'V') && !rest4.contains(u' ')) {
      QCOMPARE(answer, QString());
      vouchers.insert(rest4, saved);
    } else {
      QCOMPARE(answer, named(rest4));
    }
  } else {
    *done = false;
  }
}

// A paid cash fee whose receipt moves to the charges book: MD on 2029,
// day 5's collections book cash receipt OR-R1801 (4,000.00), its fee is
// paid (Dr 2029); MD moved back to 2021 and day 5 booked again (the pair
// "Doctors' fees paid from 2029"); then the hospital cancels the receipt
// on the 6th and charges it to a company on the 5th on charge slip
// OR-R1801 (the fee's kind changed with it or not), dated `chargeDay`.
struct PaidReceiptMoved {
  FeesFixture& f;
  int collections, charges;
  QDate day = feeDay(5), cancelDay = feeDay(6), chargeDay = feeDay(5);
  Currency before2021;
  QString voucher;  // the one that paid the fee
  PaidReceiptMoved(FeesFixture& fixture, int collectionsKind, int chargesKind)
      : f(fixture), collections(collectionsKind), charges(chargesKind) {}

  // The day's kind posted through the upload's service on `c` (the 6th's
  // collections may take nothing).
  void post(db::Connection& c, int kind, const QDate& on) {
    hospital::upload::postUploadDay(c, {kind, on, QStringLiteral("1"), QStringLiteral("E0002"), true});
  }
  // Up to day 5 booked again: the payment moved back from 2029.
  void paidFromTheOldAccount() {
    const QVariant money = db::Params::money(Currency(4000));
    addAccount2029(f);
    before2021 = heldOn(f, "2021");
    moveDoctorsAccountTo(f, "2029");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                 "CashAmount, CheckAmount, CardAmount, Amount, UserID) VALUES ('OR-R1801', ?, 'A', "
                                 "'HOSP', 'IP-1', ?, 0, 0, ?, 'CASHIER1')"),
                  {day, money, money});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, "
                                 "IDNum) VALUES ('OR-R1801', 1, 'MD', '', ?, 'IP-1')"),
                  {money});
    f.addHospitalFee(QStringLiteral("OR-R1801"), day, QStringLiteral("DR-0101"), QStringLiteral("C"), money);
    post(f.c(), collections, day);
    fees::retrieveFeeDay(f.c(), day);
    QCOMPARE(attempt(f.c(), f.entry({feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0001")), "OR-R1801")}),
                     &voucher),
             QString());
    moveDoctorsAccountTo(f, "2021");
    post(f.c(), collections, day);
    QCOMPARE(heldOn(f, "2029"), Currency());
  }
  void paidThenMoved(bool kindChanged) {
    const QVariant money = db::Params::money(Currency(4000));
    paidFromTheOldAccount();
    // The hospital's change, as its system writes it.
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = 'OR-R1801'"),
                  {cancelDay});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                 "ItemID, Amount, DiscountAmount, NetAmount, Quantity) VALUES ('OR-R1801', 1, ?, "
                                 "'IP-1', 'MD', '', ?, 0, ?, 1)"),
                  {chargeDay, money, money});
    if (kindChanged)
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransType = 'AR' WHERE RefNum = 'OR-R1801'"));
  }
  static QString accounts(const Currency& on2021, const Currency& on2029) {
    return QStringLiteral("2021 %1, 2029 %2")
        .arg(on2021.format(QStringLiteral("#,##0.00")), on2029.format(QStringLiteral("#,##0.00")));
  }
  // What the books hold on the two accounts (2021 past what it held before).
  QString held() { return accounts(heldOn(f, "2021") - before2021, heldOn(f, "2029")); }
  // What is owed: the hospital's doctors' fees of the days booked (its live
  // receipts' and its charges' lines of "MD"), less the fee paid (none once
  // its voucher is cancelled).
  QString owed(const Currency& paid = Currency(4000)) {
    const Currency cashMD =
        f.c()
            .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.NetAmount), 0) FROM BILLING.tbCashReceiptDetail d "
                                          "JOIN BILLING.tbCashReceipt r ON r.ORNo = d.ORNo WHERE d.RevenueID = 'MD' "
                                          "AND COALESCE(r.Status, '') <> 'C' AND r.TransDate >= ? AND r.TransDate < ? "
                                          "AND COALESCE(r.PaymentFor, '') <> 'PH'"),
                           {day, cancelDay.addDays(1)})
            .Money(0);
    const Currency chargedMD = f.c()
                                   .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM "
                                                                 "BILLING.tbCharges WHERE RevenueID = 'MD' AND "
                                                                 "ChargeDate >= ? AND ChargeDate < ?"),
                                                  {chargeDay, chargeDay.addDays(1)})
                                   .Money(0);
    return accounts(cashMD + chargedMD - paid, Currency());
  }
};

}  // namespace

class TestPFVoucherSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  // The demo's voucher, saved as the clerk saves one: the doctor's debits on
  // "MD"'s cash account, tax and bank charge, the expense line, the payable.
  void demoVoucher() {
    FeesFixture f;
    QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Particular, Amount AS A_m, Acct, Trade FROM AP WHERE Voucher = ?"),
                    {kDemoPF}),
             QStringLiteral("D0001|PROFESSIONAL FEES|3692.20|2020|0"));  // owed on 2020: not trade
    QCOMPARE(journal(f, kDemoPF), QStringLiteral("1|2021||4700.00|0.00\n2|2034||0.00|465.80\n3|6790||0.00|42.00\n"
                                                 "4|4520||0.00|500.00\n5|2020||0.00|3692.20"));
    QCOMPARE(f.rows(QStringLiteral("SELECT VoucherType FROM PFVoucher WHERE PFVoucher = ?"), {kDemoPF}),
             QStringLiteral("PF"));
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum, TaxRate, Tax AS T_m, BankCharge AS B_m FROM PFVoucherDetails "
                                   "WHERE PFVoucher = ? ORDER BY SeqNo"),
                    {kDemoPF}),
             QStringLiteral("OR-50101|100000|350.00|0.00\nOR-50102|100000|115.80|42.00"));
  }

  // The journal's groups: doctors' debits merged by account and account
  // number, deductions merged by account (a deduction on a doctor's account
  // is a line of its own), house cases out of the payable so that it
  // balances, one credit per expense line (negative kept, zero skipped)
  // with its department, the payable last.
  void journalGroups() {
    FeesFixture f;
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET AccountNum = 'AC-2' WHERE RefNum = 'OR-50202'"));
    for (int d : {13, 14}) fees::retrieveFeeDay(f.c(), feeDay(d));
    const auto cash = f.pendingOf(fees::CashSource, QStringLiteral("D0003"));
    QCOMPARE(cash.size(), 3);
    auto e = f.entry(cash);
    e.expenses = {{QStringLiteral("4520"), QString(), QStringLiteral("RENT"), Currency(100)},
                  {QStringLiteral("6310"), QStringLiteral("ADM"), QStringLiteral("SUPPLIES"), Currency(-25)},
                  {QStringLiteral("6790"), QString(), QString(), Currency()}};
    const auto saved = fees::savePFVoucher(f.c(), e);
    QCOMPARE(journal(f, saved.voucher),
             QStringLiteral("1|2021||5500.00|0.00\n2|2021||1800.00|0.00\n3|2034||0.00|724.00\n4|6790||0.00|60.00\n"
                            "5|4050||0.00|2500.00\n6|4520||0.00|100.00\n7|6310|ADM|0.00|-25.00\n8|2020||0.00|3941.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved.voucher}),
             QStringLiteral("3941.00"));

    // Handling on the doctor's own account, bank charge and house case on one.
    f.setParameter("PFHANDLINGCODE", "2021");
    f.setParameter("PFBANKCHARGECODE", "4590");
    f.setParameter("PFHOUSECASECODE", "4590");
    const auto d2 = f.pendingOf(fees::CashSource, QStringLiteral("D0002"));
    const auto saved2 = fees::savePFVoucher(f.c(), f.entry({feeOf(d2, "OR-50203")}));
    QCOMPARE(journal(f, saved2.voucher), QStringLiteral("1|2021||1000.00|0.00\n2|2034||0.00|129.24\n"
                                                        "3|2021||0.00|9.65\n4|4590||0.00|35.00\n5|2020||0.00|826.11"));
  }

  // Called up and saved again with one fee unticked: it goes back to
  // pending, the amounts follow, the number and printed number stay; saved
  // once more unchanged, every row is the same.
  void resaveReleases() {
    FeesFixture f;
    auto loaded = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true});
    QVERIFY(loaded);
    QCOMPARE(loaded->entry.ticked.size(), 2);
    QCOMPARE(loaded->entry.expenses.size(), 1);
    const QString printed = f.rows(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), {kDemoPF});
    auto e = loaded->entry;
    e.accounts = fees::feeAccountsOf(f.c());
    e.ticked = {feeOf(e.ticked, "OR-50101")};
    QCOMPARE(fees::savePFVoucher(f.c(), e).voucher, kDemoPF);
    QCOMPARE(journal(f, kDemoPF), QStringLiteral("1|2021||3500.00|0.00\n2|2034||0.00|350.00\n3|4520||0.00|500.00\n"
                                                 "4|2020||0.00|2650.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT COALESCE(PFVoucher, '') FROM PFVoucherDetails WHERE ReceiptNum = 'OR-50102'")),
             QString());
    QCOMPARE(f.rows(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), {kDemoPF}), printed);
    QVERIFY(feeOf(f.pending(fees::CashSource), "OR-50102").seqNo > 0);

    const QString before = feeVoucherRows(f);
    loaded = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true});
    e = loaded->entry;
    e.accounts = fees::feeAccountsOf(f.c());
    fees::savePFVoucher(f.c(), e);
    QCOMPARE(feeVoucherRows(f), before);
  }

  // Refusals: each names what to change and writes nothing.
  void refusals() {
    FeesFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto pending = f.pending(fees::CashSource);
    const QString before = feeVoucherRows(f);

    QCOMPARE(f.refusal(f.entry({})), QStringLiteral("Please tick the transactions to put on the voucher."));
    auto noPayee = f.entry({feeOf(pending, "OR-50104")});
    QCOMPARE(f.refusal(noPayee), QStringLiteral("Doctor DR-0104 is not linked to a payee."));
    auto gone = f.entry({feeOf(pending, "OR-50201")});
    gone.ticked[0].vendorID = QStringLiteral("ZZ99");
    QCOMPARE(f.refusal(gone), QStringLiteral("Payee ZZ99 is not on file."));
    auto noAccount = f.entry({feeOf(pending, "OR-50203")});
    noAccount.accounts.handling.clear();
    QCOMPARE(f.refusal(noAccount),
             QStringLiteral("Please set the account for professional fee handling under Program Settings."));
    // A regular payables voucher, or another kind of fee voucher.
    auto other = f.entry({feeOf(pending, "OR-50201")});
    other.voucher = test::kOpen;
    QCOMPARE(f.refusal(other), QStringLiteral("Voucher %1 is not a professional-fee voucher.").arg(test::kOpen));
    // The last line failing (a payable account not in the chart).
    auto badPayable = f.entry({feeOf(pending, "OR-50201")});
    badPayable.accounts.payable = QStringLiteral("9999");
    QCOMPARE(f.refusal(badPayable), QStringLiteral("Account 9999 is not on file."));
    QCOMPARE(feeVoucherRows(f), before);

    // A called-up voucher since paid, then its month closed.
    auto loaded = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true});
    auto e = loaded->entry;
    e.accounts = fees::feeAccountsOf(f.c());
    test::markVoucher(f.c(), QStringLiteral("closed"), kDemoPF);
    QCOMPARE(f.refusal(e), QStringLiteral("The AP book is closed for March 2026 (202603)."));
    auto fresh = f.entry({feeOf(pending, "OR-50201")});
    QCOMPARE(f.refusal(fresh), QStringLiteral("The AP book is closed for March 2026 (202603)."));
    f.c().Execute(QStringLiteral("DELETE FROM GL WHERE BatchType = 'AP' AND Description = 'MONTH CLOSED'"));
    test::markVoucher(f.c(), QStringLiteral("paid"), kDemoPF);
    QCOMPARE(f.refusal(e), QStringLiteral("Check has been prepared for the AP Voucher Number. You can no longer edit it."));
  }

  // What an expense line may hold, as the Deductions tab's row: an amount
  // within the money limit and to the centavo, texts that can be stored;
  // the lines' total and the voucher amount within the limit too. Each
  // refusal names the line and the column and writes nothing; a negative
  // line is a deduction given back and is taken.
  void expenseValues() {
    FeesFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const fees::FeeLine fee = feeOf(f.pending(fees::CashSource), "OR-50201");
    const QString before = feeVoucherRows(f);
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    const QString past = QStringLiteral(" is more than the largest amount the program takes (999,999,999,999.99).");
    const Currency payable = fees::feesPayable({fee});
    const struct {
      const char* name;
      std::function<void(fees::FeeExpenseLine&)> change;
      QString refusal;
    } cases[] = {
        {"past the books' edge", [](auto& x) { x.amount = Currency::parse(QStringLiteral("922337203685477.58")); },
         "Amount of expense line 2: 922,337,203,685,477.58" + past},
        {"just past the limit", [](auto& x) { x.amount = Currency::parse(QStringLiteral("1000000000000")); },
         "Amount of expense line 2: 1,000,000,000,000.00" + past},
        {"past the limit, negative", [](auto& x) { x.amount = -Currency::parse(QStringLiteral("1000000000000")); },
         "Amount of expense line 2: -1,000,000,000,000.00" + past},
        {"a tenth of a centavo", [](auto& x) { x.amount = Currency::parse(QStringLiteral("1000.005")); },
         "Amount of expense line 2: 1,000.005 has more than two decimals; amounts are kept to the centavo."},
        {"code", [&](auto& x) { x.code = nul; }, "Code of expense line 2 holds a character that cannot be stored."},
        {"department", [&](auto& x) { x.dept = nul; },
         "Department of expense line 2 holds a character that cannot be stored."},
        {"description", [&](auto& x) { x.description = nul; },
         "Description of expense line 2 holds a character that cannot be stored."},
        {"the lines' total", [](auto& x) { x.amount = kMoneyLimit; },
         "The expense lines' total: 1,000,000,000,099.99" + past},
        {"the voucher amount", [](auto& x) { x.amount = -kMoneyLimit; },
         "The voucher amount: " + app::FormatAmount(payable - Currency(100) + kMoneyLimit) + past},
    };
    for (const auto& c : cases) {
      auto e = f.entry({fee});
      e.expenses = {{QStringLiteral("4520"), QString(), QStringLiteral("RENT"), Currency(100)},
                    {QStringLiteral("6790"), QString(), QStringLiteral("OTHERS"), Currency(10)}};
      c.change(e.expenses[1]);
      QCOMPARE(f.refusal(e) + u'|' + QLatin1String(c.name), c.refusal + u'|' + QLatin1String(c.name));
    }
    QCOMPARE(feeVoucherRows(f), before);
    // A negative line within the limit, and a text on a line of no amount
    // (no line is written for it).
    auto e = f.entry({fee});
    e.expenses = {{QStringLiteral("4520"), QString(), QStringLiteral("RENT"), Currency(-100)},
                  {QStringLiteral("6790"), QString(), nul, Currency()}};
    const auto saved = fees::savePFVoucher(f.c(), e);
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved.voucher}),
             (payable + Currency(100)).format(QStringLiteral("0.00")));
  }

  // A cancelled voucher's fees are pending again, listed without a voucher,
  // and go on a new voucher.
  void cancelledVoucherFees() {
    FeesFixture f;
    test::markVoucher(f.c(), QStringLiteral("cancelled"), kDemoPF);
    const auto cash = f.pendingOf(fees::CashSource, QStringLiteral("D0001"));
    QCOMPARE(cash.size(), 2);
    QCOMPARE(cash.first().pfVoucher, QString());
    const auto saved = fees::savePFVoucher(f.c(), f.entry(cash));
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE PFVoucher = ?"), {saved.voucher}),
             QStringLiteral("2"));
    QVERIFY(f.pendingOf(fees::CashSource, QStringLiteral("D0001")).isEmpty());
  }

  // A receipt is paid once, whatever the hospital changes after it is paid.
  // Each case is a run of steps, one a line (the fees are cash fees of the
  // 5th; "Vn" a voucher the case saved, as written in a text):
  //   fee R DOC AMOUNT          the hospital reports a fee
  //   recode R DOC, merge DOC INTO, amount R AMOUNT   the hospital changes it
  //   retrieve NOTES            the 5th retrieved; what it said ('|' apart, '-' nothing)
  //   pay PAYEE Vn              the payee's listed fees saved as a new voucher
  //   pending PAYEE LIST        the payee's listed fees, "R AMOUNT" ', ' apart ('-' none)
  //   incomplete R DOC REASON   the incomplete fees hold the fee, saying so
  //   force R DOC REFUSAL       that fee saved all the same (a list loaded before)
  //   cancel Vn
  //   hand R DOC AMOUNT Vn|REFUSAL   a hand-entered voucher of the receipt
  // After every step no receipt's live vouchers pay more than the hospital
  // reports for it, and the withholding papers count each paid fee once.
  void paidOnce_data() {
    QTest::addColumn<QStringList>("steps");
    const auto paidTo = [](const char* r, const char* was, const char* v, const char* now) {
      return QStringLiteral("Receipt %1 is on voucher %3 (not yet paid) to %2; the hospital now reports it for %4.")
          .arg(QLatin1String(r), QLatin1String(was), QLatin1String(v), QLatin1String(now));
    };
    QTest::newRow("re-coded after payment") << QStringList{
        "fee A1602 DR-0102 3000", "retrieve -", "pay D0002 V1", "recode A1602 DR-0106",
        "retrieve " + paidTo("A1602", "DR-0102", "V1", "DR-0106"), "pending D0004 -",
        "incomplete A1602 DR-0106 " + paidTo("A1602", "DR-0102", "V1", "DR-0106"),
        "force A1602 DR-0106 " + paidTo("A1602", "DR-0102", "V1", "DR-0106"), "cancel V1",
        "retrieve Receipt A1602 of doctor DR-0102 was on cancelled voucher V1; the hospital no longer reports it for "
        "DR-0102.",
        "pending D0004 A1602 3000.00", "pay D0004 V2", "pending D0002 -"};
    QTest::newRow("merged") << QStringList{
        "fee OR-1 DR-0103 2500", "fee OR-2 DR-0103 1800", "fee OR-3 DR-0101 700", "retrieve -", "pay D0003 V1",
        "merge DR-0103 DR-0101",
        "retrieve " + paidTo("OR-1", "DR-0103", "V1", "DR-0101") + "|" + paidTo("OR-2", "DR-0103", "V1", "DR-0101"),
        "pending D0001 OR-3 700.00", "force OR-2 DR-0101 " + paidTo("OR-2", "DR-0103", "V1", "DR-0101"),
        "pay D0001 V2", "pending D0001 -"};
    QTest::newRow("amount raised after payment") << QStringList{
        "fee A1601 DR-0101 2000", "retrieve -", "pay D0001 V1", "amount A1601 2600",
        "retrieve Receipt A1601 is on voucher V1 (not yet paid) to DR-0101 for 2,000.00; the hospital now reports "
        "2,600.00.",
        "incomplete A1601 DR-0101 Receipt A1601 is on voucher V1 (not yet paid) to DR-0101 for 2,000.00; the "
        "hospital now reports 2,600.00.",
        "pending D0001 -", "cancel V1", "pending D0001 A1601 2600.00", "pay D0001 V2"};
    const QString lowered = QStringLiteral("Receipt A1701 of doctor DR-0101 is pending for 2,000.00; the hospital now "
                                           "reports 500.00: retrieve the doctors' fees again.");
    QTest::newRow("lowered after it was listed") << QStringList{
        "fee A1701 DR-0101 2000", "retrieve -", "pending D0001 A1701 2000.00", "amount A1701 500",
        "pending D0001 -", "incomplete A1701 DR-0101 " + lowered, "force A1701 DR-0101 " + lowered,
        "retrieve -", "pending D0001 A1701 500.00", "pay D0001 V1"};
    QTest::newRow("cancelled after a merge") << QStringList{
        "fee OR-1 DR-0103 2500", "fee OR-2 DR-0103 1800", "retrieve -", "pay D0003 V1", "merge DR-0103 DR-0101",
        "retrieve " + paidTo("OR-1", "DR-0103", "V1", "DR-0101") + "|" + paidTo("OR-2", "DR-0103", "V1", "DR-0101"),
        "cancel V1", "pending D0003 -",
        "incomplete OR-1 DR-0103 Receipt OR-1 of doctor DR-0103 was on cancelled voucher V1; the hospital no longer "
        "reports it for DR-0103.",
        "pending D0001 OR-1 2500.00, OR-2 1800.00", "pay D0001 V2",
        "force OR-2 DR-0103 Receipt OR-2 of doctor DR-0103 was on cancelled voucher V1; the hospital no longer "
        "reports it for DR-0103.",
        "pending D0003 -"};
    QTest::newRow("hand-entered, then retrieved") << QStringList{
        "hand A1901 DR-0102 900 V1", "fee A1901 DR-0102 900", "retrieve Receipt A1901 of doctor DR-0102 is already "
        "on voucher V1.",
        "pending D0002 -", "force A1901 DR-0102 Receipt A1901 of doctor DR-0102 is already on voucher V1.",
        "cancel V1", "pending D0002 A1901 900.00", "pay D0002 V2",
        "hand A1901 DR-0102 900 Receipt A1901 of doctor DR-0102 is already on voucher V2."};
    QTest::newRow("retrieved, then hand-entered") << QStringList{
        "fee A1801 DR-0102 800", "retrieve -", "pay D0002 V1",
        "hand A1801 DR-0102 800 Receipt A1801 of doctor DR-0102 is already on voucher V1.",
        // Another doctor's receipt of that number, which the hospital does not report, is hand-entered as before.
        "hand A1801 DR-0101 500 V2"};
  }
  void paidOnce() {
    QFETCH(QStringList, steps);
    FeesFixture f;
    const QDate day = feeDay(5);
    QHash<QString, QString> vouchers;
    const auto named = [&](const QString& text) { return withVouchers(text, vouchers); };
    const auto incompleteFee = [&](const QString& receipt, const QString& doctor) {
      for (const fees::FeeLine& l : f.incomplete())
        if (l.receiptNum == receipt && l.doctorID == doctor) return l;
      return fees::FeeLine{};
    };
    for (const QString& step : steps) {
      const QString what = step.section(u' ', 0, 0), a = step.section(u' ', 1, 1), b = step.section(u' ', 2, 2),
                    rest1 = step.section(u' ', 1), rest3 = step.section(u' ', 3);
      bool shared = false;
      sharedFeeStep(f, step, day, vouchers, &shared);
      if (QTest::currentTestFailed()) return;
      if (shared) {
      } else if (what == QLatin1String("retrieve")) {
        QStringList notes;
        fees::retrieveFeeDay(f.c(), day, &notes);
        QCOMPARE(notes.isEmpty() ? QStringLiteral("-") : notes.join(u'|'), named(rest1));
      } else if (what == QLatin1String("incomplete")) {
        QCOMPARE(incompleteFee(a, b).incomplete, named(rest3));
      } else if (what == QLatin1String("force")) {
        const fees::FeeLine l = incompleteFee(a, b);
        QVERIFY2(!l.receiptNum.isEmpty(), qPrintable(step));
        QCOMPARE(attempt(f.c(), f.entry({l})), named(rest3));
      } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
      }
      // No receipt paid beyond the hospital's figure: of a receipt and kind
      // the retrieved fees, of a receipt and doctor the hospital reports any
      // fee; and the papers count what the live vouchers pay.
      const QString live = QStringLiteral(
          "FROM PFVoucherDetails x JOIN AP a ON a.Voucher = x.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 "
          "WHERE x.ReceiptDate = ? ");
      QCOMPARE(f.rows(QStringLiteral("SELECT x.ReceiptNum, x.TransType, SUM(x.Amount) AS P_m ") + live +
                          QStringLiteral("AND x.TransType IS NOT NULL GROUP BY x.ReceiptNum, x.TransType HAVING "
                                         "SUM(x.Amount) > (SELECT SUM(h.Amount) FROM BILLING.tbDoctorsFee h WHERE "
                                         "h.RefNum = x.ReceiptNum AND h.TransType = x.TransType)"),
                      {day}) +
                   f.rows(QStringLiteral("SELECT x.ReceiptNum, x.DoctorID, SUM(x.Amount) AS P_m ") + live +
                          QStringLiteral("GROUP BY x.ReceiptNum, x.DoctorID HAVING SUM(x.Amount) > (SELECT "
                                         "SUM(h.Amount) FROM BILLING.tbDoctorsFee h WHERE h.RefNum = x.ReceiptNum "
                                         "AND h.DoctorID = x.DoctorID)"),
                          {day}),
               QString());
      Currency certified;
      for (auto r = f.c().Call(QStringLiteral("sp_Report_PFWithholding"), {day, day}); !r.Eof(); r.MoveNext())
        certified += r.Money(QStringLiteral("Gross"));
      QCOMPARE(certified.format(QStringLiteral("0.00")),
               f.rows(QStringLiteral("SELECT COALESCE(SUM(x.Amount), 0) AS P_m FROM PFVoucherDetails x JOIN AP a "
                                     "ON a.Voucher = x.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 WHERE "
                                     "x.ReceiptDate = ?"),
                      {day}));
    }
  }

  // A fee voucher waiting for approval, and one the clerk would reverse by
  // an adjusting batch. The steps of sharedFeeStep (cash fees of the 5th),
  // and:
  //   retrieve                  the 5th retrieved
  //   approve Vn -|REFUSAL      approval for payment ('-' approved)
  //   adjust Vn -|REFUSAL       posted, then reversed by an adjusting JV batch
  //                             (the adjustment's procedure refuses it too)
  //   unpost Vn                 its posting taken back
  //   readers VR REFUSAL        the demo's readers' fee voucher ("VR") posted and adjusted
  // After every step no receipt and doctor is approved for more than the
  // hospital reports for them over all kinds, and the doctors' and readers'
  // fees payable (2021, 2022) move only with the fees their live vouchers pay.
  void waitingOrAdjusted_data() {
    QTest::addColumn<QStringList>("steps");
    const auto changed = [](const char* r, const char* doctor, const char* was, const char* now) {
      return QStringLiteral("Receipt %1 of doctor %2 is on voucher V1 for %3; the hospital now reports %4 for it. "
                            "Cancel the voucher and retrieve the doctors' fees again.")
          .arg(QLatin1String(r), QLatin1String(doctor), QLatin1String(was), QLatin1String(now));
    };
    const auto notAdjusted = [](const char* v, const char* pays) {
      return QStringLiteral("Voucher %1 pays %2: an adjusting batch would leave them paid on it. To pay them again, "
                            "unpost the voucher and cancel it with \"Cancel APVoucher\" (a voucher of a closed AP "
                            "month after the month is opened again).")
          .arg(QLatin1String(v), QLatin1String(pays));
    };
    QTest::newRow("lowered while waiting") << QStringList{
        "fee A2001 DR-0102 6000", "retrieve -", "pay D0002 V1", "amount A2001 4000",
        "approve V1 " + changed("A2001", "DR-0102", "6,000.00", "4,000.00"), "cancel V1",
        "retrieve -", "pending D0002 A2001 4000.00", "pay D0002 V2", "approve V2 -"};
    QTest::newRow("re-coded while waiting") << QStringList{
        "fee A2002 DR-0102 3000", "retrieve -", "pay D0002 V1", "recode A2002 DR-0106",
        "approve V1 " + changed("A2002", "DR-0102", "3,000.00", "0.00")};
    QTest::newRow("merged away while waiting") << QStringList{
        "fee OR-1 DR-0103 2500", "fee OR-2 DR-0103 1800", "retrieve -", "pay D0003 V1", "merge DR-0103 DR-0101",
        "approve V1 " + changed("OR-1", "DR-0103", "2,500.00", "0.00")};
    QTest::newRow("raised while waiting") << QStringList{
        "fee A2003 DR-0101 2000", "retrieve -", "pay D0001 V1", "amount A2003 2600", "approve V1 -"};
    QTest::newRow("adjustment refused, the cancel pays them again") << QStringList{
        "fee A2101 DR-0101 2000", "fee A2102 DR-0101 500", "retrieve -", "pay D0001 V1", "approve V1 -",
        "adjust V1 " + notAdjusted("V1", "doctors' fees"), "pending D0001 -", "unpost V1", "cancel V1",
        "pending D0001 A2101 2000.00, A2102 500.00", "pay D0001 V2", "approve V2 -"};
    QTest::newRow("hand-entered, adjustment refused") << QStringList{
        "hand A2201 DR-0102 900 V1", "adjust V1 " + notAdjusted("V1", "hand-entered doctors' receipts"),
        "hand A2201 DR-0102 900 Receipt A2201 of doctor DR-0102 is already on voucher V1.", "unpost V1",
        "cancel V1", "hand A2201 DR-0102 900 V2"};
    QTest::newRow("readers' fees, adjustment refused")
        << QStringList{"readers VR " + notAdjusted("VR", "readers' fees")};
  }
  void waitingOrAdjusted() {
    QFETCH(QStringList, steps);
    FeesFixture f;
    const QDate day = feeDay(5), adjustDay = feeDay(20);
    QHash<QString, QString> vouchers{{QStringLiteral("VR"), QStringLiteral("2026030005")}};
    const auto named = [&](const QString& text) { return withVouchers(text, vouchers); };
    // What the books hold on a fee payable, with what its live vouchers pay:
    // a fee paid moves the one as much as the other.
    const auto heldAndPaid = [&](const char* account) {
      const Currency held = heldOn(f, account);
      if (qstrcmp(account, "2021") == 0)
        return held + f.c()
                          .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(x.Amount), 0) FROM PFVoucherDetails x "
                                                        "JOIN AP a ON a.Voucher = x.PFVoucher AND "
                                                        "COALESCE(a.Cancelled, 0) = 0"))
                          .Money(0);
      // The readers' fees payable also carries what the readers' fee
      // vouchers owe until they are paid (or reversed).
      return held +
             f.c()
                 .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(r.ReadersFee), 0) FROM tbDailyReadersFee r JOIN "
                                               "AP a ON a.Voucher = r.Voucher AND COALESCE(a.Cancelled, 0) = 0"))
                 .Money(0) -
             f.c()
                 .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(a.Amount), 0) FROM AP a JOIN PFVoucher v ON "
                                               "v.PFVoucher = a.Voucher AND v.VoucherType = 'RF' WHERE "
                                               "COALESCE(a.Cancelled, 0) = 0 AND COALESCE(a.BATCH, '') = ''"))
                 .Money(0);
    };
    const Currency doctorsBefore = heldAndPaid("2021"), readersBefore = heldAndPaid("2022");
    // The adjustment as the window saves it, and its procedure called alone
    // (a batch of that number need not exist for its refusal).
    const auto adjust = [&](const QString& v) {
      test::markVoucher(f.c(), QStringLiteral("posted"), v);
      QStringList answers;
      for (const bool procedure : {false, true}) {
        QString answer = QStringLiteral("-");
        try {
          if (procedure)
            f.c().Call(QStringLiteral("sp_PostAdjustedVoucher"), {QStringLiteral("999"), QStringLiteral("2026-03-31"), v});
          else
            payables::adjustVoucher(f.c(), v, adjustDay, QStringLiteral("ADJUSTMENT OF VOUCHER # ") + v,
                                    QStringLiteral("E0002"));
        } catch (const AppError& err) {
          answer = err.description();
        }
        answers << answer;
        if (answer == QLatin1String("-")) break;
      }
      return answers.join(u'|');
    };
    for (const QString& step : steps) {
      const QString what = step.section(u' ', 0, 0), a = step.section(u' ', 1, 1), rest2 = step.section(u' ', 2);
      bool shared = false;
      sharedFeeStep(f, step, day, vouchers, &shared);
      if (QTest::currentTestFailed()) return;
      if (shared) {
      } else if (what == QLatin1String("retrieve")) {
        fees::retrieveFeeDay(f.c(), day);
      } else if (what == QLatin1String("approve")) {
        QString answer = QStringLiteral("-");
        try {
          payables::approveVoucher(f.c(), vouchers.value(a), QStringLiteral("E0002"));
        } catch (const AppError& err) {
          answer = err.description();
        }
        QCOMPARE(answer, named(rest2));
      } else if (what == QLatin1String("adjust") || what == QLatin1String("readers")) {
        const QString refusal = named(rest2);
        QCOMPARE(adjust(vouchers.value(a)), refusal == QLatin1String("-") ? refusal : refusal + u'|' + refusal);
      } else if (what == QLatin1String("unpost")) {
        f.c().Execute(QStringLiteral("UPDATE AP SET Posted = 0 WHERE Voucher = ?"), {vouchers.value(a)});
      } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
      }
      QCOMPARE(f.rows(QStringLiteral("SELECT x.ReceiptNum, x.DoctorID, SUM(x.Amount) AS P_m FROM PFVoucherDetails x "
                                     "JOIN AP a ON a.Voucher = x.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 AND "
                                     "a.ApprovedDate IS NOT NULL WHERE x.TransType IS NOT NULL GROUP BY x.ReceiptNum, "
                                     "x.DoctorID HAVING SUM(x.Amount) > (SELECT COALESCE(SUM(h.Amount), 0) FROM "
                                     "BILLING.tbDoctorsFee h WHERE h.RefNum = x.ReceiptNum AND h.DoctorID = x.DoctorID)")),
               QString());
      QCOMPARE(heldAndPaid("2021").format(QStringLiteral("0.00")), doctorsBefore.format(QStringLiteral("0.00")));
      QCOMPARE(heldAndPaid("2022").format(QStringLiteral("0.00")), readersBefore.format(QStringLiteral("0.00")));
    }
  }

  // A collection day (or a day's charges) booked again after one of its fees
  // was paid, the doctors' account moved back since: the payment stays
  // debited on the account the day credited when it was paid (2029), and
  // the batch booked again moves what it takes up of the paid fee there, so
  // that 2029 holds nothing and 2021 only the fees not paid yet; paying the
  // rest empties 2021 as well.
  void bookedAgainAfterPaid_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("byHand");  // the first receipt paid on a hand-entered voucher
    QTest::addColumn<bool>("resaved");  // its voucher saved again with the second in its place, not cancelled
    QTest::newRow("collections by account") << 4 << false << false;
    QTest::newRow("collections grouped by revenue") << 20 << false << false;
    QTest::newRow("collections, the receipt hand-entered") << 4 << true << false;
    QTest::newRow("charges by account") << 1 << false << false;
    QTest::newRow("charges grouped by revenue") << 19 << false << false;
    QTest::newRow("collections, the payment saved again") << 4 << false << true;
    QTest::newRow("charges, the payment saved again") << 19 << false << true;
    QTest::newRow("collections, the hand-entered voucher saved again") << 4 << true << true;
    // The slips an out-patient's, whose doctors' fees the charges credit
    // on the out-patient account (2028) once booked again: the paid fee is
    // moved back onto that account, not onto the in-patients' 2021.
    QTest::newRow("charges of an out-patient, fees on the out-patient account") << 1 << false << false;
  }
  void bookedAgainAfterPaid() {
    QFETCH(int, kind);
    QFETCH(bool, byHand);
    QFETCH(bool, resaved);
    FeesFixture f;
    const bool charges = kind == 1 || kind == 19;
    const bool outPatient = QByteArray(QTest::currentDataTag()).contains("out-patient");
    const QString admission = outPatient ? QStringLiteral("OP-1801") : QStringLiteral("IP-1");
    const QDate day = feeDay(5);
    if (outPatient) {
      // Beside an in-patient's doctors' fee of the day.
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                                   "('OP-1801', 'OUT', 'PATIENT', 'O')"));
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                   "ItemID, Amount, DiscountAmount, NetAmount, Quantity) VALUES ('CH-R1803', 1, ?, "
                                   "'IP-1', 'MD', '', ?, 0, ?, 1)"),
                    {day, db::Params::money(Currency(500)), db::Params::money(Currency(500))});
    }
    const auto held = [&](const char* account) { return heldOn(f, account); };
    const auto moveDoctorsAccount = [&](const char* account) { moveDoctorsAccountTo(f, account); };
    addAccount2029(f);
    const Currency before2021 = held("2021");
    moveDoctorsAccount("2029");
    const QString prefix = charges ? QStringLiteral("CH-R") : QStringLiteral("OR-R");
    for (const auto& [ref, amount] : {std::pair{prefix + QStringLiteral("1801"), Currency(4000)},
                                      std::pair{prefix + QStringLiteral("1802"), Currency(1000)}}) {
      const QVariant money = db::Params::money(amount);
      if (charges) {
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                     "ItemID, Amount, DiscountAmount, NetAmount, Quantity) VALUES (?, 1, ?, ?, "
                                     "'MD', '', ?, 0, ?, 1)"),
                      {ref, day, admission, money, money});
      } else {
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                     "CashAmount, CheckAmount, CardAmount, Amount, UserID) VALUES (?, ?, 'A', 'HOSP', "
                                     "'IP-1', ?, 0, 0, ?, 'CASHIER1')"),
                      {ref, day, money, money});
        f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, "
                                     "NetAmount, IDNum) VALUES (?, 1, 'MD', '', ?, 'IP-1')"),
                      {ref, money});
      }
      if (!byHand || ref.endsWith(QLatin1String("1802")))
        f.addHospitalFee(ref, day, QStringLiteral("DR-0101"), charges ? QStringLiteral("AR") : QStringLiteral("C"),
                         money);
    }
    const hospital::upload::UploadDay booked{kind, day, QStringLiteral("1"), QStringLiteral("E0002"), true};
    const QString batch = hospital::upload::postUploadDay(f.c(), booked).batch;
    QVERIFY(!batch.isEmpty());
    fees::retrieveFeeDay(f.c(), day);
    const int source = charges ? fees::CompanySource : fees::CashSource;
    const auto listed = [&](const QString& receipt) {
      QList<fees::FeeLine> ticked;
      for (const fees::FeeLine& l : f.pendingOf(source, QStringLiteral("D0001")))
        if (l.receiptNum == receipt) ticked << l;
      return ticked;
    };
    const auto payOf = [&](const QString& receipt) {
      const QList<fees::FeeLine> ticked = listed(receipt);
      QCOMPARE(ticked.size(), 1);
      QCOMPARE(attempt(f.c(), f.entry(ticked)), QString());
    };
    // What the day takes up of revenue code "MD" (the demo's receipts of the
    // day with these two).
    const Currency day5 = held("2029");
    const auto liabilities = [&] {
      return QStringLiteral("2021 %1, 2029 %2")
          .arg((held("2021") - before2021).format(QStringLiteral("0.00")), held("2029").format(QStringLiteral("0.00")));
    };
    const auto expect = [&](const Currency& on2021, const Currency& on2029) {
      return QStringLiteral("2021 %1, 2029 %2")
          .arg(on2021.format(QStringLiteral("0.00")), on2029.format(QStringLiteral("0.00")));
    };
    QCOMPARE(liabilities(), expect(Currency(), day5));
    if (byHand) {
      fees::PFEntryVoucher e;
      e.reportDate = day;
      e.doctorID = QStringLiteral("DR-0101");
      e.userCode = QStringLiteral("E0002");
      e.accounts = fees::feeAccountsOf(f.c());
      e.rows = {{prefix + QStringLiteral("1801"), day, QString(), QString(), QStringLiteral("HAND"), Currency(4000), {}, {}}};
      QCOMPARE(test::saveAnswer([&] { return fees::savePFEntryVoucher(f.c(), e); }), QString());
    } else {
      payOf(prefix + QStringLiteral("1801"));
    }
    QCOMPARE(liabilities(), expect(Currency(), day5 - Currency(4000)));
    moveDoctorsAccount("2021");
    if (outPatient) {
      f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary, "
                                   "DefaultDept) SELECT '2028', 'Doctors'' Fees Payable - Out-patients', GLGroup, "
                                   "Mast_Dept, Type, 0, '' FROM ACCTCODE WHERE Code = '2021'"));
      f.c().Execute(QStringLiteral("UPDATE RevenueCode SET ChargeOutAcct = '2028' WHERE RevenueID = 'MD' AND ItemID = ''"));
      QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
      // The out-patient's two fees (5,000.00) less the one paid; the
      // in-patients' fees of the day on 2021; nothing left on 2029.
      QCOMPARE(QStringLiteral("2028 %1, %2").arg(held("2028").format(QStringLiteral("0.00")), liabilities()),
               QStringLiteral("2028 1000.00, %1").arg(expect(day5 - Currency(5000), Currency())));
      // A database written before the record kept the doctors' fees: the
      // upgrade places what the batch booked as it booked it.
      const auto feeItems = [&] {
        QStringList rows;
        for (auto r = f.c().OpenRecordset(QStringLiteral(
                 "SELECT BookCode, Batch, Item, IDNum, RefNum, AccountNum, AccountCode, Amount FROM tbUploadOpenItem "
                 "WHERE Item IN ('FEE', 'MOVED') ORDER BY 1, 2, 3, 4, 5, 6, 7"));
             !r.Eof(); r.MoveNext()) {
          QStringList row;
          for (int i = 0; i < 7; ++i) row << r.Text(i).trimmed();
          rows << row.join(u'|') + u'|' + r.Money(7).format(QStringLiteral("0.00"));
        }
        return rows.join(QStringLiteral("; "));
      };
      const QString booked = feeItems();
      QVERIFY2(booked.contains(QLatin1String("|CH-R1801|DR-0101|2029|-4000.00")), qPrintable(booked));
      f.c().Execute(QStringLiteral("DELETE FROM tbUploadOpenItem WHERE Item IN ('FEE', 'MOVED')"));
      f.c().Execute(QStringLiteral("DELETE FROM SchemaStep WHERE Version = 1845"));
      schema::upgrade(f.c());
      QCOMPARE(feeItems(), booked);
      return;
    }
    QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
    QCOMPARE(liabilities(), expect(day5 - Currency(4000), Currency()));
    const QString first = f.c()
                              .Scalar(QStringLiteral("SELECT PFVoucher FROM PFVoucherDetails WHERE ReceiptNum = ?"),
                                      {prefix + QStringLiteral("1801")})
                              .toString();
    const auto cancelFirst = [&] {
      return test::refusalOf([&] { f.c().Call(QStringLiteral("sp_APVCancel"), {first, QStringLiteral("E0002")}); });
    };
    // The day's batch posted, the move is the ledger's: the payment's
    // cancel is refused and nothing moves.
    const QString header = charges ? QStringLiteral("AR") : QStringLiteral("CRB");
    f.c().Execute(QStringLiteral("UPDATE %1 SET Posted = 1 WHERE Batch = ?").arg(header), {batch});
    QCOMPARE(cancelFirst(), QStringLiteral("Voucher %1 pays doctors' fees that batch %2 of %3 moved back from another "
                                           "account, and the batch is posted: unpost it first.")
                                .arg(first, batch, dates::shownDate(day)));
    f.c().Execute(QStringLiteral("UPDATE %1 SET Posted = 0 WHERE Batch = ?").arg(header), {batch});
    QCOMPARE(liabilities(), expect(day5 - Currency(4000), Currency()));
    if (resaved && byHand) {
      // The hand-entered voucher saved again as it is: it now pays from
      // 2021, so the day moves nothing back from 2029.
      auto e = *fees::loadPFEntryVoucher(f.c(), first, false);
      e.accounts = fees::feeAccountsOf(f.c());
      QCOMPARE(test::saveAnswer([&] { return fees::savePFEntryVoucher(f.c(), e); }), QString());
      QCOMPARE(liabilities(), expect(day5 - Currency(4000), Currency()));
      QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
      QCOMPARE(liabilities(), expect(day5 - Currency(4000), Currency()));
      return;
    }
    if (resaved) {
      // The first payment's voucher saved again with the second fee in
      // place of the first: the first waits on 2021, 2029 keeps nothing.
      auto e = fees::loadPFVoucher(f.c(), first, false, {true, true})->entry;
      e.accounts = fees::feeAccountsOf(f.c());
      e.ticked = listed(prefix + QStringLiteral("1802"));
      QCOMPARE(e.ticked.size(), 1);
      QCOMPARE(attempt(f.c(), e), QString());
      QCOMPARE(liabilities(), expect(day5 - Currency(1000), Currency()));
      QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
      QCOMPARE(liabilities(), expect(day5 - Currency(1000), Currency()));
      return;
    }
    payOf(prefix + QStringLiteral("1802"));
    QCOMPARE(liabilities(), expect(day5 - Currency(5000), Currency()));
    // Booked once more, nothing moves twice.
    QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
    QCOMPARE(liabilities(), expect(day5 - Currency(5000), Currency()));
    // The first payment cancelled: its fee waits again on the account its
    // day credits, and 2029 keeps nothing; the day booked again agrees.
    QCOMPARE(cancelFirst(), QString());
    QCOMPARE(liabilities(), expect(day5 - Currency(1000), Currency()));
    QCOMPARE(hospital::upload::postUploadDay(f.c(), booked).batch, batch);
    QCOMPARE(liabilities(), expect(day5 - Currency(1000), Currency()));
  }

  // A paid cash fee whose receipt moves to the charges book
  // (PaidReceiptMoved), charged on its own day or on another: whichever
  // batch takes the receipt up moves the paid fee back from the account its
  // payment debited, and one that no longer does drops its pair: 2021 holds
  // what is owed of the days' doctors' fees (the hospital's lines less the
  // paid fee), 2029 nothing.
  void paidReceiptMovesToCharges_data() {
    QTest::addColumn<int>("collections");
    QTest::addColumn<int>("charges");
    QTest::addColumn<bool>("kindChanged");
    QTest::addColumn<QString>("order");  // the bookings after the hospital's change
    QTest::newRow("by account") << 4 << 1 << false << "collections 5, collections 6, charges 5";
    QTest::newRow("by account, the fee charged to the company") << 4 << 1 << true
                                                                << "collections 5, collections 6, charges 5";
    QTest::newRow("grouped by revenue") << 20 << 19 << true << "collections 5, collections 6, charges 5";
    QTest::newRow("the charges first") << 4 << 1 << false << "charges 5, collections 5, collections 6";
    QTest::newRow("taken back by the 6th, the 5th not booked again") << 4 << 1 << true
                                                                       << "collections 6, charges 5";
    QTest::newRow("charged on the 7th") << 4 << 1 << true << "collections 5, collections 6, charges 7";
    QTest::newRow("charged on the 7th, the charges first") << 4 << 1 << false
                                                           << "charges 7, collections 5, collections 6";
    QTest::newRow("charged on the 7th, grouped by revenue") << 20 << 19 << true << "collections 6, charges 7";
  }
  void paidReceiptMovesToCharges() {
    QFETCH(int, collections);
    QFETCH(int, charges);
    QFETCH(bool, kindChanged);
    QFETCH(QString, order);
    FeesFixture f;
    PaidReceiptMoved m(f, collections, charges);
    if (order.contains(QLatin1String("charges 7"))) m.chargeDay = feeDay(7);
    m.paidThenMoved(kindChanged);
    for (const QString& step : order.split(QStringLiteral(", "))) {
      const bool cash = step.startsWith(QLatin1String("collections"));
      m.post(f.c(), cash ? collections : charges, feeDay(step.section(u' ', 1).toInt()));
    }
    QCOMPARE(m.held(), m.owed());
  }

  // The same paid receipt moved to the charges book, its day's collections
  // and charges then posted by two clerks at once (or the collections
  // deleted in the book window while the charges are posted): the second
  // waits for the first and moves the paid fee back from what the first
  // booked, so 2021 holds what is owed and 2029 nothing, in either order.
  // The fee's voucher cancelled while the day's charges are posted waits
  // for the upload's lock before the voucher's rows, and drops the move
  // from the batches as the post left them.
  void collectionsAndChargesOfOneDayAtOnce_data() {
    QTest::addColumn<QString>("first");  // held open: "collections", "charges", or "removal" (the book window's)
    QTest::addColumn<QString>("second");  // "post" (the other kind), or "cancel" (the fee's voucher)
    QTest::newRow("collections held, charges wait") << "collections" << "post";
    QTest::newRow("charges held, collections wait") << "charges" << "post";
    QTest::newRow("collections removed in the book window, charges wait") << "removal" << "post";
    QTest::newRow("charges held, the fee's voucher cancelled waits") << "charges" << "cancel";
  }
  void collectionsAndChargesOfOneDayAtOnce() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    FeesFixture f;
    PaidReceiptMoved m(f, 4, 1);
    m.paidThenMoved(false);
    const QDate day = feeDay(5);
    const QString voucher =
        f.c().Scalar(QStringLiteral("SELECT PFVoucher FROM PFVoucherDetails WHERE ReceiptNum = 'OR-R1801'")).toString();
    auto holder = f.db.openAnother();
    auto other = f.db.openAnother();
    QString refused;
    holder->BeginTrans();
    if (first == QLatin1String("removal")) {
      // The day's collections deleted from the CR book as its window does.
      const db::Recordset h = f.c().OpenRecordset(
          QStringLiteral("SELECT Batch, RowVersion FROM CRB WHERE BatchType = '4' AND BatchDate = ? AND Cancelled = 0"),
          {day});
      books::journal::BatchEntry e;
      e.book = QStringLiteral("CR");
      e.batch = e.display = h.Text(0).trimmed();
      e.rowVersion = h.Value(1).toLongLong();
      books::journal::removeBatch(*holder, e);
    } else {
      m.post(*holder, first == QLatin1String("collections") ? 4 : 1, day);
    }
    std::thread later([&] {
      try {
        if (second == QLatin1String("cancel"))
          other->Call(QStringLiteral("sp_APVCancel"), {voucher, QStringLiteral("E0002")});
        else
          m.post(*other, first == QLatin1String("charges") ? 4 : 1, day);
      } catch (const hospital::upload::UploadRefusal& r) {
        refused = r.text;
      } catch (const AppError& e) {
        refused = e.description();
      }
    });
    const bool waited = test::waitUntilBlocked(f.db);
    holder->CommitTrans();
    later.join();
    QCOMPARE(refused, QString());
    if (first == QLatin1String("removal")) {
      // The charges saw the collections gone and moved the paid fee back.
      QCOMPARE(heldOn(f, "2029"), Currency());
      m.post(f.c(), 4, day);
    }
    m.post(f.c(), 4, feeDay(6));
    QCOMPARE(m.held(), m.owed(second == QLatin1String("cancel") ? Currency() : Currency(4000)));
    QVERIFY(waited);
  }

  // A paid cash fee (K1701, DR-0101, 2,000.00) whose kind the hospital
  // changes: the fee it now reports is held on the incomplete fees, told by
  // the retrieval, refused by the save; what the live vouchers pay for the
  // receipt, and for the receipt and each doctor, stays within what the
  // hospital reports over every kind. A cash and a PHIC fee of one receipt
  // and doctor are both paid.
  // A fee the hospital moves to another doctor (two doctors merged) before
  // it is paid: the voucher saved from the list loaded before pays nobody
  // the hospital no longer names for the receipt; retrieved again, the fee
  // is the other doctor's to pay.
  void mergedAwayBeforeItIsPaid() {
    FeesFixture f;
    const QDate day = feeDay(5);
    f.addHospitalFee(QStringLiteral("M3001"), day, QStringLiteral("DR-0102"), QStringLiteral("C"),
                     db::Params::money(Currency(2500)));
    fees::retrieveFeeDay(f.c(), day);
    const auto listed = f.pendingOf(fees::CashSource, QStringLiteral("D0002"));
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = 'DR-0101' WHERE DoctorID = 'DR-0102'"));
    QCOMPARE(attempt(f.c(), f.entry({feeOf(listed, "M3001")})),
             QStringLiteral("Receipt M3001 of doctor DR-0102 is pending; the hospital now reports it for DR-0101: "
                            "retrieve the doctors' fees again."));
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) AS N FROM PFVoucherDetails WHERE ReceiptNum = 'M3001' AND "
                                   "COALESCE(PFVoucher, '') <> ''")),
             QStringLiteral("0"));
  }

  void paidFeeChangesKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("told");  // "" paid as it stands; %1 the cash voucher
    const QString wasPaid = QStringLiteral("Receipt K1701 was paid to DR-0101 as cash on voucher %1; ");
    QTest::newRow("company") << "AR" << "DR-0101" << true << wasPaid + "the hospital now reports it as company.";
    QTest::newRow("PHIC") << "PH" << "DR-0101" << true << wasPaid + "the hospital now reports it as PHIC.";
    QTest::newRow("company of another doctor")
        << "AR" << "DR-0102" << true << wasPaid + "the hospital now reports it as company for DR-0102.";
    QTest::newRow("a PHIC fee beside the cash one") << "PH+" << "DR-0101" << true << "";
  }
  void paidFeeChangesKind() {
    QFETCH(QString, kind);
    QFETCH(QString, doctor);
    QFETCH(bool, paid);
    QFETCH(QString, told);
    FeesFixture f;
    const QDate day = feeDay(5);
    const bool beside = kind.endsWith(u'+');
    kind.remove(u'+');
    f.addHospitalFee(QStringLiteral("K1701"), day, QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(2000)));
    fees::retrieveFeeDay(f.c(), day);
    QString cash;
    QCOMPARE(attempt(f.c(), f.entry({feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0001")), "K1701")}), &cash),
             QString());
    if (paid) test::markVoucher(f.c(), QStringLiteral("paid"), cash);
    if (beside)
      f.addHospitalFee(QStringLiteral("K1701"), day, doctor, kind, db::Params::money(Currency(3000)));
    else
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransType = ?, DoctorID = ? WHERE RefNum = 'K1701'"),
                    {kind, doctor});
    QStringList notes;
    if (kind == QLatin1String("PH"))
      fees::retrievePhicFees(f.c(), day, day, &notes);
    else
      fees::retrieveFeeDay(f.c(), day, &notes);
    const QString expected = told.isEmpty() ? QString() : told.arg(cash);
    QCOMPARE(notes.join(u'|'), expected);
    const int source = kind == QLatin1String("PH") ? fees::PhicSource : fees::CompanySource;
    const QString vendor = doctor == QLatin1String("DR-0101") ? QStringLiteral("D0001") : QStringLiteral("D0002");
    fees::FeeLine changed;
    for (const fees::FeeLine& l : f.pendingOf(source, vendor))
      if (l.receiptNum == QLatin1String("K1701")) changed = l;
    for (const fees::FeeLine& l : f.incomplete())
      if (l.receiptNum == QLatin1String("K1701") && l.transType == kind) {
        QVERIFY2(changed.receiptNum.isEmpty(), "listed payable and incomplete");
        QCOMPARE(l.incomplete, expected);
        changed = l;
      }
    QCOMPARE(changed.receiptNum, QStringLiteral("K1701"));
    QCOMPARE(changed.incomplete, expected);
    QCOMPARE(attempt(f.c(), f.entry({changed})), expected);
    // The live vouchers within the hospital's figures over every kind: of
    // the receipt, and of the receipt and each doctor it reports on it.
    const QString live = QStringLiteral(
        "FROM PFVoucherDetails x JOIN AP a ON a.Voucher = x.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 "
        "WHERE x.ReceiptNum = 'K1701' ");
    QCOMPARE(f.rows(QStringLiteral("SELECT SUM(x.Amount) AS P_m ") + live +
                    QStringLiteral("HAVING SUM(x.Amount) > (SELECT SUM(h.Amount) FROM BILLING.tbDoctorsFee h WHERE "
                                   "h.RefNum = 'K1701')")) +
                 f.rows(QStringLiteral("SELECT x.DoctorID, SUM(x.Amount) AS P_m ") + live +
                        QStringLiteral("GROUP BY x.DoctorID HAVING SUM(x.Amount) > (SELECT SUM(h.Amount) FROM "
                                       "BILLING.tbDoctorsFee h WHERE h.RefNum = 'K1701' AND h.DoctorID = x.DoctorID)")),
             QString());
  }

  // A paid receipt (OR-R1801, DR-0101, 4,000.00) the hospital no longer
  // reports: the retrieval of its day says so and the incomplete fees list
  // it on the voucher that paid it, with the amount and the account its
  // payment debited, which stand, while the voucher stands; a fee the
  // hospital only moved (another day, another kind) or reports again is not
  // told so. The new receipt is not matched to the old: it is listed to pay.
  void paidReceiptNoLongerReported_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("told");
    QTest::newRow("renumbered to a charge slip") << "renumber" << true;
    QTest::newRow("taken away") << "remove" << true;
    QTest::newRow("moved to another day") << "move" << false;
    QTest::newRow("charged to a company under its number") << "kind" << false;
    QTest::newRow("reported again after it was told") << "restore" << false;
  }
  void paidReceiptNoLongerReported() {
    QFETCH(QString, change);
    QFETCH(bool, told);
    FeesFixture f;
    const QDate day = feeDay(5);
    f.addHospitalFee(QStringLiteral("OR-R1801"), day, QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(4000)));
    fees::retrieveFeeDay(f.c(), day);
    QString paid;
    QCOMPARE(attempt(f.c(), f.entry({feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0001")), "OR-R1801")}), &paid),
             QString());
    const auto hospital = [&](const QString& sql) { f.c().Execute(sql); };
    if (change == QLatin1String("renumber") || change == QLatin1String("restore"))
      hospital(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET RefNum = 'CH-R1801', TransType = 'AR' WHERE RefNum = "
                              "'OR-R1801'"));
    else if (change == QLatin1String("remove"))
      hospital(QStringLiteral("DELETE FROM BILLING.tbDoctorsFee WHERE RefNum = 'OR-R1801'"));
    else if (change == QLatin1String("move"))
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransDate = ? WHERE RefNum = 'OR-R1801'"),
                    {feeDay(6)});
    else
      hospital(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransType = 'AR' WHERE RefNum = 'OR-R1801'"));
    QStringList notes;
    fees::retrieveFeeDay(f.c(), day, &notes);
    // The payment stays where it was booked, and the note says so.
    const QString debited = f.c()
                                .Scalar(QStringLiteral("SELECT DrCode FROM PFVoucherDetails WHERE ReceiptNum = "
                                                       "'OR-R1801' AND PFVoucher = ?"),
                                        {paid})
                                .toString()
                                .trimmed();
    QVERIFY(!debited.isEmpty());
    const QString note = QStringLiteral("Receipt OR-R1801 paid to DR-0101 on voucher %1 is no longer reported by the "
                                        "hospital: its 4,000.00 stays debited on account %2, where the payment put it.")
                             .arg(paid, debited);
    if (change == QLatin1String("restore")) {
      QCOMPARE(notes.filter(QStringLiteral("no longer reported")), QStringList{note});
      hospital(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET RefNum = 'OR-R1801', TransType = 'C' WHERE RefNum = "
                              "'CH-R1801'"));
      notes.clear();
      fees::retrieveFeeDay(f.c(), day, &notes);
    }
    QCOMPARE(notes.filter(QStringLiteral("no longer reported")), told ? QStringList{note} : QStringList{});
    QStringList listed;
    for (const fees::FeeLine& l : f.incomplete())
      if (l.receiptNum == QLatin1String("OR-R1801") && l.incomplete.contains(QLatin1String("no longer reported")))
        listed << QStringLiteral("%1 %2 %3 %4").arg(l.doctorID, l.amount.format(QStringLiteral("0.00")), l.pfVoucher,
                                                    l.incomplete);
    QCOMPARE(listed, told ? QStringList{QStringLiteral("DR-0101 4000.00 %1 %2").arg(paid, note)} : QStringList{});
    // The new number is the hospital's to pay: listed, not held.
    if (change == QLatin1String("renumber")) {
      QStringList payable;
      for (const fees::FeeLine& l : f.pendingOf(fees::CompanySource, QStringLiteral("D0001")))
        payable << l.receiptNum;
      QCOMPARE(payable.filter(QStringLiteral("R1801")), QStringList{QStringLiteral("CH-R1801")});
    }
  }

  // A paid receipt no longer reported whose payment the collections moved
  // back from the account it debited (2029) to the one they credit its fee
  // on (2021): the note names the account the books hold it on, and the
  // move.
  void paidReceiptNoLongerReportedWhereTheUploadMovedIt() {
    FeesFixture f;
    PaidReceiptMoved m(f, 4, 1);
    m.paidFromTheOldAccount();
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbDoctorsFee WHERE RefNum = 'OR-R1801'"));
    QStringList notes;
    fees::retrieveFeeDay(f.c(), m.day, &notes);
    QCOMPARE(notes.filter(QStringLiteral("no longer reported")),
             QStringList{QStringLiteral("Receipt OR-R1801 paid to DR-0101 on voucher %1 is no longer reported by the "
                                        "hospital: its 4,000.00 stays debited on account 2021, where the upload moved "
                                        "the payment from account 2029.")
                             .arg(m.voucher)});
  }

  // A receipt saved at once on a hand-entered voucher and, retrieved, on a
  // professional-fee voucher: the save started second waits for the first
  // (held open until it is seen waiting), then sees the receipt paid and is
  // refused, naming the first's voucher.
  void receiptOnBothKindsAtOnce_data() {
    QTest::addColumn<bool>("handFirst");
    QTest::newRow("hand-entered first") << true;
    QTest::newRow("retrieved first") << false;
  }
  void receiptOnBothKindsAtOnce() {
    QFETCH(bool, handFirst);
    FeesFixture f;
    if (!f.c().isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
    f.addHospitalFee(QStringLiteral("A1801"), feeDay(5), QStringLiteral("DR-0102"), QStringLiteral("C"),
                     db::Params::money(Currency(800)));
    fees::retrieveFeeDay(f.c(), feeDay(5));
    const auto pf = f.entry({feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0002")), "A1801")});
    fees::PFEntryVoucher pe;
    pe.reportDate = feeDay(14);
    pe.doctorID = QStringLiteral("DR-0102");
    pe.userCode = QStringLiteral("E0002");
    pe.accounts = fees::feeAccountsOf(f.c());
    pe.rows = {{QStringLiteral("A1801"), feeDay(5), QString(), QString(), QStringLiteral("HAND"), Currency(800), {}, {}}};
    const auto saveHand = [&](db::Connection& c, QString* saved) {
      return test::saveAnswer([&] { return fees::savePFEntryVoucher(c, pe); }, saved);
    };
    const auto saveRetrieved = [&](db::Connection& c, QString* saved) { return attempt(c, pf, saved); };
    auto first = f.db.openAnother();
    auto second = f.db.openAnother();
    QString firstVoucher, secondVoucher, answer;
    first->BeginTrans();
    QCOMPARE(handFirst ? saveHand(*first, &firstVoucher) : saveRetrieved(*first, &firstVoucher), QString());
    std::thread later([&] {
      answer = handFirst ? saveRetrieved(*second, &secondVoucher) : saveHand(*second, &secondVoucher);
    });
    const bool waited = test::waitUntilBlocked(f.db);
    first->CommitTrans();
    later.join();
    QVERIFY(waited);
    QCOMPARE(answer, QStringLiteral("Receipt A1801 of doctor DR-0102 is already on voucher %1.").arg(firstVoucher));
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher AND "
                                   "COALESCE(a.Cancelled, 0) = 0 WHERE d.ReceiptNum = 'A1801'")),
             QStringLiteral("1"));
  }

  // The payables voucher entry refuses a fee voucher.
  void otherEntriesRefuse() {
    FeesFixture f;
    const auto loaded = payables::loadVoucher(f.c(), kDemoPF);
    QVERIFY(loaded);
    const auto refusal = payables::editRefusal(loaded->state);
    QVERIFY(refusal);
    QCOMPARE(refusal->text, QStringLiteral("Voucher was used for Professional Fees."));
    QVERIFY(refusal->notice);
  }

  // A list loaded before the hospital moved OR-X1 to another day or removed
  // it: retrieved again, the day's next fee (another doctor's) takes the key
  // the list shows for OR-X1. Saving OR-X1 as listed is refused, writes
  // nothing, and leaves both fees pending; under its lock the assignment
  // refuses it too.
  void listedFeeGone_data() { test::movedOrRemovedRows(); }
  void listedFeeGone() {
    QFETCH(bool, moved);
    FeesFixture f;
    f.addHospitalFee(QStringLiteral("OR-X1"), feeDay(10), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(1000)));
    fees::retrieveFeeDay(f.c(), feeDay(10));
    const fees::FeeLine listed = feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0001")), "OR-X1");
    if (moved)
      f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET TransDate = ? WHERE RefNum = 'OR-X1'"), {feeDay(11)});
    else
      f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbDoctorsFee WHERE RefNum = 'OR-X1'"));
    f.addHospitalFee(QStringLiteral("OR-Y1"), feeDay(10), QStringLiteral("DR-0102"), QStringLiteral("C"),
                     db::Params::money(Currency(7777)));
    for (int d : {10, 11}) fees::retrieveFeeDay(f.c(), feeDay(d));
    f.pending(fees::CashSource);
    const db::Params key{listed.receiptDate, listed.seqNo};
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum FROM PFVoucherDetails WHERE ReceiptDate = ? AND SeqNo = ?"), key),
             QStringLiteral("OR-Y1"));
    const QString before = feeVoucherRows(f);
    const QString refusal =
        QStringLiteral("Transaction OR-X1 is no longer where the list shows it: load the pending fees again.");
    QCOMPARE(f.refusal(f.entry({listed})), refusal);
    QCOMPARE(feeVoucherRows(f), before);
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum FROM PFVoucherDetails WHERE ReceiptNum IN ('OR-X1', 'OR-Y1') "
                                   "AND COALESCE(PFVoucher, '') = '' ORDER BY ReceiptNum")),
             moved ? QStringLiteral("OR-X1\nOR-Y1") : QStringLiteral("OR-Y1"));
    try {
      db::Transaction t(f.c());
      f.c().Call(QStringLiteral("sp_Update_PFVoucherDetails_Ver2"),
                 {listed.receiptDate, listed.seqNo, kDemoPF, listed.drCode, QString(), 0, 0, 0, 0, 0, 0, 0,
                  listed.receiptNum, listed.doctorID, listed.transType});
      QFAIL("the assignment went through");
    } catch (const AppError& err) {
      QCOMPARE(err.description(), refusal);
    }
  }

  // A list loaded before the hospital changed a fee: retrieved and processed
  // again, the pending fee holds the new figures under the same key. Saving
  // it from the old list is refused for a changed amount, rate, handling,
  // house case or doctor's debit account (set again by the processing), and
  // writes nothing, the new debit account kept; a changed account number moves no money:
  // that save goes through and the fee keeps the number the processing set.
  // From the list loaded again the voucher, its journal and its fee row pay
  // the fee as it stands.
  void listedFeeChanged() {
    FeesFixture f;
    const struct {
      const char* receipt;
      const char* column;
      QVariant value;
    } cases[] = {
        {"OR-CA1", "Amount", db::Params::money(Currency(1500))},
        {"OR-CA2", "Amount", db::Params::money(Currency(600))},
        {"OR-CA3", "TaxRate", qint64(150000)},
        {"OR-CA4", "VatRate", qint64(0)},
        {"OR-CA5", "Handling", db::Params::money(Currency(25))},
        {"OR-CA6", "BankChargeRate", qint64(20000)},
        {"OR-CA7", "HouseCase", db::Params::money(Currency(100))},
        {"OR-CA9", "DrCode", QStringLiteral("2099")},  // the processing's: set on the pending fee
        {"OR-CA8", "AccountNum", QStringLiteral("AC-NEW")},  // last: it saves
    };
    const auto hospitals = [](const char* column) { return qstrcmp(column, "DrCode") != 0; };
    for (const auto& k : cases)
      f.addHospitalFee(QString::fromLatin1(k.receipt), feeDay(13), QStringLiteral("DR-0101"), QStringLiteral("C"),
                       db::Params::money(Currency(1000)), QStringLiteral("PATIENT"), qint64(100000), qint64(120000));
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto listed = f.pendingOf(fees::CashSource, QStringLiteral("D0001"));
    for (const auto& k : cases)
      if (hospitals(k.column))
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET %1 = ? WHERE RefNum = ?").arg(QLatin1String(k.column)),
                      {k.value, QString::fromLatin1(k.receipt)});
    fees::retrieveFeeDay(f.c(), feeDay(13));
    f.pending(fees::CashSource);
    for (const auto& k : cases)
      if (!hospitals(k.column))
        f.c().Execute(QStringLiteral("UPDATE PFVoucherDetails SET %1 = ? WHERE ReceiptNum = ?").arg(QLatin1String(k.column)),
                      {k.value, QString::fromLatin1(k.receipt)});
    const QString before = feeVoucherRows(f);
    for (const auto& k : cases) {
      const QString refused = qstrcmp(k.receipt, "OR-CA8") == 0
                                  ? QString()
                                  : QStringLiteral("The fee of %1 changed since the list was loaded: load the pending "
                                                   "fees again.")
                                        .arg(QLatin1String(k.receipt));
      QCOMPARE(f.refusal(f.entry({feeOf(listed, k.receipt)})) + u'|' + QLatin1String(k.column),
               refused + u'|' + QLatin1String(k.column));
      if (!refused.isEmpty()) QCOMPARE(feeVoucherRows(f), before);
    }
    QCOMPARE(f.rows(QStringLiteral("SELECT AccountNum FROM PFVoucherDetails WHERE ReceiptNum = 'OR-CA8'")),
             QStringLiteral("AC-NEW"));
    QCOMPARE(f.rows(QStringLiteral("SELECT DrCode FROM PFVoucherDetails WHERE ReceiptNum = 'OR-CA9'")),
             QStringLiteral("2099"));

    // Loaded again: 1,500.00 less 10 % on its VAT-exclusive 1,339.29.
    const auto saved = fees::savePFVoucher(f.c(), f.entry({feeOf(f.pending(fees::CashSource), "OR-CA1")}));
    QCOMPARE(journal(f, saved.voucher), QStringLiteral("1|2021||1500.00|0.00\n2|2034||0.00|133.93\n3|2020||0.00|1366.07"));
    QCOMPARE(f.rows(QStringLiteral("SELECT a.Amount AS A_m, d.Amount AS F_m, d.Tax AS T_m FROM AP a JOIN PFVoucherDetails d "
                                   "ON d.PFVoucher = a.Voucher WHERE a.Voucher = ?"),
                    {saved.voucher}),
             QStringLiteral("1366.07|1500.00|133.93"));
  }

  // The tax a saved voucher keeps of each fee, and credits to the tax account,
  // is its rate of its part before VAT, each through Round2 (0.0010 added):
  // fees with VAT and without, and one the hospital corrected after it was
  // first listed, taxed on its corrected amount.
  void feeTaxRounding() {
    FeesFixture f;
    const struct {
      const char* receipt;
      const char* amount;
      qint64 vatRate, taxRate;
      const char* correctedTo;  // "" when the hospital keeps it
      const char* tax;
      const char* vat;
    } cases[] = {
        {"OR-TX1", "7845.74", 0, 100000, "", "784.58", "0.00"},          // 784.5740
        {"OR-TX2", "7845.64", 0, 100000, "", "784.56", "0.00"},          // 784.5640
        {"OR-TX3", "1000.03", 0, 150000, "", "150.01", "0.00"},          // 150.0045
        {"OR-TX4", "1000.09", 120000, 100000, "", "89.30", "107.15"},    // 892.94, 89.2940
        {"OR-TX5", "1000.00", 120000, 100000, "1000.21", "89.31", "107.16"},  // 893.0446, 89.3050
    };
    QStringList expected;
    Currency total;
    for (const auto& k : cases) {
      f.addHospitalFee(QString::fromLatin1(k.receipt), feeDay(13), QStringLiteral("DR-0101"), QStringLiteral("C"),
                       db::Params::money(Currency::parse(QString::fromLatin1(k.amount))), QStringLiteral("PATIENT"),
                       k.taxRate, k.vatRate);
      expected << QStringLiteral("%1|%2|%3").arg(QLatin1String(k.receipt), QLatin1String(k.tax), QLatin1String(k.vat));
      total += Currency::parse(QString::fromLatin1(k.tax));
    }
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto first = f.pendingOf(fees::CashSource, QStringLiteral("D0001"));
    QCOMPARE(feeOf(first, "OR-TX5").d.tax, Currency::parse(QStringLiteral("89.29")));
    for (const auto& k : cases)
      if (*k.correctedTo)
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = ?"),
                      {db::Params::money(Currency::parse(QString::fromLatin1(k.correctedTo))), QString::fromLatin1(k.receipt)});
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto listed = f.pendingOf(fees::CashSource, QStringLiteral("D0001"));
    QList<fees::FeeLine> ticked;
    for (const auto& k : cases) ticked << feeOf(listed, k.receipt);
    const auto saved = fees::savePFVoucher(f.c(), f.entry(ticked));
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum, Tax AS T_m, VAT AS V_m FROM PFVoucherDetails WHERE PFVoucher = ? "
                                   "ORDER BY ReceiptNum"),
                    {saved.voucher}),
             expected.join(u'\n'));
    QCOMPARE(f.rows(QStringLiteral("SELECT Credit AS C_m FROM APDT WHERE Voucher = ? AND Code = '2034'"), {saved.voucher}),
             total.format(QStringLiteral("0.00")));
  }

  // The assignment procedures of both kinds of fee refuse an amount they
  // cannot take, naming it as sent (the largest whole number, 1e300, NaN,
  // text), an amount they need given as Null or empty as missing, and the
  // professional fee's listed amount past the money limit as such; each
  // call writes nothing.
  void moneyArgumentsRefused() {
    FeesFixture f;
    f.addHospitalFee(QStringLiteral("OR-M1"), feeDay(13), QStringLiteral("DR-0101"), QStringLiteral("C"),
                     db::Params::money(Currency(1000)));
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const fees::FeeLine pf = feeOf(f.pendingOf(fees::CashSource, QStringLiteral("D0001")), "OR-M1");
    const auto percent = [](qint64 millionths) { return Currency::fromRaw(millionths).format(QStringLiteral("0.0000")); };
    const QVariantList pfCall{pf.receiptDate, pf.seqNo, kDemoPF, pf.drCode, pf.accountNum, percent(pf.vatRate),
                              percent(pf.taxRate), QVariant::fromValue(pf.d.tax), QVariant::fromValue(pf.d.handling),
                              QVariant::fromValue(pf.d.bankCharge), QVariant::fromValue(pf.d.vat),
                              QVariant::fromValue(pf.houseCase), pf.receiptNum, pf.doctorID, pf.transType,
                              QVariant::fromValue(pf.amount), percent(pf.bankChargeRate), pf.handling ? 1 : 0};
    fees::markReadersFees(f.c());
    const auto rf = f.c().OpenRecordset(QStringLiteral("SELECT SeqNo, IDNum, ItemID, ReaderID, ReadersFee FROM "
                                                       "tbDailyReadersFee WHERE RefNum = 'RF-7001'"));
    const Currency rfFee = Currency::fromVariant(rf.Value(4), true);
    const QVariantList rfCall{rf.Value(0), QStringLiteral("2026030099"), rf.Value(1), rf.Value(2), rf.Value(3),
                              QStringLiteral("RF-7001"), QVariant::fromValue(rfFee),
                              QVariant::fromValue(database::readersFeeTax(rfFee, Currency(10).raw()))};
    const QVariant largest = std::numeric_limits<qint64>::max();
    const QVariant huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    const QString limit =
        QStringLiteral("The fee of OR-M1: 1,000,000,000,000.00 is more than the largest amount the program takes "
                       "(999,999,999,999.99).");
    const struct {
      const char* procedure;
      int arg;
      QVariant value;
      QString refusal;
    } cases[] = {
        {"sp_Update_PFVoucherDetails_Ver2", 7, largest, "«9223372036854775807» is not an amount."},
        {"sp_Update_PFVoucherDetails_Ver2", 7, huge, "«1e+300» is not an amount."},
        {"sp_Update_PFVoucherDetails_Ver2", 7, nan, "«nan» is not an amount."},
        {"sp_Update_PFVoucherDetails_Ver2", 11, QStringLiteral("ten"), "«ten» is not an amount."},
        {"sp_Update_PFVoucherDetails_Ver2", 15, QVariant(), "The fee of OR-M1 is missing."},
        {"sp_Update_PFVoucherDetails_Ver2", 15, QStringLiteral(" "), "The fee of OR-M1 is missing."},
        {"sp_Update_PFVoucherDetails_Ver2", 15, QStringLiteral("1,000,000,000,000.00"), limit},
        {"sp_Update_PFVoucherDetails_Ver2", 15, largest, "«9223372036854775807» is not an amount."},
        {"sp_Update_RFVoucherDetails", 6, largest, "«9223372036854775807» is not an amount."},
        {"sp_Update_RFVoucherDetails", 6, huge, "«1e+300» is not an amount."},
        {"sp_Update_RFVoucherDetails", 6, nan, "«nan» is not an amount."},
        {"sp_Update_RFVoucherDetails", 6, QStringLiteral("350.OO"), "«350.OO» is not an amount."},
        {"sp_Update_RFVoucherDetails", 6, QVariant(), "The fee of RF-7001 is missing."},
        {"sp_Update_RFVoucherDetails", 7, QString(), "The tax of RF-7001 is missing."},
        {"sp_Update_RFVoucherDetails", 6, QStringLiteral("1,000,000,000,000.00"),
         "The fee of RF-7001: 1,000,000,000,000.00 is more than the largest amount the program takes (999,999,999,999.99)."},
        {"sp_Update_RFVoucherDetails", 7, QStringLiteral("1,000,000,000,000.00"),
         "The tax of RF-7001: 1,000,000,000,000.00 is more than the largest amount the program takes (999,999,999,999.99)."},
    };
    const auto written = [&] {
      return feeVoucherRows(f) + u'\n' +
             f.rows(QStringLiteral("SELECT SeqNo, COALESCE(Voucher, ''), Tax AS T_m FROM tbDailyReadersFee ORDER BY SeqNo"));
    };
    const QString before = written();
    for (const auto& k : cases) {
      const bool pfCase = qstrcmp(k.procedure, "sp_Update_PFVoucherDetails_Ver2") == 0;
      QVariantList args = pfCase ? pfCall : rfCall;
      args[k.arg] = k.value;
      QString refusal;
      try {
        f.c().Call(QString::fromLatin1(k.procedure), args);
      } catch (const AppError& err) {
        refusal = err.description();
      }
      QCOMPARE(refusal + u'|' + QString::number(k.arg), k.refusal + u'|' + QString::number(k.arg));
    }
    QCOMPARE(written(), before);
    // The calls as sent go through.
    f.c().Call(QStringLiteral("sp_Update_PFVoucherDetails_Ver2"), pfCall);
    QCOMPARE(f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucherDetails WHERE ReceiptNum = 'OR-M1'")), kDemoPF);
  }

  // Two clerks re-save their vouchers at once, crosswise: A takes its first
  // fee off V1 and adds G, which is on B's V2; B takes its first fee off V2.
  // Every round G stays on exactly one live voucher, and each clerk reads
  // the save's success or a plain refusal.
  void crosswiseResaves() {
    FeesFixture f;
    const int rounds = f.c().isPostgres() ? 20 : 3;
    for (int i = 0; i < rounds; ++i)
      for (const char* p : {"A", "B", "G", "H"})
        f.addHospitalFee(QStringLiteral("OR-%1%2").arg(QLatin1String(p)).arg(i, 2, 10, QLatin1Char('0')), feeDay(10),
                         QStringLiteral("DR-0101"), QStringLiteral("C"), db::Params::money(Currency(100 + i)));
    fees::retrieveFeeDay(f.c(), feeDay(10));
    const auto pending = f.pendingOf(fees::CashSource, QStringLiteral("D0001"));
    auto other = f.db.openAnother();
    const auto resave = [&](const QString& voucher) {
      auto e = fees::loadPFVoucher(f.c(), voucher, false, {true, true})->entry;
      e.accounts = fees::feeAccountsOf(f.c());
      e.ticked.removeFirst();
      return e;
    };
    for (int i = 0; i < rounds; ++i) {
      const auto fee = [&](const char* p) {
        return feeOf(pending, qPrintable(QStringLiteral("OR-%1%2").arg(QLatin1String(p)).arg(i, 2, 10, QLatin1Char('0'))));
      };
      const QString v1 = fees::savePFVoucher(f.c(), f.entry({fee("A"), fee("H")})).voucher;
      const QString v2 = fees::savePFVoucher(f.c(), f.entry({fee("B"), fee("G")})).voucher;
      auto a = resave(v1), b = resave(v2);
      a.ticked << fee("G");
      const auto [ra, rb] = test::atOnce([&] { return attempt(*other, a); }, [&] { return attempt(f.c(), b); });
      const QStringList plain{QString(), fees::kFeeSaveConflict,
                              QStringLiteral("Transaction %1 is already on voucher %2.").arg(fee("G").receiptNum, v2)};
      QVERIFY2(plain.contains(ra) && plain.contains(rb), qPrintable(QStringLiteral("round %1: %2 / %3").arg(i).arg(ra, rb)));
      QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher "
                                     "AND COALESCE(a.Cancelled, 0) = 0 WHERE d.ReceiptNum = ?"),
                      {fee("G").receiptNum}),
               QStringLiteral("1"));
    }
  }

  // A fee save that the server breaks off for a deadlock runs once more from
  // its start. Another connection holds the fee row the save needs, then,
  // once the save waits for it, asks for a row the save holds by then (the
  // payee's for a new voucher, the voucher's for one saved again), and the
  // server breaks the save off. Twice: the clerk is told to save again and
  // nothing is written. Once: the second run saves, with its journal.
  void deadlockedSaves() {
    FeesFixture f;
    if (!f.c().isPostgres()) QSKIP("PostgreSQL only: SQLite's write transaction runs alone");
    fees::retrieveFeeDay(f.c(), feeDay(13));
    fees::markReadersFees(f.c());
    const auto pending = f.pending(fees::CashSource);

    auto resavePF = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true})->entry;
    resavePF.accounts = fees::feeAccountsOf(f.c());
    fees::PFEntryVoucher handEntered;
    handEntered.reportDate = feeDay(14);
    handEntered.doctorID = QStringLiteral("DR-0101");
    handEntered.userCode = QStringLiteral("E0002");
    handEntered.accounts = fees::feeAccountsOf(f.c());
    handEntered.rows = {{QStringLiteral("OR-H1"), feeDay(10), QString(), QStringLiteral("IP-1"), QStringLiteral("PATIENT"),
                         Currency(1000), Currency(), Currency(100)}};
    const QString pe = fees::savePFEntryVoucher(f.c(), handEntered).voucher;
    auto resavePE = *fees::loadPFEntryVoucher(f.c(), pe);
    resavePE.accounts = handEntered.accounts;
    resavePE.userCode = handEntered.userCode;
    fees::ReadersFeeEntry readers;
    readers.reportDate = feeDay(14);
    readers.userCode = QStringLiteral("E0002");
    readers.payableAccount = QStringLiteral("2022");
    readers.taxAccount = resavePF.accounts.tax;
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(f.c()))
      if (l.refNum == QLatin1String("RF-7001")) readers.checked << l;
    QCOMPARE(readers.checked.size(), 1);
    const auto newPF = f.entry({feeOf(pending, "OR-50201")});
    const QString payeeOfDR0101 = QStringLiteral("(SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = 'DR-0101')");

    const struct {
      const char* name;
      std::function<payables::SavedVoucher(db::Connection&)> save;
      QString feeRow, heldRow;
      QString debits;  // the journal's, once saved
    } cases[] = {
        {"professional fees, new voucher",
         [&](db::Connection& c) { return fees::savePFVoucher(c, newPF); },
         QStringLiteral("SELECT 1 FROM PFVoucherDetails WHERE ReceiptNum = 'OR-50201' FOR UPDATE"),
         QStringLiteral("SELECT 1 FROM VEND WHERE VendorID = 'D0003' FOR UPDATE"), QStringLiteral("2500.00")},
        {"professional fees, saved again", [&](db::Connection& c) { return fees::savePFVoucher(c, resavePF); },
         QStringLiteral("SELECT 1 FROM PFVoucherDetails WHERE ReceiptNum = 'OR-50101' FOR UPDATE"),
         QStringLiteral("SELECT 1 FROM AP WHERE Voucher = '%1' FOR UPDATE").arg(kDemoPF), QStringLiteral("4700.00")},
        {"hand-entered, saved again", [&](db::Connection& c) { return fees::savePFEntryVoucher(c, resavePE); },
         QStringLiteral("SELECT 1 FROM PFVoucherDetails WHERE PFVoucher = '%1' FOR UPDATE").arg(pe),
         QStringLiteral("SELECT 1 FROM AP WHERE Voucher = '%1' FOR UPDATE").arg(pe), QStringLiteral("1000.00")},
        {"readers' fees, new voucher", [&](db::Connection& c) { return fees::saveReadersFeeVoucher(c, readers); },
         QStringLiteral("SELECT 1 FROM tbDailyReadersFee WHERE RefNum = 'RF-7001' FOR UPDATE"),
         QStringLiteral("SELECT 1 FROM VEND WHERE VendorID = %1 FOR UPDATE").arg(payeeOfDR0101),
         QStringLiteral("350.00")},
    };

    auto clerk = f.db.openAnother();
    auto holder = f.db.openAnother();
    auto watcher = f.db.openAnother();
    // The server looks for a deadlock once a wait is this old, in the
    // waiting session: the clerk's, which waits first, so that the save is
    // the one broken off. Only a superuser may shorten it; the default
    // (a second) works too, more slowly.
    try {
      clerk->Execute(QStringLiteral("SET deadlock_timeout = '300ms'"));
    } catch (const AppError&) {
    }
    const auto everyRow = [&] {
      return feeVoucherRows(f) + u'\n' +
             f.rows(QStringLiteral("SELECT SeqNo, COALESCE(Voucher, ''), Tax AS T_m FROM tbDailyReadersFee ORDER BY SeqNo"));
    };
    // One round: the holder takes the fee row, the clerk saves, and each time
    // the save waits for the fee row the holder asks for the held row. The
    // holder is granted it once the server has broken the save off, and gives
    // it back at once, keeping the fee row until the round ends. Answers the
    // save's refusal ("" when it saved), its voucher in `saved`.
    const auto round = [&](const auto& k, int deadlocks, QString* saved) {
      holder->BeginTrans();
      holder->Execute(k.feeRow);
      // The holder's transaction, which a save waiting for the fee row waits for.
      const QString xid = holder->Scalar(QStringLiteral(
          "SELECT CAST(transactionid AS text) FROM pg_locks WHERE pid = pg_backend_pid() AND "
          "locktype = 'transactionid' AND granted")).toString();
      QString answer;
      std::atomic<bool> done{false};
      std::thread save([&] {
        answer = test::saveAnswer([&] { return k.save(*clerk); }, saved);
        done = true;
      });
      QString failed;
      try {
        for (int i = 0; i < deadlocks; ++i) {
          QElapsedTimer clock;
          clock.start();
          while (!done && watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND "
                                                         "locktype = 'transactionid' AND "
                                                         "CAST(transactionid AS text) = ?"),
                                          {xid})
                                  .toInt() == 0) {
            if (clock.elapsed() > 20000) throw AppError(0, QString(), QStringLiteral("the save never waited"));
            QThread::msleep(2);
          }
          if (done) break;
          holder->Execute(QStringLiteral("SAVEPOINT asked"));
          holder->Execute(k.heldRow);
          holder->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT asked"));
        }
      } catch (const AppError& err) {
        failed = err.description();
      }
      holder->RollbackTrans();
      save.join();
      return failed.isEmpty() ? answer : QStringLiteral("holder: ") + failed;
    };
    for (const auto& k : cases) {
      const QString name = QLatin1String(k.name);
      const QString before = everyRow();
      QString saved;
      QCOMPARE(round(k, 2, &saved) + u'|' + name, fees::kFeeSaveConflict + u'|' + name);
      QCOMPARE(everyRow(), before);
      // Once. Between the server breaking the first run off and the holder
      // taking the row it asked for, the second run may take that row first
      // and be broken off too: nothing is written then, and the round is run
      // again.
      QString answer = round(k, 1, &saved);
      for (int again = 0; answer == fees::kFeeSaveConflict && again < 5; ++again) {
        QCOMPARE(everyRow(), before);
        answer = round(k, 1, &saved);
      }
      QCOMPARE(answer + u'|' + name, QStringLiteral("|") + name);
      QCOMPARE(f.rows(QStringLiteral("SELECT SUM(Debit) AS D_m, SUM(Credit) AS C_m FROM APDT WHERE Voucher = ?"),
                      {saved}) + u'|' + name,
               k.debits + u'|' + k.debits + u'|' + name);
    }
  }

  // Two clerks: one fee ticked on two vouchers, the second refused; two new
  // saves never share a number; a voucher saved meanwhile is refused.
  void twoClerks() {
    FeesFixture f;
    fees::retrieveFeeDay(f.c(), feeDay(13));
    const auto pending = f.pending(fees::CashSource);
    auto other = f.db.openAnother();
    const auto first = fees::savePFVoucher(f.c(), f.entry({feeOf(pending, "OR-50201")}));
    QCOMPARE(f.refusal(f.entry({feeOf(pending, "OR-50201"), feeOf(pending, "OR-50202")}), other.get()),
             QStringLiteral("Transaction OR-50201 is already on voucher %1.").arg(first.voucher));
    // Two new saves at once, each on its own connection and thread.
    QString a, b;
    const auto entryA = f.entry({feeOf(pending, "OR-50202")}), entryB = f.entry({feeOf(pending, "OR-50203")});
    std::thread t([&] { a = fees::savePFVoucher(*other, entryA).voucher; });
    b = fees::savePFVoucher(f.c(), entryB).voucher;
    t.join();
    QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
    // A voucher another clerk saved since it was called up.
    auto loaded = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true});
    auto e = loaded->entry;
    e.accounts = fees::feeAccountsOf(f.c());
    fees::savePFVoucher(*other, e);
    QCOMPARE(f.refusal(e),
             QStringLiteral("This voucher was changed by another user. Load it again to see the changes."));
  }

  // Two clerks at once, each on its own connection and thread: one saves
  // the demo's voucher again with a pending fee ticked, the other a new
  // voucher with the same fee. Every round exactly one of them takes it; the
  // other is told where it went, and every voucher's debits are its fees'.
  void oneFeeTwoClerks() {
    FeesFixture f;
    const int rounds = f.c().isPostgres() ? 40 : 5;
    for (int i = 0; i < rounds; ++i)
      f.addHospitalFee(QStringLiteral("OR-9%1").arg(i, 3, 10, QLatin1Char('0')), feeDay(14), QStringLiteral("DR-0101"),
                       QStringLiteral("C"), db::Params::money(Currency(100 + i)));
    fees::retrieveFeeDay(f.c(), feeDay(14));
    QList<fees::FeeLine> race;
    for (const fees::FeeLine& l : f.pendingOf(fees::CashSource, QStringLiteral("D0001")))
      if (l.receiptNum.startsWith(QLatin1String("OR-9"))) race << l;
    QCOMPARE(race.size(), rounds);
    auto other = f.db.openAnother();
    for (const fees::FeeLine& fee : race) {
      auto resave = fees::loadPFVoucher(f.c(), kDemoPF, false, {true, true})->entry;
      resave.accounts = fees::feeAccountsOf(f.c());
      resave.ticked << fee;
      const auto fresh = f.entry({fee});
      QString saved;
      const auto [a, b] = test::atOnce([&] { return attempt(*other, resave); },
                                       [&] { return attempt(f.c(), fresh, &saved); });
      const QString winner = a.isEmpty() ? kDemoPF : saved;
      QVERIFY2(a.isEmpty() != b.isEmpty(), qPrintable(a + u'/' + b));
      QCOMPARE(a.isEmpty() ? b : a, QStringLiteral("Transaction %1 is already on voucher %2.").arg(fee.receiptNum, winner));
      QCOMPARE(f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucherDetails WHERE ReceiptNum = ?"), {fee.receiptNum}),
               winner);
    }
    QCOMPARE(f.rows(QStringLiteral("SELECT v.PFVoucher FROM PFVoucher v WHERE v.VoucherType = 'PF' AND "
                                   "(SELECT SUM(d.Debit) FROM APDT d WHERE d.Voucher = v.PFVoucher) <> "
                                   "(SELECT SUM(x.Amount) FROM PFVoucherDetails x WHERE x.PFVoucher = v.PFVoucher)")),
             QString());
  }
};

ORV_TEST_CLASS(TestPFVoucherSave)
#include "tst_pfVoucherSave.moc"
