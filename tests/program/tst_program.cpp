#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "FormDriver.h"
#include "GridDriver.h"
#include "ScriptedPrompts.h"
#include "SetupWindowsPlayed.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "ui/FormOpeners.h"
#include "ui/SetupTabForm.h"
#include "ui/ctlGrid.h"
#include "ui/modReports.h"
#include "database/Database.h"
#include "database/Numbering.h"
#include "bank/recon/frmBankRecon.h"
#include "books/journal/frmGeneral.h"
#include "books/journal/frmJournEntry.h"
#include "payables/CreditRelinkHook.h"
#include "bank/recon/frmCheckClear.h"
#include "bank/recon/frmChkClear_2.h"
#include "disbursements/checks/frmCheckStale.h"
#include "disbursements/checks/frmListStaledChecks.h"
#include "disbursements/vouchers/frmCDB.h"
#include "disbursements/vouchers/frmChecklistCDB.h"
#include "payables/processing/frmAPVCancel.h"
#include "ledger/PeriodDialogs.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

// Every subsystem's registration function, as main() declares them.
#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;
using orv::test::TestDatabase;

namespace {

// What the windows name but no subsystem brings yet: the name, and the
// subsystem folder that will bring it. A name leaves the list when its
// subsystem lands (the test then says so).
struct NotBuiltYet {
  const char* name;
  const char* folder;
};

// Forms and book-window actions ("<window>.<entry>").
const std::vector<NotBuiltYet> kFormsNotBuiltYet = {};

// Report files a procedure or window opens.
const std::vector<NotBuiltYet> kReportsNotBuiltYet = {};

template <class List>
QStringList namesOf(const List& list) {
  QStringList out;
  for (const NotBuiltYet& n : list) out << QString::fromLatin1(n.name);
  return out;
}

QString sourceDir(const char* folder) { return QStringLiteral(ORV_SOURCE_DIR "/") + QString::fromLatin1(folder); }

QStringList childWindowNames(app::frmMain& m) {
  QStringList out;
  for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
    if (sub->widget()) out << sub->widget()->objectName();
  return out;
}

// The demo hospital's administrator in the frame window, as start-up leaves
// the program.
struct ProgramSession {
  TestDatabase db{TestDatabase::Demo};
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  ProgramSession() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(app::UserCode);
  }
  ~ProgramSession() {
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) {
      m.MdiArea()->closeAllSubWindows();
      m.Unload();
    }
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  app::frmMain& frame() {
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    return m;
  }
};

// A button or menu entry the user can choose to do something: named, shown
// and enabled (an option or tick box only holds a choice).
bool programChoosable(const QObject* o) {
  if (o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_"))) return false;
  if (const auto* b = qobject_cast<const QAbstractButton*>(o))
    return !b->isCheckable() && b->isEnabled() && b->isVisibleTo(b->window());
  if (const auto* a = qobject_cast<const QAction*>(o)) return a->isEnabled() && a->isVisible() && !a->isSeparator();
  return false;
}

// QObject's own question whether a signal has a receiver, reached through
// a pointer to the member (it is protected).
struct ProgramSignalPeek : QObject {
  static bool connected(const QObject* o, const QMetaMethod& signal) {
    constexpr auto ask = &ProgramSignalPeek::isSignalConnected;
    return (o->*ask)(signal);
  }
};

// Whether choosing it runs anything: a handler on its signals, or a menu of
// its own.
bool programHasTarget(const QObject* o) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
    if (auto* push = qobject_cast<const QPushButton*>(b); push && push->menu()) return true;
    return ProgramSignalPeek::connected(b, QMetaMethod::fromSignal(&QAbstractButton::clicked)) ||
           ProgramSignalPeek::connected(b, QMetaMethod::fromSignal(&QAbstractButton::pressed)) ||
           ProgramSignalPeek::connected(b, QMetaMethod::fromSignal(&QAbstractButton::released)) ||
           ProgramSignalPeek::connected(b, QMetaMethod::fromSignal(&QAbstractButton::toggled));
  }
  const auto* a = qobject_cast<const QAction*>(o);
  return a->menu() || ProgramSignalPeek::connected(a, QMetaMethod::fromSignal(&QAction::triggered)) ||
         ProgramSignalPeek::connected(a, QMetaMethod::fromSignal(&QAction::toggled));
}

// "<window>.<entry>" for every enabled entry of the window that does nothing.
QStringList entriesWithoutTarget(QWidget* window) {
  QStringList out;
  QList<QObject*> all;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) all << b;
  for (QAction* a : window->findChildren<QAction*>()) all << a;
  for (QObject* o : all)
    if (programChoosable(o) && !programHasTarget(o)) out << window->objectName() + u'.' + o->objectName();
  return out;
}

// The room a top-level window has on its screen: the screen's work area,
// and never less than the 1024 by 720 every window is made to fit.
QRect screenRoom(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  return QRect(area.topLeft(), area.size().expandedTo(QSize(1024, 720)));
}

// A top-level window on its screen, its frame included: the frame the
// platform draws, and at least the title bar and the border the style gives
// a window (offscreen draws no title bar).
QRect framedOnScreen(const QWidget* window) {
  const QRect inner = window->geometry();
  const QRect drawn = window->frameGeometry();
  const QStyle* style = window->style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return drawn.united(inner.adjusted(-border, -title - border, border, border));
}

// The main window on a screen of 1024 by 720, its frame included: its
// top-left corner at the screen's, the frame 1024 by 720.
void frameAt1024By720(QWidget* frame) {
  const QRect framed = framedOnScreen(frame);
  frame->resize(QSize(1024, 720) - (framed.size() - frame->size()));
  frame->move(frame->pos() + (frame->screen()->availableGeometry().topLeft() - framedOnScreen(frame).topLeft()));
  QCoreApplication::processEvents();
}

// Whether a window is shown at a usable size, wholly inside its room (a
// child window in its frame's work area; any other, its frame included, on
// its screen), with every button it shows inside both; the faults, one a
// line.
QStringList layoutFaults(QWidget* window) {
  QStringList out;
  const QString name = window->objectName();
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  QWidget* area = sub && sub->mdiArea() ? sub->mdiArea()->viewport() : nullptr;
  const QRect room = area ? area->rect() : screenRoom(window);
  const auto placedAt = [&](const QWidget* w) {
    return QRect(area ? w->mapTo(area, QPoint(0, 0)) : w->mapToGlobal(QPoint(0, 0)), w->size());
  };
  const QRect placed = area ? placedAt(sub) : framedOnScreen(window);
  if (!window->isVisible()) out << name + QStringLiteral(" is not shown");
  if (window->height() < window->minimumSizeHint().height() || window->width() < window->minimumSizeHint().width() ||
      window->height() < 60)
    out << name + QStringLiteral(" is %1x%2, smaller than its controls need (%3x%4)")
                      .arg(window->width()).arg(window->height())
                      .arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height());
  if (!room.contains(placed))
    out << name + QStringLiteral(" lies outside its room (at %1,%2, %3x%4 in %5,%6 %7x%8)")
                      .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                      .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")) || !b->isVisibleTo(window))
      continue;
    const QRect inWindow(b->mapTo(window, QPoint(0, 0)), b->size());
    if (!room.contains(placedAt(b)) || !window->rect().contains(inWindow))
      out << name + u'.' + b->objectName() + QStringLiteral(" lies outside the visible area");
  }
  return out;
}

// Whether a window already takes all the width it may: its frame's work
// area for a child window, its screen for any other. The doctors' and the
// readers' fee windows keep to the main window and to 1024 pixels, their
// lists scrolling.
bool fillsItsRoom(QWidget* window) {
  static const QStringList keptNarrow = {QStringLiteral("frmPFVDetail"), QStringLiteral("frmRFVDetail")};
  if (keptNarrow.contains(window->objectName()) && window->width() >= window->maximumWidth()) return true;
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  if (sub && sub->mdiArea()) return sub->width() >= sub->mdiArea()->viewport()->width() - 2;
  const QRect framed = framedOnScreen(window);
  return framed.width() >= screenRoom(window).width() - 2;
}

// Whether a window shows what it holds: every shown text box and label as
// wide as its text, every shown column of a list or table as wide as its
// header and its widest cell and inside the view, the title inside the
// window (its title bar keeps room for its buttons), toolbar buttons with
// a caption and a tip rather than their key; the faults, one a line. An
// entry grid scrolls sideways, unless its window is one that grows to show
// every column of its grids (`grids`).
enum class EntryGrids { Scroll, Grow };
QStringList fitFaults(QWidget* window, EntryGrids grids = EntryGrids::Scroll) {
  QStringList out;
  const QString name = window->objectName();
  const auto where = [&](const QWidget* w) {
    return name + u'.' + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
  };
  const auto shown = [&](const QWidget* w) { return w->isVisibleTo(window) && w->width() > 0; };
  const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
  const QString title = window->windowTitle();
  if (!title.isEmpty() && titleFont.horizontalAdvance(title) + 110 > window->width())
    out << name + QStringLiteral(" cuts its title \"%1\" (%2 wide)").arg(title).arg(window->width());
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
    if (!shown(e) || e->echoMode() != QLineEdit::Normal || qobject_cast<QComboBox*>(e->parentWidget()) ||
        e->objectName().startsWith(QLatin1String("qt_")))
      continue;
    const int room = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
    if (e->fontMetrics().horizontalAdvance(e->text()) > room)
      out << where(e) + QStringLiteral(" cuts \"%1\" (%2 wide)").arg(e->text()).arg(e->width());
  }
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (!shown(l) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    QString text = l->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (l->fontMetrics().horizontalAdvance(text) > l->contentsRect().width())
      out << where(l) + QStringLiteral(" cuts \"%1\" (%2 wide)").arg(text).arg(l->width());
  }
  for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(v)) header = tree->header();
    else if (auto* table = qobject_cast<QTableView*>(v)) header = table->horizontalHeader();
    if (!header || !shown(v) || !v->model() || header->isHidden()) continue;
    const QAbstractItemModel* model = v->model();
    const bool entryGrid = v->parentWidget() && v->parentWidget()->inherits("orv::ui::ctlGrid") &&
                           grids == EntryGrids::Scroll;
    const int rows = std::min(model->rowCount(), 300);
    const int viewWidth = v->viewport()->width();
    for (int c = 0; c < model->columnCount(); ++c) {
      if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
      const int width = header->sectionSize(c);
      const QString heading = model->headerData(c, Qt::Horizontal).toString();
      const QString column = where(v) + QStringLiteral(" column \"%1\"").arg(heading);
      if (header->fontMetrics().horizontalAdvance(heading) + 8 > width)
        out << column + QStringLiteral(" is narrower than its header (%1)").arg(width);
      int widest = 0;
      QString widestText;
      for (int r = 0; r < rows; ++r) {
        const QString text = model->index(r, c).data().toString();
        const int w = v->fontMetrics().horizontalAdvance(text);
        if (w > widest) widest = w, widestText = text;
      }
      // A tick box or a mark before the text.
      for (int r = 0; r < rows && c == 0; ++r)
        if (model->index(r, 0).data(Qt::CheckStateRole).isValid() ||
            !model->index(r, 0).data(Qt::DecorationRole).isNull()) {
          widest += 22;
          break;
        }
      if (widest + 6 > width)
        out << column + QStringLiteral(" cuts \"%1\" (%2 wide)").arg(widestText).arg(width);
      // Out of view while the window could still grow to show it; an entry
      // grid scrolls sideways instead.
      if (header->sectionViewportPosition(c) + width > viewWidth + 1 && !fillsItsRoom(window) && !entryGrid)
        out << column + QStringLiteral(" lies out of view (at %1, %2 wide, in %3; window %4)")
                            .arg(header->sectionViewportPosition(c)).arg(width).arg(viewWidth).arg(window->width());
    }
  }
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (!a->isSeparator() && a->isVisible() && !a->objectName().isEmpty() && a->text() == a->objectName())
        out << where(bar) + u'.' + a->objectName() + QStringLiteral(" shows its key, not a caption and a tip");
  return out;
}

// Fills the first row of every entry grid of the window with the longest
// texts it may hold: the largest amount in its amount (right-aligned)
// columns, a long account title in the others. Returns what puts the row
// back as it was.
std::function<void()> fillEntryGrids(QWidget* window) {
  struct Cell {
    QPointer<ui::ctlGrid> grid;
    qint16 col;
    QString text;
  };
  std::vector<Cell> was;
  for (ui::ctlGrid* g : window->findChildren<ui::ctlGrid*>()) {
    auto* table = g->findChild<QTableWidget*>(QStringLiteral("grdGrid"));
    for (qint16 c = 1; table && c < g->Cols(); ++c) {
      if (table->isColumnHidden(c - 1) || table->columnWidth(c - 1) == 0) continue;
      const QTableWidgetItem* heading = table->horizontalHeaderItem(c - 1);
      const bool amount = heading && (heading->textAlignment() & Qt::AlignRight);
      was.push_back({g, c, g->GetText(1, c)});
      g->SetText(1, c, amount ? QStringLiteral("999,999,999,999.99")
                              : QStringLiteral("ACCRUED EXPENSES PAYABLE - PROFESSIONAL FEES OF DOCTORS"));
    }
  }
  return [was] {
    for (const Cell& cell : was)
      if (cell.grid) cell.grid->SetText(1, cell.col, cell.text);
  };
}

// What keeps a window from showing whole (see layoutFaults and fitFaults),
// on each page of each of its tabs in turn, every entry grid's first row
// holding the longest texts it may hold; the window is then put back as it
// was.
QStringList wholeWindowFaults(QWidget* window) {
  const auto putBack = fillEntryGrids(window);
  QStringList out;
  const auto check = [&] {
    QCoreApplication::processEvents();
    out << layoutFaults(window) << fitFaults(window);
  };
  check();
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == was || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      check();
    }
    tabs->setCurrentIndex(was);
  }
  putBack();
  QCoreApplication::processEvents();
  out.removeDuplicates();
  return out;
}

// Closes a modal window as its close box does; a question about dropping
// changes is answered Yes.
void closeModal(ProgramSession& session, QWidget* w) {
  const QPointer<QWidget> window(w);
  window->close();
  QCoreApplication::processEvents();
  if (!window || !window->isVisible()) return;
  session.prompts.answer(forms::vbYes);
  window->close();
}

// Types a number into a window's box and leaves it with Enter.
void typeAndLeave(QWidget* w, const char* box, const char* number) {
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
  auto* field = test::find<QLineEdit>(w, QString::fromLatin1(box));
  test::typeInto(field, QString::fromLatin1(number));
  test::pressEnter(field);
  QCoreApplication::processEvents();
}

// Picks the row of the next pick list whose text holds `part`.
void pickRowWith(const QString& part) {
  test::whenModal([part](QWidget* w) {
    auto* grid = test::find<QTableView>(w, QStringLiteral("grdDispWindow"));
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (!grid->model()->index(r, c).data().toString().contains(part)) continue;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 0)).center());
        test::click(test::find<QPushButton>(w, QStringLiteral("cmdSelect")));
        return;
      }
  });
}

// Opens an entry window (from the list `through` when named, on its first
// row; by `open` when given), types a key where it puts the focus or into
// its first box when `type` is set, and leaves it by `leave`. What that did:
// "asked, " when a question came, then "open" or "closed" (or "not shown",
// "opened <window> first", "nothing listed in <list>"); the questions are
// in the session's prompts.
QString leaveEntryWindow(ProgramSession& session, app::frmMain& m, const QString& name, const QString& through,
                         bool type, const std::function<void(QWidget*)>& leave,
                         const std::function<void()>& open = {}) {
  QString outcome = QStringLiteral("not shown");
  session.prompts.clear();
  QTimer poll;
  poll.setInterval(10);
  bool done = false, listUsed = false;
  int waits = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    // The list the window is opened from: its first row is credited, and
    // the list is closed once the window is done with.
    if (!through.isEmpty() && w->objectName() == through) {
      auto* post = w->findChild<QPushButton*>(QStringLiteral("cmdPost"));
      if (!done && (!post || !post->isEnabled())) {
        done = true;
        outcome = QStringLiteral("nothing listed in %1").arg(through);
      }
      if (done) static_cast<QDialog*>(w)->reject();
      else if (!listUsed) {
        listUsed = true;
        QTimer::singleShot(0, post, &QPushButton::click);
      }
      return;
    }
    if (done) return;
    // Keys reach a window the clerk can type into: the active one. (A
    // window's own shortcuts, as a cancel button's Esc, answer only there.)
    if (QApplication::activeWindow() != w && ++waits < 200) return;
    done = true;
    if (w->objectName() != name) {
      outcome = QStringLiteral("opened %1 first").arg(w->objectName());
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      return;
    }
    // A key typed where the window puts the focus, or into its first box.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || box->isReadOnly() || !w->isAncestorOf(box))
      for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
          box = e;
          break;
        }
    if (box && type) {
      box->setFocus();
      QTest::keyClicks(box, QStringLiteral("7"));
    }
    const QPointer<QWidget> window(w);
    leave(w);
    QCoreApplication::processEvents();
    outcome = QStringLiteral("%1%2").arg(session.prompts.seen().isEmpty() ? QString() : QStringLiteral("asked, "),
                                        window && window->isVisible() ? QStringLiteral("open")
                                                                       : QStringLiteral("closed"));
    if (window && window->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
      else window->close();
    }
  });
  poll.start();
  if (open) open();
  else app::openForm(through.isEmpty() ? name : through, m.window());
  poll.stop();
  return outcome;
}

}  // namespace

class TestProgram : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void everyNameTheWindowsLookUpIsRegistered();
  void everyBookEntryHasOneOwner();
  void escInAnEntryWindowIsItsCancelButton();
  void questionsBeforeDroppingWorkDefaultToNo();
  void everyReportTheSourcesOpenShips();
  void fixturesNeverTakeAShippedName();
  void everyWindowOpensVisibleInASmallFrame();
  void everyWindowFitsItsDemoRecord();
  void feeWindowsFitWithTheirFees();
  void coveringWindowsFitAMaximisedFrame();
  void dialogsOpenOverTheirOpener();
  void childWindowsOpenInFront();
  void windowsBroughtAgainComeForward();
  void theDemoHoldsTheSubsystemsDocuments();
  void theReadmesDemoNumbersHold();
  void theDemoIsMadeOnAnyDay_data();
  void theDemoIsMadeOnAnyDay();
  void f10InEveryPayeeCodeOpensThePayees();
};

void TestProgram::initTestCase() {
  ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
}

// The main window and the book windows look up every form and action they
// can open when they enable their entries; each such name is registered,
// save those still to be built. A book window's entry runs its action
// "<window>.<entry>" or, when it names one, the form looked up right after
// it: then the form is what must be there.
void TestProgram::everyNameTheWindowsLookUpIsRegistered() {
  QStringList open;
  QStringList looked;
  {
  ProgramSession session;
  app::setFormLookupObserver([&looked](const QString& name) { looked << name; });
  auto& m = session.frame();
  // The AP window, the CD window and the journal books' shared window.
  for (const char* book : {"mnuAP", "mnuCDB", "mnuJV"}) {
    QAction* a = m.Menu(QString::fromLatin1(book));
    QVERIFY2(a && a->isEnabled(), book);
    a->trigger();
  }
  app::setFormLookupObserver({});
  open = childWindowNames(m);
  }
  QVERIFY2(open.contains(QStringLiteral("frmAP")) && open.contains(QStringLiteral("frmGeneral")),
           qPrintable(open.join(u' ')));
  QVERIFY(looked.contains(QStringLiteral("frmBuildAcct")));  // the observer saw the main window's entries

  const QStringList pending = namesOf(kFormsNotBuiltYet);
  QStringList missing;
  for (int i = 0; i < looked.size(); ++i) {
    const QString& name = looked[i];
    if (app::hasFormOpener(name) || ui::hasBookAction(name) || pending.contains(name) || missing.contains(name))
      continue;
    if (name.contains(u'.') && i + 1 < looked.size() && !looked[i + 1].contains(u'.')) continue;
    missing << name;
  }
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Named by a window, registered by no subsystem: ") +
                                         missing.join(QStringLiteral(", "))));
  for (const NotBuiltYet& n : kFormsNotBuiltYet) {
    const QString name = QString::fromLatin1(n.name);
    QVERIFY2(!app::hasFormOpener(name) && !ui::hasBookAction(name), qPrintable(name + QStringLiteral(" is registered now (") +
                                                   QString::fromLatin1(n.folder) +
                                                   QStringLiteral("); take it off the list of those not built yet")));
  }
}

// Every report file named in the sources ships in reports/, save those still
// to be built; each of those is still named and still missing.
// Each book window's entry is registered by one part of the program: none
// works only because another part registered the same name after it.
void TestProgram::everyBookEntryHasOneOwner() {
  const QStringList twice = ui::bookActionsRegisteredTwice().filter(QRegularExpression(QStringLiteral("^frmGeneral\\.")));
  QCOMPARE(twice, QStringList());
  for (const char* entry : {"frmGeneral.mnuReport1", "frmGeneral.mnuReport2", "frmGeneral.mnuReportAdjustmentAP"})
    QVERIFY2(ui::hasBookAction(QString::fromLatin1(entry)), entry);
}

// Every dialog-based entry window, a key typed into it, then Esc: the window
// does what its cancel button does (asks its question and stays when the
// question is answered No, closes when the button just closes, or stays when
// the button works on the window's rows); Esc never throws typed work away
// where the button would have asked. A window opened from a list is opened
// from the list, on its first row.
void TestProgram::escInAnEntryWindowIsItsCancelButton() {
  const struct {
    const char* form;
    const char* cancel;  // the button Esc stands for
    const char* through = nullptr;  // the list it is opened from (its first row, cmdPost)
  } windows[] = {
      {"frmPFVEntry", "cmdOption2"},       {"frmPFVDetail", "cmdClose"},
      {"frmRFVDetail", "cmdClose"},
      {"frmAPVEntry", "cmdOption2"},       {"frmAPOthers", "cmdOption2"},
      {"frmAPVEntryReference", "cmdOption2"}, {"frmAPVNum", "cmdOption2"},
      {"frmVouchersPayableBegin", "cmdClose"}, {"frmCreditMemoEntry", "cmdOption2"},
      {"frmDebitMemo", "cmdOption2"},      {"frmJournEntryVP", "cmdOption2"},
      {"frmBegBalancePeriod", "cmdOption2"}, {"frmBegBalanceYear", "cmdOption2"},
      {"frmChkVoucherVP3", "cmdOption2"},    {"frmRevenueCodes", "cmdClose"},
      {"frmJournEntry", "cmdOption1"},     {"frmDepositBatch", "cmdRemRow"},
      {"frmCreditMemoEntrySupplier", "cmdOption2", "frmRSHeader"},
  };
  ProgramSession session;
  app::frmMain& m = session.frame();
  // The journal batch entry is opened from its book: the JV book is open.
  auto* jv = m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdJV"));
  QVERIFY(jv);
  jv->click();
  // What one way out did: "asked", and "open" or "closed".
  const auto run = [&](const QString& name, const QString& through, const std::function<void(QWidget*)>& leave) {
    return leaveEntryWindow(session, m, name, through, true, leave);
  };
  QStringList differ;
  for (const auto& wnd : windows) {
    const QString name = QString::fromLatin1(wnd.form);
    const QString through = QString::fromLatin1(wnd.through);
    const QString byEsc = run(name, through, [](QWidget* w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape); });
    const QString byButton = run(name, through, [&](QWidget* w) {
      auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(wnd.cancel));
      if (b) b->click();
    });
    qInfo("%s: Esc %s; %s %s", wnd.form, qPrintable(byEsc), wnd.cancel, qPrintable(byButton));
    if (byEsc != byButton || byEsc == QLatin1String("not shown"))
      differ << QStringLiteral("%1: Esc %2, %3 %4").arg(name, byEsc, QString::fromLatin1(wnd.cancel), byButton);
  }
  QVERIFY2(differ.isEmpty(), qPrintable(differ.join(u'\n')));
}

// The entry windows that ask before typed work is dropped: a key typed,
// then Esc: the window's own question, with No as its default button (Esc
// then Enter keeps the work), and the window stays. Left with nothing
// typed, the window asks nothing and closes.
void TestProgram::questionsBeforeDroppingWorkDefaultToNo() {
  const struct {
    const char* form;
    const char* question;
    const char* title;
  } windows[] = {
      {"frmPFVEntry", "Changes will be ignored! Do you wish to proceed?", "Warning!"},
      {"frmJournEntry", "Changes will be ignored! Do you really wish to Exit?", "Warning"},
      {"frmAPVEntryPurchase", "Changes will be ignored! Do you wish to proceed?", "Warning!"},
  };
  ProgramSession session;
  app::frmMain& m = session.frame();
  // The journal batch entry is opened from its book: the JV book is open.
  auto* jv = m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdJV"));
  QVERIFY(jv);
  jv->click();
  const auto esc = [](QWidget* w) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
  };
  QStringList wrong;
  for (const auto& wnd : windows) {
    const QString name = QString::fromLatin1(wnd.form);
    std::function<void()> open;
    if (name == QLatin1String("frmAPVEntryPurchase"))
      open = [&] { forms::instance<purchases::frmAPVEntryPurchase>().ShowModal(m.window()); };
    const QString typed = leaveEntryWindow(session, m, name, QString(), true, esc, open);
    QStringList asked;
    for (const forms::PromptRecord& p : session.prompts.seen())
      asked << QStringLiteral("%1 [%2] %3").arg(p.text, p.title).arg(p.style);
    const QString expected = QStringLiteral("%1 [%2] %3")
                                 .arg(QString::fromLatin1(wnd.question), QString::fromLatin1(wnd.title))
                                 .arg(forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    if (typed != QLatin1String("asked, open") || asked != QStringList{expected})
      wrong << QStringLiteral("%1 typed: %2 (%3)").arg(name, typed, asked.join(QStringLiteral("; ")));
    const QString untouched = leaveEntryWindow(session, m, name, QString(), false, esc, open);
    if (untouched != QLatin1String("closed"))
      wrong << QStringLiteral("%1 untouched: %2 (%3)").arg(name, untouched, session.prompts.messages().join(u';'));
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestProgram::everyReportTheSourcesOpenShips() {
  static const QRegularExpression fileName(QStringLiteral(R"re("([A-Za-z0-9_ ]+\.rpt)")re"));
  QMap<QString, QString> named;  // file -> the first source naming it
  QDirIterator it(sourceDir("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = fileName.globalMatch(text); m.hasNext();) {
      const QString file = m.next().captured(1);
      if (!named.contains(file)) named.insert(file, QDir(sourceDir("")).relativeFilePath(path));
    }
  }
  QVERIFY(named.contains(QStringLiteral("ReportAPVoucher.rpt")));  // the scan found the sources
  const QStringList pending = namesOf(kReportsNotBuiltYet);
  QStringList missing;
  for (auto f = named.begin(); f != named.end(); ++f)
    if (!QFile::exists(sourceDir("reports/") + f.key()) && !pending.contains(f.key()))
      missing << f.key() + QStringLiteral(" (") + f.value() + u')';
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Opened but not shipped in reports/: ") +
                                         missing.join(QStringLiteral(", "))));
  for (const QString& name : pending) {
    QVERIFY2(!QFile::exists(sourceDir("reports/") + name),
             qPrintable(name + QStringLiteral(" ships now; take it off the list of those not built yet")));
    QVERIFY2(named.contains(name), qPrintable(name + QStringLiteral(" is no longer opened; take it off the list")));
  }
}

// A test's layout never has the name of a shipped one.
void TestProgram::fixturesNeverTakeAShippedName() {
  QStringList taken;
  QDirIterator it(sourceDir("tests"), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFile::exists(sourceDir("reports/") + QFileInfo(path).fileName()))
      taken << QDir(sourceDir("")).relativeFilePath(path);
  }
  QVERIFY2(taken.isEmpty(), qPrintable(QStringLiteral("Fixtures named as shipped layouts: ") + taken.join(u' ')));
}

// Every registered window opens, in a frame of 1024x720, at the size its
// controls need and inside the frame (a modal one, its frame included,
// inside the screen), with its buttons in view; no enabled button or menu
// entry of it, nor of the frame, is without a target; and on every tab
// page, every entry grid's first row filled with the largest amounts and
// long titles, each text and cell shows whole (see wholeWindowFaults). The
// journal batch entry opens over its book, as the book's window opens it.
void TestProgram::everyWindowOpensVisibleInASmallFrame() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  frameAt1024By720(m.window());
  QStringList faults = entriesWithoutTarget(m.window());
  QStringList checked;
  // Buttons without an action in these windows: greyed.
  const QStringList withoutAction = {
      QStringLiteral("frmBuildCstCtr.cmdOption(4)"), QStringLiteral("frmTaxAccountCode.cmdOption(3)"),
      QStringLiteral("frmTaxAccountCode.cmdOption(4)"), QStringLiteral("frmBuildVendors.cmdOption_4"),
      QStringLiteral("frmPeriod.cmdOption(3)"), QStringLiteral("frmPeriod.cmdOption(4)"),
      QStringLiteral("frmEntPeriod.cmdOption3"), QStringLiteral("frmRepYear.cmdOption(3)"),
      QStringLiteral("frmRepPrd.cmdOption(3)")};
  const auto inspect = [&](QWidget* w) {
    faults << wholeWindowFaults(w) << entriesWithoutTarget(w);
    for (const QString& entry : withoutAction) {
      if (!entry.startsWith(w->objectName() + u'.')) continue;
      auto* b = w->findChild<QAbstractButton*>(entry.section(u'.', 1));
      if (!b || b->isEnabled()) faults << entry + QStringLiteral(" is enabled but has no action");
      else checked << entry;
    }
  };

  auto inspectChild = [&](const QString& name) {
    for (QMdiSubWindow* sub : m.MdiArea()->subWindowList()) {
      QWidget* w = sub->widget();
      if (!w || w->objectName() == QStringLiteral("frmCenter")) continue;
      QCoreApplication::processEvents();
      inspect(w);
      checked << name;
    }
    for (QMdiSubWindow* sub : m.MdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() != QStringLiteral("frmCenter")) sub->close();
    QCoreApplication::processEvents();
  };
  // A modal window is looked at while it is up, then closed.
  auto open = [&](const QString& name, const std::function<void()>& how) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      if (!checked.contains(name)) {
        inspect(w);
        checked << name;
      }
      // A window that asks before it closes is rejected as Esc would.
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      else w->close();
    });
    poll.start();
    how();
    poll.stop();
    inspectChild(name);
  };
  for (const char* book : {"mnuAP", "mnuCRB", "mnuAR", "mnuJV"})
    open(QString::fromLatin1(book), [&] { m.Menu(QString::fromLatin1(book))->trigger(); });
  for (const QString& name : ui::registeredFormNames()) {
    if (name == QStringLiteral("frmAP") || name == QStringLiteral("frmGeneral")) continue;
    open(name, [&] {
      if (name == QLatin1String("frmJournEntry")) m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdJV"))->click();
      app::openForm(name, m.window());
    });
  }
  // Every set-up window opened names what its save compares, and one that
  // compares its record's places is played by the two-clerk table.
  for (auto it = ui::SetupTabForm::windowsShown().cbegin(); it != ui::SetupTabForm::windowsShown().cend(); ++it) {
    if (it.value().isEmpty()) faults << it.key() + QStringLiteral(" names nothing its save compares");
    if (it.value() == QLatin1String("places") && !test::setupWindowsPlayed().contains(it.key()))
      faults << it.key() + QStringLiteral(" is not played by the two-clerk table");
  }
  for (const char* must : {"mnuAP", "mnuJV", "frmBuildVendors", "frmBuildAcct", "frmBuildCstCtr", "frmTaxAccountCode",
                           "frmJournEntry"})
    QVERIFY2(checked.contains(QString::fromLatin1(must)), must);
  for (const QString& entry : withoutAction)
    QVERIFY2(checked.contains(entry) || faults.contains(entry + QStringLiteral(" is enabled but has no action")),
             qPrintable(entry + QStringLiteral(" was not seen")));
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));  // the message below is cut
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The windows that show a demo record, each opened as the program opens it
// (from its book or its list) with the record loaded, in the same small
// frame: on every tab page, every entry grid filled with its longest texts,
// each text, column and title fits and the window lies inside its room at
// the size its controls need (see wholeWindowFaults). The deposit window,
// a slip typed in, keeps every column of its grids in view as far as the
// screen allows.
void TestProgram::everyWindowFitsItsDemoRecord() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  frameAt1024By720(m.window());
  QStringList faults, seen;
  const auto look = [&](QWidget* w) {
    QVERIFY2(w, "a window did not open");
    QCoreApplication::processEvents();
    faults << wholeWindowFaults(w);
    seen << w->objectName();
  };
  db::Connection& c = session.db.conn();
  const QString period = dates::period(runtime::today());
  const qint64 stale = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CheckNo = '104405'")).toLongLong();

  // The month's reconciliation of BDO, and its non-check clearing list.
  test::whenModal([&](QWidget* w) {
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel")));
  });
  forms::instance<bank::frmBankRecon>().ShowDialog(period, QStringLiteral("1021"));
  auto& clearing = forms::instance<bank::frmChkClear_2>();
  clearing.ShowDialog(dates::isoDate(dates::periodEnd(period)), QStringLiteral("1021"));
  if (clearing.IsLoaded()) look(clearing.window());
  clearing.Unload();
  // The void list of BDO loaded, then "Void Check" on the demo's stale check.
  auto& voids = forms::instance<disbursements::frmListStaledChecks>();
  voids.ShowDialog(QStringLiteral("NEW"), m.window());
  test::click(voids.control<QPushButton>(QStringLiteral("cmdLoad")));
  look(voids.window());
  // The bank's checks shown whole, the window as tall as they need.
  auto* checks = voids.control<QTreeWidget>(QStringLiteral("lvwChecks"));
  QVERIFY(checks->topLevelItemCount() > 10);
  if (checks->verticalScrollBar()->isVisible() &&
      framedOnScreen(voids.window()).height() < screenRoom(voids.window()).height() - 2)
    faults << QStringLiteral("frmListStaledChecks scrolls its %1 checks at %2 px high")
                  .arg(checks->topLevelItemCount()).arg(voids.window()->height());
  test::whenModal([&](QWidget* w) {
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  forms::instance<disbursements::frmCheckStale>().ShowVoidDialog(QString(), stale, QStringLiteral("104405"), 1,
                                                                 QStringLiteral("BDO"), QStringLiteral("NEW"), m.window());
  voids.Unload();

  // A check looked up by its number, typed and left with Enter, in each of
  // the windows that show one: Check Release (the bank chosen first from its
  // list), Check Cancellation and Clear Check.
  test::whenModal([&](QWidget* w) {
    pickRowWith(QStringLiteral("BDO"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    typeAndLeave(w, "txtCheckNum", "104504");
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text(),
             QStringLiteral("ALLIED BIOMEDICAL ENGINEERING SERVICES"));
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  app::openForm(QStringLiteral("frmChkRelease"), m.window());
  test::whenModal([&](QWidget* w) {
    typeAndLeave(w, "txtCheckNum", "104503");
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtAPVNo"))->text(), QStringLiteral("2026020001"));
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  app::openForm(QStringLiteral("frmChkCancel"), m.window());
  test::whenModal([&](QWidget* w) {
    typeAndLeave(w, "txtCheckNo", "2200310");
    QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text(),
             QStringLiteral("LUZON ELECTRIC DISTRIBUTION CORPORATION"));
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  auto& clear = forms::instance<bank::frmCheckClear>();
  clear.ClearingDate = QStringLiteral("2026-02-28");
  clear.BankID = QStringLiteral("2");
  clear.AcctCode = QStringLiteral("1022");
  clear.ShowModal();

  // The verification windows with a voucher loaded: the first voucher of the month fills every page; the supplier voucher
  // has the longest account title.
  test::whenModal([&](QWidget* w) {
    for (const auto& [voucher, payee] : {std::pair{"2026030001", "LUZON PHARMA DISTRIBUTORS, INC."},
                                         std::pair{"2026030003", "METRO MEDICAL SUPPLY CORPORATION"}}) {
      typeAndLeave(w, "txtVoucher", voucher);
      QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtPayee"))->text(), QString::fromLatin1(payee));
      QVERIFY(test::find<QTableWidget>(w, QStringLiteral("grdAccounts"))->rowCount() > 0);
      look(w);
    }
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdExit")));
  });
  app::openForm(QStringLiteral("frmAPVVerify"), m.window());
  test::whenModal([&](QWidget* w) {
    pickRowWith(QStringLiteral("BDO"));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    for (const auto& [check, cv] : {std::pair{"104503", "000003"}, std::pair{"104501", "000001"}}) {
      typeAndLeave(w, "txtCheckNum", check);
      QCOMPARE(test::find<QLineEdit>(w, QStringLiteral("txtCVNO"))->text(), QString::fromLatin1(cv));
      look(w);
    }
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
  });
  app::openForm(QStringLiteral("frmChkVoucherVerify1"), m.window());

  // The entry windows with their documents: the JV book's first batch, the
  // first pending check voucher from the check vouchers' list, the supplier
  // voucher, the relinking of the check voucher that pays the vouchers
  // payable, and the memo of the first return to supplier from its list.
  m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdJV"))->click();
  test::whenModal([&](QWidget* w) {
    look(w);
    closeModal(session, w);
  });
  QVERIFY(forms::instance<books::journal::frmJournEntry>().Edit(QStringLiteral("1"), m.window()));
  m.MdiArea()->closeAllSubWindows();
  // The list's first row, chosen, then what its button opens.
  const auto throughList = [&](const char* list, const char* view, const char* button) {
    test::whenModal([&, view, button](QWidget* w) {
      auto* rows = test::find<QAbstractItemView>(w, QString::fromLatin1(view));
      QVERIFY(rows && rows->model() && rows->model()->rowCount() > 0);
      rows->setCurrentIndex(rows->model()->index(0, 0));
      test::whenModal([&](QWidget* entry) {
        look(entry);
        closeModal(session, entry);
      });
      test::click(test::find<QPushButton>(w, QString::fromLatin1(button)));
      closeModal(session, w);
    });
    app::openForm(QString::fromLatin1(list), m.window());
  };
  throughList("frmListCDB", "lvwList", "cmdEdit");
  test::whenModal([&](QWidget* w) {
    look(w);
    closeModal(session, w);
  });
  forms::instance<purchases::frmAPVEntryPurchase>().Edit(QStringLiteral("2026030003"), m.window());
  test::whenModal([&](QWidget* w) {
    look(w);
    closeModal(session, w);
  });
  payables::creditRelinkHook(QStringLiteral("000005"));
  throughList("frmRSHeader", "grdReturns", "cmdPost");

  // The day's deposit from the cash receipts book, on the server's day, a
  // slip entered by its bank's code: the bank's name widens its column, and
  // the window grows to keep the amount in view.
  m.window()->findChild<QAbstractButton*>(QStringLiteral("cmdCRB"))->click();
  test::whenModal([&](QWidget* date) {
    QCOMPARE(date->objectName(), QStringLiteral("frmSelectReportDate"));
    test::whenModal([&](QWidget* w) {
      auto* slips = test::find<ui::ctlGrid>(w, QStringLiteral("grdEntry"));
      test::typeGridCell(slips, 1, 1, QStringLiteral("2"));
      test::typeGridCell(slips, 1, 3, QStringLiteral("DS-2026-000123456"));
      test::typeGridCell(slips, 1, 5, QStringLiteral("1234567.89"));
      QCOMPARE(slips->GetText(1, 2), QStringLiteral("METROBANK - CURRENT ACCOUNT 123-7-12345-6"));
      QCoreApplication::processEvents();
      faults << fitFaults(w, EntryGrids::Grow);
      look(w);
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
    });
    test::click(test::find<QPushButton>(date, QStringLiteral("cmdOption0")));
  });
  QAction* deposit = forms::instance<books::journal::frmGeneral>().control<QAction>(QStringLiteral("deposit"));
  QVERIFY(deposit && deposit->isEnabled());
  deposit->trigger();
  m.MdiArea()->closeAllSubWindows();

  seen.removeDuplicates();
  QCOMPARE(seen, (QStringList{"frmBankRecon", "frmChkClear_2", "frmListStaledChecks", "frmCheckStale", "frmChkRelease",
                              "frmChkCancel", "frmCheckClear", "frmAPVVerify", "frmChkVoucherVerify1", "frmJournEntry",
                              "frmChkVoucherEntry", "frmAPVEntryPurchase", "frmChkVoucherVP2",
                              "frmCreditMemoEntrySupplier", "frmDepositBatch"}));
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The doctors' and readers' fee windows with the demo's fees, in the same
// small frame: the pending doctors' fees on each tab, one payee's gathered
// and ticked, both lower pages; the demo's readers' voucher called up, the
// readers' fees marked and listed. Their lists are wider than the frame and
// scroll: on a screen wider than the frame (the wide-screen run of this
// test) the windows still keep to 1024 by 720.
void TestProgram::feeWindowsFitWithTheirFees() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  frameAt1024By720(m.window());
  QStringList faults, seen;
  const auto look = [&](QWidget* w) {
    QCoreApplication::processEvents();
    faults << wholeWindowFaults(w);
    seen << w->objectName();
  };
  test::whenModal([&](QWidget* w) {
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdLoad")));
    auto* cash = test::find<QTreeWidget>(w, QStringLiteral("lvwUnallocated(0)"));
    QVERIFY(cash->topLevelItemCount() > 0);
    look(w);
    QString payee;  // the vendor code column
    for (int i = 0; i < cash->topLevelItemCount() && payee.isEmpty(); ++i) payee = cash->topLevelItem(i)->text(4);
    test::find<QLineEdit>(w, QStringLiteral("txtBatch(0)"))->setText(payee);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdBatch(0)")));
    test::click(test::find<QCheckBox>(w, QStringLiteral("chkSelectAll")));
    QVERIFY(test::find<QTreeWidget>(w, QStringLiteral("lvwAllocated"))->topLevelItemCount() > 0);
    look(w);
    session.prompts.answer(forms::vbYes);  // drop the ticked fees
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  app::openForm(QStringLiteral("frmPFVDetail"), m.window());
  test::whenModal([&](QWidget* w) {
    typeAndLeave(w, "txtVoucherNum", "2026030005");
    QVERIFY(test::find<QTreeWidget>(w, QStringLiteral("lvwAllocated"))->topLevelItemCount() > 0);
    session.prompts.answer(forms::vbOK);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdRetrieve")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdLoad")));
    QVERIFY(test::find<QTreeWidget>(w, QStringLiteral("lvwUnallocated"))->topLevelItemCount() > 0);
    look(w);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  app::openForm(QStringLiteral("frmRFVDetail"), m.window());
  seen.removeDuplicates();
  QCOMPARE(seen, (QStringList{"frmPFVDetail", "frmRFVDetail"}));
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The shipped layouts, found in the source tree's report folder while the
// test prints.
struct ProgramReportFolder {
  ProgramReportFolder() {
    ui::ReportContext c;
    c.applicationFolder = sourceDir("reports");
    ui::setReportContext(c);
  }
  ~ProgramReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// The windows that lie over the main window (the check vouchers' list and
// posting list, the PF vouchers, the upload) and a report viewer, with the
// main window maximised: each lies on the screen with its frame, every
// button in view, wherever the main window stands.
void TestProgram::coveringWindowsFitAMaximisedFrame() {
  ProgramSession session;
  ProgramReportFolder layouts;
  app::frmMain& m = session.frame();
  m.window()->showMaximized();
  QCoreApplication::processEvents();
  QStringList faults, seen;
  const auto look = [&](QWidget* w) {
    QCoreApplication::processEvents();
    faults << layoutFaults(w);
    seen << w->objectName();
  };
  const auto lookAndClose = [&](QWidget* w) {
    look(w);
    closeModal(session, w);
  };
  for (const char* form : {"frmListCDB", "frmPFVDetail", "frmDataImport"}) {
    test::whenModal(lookAndClose);
    app::openForm(QString::fromLatin1(form), m.window());
  }
  test::whenModal(lookAndClose);
  forms::instance<disbursements::frmChecklistCDB>().PostBatches(m.window());
  // The AP schedule's period, then its viewer.
  test::whenModal([&](QWidget* period) {
    test::whenModal(lookAndClose);
    test::click(test::find<QPushButton>(period, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(period, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(8, 2, QStringLiteral("AP Schedule"));
  seen.removeDuplicates();
  qInfo("%s | %s", qPrintable(seen.join(u' ')), qPrintable(session.prompts.messages().join(u'|')));
  QCOMPARE(seen, (QStringList{"frmListCDB", "frmPFVDetail", "frmDataImport", "frmChecklistCDB", "frmReportViewer"}));
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Dialogs and pick lists open over the window that opens them: centred on
// it, their frame kept on the screen; a report viewer over the dialog that
// prints it, and above it. The main window stands away from the screen's
// corner.
void TestProgram::dialogsOpenOverTheirOpener() {
  ProgramSession session;
  ProgramReportFolder layouts;
  app::frmMain& m = session.frame();
  frameAt1024By720(m.window());
  m.window()->move(m.window()->pos() + QPoint(120, 30));
  QApplication::setActiveWindow(m.window());
  QCoreApplication::processEvents();
  QStringList faults, seen;
  // Where a window opened over `opener` lies: centred on it, moved back
  // onto the screen where that leaves it partly off.
  const auto over = [&](QWidget* w, QWidget* opener) {
    QCoreApplication::processEvents();
    seen << w->objectName();
    const QRect room = screenRoom(w);
    const QRect framed = framedOnScreen(w);
    QRect expected = framed;
    expected.moveCenter(framedOnScreen(opener).center());
    if (expected.right() > room.right()) expected.moveRight(room.right());
    if (expected.left() < room.left()) expected.moveLeft(room.left());
    if (expected.bottom() > room.bottom()) expected.moveBottom(room.bottom());
    if (expected.top() < room.top()) expected.moveTop(room.top());
    if ((framed.topLeft() - expected.topLeft()).manhattanLength() > 4)
      faults << QStringLiteral("%1 lies at %2,%3, not over %4 (%5,%6)")
                    .arg(w->objectName()).arg(framed.x()).arg(framed.y()).arg(opener->objectName())
                    .arg(expected.x()).arg(expected.y());
  };
  // Check Release and the bank list its "..." opens.
  test::whenModal([&](QWidget* w) {
    over(w, m.window());
    test::whenModal([&](QWidget* list) {
      over(list, w);
      test::click(test::find<QPushButton>(list, QStringLiteral("cmdCancel")));
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdClose")));
  });
  app::openForm(QStringLiteral("frmChkRelease"), m.window());
  // The AP schedule's period dialog, chosen in the main window, and the
  // viewer its OK opens, above it.
  QApplication::setActiveWindow(m.window());
  test::whenModal([&](QWidget* period) {
    over(period, m.window());
    test::whenModal([&](QWidget* viewer) {
      over(viewer, period);
      if (QApplication::activeModalWidget() != viewer || viewer->parentWidget() != period)
        faults << QStringLiteral("the viewer is not above the period dialog");
      faults << layoutFaults(viewer);
      viewer->close();
    });
    test::click(test::find<QPushButton>(period, QStringLiteral("cmdOption0")));
    test::click(test::find<QPushButton>(period, QStringLiteral("cmdOption1")));
  });
  ledger::showPeriodDialog(8, 2, QStringLiteral("AP Schedule"));
  // AP Voucher Cancellation, and its pick list of vouchers over it.
  test::whenModal([&](QWidget* w) {
    over(w, m.window());
    test::whenModal([&](QWidget* list) {
      over(list, w);
      test::click(test::find<QPushButton>(list, QStringLiteral("cmdCancel")));
    });
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdAPVfind")));
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(1)")));
  });
  forms::instance<payables::frmAPVCancel>().ShowDialog(0, m.window());
  // A new check voucher opened from the pending check vouchers, over them.
  test::whenModal([&](QWidget* list) {
    test::whenModal([&](QWidget* entry) {
      over(entry, list);
      closeModal(session, entry);
    });
    test::find<QAction>(list, QStringLiteral("mnuNewPayDirect"))->trigger();
    closeModal(session, list);
  });
  app::openForm(QStringLiteral("frmListCDB"), m.window());
  // The checks to void, beside the disbursement book: over the main window,
  // the active window.
  auto& voids = forms::instance<disbursements::frmListStaledChecks>();
  voids.ShowDialog(QStringLiteral("NEW"), m.window());
  over(voids.window(), m.window());
  if (!QTest::qWaitForWindowActive(voids.window(), 2000)) faults << QStringLiteral("frmListStaledChecks is not in front");
  voids.Unload();
  seen.removeDuplicates();
  qInfo("%s | %s", qPrintable(seen.join(u' ')), qPrintable(session.prompts.messages().join(u'|')));
  QCOMPARE(seen, (QStringList{"frmChkRelease", "frmSearch", "frmEntPeriod", "frmReportViewer", "frmAPVCancel",
                              "frmSearchVoucher", "frmChkVoucherEntry", "frmListStaledChecks"}));
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The main window opens inside the screen's work area with its frame (not
// under a task bar). Child windows of the frame open in front of the book
// windows, inside the work area, and the picture stays behind the book
// windows once a dialog over them has closed.
void TestProgram::childWindowsOpenInFront() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  QCoreApplication::processEvents();
  QStringList faults;
  const QRect framed = framedOnScreen(m.window());
  if (!screenRoom(m.window()).contains(framed))
    faults << QStringLiteral("the main window lies at %1,%2 %3x%4, outside the work area")
                  .arg(framed.x()).arg(framed.y()).arg(framed.width()).arg(framed.height());
  QMdiArea* area = m.MdiArea();
  const auto stacked = [&] { return area->subWindowList(QMdiArea::StackingOrder); };  // painted in this order
  const auto childOf = [](QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); };
  QMdiSubWindow* picture = nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmCenter")) picture = sub;
  QVERIFY(picture);
  for (const char* book : {"cmdAP", "cmdGL", "cmdCDB"})
    m.window()->findChild<QAbstractButton*>(QString::fromLatin1(book))->click();
  QCoreApplication::processEvents();
  // The month's reconciliation of BDO, cancelled: the picture stays behind.
  test::whenModal([&](QWidget* w) { test::click(test::find<QPushButton>(w, QStringLiteral("cmdCancel"))); });
  forms::instance<bank::frmBankRecon>().ShowDialog(dates::period(runtime::today()), QStringLiteral("1021"));
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(m.window());
  QCoreApplication::processEvents();
  if (stacked().indexOf(picture) != 0) faults << QStringLiteral("the picture is drawn over a book window");
  // The frame active again later, as a window manager tells it: the area
  // raises the window it takes as active, be it the picture.
  picture->raise();
  if (stacked().indexOf(picture) != 0) faults << QStringLiteral("the picture, raised, is drawn over a book window");
  // The clearing list of BDO, a child window, opened as its date dialog has
  // just closed (the frame not active again yet): in front, active, inside.
  auto& clearing = forms::instance<bank::frmChkClear_2>();
  {
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    clearing.ShowDialog(dates::isoDate(dates::periodEnd(dates::period(runtime::today()))), QStringLiteral("1021"));
  }
  QApplication::setActiveWindow(m.window());
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = clearing.IsLoaded() ? childOf(clearing.window()) : nullptr;
  QVERIFY(sub);
  if (stacked().value(stacked().size() - 1) != sub || area->activeSubWindow() != sub)
    faults << QStringLiteral("frmChkClear_2 opens behind %1")
                  .arg(stacked().last()->widget() ? stacked().last()->widget()->objectName() : QString());
  if (!area->viewport()->rect().contains(sub->geometry())) faults << QStringLiteral("frmChkClear_2 lies outside the frame");
  clearing.Unload();
  QCoreApplication::processEvents();
  if (stacked().indexOf(picture) != 0) faults << QStringLiteral("the picture is drawn over a book window");
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The demo the program builds holds the documents its subsystems write
// through their saves: the debit memo paying METRO MEDICAL's two open
// vouchers (one in part, one in full) once approved,
// the manual credit memo against LUZON PHARMA's open voucher, the check
// paying part of the vouchers-payable header; last month's vouchers are
// posted by the month's closing.
void TestProgram::theDemoHoldsTheSubsystemsDocuments() {
  TestDatabase db{TestDatabase::Demo};
  QCOMPARE(test::queryRows(db.conn(),
                           {"SELECT CVNo, APVoucher, Amount FROM APCDB WHERE CVNo LIKE 'DM%' ORDER BY APVoucher",
                            "SELECT Voucher FROM AP WHERE ApprovedDate IS NOT NULL ORDER BY Voucher",
                            "SELECT Voucher, Reference, Amount FROM AP WHERE Voucher LIKE 'CM%'",
                            "SELECT APVoucher, Amount, ACCT FROM APCDB WHERE APVoucher = 'VP-0001'",
                            "SELECT Voucher, Posted FROM AP WHERE Period = '202602'"}),
           (QStringList{"DM000001|2026030002|56000000", "DM000001|2026030003|33300000", "2026030002", "2026030003",
                        "CM000001|2026030001|-11200000", "VP-0001|100000000|2021", "2026020001|1", "2026020002|1"}));
}

// A child window shown again comes to the front, the active one: the AP
// book by the A/P button from behind the CD book, also with the frame
// active only after the click (a window manager that
// gives the frame its focus as it is clicked); "Cleared Checks Data Entry"
// by the CD book's menu with another bank while the CD book is in front,
// its bank dialog active meanwhile and the frame active again after it.
void TestProgram::windowsBroughtAgainComeForward() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  QApplication::setActiveWindow(m.window());
  QCoreApplication::processEvents();
  QMdiArea* area = m.MdiArea();
  const auto front = [&] {
    const auto name = [](QMdiSubWindow* s) { return s && s->widget() ? s->widget()->objectName() : QStringLiteral("-"); };
    return name(area->activeSubWindow()) + u' ' + name(area->subWindowList(QMdiArea::StackingOrder).constLast());
  };
  const auto button = [&](const char* name) {
    test::click(m.window()->findChild<QAbstractButton*>(QString::fromLatin1(name)));
    QCoreApplication::processEvents();
  };
  const auto frameActive = [&] {
    QApplication::setActiveWindow(m.window());
    QCoreApplication::processEvents();
  };
  button("cmdAP");
  button("cmdCDB");
  QCOMPARE(front(), QStringLiteral("frmCDB frmCDB"));
  button("cmdAP");
  QCOMPARE(front(), QStringLiteral("frmAP frmAP"));
  button("cmdCDB");
  {
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    button("cmdAP");
    frameActive();
  }
  QCOMPARE(front(), QStringLiteral("frmAP frmAP"));

  const auto clearOtherTransactions = [&](const char* bank) {
    button("cmdCDB");
    QCOMPARE(front(), QStringLiteral("frmCDB frmCDB"));
    test::whenModal([&, bank](QWidget* w) {
      QApplication::setActiveWindow(w);
      pickRowWith(QString::fromLatin1(bank));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdCashInBank")));
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption(0)")));
    });
    forms::instance<disbursements::frmCDB>().control<QAction>(QStringLiteral("mnuClearNoncheck"))->trigger();
    frameActive();
  };
  clearOtherTransactions("BDO");
  QCOMPARE(front(), QStringLiteral("frmChkClear_2 frmChkClear_2"));
  clearOtherTransactions("METROBANK");
  QCOMPARE(front(), QStringLiteral("frmChkClear_2 frmChkClear_2"));
  QVERIFY(forms::instance<bank::frmChkClear_2>().control<QLineEdit>(QStringLiteral("txtBank"))->text().startsWith(
      QLatin1String("1022")));
}

// The numbers the README's walk-throughs name for the demo: the demo
// month's payables vouchers (two of the payables clerk's, the supplier
// voucher, the doctor's fee voucher, the readers'-fee and the hand-entered
// fee vouchers, and the credit memo), so a new voucher is numbered
// yyyyMM0007; the next drawn CV number is 000006 (000005 pays
// VP-0001), and the demo's own check vouchers have its six digits. A number
// the README offers as new must not be on file.
void TestProgram::theReadmesDemoNumbersHold() {
  TestDatabase db{TestDatabase::Demo};
  db::Connection& c = db.conn();
  const QString month = dates::period(TestDatabase::demoDate());
  QCOMPARE(test::queryRows(c, {qPrintable(QStringLiteral("SELECT Voucher, VendorID FROM AP WHERE Period = '%1' "
                                                         "ORDER BY Voucher").arg(month))}),
           (QStringList{month + "0001|S0001", month + "0002|S0002", month + "0003|S0002", month + "0004|D0001",
                        month + "0005|D0003", month + "0006|D0002", "CM000001|S0001"}));
  QCOMPARE(database::nextVoucherUnderPrefix(c, month), month + QStringLiteral("0007"));
  const QString cv = c.Call(QStringLiteral("fn_NewCVNum"), {QString()}).Text(QStringLiteral("Voucher"));
  QCOMPARE(cv, QStringLiteral("000006"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM CDB WHERE CVNo = ?"), {cv}).toInt(), 0);
  // Every check voucher the demo numbers by digits, wherever it is named,
  // has the width the program draws.
  QStringList otherWidth;
  for (const QString& number : test::queryRows(
           c, {"SELECT CVNo FROM CDB UNION SELECT CVNo FROM CDB2 UNION SELECT CVNo FROM CDBDT "
               "UNION SELECT CVNo FROM CHECKS WHERE CVNo <> '' UNION SELECT CVNO FROM WTAX "
               "UNION SELECT CVNo FROM ADVANCES UNION SELECT CVNo FROM APCDB WHERE CVSeries = 'CD' "
               "UNION SELECT Batch FROM GL WHERE BatchType = 'CD'"}))
    if (database::isAllDigits(number) && number.size() != cv.size()) otherWidth << number;
  QVERIFY2(otherWidth.isEmpty(), qPrintable(otherWidth.join(u' ')));
  QCOMPARE(test::queryRows(c, {"SELECT APVoucher, Amount FROM APCDB WHERE CVNo = '000005'"}),
           QStringList{"VP-0001|100000000"});
  // The first doctor's fee voucher is paid by check once approved: until
  // then a new check voucher lists nothing to pay for the doctor's payee.
  const QString feeVoucher = month + QStringLiteral("0004");
  const auto toPay = [&] {
    QStringList out;
    for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {QStringLiteral("D0001"), QString()}); !r.Eof();
         r.MoveNext())
      out << r.Text(QStringLiteral("APVoucher")) + u'|' + r.Money(QStringLiteral("APVBalance")).format();
    return out;
  };
  QCOMPARE(toPay(), QStringList());
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ?, ApprovedBy = 'E0002' WHERE Voucher = ?"),
            {QDateTime(TestDatabase::demoDate(), QTime(9, 0)), feeVoucher});
  QCOMPARE(toPay(), QStringList{feeVoucher + QStringLiteral("|3692.20")});
  // The readers' fees payable, as the upload's and the fees' pages give it.
  QCOMPARE(test::queryRows(c, {"SELECT p.ParamValue, a.Description FROM PARAMETERS p JOIN ACCTCODE a "
                               "ON a.Code = p.ParamValue WHERE p.Code = 'ReadersFeeAPCode' AND p.Client = ''"}),
           QStringList{"2022|Readers' Fees Payable"});
}

// The demo hospital is made whatever day it is made on: the first days of a
// month (a document of a few days before would fall into the month before,
// which the demo closes), New Year's Day, a leap day, a month's last day.
// Its month holds the vouchers the README names, and its ledger balances.
void TestProgram::theDemoIsMadeOnAnyDay_data() {
  QTest::addColumn<QDate>("day");
  for (const QDate& day : {QDate(2026, 11, 1), QDate(2026, 11, 2), QDate(2026, 11, 3), QDate(2026, 11, 4),
                           QDate(2027, 1, 1), QDate(2028, 2, 29), QDate(2026, 4, 30)})
    QTest::newRow(qPrintable(day.toString(Qt::ISODate))) << day;
}

void TestProgram::theDemoIsMadeOnAnyDay() {
  QFETCH(QDate, day);
  TestDatabase db{TestDatabase::Schema};
  db::Connection& c = db.conn();
  runtime::FixedToday fixed(day);
  QString refusal;
  try {
    database::createDemoHospital(c, day);
  } catch (const AppError& e) {
    refusal = e.description();
  } catch (...) {
    refusal = QStringLiteral("the demo was not made");
  }
  QCOMPARE(refusal, QString());
  // Its month: the day's, or in a month's first three days the month before
  // (so that no document falls into the month it closes); nothing dated
  // after the day.
  const QString month = test::queryRows(c, {"SELECT APPERIOD FROM SYS"}).value(0);
  QCOMPARE(month, dates::period(day.day() > 3 ? day : day.addMonths(-1)));
  QCOMPARE(test::queryRows(c, {qPrintable(QStringLiteral("SELECT COUNT(*) FROM GL WHERE DocDate > '%1'")
                                              .arg(day.toString(Qt::ISODate)))}),
           QStringList{"0"});
  QCOMPARE(test::queryRows(c, {qPrintable(QStringLiteral("SELECT Voucher FROM AP WHERE Period = '%1' AND Voucher NOT LIKE "
                                                         "'CM%' ORDER BY Voucher").arg(month))}),
           (QStringList{month + "0001", month + "0002", month + "0003", month + "0004", month + "0005",
                        month + "0006"}));
  QCOMPARE(test::queryRows(c, {"SELECT COUNT(*) FROM AP WHERE Voucher LIKE 'CM%'",
                               "SELECT CAST(COALESCE(SUM(Debit - Credit), 0) AS BIGINT) FROM GL"}),
           (QStringList{"1", "0"}));
}

// F10 in the payee code of each of the seven voucher windows that list it
// opens the payee file over that window. (Last: it stands in for the payee
// file's opener.)
void TestProgram::f10InEveryPayeeCodeOpensThePayees() {
  ProgramSession session;
  app::frmMain& m = session.frame();
  QStringList opened;
  app::registerFormOpener(QStringLiteral("frmBuildVendors"),
                          [&opened](QWidget* over) { opened << (over ? over->objectName() : QStringLiteral("?")); });
  // (The supplier memo, opened through its returns pick list, has its own
  // F10 check in the processing tests.)
  const QStringList byName = {"frmAPVEntry", "frmCreditMemoEntry", "frmAPOthers", "frmAPVNum", "frmAPVEntryReference"};
  QStringList expected;
  const auto pressF10 = [&](const QString& form, const std::function<void()>& open) {
    expected << form;
    QTimer poll;
    poll.setInterval(10);
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (done || !w || !w->isVisible() || w->objectName() != form) return;
      done = true;
      if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtVendorID"))) {
        box->setEnabled(true);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F10);
      }
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      else w->close();
    });
    poll.start();
    open();
    poll.stop();
    if (!done) opened << form + QStringLiteral(" not shown");
  };
  for (const QString& form : byName) pressF10(form, [&] { app::openForm(form, m.window()); });
  pressF10(QStringLiteral("frmAPVEntryPurchase"),
           [&] { forms::instance<purchases::frmAPVEntryPurchase>().ShowModal(m.window()); });
  QCOMPARE(opened, expected);
}

ORV_TEST_CLASS(TestProgram)
#include "tst_program.moc"
