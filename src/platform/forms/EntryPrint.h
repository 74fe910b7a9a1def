#pragma once
#include <QString>

class QWidget;

namespace orv::forms {

// What a window's entries hold, as one text: every text box, check box,
// choice, date and list cell (and tick) under it, in creation order. Two
// prints of one window differ exactly when the user (or the form) changed an
// entry in between, which is how a window tells unsaved work from a form
// left as it was loaded. A grid's floating entry box ("txtEntry") is left
// out: it only shows a cell being edited.
QString EntryPrint(const QWidget* window);

}  // namespace orv::forms
