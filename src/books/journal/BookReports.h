#pragma once
#include <QString>

class QWidget;

namespace orv::books::journal {

// The book window's report entries (menu entry names as the window builds
// them, e.g. "mnuRep0"): asks for what the report needs through the shared
// dialogs and shows it. False when the entry prints nothing (yet).
bool runBookReport(const QString& entry, QWidget* parent);

}  // namespace orv::books::journal
