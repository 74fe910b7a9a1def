// The cashiers' bank deposit: its procedures, its save (one transaction
// with the kind-12 posting) over a table of deposits, a posted day, a
// failing posting, the window driven from the cash receipts book, and two
// users at once.
#include <QtTest>
#include <thread>

#include "DepositFixture.h"
#include "LockWait.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "LookupTestSupport.h"
#include "TestMain.h"
#include "hospital/fees/FeeTransactions.h"
#include "hospital/upload/data/UploadData.h"
#include "hospital/upload/data/UploadKinds.h"
#include "platform/reports/Report.h"
#include "platform/runtime/Clock.h"
#include "ui/AmountEntry.h"

using namespace orv;
using hospital::upload::frmDepositBatch;
using test::DepositFixture;

namespace {

using F = frmDepositBatch;

QString raw(const char* amount) { return QString::number(Currency::parse(QString::fromLatin1(amount)).raw()); }

// What a procedure call refused ("" when it went through).
QString refusalOf(DepositFixture& f, const QString& procedure, const QVariantList& args) {
  return DepositFixture::refusal([&] { f.c().Call(procedure, args); });
}

// A program folder whose "Reports" holds the deposit's layout.
struct DepositReportFolder {
  QTemporaryDir dir;
  DepositReportFolder() {
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/ReportDailyCashDeposit.rpt"),
                dir.filePath(QStringLiteral("Reports/ReportDailyCashDeposit.rpt")));
    ui::ReportContext rc;
    rc.applicationFolder = dir.path();
    ui::setReportContext(rc);
  }
  ~DepositReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// Answers the bank pick list (the next "frmSearch" window) with its line.
void pickBank(int line, QStringList* shown = nullptr) {
  test::whenModalNamed(QStringLiteral("frmSearch"), [line, shown](QWidget* w) {
    if (shown) *shown = test::pickListLines(w);
    auto* list = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
    list->setCurrentIndex(list->model()->index(line, 0));
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
  });
}

}  // namespace

class TestDeposit : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A new date's cash-on-hand lines: each point on file and each cashier
  // who took cash since, beginning with what its last saved line ended
  // with; cancelled receipts left out. Saved lines come back as saved; 'N'
  // gives the fresh ones again.
  void cashOnHandLines() {
    DepositFixture f;
    // Day 1's receipts stay: its saved lines counted them.
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbCashReceipt WHERE TransDate > ?"), {f.day.addDays(1 - f.day.day())});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, CashAmount, Amount, "
                                 "UserID) VALUES ('X1', ?, 'A', 1205000, 1205000, 'CASHIER2'), "
                                 "('X2', ?, 'C', 990000, 990000, 'CASHIER2'), ('X3', ?, 'A', 750000, 750000, "
                                 "'CASHIER9')"),
                  {f.day, f.day, f.day});
    const auto byDate = [&](const QVariantList& args) {
      QStringList out;
      db::Recordset rs = f.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), args);
      for (; !rs.Eof(); rs.MoveNext())
        out << QStringList{rs.Text("COHID"), rs.Text("Description"), rs.Text("CollectionDate"),
                           rs.Money("BegBalance").format(), rs.Money("Collection").format(),
                           rs.Money("Deposited").format(), rs.Money("EndBalance").format()}
                   .join(u'|');
      return out;
    };
    const QString d = f.d();
    const QStringList fresh{"CASHIER1|Cashier 1 - Main Lobby|" + d + "|693.00|0.00|0.00|693.00",
                            "CASHIER2|Cashier 2 - Out-Patient Wing|" + d + "|320.00|120.50|0.00|440.50",
                            "CASHIER9|CASHIER9|" + d + "|0.00|75.00|0.00|75.00",
                            "PHARMACY|Pharmacy Cashier|" + d + "|0.00|0.00|0.00|0.00"};
    QCOMPARE(byDate({d}), fresh);
    f.save("1,100.00", "CASHIER2,1000,120.50,100");
    QCOMPARE(byDate({dates::shownDate(f.day)}),
             QStringList{"CASHIER2|Cashier 2 - Out-Patient Wing|" + d + "|320.00|120.50|100.00|340.50"});
    QCOMPARE(byDate({d, "N"}), fresh);
  }

  // The two writes refuse what the deposit cannot hold; a blank
  // cash-on-hand row is taken and not stored.
  void writesRefused_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("refusal");
    const QString slip = QStringLiteral("spCash_Update_DepositSlip_Batch");
    const QString cash = QStringLiteral("spCash_Update_DepositCOH_Batch");
    QTest::newRow("slip of zero") << slip << QVariantList{"", "0.00", "D", "1", "E0001", "R", "D", 1, "D"}
                                  << "The amount of a deposit slip must be more than zero.";
    QTest::newRow("bank not on file") << slip << QVariantList{"", "5.00", "D", "1'1", "E0001", "R", "D", 1, "D"}
                                      << QString::fromUtf8("Bank «1'1» does not exist.");
    QTest::newRow("slip number taken") << slip << QVariantList{"DS-0001", "5.00", "D", "1", "E0001", "R", "D", 1, "D"}
                                       << QString::fromUtf8("Deposit slip «DS-0001» is already saved.");
    QTest::newRow("reference with an apostrophe")
        << slip << QVariantList{"", "5.00", "D", "1", "E0001", "O'BRIEN", "D", 1, "D"} << "";
    QTest::newRow("a raised beginning makes no room")
        << cash << QVariantList{"D", "CASHIER1", "100000000", "0", "99999999", "1", "D"}
        << "Deposited amount of Cashier 1 - Main Lobby is more than its cash on hand (beginning 693.00, collection "
           "50,902.00, deposited 99,999,999.00).";
    QTest::newRow("negative deposit") << cash << QVariantList{"D", "CASHIER1", "10", "5", "-1", "16", "D"}
                                      << "The deposited amount of Cashier 1 - Main Lobby cannot be negative.";
    QTest::newRow("a deposit without a COH ID") << cash << QVariantList{"D", "", "0", "0", "10", "-10", "D"}
                                              << "A cash-on-hand line with amounts needs its COH ID.";
    QTest::newRow("blank row") << cash << QVariantList{"D", "", "0", "0", "0", "0", ""} << "";
  }
  void writesRefused() {
    QFETCH(QString, procedure);
    QFETCH(QVariantList, args);
    QFETCH(QString, refusal);
    DepositFixture f;
    for (QVariant& a : args)
      if (a.toString() == QLatin1String("D")) a = f.d();
    const QString before = f.one("SELECT COUNT(*) FROM BILLING.tbCashDepositSlips") + "/" +
                           f.one("SELECT COUNT(*) FROM BILLING.tbCashDepositCOH");
    QCOMPARE(refusalOf(f, procedure, args), refusal);
    const QString after = f.one("SELECT COUNT(*) FROM BILLING.tbCashDepositSlips") + "/" +
                          f.one("SELECT COUNT(*) FROM BILLING.tbCashDepositCOH");
    if (!refusal.isEmpty() || QTest::currentDataTag() == QByteArray("blank row")) QCOMPARE(after, before);
    else QCOMPARE(f.rows("SELECT RefNum FROM BILLING.tbCashDepositSlips WHERE DepositDate = ?", {f.day}),
                  QStringList{"O'BRIEN"});
  }

  // Saving over a deposit already saved for the day (300.00 to the
  // Metrobank out of the second cashier), the first cashier holding 400.00
  // and the second 300.00, both taken that day: a save that goes through
  // replaces the slips, the lines (their beginning and collection as the
  // receipts give them, whatever the entry says) and the day's batch (under
  // its number); a refused one leaves all of it as it was.
  void saves_data() {
    QTest::addColumn<QString>("slipsIn");
    QTest::addColumn<QString>("cashIn");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("slipsOut");
    QTest::addColumn<QStringList>("linesOut");
    QTest::addColumn<QStringList>("entry");
    QTest::newRow("balanced") << "1,300.00,BDO-1,D;2,200.00,MB-2,D"
                              << "CASHIER1,0,400,400;CASHIER2,0,150,100" << ""
                              << QStringList{"1|" + raw("300") + "|BDO-1|D|1", "2|" + raw("200") + "|MB-2|D|2"}
                              << QStringList{"CASHIER1|0|" + raw("400") + "|" + raw("400") + "|0",
                                             "CASHIER2|0|" + raw("300") + "|" + raw("100") + "|" + raw("200")}
                              << QStringList{"1021|" + raw("300") + "|0", "1022|" + raw("200") + "|0",
                                             "1010|0|" + raw("500")};
    QTest::newRow("a centavo off") << "1,300.01" << "CASHIER1,0,400,300" << "Deposited Amount is not equal with declared Cash On Hand."
                                   << QStringList() << QStringList() << QStringList();
    QTest::newRow("zero, negative and bankless slips neither counted nor saved")
        << "1,300.00,A,D;2,0,B,D;2,-5.00,C,D;,50.00,E,D" << "CASHIER1,0,300,300" << ""
        << QStringList{"1|" + raw("300") + "|A|D|1"}
        << QStringList{"CASHIER1|0|" + raw("400") + "|" + raw("300") + "|" + raw("100")}
        << QStringList{"1021|" + raw("300") + "|0", "1010|0|" + raw("300")};
    QTest::newRow("nothing deposited: lines kept, no batch")
        << "" << "CASHIER1,100,50,0;,0,0,0" << "" << QStringList()
        << QStringList{"CASHIER1|0|" + raw("400") + "|0|" + raw("400")} << QStringList();
    QTest::newRow("empty collection date is today")
        << "1,300.00,T," << "CASHIER1,0,300,300" << "" << QStringList{"1|" + raw("300") + "|T|today|1"}
        << QStringList{"CASHIER1|0|" + raw("400") + "|" + raw("300") + "|" + raw("100")}
        << QStringList{"1021|" + raw("300") + "|0", "1010|0|" + raw("300")};
    // The refusal names the point's own figures, as the save works them out.
    const QString above = QStringLiteral("Deposited amount of Cashier 1 - Main Lobby is more than its cash on hand "
                                         "(beginning 0.00, collection 400.00, deposited 500.00).");
    QTest::newRow("deposit above cash on hand") << "1,500" << "CASHIER1,100,300,500" << above << QStringList()
                                                << QStringList() << QStringList();
    QTest::newRow("a raised beginning makes no room") << "1,500" << "CASHIER1,10000000,0,500" << above
                                                      << QStringList() << QStringList() << QStringList();
    QTest::newRow("a point entered twice")
        << "1,100" << "CASHIER1,0,100,50;CASHIER1,0,100,50" << "Cash on hand Cashier 1 - Main Lobby of D is entered twice."
        << QStringList() << QStringList() << QStringList();
    QTest::newRow("bank without an account")
        << "9,100" << "CASHIER1,0,100,100"
        << "Bank 9 (NO ACCOUNT) has no account. Give it one in File Maintenance › Bank Accounts, then save again."
        << QStringList() << QStringList() << QStringList();
  }
  void saves() {
    QFETCH(QString, slipsIn);
    QFETCH(QString, cashIn);
    QFETCH(QString, refusal);
    QFETCH(QStringList, slipsOut);
    QFETCH(QStringList, linesOut);
    QFETCH(QStringList, entry);
    DepositFixture f;
    f.withoutDemoCash();
    f.cashReceipt("S1", f.day, "CASHIER1", "400.00");
    f.cashReceipt("S2", f.day, "CASHIER2", "300.00");
    f.c().Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status) VALUES (9, 'NO ACCOUNT', '', 'A')"));
    const auto first = f.save("2,300.00,MB-1,D", "CASHIER2,0,300,300");
    QVERIFY(first.isNew);
    const QStringList slipsBefore = f.slips(), linesBefore = f.lines(), entryBefore = f.entryLines();
    refusal.replace(QLatin1String(" D "), u' ' + dates::shownDate(f.day) + u' ');
    QCOMPARE(DepositFixture::refusal([&] { f.save(slipsIn, cashIn); }), refusal);
    if (!refusal.isEmpty()) {
      QCOMPARE(f.slips(), slipsBefore);
      QCOMPARE(f.lines(), linesBefore);
      QCOMPARE(f.entryLines(), entryBefore);
      QCOMPARE(f.logs(), QString("1"));
      return;
    }
    for (QString& s : slipsOut) {
      s.replace(QLatin1String("|D|"), u'|' + f.d() + u'|');
      s.replace(QLatin1String("|today|"), u'|' + dates::isoDate(runtime::today()) + u'|');
    }
    QCOMPARE(f.slips(), slipsOut);
    QCOMPARE(f.lines(), linesOut);
    QCOMPARE(f.entryLines(), entry);
    QCOMPARE(f.batches(), entry.isEmpty() ? QStringList() : QStringList{first.batch});
    QCOMPARE(f.logs(), QString("2"));
  }

  // A posted day and a closed month are refused with nothing written; a
  // failure in the posting (here its batch lines' table gone) takes the
  // whole save back.
  void postedClosedOrFailingDayWritesNothing() {
    DepositFixture f;
    const auto first = f.save("1,300.00,A,D", "CASHIER1,0,300,300");
    const QStringList slips = f.slips(), lines = f.lines();
    f.c().Execute(QStringLiteral("UPDATE CRB SET Posted = 1 WHERE Batch = ?"), {first.batch});
    QCOMPARE(DepositFixture::refusal([&] { f.save("2,100.00,B,D", "CASHIER2,0,100,100"); }),
             database::alreadyPostedMessage(f.day));
    QCOMPARE(f.slips(), slips);
    QCOMPARE(f.lines(), lines);

    f.c().Execute(QStringLiteral("UPDATE CRB SET Posted = 0 WHERE Batch = ?"), {first.batch});
    // The CR book's month closed.
    f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'CR', 'MONTH CLOSED')"),
                  {dates::period(f.day)});
    const QString closed = DepositFixture::refusal([&] { f.save("2,100.00,B,D", "CASHIER2,0,100,100"); });
    QVERIFY2(closed.contains("closed"), qPrintable(closed));
    QCOMPARE(f.slips(), slips);
    QCOMPARE(f.lines(), lines);
    f.c().Execute(QStringLiteral("DELETE FROM GL WHERE Description = 'MONTH CLOSED'"));

    f.c().Execute(QStringLiteral("ALTER TABLE CRBDT RENAME TO CRBDT_AWAY"));
    bool failed = false;
    try {
      f.save("2,100.00,B,D", "CASHIER2,0,100,100");
    } catch (const hospital::upload::UploadRefusal&) {
    } catch (const AppError&) {
      failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(f.slips(), slips);
    QCOMPARE(f.lines(), lines);
    QCOMPARE(f.logs(), QString("1"));
  }

  // A deposit on the calendar's last day (whose next day has no date text)
  // is refused alike on both engines, for its month, with nothing written.
  void calendarsLastDayRefusedForItsMonth() {
    DepositFixture f;
    const QDate last(9999, 12, 31);
    QCOMPARE(DepositFixture::refusal([&] { f.save("1,300.00,A,12/31/9999", "CASHIER1,0,300,300", last); }),
             QStringLiteral("No period is set up for December 9999."));
    QCOMPARE(f.slips(last), QStringList());
    QCOMPARE(f.lines(last), QStringList());
    QCOMPARE(f.one("SELECT COUNT(*) FROM CRB WHERE BatchDate = ?", {last}), QStringLiteral("0"));
    // So is the day of every kind of upload the clerk can post.
    for (const database::UploadKind& k : database::uploadKinds())
      if (!k.ListText().isEmpty())
          QCOMPARE(QString::number(k.kind) + u' ' + DepositFixture::refusal([&] { f.post(k.kind, true, last); }),
                 QString::number(k.kind) + QStringLiteral(" No period is set up for December 9999."));
  }

  // What the books cannot hold or the clerk cannot see is refused before
  // anything is written, naming its slip or line: amounts past the money
  // limit (the largest the 64-bit count holds among them), a third or
  // fourth decimal, a character that cannot be stored, a point that is
  // neither on file nor a cashier of the date. The limit itself, held by the
  // first cashier, saves and posts as it is.
  void saveRefusesWhatTheBooksCannotHold_data() {
    QTest::addColumn<QString>("slipsIn");
    QTest::addColumn<QString>("cashIn");
    QTest::addColumn<QString>("refusal");
    const QString past = QStringLiteral(" is more than the largest amount the program takes (999,999,999,999.99).");
    const QString decimals = QStringLiteral(" has more than two decimals; amounts are kept to the centavo.");
    QTest::newRow("at the limit") << "1,999999999999.99" << "CASHIER1,0,999999999999.99,999999999999.99" << "";
    QTest::newRow("a centavo past the limit")
        << "1,1000000000000.00" << "CASHIER1,0,1000000000000,1000000000000"
        << "Deposit slip on row 1: 1,000,000,000,000.00" + past;
    QTest::newRow("the largest the count holds")
        << "1,100;1,922337203685477.5807" << "CASHIER1,0,100,100"
        << "Deposit slip on row 2: 922,337,203,685,477.5807" + past;
    QTest::newRow("cash on hand that large") << "1,100" << "CASHIER1,922337203685477.5807,0,100"
                                             << "Cash on hand CASHIER1, beginning: 922,337,203,685,477.5807" + past;
    QTest::newRow("three decimals") << "1,1000.005" << "CASHIER1,0,1000.005,1000.005"
                                    << "Deposit slip on row 1: 1,000.005" + decimals;
    QTest::newRow("four decimals") << "1,1000.0051" << "CASHIER1,0,1000.0051,1000.0051"
                                   << "Deposit slip on row 1: 1,000.0051" + decimals;
    QTest::newRow("four decimals on a line") << "1,100" << "CASHIER1,0,100.0001,100"
                                             << "Cash on hand CASHIER1, collection: 100.0001" + decimals;
    QTest::newRow("NUL in a reference") << QString("1,100,BDO") + QChar(0) + "1" << "CASHIER1,0,100,100"
                                        << "The reference of the deposit slip on row 1 holds a character that "
                                           "cannot be stored.";
    QTest::newRow("tab in a COH ID") << "1,100" << "CASHIER1,0,50,50;CASH\tIER2,0,50,50"
                                     << "The COH ID of the cash-on-hand line on row 2 holds a character that "
                                        "cannot be stored.";
    QTest::newRow("a point neither on file nor a cashier")
        << "1,100" << "CASHIER7,0,100,100"
        << QString::fromUtf8("Cash on hand «CASHIER7» is not on file, and no cashier of that code took receipts or "
                             "held cash on D.");
  }
  void saveRefusesWhatTheBooksCannotHold() {
    QFETCH(QString, slipsIn);
    QFETCH(QString, cashIn);
    QFETCH(QString, refusal);
    DepositFixture f;
    f.withoutDemoCash();
    f.cashReceipt("L1", f.day, "CASHIER1", "999999999999.99");
    refusal.replace(QLatin1String(" D."), u' ' + dates::shownDate(f.day) + u'.');
    QCOMPARE(DepositFixture::refusal([&] { f.save(slipsIn, cashIn); }), refusal);
    if (!refusal.isEmpty()) {
      QCOMPARE(f.slips(), QStringList());
      QCOMPARE(f.lines(), QStringList());
      QCOMPARE(f.batches(), QStringList());
      return;
    }
    const QString limit = QString::number(kMoneyLimit.raw());
    QCOMPARE(f.slips(), QStringList{"1|" + limit + "||" + f.d() + "|1"});
    QCOMPARE(f.entryLines(), (QStringList{"1021|" + limit + "|0", "1010|0|" + limit}));
  }

  // A point's collection is what the day's collection uploads debit to cash
  // on hand for its receipts: cash, checks and postal money orders, each
  // receipt to the centavo; receipts without a cashier are counted under a
  // point of their own, which saves and reads back by its name. What the
  // points collected adds up to the cash debited by the cashiers' and the
  // pharmacy's collection uploads.
  void collectionIsWhatTheUploadDebits() {
    DepositFixture f;
    f.withoutDemoCash();
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, CashAmount, "
                                 "CheckAmount, PMOAmount, Amount, UserID) VALUES "
                                 "('Y1', ?, 'A', 'HOSP', 1000000, 2500000, 100000, 3600000, 'CASHIER2'), "
                                 "('Y2', ?, 'A', 'PH', 0, 400000, 0, 400000, 'CASHIER2'), "
                                 "('Y3', ?, 'A', 'HOSP', 200005, 0, 0, 200005, ''), "
                                 "('Y4', ?, 'A', 'PH', 50000, 0, 0, 50000, NULL), "
                                 "('Y5', ?, 'C', 'HOSP', 990000, 0, 0, 990000, NULL)"),
                  {f.day, f.day, f.day, f.day, f.day});
    QStringList collected;
    Currency total;
    for (db::Recordset rs = f.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {f.d()}); !rs.Eof(); rs.MoveNext()) {
      collected << rs.Text("COHID") + "|" + rs.Text("Description") + "|" + rs.Money("Collection").format();
      total += rs.Money("Collection");
    }
    QCOMPARE(collected, (QStringList{"CASHIER1|Cashier 1 - Main Lobby|0.00",
                                     "CASHIER2|Cashier 2 - Out-Patient Wing|400.00",
                                     "NOCASHIER|No cashier|25.00", "PHARMACY|Pharmacy Cashier|0.00"}));
    Currency debited;
    for (const int kind : {4, 15}) {
      f.extract(kind);
      debited += Currency::fromVariant(
          f.c().Scalar(QStringLiteral("SELECT CAST(SUM(Debit) AS BIGINT) FROM tbUploadData WHERE UploadKind = ? AND "
                                      "Tag = 'CASH'"),
                       {QString::number(kind)}),
          true);
    }
    QCOMPARE(total.format(), debited.format());

    f.save("1,425.00", "CASHIER2,0,400,400;NOCASHIER,0,25,25");
    QCOMPARE(f.lines(), (QStringList{"CASHIER2|0|" + raw("400") + "|" + raw("400") + "|0",
                                     "NOCASHIER|0|" + raw("25") + "|" + raw("25") + "|0"}));
    db::Recordset saved = f.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {f.d()});
    saved.MoveNext();
    QCOMPARE(saved.Text("Description"), QString("No cashier"));
  }

  // A cashier's collections of three days, each uploaded, and deposits
  // saved on the first and the third day only: the third day's deposit
  // takes the second day's cash too, and every day the points hold what
  // the books hold in cash on hand (1010). The save works each point's
  // beginning and collection out itself: figures raised in the entry make
  // no room for a larger deposit and are not stored.
  void drawersHoldTheBooksCash() {
    DepositFixture f;
    f.withoutDemoCash();
    const Currency before = f.cashInBooks(f.day.addDays(-1));
    const struct {
      int day;
      const char* collected;
      const char* slips;  // "" saves no deposit that day
      const char* cash;
      const char* held;
    } days[] = {{0, "1000.00", "1,600.00", "CASHIER1,10000000,5,600", "400.00"},
                {1, "250.00", "", "", "650.00"},
                {2, "100.00", "1,650.00", "CASHIER1,0,0,650", "100.00"}};
    for (const auto& d : days) {
      const QDate on = f.day.addDays(d.day);
      f.cashReceipt(QStringLiteral("OR-%1").arg(d.day), on, QStringLiteral("CASHIER1"), QString::fromLatin1(d.collected));
      f.post(4, true, on);
      if (d.day == 0)
        QCOMPARE(DepositFixture::refusal([&] { f.save("1,10000600", "CASHIER1,10000000,1000,10000600", on); }),
                 QString("Deposited amount of Cashier 1 - Main Lobby is more than its cash on hand (beginning 0.00, "
                         "collection 1,000.00, deposited 10,000,600.00)."));
      if (*d.slips) f.save(QString::fromLatin1(d.slips), QString::fromLatin1(d.cash), on);
      QCOMPARE(f.drawers(on).format(), QString::fromLatin1(d.held));
      QCOMPARE((f.cashInBooks(on) - before).format(), QString::fromLatin1(d.held));
    }
    QCOMPARE(f.lines(f.day), QStringList{"CASHIER1|0|" + raw("1000") + "|" + raw("600") + "|" + raw("400")});
    QCOMPARE(f.lines(f.day.addDays(2)),
             QStringList{"CASHIER1|" + raw("400") + "|" + raw("350") + "|" + raw("650") + "|" + raw("100")});
  }

  // The drawers keep every receipt and every deposit once, whatever order
  // they come in. Day 1 collects 1,000.00 and deposits 600.00, day 2
  // collects 100.00 and deposits 300.00; then the hospital may enter a
  // receipt of day 1 late (day 1's collections are put to the book again
  // once its deposit is deleted, and the deposit is saved again) and day
  // 1's deposit may be saved again (day 2's line is worked out again from it;
  // refused while day 2's deposit would then take more than the point
  // holds). Each day is put to the book again after the hospital's changes,
  // and the drawers after day 3 hold what the books hold.
  void drawersKeepLateReceiptsAndEarlierDeposits_data() {
    QTest::addColumn<QString>("late");        // day 1's receipt entered after both deposits
    QTest::addColumn<QString>("again");       // day 1's deposit saved again with this much
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("held");        // the drawers after day 3
    QTest::addColumn<QString>("secondLine");  // day 2's line: beginning|collection|deposited|ending
    QTest::newRow("receipt entered after its day's deposit") << "250" << "" << "" << "450.00" << "650|100|300|450";
    QTest::newRow("earlier deposit saved again") << "" << "700" << "" << "100.00" << "300|100|300|100";
    QTest::newRow("late receipt, then the earlier deposit saved again") << "250" << "700" << "" << "350.00"
                                                                       << "550|100|300|350";
    QTest::newRow("earlier deposit saved again beyond a later one")
        << "" << "900" << "Deposited amount of Cashier 1 - Main Lobby is more than its cash on hand: its deposit of %1 "
                          "would take more than it holds (beginning 100.00, collection 100.00, deposited 300.00)."
        << "200.00" << "400|100|300|200";
  }
  void drawersKeepLateReceiptsAndEarlierDeposits() {
    QFETCH(QString, late);
    QFETCH(QString, again);
    QFETCH(QString, refusal);
    QFETCH(QString, held);
    QFETCH(QString, secondLine);
    DepositFixture f;
    f.withoutDemoCash();
    const QString cashier = QStringLiteral("CASHIER1");
    const QDate second = f.day.addDays(1), third = f.day.addDays(2);
    const Currency before = f.cashInBooks(f.day.addDays(-1));
    f.cashReceipt("L1", f.day, cashier, "1000");
    f.post(4, true, f.day);
    f.save("1,600", "CASHIER1,0,0,600", f.day);
    f.cashReceipt("L2", second, cashier, "100");
    f.post(4, true, second);
    f.save("2,300", "CASHIER1,0,0,300", second);
    if (!late.isEmpty()) {
      // Day 1's collections are put to the book again only once its
      // deposit is deleted; then the deposit is saved again.
      f.cashReceipt("L3", f.day, cashier, late);
      QCOMPARE(DepositFixture::refusal([&] { f.post(4, true, f.day); }),
               QStringLiteral("The bank deposit of %1 (batch %2) is saved: delete it in the Bank Deposit window before "
                              "the day's collections are put to the book again.")
                   .arg(database::uploadDayText(f.day), f.batches(f.day).value(0)));
      f.save("", "", f.day);
      f.post(4, true, f.day);
      f.save("1,600", "CASHIER1,0,0,600", f.day);
    }
    if (!again.isEmpty())
      QCOMPARE(DepositFixture::refusal([&] { f.save("1," + again, "CASHIER1,0,0," + again, f.day); }),
               refusal.isEmpty() ? QString() : refusal.arg(dates::shownDate(second)));
    QStringList expected;
    for (const QString& amount : secondLine.split(u'|')) expected << raw(amount.toLatin1());
    QCOMPARE(f.lines(second), QStringList{"CASHIER1|" + expected.join(u'|')});
    QCOMPARE(f.drawers(third).format(), held);
    QCOMPARE((f.cashInBooks(third) - before).format(), held);
  }

  // Receipt FOR02039 (1,506.25) of an earlier day, booked and deposited,
  // then cancelled by the hospital: the collection of its cancel date's
  // day takes it back (1010 credited with it, once, however often the day
  // is posted), and the drawers take it off on that same day, so that what
  // they hold is what 1010 holds every day, whether the receipt's month is
  // still open or its cash receipts book already closed. The cashier check
  // finds it booked and taken back (nothing amiss). The receipt's own day
  // booked again after the take-back (its deposit deleted and saved anew)
  // still collects it: the take-back stands on the cancel date.
  void lateCancellationTakenBackOnItsCancelDate_data() {
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("bookedAgain");
    QTest::newRow("receipt's month open") << false << false;
    QTest::newRow("receipt's month closed") << true << false;
    QTest::newRow("receipt's day booked again after the take-back") << false << true;
  }
  void lateCancellationTakenBackOnItsCancelDate() {
    QFETCH(bool, closed);
    QFETCH(bool, bookedAgain);
    DepositFixture f;
    f.withoutDemoCash();
    const QDate booked = closed ? f.day.addDays(-25) : f.day.addDays(-5), cancelled = f.day;
    // Cash on hand as the collections and the deposits booked it since the
    // receipt's day.
    const auto books = [&](const QDate& through) {
      return Currency::fromVariant(
          f.c().Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(d.Debit - d.Credit), 0) AS BIGINT) FROM CRBDT d "
                                      "JOIN CRB h ON h.Batch = d.Batch WHERE d.Code = '1010' AND h.Cancelled = 0 "
                                      "AND h.BatchType IN ('4', '12') AND h.BatchDate >= ? AND h.BatchDate <= ?"),
                       {booked, through}),
          true);
    };
    f.cashReceipt("FOR02039", booked, "CASHIER1", "1506.25");
    f.post(4, true, booked);
    f.save("1,1506.25", "CASHIER1,0,1506.25,1506.25", booked);
    if (closed)
      f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'CR', 'MONTH CLOSED')"),
                    {dates::period(booked)});
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = 'FOR02039'"),
                  {cancelled});
    f.cashReceipt("OR-2", cancelled, "CASHIER1", "100.00");
    for (int round = 0; round < 2; ++round) f.post(4, true, cancelled);  // the day's batch replaced, not doubled
    f.post(4, true, cancelled.addDays(1));
    if (bookedAgain) {
      f.save("", "", booked);
      f.post(4, true, booked);
      QCOMPARE(DepositFixture::refusal([&] { f.save("1,1506.25", "CASHIER1,0,1506.25,1506.25", booked); }), QString());
    }
    for (const QDate& on : {booked, cancelled})
      QCOMPARE(f.rows("SELECT d.Code, d.Debit, d.Credit FROM CRBDT d JOIN CRB h ON h.Batch = d.Batch WHERE "
                      "h.BatchType = '4' AND h.BatchDate = ? AND h.Cancelled = 0 AND d.Code = '1010' ORDER BY d.SeqNo",
                      {on}),
               (on == booked ? QStringList{"1010|" + raw("1506.25") + "|0"}
                             : QStringList{"1010|" + raw("100") + "|0", "1010|0|" + raw("1506.25")}));
    // The days between keep it, as the books do: it leaves on its cancel
    // date, not on the next deposit after its own day.
    QCOMPARE(f.drawers(booked.addDays(1)).format(), QString("0.00"));
    QCOMPARE(books(booked.addDays(1)).format(), QString("0.00"));
    QCOMPARE(f.drawers(cancelled).format(), QString("-1406.25"));
    QCOMPARE(books(cancelled).format(), QString("-1406.25"));
    // Short, the point deposits nothing that day; its line keeps the
    // shortage, and the next day starts from it.
    f.save("", "CASHIER1,0,0,0", cancelled);
    QCOMPARE(f.lines(cancelled),
             QStringList{"CASHIER1|0|" + raw("-1406.25") + "|0|" + raw("-1406.25")});
    for (const QDate& on : {cancelled, cancelled.addDays(1)}) {
      QCOMPARE(f.drawers(on).format(), QString("-1406.25"));
      QCOMPARE(books(on).format(), QString("-1406.25"));
    }
    QStringList checked;
    const QString period = dates::period(booked);
    for (db::Recordset rs = f.c().Call(QStringLiteral("sp_Report_VerifyCashier"), {period, period}); !rs.Eof();
         rs.MoveNext())
      checked << rs.Text("ORNo") + "|" + rs.Text("Cancelled") + "|" + rs.Money("Booked").format() + "|" +
                     rs.Text("Remark");
    QCOMPARE(checked.filter(QStringLiteral("FOR02039")), QStringList{"FOR02039|1|0.00|"});
  }

  // Receipt FOR02039 (1,506.25) of an earlier day, booked, then cancelled
  // by the hospital with the date of a day whose collections are posted and
  // whose deposit is saved: nothing takes it back yet, and Incomplete
  // Transactions lists it with the amount and the posted day to unpost.
  // Unposted, the day's collections put to the book again are refused while
  // its deposit is saved, naming it; once the deposit is deleted, the day
  // put to the book again takes the receipt back, and the drawers hold what
  // 1010 holds.
  void takeBackOfAPostedDay() {
    DepositFixture f;
    f.withoutDemoCash();
    const QDate booked = f.day.addDays(-5), cancelled = f.day;
    const Currency before = f.cashInBooks(booked.addDays(-1));
    const auto held = [&] { return (f.cashInBooks(cancelled) - before).format(); };
    const auto waiting = [&] {
      QStringList out;
      for (const fees::FeeLine& l : fees::loadIncompleteFees(f.c(), fees::feeListSettings()))
        if (l.receiptNum.trimmed() == QLatin1String("FOR02039"))
          out << dates::isoDate(l.receiptDate) + u'|' + l.amount.format() + u'|' + l.incomplete;
      return out;
    };
    f.cashReceipt("FOR02039", booked, "CASHIER1", "1506.25");
    f.post(4, true, booked);
    f.cashReceipt("OR-2", cancelled, "CASHIER1", "100.00");
    const QString collections = f.post(4, true, cancelled).batch;
    f.save("1,1606.25", "CASHIER1,0,0,1606.25", cancelled);
    const QString deposit = f.batches(cancelled).value(0);
    QVERIFY(!deposit.isEmpty());
    f.c().Execute(QStringLiteral("UPDATE CRB SET Posted = 1 WHERE Batch = ?"), {collections});
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = 'FOR02039'"),
                  {QDateTime(cancelled, QTime(9, 0))});
    const QString day = database::uploadDayText(cancelled);
    QCOMPARE(waiting(), QStringList{QStringLiteral("%1|1506.25|Cancelled on %2 after its day was booked; Cashier "
                                                   "Collection of %2 is posted (batch %3): unpost it and put the day "
                                                   "to the book again to take 1,506.25 back.")
                                        .arg(dates::isoDate(booked), day, collections)});
    QCOMPARE(held(), QString("0.00"));
    // Unposted: refused while the day's deposit is saved.
    f.c().Execute(QStringLiteral("UPDATE CRB SET Posted = 0 WHERE Batch = ?"), {collections});
    QCOMPARE(DepositFixture::refusal([&] { f.post(4, true, cancelled); }),
             QStringLiteral("The bank deposit of %1 (batch %2) is saved: delete it in the Bank Deposit window before "
                            "the day's collections are put to the book again.")
                 .arg(day, deposit));
    QCOMPARE(f.rows("SELECT COUNT(*) FROM CRBDT WHERE Batch = ?", {collections}), QStringList{"2"});
    // The deposit deleted (its slips and rows taken away and saved), the day
    // is booked again and takes the receipt back.
    f.save("", "", cancelled);
    QCOMPARE(f.lines(cancelled), QStringList{});
    QCOMPARE(f.post(4, true, cancelled).batch, collections);
    QCOMPARE(waiting(), QStringList{});
    QCOMPARE(held(), QString("100.00"));
    QCOMPARE(f.drawers(cancelled).format(), held());
  }

  // A point short of cash (its receipt cancelled after the cash went to the
  // bank) that deposits nothing keeps its shortage and never stops another
  // point's deposit; one that deposits anyway is refused, named with its
  // own figures.
  void shortPointRefusedOnlyForItsOwnDeposit_data() {
    QTest::addColumn<QString>("slipsIn");
    QTest::addColumn<QString>("cashIn");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the short point deposits nothing") << "1,100" << "CASHIER1,0,100,100;CASHIER2,0,0,0" << "";
    QTest::newRow("the short point deposits")
        << "1,110" << "CASHIER1,0,100,100;CASHIER2,0,0,10"
        << "Deposited amount of Cashier 2 - Out-Patient Wing is more than its cash on hand (beginning 0.00, "
           "collection -500.00, deposited 10.00).";
  }
  void shortPointRefusedOnlyForItsOwnDeposit() {
    QFETCH(QString, slipsIn);
    QFETCH(QString, cashIn);
    QFETCH(QString, refusal);
    DepositFixture f;
    f.withoutDemoCash();
    const QDate first = f.day.addDays(-1);
    f.cashReceipt("S2", first, "CASHIER2", "500.00");
    f.post(4, true, first);
    f.save("1,500", "CASHIER2,0,500,500", first);
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = 'S2'"),
                  {f.day});
    f.cashReceipt("S1", f.day, "CASHIER1", "100.00");
    f.post(4, true, f.day);
    QCOMPARE(DepositFixture::refusal([&] { f.save(slipsIn, cashIn); }), refusal);
    if (!refusal.isEmpty()) {
      QCOMPARE(f.lines(), QStringList());
      return;
    }
    QCOMPARE(f.lines(), (QStringList{"CASHIER1|0|" + raw("100") + "|" + raw("100") + "|0",
                                     "CASHIER2|0|" + raw("-500") + "|0|" + raw("-500")}));
    QCOMPARE(f.drawers(f.day).format(), QString("-500.00"));
    QCOMPARE((f.cashInBooks(f.day) - f.cashInBooks(first.addDays(-1))).format(), QString("-500.00"));
  }

  // A deposit's batch goes only with its slips and lines: deleting it in
  // the cash receipts book is refused naming the deposit, and nothing
  // moves; saving the date without slips takes all of it away at once.
  void depositBatchGoesOnlyWithItsDeposit() {
    DepositFixture f;
    const auto posted = f.save("1,300.00,A,D", "CASHIER1,0,300,300");
    const QStringList slips = f.slips(), lines = f.lines();
    QCOMPARE(DepositFixture::refusal(
                 [&] { f.c().Call(QStringLiteral("sp_Delete_Batch"), {QStringLiteral("CR"), posted.batch}); }),
             QStringLiteral("Batch %1 is the bank deposit of %2: change or empty that deposit in the Bank Deposit "
                            "window (saving it without slips takes its batch away).")
                 .arg(posted.batch, dates::shownDate(f.day)));
    QCOMPARE(f.batches(), QStringList{posted.batch});
    QCOMPARE(f.slips(), slips);
    QCOMPARE(f.lines(), lines);
    f.save("", "CASHIER1,0,0,0");
    QCOMPARE(f.batches(), QStringList());
    QCOMPARE(f.slips(), QStringList());
    QCOMPARE(f.one("SELECT SUM(Deposited) FROM BILLING.tbCashDepositCOH WHERE depdate = ?", {f.day}), QString("0"));
  }

  // A cancelled receipt is one of status 'C' for every reader: the
  // collection upload books it nowhere, the drawers do not count it, the
  // cashier check calls it cancelled and finds nothing amiss, the patients'
  // report takes no payment from it. A 'C' without a cancel date is
  // cancelled; a cancel date on a receipt of another status is not.
  void oneRuleForACancelledReceipt() {
    DepositFixture f;
    f.withoutDemoCash();
    const QString cashier = QStringLiteral("CASHIER1");
    f.cashReceipt("K1", f.day, cashier, "100.00");
    f.cashReceipt("K2", f.day, cashier, "200.00", "C");
    f.cashReceipt("K3", f.day, cashier, "400.00", "A", f.day);
    f.cashReceipt("K4", f.day, cashier, "800.00", "C", f.day);
    f.post(4);
    QCOMPARE(f.rows("SELECT RefNum, Amount FROM tbAcctgLink WHERE RefNum LIKE 'K%' ORDER BY RefNum"),
             (QStringList{"K1|" + raw("100"), "K3|" + raw("400")}));
    QCOMPARE(f.drawers(f.day).format(), QString("500.00"));
    QStringList checked;
    const QString period = dates::period(f.day);
    for (db::Recordset rs = f.c().Call(QStringLiteral("sp_Report_VerifyCashier"), {period, period}); !rs.Eof();
         rs.MoveNext())
      checked << rs.Text("ORNo") + "|" + rs.Text("Cancelled") + "|" + rs.Text("Remark");
    QCOMPARE(checked, (QStringList{"K1|0|", "K2|1|", "K3|0|", "K4|1|"}));
    db::Recordset patients = f.c().Call(QStringLiteral("sp_Report_ARPatients"), {f.d(), f.d()});
    QCOMPARE(patients.Money("Payments").format(), QString("500.00"));
  }

  // The hospital stamps a time of day on its dates: a receipt and a charge
  // stamped 14:30 on the last day of the month are the day's, for the
  // cashier check of the month and the patients' report ending that day.
  void stampedRowsOfTheLastDay() {
    DepositFixture f;
    f.withoutDemoCash();
    const QDate last = dates::periodEnd(dates::period(f.day));
    const QDateTime stamp(last, QTime(14, 30));
    f.cashReceipt("M1", last, "CASHIER1", "50.00");
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                 "UserID, CashAmount, Amount) VALUES ('M2', ?, 'A', 'HOSP', '9001', 'CASHIER1', "
                                 "1000000, 1000000)"),
                  {stamp});
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                                 "ItemID, Amount, NetAmount) VALUES ('CS1', 1, ?, '9001', 'LB', 'LB030', 700000, "
                                 "700000), ('CS1', 2, ?, '9001', 'LB', 'LB030', 3000000, 3000000)"),
                  {last, stamp});
    QStringList checked;
    const QString period = dates::period(last);
    for (db::Recordset rs = f.c().Call(QStringLiteral("sp_Report_VerifyCashier"), {period, period}); !rs.Eof();
         rs.MoveNext())
      checked << rs.Text("ORNo") + "|" + rs.Money("Collected").format();
    QCOMPARE(checked, (QStringList{"M1|50.00", "M2|100.00"}));
    db::Recordset patients =
        f.c().Call(QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(last), dates::isoDate(last)});
    QCOMPARE(patients.Money("Charges").format() + "|" + patients.Money("Payments").format(),
             QString("370.00|150.00"));
  }

  // ---------------------------------------------------------------- the window

  // Day 1's saved deposit: the question, then Yes loads it as saved, No
  // starts the date afresh (one empty slip, the points as a new date gives
  // them). A date without saved slips asks nothing.
  void loadQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("slips");
    QTest::addColumn<QString>("totals");
    QTest::newRow("yes") << int(forms::vbYes)
                         << QStringList{"1|BDO - CURRENT ACCOUNT 0012-3456-78|BDO-44501|D|20,000.00|DS-0001",
                                        "2|METROBANK - CURRENT ACCOUNT 123-7-12345-6|MB-99812|D|12,000.00|DS-0002"}
                         << "32,000.00|32,000.00";
    QTest::newRow("no") << int(forms::vbNo) << QStringList{"|||||"} << "0.00|0.00";
  }
  void loadQuestion() {
    QFETCH(int, answer);
    QFETCH(QStringList, slips);
    QFETCH(QString, totals);
    DepositFixture f;
    const QDate first(f.day.year(), f.day.month(), 1);
    f.prompts.answer(answer);
    QStringList cash;
    f.fromCRBook(first, [&](frmDepositBatch& form) {
      QCOMPARE(form.window()->windowTitle(), QString("Bank Deposit"));
      QCOMPARE(DepositFixture::on<QLabel>(form, "lblDepositDate")->text(), dates::shownDate(first));
      QCOMPARE(DepositFixture::on<QTabWidget>(form, "SSTab1")->currentIndex(), 0);
      for (QString& s : slips) s.replace(QLatin1String("|D|"), u'|' + dates::shownDate(first) + u'|');
      QCOMPARE(DepositFixture::gridRows(DepositFixture::grid(form, "grdEntry"), {1, 2, 3, 4, 5, 6}), slips);
      QCOMPARE(DepositFixture::totals(form), totals);
      cash = DepositFixture::gridRows(DepositFixture::grid(form, "gridCOH"), {1, 4, 5, 6, 7});
      // What each cashier holds shows before anything is typed: the day's
      // beginning, collection and ending balance beside the deposit.
      auto* view = DepositFixture::grid(form, "gridCOH")->findChild<QTableView*>();
      QStringList shown;
      for (const int c : {4, 5, 6, 7})
        shown << (view->columnWidth(c - 1) > 0 ? view->model()->headerData(c - 1, Qt::Horizontal).toString()
                                               : QStringLiteral("(hidden)"));
      QCOMPARE(shown, (QStringList{"Begining Balance", "Collection for the day", "Deposited Amount", "Ending Balance"}));
    });
    const auto& asked = f.prompts.seen().first();
    QCOMPARE(asked.text, "Do you want to load the saved entries for the Deposit Date: " + dates::shownDate(first));
    QCOMPARE(asked.title, QString("Bank Deposit"));
    QCOMPARE(asked.style, forms::vbYesNo | forms::vbQuestion);
    if (answer == forms::vbYes) {
      QCOMPARE(cash, (QStringList{"CASHIER1|0.00|12,693.00|12,000.00|693.00", "CASHIER2|0.00|20,320.00|20,000.00|320.00"}));
    } else {
      // Afresh: the day's receipts' cash by cashier, nothing deposited.
      const QString cash1 = f.one("SELECT SUM(CashAmount) FROM BILLING.tbCashReceipt WHERE TransDate = ? AND "
                                  "UserID = 'CASHIER1'",
                                  {first});
      QCOMPARE(cash.size(), 3);
      QCOMPARE(cash[0], "CASHIER1|0.00|" + Currency::fromRaw(cash1.toLongLong()).format("#,##0.00") + "|0.00|" +
                            Currency::fromRaw(cash1.toLongLong()).format("#,##0.00"));
    }
    ORV_VERIFY_PROMPTS(f.prompts);

    f.prompts.clear();
    f.fromCRBook(f.day, [&](frmDepositBatch&) {});
    QCOMPARE(f.prompts.seen().size(), 0);
  }

  // A cashier types the day's slip: the bank by its code (or the pick list
  // of the browse button), a reference with an apostrophe, a date that is
  // none and a negative amount refused; the next row starts with the bank
  // and date above and "0.00". The deposit out of the first cashier, then
  // Save: the slip, the line and the day's batch are written, the form
  // closes.
  void typingAndSaving() {
    DepositFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    QPointer<QWidget> window;
    QStringList banks;
    f.fromCRBook(f.day, [&](frmDepositBatch& form) {
      window = form.window();
      ui::ctlGrid* g = DepositFixture::grid(form, "grdEntry");
      // A bank that matches nothing keeps the cell.
      test::typeGridCell(g, 1, F::scCode, "ZZ");
      QCOMPARE(g->GetText(1, F::scCode), QString());
      QCOMPARE(g->Col(), qint16(F::scCode));
      test::typeGridCell(g, 1, F::scCode, "2");
      QCOMPARE(g->GetText(1, F::scDescription), QString("METROBANK - CURRENT ACCOUNT 123-7-12345-6"));
      // The browse button offers the active banks; the pick replaces the bank.
      pickBank(0, &banks);
      g->Row(1);
      g->Col(F::scCode);
      g->ShowEntry();
      test::click(g->findChild<QPushButton*>(QStringLiteral("cmdEntry")));
      QCOMPARE(g->GetText(1, F::scCode), QString("1"));
      test::typeGridCell(g, 1, F::scReference, "O'BRIEN-7");
      test::typeGridCell(g, 1, F::scCollectionDate, "13/45/2026");
      test::typeGridCell(g, 1, F::scCollectionDate, dates::shownDate(f.day));
      test::typeGridCell(g, 1, F::scAmount, "-5");
      test::typeGridCell(g, 1, F::scAmount, "1250.5");
      QCOMPARE(g->Rows(), qint16(3));
      QCOMPARE(DepositFixture::gridRows(g, {1, 3, 4, 5}),
               (QStringList{"1|O'BRIEN-7|" + dates::shownDate(f.day) + "|1,250.50", "1||" + dates::shownDate(f.day) + "|0.00"}));
      DepositFixture::showTab(form, 1);
      ui::ctlGrid* h = DepositFixture::grid(form, "gridCOH");
      test::typeGridCell(h, 1, F::ccDeposited, "1250.50");
      // Day 1's 693.00 left and days 2 to 5's receipts, less the deposit.
      QCOMPARE(h->GetText(1, F::ccEnding), QString("50,344.50"));
      QCOMPARE(DepositFixture::totals(form), QString("1,250.50|1,250.50"));
      DepositFixture::press(form, "cmdSave_0");
    });
    QVERIFY(!window);
    QCOMPARE(banks.size(), 2);  // the closed bank is not offered
    QCOMPARE(f.prompts.messages(), (QStringList{"Item does not exists.", "Please enter a valid date.",
                                                "The amount cannot be negative.", "Deposits breakdown successfully saved."}));
    QCOMPARE(f.slips(), QStringList{"1|" + raw("1250.50") + "|O'BRIEN-7|" + f.d() + "|1"});
    QCOMPARE(f.lines().first(),
             "CASHIER1|" + raw("693") + "|" + raw("50902") + "|" + raw("1250.50") + "|" + raw("50344.50"));
    QCOMPARE(f.entryLines(), (QStringList{"1021|" + raw("1250.50") + "|0", "1010|0|" + raw("1250.50")}));
    QCOMPARE(f.logs(), QString("1"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // A double-click on a slip's "0.00" opens the cell with its whole text
  // selected: 1000 typed is 1,000.00 and Deposits reads it (the part after
  // the point alone was once selected: 0.1000, shown 0.10).
  void doubleClickedAmountIsReplaced() {
    DepositFixture f;
    QString cell, totals;
    f.fromCRBook(f.day, [&](frmDepositBatch& form) {
      ui::ctlGrid* g = DepositFixture::grid(form, "grdEntry");
      test::typeGridCell(g, 1, F::scCode, "2");
      QCOMPARE(g->GetText(1, F::scAmount), QStringLiteral("0.00"));
      test::clickCellOnScreen(g, 1, F::scAmount, true);
      auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
      QTest::keyClicks(entry, QStringLiteral("1000"));
      QTest::keyClick(entry, Qt::Key_Return);
      cell = g->GetText(1, F::scAmount);
      totals = DepositFixture::totals(form);
    });
    QCOMPARE(cell, QStringLiteral("1,000.00"));
    QCOMPARE(totals.section(u'|', 0, 0), QStringLiteral("1,000.00"));
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // An amount typed wrong on a slip or a cash-on-hand line: "1O000" with the
  // letter O stays as typed, framed red, and Enter refuses it naming the
  // column (never 1,000.00), the box keeping the typed text; pasted text that
  // is no number, and an amount past the centavo or the limit, are refused
  // the same way, and the cell keeps what it had.
  void amountsTypedWrong() {
    DepositFixture f;
    const QString notANumber = QStringLiteral("Amount: 12abc is not a number.");
    const QString centavo =
        QStringLiteral("Deposited Amount: 10.125 has more than two decimals; amounts are kept to the centavo.");
    const QString limit = QStringLiteral("Amount: 1,000,000,000,000.00 is more than the largest amount the program "
                                         "takes (999,999,999,999.99).");
    f.prompts.answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK).answer(forms::vbOK);
    QStringList seen;
    f.fromCRBook(f.day, [&](frmDepositBatch& form) {
      ui::ctlGrid* g = DepositFixture::grid(form, "grdEntry");
      auto* entry = g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
      test::typeGridCell(g, 1, F::scCode, "2");
      g->Row(1);
      g->Col(F::scAmount);
      g->ShowEntry();
      entry->selectAll();
      const QString before = g->GetText(1, F::scAmount);
      QTest::keyClicks(entry, QStringLiteral("1O"));
      seen << (ui::keyRefused(entry) ? "marked" : "not marked");
      QTest::keyClicks(entry, QStringLiteral("000"));
      seen << (ui::keyRefused(entry) ? "marked" : "not marked");
      QTest::keyClick(entry, Qt::Key_Return);
      seen << (g->GetText(1, F::scAmount) == before ? "kept" : g->GetText(1, F::scAmount))
           << (entry->hasFocus() ? entry->text() : QStringLiteral("(left)"));
      entry->selectAll();
      QTest::keyClicks(entry, QStringLiteral("10,000"));
      seen << (ui::keyRefused(entry) ? "marked" : "not marked");
      QTest::keyClick(entry, Qt::Key_Return);
      seen << g->GetText(1, F::scAmount);
      // Pasted, and past the limit.
      for (const char* text : {"12abc", "1000000000000"}) {
        g->Row(1);
        g->Col(F::scAmount);
        g->ShowEntry();
        entry->selectAll();
        entry->insert(QString::fromLatin1(text));
        QTest::keyClick(entry, Qt::Key_Return);
        seen << g->GetText(1, F::scAmount);
      }
      DepositFixture::showTab(form, 1);
      ui::ctlGrid* h = DepositFixture::grid(form, "gridCOH");
      test::typeGridCell(h, 1, F::ccDeposited, "10.125");
      seen << h->GetText(1, F::ccDeposited);
      // Put right, the amount is taken.
      auto* cash = h->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
      cash->selectAll();
      QTest::keyClicks(cash, QStringLiteral("10.12"));
      QTest::keyClick(cash, Qt::Key_Return);
      seen << h->GetText(1, F::ccDeposited);
    });
    QCOMPARE(seen, (QStringList{"marked", "marked", "kept", "1O000", "not marked", "10,000.00", "10,000.00",
                                "10,000.00", "0.00", "10.12"}));
    QCOMPARE(f.prompts.messages(),
             (QStringList{QStringLiteral("Amount: 1O000 is not a number."), notANumber, limit, centavo}));
  }

  // An unbalanced save is refused and keeps the form with its entries;
  // Esc (Remove Row) takes the second slip out, and the save that follows
  // counts the slips it saves, not what was on screen before.
  void refusedSaveKeepsTheForm() {
    DepositFixture f;
    f.prompts.answer(forms::vbOK).answer(forms::vbOK);
    f.fromCRBook(f.day, [&](frmDepositBatch& form) {
      ui::ctlGrid* g = DepositFixture::grid(form, "grdEntry");
      test::typeGridCell(g, 1, F::scCode, "1");
      test::typeGridCell(g, 1, F::scAmount, "300");
      test::typeGridCell(g, 2, F::scAmount, "200");
      DepositFixture::showTab(form, 1);
      test::typeGridCell(DepositFixture::grid(form, "gridCOH"), 1, F::ccDeposited, "300");
      DepositFixture::press(form, "cmdSave_0");
      QVERIFY(form.IsLoaded());
      QCOMPARE(DepositFixture::totals(form), QString("500.00|300.00"));
      DepositFixture::showTab(form, 0);
      g->Row(2);
      g->Col(F::scCode);
      QTest::keyClick(form.window(), Qt::Key_Escape);
      // Enter on the last slip opened a third, with the bank above and 0.00.
      QCOMPARE(DepositFixture::gridRows(g, {1, 5}), (QStringList{"1|300.00", "1|0.00"}));
      DepositFixture::showTab(form, 1);
      DepositFixture::press(form, "cmdSave_0");
    });
    QCOMPARE(f.prompts.messages(),
             (QStringList{"Deposited Amount is not equal with declared Cash On Hand.", "Deposits breakdown successfully saved."}));
    QCOMPARE(f.prompts.seen().first().icon(), int(forms::vbInformation));
    // No collection date typed: collected today.
    QCOMPARE(f.slips(), QStringList{"1|" + raw("300") + "||" + dates::isoDate(runtime::today()) + "|1"});
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // Save && Print on day 1's saved deposit: the message, then the daily
  // deposits with the hospital, its address and the date twice.
  void saveAndPrint() {
    DepositFixture f;
    DepositReportFolder folder;
    const QDate first(f.day.year(), f.day.month(), 1);
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);
    bool shown = false;
    QString caption;
    QStringList values;
    test::whenViewerShown(
        [&](QDialog& v) {
          caption = v.windowTitle();
          reports::Report* r = ui::CurrentReport();
          for (int i = 0; r && i < r->parameterCount(); ++i) values << r->parameterValue(i).toString();
        },
        &shown);
    f.fromCRBook(first, [&](frmDepositBatch& form) {
      DepositFixture::showTab(form, 1);
      DepositFixture::press(form, "cmdSave_1");
    });
    QVERIFY(shown);
    QCOMPARE(caption, QString("Daily Deposits"));
    QCOMPARE(values.mid(0, 2), (QStringList{app::Company, app::Address1}));
    QCOMPARE(f.prompts.messages().last(),
             QString("Deposits breakdown successfully saved. Click OK for Entry  Preview."));
    QCOMPARE(f.entryLines(first), (QStringList{"1021|" + raw("20000") + "|0", "1022|" + raw("12000") + "|0", "1010|0|" + raw("32000")}));
    ORV_VERIFY_PROMPTS(f.prompts);
    // Its pages: the slips, the cash on hand, totals that agree, the entry.
    const QString pages = test::reportPagesText(
        f.c(), QStringLiteral(ORV_REPORTS_DIR "/ReportDailyCashDeposit.rpt"),
        {{QString(), values.value(0)}, {QString(), values.value(1)}, {QString(), values.value(2)}, {QString(), values.value(3)}},
        QStringLiteral("Printed by: E0001"));
    QCOMPARE(pages, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("ReportDailyCashDeposit.txt"), pages));
  }

  // A date whose month is closed in the CR book is told as the window
  // opens, in the posting's own words; both Save buttons stay greyed and
  // the saved deposit still shows.
  void closedMonthOnOpen() {
    DepositFixture f;
    const QDate first(f.day.year(), f.day.month(), 1);
    f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, 'CR', 'MONTH CLOSED')"),
                  {dates::period(first)});
    f.prompts.answer(forms::vbYes).answer(forms::vbOK);
    QString saves, total;
    f.fromCRBook(first, [&](frmDepositBatch& form) {
      for (const char* b : {"cmdSave_0", "cmdSave_1"})
        saves += DepositFixture::on<QPushButton>(form, b)->isEnabled() ? u'1' : u'0';
      total = DepositFixture::totals(form);
    });
    QCOMPARE(saves, QString("00"));
    QCOMPARE(total, QString("32,000.00|32,000.00"));
    QCOMPARE(f.prompts.messages().last(),
             QStringLiteral("The CR book is closed for %1 (%2).")
                 .arg(dates::format(first, QStringLiteral("MMMM yyyy")), dates::period(first)));
    ORV_VERIFY_PROMPTS(f.prompts);
    // The month opened again: both Save buttons are there.
    f.c().Execute(QStringLiteral("DELETE FROM GL WHERE BatchType = 'CR' AND Period = ?"), {dates::period(first)});
    f.prompts.answer(forms::vbYes);
    f.fromCRBook(first, [&](frmDepositBatch& form) {
      QVERIFY(DepositFixture::on<QPushButton>(form, "cmdSave_0")->isEnabled());
    });
  }

  // The heading's grey shade lies exactly behind its caption, two pixels
  // right and down, in the same font, drawn first.
  void headingShade() {
    DepositFixture f;
    f.fromCRBook(f.day, [&](frmDepositBatch& form) {
      auto* caption = DepositFixture::on<QLabel>(form, "lblTitle_0");
      auto* shade = DepositFixture::on<QLabel>(form, "lblTitle_1");
      QCOMPARE(shade->text(), caption->text());
      QCOMPARE(shade->font(), caption->font());
      QCOMPARE(shade->fontInfo().pointSize(), caption->fontInfo().pointSize());
      QCOMPARE(shade->mapTo(form.window(), QPoint(0, 0)), caption->mapTo(form.window(), QPoint(2, 2)));
      QCOMPARE(shade->size(), caption->size());
      QCOMPARE(shade->contentsRect(), caption->contentsRect());
      QVERIFY(caption->width() >= caption->sizeHint().width());
      const QObjectList stack = caption->parentWidget()->children();
      QVERIFY(stack.indexOf(shade) < stack.indexOf(caption));
      QVERIFY(shade->palette().color(QPalette::WindowText) != caption->palette().color(QPalette::WindowText));
    });
  }

  // A date that is no date opens as today's; "&Ignore" drops what was
  // typed and loads the date again.
  void noDateAndIgnore() {
    DepositFixture f;
    QString shownDate, afterIgnore;
    test::whenModalNamed(QStringLiteral("frmDepositBatch"), [&](QWidget*) {
      auto& form = forms::instance<frmDepositBatch>();
      shownDate = DepositFixture::on<QLabel>(form, "lblDepositDate")->text();
      ui::ctlGrid* g = DepositFixture::grid(form, "grdEntry");
      test::typeGridCell(g, 1, F::scCode, "1");
      test::typeGridCell(g, 1, F::scAmount, "75");
      DepositFixture::showTab(form, 1);
      DepositFixture::press(form, "cmdIgnore");
      afterIgnore = DepositFixture::gridRows(g, {1, 5}).join(u';') + u' ' + DepositFixture::totals(form);
      form.Unload();
    });
    QString none;
    forms::instance<frmDepositBatch>().ShowDialog(none);
    QCOMPARE(shownDate, dates::shownDate(runtime::today()));
    QCOMPARE(afterIgnore, QString("| 0.00|0.00"));
  }

  // ---------------------------------------------------------------- two users

  // Two cashiers save one date at once: the second waits for the first and
  // then stands whole (its slips, its lines, one batch of its lines); a
  // deposit saved while an accountant posts kind 12 of the day waits too.
  void twoUsers_data() {
    QTest::addColumn<bool>("firstIsPosting");
    QTest::newRow("two saves") << false;
    QTest::newRow("posting, then the deposit") << true;
  }
  void twoUsers() {
    QFETCH(bool, firstIsPosting);
    DepositFixture f;
    if (firstIsPosting) f.save("1,300.00,A,D", "CASHIER1,0,300,300");
    QString refused;
    bool waited = false;
    {
      db::Transaction t(f.c());
      if (firstIsPosting) f.post(12);
      else hospital::upload::saveDeposit(f.c(), f.entry("1,300.00,A,D", "CASHIER1,0,300,300"));
      std::thread other([&] {
        auto b = f.db.openAnother();
        refused = DepositFixture::refusal(
            [&] { hospital::upload::saveDeposit(*b, f.entry("2,120.00,B,D;1,30.00,C,D", "CASHIER2,0,150,150")); });
      });
      waited = test::waitUntilBlocked(f.db);
      t.commit();
      other.join();
    }
    QVERIFY(waited);
    QCOMPARE(refused, QString());
    QCOMPARE(f.slips(), (QStringList{"2|" + raw("120") + "|B|" + f.d() + "|1", "1|" + raw("30") + "|C|" + f.d() + "|2"}));
    QCOMPARE(f.lines(),
             QStringList{"CASHIER2|" + raw("320") + "|" + raw("81480") + "|" + raw("150") + "|" + raw("81650")});
    QCOMPARE(f.batches().size(), 1);
    QCOMPARE(f.entryLines(), (QStringList{"1021|" + raw("30") + "|0", "1022|" + raw("120") + "|0", "1010|0|" + raw("150")}));
  }
};

ORV_TEST_CLASS(TestDeposit)
#include "tst_deposit.moc"
