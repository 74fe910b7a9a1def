#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QTableWidget;
class QWidget;

namespace orv::forms {

// Sizes that let a window show what it holds at 1024 by 768: boxes wide
// enough for the names and numbers they show, grid columns as wide as their
// header and their widest cell, and grids wide enough for every column.

// The widest a grid asks its layout for in a window still to be sized, so
// that the buttons and boxes beside it fit too.
inline constexpr int kWidestUnsized = 800;

// Each box at least wide enough for a name of `chars` capitals (payees,
// banks, accounts): 40 by default.
void FitForNames(std::initializer_list<QWidget*> boxes, int chars = 40);

// Every shown column of a list or table at least as wide as its header and
// its widest cell (never narrower than it is); then the window grows so
// that the view shows all its columns, as far as the screen (or the frame's
// work area) allows, wider content scrolling: a window already sized grows,
// one still to be sized asks its layout for the room. Call it after the
// rows load.
void FitColumns(QAbstractItemView* view);

// What a window does once its Form_Load has filled it: FitColumns on every
// list and table it holds, and room for its title beside the title bar's
// buttons.
void FitWindowContents(QWidget* window);

// Moves a top-level window so that it lies on its screen with its frame
// (the title bar kept in view when the window is larger than the screen).
void KeepWindowOnScreen(QWidget* window);

// A top-level window just shown: the frame a window manager then draws
// around it may be larger than the style's; as the manager's first moves
// and resizes come (in the window's first two seconds), the window is kept
// inside the work area with its real frame, no larger than its room.
void KeepFramedWindowInRoom(QWidget* window);

// The size a top-level window may take on its screen: the screen's work
// area (1024 by 720 at least) less the window's own frame.
QSize WindowRoom(QWidget* window);

// A top-level window laid over `over` (the main window): its frame on
// `over`'s frame, as far as the screen's work area allows, wherever `over`
// stands (maximised, moved, larger than the screen).
void CoverWindow(QWidget* window, QWidget* over);

// A top-level window not yet placed, centred over the window that opens it
// (its parent, else the active window), its frame kept on screen.
void PlaceOverOpener(QWidget* window);

// A list shows the rows it holds: a window that has its size grows in
// height, as far as its room allows, until the view needs no scrolling.
// Call it after the rows load.
void FitRows(QAbstractItemView* view);

// A table's columns from widths in twips (15 to a pixel), 0 hiding one.
void SetColumnTwips(QTableWidget* table, std::initializer_list<int> twips);

// Runs `then` each time the field takes the focus.
void WhenFocused(QWidget* field, std::function<void()> then);

}  // namespace orv::forms
