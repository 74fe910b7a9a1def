#pragma once
#include <QSet>
#include <QString>
#include <functional>

namespace orv::ui {

// The book a book window works on: decided when the window loads and kept
// while it is open, whatever book another window opens meanwhile. It goes
// with every entry the window runs.
struct BookContext {
  QString code;  // "AP", "CR", "JV" …
  QString title;
  QString table, detailTable;  // the book's header and detail tables
  QString period;              // the book's current period when it loaded
  QSet<QString> rights;        // the rights the window's entries name that the user held at load
};

// The open book, read by the forms a book window opens (the batch list,
// the period dialogs, the reports): set by the main window's book buttons
// right before a book window loads, and by a book window from its own book
// each time it runs an entry.
extern QString BookCode, BookTitle, BookTable, BookDetailTable, BookPeriod;
BookContext openBook();  // the open book, without rights
void makeBookOpen(const BookContext& book);

// Whether the signed-in user holds a right ("AP7"), as last read. The
// application puts the check in; until it does no right is held.
void setRightsCheck(std::function<bool(const QString& right)> check);
bool holdsRight(const QString& right);

}  // namespace orv::ui
