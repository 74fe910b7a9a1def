#pragma once
#include <QString>

namespace orv::app {

// The open-book globals: set by the main window's book buttons right before
// a book window opens, read by the book windows while they load.
extern QString BookCode, BookTitle, BookTable, BookDetailTable, BookPeriod;
// The period the receivables book starts on (set by the A/R button).
extern QString SelectedPeriod;

// Set right before the administrator prompt opens: 1 opens the settings
// form, 2 the user-rights form; any other value opens nothing.
extern qint16 FormOption;
// Set beside FormOption by a menu entry that opens a report dialog serving
// several reports (the AP window's "APV per Vendor": FormOption 8,
// FormSubOption 1); the dialog prints only for the values it knows.
extern qint16 FormSubOption;

}  // namespace orv::app
