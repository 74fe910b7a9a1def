/*
 * Turns a table of entries and buttons into a main window's menus and toolbar, and sends clicks on
 * them through run. The open book lives in globals shared by the windows; book_ is a window's own
 * copy, which Form_Load takes together with the rights held then, and which run writes back before
 * an entry starts. buildControls must come before Form_Load, which looks up the actions that the
 * builders stored by name. Greying and running both go through resolve and targetOf, so they agree
 * on what an entry stands for.
 */
#include "ui/BookWindow.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "ui/FormOpeners.h"

namespace orv::ui {

namespace {
const QString kExit = QStringLiteral("mnuExit");

// Holds the check in a function-local static, constructed at the first call, so setRightsCheck can
// be called even from another file's static initialisation.
std::function<bool(const QString&)>& rightsCheck() {
  static std::function<bool(const QString&)> check;
  return check;
}
}  // namespace

QString BookCode, BookTitle, BookTable, BookDetailTable, BookPeriod;

BookContext openBook() { return {BookCode, BookTitle, BookTable, BookDetailTable, BookPeriod, {}}; }

void makeBookOpen(const BookContext& book) {
  BookCode = book.code;
  BookTitle = book.title;
  BookTable = book.table;
  BookDetailTable = book.detailTable;
  BookPeriod = book.period;
}

void setRightsCheck(std::function<bool(const QString& right)> check) { rightsCheck() = std::move(check); }

bool holdsRight(const QString& right) { return rightsCheck() && rightsCheck()(right); }

QString BookWindow::ActionName(const QString& window, const QString& entry) {
  return window + QLatin1Char('.') + entry;
}

BookWindow::BookWindow(QString name, BookLayout layout) : Form(std::move(name)), layout_(layout) {}

QWidget* BookWindow::createWindow(QWidget* parent) {
  (void)parent;
  auto* w = new QMainWindow;
  w->resize(760, 420);
  placeInFrame(w);
  return w;
}

void BookWindow::buildControls(QWidget* window) {
  entries_.clear();
  buttons_.clear();
  auto* w = static_cast<QMainWindow*>(window);
  auto* centre = new QWidget(w);
  auto* layout = new QVBoxLayout(centre);
  label_ = forms::NewControl<QLabel>(centre, "Label1");
  label_->setAlignment(Qt::AlignCenter);
  layout->addWidget(label_);
  w->setCentralWidget(centre);
  buildMenus(w);
  buildToolbar(w);
}

void BookWindow::buildMenus(QMainWindow* w) {
  QMenuBar* bar = w->menuBar();
  // Slot n holds the latest submenu of level n, and a line of level n goes into slot n - 1: a
  // level 2 line after a level 1 submenu lands in open[1]. So levels run from 0 to 3, a level 0
  // line must be a Submenu, and a deeper line must follow its parent.
  QMenu* open[4] = {};  // the menu of each level being filled
  for (const BookEntry& e : layout_.entries) {
    const QString name = QString::fromLatin1(e.name);
    QAction* a = nullptr;
    if (e.flags & BookEntry::Submenu) {
      QMenu* menu = e.level == 0 ? bar->addMenu(QString::fromLatin1(e.caption))
                                 : open[e.level - 1]->addMenu(QString::fromLatin1(e.caption));
      menu->setObjectName(name + QString::fromLatin1(layout_.menuSuffix));
      open[e.level] = menu;
      a = menu->menuAction();
    } else if (!e.caption) {
      a = open[e.level - 1]->addSeparator();
    } else {
      a = open[e.level - 1]->addAction(QString::fromLatin1(e.caption));
      if (e.key) {
        a->setShortcut(QKeySequence(e.key));
        // Only while the focus is in this window: see Form_Load.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      }
      on(a, &QAction::triggered, name + QStringLiteral("_Click"), [this, name] { run(name); });
    }
    a->setObjectName(name);
    // Form_Load and enableEntries find the action by this name and use it without a null check. A
    // second line with the same name would replace the first here and put it out of their reach.
    entries_.insert(name, a);
  }
  // Stays out of entries_, so the passes over the table neither hide nor grey it.
  QAction* exit = bar->addAction(QString::fromLatin1(layout_.exitCaption));
  exit->setObjectName(kExit);
  on(exit, &QAction::triggered, QStringLiteral("mnuExit_Click"), [this] { Unload(); });
}

void BookWindow::buildToolbar(QMainWindow* w) {
  auto* bar = forms::NewControl<QToolBar>(w, "Toolbar1");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const BookButton& b : layout_.buttons) {
    if (!b.key) {
      bar->addSeparator();
      continue;
    }
    const QString key = QString::fromLatin1(b.key);
    const QString entry = b.entry ? QString::fromLatin1(b.entry) : key;
    QAction* a = bar->addAction(QString::fromLatin1(b.caption ? b.caption : b.key));
    a->setObjectName(key);
    // The tip may be empty but not null, since its first character is read; an empty one falls
    // back to the caption, then to the key.
    a->setToolTip(QString::fromLatin1(*b.tip ? b.tip : b.caption ? b.caption : b.key));
    buttons_.insert(key, a);
    on(a, &QAction::triggered, QStringLiteral("Toolbar1_ButtonClick"), [this, entry] { run(entry); });
  }
  w->addToolBar(Qt::TopToolBarArea, bar);
}

void BookWindow::Form_Load() {
  book_ = loadBook();
  book_.rights.clear();
  for (const BookEntry& e : layout_.entries)
    if (e.right && !book_.rights.contains(QString::fromLatin1(e.right)) && holdsRight(QString::fromLatin1(e.right)))
      book_.rights.insert(QString::fromLatin1(e.right));
  makeBookOpen(book_);
  // The F-keys belong to the window and, inside the frame, to its child
  // window, so that they answer only while the focus is there.
  QWidget* scope = window();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window()->parentWidget())) scope = sub;
  for (const BookEntry& e : layout_.entries) {
    QAction* a = entries_.value(QString::fromLatin1(e.name));
    a->setVisible(!(e.flags & BookEntry::Hidden) && (e.shown == 0 || shown(e.shown)));
    if (e.key) scope->addAction(a);
  }
  for (const BookButton& b : layout_.buttons)
    if (b.key) buttons_.value(QString::fromLatin1(b.key))->setVisible(b.shown == 0 || shown(b.shown));
  enableEntries();
}

// An entry is enabled while what it runs is there and the user holds its
// right; a submenu with a right is greyed without it.
void BookWindow::enableEntries() {
  for (const BookEntry& e : layout_.entries) {
    if (!e.caption) continue;
    const QString name = QString::fromLatin1(e.name);
    // Uses the rights kept at load instead of asking again, so a change in them shows at the next
    // Form_Load.
    bool enabled = !e.right || book_.rights.contains(QString::fromLatin1(e.right));
    if (!(e.flags & BookEntry::Submenu)) enabled = enabled && !targetOf(resolve(name)).isEmpty();
    entries_.value(name)->setEnabled(enabled);
  }
  for (const BookButton& b : layout_.buttons) {
    if (!b.key) continue;
    const QString entry = b.entry ? QString::fromLatin1(b.entry) : QString::fromLatin1(b.key);
    buttons_.value(QString::fromLatin1(b.key))->setEnabled(entry == kExit || !targetOf(resolve(entry)).isEmpty());
  }
}

const char* BookWindow::formOf(const QString& entry) const {
  // The first menu line with the name decides, even when its form is null. Buttons are searched
  // only when no line has it, and those that run another entry are passed over.
  for (const BookEntry& e : layout_.entries)
    if (entry == QLatin1String(e.name)) return e.form;
  for (const BookButton& b : layout_.buttons)
    if (b.key && !b.entry && entry == QLatin1String(b.key)) return b.form;
  return nullptr;
}

QString BookWindow::targetOf(const QString& entry) const {
  const QString action = ActionName(name(), entry);
  if (hasBookAction(action)) return action;
  const char* form = formOf(entry);
  return form && hasFormOpener(QString::fromLatin1(form)) ? QString::fromLatin1(form) : QString();
}

void BookWindow::run(const QString& chosen) {
  if (chosen == kExit) {
    Unload();
    return;
  }
  // Resolved at each click, so an override that depends on a setting follows its present value.
  const QString entry = resolve(chosen);
  const QString target = targetOf(entry);
  if (target.isEmpty()) return;
  // Comes before preparing, so that whatever it asks or opens reads this window's book from the
  // globals. The book stays the open one even when preparing returns false.
  makeBookOpen(book_);
  if (!preparing(entry)) return;
  if (hasBookAction(target)) runBookAction(target, book_, window());
  else openForm(target, window());
}

}  // namespace orv::ui
