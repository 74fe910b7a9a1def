#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "database/Schema.h"
#include "disbursements/Register.h"
#include "hospital/fees/Register.h"
#include "payables/processing/Register.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

using namespace orv;

namespace {

// The whole demo hospital (its professional-fee, readers'-fee and
// hand-entered vouchers, debit memo and fee check included), its last two
// months posted to the general ledger in every book.
struct PostedDemo {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  QString month;

  PostedDemo() {
    const QDate built = test::TestDatabase::demoDate();
    month = dates::period(built);
    runtime::setToday(QDate(built.year(), built.month(), 1).addMonths(1).addDays(1));
    db::setDBConnection(&c);
    app::ResetGlobalVariables();
    app::UserCode = QStringLiteral("E0001");
    app::Parameters().LoadParameters();
    for (const QString& period : {dates::period(built.addMonths(-1)), month}) {
      for (const char* posting : {"sp_PostAPtoGL", "sp_PostCDBtoGL"})
        c.Call(QString::fromLatin1(posting), {period, app::UserCode});
      for (const char* book : {"AR", "CR", "JV"})
        c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QString::fromLatin1(book), app::UserCode});
    }
  }
  ~PostedDemo() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }

  // A print of the schedule, its balances summed by payables account.
  QMap<QString, Currency> schedule(const char* type) {
    QMap<QString, Currency> out;
    for (auto r = c.Call(QStringLiteral("sp_Report_APSchedule"), {month, QString::fromLatin1(type)}); !r.Eof();
         r.MoveNext())
      out[r.Text(QStringLiteral("Account")).trimmed()] += r.Money(QStringLiteral("Balance"));
    return out;
  }
  // What the ledger owes on an account at the month's end (credit less
  // debit of its lines of the year).
  Currency owed(const QString& account) {
    return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM GL "
                                          "WHERE Code = ? AND Period >= ? AND Period <= ?"),
                           db::Params{account, month.left(4) + QStringLiteral("01"), month})
        .Money(0);
  }
};

}  // namespace

// The AP schedule's three prints of the demo's month, account by account:
// the Trade print holds the settings' payables account alone and the
// Non-Trade print every other one, so that Trade and Non-Trade add up to
// All, and the trade and non-trade accounts print at their ledger balances.
class TestAPScheduleTies : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    // The documents these subsystems save into the demo.
    subsystems::register_payables_processing();
    subsystems::register_disbursements();
    subsystems::register_hospital_fees();
  }
  void eachPrintTotalsItsAccounts();
  void storedMemosFollowTheirLines();
  void storedFlagsFollowTheAccount();
};

void TestAPScheduleTies::eachPrintTotalsItsAccounts() {
  PostedDemo d;
  const QString trade = app::APAcct.trimmed(), nonTrade = app::apnontrade.trimmed();
  const QMap<QString, Currency> all = d.schedule("ALL"), tradePrint = d.schedule("TRADE"),
                                nonTradePrint = d.schedule("NON-TRADE");
  QVERIFY(all.contains(trade));
  QVERIFY(all.contains(nonTrade));
  QStringList accounts = all.keys() + tradePrint.keys() + nonTradePrint.keys();
  accounts.removeDuplicates();
  // The settings' two payables accounts are wholly on vouchers; the fee
  // payables also hold fees not yet on a voucher, so only their prints are
  // compared with each other.
  const QStringList onVouchers{trade, nonTrade};
  for (const QString& account : accounts) {
    const Currency balance = d.owed(account);
    const bool isTrade = account == trade;
    const QString shown = QStringLiteral("%1: all %2, trade %3, non-trade %4, ledger %5")
                              .arg(account, all.value(account).toString(), tradePrint.value(account).toString(),
                                   nonTradePrint.value(account).toString(), balance.toString());
    QVERIFY2(tradePrint.value(account) == (isTrade ? all.value(account) : Currency()), qPrintable(shown));
    QVERIFY2(nonTradePrint.value(account) == (isTrade ? Currency() : all.value(account)), qPrintable(shown));
    if (onVouchers.contains(account)) QVERIFY2(all.value(account) == balance, qPrintable(shown));
  }
}

// Flags stored before every save followed the account (here every one
// turned over) are set again from each voucher's payables account by the
// schema step that corrects them; credit memos keep theirs.
void TestAPScheduleTies::storedFlagsFollowTheAccount() {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  const auto flags = [&c] {
    QStringList out;
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT Voucher, Trade FROM AP ORDER BY Voucher")); !r.Eof(); r.MoveNext())
      out << r.Text(0).trimmed() + u'|' + r.Text(1);
    return out;
  };
  const QStringList saved = flags();
  QVERIFY(saved.size() > 5);
  c.Execute(QStringLiteral("UPDATE AP SET Trade = 1 - Trade"));
  const QStringList memos = flags().filter(QRegularExpression(QStringLiteral("^CM")));
  const auto step = std::find_if(schema::steps().cbegin(), schema::steps().cend(),
                                 [](const schema::Step& s) { return s.version == 903; });
  QVERIFY(step != schema::steps().cend() && step->apply);
  step->apply(c);
  QStringList expected;
  for (auto r = c.OpenRecordset(
           QStringLiteral("SELECT a.Voucher, CASE WHEN COALESCE(NULLIF(a.Acct, ''), s.APAcct) = s.APAcct THEN 1 ELSE 0 "
                          "END FROM AP a CROSS JOIN SYS s WHERE s.SysID = 1 AND a.Voucher NOT LIKE 'CM%' ORDER BY a.Voucher"));
       !r.Eof(); r.MoveNext())
    expected << r.Text(0).trimmed() + u'|' + r.Text(1);
  QStringList got = flags();
  for (const QString& m : memos) got.removeOne(m);
  QCOMPARE(got, expected);
  // The demo's own vouchers were saved so already.
  for (const QString& v : expected) QVERIFY2(saved.contains(v), qPrintable(v));
}

// Credit memos stored on the settings' account whatever their lines are
// placed by the schema step on the payables account their lines move; one
// whose lines move two payables accounts stays as it was.
void TestAPScheduleTies::storedMemosFollowTheirLines() {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  const QString trade = c.Scalar(QStringLiteral("SELECT APAcct FROM SYS WHERE SysID = 1")).toString().trimmed();
  const QString nonTrade = c.Scalar(QStringLiteral("SELECT apnontrade FROM SYS WHERE SysID = 1")).toString().trimmed();
  QVERIFY(!trade.isEmpty() && !nonTrade.isEmpty() && trade != nonTrade);
  struct Memo {
    const char* number;
    QStringList lines;  // "code:debit:credit"
    const char* expected;  // Acct|Trade after the step
  };
  const Memo memos[] = {
      {"CM900001", {nonTrade + ":500:0", "1054:0:500"}, "%2|0"},
      {"CM900002", {trade + ":500:0", "1054:0:500"}, "%1|1"},
      {"CM900003", {trade + ":60:0", nonTrade + ":40:0", "1050:0:100"}, "|0"},
  };
  for (const Memo& m : memos) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Payee, VoucherDate, Amount, Period, Trade, Acct)"
                             " VALUES (?, 'S0002', 'METRO', ?, ?, '202601', 0, '')"),
              {QString::fromLatin1(m.number), QDate(2026, 1, 20), db::Params::money(Currency(-500))});
    int seq = 0;
    for (const QString& l : m.lines) {
      const QStringList f = l.split(u':');
      c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit)"
                               " VALUES (?, ?, ?, '', '', ?, ?)"),
                {QString::fromLatin1(m.number), ++seq, f[0], db::Params::money(Currency::parse(f[1])),
                 db::Params::money(Currency::parse(f[2]))});
    }
  }
  const auto step = std::find_if(schema::steps().cbegin(), schema::steps().cend(),
                                 [](const schema::Step& s) { return s.version == 904; });
  QVERIFY(step != schema::steps().cend() && step->apply);
  step->apply(c);
  for (const Memo& m : memos)
    QCOMPARE(c.OpenRecordset(QStringLiteral("SELECT COALESCE(Acct, '') || '|' || CAST(Trade AS TEXT) FROM AP"
                                            " WHERE Voucher = ?"),
                             {QString::fromLatin1(m.number)})
                 .Text(0),
             QString::fromLatin1(m.expected).replace(QStringLiteral("%1"), trade).replace(QStringLiteral("%2"), nonTrade));
}

ORV_TEST_CLASS(TestAPScheduleTies)
#include "tst_apScheduleTies.moc"
