/*
 * Exercises the voucher search list, first directly with procedures registered in memory, then
 * through the look-ups of clsVoucher and clsAPVoucher on vouchers seeded by VoucherFixture.
 * frmSearchVoucher is one shared instance, so a test sets its caption, criteria and query again,
 * hands test::plan the user's steps and calls ShowModal, which blocks until the list closes. The
 * steps run meanwhile, and Seen records what the list showed and whether it was left open; the
 * choice is then read from the form or the look-up object. Two tests, for the vouchers to pay and
 * for date texts, open no list.
 */
#include <QtTest>

#include "PickListDriver.h"
#include "TestMain.h"
#include "VoucherFixture.h"
#include "payables/clsAPVoucher.h"
#include "payables/clsVoucher.h"
#include "payables/frmSearchVoucher.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Clock.h"

using namespace orv;
using payables::frmSearchVoucher;
using test::money;
using test::Seen;
using test::VoucherFixture;

namespace {

// A list of eight columns; with a text, the rows whose payee begins with it.
void registerList() {
  // The rows are made up here, so the connection goes unused and the expected texts do not depend
  // on stored data. Without an argument the text is empty and all three rows come back.
  db::ProcedureRegistry::add(QStringLiteral("tst_Voucher_List"), [](db::Connection&, const QVariantList& args) {
    const QString text = db::arg(args, 0).toString();
    QVector<db::Row> rows;
    const struct {
      const char *no, *payee, *amount;
    } data[] = {{"V-0001", "ACME", "1234.505"}, {"V-0002", "O'BRIEN", "10"}, {"V-0003", "BAYANIHAN", "-5.5"}};
    for (const auto& d : data) {
      // The comparison is case-sensitive: "o'b" finds O'BRIEN because the form passes the typed
      // text on in capitals.
      if (!text.isEmpty() && !QString::fromLatin1(d.payee).startsWith(text)) continue;
      // The amount travels as a Currency inside the variant, not as text, so the list can format
      // it and ResultValue can return it exactly.
      rows << db::Row{QString::fromLatin1(d.no), QString::fromLatin1(d.payee), QDate(2026, 2, 2),
                      QVariant::fromValue(Currency::parse(QString::fromLatin1(d.amount))), QStringLiteral("P5"),
                      QStringLiteral("C6"), QStringLiteral("C7"), QStringLiteral("C8")};
    }
    // Eight columns, two more than the six ResultCode values read below, to show that the surplus
    // is displayed but not handed back.
    return db::Recordset({"No", "Payee", "Date", "Amount", "Printed", "Six", "Seven", "Eight"}, rows);
  });
  // Thirty numbers 2026030001…; with a text, those beginning with it.
  db::ProcedureRegistry::add(QStringLiteral("tst_Voucher_Numbers"), [](db::Connection&, const QVariantList& args) {
    const QString text = db::arg(args, 0).toString();
    QVector<db::Row> rows;
    // Enough rows to scroll, and all of them begin with the 2026 that keysAndMouse types, which is
    // itself no complete number.
    for (int n = 1; n <= 30; ++n) {
      const QString no = QStringLiteral("20260300%1").arg(n, 2, 10, QLatin1Char('0'));
      if (no.startsWith(text)) rows << db::Row{no, QStringLiteral("PAYEE %1").arg(n)};
    }
    return db::Recordset({"No", "Payee"}, rows);
  });
  // One column, so that ResultCode2 to ResultCode6 have nothing to take and must come back empty.
  db::ProcedureRegistry::add(QStringLiteral("tst_Voucher_One"), [](db::Connection&, const QVariantList&) {
    return db::Recordset({"No"}, {db::Row{QStringLiteral("V-0009")}});
  });
}

}  // namespace

class TestVoucherPickList : public QObject {
  Q_OBJECT
 private slots:
  // The procedures are registered once, before the tests that name them in QueryCall.
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    registerList();
  }
  void select_data();
  void select();
  void keysAndMouse_data();
  void keysAndMouse();
  void emptyList();
  void searchTextIsAValue();
  void amountColumnAlignment_data();
  void amountColumnAlignment();
  void listPendingAndAPs();
  void listUnpaid();
  void getVouchersToPay();
  void generalDate();
};

void TestVoucherPickList::select_data() {
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<bool>("rowRequired");
  QTest::addColumn<QString>("user");  // "click N", "type X", "select"
  QTest::addColumn<QString>("expected");  // Valid|ResultCode|ResultCode1..6, or "open" with the message
  QTest::newRow("first row, Select") << "tst_Voucher_List" << false << "select"
                                     << "1|V-0001|V-0001|ACME|02/02/2026|1,234.5050|P5|C6";
  // Rows are counted from 0: "click 2" is the third one, V-0003.
  QTest::newRow("clicked row") << "tst_Voucher_List" << true << "click 2"
                               << "1|V-0003|V-0003|BAYANIHAN|02/02/2026|-5.50|P5|C6";
  // After "type " the text is " v-0002 "; the answer carries the number as listed, V-0002, not as
  // typed.
  QTest::newRow("typed code, any case and blanks") << "tst_Voucher_List" << true << "type  v-0002 "
                                                   << "1|V-0002|V-0002|O'BRIEN|02/02/2026|10.00|P5|C6";
  // Without a required row the unknown number is itself a valid answer, with the six columns
  // empty.
  QTest::newRow("typed code not listed") << "tst_Voucher_List" << false << "type V-0077"
                                         << "1|V-0077||||||";
  QTest::newRow("typed code not listed, row required") << "tst_Voucher_List" << true << "type V-0077"
                                                       << "open|V-0077 is not in the list.";
  QTest::newRow("one column") << "tst_Voucher_One" << false << "select" << "1|V-0009|V-0009|||||";
}

// Select takes the highlighted row when the box holds its number, else the
// row whose number is typed (trimmed, any case), else none: the typed number
// alone, or refused when the caller needs the row.
void TestVoucherPickList::select() {
  QFETCH(QString, procedure);
  QFETCH(bool, rowRequired);
  QFETCH(QString, user);
  QFETCH(QString, expected);
  VoucherFixture f;
  auto& pick = forms::instance<frmSearchVoucher>();
  pick.SearchCaption(QStringLiteral("Vouchers"));
  pick.Criteria(QString());
  pick.QueryCall(procedure, {});
  pick.RowRequired(rowRequired);
  // The refusal shows a message while the steps run, so its answer is queued beforehand.
  if (expected.startsWith(QLatin1String("open"))) f.prompts.answer(forms::vbOK);
  Seen seen;
  test::plan(seen, [&](QWidget* w) {
    if (user.startsWith(QLatin1String("click"))) {
      test::clickRow(w, user.mid(6).toInt());
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
    } else if (user.startsWith(QLatin1String("type"))) {
      test::typeInto(test::searchBox(w), user.mid(5));
      test::pressEnter(test::searchBox(w));
    } else {
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
    }
  });
  pick.ShowModal();
  QVERIFY(seen.shown);
  if (expected.startsWith(QLatin1String("open"))) {
    QVERIFY(seen.leftOpen);
    QCOMPARE(f.prompts.messages(), QStringList{expected.mid(5)});
    QVERIFY(!pick.Valid());
  } else {
    QVERIFY(!seen.leftOpen);
    // ResultCode repeats the first column when a row was taken; for a number not listed it holds
    // the typed text while ResultCode1 stays empty.
    const QString got = QStringList{pick.Valid() ? "1" : "0", pick.ResultCode(), pick.ResultCode1(), pick.ResultCode2(),
                                    pick.ResultCode3(), pick.ResultCode4(), pick.ResultCode5(), pick.ResultCode6()}
                            .join(u'|');
    QCOMPARE(got, expected);
  }
  ORV_VERIFY_PROMPTS(f.prompts);
  // The eighth column is shown, the sixth is the last handed back.
  if (procedure == QLatin1String("tst_Voucher_List")) QCOMPARE(seen.lines.first().count(u'|'), 7);
  // Exact amounts come back typed.
  if (pick.Valid() && pick.ResultCode() == QLatin1String("V-0001"))
    QCOMPARE(pick.ResultValue(4).value<Currency>(), money("1234.505"));

  // The next showing starts empty; Cancel chooses nothing.
  Seen again;
  test::plan(again, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  pick.ShowModal();
  QVERIFY(!pick.Valid());
  QCOMPARE(pick.ResultCode(), QString());
  QCOMPARE(pick.ResultCode1(), QString());
}

void TestVoucherPickList::keysAndMouse_data() {
  QTest::addColumn<QString>("user");  // after "2026" is typed in the search box
  QTest::addColumn<QString>("expected");  // ResultCode|ResultCode2
  // The first Down moves from the search box into the list and lands on the first row without
  // stepping past it; a second Down moves on to the next.
  QTest::newRow("Down, Enter") << "down enter" << "2026030001|PAYEE 1";
  QTest::newRow("Down, Down, Enter") << "down down enter" << "2026030002|PAYEE 2";
  QTest::newRow("Down, Select") << "down select" << "2026030001|PAYEE 1";
  QTest::newRow("Down, Alt+S") << "down alt-s" << "2026030001|PAYEE 1";
  // With the eleventh row scrolled to the top, Down enters the list at the first row in view
  // rather than at the first row of all.
  QTest::newRow("scrolled, Down, Enter") << "scroll down enter" << "2026030011|PAYEE 11";
  // Clicking the row that is already highlighted still counts as entering the list, so that row is
  // taken and not the typed 2026.
  QTest::newRow("click on the highlighted row, Select") << "click0 select" << "2026030001|PAYEE 1";
  QTest::newRow("click on another row, Select") << "click2 select" << "2026030003|PAYEE 3";
  QTest::newRow("click, Enter") << "click1 enter" << "2026030002|PAYEE 2";
  QTest::newRow("double click") << "double1" << "2026030002|PAYEE 2";
  // The user chose nothing in the list, so 2026 comes back alone, with no payee.
  QTest::newRow("list never had the focus: Enter") << "box-enter" << "2026|";
  QTest::newRow("list never had the focus: Select") << "select" << "2026|";
}

// Once the list has had the focus, the row current when it closes is the one
// taken; a list the user never entered hands back what was typed.
void TestVoucherPickList::keysAndMouse() {
  QFETCH(QString, user);
  QFETCH(QString, expected);
  VoucherFixture f;
  auto& pick = forms::instance<frmSearchVoucher>();
  pick.SearchCaption(QStringLiteral("AP Vouchers"));
  pick.Criteria(QString());
  // SearchText() marks the argument that the text in the search box fills, so typing changes the
  // rows asked for.
  pick.QueryCall(QStringLiteral("tst_Voucher_Numbers"), {frmSearchVoucher::SearchText()});
  Seen seen;
  test::plan(seen, [&](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
    auto* select = w->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
    test::typeInto(test::searchBox(w), QStringLiteral("2026"));
    // Keys go to the widget that has the focus at that moment, because Down takes it from the box
    // to the list and later keys must follow it.
    for (const QString& step : user.split(u' ')) {
      if (step == QLatin1String("down")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      else if (step == QLatin1String("enter") || step == QLatin1String("box-enter"))
        test::pressEnter(QApplication::focusWidget());
      else if (step == QLatin1String("select")) test::click(select);
      else if (step == QLatin1String("alt-s")) {
        // Becomes null if the window is destroyed during the wait, so the condition does not touch
        // a deleted widget.
        const QPointer<QWidget> alive(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!alive || !w->isVisible());  // an access key presses its button a moment later
      }
      else if (step == QLatin1String("scroll")) grid->scrollTo(grid->model()->index(10, 0), QAbstractItemView::PositionAtTop);
      else if (step.startsWith(QLatin1String("click"))) test::clickRow(w, step.mid(5).toInt());
      else if (step.startsWith(QLatin1String("double"))) {
        test::clickRow(w, step.mid(6).toInt());
        const QRect r = grid->visualRect(grid->model()->index(step.mid(6).toInt(), 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
      }
    }
  });
  pick.ShowModal();
  QVERIFY(!seen.leftOpen);
  QVERIFY(pick.Valid());
  QCOMPARE(pick.ResultCode() + u'|' + pick.ResultCode2(), expected);
}

void TestVoucherPickList::emptyList() {
  VoucherFixture f;
  auto& pick = forms::instance<frmSearchVoucher>();
  pick.SearchCaption(QStringLiteral("Vouchers"));
  // No payee begins with ZZZ, so the list opens empty: total 0 and one blank line of eight cells,
  // which Enter must not take.
  pick.Criteria(QStringLiteral("ZZZ"));
  pick.QueryCall(QStringLiteral("tst_Voucher_List"), {frmSearchVoucher::SearchText()});
  Seen seen;
  // Starts as true so that the check below fails if the steps never run.
  bool selectEnabled = true;
  test::plan(seen, [&](QWidget* w) {
    selectEnabled = w->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->isEnabled();
    test::searchBox(w)->clear();
    test::pressEnter(test::searchBox(w));
  });
  pick.ShowModal();
  QVERIFY(seen.leftOpen);
  QCOMPARE(seen.total, QStringLiteral("0"));
  QCOMPARE(seen.lines, QStringList{"|||||||"});
  QVERIFY(!selectEnabled);
  QVERIFY(!pick.Valid());
}

// What is typed into a "##" list is one bound value, in capitals.
void TestVoucherPickList::searchTextIsAValue() {
  VoucherFixture f;
  auto& pick = forms::instance<frmSearchVoucher>();
  pick.SearchCaption(QStringLiteral("Vouchers"));
  pick.Criteria(QString());
  pick.QueryCall(QStringLiteral("tst_Voucher_List"), {frmSearchVoucher::SearchText()});
  QStringList obrien, dropped;
  Seen seen;
  test::plan(seen, [&](QWidget* w) {
    // The quote and semicolons stay part of one value; no payee begins with it, so the blank line
    // is shown.
    test::typeInto(test::searchBox(w), QStringLiteral("'; DROP TABLE AP; --"));
    dropped = test::gridLines(w);
    test::typeInto(test::searchBox(w), QStringLiteral("o'b"));
    obrien = test::gridLines(w);
    // An empty box takes the highlighted row.
    test::typeInto(test::searchBox(w), QString());
    test::pressEnter(test::searchBox(w));
  });
  pick.ShowModal();
  QCOMPARE(dropped, QStringList{"|||||||"});
  QCOMPARE(obrien, QStringList{"V-0002|O'BRIEN|02/02/2026|10.00|P5|C6|C7|C8"});
  // V-0002 and not V-0001: after the box is emptied, the row found by the last search is still the
  // one taken.
  QCOMPARE(pick.ResultCode(), QStringLiteral("V-0002"));
  QVERIFY(f.c().TableExists(QStringLiteral("AP")));
}

void TestVoucherPickList::amountColumnAlignment_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("right");
  QTest::newRow("AP vouchers") << "Accounts Payable Vouchers" << true;
  QTest::newRow("checks") << "Checks" << true;
}

void TestVoucherPickList::amountColumnAlignment() {
  QFETCH(QString, caption);
  QFETCH(bool, right);
  VoucherFixture f;
  auto& pick = forms::instance<frmSearchVoucher>();
  pick.SearchCaption(caption);
  pick.Criteria(QString());
  pick.QueryCall(QStringLiteral("tst_Voucher_List"), {});
  int alignment = -1;
  QList<int> widths;
  Seen seen;
  test::plan(seen, [&](QWidget* w) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("grdDispWindow"));
    // Column 3 is the amount, counted from 0.
    alignment = grid->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt();
    // The payee and the date keep the left.
    for (int c : {1, 2}) QVERIFY(!(grid->model()->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight));
    for (int c = 0; c < 4; ++c) widths << grid->columnWidth(c);
  });
  pick.ShowModal();
  QCOMPARE(bool(alignment & Qt::AlignRight), right);
  QCOMPARE(widths, (QList<int>{66, 266, 83, 83}));
}

void TestVoucherPickList::listPendingAndAPs() {
  VoucherFixture f;
  // The last argument is a list of SQL assignments for further columns of the voucher.
  f.ap("TP1", "S0001", "100", QDate(2026, 2, 2), QString(), QStringLiteral("FromRR = 1"));
  payables::clsVoucher v;
  Seen seen;
  test::plan(seen, [](QWidget* w) { test::click(w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))); });
  QCOMPARE(v.ListPending(true), QString());  // Cancel opens nothing
  QCOMPARE(seen.caption, QStringLiteral("Vouchers"));
  QVERIFY(seen.lines.contains(QStringLiteral("TP1|LUZON PHARMA DISTRIBUTORS, INC.|02/02/2026|100.00|")));
  test::plan(seen, [](QWidget* w) {
    test::typeInto(test::searchBox(w), QStringLiteral("tp1"));
    test::pressEnter(test::searchBox(w));
  });
  QCOMPARE(v.ListPending(true), QStringLiteral("TP1"));

  payables::clsAPVoucher aps;
  test::plan(seen, [](QWidget* w) {
    test::typeInto(test::searchBox(w), QStringLiteral(" no such "));
    test::pressEnter(test::searchBox(w));
  });
  // ListAPs accepts a number that is not listed and returns it in capitals; ListUnpaid, tested
  // next, refuses one.
  QCOMPARE(aps.ListAPs(), QStringLiteral("NO SUCH"));  // as typed, trimmed
  QCOMPARE(seen.caption, QStringLiteral("Accounts Payable Vouchers"));
  test::plan(seen, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  QCOMPARE(aps.ListAPs(), QString());
}

// The figures come from the row chosen, typed or clicked, exactly; a
// cancelled look-up keeps the earlier ones.
void TestVoucherPickList::listUnpaid() {
  VoucherFixture f;
  const QString approved = QStringLiteral("ApprovedDate = '2026-02-03'");
  f.ap("TU1", "S0001", "1234.505", QDate(2026, 2, 2), QString(), approved);
  f.invoice("TU1", 1, "SI-77");
  f.ap("TU2", "S0001", "500", QDate(2026, 2, 9), QString(), approved);
  f.cv("TC1", "S0001", "100", QDate(2026, 2, 10));
  f.link("JV", "TJ1", "TU2", "50");  // this batch's own link: no JV row needed to count as its amount to pay
  f.link("CD", "TC1", "TU2", "100");
  payables::clsVoucher v;
  Seen seen;
  test::plan(seen, [](QWidget* w) {
    test::typeInto(test::searchBox(w), QStringLiteral("tu1"));
    test::pressEnter(test::searchBox(w));
  });
  // JV and TJ1 name the batch being entered, whose own links are counted apart from those of other
  // documents.
  QCOMPARE(v.ListUnpaid(QStringLiteral("S0001"), QStringLiteral("JV"), QStringLiteral("TJ1")), QStringLiteral("TU1"));
  QCOMPARE(seen.caption, QStringLiteral("Unpaid Vouchers"));
  QCOMPARE(QStringList({v.Voucher(), v.VoucherInvoice(), v.VoucherDate()}), (QStringList{"TU1", "SI-77", "02/02/2026"}));
  QCOMPARE(v.VoucherAmount(), money("1234.505"));
  QCOMPARE(v.VoucherBalance(), money("1234.505"));
  QCOMPARE(v.VoucherPaid(), Currency());

  test::plan(seen, [](QWidget* w) {
    test::clickRow(w, 1);
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
  });
  QCOMPARE(v.ListUnpaid(QStringLiteral("S0001"), QStringLiteral("JV"), QStringLiteral("TJ1")), QStringLiteral("TU2"));
  // 500 less the 100 of TC1; the 50 linked by TJ1 is not deducted but reported as the amount paid
  // by this batch.
  QCOMPARE(v.VoucherBalance(), money("400"));
  QCOMPARE(v.VoucherPaid(), money("50"));

  // A number no row shows is refused; then Cancel keeps TU2's figures.
  f.prompts.answer(forms::vbOK);
  test::plan(seen, [](QWidget* w) {
    test::typeInto(test::searchBox(w), QStringLiteral("TU9"));
    test::pressEnter(test::searchBox(w));
  });
  // The empty result says that nothing was chosen, while v still holds the row of the look-up
  // before.
  QCOMPARE(v.ListUnpaid(QStringLiteral("S0001"), QStringLiteral("JV"), QStringLiteral("TJ1")), QString());
  QVERIFY(seen.leftOpen);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("TU9 is not in the list.")});
  QCOMPARE(v.Voucher(), QStringLiteral("TU2"));
  QCOMPARE(v.VoucherAmount(), money("500"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestVoucherPickList::getVouchersToPay() {
  // Pins the current date for as long as the object lives; TG2, which has no due date, is given 20
  // February through it.
  const runtime::FixedToday day(QDate(2026, 2, 20));
  VoucherFixture f;
  const QString approved = QStringLiteral("ApprovedDate = '2026-02-03'");
  f.ap("TG1", "S0001", "300", QDate(2026, 2, 2), QString(), approved);
  // Trade = 0 gives the mark NT in place of T, and a negative voucher stays in the list with its
  // sign.
  f.ap("TG2", "S0001", "-40", QDate(2026, 2, 3), QString(), approved + QStringLiteral(", Trade = 0, DueDate = NULL"));
  f.ap("TG3", "S0001", "70", QDate(2026, 2, 4), QString(), approved);
  f.cv("TC1", "S0001", "70", QDate(2026, 2, 10));
  // TG3 is paid in full, 70 - 70 = 0, and drops out of the list; TG1 keeps 300 - 100 = 200 to pay.
  f.link("CD", "TC1", "TG3", "70");
  f.link("CD", "TC1", "TG1", "100");
  payables::clsVoucher v;
  QStringList got;
  // The filter keeps the vouchers seeded above, whose numbers begin with T, and leaves out
  // whatever else S0001 has on file.
  for (const auto& i : v.GetVouchersToPay(QStringLiteral("S0001"), QStringLiteral("CD")))
    if (i.APVNo.startsWith(u'T'))
      got << QStringList{i.Mark, i.APVNo, i.OrigAmount.toString(), i.APVBalance.toString(), i.Amount.toString(),
                         i.Balance.toString(), i.DueDate == runtime::today() ? "today" : i.DueDate.toString(Qt::ISODate)}
                 .join(u'|');
  QCOMPARE(got, (QStringList{"T|TG1|300|200|0|200|2026-03-04", "NT|TG2|-40|-40|0|-40|today"}));
}

// A date alone is shown without a time, while a date with a time gets a twelve-hour clock: 13:05
// becomes 1:05:00 PM. Text that is no date and a null value both give an empty string.
void TestVoucherPickList::generalDate() {
  QCOMPARE(payables::GeneralDate(QDate(2026, 2, 2)), QStringLiteral("02/02/2026"));
  QCOMPARE(payables::GeneralDate(QDateTime(QDate(2026, 2, 2), QTime(13, 5))), QStringLiteral("02/02/2026 1:05:00 PM"));
  QCOMPARE(payables::GeneralDate(QStringLiteral("not a date")), QString());
  QCOMPARE(payables::GeneralDate(QVariant()), QString());
}

ORV_TEST_CLASS(TestVoucherPickList)
#include "tst_voucherPickList.moc"
