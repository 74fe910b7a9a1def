#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/clsBankRecon.h"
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

// The month-end an accountant works: the demo built on the 15th of March,
// then, on the 2nd of April, February and March closed in every book as the
// README closes them, and March prepared.
struct ClosedDemo {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  QDate first, last;
  QString month, year;

  ClosedDemo() {
    const QDate built = test::TestDatabase::demoDate();
    first = QDate(built.year(), built.month(), 1);
    last = first.addMonths(1).addDays(-1);
    month = dates::period(first);
    year = month.left(4);
    runtime::setToday(last.addDays(2));
    db::setDBConnection(&c);
    app::UserCode = kAdmin;
    app::Parameters().LoadParameters();
    for (const QString& m : {dates::period(first.addMonths(-1)), month}) {
      c.Call(QStringLiteral("sp_PostAPtoGL"), {m, kAdmin});
      c.Call(QStringLiteral("sp_PostCDBtoGL"), {m, kAdmin});
      for (const char* book : {"AR", "CR", "JV"}) c.Call(QStringLiteral("sp_PostGLtoGL"), {m, latin1(book), kAdmin});
    }
    c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{month, month});
    c.Call(QStringLiteral("sp_PrepareFinance"), {month});
  }
  ~ClosedDemo() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  static QString latin1(const char* s) { return QString::fromLatin1(s); }

  // The ledger's balance of an account at the month's end (debit positive),
  // summed from its lines of the year.
  Currency balance(const QString& code) {
    return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM GL "
                                          "WHERE Code = ? AND Period >= ? AND Period <= ?"),
                           db::Params{code, year + QStringLiteral("01"), month})
        .Money(0);
  }
  // What the month's lines of its books moved an account by (credit
  // positive, as a liability grows).
  Currency credited(const QString& code) {
    return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM GL "
                                          "WHERE Code = ? AND Period = ? AND BatchType IN ('AP', 'CD', 'AR', 'CR', 'JV')"),
                           db::Params{code, month})
        .Money(0);
  }
  Currency sum(const db::Recordset& rows, const QString& column) {
    Currency total;
    for (auto r = rows; !r.Eof(); r.MoveNext()) total += r.Money(column);
    return total;
  }
  // The AP aging of the month's end, its balances summed by the payables
  // account each line is owed on.
  QHash<QString, Currency> agingByAccount() {
    QHash<QString, Currency> out;
    for (auto r = c.Call(QStringLiteral("sp_Report_APAging"), {month}); !r.Eof(); r.MoveNext()) {
      out[r.Text(QStringLiteral("Account")).trimmed()] += r.Money(QStringLiteral("Balance"));
    }
    return out;
  }
  Currency scalarMoney(const QString& sql, const db::Params& p = {}) { return c.OpenRecordset(sql, p).Money(0); }
};

}  // namespace

// The demo's books at a month-end: every paper an accountant files or ties
// against the ledger agrees with the ledger to the centavo, each ledger figure
// summed here from the ledger's own lines.
class TestDemoTieOut : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
  }
  void everyPaperTiesToTheLedger();
};

void TestDemoTieOut::everyPaperTiesToTheLedger() {
  ClosedDemo d;
  db::Connection& c = d.c;

  // The trial balance through the month: the ledger's lines of the year,
  // account by account and department by department.
  QMap<QString, Currency> ledger, trial;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Dept, ''), SUM(Debit) - SUM(Credit) FROM GL "
                                               "WHERE Period >= ? AND Period <= ? GROUP BY Code, COALESCE(Dept, '')"),
                                db::Params{d.year + QStringLiteral("01"), d.month});
       !r.Eof(); r.MoveNext())
    if (!r.Money(2).isZero()) ledger[r.Text(0).trimmed() + u'|' + r.Text(1).trimmed()] = r.Money(2);
  Currency debits, credits;
  for (auto r = c.Call(QStringLiteral("sp_TrialBalance"), {d.month}); !r.Eof(); r.MoveNext()) {
    const Currency net = r.Money(QStringLiteral("Debit")) - r.Money(QStringLiteral("Credit"));
    if (!net.isZero())
      trial[r.Text(QStringLiteral("Code")).trimmed() + u'|' + r.Text(QStringLiteral("Dept")).trimmed()] = net;
    debits += r.Money(QStringLiteral("Debit"));
    credits += r.Money(QStringLiteral("Credit"));
  }
  QCOMPARE(trial, ledger);
  QCOMPARE(debits, credits);

  // The AP aging, account by account: the trade payables and the doctors'
  // fees payable are the vouchers (and the payments not yet applied) the
  // aging lists on each.
  const QHash<QString, Currency> aging = d.agingByAccount();
  QCOMPARE(aging.value(QStringLiteral("2010")), -d.balance(QStringLiteral("2010")));

  // The fee accounts: what the fee vouchers still owe on each, and the fees
  // the books have taken up that no voucher pays yet.
  const Currency doctorsWaiting =
      d.scalarMoney(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbDoctorsFee WHERE TransDate <= ?"),
                    db::Params{d.last}) -
      d.scalarMoney(QStringLiteral("SELECT COALESCE(SUM(x.Amount), 0) FROM PFVoucherDetails x "
                                   "JOIN AP a ON a.Voucher = x.PFVoucher JOIN PFVoucher v ON v.PFVoucher = x.PFVoucher "
                                   "WHERE a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') = 'PF'"));
  QCOMPARE(aging.value(QStringLiteral("2021")) + doctorsWaiting, -d.balance(QStringLiteral("2021")));
  const Currency readersWaiting =
      d.scalarMoney(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee r "
                                   "WHERE ResultDate <= ? AND NOT EXISTS (SELECT 1 FROM AP a "
                                   "WHERE a.Voucher = r.Voucher AND a.Cancelled = 0)"),
                    db::Params{d.last});
  QCOMPARE(aging.value(QStringLiteral("2022")) + readersWaiting, -d.balance(QStringLiteral("2022")));

  // Each bank's reconciliation, February's saved first, adjusted to what
  // the ledger holds on its cash account.
  for (auto b = c.OpenRecordset(QStringLiteral("SELECT Acct FROM BANK ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    bank::clsBankRecon before;
    before.Refresh(account, dates::period(d.first.addMonths(-1)));
    before.Save();
    bank::clsBankRecon recon;
    recon.Refresh(account, d.month);
    QVERIFY2(recon.BalancePerBook + recon.Adjustments.Total() == d.balance(account), qPrintable(account));
  }

  // VAT purchases: the month's input tax as the ledger booked it from the
  // purchase documents.
  c.Call(QStringLiteral("spLoad_VATMonthly"), {kAdmin, d.month, QString()});
  const Currency inputTax = d.sum(c.Call(QStringLiteral("spReport_VAT"), {kAdmin}), QStringLiteral("InputTax"));
  QCOMPARE(inputTax, -d.credited(QStringLiteral("1060")));

  // The expanded withholding: the working paper, the certificates and the
  // monthly file each hold what 2031 took in the month.
  const Currency withheld = d.credited(QStringLiteral("2031"));
  QVERIFY(!withheld.isZero());
  QCOMPARE(d.sum(c.Call(QStringLiteral("sp_Report_WTaxDetail"), {d.month, QStringLiteral("2031"), QString(),
                                                                 QStringLiteral("ALL")}),
                 QStringLiteral("Withheld")),
           withheld);
  QCOMPARE(d.sum(c.Call(QStringLiteral("sp_Report_2307"), {iso(d.first), iso(d.last)}), QStringLiteral("TaxWithheld")),
           withheld);
  Currency filed;
  for (auto r = c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {iso(d.first), iso(d.last)}); !r.Eof();
       r.MoveNext())
    if (r.Text(0).startsWith(QStringLiteral("C1601E")))
      filed = Currency::parse(r.Text(5).remove(u',').trimmed());
  QCOMPARE(filed, withheld);

  // The doctors' and the readers' fee withholding together: 2034.
  const Currency doctors =
      d.sum(c.Call(QStringLiteral("sp_Report_PFWithholding"), {d.first, d.last}), QStringLiteral("Tax"));
  const Currency readers = d.sum(c.Call(QStringLiteral("sp_Report_RFVouchers"), {d.first, d.last}), QStringLiteral("Tax"));
  QVERIFY(!readers.isZero());
  QCOMPARE(doctors + readers, d.credited(QStringLiteral("2034")));
}

ORV_TEST_CLASS(TestDemoTieOut)
#include "tst_demoTieOut.moc"
