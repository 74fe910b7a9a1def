/*
 * Checks the clearing of checks and of other bank transactions against a test database. Each test
 * fills a BankMonth month, makes the clearing call and compares two things: the refusal, which
 * clearingRefusal turns into text, and the Date_Cleared values left in the tables. A clearing call
 * is given both the new date and the date the user was shown, and the tests turn on that pair: a
 * row that no longer holds the shown date is refused. In the two-user tests a second connection
 * keeps its change uncommitted while the call runs in a thread, and commits once the call is seen
 * waiting.
 */
#include <QtTest>
#include <thread>

#include "BankMonth.h"
#include "LockWait.h"
#include "TestDb.h"
#include "TestMain.h"
#include "bank/CheckClearing.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using db::Params;
using test::BankMonth;

namespace {

// Gives 0 when no check carries the voucher number, which clearCheck uses as its sign to search by
// check number instead.
qint64 clearingCheckId(db::Connection& c, int n) {
  return c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = ?"), Params{BankMonth::cv(n)}).toLongLong();
}

// The refusal of a call, "" when it went through.
template <class Fn>
QString clearingRefusal(Fn fn) {
  // Only AppError counts as a refusal. Any other exception goes on to the caller, and out of a
  // std::thread it would end the program.
  try {
    fn();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace

class TestCheckClearing : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Checks 3 and 9 are outstanding; 3 is released, 9 is not.
  void clearCheck_data() {
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QDate>("date");   // invalid: take the clearing back
    QTest::addColumn<QDate>("shown");  // what the window showed
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");  // Date_Cleared afterwards
    const QDate end(2024, 3, 31);
    // An empty shown date means the window showed the check as not cleared, which is how check 3
    // stands after the fill.
    QTest::newRow("clear") << 3 << QString() << end << QDate() << "" << "2024-03-31";
    // Check 1 is cleared on 28 March by the fill, so the shown date agrees with the table and the
    // clearing may be taken off.
    QTest::newRow("take back") << 1 << QString() << QDate() << QDate(2024, 3, 28) << "" << "";
    QTest::newRow("not released") << 9 << QString() << end << QDate()
                                  << "Check not yet released. Only released checks can be cleared." << "";
    // Emptying CVNo makes check 9 a manual check. The same check is refused in the row above, so
    // the missing voucher number alone lets it through without a receipt.
    QTest::newRow("manual counts as released")
        << 9 << "UPDATE CHECKS SET CVNo = '', Period = '000000' WHERE CVNo = 'CV-09'" << end << QDate() << ""
        << "2024-03-31";
    QTest::newRow("voided") << 3 << "UPDATE CHECKS SET Date_Adjusted = '2024-03-20' WHERE CVNo = 'CV-03'" << end
                            << QDate() << "Check was voided or staled on 03/20/2024." << "";
    QTest::newRow("cancelled") << 3 << "UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = 'CV-03'" << end << QDate()
                               << "Check is cancelled." << "";
    QTest::newRow("before its date") << 3 << QString() << QDate(2024, 3, 3) << QDate()
                                     << "A bank cannot clear a check before its date." << "";
    // The window showed no date but the table now holds 30 March. The two differ, so the call is
    // refused and 30 March stays rather than 31 March.
    QTest::newRow("cleared meanwhile") << 3 << "UPDATE CHECKS SET Date_Cleared = '2024-03-30' WHERE CVNo = 'CV-03'"
                                       << end << QDate() << "Check 000003 was changed by another user. Look it up again."
                                       << "2024-03-30";
  }
  void clearCheck() {
    QFETCH(int, check);
    QFETCH(QString, change);
    QFETCH(QDate, date);
    QFETCH(QDate, shown);
    QFETCH(QString, message);
    QFETCH(QString, after);
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    // The receipt row is what makes check 3 released; without it the rows for check 3 would meet
    // the release refusal first or instead.
    db->Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate) VALUES ('CV-03', '000003', 2,"
                               " 'OR-1', '2024-03-10')"));
    if (!change.isEmpty()) db->Execute(change);
    // The change has already run, so a row that emptied CVNo can't be found by voucher. For check
    // 9 the first search gives 0 and the second goes by its check number.
    const qint64 id = clearingCheckId(db.conn(), check) ? clearingCheckId(db.conn(), check)
                                                        : db->Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CheckNo = ?"),
                                                                     Params{BankMonth::check(check)}).toLongLong();
    QCOMPARE(clearingRefusal([&] {
               bank::clearCheck(db.conn(), id, date.isValid() ? QVariant(date) : QVariant(),
                                shown.isValid() ? QVariant(shown) : QVariant());
             }),
             message);
    // A NULL date reads as an invalid QDate, whose text is empty, so "" in the after column means
    // the check is open.
    QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CheckID = ?"), Params{id})
                 .Date(0).toString(Qt::ISODate),
             after);
    // A clearing written moves the clearing row of the check's line in its
    // voucher with it.
    if (message.isEmpty() && change.isEmpty())
      QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocSource = 'CD'"
                                                " AND DocNum = ?"),
                                 Params{BankMonth::cv(check)})
                   .Date(0).toString(Qt::ISODate),
               after);
  }

  // Two users at one check: the second, waiting on the first's lock, decides
  // on what the first wrote (its clearing date, or a cancellation) and
  // writes nothing.
  void twoUsersClearOneCheck() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    db->Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate) VALUES ('CV-03', '000003', 2,"
                               " 'OR-1', '2024-03-10')"));
    struct Case {
      int check;
      const char* other;  // what the other user writes first
      QVariant date, shown;
      const char* message;
      const char* after;  // the check's clearing date afterwards
    };
    // In the second case the shown date, 28 March, still equals the stored one. The date
    // comparison alone would let the call pass, so the refusal has to come from reading the
    // cancellation after the wait.
    const QList<Case> cases{
        {3, "Date_Cleared = '2024-03-29'", QDate(2024, 3, 31), QVariant(),
         "Check 000003 was changed by another user. Look it up again.", "2024-03-29"},
        {1, "Cancelled = 1", QVariant(), QDate(2024, 3, 28), "Check is cancelled.", "2024-03-28"},
    };
    for (const Case& k : cases) {
      const qint64 id = clearingCheckId(db.conn(), k.check);
      auto other = db.openAnother();
      // The update stays uncommitted, so its lock on the check's row is what the call under test
      // runs into.
      other->BeginTrans();
      other->Execute(QStringLiteral("UPDATE CHECKS SET %1 WHERE CheckID = ?").arg(QLatin1String(k.other)), Params{id});
      QString message;
      // The lambda refers to k, id and message of this round. The join below comes before they go
      // out of scope and before message is read.
      std::thread mine([&] { message = clearingRefusal([&] { bank::clearCheck(db.conn(), id, k.date, k.shown); }); });
      QVERIFY(test::waitUntilBlocked(db));
      // Committing before the call is blocked would let it read the finished change at once, and
      // the wait would go untested.
      other->CommitTrans();
      mine.join();
      QCOMPARE(message, QString::fromLatin1(k.message));
      QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Date_Cleared FROM CHECKS WHERE CheckID = ?"), Params{id})
                   .Date(0).toString(Qt::ISODate),
               QString::fromLatin1(k.after));
      // The voucher line's clearing row is left as it was.
      QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocSource = 'CD'"
                                                " AND DocNum = ?"),
                                 Params{BankMonth::cv(k.check)})
                   .Date(0).toString(Qt::ISODate),
               k.check == 1 ? QStringLiteral("2024-03-28") : QString());
    }
  }

  // The window's look-up finds what findCheck finds: the number as stored
  // (case-blind), else by value; of one number the uncancelled check; a
  // number of another bank is not found.
  void lookUpByNumber() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    // The highest CheckID is the row just inserted, since nothing else writes to this database
    // meanwhile.
    const auto insert = [&](int bank, const char* number, int cancelled) {
      db->Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, BankID, Cancelled) VALUES ('', '1022', ?, ?, ?)"),
                  Params{QString::fromLatin1(number), bank, cancelled});
      return db->Scalar(QStringLiteral("SELECT MAX(CheckID) FROM CHECKS")).toLongLong();
    };
    const qint64 three = clearingCheckId(db.conn(), 3);
    insert(2, "000003", 1);  // the number was cancelled and issued again
    const qint64 cancelledOnly = insert(2, "000050", 1);
    const qint64 lettered = insert(2, "A-77", 0);
    insert(3, "000060", 0);
    // "3" and " 3 " reach 000003 by value, and the uncancelled check wins over the later cancelled
    // one. "50" still finds 000050, as that number has only a cancelled check. "60" and "000060"
    // give 0 because the number belongs to bank 3 and the search is for bank 2.
    const QList<QPair<QString, qint64>> cases{{"000003", three},        {"3", three},   {" 3 ", three},
                                              {"50", cancelledOnly},    {"a-77", lettered}, {"60", 0},
                                              {"000060", 0},            {"A-78", 0},    {"", 0}};
    for (const auto& [typed, expected] : cases) {
      const db::Recordset rs = bank::lookUpCheck(db.conn(), 2, typed);
      QCOMPARE(rs.Eof() ? 0 : rs.Int(QStringLiteral("CheckID")), expected);
      // Both functions get the same typed text, so the window can't show one check while a caller
      // of findCheck gets another.
      QCOMPARE(bank::findCheck(db.conn(), 2, typed).toLongLong(), expected);
    }
  }

  // The other transactions: the procedure's refusals, and a save that finds
  // a row cleared meanwhile writes none of its changes.
  void clearTransactions() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    const auto call = [&](const QVariantList& args) {
      return clearingRefusal([&] { db->Call(QStringLiteral("sp_ClearTransaction"), args); });
    };
    QCOMPARE(call({"CR", "CR-05", 1, QStringLiteral("2024-03-31")}), QString());
    QCOMPARE(call({"CR", "CR-05", 1, QStringLiteral("2024-03-31")}), QString());  // a re-run
    // CR-05 was made after 24 March. The refusal holds although the transaction already has a
    // clearing date.
    QCOMPARE(call({"CR", "CR-05", 1, QStringLiteral("2024-03-24")}),
             QStringLiteral("A bank cannot clear a transaction before it was made."));
    QCOMPARE(call({"CR", "CR-99", 1, QStringLiteral("2024-03-31")}),
             QStringLiteral("There is no bank transaction \u00abCR CR-99 1\u00bb."));
    QCOMPARE(call({"JV", "JV-CHG", 1, QVariant()}), QString());
    // COUNT of a column skips NULLs: CR-05 counts with its date and JV-CHG, just taken back, does
    // not.
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(Date_Cleared) FROM BankClearing WHERE DocNum IN ('CR-05', 'JV-CHG')")).toInt(), 1);

    // CR-01 shown as cleared on 7 March, but another user took it back.
    db->Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = NULL WHERE DocNum = 'CR-01'"));
    // The first date of each entry is what the window showed, the second what is to be written.
    // JV-CHG is to be cleared, the two receipts opened; only CR-01 disagrees with the table.
    const QList<bank::TransactionClearing> changes{
        {"JV", "JV-CHG", 1, QVariant(), QDate(2024, 3, 31)},
        {"CR", "CR-02", 1, QDate(2024, 3, 12), QVariant()},
        {"CR", "CR-01", 1, QDate(2024, 3, 7), QVariant()},
    };
    QCOMPARE(clearingRefusal([&] { bank::saveTransactionClearings(db.conn(), changes); }), bank::kClearedMeanwhile);
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(Date_Cleared) FROM BankClearing WHERE DocNum IN ('JV-CHG', 'CR-02')")).toInt(), 1);
  }

  // Two saves of the list at once: the second waits on the first's row and
  // finds it cleared meanwhile; none of its changes stays.
  void twoSavesAtOnce() {
    test::TestDatabase db;
    BankMonth::fill(db.conn());
    auto other = db.openAnother();
    other->BeginTrans();
    // The procedure runs inside the open transaction, so the row of CR-05 stays locked with 30
    // March until the commit.
    other->Call(QStringLiteral("sp_ClearTransaction"), {"CR", "CR-05", 1, QDate(2024, 3, 30)});
    QString message;
    std::thread mine([&] {
      message = clearingRefusal([&] {
        // JV-CHG is to lose its date and CR-05 to get one. Only CR-05 is contested, which shows
        // that a refusal on one row also holds back the change to the other.
        bank::saveTransactionClearings(db.conn(), {{"JV", "JV-CHG", 1, QDate(2024, 3, 31), QVariant()},
                                                   {"CR", "CR-05", 1, QVariant(), QDate(2024, 3, 31)}});
      });
    });
    QVERIFY(test::waitUntilBlocked(db));
    other->CommitTrans();
    mine.join();
    QCOMPARE(message, bank::kClearedMeanwhile);
    // One date is still there: the taking back of JV-CHG did not stay.
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(Date_Cleared) FROM BankClearing WHERE DocNum = 'JV-CHG'")).toInt(), 1);
    QCOMPARE(db->OpenRecordset(QStringLiteral("SELECT Date_Cleared FROM BankClearing WHERE DocNum = 'CR-05'")).Date(0),
             QDate(2024, 3, 30));
  }
};

ORV_TEST_CLASS(TestCheckClearing)
#include "tst_checkClearing.moc"
