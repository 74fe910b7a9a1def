/*
 * Tests the dialog that asks for a beginning and an ending value, for kinds 2 to 6, against a
 * database built anew for each test. Cases go through run(), which opens the window, works it from
 * a callback and gathers what was proposed and what came back; one case in checks() drives the
 * window itself. Message boxes are answered from a script, so a case that expects one queues its
 * answer before opening the dialog. init() builds the shared database, script and scope, and
 * cleanup() takes them down in reverse.
 */
#include <QtTest>

#include "DialogTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "ui/dialogs/frmSelectRange.h"

using orv::db::Params;
using orv::forms::instance;
using orv::test::click;
using orv::test::drive;
using orv::test::find;
using orv::test::option;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::ui::dialogs::frmSelectRange;

namespace {

const QString kNotFound = QStringLiteral("Record not found! Please enter another.");
const QString kOrder =
    QStringLiteral("The ending value must be higher or same as the beginning value. Please re-check.");

QLineEdit* box(QWidget* w, int i) { return find<QLineEdit>(w, QStringLiteral("txtAPV(%1)").arg(i)); }

// ok tells whether the dialog was accepted. After Cancel, from and to still hold what the caller
// handed in.
struct RangeShown {
  bool ok = false;
  QString from, to;          // handed back
  QString shownFrom, shownTo;  // proposed on opening
};

// Opens the dialog, notes what it proposes, types the values (when given; a
// null second value leaves the ending box alone) and presses OK, cancelling when the window stays open.
// The check-voucher kinds get the voucher-number format handed in.
RangeShown run(int kind, QString from, QString to, const std::optional<QPair<QString, QString>>& typed = std::nullopt,
               const QString& voucherFormat = QString()) {
  RangeShown s;
  s.ok = drive(
      [&](QWidget* w) {
        const QPointer<QWidget> alive(w);  // what it presses may close and delete it
        s.shownFrom = box(w, 0)->text();
        s.shownTo = box(w, 1)->text();
        if (typed) {
          orv::test::typeInto(box(w, 0), typed->first);
          if (!typed->second.isNull()) orv::test::typeInto(box(w, 1), typed->second);
        }
        click(option(w, 0));
        // An accepted dialog may already be deleted, so alive is tested before w is touched.
        // Without this Cancel, a refused range would leave the window open.
        if (alive && w->isVisible()) click(option(w, 1));
      },
      [&] { return instance<frmSelectRange>().ShowDialog(kind, from, to, voucherFormat); });
  // from and to are run()'s own copies, captured by reference, so they carry the dialog's result
  // only once drive() has returned.
  s.from = from;
  s.to = to;
  return s;
}

}  // namespace

class TestRangeDialog : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  std::unique_ptr<ScriptedPrompts::Scope> scope_;

  void exec(const QString& sql, const Params& p = {}) { db_->conn().Execute(sql, p); }

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void init() {
    db_ = std::make_unique<TestDatabase>();
    // The connection belongs to db_, so it is unset in cleanup() before db_ is destroyed.
    orv::db::setDBConnection(&db_->conn());
    prompts_ = std::make_unique<ScriptedPrompts>();
    scope_ = std::make_unique<ScriptedPrompts::Scope>(*prompts_);
    // Padded and unpadded numbers are separate texts here. The bound parameter lets the apostrophe
    // in O'NEIL-1 through without escaping.
    for (const char* n : {"9", "10", "000009", "000010", "999999", "1000001", "O'NEIL-1"})
      exec(QStringLiteral("INSERT INTO CHECKS (BankID, CheckNo, Amount) VALUES (1, ?, 5)"), Params{QString::fromLatin1(n)});
  }
  void cleanup() {
    ORV_VERIFY_PROMPTS(*prompts_);
    // The scope was built on *prompts_, so it goes first.
    scope_.reset();
    prompts_.reset();
    orv::db::setDBConnection(nullptr);
    db_.reset();
  }

  void order_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("inOrder");
    QTest::newRow("10 then 9") << "10" << "9" << false;
    QTest::newRow("9 then 10") << "9" << "10" << true;
    QTest::newRow("zeros") << "000009" << "000010" << true;
    // Shows that digits compare by value: as text, 1000001 would sort before 999999.
    QTest::newRow("999999 then 1000001") << "999999" << "1000001" << true;
    // Both are worth 10, and equal ends count as in order.
    QTest::newRow("equal") << "000010" << "10" << true;
    QTest::newRow("texts without case") << "cv-0009" << "CV-0010" << true;
    // A comparison that minded case would put C before c and wrongly pass this pair.
    QTest::newRow("texts backwards") << "CV-0010" << "cv-0009" << false;
  }
  void order() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, inOrder);
    QCOMPARE(frmSelectRange::InOrder(from, to), inOrder);
  }

  // Typed check numbers: looked up as typed (an apostrophe too), the order
  // refused on leaving the ending box and again on OK.
  void checks() {
    RangeShown s = run(2, QStringLiteral("9"), QStringLiteral("10"), qMakePair(QStringLiteral("999999"), QStringLiteral("1000001")));
    QVERIFY(s.ok);
    QCOMPARE(s.shownFrom, QStringLiteral("9"));
    QCOMPARE(s.to, QStringLiteral("1000001"));

    s = run(2, QString(), QString(), qMakePair(QStringLiteral("O'NEIL-1"), QStringLiteral("O'NEIL-1")));
    QVERIFY(s.ok);
    QCOMPARE(s.from, QStringLiteral("O'NEIL-1"));

    prompts_->answer(orv::forms::vbOK);
    // Both numbers exist in CHECKS, so only their order can be refused. The whole message list is
    // compared, so a second prompt would fail the test.
    s = run(2, QStringLiteral("a"), QStringLiteral("b"), qMakePair(QStringLiteral("10"), QStringLiteral("9")));
    QVERIFY(!s.ok);
    QCOMPARE(prompts_->messages(), QStringList{kOrder});
    QCOMPARE(s.from, QStringLiteral("a"));  // Cancel: as handed in

    // Drops the order message, so that the count of 1 awaited below is the new refusal alone.
    prompts_->clear();
    prompts_->answer(orv::forms::vbOK);
    bool ok = true;
    QString from, to;
    // run() would press OK straight after typing; here Return, the refusal and the focus must be
    // checked before Cancel. 123456 is not among the numbers init() inserts.
    ok = drive(
        [&](QWidget* w) {
          orv::test::typeInto(box(w, 0), QStringLiteral("123456"));
          QTest::keyClick(box(w, 0), Qt::Key_Return);  // Enter moves on: the box is checked
          QTRY_COMPARE(prompts_->messages().size(), 1);
          QVERIFY(box(w, 0)->hasFocus());
          click(option(w, 1));
        },
        [&] {
          int kind = 2;
          return instance<frmSelectRange>().ShowDialog(kind, from, to);
        });
    QVERIFY(!ok);
    QCOMPARE(prompts_->messages(), QStringList{kNotFound});
  }

  // Check vouchers: the last one issued is proposed in the number format.
  void checkVouchers() {
    const QString format = QStringLiteral("000000");
    QCOMPARE(run(3, QString(), QString(), std::nullopt, format).shownFrom, QString());  // SYS.CVNo Null
    exec(QStringLiteral("UPDATE SYS SET CVNo = 125"));
    prompts_->answer(orv::forms::vbOK);
    // CVNo 125 gives 125 - 1 = 124, padded by the format to 000124. It replaces the 000001 handed
    // in and fills both boxes.
    const RangeShown s = run(3, QStringLiteral("000001"), QString(), std::nullopt, format);
    QCOMPARE(s.shownFrom, QStringLiteral("000124"));
    QCOMPARE(s.shownTo, QStringLiteral("000124"));
    QVERIFY(!s.ok);  // 000124 is no check voucher
    // value(0) yields an empty string when nothing was prompted, so the comparison fails instead
    // of reading past the list.
    QCOMPARE(prompts_->messages().value(0), kNotFound);
    prompts_->clear();
  }

  // Printed check-voucher numbers: the last voucher's, else the one
  // before's, else none; values handed in are dropped.
  void printedVouchers() {
    const QString printedFormat = QStringLiteral("0000");
    QCOMPARE(run(4, QStringLiteral("x"), QStringLiteral("y"), std::nullopt, printedFormat).shownFrom, QString());  // SYS.CVNo Null
    exec(QStringLiteral("UPDATE SYS SET CVNo = 42"));
    // With CVNo 42 the format makes the keys 0042 and 0041. Neither is in CDB2 yet, so nothing is
    // proposed, not even the x handed in.
    QCOMPARE(run(4, QStringLiteral("x"), QStringLiteral("y"), std::nullopt, printedFormat).shownFrom, QString());
    exec(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('0041', 'P-41')"));
    QCOMPARE(run(4, QString(), QString(), std::nullopt, printedFormat).shownTo, QStringLiteral("P-41"));
    exec(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES ('0042', 'P-42')"));
    // Now both vouchers exist and 0042 wins over 0041.
    const RangeShown s = run(4, QStringLiteral("x"), QStringLiteral("y"), std::nullopt, printedFormat);
    QCOMPARE(s.shownFrom, QStringLiteral("P-42"));
    QVERIFY(s.ok);
    QCOMPARE(s.from, QStringLiteral("P-42"));
  }

  // Periods and years.
  void periodsAndYears() {
    exec(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202401', '2024-01-01', '2024-01-31')"));
    QVERIFY(run(5, QStringLiteral("202401"), QStringLiteral("202401"), qMakePair(QStringLiteral("202401"), QStringLiteral("202401"))).ok);
    // No rows are inserted for these years, unlike the period above.
    QVERIFY(run(6, QString(), QString(), qMakePair(QStringLiteral("2023"), QStringLiteral("2024"))).ok);
    // One value is too short, the other has four characters but a letter among them.
    for (const QString& bad : {QStringLiteral("24"), QStringLiteral("20a4")}) {
      prompts_->clear();
      prompts_->answer(orv::forms::vbOK);
      // The null second value leaves the ending box untouched, so the one message expected names
      // the beginning year.
      QVERIFY(!run(6, QString(), QString(), qMakePair(bad, QString())).ok);
      QCOMPARE(prompts_->messages(),
               QStringList{QStringLiteral("«%1» is not a valid year. Please type a correct year.").arg(bad)});
    }
  }
};

ORV_TEST_CLASS(TestRangeDialog)
#include "tst_range.moc"
