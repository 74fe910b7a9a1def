#include <QtTest>
#include <QtWidgets>

#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "books/journal/Registration.h"
#include "books/journal/frmGeneral.h"
#include "payables/entry/Register.h"
#include "payables/entry/frmAP.h"

using namespace orv;
using books::journal::frmGeneral;

class TestBookWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    books::journal::registerBatchLists();
  }
  void menusFollowTheBook_data();
  void menusFollowTheBook();
  void oneWindowForTheLastBook();
  void laterFormsEnableTheirEntries();
  void entriesOpeningTheBatchList();
  void unpostingAClosedMonth();
  void functionKeysInWindowAndFrame();
  void eachWindowKeepsItsBook();
};

namespace {

// The demo hospital, the main window of the administrator, the real book
// window, and recording stand-ins for the forms of other parts.
struct BookWindowFixture {
  test::TestDatabase db{test::TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  QStringList opened;
  QList<qint16> options;  // FormOption when each stand-in opened
  QStringList recorded;

  BookWindowFixture() { db::setDBConnection(&db.conn()); }
  ~BookWindowFixture() {
    forms::instance<frmGeneral>().Unload();
    forms::instance<app::frmMain>().Unload();
    for (const QString& name : recorded) app::unregisterFormOpener(name);
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  void record(const QString& name) {
    recorded << name;
    app::registerFormOpener(name, [this, name](QWidget*) {
      opened << name;
      options << app::FormOption;
    });
  }
  void setParameter(const char* code, const char* value) {
    db.conn().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{QString::fromLatin1(code)});
    db.conn().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                      db::Params{QString::fromLatin1(code), QString::fromLatin1(value)});
  }
  app::frmMain& main() {
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) return m;
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
    m.Show();
    QApplication::setActiveWindow(m.window());
    return m;
  }
  // Opens a book by its button on the main window: "cmdAR", "cmdCRB", "cmdJV".
  frmGeneral& book(const char* button) {
    QTest::mouseClick(main().Button(QString::fromLatin1(button)), Qt::LeftButton);
    return forms::instance<frmGeneral>();
  }
  QAction* entry(const QString& name) { return forms::instance<frmGeneral>().control<QAction>(name); }
  QMenu* menu(const char* name) { return forms::instance<frmGeneral>().control<QMenu>(QString::fromLatin1(name)); }
};

// The visible lines of a menu: captions, "-" for a separator.
QStringList shownLines(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

QStringList shownButtons(QToolBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions())
    if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
  return out;
}

const QStringList kCommonReports = {"&Batch Register", "&Detailed Report", "&Summary Report"};

}  // namespace

void TestBookWindow::menusFollowTheBook_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("posting");
  QTest::addColumn<QString>("patients");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QStringList>("reports");
  QTest::addColumn<QStringList>("buttons");
  const QStringList plain = {"&Enter/Edit Batch", "&View/Print Batch", "&Cancel Batch", "-", "Close Period"};
  const QStringList posting = {"&Enter/Edit Batch", "&View/Print Batch", "&Cancel Batch", "-", "&Post Batches",
                               "Unpost Batches",    "-",                 "Close Period"};
  const QStringList toolbar = {"enter", "|", "print", "|", "post", "|", "close"};
  QTest::newRow("JV, posting off") << "cmdJV" << "N" << "Y" << "Journal Vouchers Book" << plain
                                   << kCommonReports + QStringList{"-", "Analysis per Account Title", "Journal Book",
                                                                   "-", "Adjustment of Accounts Payable Summary"}
                                   << toolbar;
  QTest::newRow("CR, posting on") << "cmdCRB" << "Y" << "Y" << "Cash Receipts Book" << posting
                                  << kCommonReports + QStringList{"Analysis per Account Title", "-",
                                                                  "Verify Cashier Collection"}
                                  << QStringList{"enter", "deposit", "|", "print", "|", "post", "|", "close"};
  QTest::newRow("AR, patients off") << "cmdAR" << "N" << "N" << "Accounts Receivable Book" << plain
                                    << kCommonReports + QStringList{"&Summary Report - Daily Charges",
                                                                    "&Summary Report - Daily Discharges",
                                                                    "Analysis per Account Title", "-"}
                                    << toolbar;
  QTest::newRow("AR, patients on") << "cmdAR" << "N" << "Y" << "Accounts Receivable Book" << plain
                                   << kCommonReports + QStringList{"&Summary Report - Daily Charges",
                                                                   "&Summary Report - Daily Discharges",
                                                                   "Analysis per Account Title", "-",
                                                                   "A/R Patients Report"}
                                   << toolbar;
}

// Captions, menus and toolbar are decided at load by the book and the two
// switches; the bar holds only the three top-level menus.
void TestBookWindow::menusFollowTheBook() {
  QFETCH(QString, button);
  QFETCH(QString, posting);
  QFETCH(QString, patients);
  QFETCH(QString, title);
  QFETCH(QStringList, entries);
  QFETCH(QStringList, reports);
  QFETCH(QStringList, buttons);
  BookWindowFixture f;
  f.setParameter("ENABLETRANSACTIONPOSTING", qPrintable(posting));
  f.setParameter("ENABLEREPORTARPATIENTS", qPrintable(patients));
  frmGeneral& w = f.book(qPrintable(button));
  QVERIFY(w.IsLoaded());
  QCOMPARE(w.window()->windowTitle(), title);
  QCOMPARE(w.control<QLabel>(QStringLiteral("Label1"))->text(), title);
  QCOMPARE(w.control<QLabel>(QStringLiteral("Label1"))->font().family(), QStringLiteral("Segoe UI"));
  QCOMPARE(shownLines(f.menu("mnuEntry")), entries);
  QCOMPARE(shownLines(f.menu("mnuReportS")), reports);
  QCOMPARE(shownButtons(w.control<QToolBar>(QStringLiteral("Toolbar1"))), buttons);
  QStringList bar;
  for (QAction* a : static_cast<QMainWindow*>(w.window())->menuBar()->actions()) bar << a->text();
  QCOMPARE(bar, (QStringList{"&Batch Entries", "&Reports", "E&xit       "}));
  QCOMPARE(f.entry(QStringLiteral("print"))->toolTip(), QStringLiteral("Print General Journal"));
  // "post" closes the month: its tip says so.
  QCOMPARE(f.entry(QStringLiteral("post"))->toolTip(), QStringLiteral("Close Period"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// CR then JV: one book window, with the JV book's menus and no deposit.
void TestBookWindow::oneWindowForTheLastBook() {
  BookWindowFixture f;
  f.book("cmdCRB");
  QVERIFY(f.entry(QStringLiteral("deposit"))->isVisible());
  f.book("cmdJV");
  int children = 0;
  for (QMdiSubWindow* sub : f.main().MdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmGeneral")) ++children;
  QCOMPARE(children, 1);
  QCOMPARE(app::BookCode, QStringLiteral("JV"));
  QVERIFY(!f.entry(QStringLiteral("deposit"))->isVisible());
  QVERIFY(f.entry(QStringLiteral("mnuReportJournalBook"))->isVisible());
  QVERIFY(!f.entry(QStringLiteral("mnuVerify_Cash"))->isVisible());
  // The main window's book entries are enabled by the registered window.
  QVERIFY(f.main().Button(QStringLiteral("cmdAR"))->isEnabled());
  QVERIFY(f.main().Menu(QStringLiteral("mnuJV"))->isEnabled());
}

// The range print, the month's closing and the deposit stay greyed until
// their forms are registered; then each opens its form with the options
// the form expects. The "post" button closes the month, as F4 does.
void TestBookWindow::laterFormsEnableTheirEntries() {
  BookWindowFixture f;
  f.book("cmdCRB");
  for (const char* name : {"mnuEnter_1", "print", "mnuEnter_4", "post", "deposit"})
    QVERIFY2(!f.entry(QString::fromLatin1(name))->isEnabled(), name);
  for (const char* name : {"mnuEnter_0", "mnuEnter_2", "enter", "close", "mnuReport0"})
    QVERIFY2(f.entry(QString::fromLatin1(name))->isEnabled(), name);
  f.entry(QStringLiteral("post"))->trigger();  // disabled: nothing
  QVERIFY(f.opened.isEmpty());

  f.record(QStringLiteral("frmAPVRange"));
  f.record(QStringLiteral("frmEntPeriod"));
  f.record(QStringLiteral("frmDepositBatch"));
  f.book("cmdCRB");
  for (const char* name : {"mnuEnter_1", "print", "mnuEnter_4", "post", "deposit"})
    QVERIFY2(f.entry(QString::fromLatin1(name))->isEnabled(), name);
  app::FormSubOption = 7;
  f.entry(QStringLiteral("mnuEnter_1"))->trigger();
  f.entry(QStringLiteral("print"))->trigger();
  f.entry(QStringLiteral("mnuEnter_4"))->trigger();
  QCOMPARE(app::FormSubOption, qint16(0));
  f.entry(QStringLiteral("post"))->trigger();
  QCOMPARE(f.opened, (QStringList{"frmAPVRange", "frmAPVRange", "frmEntPeriod", "frmEntPeriod"}));
  QCOMPARE(f.options, (QList<qint16>{3, 3, 3, 3}));

  // The deposit asks the date first, starting from the server's; Cancel
  // ends there.
  QString shown;
  test::whenModal([&](QWidget* w) {
    shown = w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->date().toString(Qt::ISODate);
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdOption1")));
  });
  f.entry(QStringLiteral("deposit"))->trigger();
  QCOMPARE(shown, app::ServerDate().date().toString(Qt::ISODate));
  QCOMPARE(f.opened.size(), 4);
  test::whenModal([&](QWidget* w) {
    w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(QDate(2024, 3, 9));
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdOption0")));
  });
  f.entry(QStringLiteral("deposit"))->trigger();
  QCOMPARE(f.opened.last(), QStringLiteral("frmDepositBatch"));
  QCOMPARE(frmGeneral::DepositDate(), QStringLiteral("2024-03-09"));

  f.entry(QStringLiteral("close"))->trigger();
  QVERIFY(!forms::instance<frmGeneral>().IsLoaded());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// "&Enter/Edit Batch", the "enter" button and "&Cancel Batch" open the same
// batch list of the open book.
void TestBookWindow::entriesOpeningTheBatchList() {
  BookWindowFixture f;
  f.book("cmdJV");
  QStringList shown;
  for (const char* name : {"mnuEnter_0", "enter", "mnuEnter_2"}) {
    test::whenModal([&](QWidget* w) {
      shown << w->objectName() + QLatin1Char(':') + w->windowTitle();
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    });
    f.entry(QString::fromLatin1(name))->trigger();
  }
  QCOMPARE(shown, QStringList(3, QStringLiteral("frmListBatch:List of Vouchers")));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Unposting asks the period; a month the ledger holds for the book is
// refused before the checklist opens, a cancelled dialog ends quietly, and
// an open month opens the checklist for that period.
void TestBookWindow::unpostingAClosedMonth() {
  BookWindowFixture f;
  f.setParameter("ENABLETRANSACTIONPOSTING", "Y");
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Debit, Credit) "
                               "VALUES ('202403', 'JV', '', 0, '', 0, 0)"));
  f.book("cmdJV");
  // Chooses the month in the period dialog, then runs `next` on the
  // window that comes up after it, if any.
  auto choose = [&](QDate month, bool ok, std::function<void(QWidget*)> next = {}) {
    test::whenModal([month, ok, next](QWidget* w) {
      w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(month);
      if (next) test::whenModal(next);
      test::click(w->findChild<QPushButton*>(ok ? QStringLiteral("cmdOption(0)") : QStringLiteral("cmdOption(1)")));
    });
  };
  f.prompts.answer(forms::vbOK);
  choose(QDate(2024, 3, 1), true);
  f.entry(QStringLiteral("mnuUnpost"))->trigger();
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Book is already closed.")});
  QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));

  choose(QDate(2024, 4, 1), false);
  f.entry(QStringLiteral("mnuUnpost"))->trigger();
  QCOMPARE(f.prompts.messages().size(), 1);

  // Another book's closed month does not close this one.
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Debit, Credit) "
                               "VALUES ('202404', 'AR', '', 0, '', 0, 0)"));
  QString caption;
  choose(QDate(2024, 4, 1), true, [&](QWidget* w) {
    caption = w->objectName() + QLatin1Char(':') + w->findChild<QPushButton*>(QStringLiteral("cmdPost"))->text();
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
  });
  f.entry(QStringLiteral("mnuUnpost"))->trigger();
  QCOMPARE(caption, QStringLiteral("frmChecklistBatch:Un&post"));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// While the book window has the focus only its own F2, F3 and F4 act (the
// disabled F3 does nothing); on the frame's button row they are the
// frame's books again.
void TestBookWindow::functionKeysInWindowAndFrame() {
  BookWindowFixture f;
  f.record(QStringLiteral("frmAP"));
  f.record(QStringLiteral("frmCDB"));
  f.record(QStringLiteral("frmEntPeriod"));
  frmGeneral& w = f.book("cmdJV");
  auto* sub = qobject_cast<QMdiSubWindow*>(w.window()->parentWidget());
  QVERIFY(sub);
  f.main().MdiArea()->setActiveSubWindow(sub);
  sub->setFocus();
  QTRY_VERIFY(QApplication::focusWidget() == sub || sub->isAncestorOf(QApplication::focusWidget()));
  QWidget* inside = QApplication::focusWidget();
  int lists = 0;
  test::whenModal([&](QWidget* m) {
    ++lists;
    test::click(m->findChild<QPushButton*>(QStringLiteral("cmdClose")));
  });
  QTest::keyClick(inside, Qt::Key_F2);
  QTRY_COMPARE(lists, 1);
  // The window system gives the frame back its activation when the list
  // closes (the offscreen platform has none to do it), and the focus goes
  // back to where it was in the book window.
  QApplication::setActiveWindow(f.main().window());
  QTRY_VERIFY(QApplication::focusWidget() == sub || sub->isAncestorOf(QApplication::focusWidget()));
  inside = QApplication::focusWidget();
  QTest::keyClick(inside, Qt::Key_F3);
  QTest::keyClick(inside, Qt::Key_F4);
  QCOMPARE(f.opened, QStringList{QStringLiteral("frmEntPeriod")});

  f.main().control(QStringLiteral("picPicture2"))->setFocus();
  QTRY_VERIFY(QApplication::focusWidget() != sub && !sub->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(f.main().window(), Qt::Key_F2);
  QTest::keyClick(f.main().window(), Qt::Key_F3);
  QCOMPARE(f.opened, (QStringList{"frmEntPeriod", "frmAP", "frmCDB"}));
  QCOMPARE(lists, 1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The CR book, then A/P, then back to the CR window: posting lists and
// posts the CR book's batches, not the journal vouchers', and unposting
// tests the CR book's month, not the AP book's, though A/P made its own
// book the open one meanwhile.
void TestBookWindow::eachWindowKeepsItsBook() {
  BookWindowFixture f;
  subsystems::register_payables_entry();
  f.setParameter("ENABLETRANSACTIONPOSTING", "Y");
  for (const char* table : {"CRB", "JV"})
    f.db->Execute(QStringLiteral("INSERT INTO %1 (Batch, BatchDate, BatchType, Period, Particular, Posted, Cancelled) "
                                 "VALUES (?, ?, ?, '202403', 'Kept book', 0, 0)")
                      .arg(QString::fromLatin1(table)),
                  db::Params{table == QLatin1String("CRB") ? QStringLiteral("C9") : QStringLiteral("J9"),
                             QDate(2024, 3, 5), table == QLatin1String("CRB") ? QStringLiteral("CR") : QStringLiteral("JV")});
  auto posted = [&](const char* table, const char* batch) {
    return f.db->Scalar(QStringLiteral("SELECT Posted FROM %1 WHERE Batch = ?").arg(QString::fromLatin1(table)),
                        db::Params{QString::fromLatin1(batch)})
        .toInt();
  };
  frmGeneral& cr = f.book("cmdCRB");
  QTest::mouseClick(f.main().Button(QStringLiteral("cmdAP")), Qt::LeftButton);
  QVERIFY(forms::instance<payables::frmAP>().IsLoaded());
  QCOMPARE(app::BookCode, QStringLiteral("AP"));
  f.main().MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(cr.window()->parentWidget()));

  // Ticks every listed batch and runs the checklist's button.
  QStringList listed;
  auto tickAll = [&](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lvwList"));
    listed.clear();
    for (int i = 0; i < list->topLevelItemCount(); ++i) listed << list->topLevelItem(i)->text(0);
    test::click(w->findChild<QCheckBox*>(QStringLiteral("chkAll")));
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdPost")));
    test::click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
  };
  f.prompts.answer(forms::vbOK);
  test::whenModal(tickAll);
  f.entry(QStringLiteral("mnuPost"))->trigger();
  QVERIFY2(listed.contains(QStringLiteral("C9")) && !listed.contains(QStringLiteral("J9")), qPrintable(listed.join(u',')));
  QCOMPARE(posted("CRB", "C9"), 1);
  QCOMPARE(posted("JV", "J9"), 0);

  // The AP book's March is closed, the CR book's open: C9 is unposted.
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Debit, Credit) "
                               "VALUES ('202403', 'AP', '', 0, '', 0, 0)"));
  auto unpostMarch = [&](bool opens) {
    test::whenModal([&, opens](QWidget* w) {
      w->findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(QDate(2024, 3, 1));
      if (opens) test::whenModal(tickAll);
      test::click(w->findChild<QPushButton*>(QStringLiteral("cmdOption(0)")));
    });
    f.entry(QStringLiteral("mnuUnpost"))->trigger();
  };
  f.prompts.answer(forms::vbOK);
  unpostMarch(true);
  QVERIFY2(listed.contains(QStringLiteral("C9")) && !listed.contains(QStringLiteral("J9")), qPrintable(listed.join(u',')));
  QCOMPARE(posted("CRB", "C9"), 0);
  QCOMPARE(f.prompts.messages().size(), 2);

  // The CR book's March closed: refused before the checklist opens.
  f.db->Execute(QStringLiteral("UPDATE CRB SET Posted = 1 WHERE Batch = 'C9'"));
  f.db->Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Batch, SeqNo, Code, Debit, Credit) "
                               "VALUES ('202403', 'CR', '', 0, '', 0, 0)"));
  f.prompts.answer(forms::vbOK);
  unpostMarch(false);
  QCOMPARE(f.prompts.messages().last(), QStringLiteral("Book is already closed."));
  QCOMPARE(posted("CRB", "C9"), 1);
  forms::instance<payables::frmAP>().Unload();
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestBookWindow)
#include "tst_bookWindow.moc"
