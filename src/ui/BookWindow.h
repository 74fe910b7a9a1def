#pragma once
#include <QHash>
#include <QString>
#include <span>

#include "platform/forms/Form.h"
#include "ui/BookContext.h"

class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace orv::ui {

// One line of a book window's menus, in menu order. The lines after a
// submenu with a deeper level belong to it.
struct BookEntry {
  enum Flags { Submenu = 1, Hidden = 2 };  // Hidden: hidden in the design, never shown
  int level = 0;                 // 0: a menu of the bar; 1: its entries; 2, 3: submenus
  const char* name = nullptr;    // the object name; the entry's name in "<window>.<entry>"
  const char* caption = nullptr;  // nullptr: a separator
  int key = 0;                   // F-key shortcut, or 0
  const char* form = nullptr;    // the form the entry shows when no action is registered for it
  int flags = 0;
  int shown = 0;                 // when it shows: 0 always, else a condition the window answers
  const char* right = nullptr;   // the right it needs; greyed without
};

// One toolbar button, left to right; a separator has no key.
struct BookButton {
  const char* key = nullptr;      // the object name
  const char* caption = nullptr;  // the text the clerk reads under the button
  const char* tip = "";
  const char* entry = nullptr;  // the entry it runs; nullptr: its own entry, named by its key
  const char* form = nullptr;   // the form of its own entry
  int shown = 0;
};

struct BookLayout {
  std::span<const BookEntry> entries;
  std::span<const BookButton> buttons;
  const char* exitCaption;  // the bar's last item, "mnuExit", closing the window
  const char* menuSuffix;   // added to a submenu's name for the menu's own object name
};

// A book window of the frame (the A/P book, the journal books): a main
// window with a big caption in the middle, its menus and toolbar built from
// one table.
//
// Every entry runs by one rule: the action registered under
// "<window>.<entry>" (ui/FormOpeners.h) when there is one, else the entry's
// form by the form registry; an entry with neither is greyed, and so is one
// whose right the user lacks. A button runs its entry; "mnuExit" closes the
// window.
//
// The window's book is decided while it loads (loadBook) and kept: each
// entry runs with it, and makes it the open book first, so a window
// brought back to the front still works on its own book whatever another
// window opened meanwhile. The F-keys answer only while the focus is in the
// window.
class BookWindow : public forms::Form {
 public:
  // The name an action of an entry is registered under: "frmAP.mnuInv7".
  static QString ActionName(const QString& window, const QString& entry);

  const BookContext& book() const { return book_; }

 protected:
  BookWindow(QString name, BookLayout layout);

  // A main window, 760 by 420, placed by placeInFrame.
  QWidget* createWindow(QWidget* parent) override;
  // The caption in the middle ("Label1"), the menus and the toolbar.
  void buildControls(QWidget* window) override;
  // Decides the book and the rights, makes the book the open one, shows
  // the entries whose conditions hold and enables those with a target.
  void Form_Load() override;

  virtual void placeInFrame(QMainWindow* window) { (void)window; }
  // The window's book; by default the open book.
  virtual BookContext loadBook() const { return openBook(); }
  // Whether the entries and buttons of a condition show (not 0).
  virtual bool shown(int condition) const {
    (void)condition;
    return true;
  }
  // The entry an entry stands for when it runs (a button that runs one
  // entry or another by a setting); itself by default.
  virtual QString resolve(const QString& entry) const { return entry; }
  // Runs right before an entry's action or form, the window's book already
  // open; false runs nothing (the user cancelled a question).
  virtual bool preparing(const QString& entry) {
    (void)entry;
    return true;
  }

  QLabel* label() const { return label_; }
  // What an entry runs: "<window>.<entry>" when that action is registered,
  // else its form when registered; empty when neither.
  QString targetOf(const QString& entry) const;
  void run(const QString& entry);

 private:
  void buildMenus(QMainWindow* w);
  void buildToolbar(QMainWindow* w);
  void enableEntries();
  const char* formOf(const QString& entry) const;

  BookLayout layout_;
  BookContext book_;
  QLabel* label_ = nullptr;
  QHash<QString, QAction*> entries_;  // menu lines by name
  QHash<QString, QAction*> buttons_;  // toolbar buttons by key
};

}  // namespace orv::ui
