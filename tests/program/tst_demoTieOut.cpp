#include <QtTest>

#include "BooksTieOut.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/clsBankRecon.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/checks/CheckAdjust.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/fees/ReadersFeeSave.h"
#include "payables/VoucherSave.h"
#include "payables/processing/CreditMemoSave.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

// Every subsystem's registration function, as main() declares them: the
// demo holds the documents the subsystems write through their own saves.
#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;

namespace {

const QString kAdmin = QStringLiteral("E0001");

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
QString latin1(const char* s) { return QString::fromLatin1(s); }
QVariant m(const char* amount) { return db::Params::money(Currency::parse(latin1(amount))); }

// The books at two month-ends an accountant works. The demo built on the
// 15th, then, on the 2nd of the next month, February and that month closed
// in every book as the README closes them, each bank's reconciliation
// saved, and the month prepared. Then a month of our own, after it: an AP
// voucher with two VAT invoices and withholding, part paid by a check and
// by a debit memo with withholding, a voucher on the non-trade account and
// one on the trade account both paid by one check voucher, a payment on
// account, a credit memo, an old voucher left unpaid, an expense check
// voucher with VAT and withholding, and a cancelled check voucher; then,
// through the saves the windows call, a credit memo against a non-trade
// voucher, a supplier invoice and a return with discounts, a payment on
// account applied to a later voucher (its rest kept as the payee's credit),
// a payment applied to a voucher of the next month, and a check voided with
// part of it on account; and a payee's credit kept on the non-trade
// account. Closed in every book and reconciled too.
struct ClosedBooks {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  // The demo's month (0) and ours (1): their first and last days.
  QDate first[2], last[2];
  // The days of our month the aging is read on, and what it held on each
  // account before the payment on account was applied.
  QList<int> agingDays;
  QMap<QString, Currency> agingBeforeApplication;  // "day account" -> total
  QString memo, supplierVoucher;

  ClosedBooks() {
    const QDate built = test::TestDatabase::demoDate();
    first[0] = QDate(built.year(), built.month(), 1);
    first[1] = first[0].addMonths(1);
    for (int i : {0, 1}) last[i] = first[i].addMonths(1).addDays(-1);
    runtime::setToday(last[0].addDays(2));
    db::setDBConnection(&c);
    app::UserCode = kAdmin;
    app::Parameters().LoadParameters();
    app::ResetGlobalVariables();
    close(first[0].addMonths(-1));
    close(first[0]);
    c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{period(0), period(0)});
    c.Call(QStringLiteral("sp_PrepareFinance"), {period(0)});
    runtime::setToday(last[1].addDays(2));
    // The fees first: the payables month takes its aging of the days before
    // its late application once every document of those days is on file.
    addOurFees();
    addOurMonth();
    close(first[1]);
  }
  ~ClosedBooks() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }

  QString period(int i) const { return dates::period(first[i]); }

  // Closes the month in every book, then saves each bank's reconciliation.
  void close(const QDate& month) { test::tieout::closeEveryBook(c, dates::period(month), kAdmin); }

  // A journal line: "code:debit:credit".
  void line(const char* table, const char* key, const QString& doc, int seq, const char* text) {
    const QStringList f = latin1(text).split(u':');
    c.Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Dept, Description, Debit, Credit) VALUES (?, ?, ?, '', '', ?, ?)")
                  .arg(latin1(table), latin1(key)),
              db::Params{doc, seq, f[0], db::Params::money(Currency::parse(f[1])),
                         db::Params::money(Currency::parse(f[2]))});
  }
  void voucher(const char* no, const char* vendor, int day, int dueDays, const char* account, const char* amount,
               const QStringList& journal) {
    const QDate date = first[1].addDays(day - 1);
    const QString voucherPeriod = dates::period(date);
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, DueDate, Amount, Particular, Period,"
                             " Trade, Acct, ApprovedDate) VALUES (?, ?, (SELECT Company FROM VEND WHERE VendorID = ?),"
                             " ?, ?, ?, ?, ?, ?, ?, ?)"),
              db::Params{latin1(no), latin1(vendor), latin1(vendor), date, date.addDays(dueDays), m(amount),
                         QStringLiteral("Voucher ") + latin1(no), voucherPeriod,
                         latin1(account) == QLatin1String("2010") ? 1 : 0, latin1(account), date});
    int seq = 0;
    for (const QString& l : journal) line("APDT", "Voucher", latin1(no), ++seq, qPrintable(l));
  }
  void invoice(const char* voucher, int seq, const char* amount, const char* vat, const char* withheld = nullptr) {
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Source, SeqNo, VendorID, Invoice, InvDate, Amount, AmountVAT,"
                             " Period) SELECT Voucher, 'AP', ?, VendorID, ?, VoucherDate, ?, ?, Period FROM AP WHERE Voucher = ?"),
              db::Params{seq, QStringLiteral("SI-%1-%2").arg(latin1(voucher)).arg(seq), m(amount), m(vat), latin1(voucher)});
    if (!withheld) return;
    c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES (?, ?, 'WC158', ?,"
                             " 10000, ?)"),
              db::Params{latin1(voucher), seq, m(amount), m(withheld)});
  }
  // A check voucher (with a check of its amount on the first bank) or a
  // debit memo (no check); the vouchers it pays "voucher:account:amount".
  void disbursement(const char* no, const char* vendor, int day, const char* amount, const QStringList& journal,
                    const QStringList& pays = {}, bool cancelled = false) {
    const QDate date = first[1].addDays(day - 1);
    const bool check = !Currency::parse(latin1(amount)).isZero();
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Particular, Period, Cancelled, BankID)"
                             " VALUES (?, ?, ?, ?, (SELECT Company FROM VEND WHERE VendorID = ?), ?, ?, ?, ?)"),
              db::Params{latin1(no), date, m(amount), latin1(vendor), latin1(vendor), QStringLiteral("Paid ") + latin1(no),
                         period(1), cancelled ? 1 : 0, check ? QVariant(1) : QVariant()});
    int seq = 0;
    for (const QString& l : journal) line("CDBDT", "CVNo", latin1(no), ++seq, qPrintable(l));
    seq = 0;
    for (const QString& link : pays) {
      const QStringList f = link.split(u':');
      c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) VALUES (?, 'CD', ?, ?, ?, ?)"),
                db::Params{latin1(no), f[0], db::Params::money(Currency::parse(f[2])), f[1], ++seq});
    }
    if (check)
      c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, Cancelled)"
                               " SELECT CVNo, (SELECT Acct FROM BANK WHERE BankID = 1), ?, CVDate, Payee, CVAmt, 1, Period,"
                               " Cancelled FROM CDB WHERE CVNo = ?"),
                db::Params{QStringLiteral("99%1").arg(day, 4, 10, QChar(u'0')), latin1(no)});
  }
  void addOurMonth() {
    voucher("TV0001", "S0001", 2, 28, "2010", "16650",
            {"1050:15000:0", "1060:1800:0", "2031:0:150", "2010:0:16650"});
    invoice("TV0001", 1, "11200", "1200", "100");
    invoice("TV0001", 2, "5600", "600", "50");
    voucher("TV0002", "S0002", 3, -50, "2020", "1500", {"1054:1500:0", "2020:0:1500"});
    voucher("TV0003", "S0002", 4, 30, "2010", "4000", {"1051:4000:0", "2010:0:4000"});
    voucher("TV0004", "S0005", 5, -120, "2010", "2240", {"1054:2000:0", "1060:240:0", "2010:0:2240"});
    invoice("TV0004", 1, "2240", "240");
    voucher("CMT00001", "S0001", 6, 0, "2010", "-1120", {"2010:1120:0", "1050:0:1000", "1060:0:120"});
    disbursement("TC0001", "S0001", 10, "6000", {"2010:6000:0", "1021:0:6000"}, {"TV0001:2010:6000"});
    disbursement("TC0002", "S0002", 11, "2500", {"2010:2500:0", "1021:0:2500"});
    disbursement("TC0003", "S0002", 12, "5500", {"2010:4000:0", "2020:1500:0", "1021:0:5500"},
                 {"TV0003:2010:4000", "TV0002:2020:1500"});
    disbursement("TC0004", "S0005", 13, "11100", {"1054:10000:0", "1060:1200:0", "2031:0:100", "1021:0:11100"});
    c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT)"
                             " VALUES ('TC0004', 1, ?, 10000, ?, 'S0005', 'WC158', 120000, ?)"),
              db::Params{m("11200"), m("100"), m("1200")});
    disbursement("DMT0001", "S0001", 15, "0", {"2010:1000:0", "2031:0:10", "1050:0:990"}, {"TV0001:2010:1000"});
    c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT)"
                             " VALUES ('DMT0001', 1, ?, 10000, ?, 'S0001', '', 0, 0)"),
              db::Params{m("1000"), m("10")});
    disbursement("TC0005", "S0001", 16, "700", {"2010:700:0", "1021:0:700"}, {"TV0001:2010:700"}, true);
    // A payee's credit kept as a voucher of its own on the non-trade account.
    disbursement("TC0006", "S0002", 14, "800", {"2020:800:0", "1021:0:800"}, {"CVTC0006:2020:800"});
    c.Execute(QStringLiteral("INSERT INTO Vouchers (Voucher, Source, DocNum, VendorID, VoucherDate)"
                             " VALUES ('CVTC0006', 'CD', 'TC0006', 'S0002', ?)"),
              db::Params{first[1].addDays(13)});
    // A check of 3,000.00 paying 1,000.00 of TV0001, the rest on account,
    // voided on the 25th; a payment of 1,500.00 on the 20th.
    disbursement("TC0007", "S0001", 17, "3000", {"2010:3000:0", "1021:0:3000"}, {"TV0001:2010:1000"});
    disbursement("TC0008", "S0005", 20, "1500", {"2010:1500:0", "1021:0:1500"});
    // A non-trade voucher the memo reduces, a trade voucher the payment on
    // account of the 11th pays, and one of the next month.
    voucher("TV0006", "S0002", 7, 30, "2020", "2480", {"1054:2480:0", "2020:0:2480"});
    voucher("TV0007", "S0002", 12, 30, "2010", "3000", {"1051:3000:0", "2010:0:3000"});
    voucher("TV0008", "S0005", last[1].day() + 3, 30, "2010", "1500", {"1051:1500:0", "2010:0:1500"});
    database::refreshCDOpenAmounts(c, {"TC0001", "TC0002", "TC0003", "TC0004", "DMT0001", "TC0005", "TC0006",
                                       "TC0007", "TC0008"});
    step("the credit memo", [&] { saveMemo(); });
    step("the supplier voucher", [&] { saveSupplierVoucher(); });

    // The aging before the payment of the 11th is applied to the voucher of
    // the 12th, then the application, with the rest kept as a credit.
    agingDays = {8, 11, 12, 24, 25, last[1].day()};
    for (int day : {11, 12})
      for (const char* account : {"2010", "2020"})
        agingBeforeApplication[QStringLiteral("%1 %2").arg(day).arg(latin1(account))] =
            agingTotal(first[1].addDays(day - 1), latin1(account));
    step("the application", [&] {
      relink("TC0002", {{QStringLiteral("TV0007"), Currency(2000), QStringLiteral("2010")}});
      relink("TC0008", {{QStringLiteral("TV0008"), Currency(1500), QStringLiteral("2010")}});
    });
    step("the void", [&] {
      disbursements::VoidEntry v;
      v.checkID = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = 'TC0007'")).toLongLong();
      v.date = first[1].addDays(24);
      v.particular = QStringLiteral("Check voided");
      v.userCode = kAdmin;
      disbursements::voidCheck(c, v);
    });
  }
  // A save the fixture cannot do without: its refusal ends the test.
  template <class F>
  static void step(const char* what, F save) {
    QString refusal;
    try {
      save();
      return;
    } catch (const payables::VoucherRefusal& r) {
      refusal = r.text;
    } catch (const disbursements::CheckVoucherRefusal& r) {
      refusal = r.text;
    } catch (const disbursements::CheckAdjustRefusal& r) {
      refusal = r.text;
    } catch (const AppError& e) {
      refusal = e.description();
    }
    qFatal("%s refused: %s", what, qPrintable(refusal));
  }
  // The header a window fills: the payee's code and name, the day of our
  // month (due that day), the particulars and the clerk.
  template <class Entry>
  void fillHeader(Entry& e, const char* vendor, int day, const char* particular) {
    e.voucherDate = e.dueDate = first[1].addDays(day - 1);
    e.vendorID = latin1(vendor);
    e.payee = c.Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), {e.vendorID}).toString();
    e.particular = latin1(particular);
    e.userCode = kAdmin;
  }
  // A credit memo of 1,120.00 on the non-trade account against TV0006.
  void saveMemo() {
    processing::CreditMemoEntry e;
    fillHeader(e, "S0002", 8, "Short delivery on TV0006");
    e.reference = QStringLiteral("TV0006");
    e.amount = Currency::parse(QStringLiteral("1120"));
    e.lines = {{QStringLiteral("2020"), QString(), QString(), e.amount, Currency(), 1},
               {QStringLiteral("1054"), QString(), QString(), Currency(), Currency(1000), 2},
               {QStringLiteral("1060"), QString(), QString(), Currency(), Currency(120), 3}};
    memo = processing::saveCreditMemo(c, e);
  }
  // A supplier voucher: an invoice of 11,200.00 less 560.00 and a return of
  // -1,344.00 less -67.20, VAT 12 % and 1 % withheld on what is left.
  void saveSupplierVoucher() {
    payables::VoucherEntry e;
    fillHeader(e, "S0001", 9, "Discounted delivery");
    e.amount = Currency::parse(QStringLiteral("9279.60"));
    e.fromRR = true;
    const auto money = [](const char* a) { return Currency::parse(latin1(a)); };
    e.lines = {{QStringLiteral("1050"), QString(), QString(), money("8360"), Currency(), 1},
               {QStringLiteral("1060"), QString(), QString(), money("1003.20"), Currency(), 2},
               {QStringLiteral("2031"), QString(), QString(), Currency(), money("83.60"), 3},
               {QStringLiteral("2010"), QString(), QString(), Currency(), money("9279.60"), 4}};
    const auto line = [&](qint16 seq, const char* invoice, const char* amount, const char* discount, const char* vat,
                          const char* withheld) {
      payables::VoucherInvoiceLine l;
      l.seqNo = seq;
      l.invoice = latin1(invoice);
      l.invDate = e.voucherDate;
      l.taxCode = QStringLiteral("WC158");
      l.amount = money(amount);
      l.amountDiscount = money(discount);
      l.amountVAT = money(vat);
      l.vatRate = Currency(12);
      l.taxRate = Currency(1);
      l.withheld = money(withheld);
      l.sourceType = QStringLiteral("IN");
      return l;
    };
    e.invoices = {line(1, "SI-7001", "11200", "560", "1140", "95"),
                  line(2, "RT-7001", "-1344", "-67.20", "-136.80", "-11.40")};
    supplierVoucher = payables::saveVoucher(c, e).voucher;
  }
  void relink(const char* cv, const QList<disbursements::CheckVoucherPayment>& links) {
    disbursements::CheckVoucherRelink r;
    r.cvNo = latin1(cv);
    r.rowVersion = c.Scalar(QStringLiteral("SELECT COALESCE(RowVersion, 0) FROM CDB WHERE CVNo = ?"), {r.cvNo})
                       .toLongLong();
    r.links = links;
    disbursements::relinkCheckVoucher(c, r);
  }
  // The aging's total of an account on a day.
  Currency agingTotal(const QDate& day, const QString& account) {
    return test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_APAging"), {day}), QStringLiteral("Balance"), account);
  }
  // What is owed on an account on a day of our month (credit positive): at
  // the month's end less what the month's lines dated after the day moved.
  Currency owedOn(const QDate& day, const QString& account) {
    return -balance(account, 1) -
           money(QStringLiteral("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM GL"
                                " WHERE Code = ? AND Period = ? AND DocDate > ?"),
                 {account, period(1), day});
  }

  // Our month's doctors' and readers' fees, through the fee vouchers' own
  // saves and the AP cancel: two cash fees of one doctor received on the
  // 5th (2,000.00 and 5,500.00, 10 % withheld) and taken up on Doctors'
  // Fees Payable, both put on a voucher that is cancelled, the 2,000.00 fee
  // paid again on a voucher of its own and the 5,500.00 one left pending;
  // two settled readers' fees of one reader on a voucher that is cancelled,
  // one paid again and the other left pending.
  void addOurFees() {
    const QDate received = first[1].addDays(4);
    const QString user = QStringLiteral("E0002");
    int ref = 0;
    for (const char* amount : {"2000", "5500"})
      c.Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, "
                               "Amount, Withheld, DoctorID, TransType, TaxRate, VatRate, SC) VALUES (?, ?, ?, '', "
                               "'OP-27001', 'PATIENT', ?, 0, 'DR-0101', 'C', 100000, 0, '')"),
                db::Params{QStringLiteral("OR-7000%1").arg(++ref), received, received, m(amount)});
    c.Execute(QStringLiteral("INSERT INTO CRB (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                             "Encoder, Posted, Cancelled, TransDate) VALUES ('DF-OURS', ?, 'CR', ?, ?, ?, ?, "
                             "'Doctors'' fees collected by the cashiers', ?, 0, 0, ?)"),
              db::Params{received, m("7500"), m("7500"), m("7500"), period(1), user, received.startOfDay()});
    line("CRBDT", "Batch", QStringLiteral("DF-OURS"), 1, "1010:7500:0");
    line("CRBDT", "Batch", QStringLiteral("DF-OURS"), 2, "2021:0:7500");
    c.Execute(QStringLiteral("UPDATE CRBDT SET Period = ?, BatchDate = ? WHERE Batch = 'DF-OURS'"),
              db::Params{period(1), received});

    fees::retrieveFeeDay(c, received);
    fees::processPendingFees(c);
    fees::PFVoucherEntry pf;
    pf.reportDate = received.addDays(1);
    pf.userCode = user;
    pf.accounts = fees::feeAccountsOf(c);
    for (const fees::FeeLine& l : fees::loadPendingFees(c, fees::CashSource, {true, true}))
      if (l.receiptNum.startsWith(QLatin1String("OR-7000"))) pf.ticked << l;
    QCOMPARE_EQ(pf.ticked.size(), 2);
    c.Call(QStringLiteral("sp_APVCancel"), {fees::savePFVoucher(c, pf).voucher});
    pf.ticked.clear();
    for (const fees::FeeLine& l : fees::loadPendingFees(c, fees::CashSource, {true, true}))
      if (l.receiptNum == QLatin1String("OR-70001")) pf.ticked << l;
    QCOMPARE_EQ(pf.ticked.size(), 1);
    pf.reportDate = received.addDays(2);
    fees::savePFVoucher(c, pf);

    for (const char* patient : {"IP-25002", "OP-25001"})
      c.Call(QStringLiteral("sp_Update_DailyReadersFee_ForPayment"), {latin1(patient)});
    fees::ReadersFeeEntry rf;
    rf.reportDate = received.addDays(1);
    rf.userCode = user;
    rf.payableAccount = QStringLiteral("2022");
    rf.taxAccount = pf.accounts.tax;
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(c))
      if (l.readerID == QLatin1String("DR-0101")) rf.checked << l;
    QCOMPARE_EQ(rf.checked.size(), 2);
    c.Call(QStringLiteral("sp_APVCancel"), {fees::saveReadersFeeVoucher(c, rf).voucher});
    rf.checked.clear();
    for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(c))
      if (l.readerID == QLatin1String("DR-0101") && l.fee == Currency(1500)) rf.checked << l;
    QCOMPARE_EQ(rf.checked.size(), 1);
    rf.reportDate = received.addDays(2);
    fees::saveReadersFeeVoucher(c, rf);
  }

  // The ledger's balance of an account at the month's end (debit positive),
  // summed from its lines of the year.
  Currency balance(const QString& code, int i) {
    return money(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM GL "
                                "WHERE Code = ? AND Period >= ? AND Period <= ?"),
                 {code, period(i).left(4) + QStringLiteral("01"), period(i)});
  }
  // What the month's lines of the books moved an account by (credit
  // positive, as a liability grows).
  Currency credited(const QString& code, int i, const QString& books = QStringLiteral("'AP', 'CD', 'AR', 'CR', 'JV'")) {
    return money(QStringLiteral("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM GL "
                                "WHERE Code = ? AND Period = ? AND BatchType IN (%1)")
                     .arg(books),
                 {code, period(i)});
  }
  // The fees the books have taken up on a fee account by the month's end
  // that no voucher pays yet.
  Currency waiting(const QString& code, int i) { return test::tieout::feesWaiting(c, code, last[i]); }
  Currency money(const QString& sql, const db::Params& p = {}) { return c.OpenRecordset(sql, p).Money(0); }
};

ClosedBooks* books = nullptr;

}  // namespace

// Every paper an accountant files or ties against the ledger agrees with it
// to the centavo, account by account, at the demo's month-end and at the end
// of a month of our own; each ledger figure is summed here from the
// ledger's own lines.
class TestDemoTieOut : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
    books = new ClosedBooks;
  }
  void cleanupTestCase() {
    delete books;
    books = nullptr;
  }
  void everyPaperTiesToTheLedger_data();
  void everyPaperTiesToTheLedger();
};

void TestDemoTieOut::everyPaperTiesToTheLedger_data() {
  QTest::addColumn<int>("month");
  QTest::addColumn<QString>("paper");
  QTest::addColumn<QString>("account");
  const auto row = [](int month, const char* paper, const char* account) {
    QTest::addRow("%s %s %s", month == 0 ? "demo" : "our month", paper, account)
        << month << latin1(paper) << latin1(account);
  };
  for (int month : {0, 1}) {
    row(month, "trial balance", "every account");
    for (const char* account : {"2010", "2020", "2021", "2022"}) {
      row(month, "aging", account);
      for (const char* print : {"schedule", "schedule TRADE", "schedule NON-TRADE"}) row(month, print, account);
    }
    for (const char* account : {"1021", "1022", "1023"}) row(month, "bank reconciliation", account);
    row(month, "VAT purchases", "1060");
    row(month, "expanded withholding", "2031");
    row(month, "fee withholding", "2034");
  }
  // The credits to apply and the pay lists are listed as they stand, so at
  // the last month-end; the aging of our month's days.
  for (const char* account : {"2010", "2020"}) {
    row(1, "credits to apply", account);
    row(1, "aging by day", account);
  }
  for (const char* payee : {"S0001", "S0002", "S0005"}) row(1, "pay list", payee);
}

void TestDemoTieOut::everyPaperTiesToTheLedger() {
  QFETCH(int, month);
  QFETCH(QString, paper);
  QFETCH(QString, account);
  ClosedBooks& d = *books;
  db::Connection& c = d.c;
  const QString period = d.period(month);
  const QDate first = d.first[month], last = d.last[month];

  if (paper == QLatin1String("trial balance")) {
    // The printed trial balance: each account's ending balance and the
    // month's debits and credits, from the ledger's lines.
    QMap<QString, QString> ledger, printed;
    for (auto r = c.OpenRecordset(
             QStringLiteral("SELECT Code, SUM(Debit) - SUM(Credit), SUM(CASE WHEN Period = ? THEN Debit ELSE 0 END),"
                            " SUM(CASE WHEN Period = ? THEN Credit ELSE 0 END) FROM GL WHERE Period >= ? AND Period <= ?"
                            " GROUP BY Code"),
             db::Params{period, period, period.left(4) + QStringLiteral("01"), period});
         !r.Eof(); r.MoveNext())
      if (!r.Money(1).isZero() || !r.Money(2).isZero() || !r.Money(3).isZero())
        ledger[r.Text(0).trimmed()] = r.Money(1).format() + u' ' + r.Money(2).format() + u' ' + r.Money(3).format();
    Currency debits, credits;
    for (auto r = c.Call(QStringLiteral("sp_Report_TrialBalance"), {period}); !r.Eof(); r.MoveNext()) {
      printed[r.Text(QStringLiteral("Code")).trimmed()] = r.Money(QStringLiteral("Ending")).format() + u' ' +
                                                          r.Money(QStringLiteral("MonthDebit")).format() + u' ' +
                                                          r.Money(QStringLiteral("MonthCredit")).format();
      debits += r.Money(QStringLiteral("EndDebit"));
      credits += r.Money(QStringLiteral("EndCredit"));
    }
    QCOMPARE(printed, ledger);
    QCOMPARE(debits.format(), credits.format());
    return;
  }

  if (paper == QLatin1String("pay list")) {
    // Each item a payee's pay list offers is on the account the aging
    // places it on, at the aging's balance, and trade exactly when that is
    // the settings' payables account.
    const QString payee = account;
    QMap<QString, QString> aging, offered;
    for (auto r = c.Call(QStringLiteral("sp_Report_APAging"), {last}); !r.Eof(); r.MoveNext())
      if (r.Text(QStringLiteral("VendorID")).trimmed() == payee)
        aging[r.Text(QStringLiteral("Voucher")).trimmed()] =
            r.Text(QStringLiteral("Account")).trimmed() + u' ' + r.Money(QStringLiteral("Balance")).format();
    for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {payee, QStringLiteral("JV")}); !r.Eof();
         r.MoveNext()) {
      const QString item = r.Text(QStringLiteral("APVoucher")).trimmed();
      const QString acct = r.Text(QStringLiteral("Acct")).trimmed();
      offered[item] = acct + u' ' + r.Money(QStringLiteral("APVBalance")).format();
      QCOMPARE(r.Value(QStringLiteral("Trade")).toBool(), acct == QLatin1String("2010"));
      QCOMPARE(offered[item], aging.value(item));
    }
    if (payee == QLatin1String("S0002")) {
      QCOMPARE(offered.value(QStringLiteral("TV0006")), QStringLiteral("2020 2480.00"));
      QCOMPARE(offered.value(d.memo), QStringLiteral("2020 -1120.00"));
      QCOMPARE(offered.value(QStringLiteral("CVTC0006")), QStringLiteral("2020 -800.00"));
      QCOMPARE(offered.value(QStringLiteral("CVTC0002")), QStringLiteral("2010 -500.00"));
    }
    return;
  }
  if (paper == QLatin1String("aging by day")) {
    // On each day the aging of the account adds up to the ledger by then;
    // on the days before the payment on account was applied, to what it
    // printed those days.
    QStringList wrong;
    for (int day : d.agingDays) {
      const QDate date = first.addDays(day - 1);
      const Currency printed = d.agingTotal(date, account), ledger = d.owedOn(date, account);
      const QString key = QStringLiteral("%1 %2").arg(day).arg(account);
      if (printed != ledger || printed != d.agingBeforeApplication.value(key, printed))
        wrong << QStringLiteral("day %1: %2, ledger %3, printed before %4")
                     .arg(day)
                     .arg(printed.format(), ledger.format(), d.agingBeforeApplication.value(key, printed).format());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    return;
  }

  // What is owed on a payables account: its balance, and the fees on it no
  // voucher pays yet.
  const Currency owed = -d.balance(account, month) - d.waiting(account, month);
  if (paper == QLatin1String("aging")) {
    // The total of each column, the lines put in the column their due date
    // calls for.
    QMap<QString, Currency> columns, expected;
    const QStringList names{"Current0", "Days30", "Days60", "Days90", "Over90", "Unapplied"};
    for (auto r = c.Call(QStringLiteral("sp_Report_APAging"), {period}); !r.Eof(); r.MoveNext()) {
      if (r.Text(QStringLiteral("Account")).trimmed() != account) continue;
      for (const QString& n : names) columns[n] += r.Money(n);
      const bool voucher =
          c.Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ?"), {r.Text(QStringLiteral("Voucher"))}).isValid();
      const QDate due = r.IsNull(QStringLiteral("DueDate")) ? r.Date(QStringLiteral("VoucherDate"))
                                                                    : r.Date(QStringLiteral("DueDate"));
      expected[test::tieout::agingColumn(due, last, voucher)] += r.Money(QStringLiteral("Balance"));
    }
    Currency total;
    for (const QString& n : names) {
      total += columns.value(n);
      if (columns.value(n).isZero()) columns.remove(n);
    }
    QCOMPARE(columns, expected);
    QCOMPARE(total.format(), owed.format());
  } else if (paper.startsWith(QLatin1String("schedule"))) {
    // All the items; the trade items, on the settings' payables account;
    // the others, on every other account.
    const QString type = paper.section(u' ', 1);
    const bool trade = account == QLatin1String("2010");
    const Currency expected = type.isEmpty() || (type == QLatin1String("TRADE")) == trade ? owed : Currency();
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_APSchedule"), {period, type}), QStringLiteral("Balance"),
                              account)
                 .format(),
             expected.format());
  } else if (paper == QLatin1String("bank reconciliation")) {
    const db::Recordset r = c.Call(QStringLiteral("sp_Report_BankRecon"), {period, account});
    QVERIFY(!r.Eof());
    QCOMPARE(r.Money(QStringLiteral("AdjustedBook")).format(), d.balance(account, month).format());
  } else if (paper == QLatin1String("VAT purchases")) {
    // The month's input tax as the payables and disbursement books moved
    // the input VAT account.
    c.Call(QStringLiteral("spLoad_VATMonthly"), {kAdmin, period, QString()});
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("spReport_VAT"), {kAdmin}), QStringLiteral("InputTax")).format(),
             (-d.credited(account, month, QStringLiteral("'AP', 'CD'"))).format());
    // Each line's purchase is what its input tax (12 %) was computed on.
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT APVoucher, PurchaseAmount, InputTax FROM tbVATPurchaseLines"
                                                 " WHERE EmployeeID = ?"),
                                  {kAdmin});
         !r.Eof(); r.MoveNext())
      QVERIFY2(qAbs(r.Money(1).raw() * 12 - r.Money(2).raw() * 100) <= 50 * 100,
               qPrintable(r.Text(0) + u' ' + r.Money(1).format() + u' ' + r.Money(2).format()));
  } else if (paper == QLatin1String("expanded withholding")) {
    // The account's working paper holds what the account took in the
    // month; the whole working paper (each line's tax its base times its
    // rate, to the centavo), the certificates and the monthly file what it
    // and the doctors' withholding account (the fee vouchers') took.
    const Currency withheld = d.credited(account, month);
    QVERIFY(!withheld.isZero());
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_WTaxDetail"), {period, account, QString(), QString()}),
                                     QStringLiteral("Withheld"))
                 .format(),
             withheld.format());
    const Currency all = withheld + d.credited(QStringLiteral("2034"), month);
    const db::Recordset detail =
        c.Call(QStringLiteral("sp_Report_WTaxDetail"), {period, account, QString(), QStringLiteral("ALL")});
    for (auto r = detail; !r.Eof(); r.MoveNext())
      QVERIFY2(test::tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")),
                                                     r.Value(QStringLiteral("Rate")).toLongLong(),
                                                     r.Money(QStringLiteral("Withheld"))),
               qPrintable(r.Text(QStringLiteral("DocNo")) + u' ' + r.Money(QStringLiteral("Base")).format() + u' ' +
                          r.Text(QStringLiteral("Rate")) + u' ' + r.Money(QStringLiteral("Withheld")).format()));
    QCOMPARE(test::tieout::sumColumn(detail, QStringLiteral("Withheld")).format(), all.format());
    // The certificates and the monthly file report as income what the
    // working paper's lines were taxed on.
    const Currency income = test::tieout::sumColumn(detail, QStringLiteral("Base"));
    const db::Recordset certificates = c.Call(QStringLiteral("sp_Report_2307"), {iso(first), iso(last)});
    QCOMPARE(test::tieout::sumColumn(certificates, QStringLiteral("TaxWithheld")).format(), all.format());
    QCOMPARE(test::tieout::sumColumn(certificates, QStringLiteral("TotalAmount")).format(), income.format());
    Currency filed, filedIncome;
    for (auto r = c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {iso(first), iso(last)}); !r.Eof();
         r.MoveNext())
      if (r.Text(0).startsWith(QStringLiteral("C1601E"))) {
        filedIncome = Currency::parse(r.Text(4).remove(u',').trimmed());
        filed = Currency::parse(r.Text(5).remove(u',').trimmed());
      }
    QCOMPARE(filed.format(), all.format());
    QCOMPARE(filedIncome.format(), income.format());
  } else if (paper == QLatin1String("fee withholding")) {
    // The doctors' and the readers' fee withholding together.
    const Currency doctors =
        test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_PFWithholding"), {first, last}), QStringLiteral("Tax"));
    const Currency readers =
        test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_RFVouchers"), {first, last}), QStringLiteral("Tax"));
    QCOMPARE((doctors + readers).format(), d.credited(account, month).format());
    // The papers that file the month's expanded withholding carry the fee
    // vouchers' tax: the doctors' alphalist and the account's working paper.
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_Alphalist"), {iso(first), iso(last), "D"}),
                                     QStringLiteral("Withheld"))
                 .format(),
             d.credited(account, month).format());
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_WTaxDetail"), {period, account, QString(), QString()}),
                                     QStringLiteral("Withheld"))
                 .format(),
             d.credited(account, month).format());
  } else if (paper == QLatin1String("credits to apply")) {
    // Each check voucher or debit memo left open on the account, with the
    // payee's credit it keeps as a voucher of its own there: its ledger
    // lines there less what it paid on the account's AP vouchers (a link
    // to a voucher is on the voucher's account). A document whose check was
    // voided leaves nothing: its void took its lines and links back.
    QMap<QString, Currency> listed, ledger;
    for (auto r = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {account}); !r.Eof(); r.MoveNext())
      listed[r.Text(QStringLiteral("Document")).trimmed()] +=
          r.Money(QStringLiteral("Debit")) - r.Money(QStringLiteral("Credit"));
    for (auto r = c.OpenRecordset(
             QStringLiteral(
                 "SELECT g.Batch, SUM(g.Debit - g.Credit) - COALESCE((SELECT SUM(k.Amount) FROM APCDB k"
                 " JOIN AP a ON a.Voucher = k.APVoucher WHERE k.CVSeries = 'CD' AND k.CVNo = g.Batch"
                 " AND COALESCE(NULLIF(a.Acct, ''), y.APAcct) = ?), 0)"
                 " FROM GL g CROSS JOIN SYS y WHERE y.SysID = 1 AND g.BatchType = 'CD' AND g.Code = ?"
                 " AND NOT EXISTS (SELECT 1 FROM CHECKS v WHERE v.CVNo = g.Batch AND v.AdjustBook = 'JV')"
                 " GROUP BY g.Batch, y.APAcct"),
             db::Params{account, account});
         !r.Eof(); r.MoveNext())
      if (!r.Money(1).isZero()) ledger[r.Text(0).trimmed()] = r.Money(1);
    QCOMPARE(listed, ledger);
    QVERIFY(!listed.contains(QStringLiteral("TC0007")));
    // Nor can what it paid on account be applied.
    QString refusal;
    try {
      d.relink("TC0007", {{QStringLiteral("TV0007"), Currency(1000), QStringLiteral("2010")}});
    } catch (const disbursements::CheckVoucherRefusal& r) {
      refusal = r.text;
    }
    QCOMPARE(refusal, QStringLiteral("Check voucher TC0007 can no longer change: Check voided or staled."));
  } else {
    QFAIL("no such paper");
  }
}

ORV_TEST_CLASS(TestDemoTieOut)
#include "tst_demoTieOut.moc"
