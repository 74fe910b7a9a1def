#pragma once
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QWidget;

namespace orv::forms {

// Resize arithmetic: a control grows or shrinks by as much as its window did
// (NewControlSize), or keeps its distance to the bottom or right edge
// (DockControlBottom, DockControlRight). A result outside the 32-bit range
// raises an overflow error.
int NewControlSize(qint64 now, qint64 design, qint64 control);
int DockControlBottom(qint64 now, qint64 design, qint64 controlTop);
int DockControlRight(qint64 now, qint64 design, qint64 controlLeft);

// Read-only fields look alike: locked, a field shows the button face colour
// and its text can be read and selected but not changed; unlocked, it shows
// the window background colour and can be edited again.
void LockTextBox(QLineEdit* box, bool lock);
void LockComboBox(QComboBox* box, bool lock);
// A locked date picker is disabled, its calendar in the button face colour.
void LockDatePicker(QDateTimeEdit* picker, bool lock);
// Whether a field is locked by the procedures above.
bool IsLocked(const QWidget* field);

// Places a window horizontally in the middle of the main window and near
// its top (a window wider than the main window gets a negative left).
void CenterForm(QWidget* window);
// The distance from the top that CenterForm gives.
constexpr int kCenterFormTop = 10;

// Unloads every loaded window of the given name (exact, case-sensitive);
// nothing happens when none has it.
void ManualUnloadForm(const QString& name);

}  // namespace orv::forms
