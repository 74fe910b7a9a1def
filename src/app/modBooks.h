#pragma once
#include <QString>

#include "ui/BookContext.h"

namespace orv::app {

// The open-book globals: set by the main window's book buttons right before
// a book window opens, read by the book windows while they load and by what
// they open (they live with the book windows, ui/BookContext.h).
using ui::BookCode;
using ui::BookDetailTable;
using ui::BookPeriod;
using ui::BookTable;
using ui::BookTitle;
// The period the receivables book starts on (set by the A/R button).
extern QString SelectedPeriod;

// Set right before the administrator prompt opens: 1 opens the settings
// form, 2 the user-rights form; any other value opens nothing.
extern qint16 FormOption;
// Set beside FormOption by a menu entry that opens a report dialog serving
// several reports (the AP window's "APV per Vendor": FormOption 8,
// FormSubOption 1); the dialog prints only for the values it knows.
extern qint16 FormSubOption;
// Which book's lines the fixed-asset schedule of the period-range dialog
// lists: "APV" (set by the AP window's entry) or "CV" (the CD window's).
extern QString FixedAssetSource;

}  // namespace orv::app
