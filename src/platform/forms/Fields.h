#pragma once
#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

namespace orv::forms {

// Enter in the field moves the focus to the next field, as Tab would: one
// Tab is sent for each Enter pressed (not for its auto-repeats) and arrives
// once the key has been handled; the Enter itself still goes on to the field
// (a text box still reports it). Enter goes to the next input: it passes
// over browse buttons ("...") and read-only boxes, which Tab still reaches.
void EnterMovesOn(QWidget* field);

// A date picker with a calendar, showing its date in the given format
// ("MM/dd/yyyy", or "MMM yyyy" for a month) with English month names. Tab
// and Enter leave it for the next field; the day, month and year are moved
// between with the arrow keys or by typing.
QDateEdit* NewDatePicker(QWidget* parent, const char* name, const QString& format);

// The box's whole text is selected each time it is entered, by Tab, by a
// click or by the program moving the focus there, so that what the clerk
// types replaces it (a proposed number, a "0.00"). The click that enters
// the box, and the first click in a box entered otherwise, select the whole
// text instead of placing the cursor; so does a double-click begun then.
// Any later click places the cursor as usual. A locked (read-only) box is
// entered as any other box: nothing is selected.
void WholeTextOnEntry(QLineEdit* box);

}  // namespace orv::forms
