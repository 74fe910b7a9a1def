#include <QtTest>

#include "BooksTieOut.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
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
// voucher with VAT and withholding, and a cancelled check voucher; closed
// in every book and reconciled too.
struct ClosedBooks {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  // The demo's month (0) and ours (1): their first and last days.
  QDate first[2], last[2];

  ClosedBooks() {
    const QDate built = test::TestDatabase::demoDate();
    first[0] = QDate(built.year(), built.month(), 1);
    first[1] = first[0].addMonths(1);
    for (int i : {0, 1}) last[i] = first[i].addMonths(1).addDays(-1);
    runtime::setToday(last[0].addDays(2));
    db::setDBConnection(&c);
    app::UserCode = kAdmin;
    app::Parameters().LoadParameters();
    close(first[0].addMonths(-1));
    close(first[0]);
    c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{period(0), period(0)});
    c.Call(QStringLiteral("sp_PrepareFinance"), {period(0)});
    runtime::setToday(last[1].addDays(2));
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
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, DueDate, Amount, Particular, Period,"
                             " Trade, Acct, ApprovedDate) VALUES (?, ?, (SELECT Company FROM VEND WHERE VendorID = ?),"
                             " ?, ?, ?, ?, ?, ?, ?, ?)"),
              db::Params{latin1(no), latin1(vendor), latin1(vendor), date, date.addDays(dueDays), m(amount),
                         QStringLiteral("Voucher ") + latin1(no), period(1),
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
    database::refreshCDOpenAmounts(c, {"TC0001", "TC0002", "TC0003", "TC0004", "DMT0001", "TC0005"});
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
  // The credits to apply are listed as they stand, so at the last month-end.
  for (const char* account : {"2010", "2020"}) row(1, "credits to apply", account);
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
  } else if (paper == QLatin1String("expanded withholding")) {
    // The working paper (each line's tax its base times its rate, to the
    // centavo), the certificates and the monthly file each hold what the
    // account took in the month.
    const Currency withheld = d.credited(account, month);
    QVERIFY(!withheld.isZero());
    const db::Recordset detail =
        c.Call(QStringLiteral("sp_Report_WTaxDetail"), {period, account, QString(), QStringLiteral("ALL")});
    for (auto r = detail; !r.Eof(); r.MoveNext())
      QVERIFY2(test::tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")),
                                                     r.Value(QStringLiteral("Rate")).toLongLong(),
                                                     r.Money(QStringLiteral("Withheld"))),
               qPrintable(r.Text(QStringLiteral("DocNo"))));
    QCOMPARE(test::tieout::sumColumn(detail, QStringLiteral("Withheld")).format(), withheld.format());
    QCOMPARE(test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_2307"), {iso(first), iso(last)}),
                              QStringLiteral("TaxWithheld"))
                 .format(),
             withheld.format());
    const Currency filed = test::tieout::filedWithholding(c, first, last);
    QCOMPARE(filed.format(), withheld.format());
  } else if (paper == QLatin1String("fee withholding")) {
    // The doctors' and the readers' fee withholding together.
    const Currency doctors =
        test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_PFWithholding"), {first, last}), QStringLiteral("Tax"));
    const Currency readers =
        test::tieout::sumColumn(c.Call(QStringLiteral("sp_Report_RFVouchers"), {first, last}), QStringLiteral("Tax"));
    QCOMPARE((doctors + readers).format(), d.credited(account, month).format());
  } else if (paper == QLatin1String("credits to apply")) {
    // Each check voucher or debit memo left open on the account: its
    // ledger lines there less what it paid on the account's vouchers (a
    // link to a voucher is on the voucher's account).
    QMap<QString, Currency> listed, ledger;
    for (auto r = c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {account}); !r.Eof(); r.MoveNext()) {
      const QString doc = r.Text(QStringLiteral("Document")).trimmed();
      if (c.Scalar(QStringLiteral("SELECT 1 FROM Vouchers WHERE Voucher = ? AND DocNum = ?"),
                   {r.Text(QStringLiteral("Voucher")), doc})
              .isValid())
        continue;  // a payee's credit kept as a voucher of its own
      listed[doc] += r.Money(QStringLiteral("Debit")) - r.Money(QStringLiteral("Credit"));
    }
    for (auto r = c.OpenRecordset(
             QStringLiteral(
                 "SELECT g.Batch, SUM(g.Debit - g.Credit) - COALESCE((SELECT SUM(k.Amount) FROM APCDB k"
                 " LEFT JOIN AP a ON a.Voucher = k.APVoucher WHERE k.CVSeries = 'CD' AND k.CVNo = g.Batch"
                 " AND CASE WHEN a.Voucher IS NULL THEN COALESCE(NULLIF(k.ACCT, ''), y.APAcct)"
                 " ELSE COALESCE(NULLIF(a.Acct, ''), y.APAcct) END = ?), 0)"
                 " FROM GL g CROSS JOIN SYS y WHERE y.SysID = 1 AND g.BatchType = 'CD' AND g.Code = ?"
                 " GROUP BY g.Batch, y.APAcct"),
             db::Params{account, account});
         !r.Eof(); r.MoveNext())
      if (!r.Money(1).isZero()) ledger[r.Text(0).trimmed()] = r.Money(1);
    QCOMPARE(listed, ledger);
  } else {
    QFAIL("no such paper");
  }
}

ORV_TEST_CLASS(TestDemoTieOut)
#include "tst_demoTieOut.moc"
