#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "CalendarTestSupport.h"
#include "FormDriver.h"
#include "TestDb.h"
#include "TestMain.h"
#include "masters/calendar/frmFiscalYear.h"
#include "masters/calendar/frmPeriod.h"

using namespace orv;
using db::Params;
using masters::frmFiscalYear;
using masters::frmPeriod;

namespace {

const QString kExists = QStringLiteral("Code already exists!");

// The periods window on a calendar of three months: 202402 closed into the
// ledger, 202403 open with a voucher dated 03/15 and its counter at 5, and
// 202406 unused.
template <class F>
struct WindowFixture {
  test::TestDatabase db{test::TestDatabase::Schema};
  test::PromptsWithAction prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  F& form = forms::instance<F>();
  QWidget* w = nullptr;

  WindowFixture() {
    db::setDBConnection(&db.conn());
    auto& c = db.conn();
    for (const char* p : {"202402", "202403", "202406"}) test::addPeriod(c, QString::fromLatin1(p));
    c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = 5 WHERE Period = '202403'"));
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES ('202402', 'AP', 'MONTH CLOSED')"));
    test::putRow(c, QStringLiteral("AP"),
                 {{QStringLiteral("Voucher"), QStringLiteral("V1")}, {QStringLiteral("VoucherDate"), QDate(2024, 3, 15)},
                  {QStringLiteral("Period"), QStringLiteral("202403")}});
    c.Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES ('2024', ?, ?)"),
              Params{QDate(2024, 1, 1), QDate(2024, 12, 31)});
    w = test::showActive(form);
  }
  ~WindowFixture() {
    // A test that ends in the edit tab with changes is asked whether to
    // drop them: yes, so the window goes with its test.
    prompts.answer(forms::vbYes);
    if (form.IsLoaded()) form.Unload();
    db::setDBConnection(nullptr);
  }

  QLineEdit* box(const char* name) const { return test::find<QLineEdit>(w, QString::fromLatin1(name)); }
  QPushButton* button(const char* name) const { return test::find<QPushButton>(w, QString::fromLatin1(name)); }
  QTreeWidget* list() const { return test::find<QTreeWidget>(w, QStringLiteral("grdAccts")); }
  QStringList listed(int column = 0) const {
    QStringList out;
    for (int r = 0; r < list()->topLevelItemCount(); ++r) out << list()->topLevelItem(r)->text(column);
    return out;
  }
  void select(const QString& key) { list()->setCurrentItem(list()->topLevelItem(int(listed().indexOf(key)))); }
  // Picks a row of the list and opens it in the editor.
  void open(const QString& key) {
    select(key);
    test::chooseTab(w, 1);
  }
  void add() {
    test::chooseTab(w, 1);
    test::click(button("cmdOption(1)"));
  }
  // Types into a box and leaves it with Tab, as a user moves on.
  void typeAndLeave(const char* name, const QString& text) {
    test::typeInto(box(name), text);
    QTest::keyClick(box(name), Qt::Key_Tab);
  }
  void save() { test::click(button("cmdOpt(0)")); }
  // A save that goes through, and its message (the fiscal years show none).
  void saved() {
    const qsizetype before = prompts.messages().size();
    if constexpr (std::is_same_v<F, frmPeriod>) prompts.answer(forms::vbOK);
    save();
    const QStringList message =
        std::is_same_v<F, frmPeriod> ? QStringList{QStringLiteral("Period saved.")} : QStringList{};
    QCOMPARE(prompts.messages().mid(before), message);
  }
  // The stored row: period, dates as shown, counter ("" for Null).
  QStringList period(const QString& p) {
    const db::Recordset rs = db->OpenRecordset(
        QStringLiteral("SELECT Period, PD_Start, PD_END, APVoucher FROM PERIODS WHERE Period = ?"), Params{p});
    if (rs.Eof()) return {};
    return {rs.Text(0), dates::shownDate(rs.Date(1)), dates::shownDate(rs.Date(2)), rs.Text(3)};
  }
};

using PeriodFixture = WindowFixture<frmPeriod>;
using YearFixture = WindowFixture<frmFiscalYear>;

}  // namespace

class TestPeriodWindows : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void addingProposesTheMonth();
  void refusedPeriods_data();
  void refusedPeriods();
  void closedMonthKeepsItsDates();
  void voucherCounter();
  void deleteRefusedWhenUsed();
  void duplicatesWhileAdding();
  void closeBoxCancelsAdding();
  void fiscalYears();
  void fiscalYearOfTheLedgerStays();
  void cancelDropsTheEntry();
  void searchFindsCodeOrDescription();
};

// Entering the empty date boxes of February 2024 proposes its first and
// last day; Save keeps adding, and the list shows the month after Cancel.
void TestPeriodWindows::addingProposesTheMonth() {
  PeriodFixture f;
  f.add();
  f.typeAndLeave("txtCode", QStringLiteral("202404"));
  QTRY_VERIFY(f.box("txtStart")->hasFocus());
  QCOMPARE(f.box("txtStart")->text(), QStringLiteral("04/01/2024"));
  QTest::keyClick(f.box("txtStart"), Qt::Key_Tab);
  QCOMPARE(f.box("txtEnd")->text(), QStringLiteral("04/30/2024"));
  f.saved();
  QCOMPARE(f.period(QStringLiteral("202404")), (QStringList{"202404", "04/01/2024", "04/30/2024", ""}));
  for (const char* name : {"txtCode", "txtStart", "txtEnd", "txtAPVoucher"}) QVERIFY(f.box(name)->text().isEmpty());
  QVERIFY(f.box("txtCode")->hasFocus());
  QVERIFY(!f.listed().contains(QStringLiteral("202404")));
  test::click(f.button("cmdOpt(1)"));
  QCOMPARE(f.listed(), (QStringList{"202402", "202403", "202404", "202406"}));
  QCOMPARE(f.listed(1).at(2), QStringLiteral("04/01/2024"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestPeriodWindows::refusedPeriods_data() {
  QTest::addColumn<QString>("period");
  QTest::addColumn<QString>("start");  // typed when not empty
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("proposed");  // the start box after entering it
  QTest::addColumn<QString>("message");
  const QString format = QStringLiteral("Please enter the period as yyyymm, with a month from 01 to 12.");
  QTest::newRow("month 13") << "202413" << "12/01/2024" << "12/31/2024" << "" << format;
  QTest::newRow("four digits") << "2024" << "12/01/2024" << "12/31/2024" << "" << format;
  QTest::newRow("a letter") << "20240a" << "12/01/2024" << "12/31/2024" << "" << format;
  QTest::newRow("start after end") << "202405" << "05/31/2024" << "05/01/2024" << "05/01/2024"
                                   << "The start date must not be after the end date.";
  QTest::newRow("no date") << "202405" << "05/40/2024" << "05/31/2024" << "05/01/2024"
                           << "Please enter a valid date.";
}

void TestPeriodWindows::refusedPeriods() {
  QFETCH(QString, period);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(QString, proposed);
  QFETCH(QString, message);
  PeriodFixture f;
  const auto before = f.db->OpenRecordset(QStringLiteral("SELECT * FROM PERIODS ORDER BY Period")).Rows();
  f.add();
  f.typeAndLeave("txtCode", period);
  QTRY_VERIFY(f.box("txtStart")->hasFocus());
  QCOMPARE(f.box("txtStart")->text(), proposed);
  f.typeAndLeave("txtStart", start);
  f.typeAndLeave("txtEnd", end);
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(), QStringList{message});
  QCOMPARE(f.db->OpenRecordset(QStringLiteral("SELECT * FROM PERIODS ORDER BY Period")).Rows(), before);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A month closed into the ledger keeps its dates; saving it unchanged still
// works.
void TestPeriodWindows::closedMonthKeepsItsDates() {
  PeriodFixture f;
  const QStringList before = f.period(QStringLiteral("202402"));
  f.open(QStringLiteral("202402"));
  QCOMPARE(f.box("txtEnd")->text(), QStringLiteral("02/29/2024"));
  f.typeAndLeave("txtEnd", QStringLiteral("02/28/2024"));
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral(
               "Period '202402' has been closed into the ledger: its dates 02/01/2024 - 02/29/2024 cannot change.")});
  QCOMPARE(f.period(QStringLiteral("202402")), before);
  f.typeAndLeave("txtEnd", QStringLiteral("02/29/2024"));
  f.saved();
  QCOMPARE(f.w->findChild<QTabWidget*>(QStringLiteral("tabAcct"))->currentIndex(), 0);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The counter is written only when typed, and never below what other
// users' vouchers have raised it to meanwhile.
void TestPeriodWindows::voucherCounter() {
  PeriodFixture f;
  auto other = f.db.openAnother();
  const auto raise = [&] { other->Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = APVoucher + 4 WHERE Period = '202403'")); };
  f.open(QStringLiteral("202403"));
  QCOMPARE(f.box("txtAPVoucher")->text(), QStringLiteral("5"));
  raise();  // 9
  f.typeAndLeave("txtEnd", QStringLiteral("04/01/2024"));
  f.saved();  // the dates only: the 5 shown is not written back
  QCOMPARE(f.period(QStringLiteral("202403")).value(3), QStringLiteral("9"));
  f.open(QStringLiteral("202403"));
  raise();  // 13
  f.typeAndLeave("txtAPVoucher", QStringLiteral("12"));
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.last().text,
           QStringLiteral("The AP voucher number of period '202403' is already 13; it cannot be lowered."));
  QCOMPARE(f.period(QStringLiteral("202403")).value(3), QStringLiteral("13"));
  f.typeAndLeave("txtAPVoucher", QStringLiteral("20"));
  f.saved();
  QCOMPARE(f.period(QStringLiteral("202403")).value(3), QStringLiteral("20"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A used month is not deleted; an unused one after Yes; a month that
// another user uses while the question is up is refused after the Yes.
void TestPeriodWindows::deleteRefusedWhenUsed() {
  PeriodFixture f;
  const auto del = [&](const QString& p) {
    f.select(p);
    test::click(f.button("cmdOption(2)"));
  };
  f.prompts.answer(forms::vbOK);
  del(QStringLiteral("202403"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Cannot delete Period '202403' because it was used."));

  auto other = f.db.openAnother();
  f.prompts.during(QStringLiteral("Are you sure"), [&] {
    test::putRow(*other, QStringLiteral("JV"),
                 {{QStringLiteral("Batch"), QStringLiteral("B1")}, {QStringLiteral("Period"), QStringLiteral("202406")}});
  });
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  del(QStringLiteral("202406"));
  QCOMPARE(f.prompts.messages().mid(1),
           (QStringList{QStringLiteral("Are you sure you want to delete Period '202406' ?"),
                        QStringLiteral("Cannot delete Period '202406' because it was used.")}));
  other->Execute(QStringLiteral("DELETE FROM JV"));
  f.prompts.answer(forms::vbYes);
  del(QStringLiteral("202406"));
  QCOMPARE(f.listed(), (QStringList{"202402", "202403"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A period on file is refused when the box is left; one that another user
// adds after that is refused by Save, and the other user's row stays.
void TestPeriodWindows::duplicatesWhileAdding() {
  PeriodFixture f;
  f.add();
  f.prompts.answer(forms::vbOK);
  f.typeAndLeave("txtCode", QStringLiteral("202406"));
  QCOMPARE(f.prompts.messages(), QStringList{kExists});
  QVERIFY(f.box("txtCode")->hasFocus());

  f.typeAndLeave("txtCode", QStringLiteral("202407"));
  QTRY_VERIFY(f.box("txtStart")->hasFocus());
  QTest::keyClick(f.box("txtStart"), Qt::Key_Tab);
  auto other = f.db.openAnother();
  other->Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202407', ?, ?)"),
                 Params{QDate(2024, 7, 2), QDate(2024, 7, 30)});
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.messages(), (QStringList{kExists, kExists}));
  QCOMPARE(f.period(QStringLiteral("202407")), (QStringList{"202407", "07/02/2024", "07/30/2024", ""}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The close box cancels: the next opening edits the row chosen in its list
// instead of adding it again.
void TestPeriodWindows::closeBoxCancelsAdding() {
  PeriodFixture f;
  f.add();
  f.typeAndLeave("txtCode", QStringLiteral("202408"));
  QTRY_VERIFY(f.box("txtStart")->hasFocus());  // proposes the first day: a change
  f.prompts.answer(forms::vbYes);
  f.w->close();
  QCOMPARE(f.prompts.last().text, QStringLiteral("Changes will be ignored! Do you wish to Cancel?"));
  QTRY_VERIFY(!f.form.IsLoaded());
  f.w = test::showActive(f.form);
  f.open(QStringLiteral("202406"));
  f.typeAndLeave("txtEnd", QStringLiteral("06/29/2024"));
  f.saved();
  QCOMPARE(f.period(QStringLiteral("202406")).value(2), QStringLiteral("06/29/2024"));
  QVERIFY(f.period(QStringLiteral("202408")).isEmpty());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Fiscal years: a bad date is reported when its box is left; adding, an
// edit in place, and a delete after the question.
void TestPeriodWindows::fiscalYears() {
  YearFixture f;
  f.add();
  f.typeAndLeave("txtCode", QStringLiteral("2025"));
  f.prompts.answer(forms::vbOK);
  f.typeAndLeave("txtStart", QStringLiteral("13/01/2025"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please enter a valid date.")});
  QVERIFY(f.box("txtEnd")->hasFocus());
  f.typeAndLeave("txtEnd", QStringLiteral("12/31/2025"));
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.last().text, QStringLiteral("Please enter a valid date."));
  f.typeAndLeave("txtStart", QStringLiteral("01/01/2025"));
  f.saved();
  QVERIFY(f.box("txtCode")->text().isEmpty());
  test::click(f.button("cmdOpt(1)"));
  QCOMPARE(f.listed(), (QStringList{"2024", "2025"}));

  f.open(QStringLiteral("2024"));
  f.typeAndLeave("txtEnd", QStringLiteral("11/30/2024"));
  f.saved();
  QCOMPARE(f.listed(2).first(), QStringLiteral("11/30/2024"));

  f.select(QStringLiteral("2024"));
  f.prompts.answer(forms::vbYes);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(f.prompts.last().text, QStringLiteral("Are you sure you want to delete Period '2024' ?"));
  QCOMPARE(f.listed(), QStringList{QStringLiteral("2025")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The ledger counts its years by the fiscal years: a year whose months hold
// ledger lines keeps its dates and is not deleted, and the refusal names
// the months; a year whose new dates would take in such months is refused
// too. A month only marked closed holds no line.
void TestPeriodWindows::fiscalYearOfTheLedgerStays() {
  YearFixture f;
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES "
                               "('202409', 'JV', '1010', 10000, 0), ('202411', 'JV', '2010', 0, 10000)"));
  f.db->Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES ('2025', ?, ?)"),
                Params{QDate(2025, 1, 1), QDate(2025, 12, 31)});
  const auto years = [&] {
    QStringList out;
    const db::Recordset rs =
        f.db->OpenRecordset(QStringLiteral("SELECT FiscalYear, StartDate, EndDate FROM FiscalYears ORDER BY FiscalYear"));
    for (const db::Row& r : rs.Rows())
      out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toDate().toString(Qt::ISODate),
                                            r.value(2).toDate().toString(Qt::ISODate));
    return out;
  };
  const QStringList before = years();
  const QString used = QStringLiteral("Fiscal year '%1' has ledger lines in 202409 to 202411: it cannot be %2.");
  const struct {
    const char* year;
    const char* box;
    const char* date;
  } edits[] = {{"2024", "txtStart", "02/01/2024"}, {"2024", "txtEnd", "11/30/2024"}, {"2025", "txtStart", "09/01/2024"}};
  for (const auto& e : edits) {
    f.prompts.clear();
    f.open(QString::fromLatin1(e.year));
    f.typeAndLeave(e.box, QString::fromLatin1(e.date));
    f.prompts.answer(forms::vbOK);
    f.save();
    QCOMPARE(f.prompts.messages(), QStringList{used.arg(QString::fromLatin1(e.year), QStringLiteral("changed"))});
    f.prompts.answer(forms::vbYes);
    test::click(f.button("cmdOpt(1)"));
  }
  QCOMPARE(years(), before);

  f.prompts.clear();
  f.select(QStringLiteral("2024"));
  f.prompts.answer(forms::vbYes).answer(forms::vbOK);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(f.prompts.messages(), (QStringList{"Are you sure you want to delete Period '2024' ?",
                                              used.arg(QStringLiteral("2024"), QStringLiteral("deleted"))}));
  QCOMPARE(f.listed(), (QStringList{"2024", "2025"}));
  // Once the lines are gone (their months reopened), the year may go.
  f.db->Execute(QStringLiteral("DELETE FROM GL WHERE Code <> ''"));
  f.prompts.answer(forms::vbYes);
  test::click(f.button("cmdOption(2)"));
  QCOMPARE(f.listed(), QStringList{QStringLiteral("2025")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

namespace {
// Add, a key and its dates, Cancel (Yes); then the edit tab again without a
// row chosen: the boxes are empty, and Save refuses the missing key instead
// of saving the cancelled entry as an edit of a record on file.
template <class F>
void addCancelReopenSave(const QString& key, const QString& missingKey) {
  WindowFixture<F> f;
  const QStringList listed = f.listed();
  f.add();
  f.typeAndLeave("txtCode", key);
  f.typeAndLeave("txtStart", QStringLiteral("01/01/2030"));
  f.typeAndLeave("txtEnd", QStringLiteral("01/31/2030"));
  f.prompts.answer(forms::vbYes);
  test::click(f.button("cmdOpt(1)"));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes will be ignored! Do you wish to Cancel?")});
  QCOMPARE(f.listed(), listed);
  test::chooseTab(f.w, 1);
  for (const char* name : {"txtCode", "txtStart", "txtEnd"}) QVERIFY2(f.box(name)->text().isEmpty(), name);
  f.prompts.answer(forms::vbOK);
  f.save();
  QCOMPARE(f.prompts.last().text, missingKey);
  test::click(f.button("cmdOpt(1)"));
  QCOMPARE(f.listed(), listed);
  ORV_VERIFY_PROMPTS(f.prompts);
}
}  // namespace

// Cancel drops what it cancelled, in both windows. The fiscal years' frame
// is captioned "Periods", and leaving an empty date box says so.
void TestPeriodWindows::cancelDropsTheEntry() {
  addCancelReopenSave<frmPeriod>(QStringLiteral("203001"),
                                 QStringLiteral("Please enter the period as yyyymm, with a month from 01 to 12."));
  addCancelReopenSave<frmFiscalYear>(QStringLiteral("2030"), QStringLiteral("Please enter the fiscal year."));

  YearFixture f;
  QCOMPARE(test::find<QGroupBox>(f.w, QStringLiteral("fraFrame4"))->title(), QStringLiteral("Periods"));
  f.add();
  f.typeAndLeave("txtCode", QStringLiteral("2031"));
  f.prompts.answer(forms::vbOK);
  QTest::keyClick(f.box("txtStart"), Qt::Key_Tab);
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Please enter a valid date.")});
  QVERIFY(f.box("txtEnd")->hasFocus());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The search box selects the first period whose code or description begins
// with what is typed (a description the list does not show included), and
// nothing when none does.
void TestPeriodWindows::searchFindsCodeOrDescription() {
  PeriodFixture f;
  f.db->Execute(QStringLiteral("UPDATE PERIODS SET Description = 'ZEBRA MONTH' WHERE Period = '202406'"));
  f.db->Execute(QStringLiteral("UPDATE PERIODS SET Description = '2024 MARCH' WHERE Period = '202403'"));
  // Add, then Cancel: the list is read again, with the descriptions.
  f.add();
  test::click(f.button("cmdOpt(1)"));
  QCOMPARE(f.listed(), (QStringList{"202402", "202403", "202406"}));
  const QList<std::pair<QString, QString>> cases = {
      {"2024", "202402"}, {"202403", "202403"}, {"ZEB", "202406"}, {"zebra m", "202406"},
      {"2024 M", "202403"}, {"XYZ", ""}};
  QStringList wrong;
  for (const auto& [typed, selected] : cases) {
    f.list()->setCurrentItem(nullptr);
    f.list()->clearSelection();
    test::typeInto(f.box("txtSearch"), typed);
    QTreeWidgetItem* current = f.list()->currentItem();
    const QString found = current && current->isSelected() ? current->text(0) : QString();
    if (found != selected) wrong << QStringLiteral("%1 selects '%2', not '%3'").arg(typed, found, selected);
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

ORV_TEST_CLASS(TestPeriodWindows)
#include "tst_periodWindows.moc"
