#include <QtTest>
#include <QtWidgets>

#include "TestMain.h"
#include "ui/BookWindow.h"
#include "ui/FormOpeners.h"

using orv::ui::BookButton;
using orv::ui::BookContext;
using orv::ui::BookEntry;
using orv::ui::BookWindow;
namespace forms = orv::forms;
namespace ui = orv::ui;

namespace {

constexpr int kSubmenu = BookEntry::Submenu;

// One menu of every kind of entry: one showing a form, one with both a form
// and a registered action, one with neither, one needing a right, a
// submenu needing another, one whose condition fails and one hidden in the
// design.
const BookEntry kHostEntries[] = {
    {0, "mnuFile", "&File", 0, nullptr, kSubmenu},
    {1, "mnuForm", "&Form", Qt::Key_F2, "frmHostForm"},
    {1, "mnuBoth", "&Both", 0, "frmHostForm"},
    {1, "mnuNone", "&Nothing"},
    {1, "mnuSep"},
    {1, "mnuRight", "&Needs R1", 0, "frmHostForm", 0, 0, "R1"},
    {1, "mnuSub", "&Sub", 0, nullptr, kSubmenu, 0, "R2"},
    {2, "mnuInSub", "In sub", 0, "frmHostForm"},
    {1, "mnuLater", "Later", 0, "frmHostForm", 0, 7},
    {1, "mnuDesignHidden", "Hidden", 0, "frmHostForm", BookEntry::Hidden},
};

const BookButton kHostButtons[] = {
    {"both", "Both", "Run both", "mnuBoth"}, {}, {"own", "Own", "", nullptr, "frmHostForm"},
    {"none", "None", "", "mnuNone"}, {"close", "Close", "Close", "mnuExit"},
};

class frmBookHost : public BookWindow {
 public:
  frmBookHost() : BookWindow(QStringLiteral("frmBookHost"), {kHostEntries, kHostButtons, "E&xit", "_menu"}) {}

 protected:
  BookContext loadBook() const override {
    return {QStringLiteral("HB"), QStringLiteral("Host Book"), QStringLiteral("HBT"), QStringLiteral("HBDT"),
            QStringLiteral("202403"), {}};
  }
  bool shown(int condition) const override { return condition != 7; }
};

// The host window with a recording form and action; the user holds R1.
struct BookHostFixture {
  QStringList ran;          // "form:<open book>", "action:<window's book>:<rights>"
  BookContext actionBook;
  BookHostFixture() {
    ui::registerFormOpener(QStringLiteral("frmHostForm"),
                           [this](QWidget*) { ran << QStringLiteral("form:") + ui::BookCode; });
    ui::registerBookAction(QStringLiteral("frmBookHost.mnuBoth"), [this](const BookContext& book, QWidget*) {
      actionBook = book;
      ran << QStringLiteral("action:") + ui::BookCode;
    });
    ui::setRightsCheck([](const QString& right) { return right == QLatin1String("R1"); });
    forms::instance<frmBookHost>().Show();
  }
  ~BookHostFixture() {
    forms::instance<frmBookHost>().Unload();
    ui::unregisterFormOpener(QStringLiteral("frmHostForm"));
    ui::unregisterBookAction(QStringLiteral("frmBookHost.mnuBoth"));
    ui::setRightsCheck({});
    ui::makeBookOpen({});
  }
  QAction* entry(const char* name) {
    return forms::instance<frmBookHost>().control<QAction>(QString::fromLatin1(name));
  }
};

}  // namespace

class TestBookWindowBase : public QObject {
  Q_OBJECT
 private slots:
  void entriesFollowTheirTargetsAndRights();
  void entriesRunWithTheWindowsBook();
};

// An entry with neither an action nor a form is greyed, and so is its
// button (which shows its caption); one whose right the user lacks is greyed, a submenu too, still
// shown; conditions and the design hide entries (a hidden action is also
// disabled).
void TestBookWindowBase::entriesFollowTheirTargetsAndRights() {
  BookHostFixture f;
  auto& w = forms::instance<frmBookHost>();
  QVERIFY(w.IsLoaded());
  QVERIFY(w.control<QMenu>(QStringLiteral("mnuFile_menu")));
  struct Expect {
    const char* name;
    bool enabled, visible;
  };
  const Expect expected[] = {{"mnuForm", true, true},  {"mnuBoth", true, true},    {"mnuNone", false, true},
                             {"mnuRight", true, true}, {"mnuSub", false, true},    {"mnuInSub", true, true},
                             {"mnuLater", false, false}, {"mnuDesignHidden", false, false}, {"both", true, true},
                             {"own", true, true},      {"none", false, true},      {"close", true, true},
                             {"mnuExit", true, true}};
  for (const Expect& e : expected) {
    QVERIFY2(f.entry(e.name), e.name);
    QVERIFY2(f.entry(e.name)->isEnabled() == e.enabled, e.name);
    QVERIFY2(f.entry(e.name)->isVisible() == e.visible, e.name);
  }
  QCOMPARE(w.book().rights, QSet<QString>{QStringLiteral("R1")});
  // A button reads its caption, never its key; without a tip of its own the
  // caption is the tip.
  QCOMPARE(f.entry("both")->text(), QStringLiteral("Both"));
  QCOMPARE(f.entry("both")->toolTip(), QStringLiteral("Run both"));
  QCOMPARE(f.entry("own")->text(), QStringLiteral("Own"));
  QCOMPARE(f.entry("own")->toolTip(), QStringLiteral("Own"));

  f.entry("none")->trigger();
  f.entry("mnuNone")->trigger();
  QVERIFY(f.ran.isEmpty());

  f.entry("close")->trigger();
  QVERIFY(!w.IsLoaded());
}

// A registered action wins over the entry's form and gets the window's
// book; whatever book another window opened meanwhile, each entry makes
// the window's book the open one before it runs.
void TestBookWindowBase::entriesRunWithTheWindowsBook() {
  BookHostFixture f;
  QCOMPARE(ui::BookCode, QStringLiteral("HB"));
  ui::makeBookOpen({QStringLiteral("AP"), QStringLiteral("Accounts Payable"), QStringLiteral("AP"),
                    QStringLiteral("APDT"), QStringLiteral("202401"), {}});
  f.entry("mnuBoth")->trigger();
  QCOMPARE(f.ran, QStringList{QStringLiteral("action:HB")});
  QCOMPARE(f.actionBook.title, QStringLiteral("Host Book"));
  QCOMPARE(f.actionBook.detailTable, QStringLiteral("HBDT"));
  QCOMPARE(f.actionBook.rights, QSet<QString>{QStringLiteral("R1")});
  QCOMPARE(ui::BookTable, QStringLiteral("HBT"));

  ui::BookCode = QStringLiteral("CR");
  f.entry("both")->trigger();
  f.entry("mnuForm")->trigger();
  f.entry("own")->trigger();
  QCOMPARE(f.ran, (QStringList{"action:HB", "action:HB", "form:HB", "form:HB"}));
}

ORV_TEST_CLASS(TestBookWindowBase)
#include "tst_bookWindowBase.moc"
