// The link set-up window as every link window has it, on a window with Add
// (the inventory suppliers) and one without (the fixed-asset departments),
// each opened from its main-window entry.
#include <QtTest>

#include "LinksFixture.h"
#include "TestMain.h"

using namespace orv;
using test::LinksFixture;
using test::SetupWindow;
using ui::LinkSetupForm;

namespace {

// Runs `user` on the window of the table's row, opened from its entry.
void onLinkWindow(LinksFixture& f, const QString& window, const std::function<void(SetupWindow&)>& user) {
  // Returns only after the window has closed, so `user` may safely hold references to the caller's
  // locals. Text other than "suppliers" opens the departments.
  if (window == QLatin1String("suppliers")) f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", user);
  else f.fromMenu<links::frmBuildFixedAssetDepartment>("mnuBuildFixedAssetDepartment", user);
}

QString selectedText(SetupWindow& w) {
  const QList<QTreeWidgetItem*> s = test::linkList(w)->selectedItems();
  return s.isEmpty() ? QStringLiteral("<none>") : s.first()->text(0);
}

void pressKey(QWidget* w, Qt::Key key) {
  QTest::keyClick(w, key);
  // Lets work queued by the key press run before the caller looks at the window.
  QApplication::processEvents();
}

}  // namespace

// pattern() runs the same seven behaviours on both windows, 14 rows in all, each with its own
// fixture; rowMarks() looks at how the rows are drawn. Where the windows differ, mainly over Add,
// the test branches on `suppliers`.
class TestLinkPattern : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  void pattern_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("behaviour");
    // The behaviour texts are compared literally in pattern(), so a new one here needs a branch of
    // its own there, or its row would check nothing of the window.
    for (const char* window : {"suppliers", "departments"})
      for (const char* behaviour :
           {"search", "header", "enter without a row", "escape", "code in capitals", "questions", "search after save"})
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(window), QLatin1String(behaviour))))
            << QString::fromLatin1(window) << QString::fromLatin1(behaviour);
  }

  // The checks sit in a lambda, so a failed QCOMPARE leaves only the lambda; fromMenu still closes
  // the window and the test goes on to the prompt check at the end.
  void pattern() {
    QFETCH(QString, window);
    QFETCH(QString, behaviour);
    LinksFixture f;
    const bool suppliers = window == QLatin1String("suppliers");
    // The third row by name, its search text, and the first row.
    const QString third = suppliers ? QStringLiteral("METRO MEDICAL SUPPLY CORPORATION") : QStringLiteral("LABORATORY");
    // Typed in small letters on purpose: "metro" has to find a name stored in capitals.
    const QString typed = suppliers ? QStringLiteral("metro") : QStringLiteral("lab");
    const QString first = suppliers ? QStringLiteral("D'ANGELO SURGICAL TRADING") : QStringLiteral("ADMINISTRATION");
    onLinkWindow(f, window, [&](SetupWindow& w) {
      QLineEdit* search = w.get(QStringLiteral("txtSearch"));
      QTreeWidget* lvw = test::linkList(w);
      if (behaviour == QLatin1String("search")) {
        QCOMPARE(w.listed(0).value(2), third);  // sorted by name
        test::typeInto(search, typed);
        QCOMPARE(selectedText(w), third);
        QTest::keyClicks(search, QStringLiteral("zzz"));
        QCOMPARE(selectedText(w), third);  // no match: the selection stays
        // Selecting everything first makes one Delete empty the field in a single change, with no
        // shorter search texts in between.
        search->selectAll();
        pressKey(search, Qt::Key_Delete);
        QCOMPARE(selectedText(w), first);  // emptied: the first row
      } else if (behaviour == QLatin1String("header")) {
        // The expected order comes from the codes the list shows, so the test needs no fixed list
        // of them.
        QStringList codes = w.listed(1);
        std::sort(codes.begin(), codes.end());
        QHeaderView* header = lvw->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(w.listed(1), codes);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // A second click on the same column turns the order round, so the ascending codes are
        // reversed for the comparison.
        std::reverse(codes.begin(), codes.end());
        QCOMPARE(w.listed(1), codes);
        // One direction for every column: the next click, on another
        // column, sorts it ascending.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(w.listed(0).value(0), first);
      } else if (behaviour == QLatin1String("enter without a row")) {
        // The window opens with no row selected, which is the state this case needs.
        QVERIFY(lvw->selectedItems().isEmpty());
        lvw->setFocus();
        pressKey(lvw, Qt::Key_Return);
        QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
        QCOMPARE(test::fieldText(w, "txtCode"), QString());
        QVERIFY(!w.button(QStringLiteral("cmdOption(0)"))->isEnabled());  // Close, on the edit tab
        // The answer is queued before the save because the message appears while save() is still
        // running.
        f.prompts.answer(forms::vbOK);
        w.save();
        QCOMPARE(f.prompts.messages(), QStringList{"Please select a record from the list first."});
      } else if (behaviour == QLatin1String("escape")) {
        test::openRow(w, 0, third);
        pressKey(w.get(QStringLiteral("txtDescription")), Qt::Key_Escape);
        // On the edit tab Escape neither changes the tab nor closes the window; only from the
        // list, below, does it close.
        QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
        QVERIFY(w.form.IsLoaded());
        w.clickTab(ui::SetupTabForm::tabList);
        pressKey(lvw, Qt::Key_Escape);
        // Waits for the window to go, as closing may finish after the key press has been handled.
        QTRY_VERIFY(!w.form.IsLoaded());
      } else if (behaviour == QLatin1String("code in capitals")) {
        QAbstractButton* add = w.button(QStringLiteral("cmdOption(1)"));
        QCOMPARE(add->isVisible(), suppliers);
        // The departments have no Add, so the rest does not apply; this leaves the lambda only.
        if (!suppliers) return;
        w.add();
        QVERIFY(!add->isEnabled());
        QLineEdit* code = w.get(QStringLiteral("txtCode"));
        QVERIFY(code->isEnabled() && !code->isReadOnly());
        // The letters become capitals as they are typed. The demo data already holds SUP-0005, but
        // nothing is saved here, so the two do not meet.
        QTest::keyClicks(code, QStringLiteral("sup-0005"));
        QCOMPARE(code->text(), QStringLiteral("SUP-0005"));
      } else if (behaviour == QLatin1String("questions")) {
        test::openRow(w, 0, third);
        w.type(QStringLiteral("txtDescription"), QStringLiteral("TYPED"));
        // One No for Cancel and one for the click on the list tab: both ways out ask the same
        // question, and a No keeps the edit tab and the typed text.
        f.prompts.answer(forms::vbNo).answer(forms::vbNo);
        w.cancel();
        QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
        w.clickTab(ui::SetupTabForm::tabList);
        QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabEdit));
        QCOMPARE(test::fieldText(w, "txtDescription"), QStringLiteral("TYPED"));
        QStringList asked(2, QStringLiteral("Changes will be ignored! Do you wish to Cancel?"));
        // The third question differs by window. Add on the suppliers has its own wording and
        // leaves an empty record on Yes; the departments can only Cancel again, and Yes leads back
        // to the list.
        if (suppliers) {
          f.prompts.answer(forms::vbYes);
          w.add();
          asked << QStringLiteral("Changes to the previuos record will not be saved!");
          QCOMPARE(test::fieldText(w, "txtDescription"), QString());
        } else {
          f.prompts.answer(forms::vbYes);
          w.cancel();
          asked << QStringLiteral("Changes will be ignored! Do you wish to Cancel?");
          QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabList));
        }
        QCOMPARE(f.prompts.messages(), asked);
        for (const forms::PromptRecord& p : f.prompts.seen()) {
          QCOMPARE(p.title, QStringLiteral("Warning"));
          QCOMPARE(p.icon(), int(forms::vbExclamation));
        }
        // The window's own filling is no change: opening another row asks
        // nothing.
        f.prompts.clear();
        // After the Yes the suppliers still show the new, empty record while the departments are
        // already on the list. Cancelling an untouched record must ask nothing either, since the
        // prompts were cleared just before.
        if (suppliers) w.cancel();
        test::openRow(w, 0, first);
        w.clickTab(ui::SetupTabForm::tabList);
        QVERIFY(f.prompts.seen().isEmpty());
      } else if (behaviour == QLatin1String("search after save")) {
        test::openRow(w, 0, third);
        f.prompts.answer(forms::vbOK);
        // Saved without a change, the record still goes through and is reported as updated.
        w.save();
        QCOMPARE(f.prompts.messages(), QStringList{"Code updated."});
        QCOMPARE(f.prompts.last().icon(), int(forms::vbInformation));
        QCOMPARE(w.tabs()->currentIndex(), int(ui::SetupTabForm::tabList));
        // The search field receives the first ten characters of the saved name, "METRO MEDI" or
        // the whole of "LABORATORY", and that text selects the row again.
        QCOMPARE(search->text(), third.left(10));
        QCOMPARE(selectedText(w), third);
      }
    });
    // Runs once the window is closed, also when the lambda returned early.
    ORV_VERIFY_PROMPTS(f.prompts);
  }

  // The marks of the rows: the inventory suppliers ticked when active, every
  // supplier row dimmed; the fixed-asset suppliers without boxes; bold only
  // where a window asks for it.
  void rowMarks() {
    LinksFixture f;
    f.fromMenu<links::frmBuildSupplier>("mnuLinkSupplier", [](SetupWindow& w) {
      QTreeWidgetItem* active = test::linkRow(w, 1, QStringLiteral("SUP-0005"));
      QTreeWidgetItem* inactive = test::linkRow(w, 1, QStringLiteral("SUP-0006"));
      QCOMPARE(active->checkState(0), Qt::Checked);
      QCOMPARE(inactive->checkState(0), Qt::Unchecked);
      // Without this flag a click cannot change the tick; it only shows the state.
      QVERIFY(!(active->flags() & Qt::ItemIsUserCheckable));
      QVERIFY(LinkSetupForm::isGhosted(active) && LinkSetupForm::isGhosted(inactive));
      QVERIFY(!LinkSetupForm::isBold(active));
    });
    f.fromMenu<links::frmBuildSupplierFA>("mnuLinkSupplierFA", [](SetupWindow& w) {
      QTreeWidgetItem* row = test::linkRow(w, 1, QStringLiteral("FA03"));
      // Qt draws a box for any valid check state, even Unchecked, so having no box means having no
      // value at all.
      QVERIFY(!row->data(0, Qt::CheckStateRole).isValid());
      QVERIFY(LinkSetupForm::isGhosted(row));
      QVERIFY(!w.button(QStringLiteral("cmdOption(1)"))->isVisible());  // no Add
    });
  }
};

ORV_TEST_CLASS(TestLinkPattern)
#include "tst_linkPattern.moc"
