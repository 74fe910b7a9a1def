#include <QtTest>
#include <atomic>
#include <thread>

#include "BankMonth.h"
#include "LockWait.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "bank/ManualChecks.h"
#include "bank/clsBankRecon.h"
#include "bank/data/BankRecon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using bank::clsBankRecon;
using test::BankMonth;

namespace {

QString reconMoney(const Currency& c) { return c.format(QStringLiteral("#,##0.00")); }

struct ReconRecordFixture {
  test::TestDatabase db;
  ReconRecordFixture() {
    BankMonth::fill(db.conn());
    db::setDBConnection(&db.conn());
    app::UserCode = QStringLiteral("E0002");
  }
  ~ReconRecordFixture() { db::setDBConnection(nullptr); }
  QString saveRefusal(clsBankRecon& r) {
    try {
      r.Save();
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  }
  // What the month's saved reconciliation says of itself on its report
  // ("" while it ties).
  QString reportSays(const QString& period) {
    const db::Recordset r = db->Call(QStringLiteral("sp_Report_BankRecon"), {period, QStringLiteral("1022")});
    return r.Eof() ? QStringLiteral("none saved") : r.Text(QStringLiteral("OutOfDate"));
  }
  // The month loaded as the window loads it, saved with a bank balance.
  void save(const QString& period, const char* bank) {
    clsBankRecon r;
    r.Load(QStringLiteral("1022"), period);
    r.BalancePerBank = Currency::parse(QString::fromLatin1(bank));
    QCOMPARE(saveRefusal(r), QString());
  }
  QString lines() {
    QStringList out;
    const db::Recordset rs = db->OpenRecordset(
        QStringLiteral("SELECT SeqNo, Batch, Amount FROM BANKRECONDT WHERE Period = '202403' ORDER BY SeqNo"));
    for (const db::Row& r : rs.Rows())
      out << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + reconMoney(Currency::fromVariant(r.value(2), true));
    return out.join(QStringLiteral("; "));
  }
};

}  // namespace

class TestBankReconRecord : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // March built from the books, saved, saved again, loaded back.
  void theMonth() {
    ReconRecordFixture f;
    clsBankRecon r;
    r.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(QStringList({reconMoney(r.PreviousBalancePerBook), reconMoney(r.Disbursements),
                          reconMoney(r.BalancePerBook), reconMoney(r.Adjustments.Total()),
                          reconMoney(r.OutstandingCheck), reconMoney(r.DepositInTransit)}),
             (QStringList{"500,000.00", "12,287.19", "487,712.81", "-350.00", "65,377.04", "12,345.10"}));
    QCOMPARE(r.ReportDate, QDate(2024, 3, 31));
    r.BalancePerBank = Currency::parse(QStringLiteral("540394.75"));
    QCOMPARE(r.BalancePerBank + r.DepositInTransit - r.OutstandingCheck, r.BalancePerBook + r.Adjustments.Total());
    QCOMPARE(f.saveRefusal(r), QString());
    QCOMPARE(f.saveRefusal(r), QString());
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BANKRECON WHERE Period = '202403'")).toInt(), 1);
    QCOMPARE(f.lines(), QStringLiteral("1 JV JV-CHG -350.00"));

    // The charge posted: no adjustment is left, and the old line goes.
    f.db->Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = 'JV-CHG'"));
    clsBankRecon again;
    again.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(reconMoney(again.BalancePerBank), QStringLiteral("540,394.75"));
    QCOMPARE(again.Adjustments.Count(), 1);
    again.Refresh(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(reconMoney(again.BalancePerBook), QStringLiteral("487,362.81"));
    QCOMPARE(reconMoney(again.BalancePerBank), QStringLiteral("540,394.75"));
    QCOMPARE(f.saveRefusal(again), QString());
    QCOMPARE(f.lines(), QString());
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT LastEditedBy FROM BANKRECON WHERE Period = '202403'")).toString(),
             QStringLiteral("E0002"));
  }

  // The charge of 30 March, a reconciling item while unposted when March was
  // saved, posted in April from March's checklist: March says it no longer
  // ties, and April starts from the account's balance in the books, the
  // charge in it, so that nothing is lost between the two.
  void postedAfterItsMonthWasSaved() {
    ReconRecordFixture f;
    f.save(QStringLiteral("202403"), "540394.75");
    QCOMPARE(f.reportSays(QStringLiteral("202403")), QString());
    f.db->Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = 'JV-CHG'"));
    QCOMPARE(f.reportSays(QStringLiteral("202403")),
             QStringLiteral("The reconciliation of METROBANK for March 2024 was saved before this change: its book "
                            "balance is now 487,362.81 and its reconciling items are now 0.00; prepare it again."));
    clsBankRecon april;
    april.Refresh(QStringLiteral("1022"), QStringLiteral("202404"));
    QCOMPARE(reconMoney(april.PreviousBalancePerBook), QStringLiteral("487,362.81"));
    QCOMPARE(reconMoney(april.BalancePerBook + april.Adjustments.Total()), QStringLiteral("487,362.81"));
    // Prepared again, March ties once more.
    clsBankRecon march;
    march.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    march.Refresh(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(f.saveRefusal(march), QString());
    QCOMPARE(f.reportSays(QStringLiteral("202403")), QString());
  }

  // What changes a saved month's figures other than its balance: a check
  // written by hand and dated in it, a line of the month cleared or taken
  // back, a reconciling item added. Each is told on the month's report
  // until the month is prepared again.
  void itemsChangedUnderASavedMonth_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("said");
    QTest::newRow("manual check") << QStringLiteral("manual check 104523")
                                  << QStringLiteral("its outstanding checks are now 66,017.67");
    QTest::newRow("check cleared in the month") << QStringLiteral("UPDATE CHECKS SET Date_Cleared = '2024-03-31'"
                                                                  " WHERE CheckNo = '000003'")
                                                << QStringLiteral("its outstanding checks are now 39,876.54");
    QTest::newRow("deposit cleared in the month") << QStringLiteral("UPDATE BankClearing SET Date_Cleared ="
                                                                    " '2024-03-31' WHERE DocNum = 'CR-05'")
                                                  << QStringLiteral("its deposits in transit are now 0.00");
    // Each figure that moved is named, not only the first.
    QTest::newRow("check and deposit cleared, charge posted")
        << QStringLiteral("UPDATE CHECKS SET Date_Cleared = '2024-03-31' WHERE CheckNo = '000003';"
                          "UPDATE BankClearing SET Date_Cleared = '2024-03-31' WHERE DocNum = 'CR-05';"
                          "UPDATE JV SET Posted = 1 WHERE Batch = 'JV-CHG'")
        << QStringLiteral("its book balance is now 487,362.81, its reconciling items are now 0.00, its outstanding "
                          "checks are now 39,876.54 and its deposits in transit are now 0.00");
  }
  void itemsChangedUnderASavedMonth() {
    QFETCH(QString, change);
    QFETCH(QString, said);
    ReconRecordFixture f;
    f.save(QStringLiteral("202403"), "540394.75");
    if (change == QLatin1String("manual check 104523"))
      bank::saveManualCheck(f.db.conn(),
                            {2, QStringLiteral("1022"), QStringLiteral("104523"), QStringLiteral("SUPPLIER"),
                             Currency::parse(QStringLiteral("640.63")), QDate(2024, 3, 15), QStringLiteral("E0002")},
                            true);
    else
      for (const QString& statement : change.split(u';')) f.db->Execute(statement);
    QCOMPARE(f.reportSays(QStringLiteral("202403")),
             QStringLiteral("The reconciliation of METROBANK for March 2024 was saved before this change: %1; "
                            "prepare it again.")
                 .arg(said));
    clsBankRecon again;
    again.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    again.Refresh(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(f.saveRefusal(again), QString());
    QCOMPARE(f.reportSays(QStringLiteral("202403")), QString());
  }

  // The arithmetic and the chain of months.
  void arithmetic() {
    ReconRecordFixture f;
    f.db->Execute(QStringLiteral("UPDATE BANKRECON SET BalancePerBook = ? WHERE Period = '202402'"),
                  {db::Params::money(Currency::parse(QStringLiteral("1000.5678")))});
    clsBankRecon r;
    r.Refresh(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(r.PreviousBalancePerBook, Currency::parse(QStringLiteral("1000.5678")));
    QCOMPARE(r.BalancePerBook, Currency::parse(QStringLiteral("1000.5678")) - Currency::parse(QStringLiteral("12287.19")));
    QCOMPARE(f.saveRefusal(r), QString());
    QCOMPARE(f.db->OpenRecordset(QStringLiteral("SELECT PreviousBalancePerBook FROM BANKRECON WHERE Period = '202403'"))
                 .Money(0),
             Currency::parse(QStringLiteral("1000.5678")));

    // A previous balance typed over a saved month is refused.
    clsBankRecon typed;
    typed.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    typed.PreviousBalancePerBook = Currency::parse(QStringLiteral("100"));
    typed.BalancePerBook = typed.PreviousBalancePerBook - typed.Disbursements;
    QCOMPARE(f.saveRefusal(typed),
             QStringLiteral("The balance per book at the start of March 2024 is 1,000.57. Refresh this month."));
    // January reads December of the year before.
    clsBankRecon january;
    f.db->Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook) VALUES ('202312', '1022', ?)"),
                  {db::Params::money(Currency::parse(QStringLiteral("77")))});
    january.Refresh(QStringLiteral("1022"), QStringLiteral("202401"));
    QCOMPARE(january.PreviousBalancePerBook, Currency::parse(QStringLiteral("77")));
  }

  // A month's opening read from the ledger's balances of the closed months
  // is the account's lines before it all the same: months closed and open
  // side by side, a document unposted when its month closed and posted
  // after, a month reopened for a late line (open, then closed again), a
  // month's beginning balances, a line before the first year kept, and the
  // next year's forwarded opening, which restates the year before. After
  // each step, every month's opening is the sum of the counted lines before
  // it, read from the documents.
  void openingFromTheClosedMonths_data() {
    QTest::addColumn<bool>("posting");
    QTest::newRow("posting on") << true;
    QTest::newRow("posting off") << false;
  }
  void openingFromTheClosedMonths() {
    QFETCH(bool, posting);
    test::TestDatabase db;
    db::Connection& c = db.conn();
    BankMonth::fill(c, posting);
    db::setDBConnection(&c);
    const auto unset = qScopeGuard([] { db::setDBConnection(nullptr); });
    for (const char* a : {"1022 AS", "1110 AS", "2010 LI", "3100 EQ", "6100 EX"})
      c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept) VALUES (?, ?, ?, '')"),
                {QString::fromLatin1(a).left(4), QString::fromLatin1(a), QString::fromLatin1(a).mid(5)});
    QStringList months;
    for (QDate m(2023, 11, 1); m <= QDate(2025, 3, 1); m = m.addMonths(1)) {
      months << m.toString(QStringLiteral("yyyyMM"));
      c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                {months.last(), m, m.addMonths(1).addDays(-1)});
    }
    // 2024 is the first year kept, its opening entered.
    const QVariant opening = db::Params::money(Currency::parse(QStringLiteral("500000")));
    c.Execute(QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES ('2024', '1022', '', ?, 0),"
                             " ('2024', '3100', '', 0, ?)"),
              {opening, opening});
    BankMonth::batch(c, QStringLiteral("JV"), QStringLiteral("JV-DEC"), QDate(2023, 12, 20), true,
                     QStringLiteral("Before the year kept"), Currency::parse(QStringLiteral("1000")), true);
    BankMonth::batch(c, QStringLiteral("JV"), QStringLiteral("JV-JAN"), QDate(2024, 1, 31), true,
                     QStringLiteral("Bank charge"), Currency::parse(QStringLiteral("200")), false);
    BankMonth::batch(c, QStringLiteral("CRB"), QStringLiteral("CR-MAY"), QDate(2024, 5, 6), true,
                     QStringLiteral("Deposit"), Currency::parse(QStringLiteral("7500")), true);
    const QString kept = QStringLiteral("202401");
    const QString counted = posting ? QStringLiteral(" AND Posted <> 0") : QString();
    const auto closeMonths = [&](const QString& from, const QString& to) {
      for (const QString& m : months) {
        if (m < from || m > to) continue;
        c.Call(QStringLiteral("sp_PostAPtoGL"), {m});
        c.Call(QStringLiteral("sp_PostCDBtoGL"), {m});
        for (const char* book : {"AR", "CR", "JV"}) c.Call(QStringLiteral("sp_PostGLtoGL"), {m, QString::fromLatin1(book)});
      }
    };
    const auto everyMonthTies = [&](const char* step) {
      for (const QString& m : months) {
        // The forwarded opening and the beginning balances of the month
        // stand at its start; the lines of the months before it.
        const db::Recordset books = c.OpenRecordset(
            QStringLiteral("SELECT COALESCE(SUM(Net), 0), COUNT(*) FROM (SELECT Debit - Credit AS Net FROM GL"
                           " WHERE Code = '1022' AND BatchType NOT IN ('AP', 'CD', 'AR', 'CR', 'JV') AND Period >= ?"
                           " AND (Period < ? OR (Period = ? AND BatchType IN ('FB', 'BB'))) AND (BatchType <> 'FB' OR"
                           " Period = ?) UNION ALL SELECT Debit - Credit FROM vwLedgerLines WHERE Code = '1022'"
                           " AND Period >= ? AND Period < ?%1) X")
                .arg(counted),
            {kept, m, m, kept, kept, m});
        const std::optional<Currency> expected =
            books.Value(1).toInt() == 0 ? std::nullopt : std::optional<Currency>(books.Money(0));
        const std::optional<Currency> opening = bank::recon::booksOpening(c, QStringLiteral("1022"), m);
        const auto shown = [](const std::optional<Currency>& v) { return v ? reconMoney(*v) : QStringLiteral("none"); };
        QVERIFY2(opening == expected, qPrintable(QStringLiteral("%1, opening of %2: %3, the lines %4")
                                                     .arg(QLatin1String(step), m, shown(opening), shown(expected))));
      }
    };
    everyMonthTies("every month open");
    c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2024")});
    closeMonths(QStringLiteral("202312"), QStringLiteral("202403"));
    everyMonthTies("December to March closed");
    // The bank charge of 30 March, unposted when March closed, posted now.
    c.Execute(QStringLiteral("UPDATE JV SET Posted = 1 WHERE Batch = 'JV-CHG'"));
    everyMonthTies("March's bank charge posted after its month closed");
    c.Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202402"), QStringLiteral("JV")});
    BankMonth::batch(c, QStringLiteral("JV"), QStringLiteral("JV-LATE"), QDate(2024, 2, 14), true,
                     QStringLiteral("Found late"), Currency::parse(QStringLiteral("75.25")), false);
    everyMonthTies("February reopened for a late line");
    closeMonths(QStringLiteral("202402"), QStringLiteral("202402"));
    everyMonthTies("February closed again");
    c.Execute(QStringLiteral("INSERT INTO BEGBALDT (Year, Period, BatchType, Acct, Dept, Debit, Credit) VALUES"
                             " ('2024', '202405', 'JV', '1022', '', ?, 0), ('2024', '202405', 'JV', '3100', '', 0, ?)"),
              {db::Params::money(Currency::parse(QStringLiteral("100"))),
               db::Params::money(Currency::parse(QStringLiteral("100")))});
    c.Call(QStringLiteral("sp_PostBegBaltoGL"), {QStringLiteral("202405")});
    everyMonthTies("May's beginning balances posted");
    closeMonths(QStringLiteral("202404"), QStringLiteral("202412"));
    c.Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2025"), QStringLiteral("3100")});
    c.Call(QStringLiteral("sp_PostForwardedBal"), {QStringLiteral("2025")});
    everyMonthTies("2024 closed and forwarded to 2025");
    c.Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202403"), QStringLiteral("CD")});
    everyMonthTies("March reopened in the CD book");
  }

  // Another clerk closing and reopening March's JV and CR books again and
  // again while April is prepared, reported and saved, and, while April is
  // prepared, writing April's late lines (a deposit, a posted charge, an
  // unposted one) and taking them out again, each in one transaction: April's
  // previous balance, the save's own check and the report's out-of-date text
  // each read one state of the books, March counted once (from the ledger's
  // balances while closed, from its documents while open), never twice or
  // not at all; and every figure of one Refresh is of one state, the late
  // lines in all of them or in none.
  void aprilReadWhileMarchClosesAndReopens() {
    ReconRecordFixture f;
    db::Connection& c = f.db.conn();
    for (const char* a : {"1022 AS", "1110 AS", "2010 LI", "6100 EX"})
      c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept) VALUES (?, ?, ?, '')"),
                {QString::fromLatin1(a).left(4), QString::fromLatin1(a), QString::fromLatin1(a).mid(5)});
    for (int m = 1; m <= 4; ++m)
      c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                {QStringLiteral("20240%1").arg(m), QDate(2024, m, 1), QDate(2024, m, 1).addMonths(1).addDays(-1)});
    const QString april = QStringLiteral("202404");
    const Currency opening = bank::recon::previousBookBalance(c, QStringLiteral("1022"), april);
    c.Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202403"), QStringLiteral("JV")});
    QCOMPARE(reconMoney(bank::recon::previousBookBalance(c, QStringLiteral("1022"), april)), reconMoney(opening));
    c.Call(QStringLiteral("sp_UnpostBook"), {QStringLiteral("202403"), QStringLiteral("JV")});

    // April's late lines, written or taken out in one transaction.
    const auto lateLines = [](db::Connection& on, bool written) {
      db::Transaction t(on);
      if (written) {
        BankMonth::batch(on, QStringLiteral("CRB"), QStringLiteral("CR-LATE"), QDate(2024, 4, 10), true,
                         QStringLiteral("Late deposit"), Currency::parse(QStringLiteral("777")), true);
        BankMonth::batch(on, QStringLiteral("JV"), QStringLiteral("JV-LATE"), QDate(2024, 4, 12), true,
                         QStringLiteral("Late charge"), Currency::parse(QStringLiteral("123.45")), false);
        BankMonth::batch(on, QStringLiteral("JV"), QStringLiteral("JV-LATEU"), QDate(2024, 4, 13), false,
                         QStringLiteral("Late charge, unposted"), Currency::parse(QStringLiteral("55")), false);
      } else {
        on.Execute(QStringLiteral("DELETE FROM BankClearing WHERE DocNum IN ('CR-LATE', 'JV-LATE', 'JV-LATEU')"));
        for (const char* table : {"CRBDT", "CRB", "JVDT", "JV"})
          on.Execute(QStringLiteral("DELETE FROM %1 WHERE Batch IN ('CR-LATE', 'JV-LATE', 'JV-LATEU')")
                         .arg(QLatin1String(table)));
      }
      t.commit();
    };
    // Every figure of one Refresh of April, together.
    const auto refreshed = [&] {
      clsBankRecon r;
      r.Refresh(QStringLiteral("1022"), april);
      return QStringList{reconMoney(r.PreviousBalancePerBook), reconMoney(r.Disbursements),
                         reconMoney(r.BalancePerBook),         reconMoney(r.OutstandingCheck),
                         reconMoney(r.DepositInTransit),       reconMoney(r.Adjustments.Total()),
                         QString::number(r.Adjustments.Count())}
          .join(u' ');
    };
    const QString without = refreshed();
    lateLines(c, true);
    const QString with = refreshed();
    lateLines(c, false);
    QCOMPARE(refreshed(), without);
    // The late lines move every figure Refresh reads after the opening.
    const QStringList a = without.split(u' '), b = with.split(u' ');
    for (int i = 1; i < a.size(); ++i) QVERIFY2(a[i] != b[i], qPrintable(without + QStringLiteral(" / ") + with));

    // The other clerk closes and reopens, a book at a time, until told to
    // stop, and with `late` writes April's late lines and takes them out
    // between the steps; `pause` after each step lets the first clerk's save
    // take the write lock now and then (SQLite hands it to no one in turn).
    auto other = f.db.openAnother();
    const auto whileClosing = [&](std::chrono::milliseconds pause, bool late, const std::function<QStringList()>& read) {
      std::atomic<bool> done{false};
      QString failed;
      int steps = 0;
      std::thread closing([&] {
        try {
          for (int closings = 0; !done; ++closings)
            for (const char* step : {"sp_PostGLtoGL", "sp_UnpostBook"}) {
              other->Call(QString::fromLatin1(step),
                          {QStringLiteral("202403"), closings % 2 ? QStringLiteral("CR") : QStringLiteral("JV")});
              if (late) lateLines(*other, QLatin1String(step) == QLatin1String("sp_PostGLtoGL"));
              ++steps;
              std::this_thread::sleep_for(pause);
            }
        } catch (const AppError& e) {
          failed = e.description();
        }
      });
      const QStringList wrong = read();
      done = true;
      closing.join();
      QCOMPARE(failed, QString());
      QVERIFY2(steps > 1, qPrintable(QStringLiteral("%1 steps").arg(steps)));
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 wrong (%2 expected): %3")
                                               .arg(wrong.size())
                                               .arg(reconMoney(opening), wrong.mid(0, 5).join(QStringLiteral("; ")))));
    };
    whileClosing(std::chrono::milliseconds(0), false, [&] {
      QStringList wrong;
      for (int reading = 0; reading < 1500; ++reading)
        if (const Currency read = bank::recon::previousBookBalance(c, QStringLiteral("1022"), april); read != opening)
          wrong << reconMoney(read);
      return wrong;
    });
    // The saved April ties all along: its report says nothing.
    f.save(april, "1");
    QCOMPARE(f.reportSays(april), QString());
    whileClosing(std::chrono::milliseconds(0), false, [&] {
      QStringList wrong;
      for (int reading = 0; reading < 300; ++reading)
        if (const QString said = f.reportSays(april); !said.isEmpty()) wrong << said;
      return wrong;
    });
    whileClosing(std::chrono::milliseconds(2), true, [&] {
      QStringList wrong;
      for (int reading = 0; reading < 60; ++reading) {
        if (const QString read = refreshed(); read != without && read != with) wrong << QStringLiteral("read ") + read;
        clsBankRecon r;
        r.Refresh(QStringLiteral("1022"), april);
        r.BalancePerBank = r.BalancePerBook;
        r.PreviousBalancePerBook = opening;
        r.BalancePerBook = opening - r.Disbursements;
        if (const QString refused = f.saveRefusal(r); !refused.isEmpty()) wrong << QStringLiteral("refused: ") + refused;
      }
      return wrong;
    });
  }

  // A line that cannot be written stops the save: neither the month nor any
  // line of it is written, and a month saved before keeps its lines.
  void failureOnALineWritesNothing() {
    ReconRecordFixture f;
    clsBankRecon r;
    r.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    QCOMPARE(f.saveRefusal(r), QString());
    clsBankRecon broken;
    broken.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    broken.BalancePerBank = Currency::parse(QStringLiteral("9"));
    broken.Adjustments.Add(broken.Period, broken.GLBank, QStringLiteral("JV X"), Currency::parse(QStringLiteral("-1")),
                           broken.ReportDate, QStringLiteral("bad\x01text"));
    const QString unstorable = QStringLiteral("Particulars holds a character that cannot be stored.");
    QCOMPARE(f.saveRefusal(broken), unstorable);
    QCOMPARE(f.lines(), QStringLiteral("1 JV JV-CHG -350.00"));
    QCOMPARE(f.db->OpenRecordset(QStringLiteral("SELECT BalancePerBank FROM BANKRECON WHERE Period = '202403'")).Money(0),
             Currency());
    f.db->Execute(QStringLiteral("DELETE FROM BANKRECONDT"));
    f.db->Execute(QStringLiteral("DELETE FROM BANKRECON WHERE Period = '202403'"));
    clsBankRecon fresh;
    fresh.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    fresh.Adjustments.Add(fresh.Period, fresh.GLBank, QStringLiteral("JV X"), Currency::parse(QStringLiteral("-1")),
                          fresh.ReportDate, QStringLiteral("bad\x01text"));
    QCOMPARE(f.saveRefusal(fresh), unstorable);
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT COUNT(*) FROM BANKRECON WHERE Period = '202403'")).toInt(), 0);
    QCOMPARE(f.lines(), QString());
    // Particulars are one line: a tab or line break becomes a space.
    clsBankRecon oneLine;
    oneLine.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    oneLine.Adjustments.Add(oneLine.Period, oneLine.GLBank, QStringLiteral("JV X"), Currency::parse(QStringLiteral("-1")),
                            oneLine.ReportDate, QStringLiteral("bank\r\ncharge\tMarch"));
    QCOMPARE(f.saveRefusal(oneLine), QString());
    QCOMPARE(f.db->Scalar(QStringLiteral("SELECT Particulars FROM BANKRECONDT WHERE Batch = 'JV X'")).toString(),
             QStringLiteral("bank charge March"));
  }

  // Two users reconciling the month: the second save is refused, nothing of
  // it written, even for a month neither found saved.
  void twoUsersOneMonth() {
    ReconRecordFixture f;
    clsBankRecon mine, theirs;
    mine.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    theirs.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    theirs.BalancePerBank = Currency::parse(QStringLiteral("1"));
    QCOMPARE(f.saveRefusal(theirs), QString());
    mine.BalancePerBank = Currency::parse(QStringLiteral("2"));
    QVERIFY(f.saveRefusal(mine).startsWith(QStringLiteral("This reconciliation was saved by E0002 on ")));
    QCOMPARE(reconMoney(f.db->OpenRecordset(QStringLiteral("SELECT BalancePerBank FROM BANKRECON WHERE Period = '202403'"))
                            .Money(0)),
             QStringLiteral("1.00"));
  }

  // Two users saving a month neither found saved, at once: the second waits
  // for the first's row, then is refused and writes nothing.
  void twoUsersAtOnce() {
    ReconRecordFixture f;
    clsBankRecon mine;
    mine.Load(QStringLiteral("1022"), QStringLiteral("202403"));
    auto other = f.db.openAnother();
    other->BeginTrans();
    other->Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook, BalancePerBank, LastEditedBy,"
                                  " LastEdited, RowVersion) VALUES ('202403', '1022', ?, ?, 'E0009', ?, 1)"),
                   {db::Params::money(mine.BalancePerBook), db::Params::money(Currency::parse(QStringLiteral("7"))),
                    QDateTime(QDate(2024, 4, 2), QTime(9, 15))});
    QString message;
    std::thread saving([&] { message = f.saveRefusal(mine); });
    QVERIFY(test::waitUntilBlocked(f.db));
    other->CommitTrans();
    saving.join();
    QCOMPARE(message, QStringLiteral("This reconciliation was saved by E0009 on 04/02/2024 09:15:00 after you opened it."
                                     " Refresh to see it."));
    QCOMPARE(reconMoney(f.db->OpenRecordset(QStringLiteral("SELECT BalancePerBank FROM BANKRECON WHERE Period = '202403'"))
                            .Money(0)),
             QStringLiteral("7.00"));
    QCOMPARE(f.lines(), QString());
  }
};

ORV_TEST_CLASS(TestBankReconRecord)
#include "tst_bankReconRecord.moc"
