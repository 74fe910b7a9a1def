/*
 * Checks the date, bank, period and quarter selection dialogs from the user's side: what each
 * shows on opening, what it refuses, and what it hands back. A test plans its clicks and keys in a
 * lambda, drive queues that and runs the dialog's entry, and the caller's variables are compared
 * once the entry returns. The session s_, made anew for each test, supplies the database with two
 * banks, the fixed day and the scripted message answers. An answer has to be queued before the
 * showing that will need it.
 */
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "DialogTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/module1.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectDateBank.h"
#include "ui/dialogs/frmSelectPeriod.h"

using namespace orv::ui::dialogs;
using orv::forms::instance;
using orv::test::click;
using orv::test::drive;
using orv::test::find;
using orv::test::option;
using orv::test::picker;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;

namespace {

// The day each session takes as today. Expected values follow from it: 2024-02-15 as a proposed
// date, 202402 as a proposed month.
const QDate kToday(2024, 2, 15);

// The text form in which frmSelectDate takes and returns its dates, so results compare as plain
// strings.
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// How the user ends a showing.
enum class End { Ok, Cancel, Esc, CloseBox, OkByKey };

// The ok and cancel buttons matter to the first two endings alone. The key endings go to the
// window itself, so they test its handling of Esc and Alt+O rather than a button's click.
void finish(QWidget* w, End how, QPushButton* ok, QPushButton* cancel) {
  switch (how) {
    case End::Ok: click(ok); break;
    case End::Cancel: click(cancel); break;
    case End::Esc: QTest::keyClick(w, Qt::Key_Escape); break;
    case End::CloseBox: w->close(); break;
    case End::OkByKey: QTest::keyClick(w, Qt::Key_O, Qt::AltModifier); break;
  }
}

}  // namespace

class TestSelectionDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<orv::test::DialogSession> s_;

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  // A new session per test, so a bank, date or prompt left by one test cannot reach the next. The
  // banks go in here because the session starts without them: 1 is BDO with account 1021, 2 is BPI
  // with account 1022.
  void init() {
    s_ = std::make_unique<orv::test::DialogSession>(kToday);
    orv::test::addBanks(s_->db.conn());
  }
  // The prompt check reads the script the session owns, so it has to come before the reset that
  // destroys it.
  void cleanup() {
    ORV_VERIFY_PROMPTS(s_->prompts);
    s_.reset();
  }

  // Every way out: only OK (by click or access key) hands values back.
  void endings_data() {
    // The enum travels as an int, which QtTest can store without a metatype declaration for End;
    // endings() casts it back.
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("result");
    QTest::newRow("ok") << int(End::Ok) << true;
    QTest::newRow("cancel") << int(End::Cancel) << false;
    QTest::newRow("esc") << int(End::Esc) << false;
    QTest::newRow("close box") << int(End::CloseBox) << false;
    QTest::newRow("ok by access key") << int(End::OkByKey) << true;
  }
  // The period starts at 202311 and the picker is moved to 20 January 2024. OK must therefore give
  // 202401, the day being dropped, while the other endings must leave 202311 as it was.
  void endings() {
    QFETCH(int, how);
    QFETCH(bool, result);
    QString period = QStringLiteral("202311");
    const bool ok = drive(
        [how](QWidget* w) {
          picker(w, "dtpReportDate")->setDate(QDate(2024, 1, 20));
          finish(w, End(how), option(w, 0), option(w, 1));
        },
        [&] { return instance<frmSelectPeriod>().ShowDialog(period); });
    QCOMPARE(ok, result);
    QCOMPARE(period, result ? QStringLiteral("202401") : QStringLiteral("202311"));
  }

  // A month typed by its name over the one shown, after Ctrl+A or a Tab
  // into the box: "Jan 2027" is January 2027, whatever month was shown.
  void monthTypedByName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("period");
    QTest::newRow("short name") << "Jan 2027" << true << "202701";
    QTest::newRow("small letters") << "mar 2026" << true << "202603";
    // The row without Ctrl+A: here the focus arriving by Tab must itself make the typing replace
    // the month shown.
    QTest::newRow("whole name, entered by Tab") << "September 2025" << false << "202509";
    QTest::newRow("June, not January") << "Jun 2024" << true << "202406";
  }
  void monthTypedByName() {
    QFETCH(QString, typed);
    QFETCH(bool, selectAll);
    QString period = QStringLiteral("202312");
    QVERIFY(drive(
        [&](QWidget* w) {
          auto* box = picker(w, "dtpReportDate");
          // The focus reason is part of the test, since a box can select its contents on Tab focus
          // but not on a plain setFocus().
          box->setFocus(Qt::TabFocusReason);
          if (selectAll) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(box, typed);
          click(option(w, 0));
        },
        [&] { return instance<frmSelectPeriod>().ShowDialog(period); }));
    QTEST(period, "period");
  }

  // Dates: defaults, order, malformed dates handed in.
  void selectDate() {
    auto& f = instance<frmSelectDate>();
    // Neither text is a date, one being empty and the other malformed, so both pickers must open
    // on today.
    QString start, end = QStringLiteral("garbage");
    bool check = false;
    QStringList shown;
    QVERIFY(drive(
        [&](QWidget* w) {
          // Gathered here and compared after the showing: a failed QCOMPARE inside the lambda
          // would return from the lambda, not from the test.
          shown << iso(picker(w, "dtpStartDate")->date()) << iso(picker(w, "dtpEndDate")->date());
          click(find<QPushButton>(w, QStringLiteral("cmdOption0")));
        },
        [&] { return f.ShowDialog(start, end, check); }));
    QCOMPARE(shown, (QStringList{"2024-02-15", "2024-02-15"}));
    QCOMPARE(start, QStringLiteral("2024-02-15"));

    // With a start of 2024-03-01 and no end, the end picker opens on the start's day, not on
    // today. Moving the start to 2 March then puts it one day past the end, which OK must refuse.
    start = QStringLiteral("2024-03-01");
    end.clear();
    s_->prompts.answer(orv::forms::vbOK);
    const bool ok = drive(
        [&](QWidget* w) {
          QCOMPARE(picker(w, "dtpEndDate")->date(), QDate(2024, 3, 1));
          picker(w, "dtpStartDate")->setDate(QDate(2024, 3, 2));
          click(find<QPushButton>(w, QStringLiteral("cmdOption0")));
          QVERIFY(w->isVisible());  // refused, still open
          click(find<QPushButton>(w, QStringLiteral("cmdOption1")));
        },
        [&] { return f.ShowDialog(start, end, check); });
    QVERIFY(!ok);
    QCOMPARE(s_->prompts.messages(), QStringList{QStringLiteral("The Start Date must not be greater than End Date.")});
    QCOMPARE(s_->prompts.last().icon(), int(orv::forms::vbExclamation));
    // The picker stood on 2 March when Cancel was pressed, yet the caller's start is still 1 March
    // and its end still empty.
    QCOMPARE(start, QStringLiteral("2024-03-01"));
    QCOMPARE(end, QString());
  }

  // The server-date check: only days before the server's pass; the start is
  // reported first.
  void serverDate_data() {
    // Offsets are days from the server's date. In "server day" the start (-3) passes and the end
    // (0) is refused, so the message names offset 0. With 0 and 2 both are refused and the start's
    // 0 is named.
    QTest::addColumn<int>("startOffset");
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("refusedOffset");  // 99: accepted
    QTest::newRow("day before") << -1 << -1 << true << 99;
    QTest::newRow("server day") << -3 << 0 << true << 0;
    QTest::newRow("after") << -3 << 1 << true << 1;
    QTest::newRow("both refused: start first") << 0 << 2 << true << 0;
    QTest::newRow("check off: future") << 5 << 9 << false << 99;
  }
  void serverDate() {
    QFETCH(int, startOffset);
    QFETCH(int, endOffset);
    QFETCH(bool, check);
    QFETCH(int, refusedOffset);
    // Counted from what ServerDate() answers rather than from kToday, so the rows hold whatever
    // day that is.
    const QDate server = orv::app::ServerDate().date();
    QString start = iso(server.addDays(startOffset)), end = iso(server.addDays(endOffset));
    const QString startIn = start;
    // Queued just for the rows that expect a refusal; an accepted row expects no message.
    if (refusedOffset != 99) s_->prompts.answer(orv::forms::vbOK);
    const bool ok = drive(
        [&](QWidget* w) {
          const QPointer<QWidget> alive(w);  // what it presses may close and delete it
          click(find<QPushButton>(w, QStringLiteral("cmdOption0")));
          // After a refusal the dialog is still open and has to be cancelled for the showing to
          // end with false.
          if (alive && w->isVisible()) click(find<QPushButton>(w, QStringLiteral("cmdOption1")));
        },
        [&] { return instance<frmSelectDate>().ShowDialog(start, end, check); });
    QCOMPARE(ok, refusedOffset == 99);
    if (refusedOffset != 99) {
      // The English locale fixes the month's name, so the expected message does not vary with the
      // machine's language.
      const QString day = QLocale(QLocale::English).toString(server.addDays(refusedOffset), QStringLiteral("dd MMM yyyy"));
      QCOMPARE(s_->prompts.messages(),
               QStringList{QStringLiteral("The date %1 is not valid for this report. Select a different date.").arg(day)});
      QCOMPARE(s_->prompts.last().icon(), int(orv::forms::vbInformation));
      QCOMPARE(start, startIn);
    }
  }

  // A bank is required; each showing starts with none; Cancel keeps the
  // caller's values.
  void dateBank() {
    auto& f = instance<frmSelectDateBank>();
    // Recognisable starting values: "x" is no date, so the picker must show today, and bank 7 is
    // not among the banks added. OK must replace all four.
    QString date = QStringLiteral("x");
    qint16 bank = 7;
    QString name = QStringLiteral("old"), account = QStringLiteral("9999");
    s_->prompts.answer(orv::forms::vbOK);
    QVERIFY(drive(
        [&](QWidget* w) {
          QCOMPARE(picker(w, "dtpReportDate")->date(), kToday);
          QCOMPARE(picker(w, "dtpReportDate")->displayFormat(), QStringLiteral("MM/dd/yyyy"));
          // OK with no bank chosen uses up the queued answer and must leave the dialog open.
          click(option(w, 0));
          QVERIFY(w->isVisible());
          auto* box = find<QLineEdit>(w, QStringLiteral("txtBank"));
          QVERIFY(box->isReadOnly());
          // A bank's long name shows whole, not only its end.
          QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("METROBANK - CURRENT ACCOUNT 123-7-12345-6")) <
                  box->contentsRect().width());
          // The pick is planned before the button is pressed, because the list is modal and the
          // click returns only after it has closed.
          orv::test::pickWhenListed(QStringLiteral("BPI - CURRENT"));
          click(find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
          QCOMPARE(find<QLineEdit>(w, QStringLiteral("txtBank"))->text(), QStringLiteral("BPI - CURRENT"));
          click(option(w, 0));
        },
        [&] { return f.ShowDialog(date, bank, name, account); }));
    QCOMPARE(s_->prompts.messages(), QStringList{QStringLiteral("Please select a bank.")});
    QCOMPARE(date, QStringLiteral("2024-02-15"));
    // The cast gives both sides of QCOMPARE the same type, which it requires. Number 2 and account
    // 1022 both come from the BPI row.
    QCOMPARE(bank, qint16(2));
    QCOMPARE(name, QStringLiteral("BPI - CURRENT"));
    QCOMPARE(account, QStringLiteral("1022"));

    // The next showing remembers no bank.
    s_->prompts.answer(orv::forms::vbOK);
    QVERIFY(!drive(
        [&](QWidget* w) {
          QCOMPARE(find<QLineEdit>(w, QStringLiteral("txtBank"))->text(), QString());
          click(option(w, 0));
          QVERIFY(w->isVisible());
          click(option(w, 1));
        },
        [&] { return f.ShowDialog(date, bank, name, account); }));
    // The script keeps the messages of both showings, so one refusal in each makes two.
    QCOMPARE(s_->prompts.messages().size(), 2);
    QCOMPARE(bank, qint16(2));
    QCOMPARE(account, QStringLiteral("1022"));
  }

  // Range and bank: by code or by account; Enter in the empty bank box of
  // the period dialog moves on once and opens the list.
  void rangeBankAndPeriodBank() {
    QString start = QStringLiteral("a"), end = QStringLiteral("b"), account = QStringLiteral("keep");
    QVERIFY(drive(
        [&](QWidget* w) {
          // The start stays on 15 February, so the range runs backwards and must come back that
          // way.
          picker(w, "dtpReportDateEnd")->setDate(QDate(2024, 2, 10));  // order not tested
          orv::test::pickWhenListed(QStringLiteral("BDO - SAVINGS"));
          click(find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
          click(option(w, 0));
        },
        [&] { return instance<frmSelectDateRangeBank>().ShowDialogCode(start, end, account); }));
    QCOMPARE(start, QStringLiteral("2024-02-15"));
    QCOMPARE(end, QStringLiteral("2024-02-10"));
    // This entry hands back the bank's ledger account, 1021 for BDO, and not its number 1.
    QCOMPARE(account, QStringLiteral("1021"));

    QString period;
    qint16 bank = 0;
    account.clear();
    QVERIFY(drive(
        [&](QWidget* w) {
          auto* box = find<QLineEdit>(w, QStringLiteral("txtBank"));
          // The QTRY checks keep the event loop running until focus and text have settled; a plain
          // comparison could run too early.
          QTRY_VERIFY(box->hasFocus());
          orv::test::pickWhenListed(QStringLiteral("BPI - CURRENT"));
          QTest::keyClick(box, Qt::Key_Return);
          QTRY_COMPARE(box->text(), QStringLiteral("BPI - CURRENT"));
          // Focus must rest on the button next to the box. If Enter were handled twice, it would
          // already have gone past it.
          QTRY_COMPARE(w->focusWidget(), find<QPushButton>(w, QStringLiteral("cmdCashInBank")));  // moved on once
          click(option(w, 0));
        },
        [&] { return instance<frmSelectPeriodBank>().ShowDialog(period, account, bank); }));
    QCOMPARE(period, QStringLiteral("202402"));
    QCOMPARE(bank, qint16(2));
    QCOMPARE(account, QStringLiteral("1022"));
  }

  // Month ranges: malformed periods show this month; the journal's types;
  // other books hand back the type given; captions of the caller.
  void periodRanges() {
    // One period is too short and the other has a letter in its month, so both ends fall back to
    // February 2024.
    QString first = QStringLiteral("2024"), last = QStringLiteral("20241x");
    PeriodRangeCaptions captions;
    captions.window = QStringLiteral("Search O.R. Ranged");
    captions.frame = QStringLiteral("Search O.R.");
    captions.start = QStringLiteral("Start :");
    captions.end = QStringLiteral("End :");
    QVERIFY(drive(
        [&](QWidget* w) {
          QCOMPARE(w->windowTitle(), QStringLiteral("Search O.R. Ranged"));
          QCOMPARE(find<QLabel>(w, QStringLiteral("lblRep(0)"))->text(), QStringLiteral("Start :"));
          QVERIFY(!find<QLineEdit>(w, QStringLiteral("txtEntity"))->isVisible());
          // The end picker holds the month's last day, the 29th in leap year 2024, though its
          // format shows only month and year.
          QCOMPARE(picker(w, "dtpEnd")->date(), QDate(2024, 2, 29));
          QCOMPARE(picker(w, "dtpStart")->displayFormat(), QStringLiteral("MMM yyyy"));
          picker(w, "dtpStart")->setDate(QDate(2024, 5, 1));
          click(option(w, 0));
        },
        [&] { return instance<frmSelectPeriodRange>().ShowDialog(first, last, captions); }));
    QCOMPARE(first, QStringLiteral("202405"));  // after the end: accepted
    QCOMPARE(last, QStringLiteral("202402"));
    // Without captions the standard title is back, so those of the showing before have not stuck.
    // The entry negates its result because Cancel is expected, which lets QVERIFY pass.
    QVERIFY(drive([&](QWidget* w) { QCOMPARE(w->windowTitle(), QStringLiteral("Select Period")); click(option(w, 1)); },
                  [&] { return !instance<frmSelectPeriodRange>().ShowDialog(first, last); }));

    struct Case {
      const char* book;
      int pick;  // -1: leave as proposed
      QString type;
    };
    // For JV, leaving the list on all transactions gives an empty type, while index 1 gives YE and
    // index 0 gives JV. For AR the list is hidden and the caller's "given" comes back untouched.
    for (const Case& c : {Case{"JV", -1, QString()}, Case{"JV", 1, "YE"}, Case{"JV", 0, "JV"}, Case{"AR", -1, "given"}}) {
      QString s = QStringLiteral("202401"), e = QStringLiteral("202403"), type = QStringLiteral("given");
      QVERIFY(drive(
          [&](QWidget* w) {
            auto* list = find<QComboBox>(w, QStringLiteral("cboBatchType"));
            QCOMPARE(list->isVisible(), c.book == QLatin1String("JV"));
            if (list->isVisible()) QCOMPARE(list->currentText(), QStringLiteral("(ALL TRANSACTIONS)"));
            if (c.pick >= 0) list->setCurrentIndex(c.pick);
            click(option(w, 0));
          },
          [&] { return instance<frmSelectPeriodRangeType>().ShowDialog(s, e, type, QString::fromLatin1(c.book)); }));
      QCOMPARE(s, QStringLiteral("202401"));
      QCOMPARE(e, QStringLiteral("202403"));
      QCOMPARE(type, c.type);
    }
  }

  // The report date: empty shows today; Close keeps the caller's text.
  void reportDate() {
    QString date;
    bool check = false;
    QVERIFY(drive([&](QWidget* w) { click(find<QPushButton>(w, QStringLiteral("cmdOption0"))); },
                  [&] { return instance<frmSelectReportDate>().ShowDialog(date, check); }));
    QCOMPARE(date, QStringLiteral("2024-02-15"));
    date = QStringLiteral("2023-12-31");
    QVERIFY(!drive(
        [&](QWidget* w) {
          QCOMPARE(picker(w, "dtpReportDate")->date(), QDate(2023, 12, 31));
          click(find<QPushButton>(w, QStringLiteral("cmdOption1")));
        },
        [&] { return instance<frmSelectReportDate>().ShowDialog(date, check); }));
    QCOMPARE(date, QStringLiteral("2023-12-31"));
    // By keys: the date is the dialog's only field, and Enter in it presses
    // "&Ok".
    date.clear();
    QVERIFY(drive(
        [&](QWidget* w) {
          auto* day = picker(w, "dtpReportDate");
          // A day other than today, so the result shows that Enter took the field's value and not
          // the proposed date.
          day->setDate(QDate(2024, 2, 10));
          QCOMPARE(w->focusWidget(), day);
          QTest::keyClick(day, Qt::Key_Return);
          QCoreApplication::processEvents();
          if (w->isVisible()) click(find<QPushButton>(w, QStringLiteral("cmdOption1")));  // Enter did nothing
        },
        [&] { return instance<frmSelectReportDate>().ShowDialog(date, check); }));
    QCOMPARE(date, QStringLiteral("2024-02-10"));
  }

  // The quarter before today's; years of four digits, trimmed; Year and
  // Quarter change only on OK, also when OK comes by its access key.
  void quarter() {
    auto& f = instance<frmSelectQuarter>();
    // Opens the dialog as if on the given day, reads the proposal as text such as "2023Q4" and
    // cancels. The day stays set afterwards, until the next call or the end of the session.
    auto proposed = [&](const QDate& today) {
      orv::runtime::setToday(today);
      QString year;
      int quarter = 0;
      drive(
          [&](QWidget* w) {
            year = find<QLineEdit>(w, QStringLiteral("txtYear"))->text();
            // The option buttons count from 0 and the quarters from 1, so optQuarter(2) below
            // means quarter 3.
            for (int i = 0; i < 4; ++i)
              if (find<QRadioButton>(w, QStringLiteral("optQuarter(%1)").arg(i))->isChecked()) quarter = i + 1;
            click(option(w, 1));
          },
          [&] { return f.ShowModal(); });
      return year + u'Q' + QString::number(quarter);
    };
    // February lies in the first quarter, so the one before it is the fourth of the previous year.
    // 1 July is the first day of the third quarter and must already propose the second.
    QCOMPARE(proposed(QDate(2024, 2, 15)), QStringLiteral("2023Q4"));
    QCOMPARE(proposed(QDate(2024, 7, 1)), QStringLiteral("2024Q2"));
    QVERIFY(!f.Valid());

    drive(
        [&](QWidget* w) {
          // The spaces around the year must be gone from what Year() returns.
          orv::test::typeInto(find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral(" 2024 "));
          find<QRadioButton>(w, QStringLiteral("optQuarter(2)"))->setChecked(true);
          click(option(w, 0));
        },
        [&] { return f.ShowModal(); });
    QVERIFY(f.Valid());
    QCOMPARE(f.Year(), QStringLiteral("2024"));
    QCOMPARE(f.Quarter(), qint16(3));

    // One year is too short; the other has four characters, but one is a letter, so checking the
    // length alone would let it through.
    for (const QString& bad : {QStringLiteral("24"), QStringLiteral("20a4")}) {
      s_->prompts.answer(orv::forms::vbOK);
      drive(
          [&](QWidget* w) {
            auto* box = find<QLineEdit>(w, QStringLiteral("txtYear"));
            orv::test::typeInto(box, bad);
            QTest::keyClick(w, Qt::Key_O, Qt::AltModifier);  // OK by its access key validates the year first
            QVERIFY(w->isVisible());
            QVERIFY(box->hasFocus());
            click(option(w, 1));
          },
          [&] { return f.ShowModal(); });
      QCOMPARE(s_->prompts.messages().last(), bad + QStringLiteral(" is not a valid year."));
      // Valid() speaks for the latest showing, so it is false again after this Cancel, while
      // Year() and Quarter() still hold the 2024 and 3 accepted earlier.
      QVERIFY(!f.Valid());
      QCOMPARE(f.Year(), QStringLiteral("2024"));  // unchanged by the Cancel
      QCOMPARE(f.Quarter(), qint16(3));
    }
  }
};

// Runs during static initialisation, before main() starts, and stores a factory, so the test
// object itself is not built until the factory is called. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp.
ORV_TEST_CLASS(TestSelectionDialogs)
#include "tst_dialogs.moc"
