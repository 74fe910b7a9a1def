#pragma once
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QSize;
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

// A child window of the frame takes the size its layout asks for (or the
// size the form gave its window, when larger), no larger than the frame's
// work area, and is moved so that it lies wholly inside it. Nothing happens
// to a window that is not a child of the frame.
void FitChildWindow(QWidget* window, const QSize& designed = QSize());
// Once shown: a child window grows to what its controls need now (within
// the work area) and moves back inside it.
void KeepChildInside(QWidget* window);

// Unloads every loaded window of the given name (exact, case-sensitive);
// nothing happens when none has it.
void ManualUnloadForm(const QString& name);

}  // namespace orv::forms
