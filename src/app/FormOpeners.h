#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace orv::app {

// How the main window opens the forms of the subsystems built on top of the
// application core: each subsystem registers, at start-up, an opener for
// each of its forms by the form's name ("frmAP", "frmBuildAcct"). The
// opener shows the form as the main window asks: a book or master-file
// window without waiting (inside the frame), any other form modally. A
// menu entry or button whose form has no opener is disabled.
using FormOpener = std::function<void(QWidget* frame)>;

void registerFormOpener(const QString& formName, FormOpener opener);
// Removes one opener (tests put their own in and take them out).
void unregisterFormOpener(const QString& formName);
bool hasFormOpener(const QString& formName);
// Runs the form's opener; false when there is none.
bool openForm(const QString& formName, QWidget* frame);

// Sees every name looked up here (hasFormOpener, openForm), registered or
// not; none when empty. The whole-program test checks with it that every
// name the windows look up is registered.
void setFormLookupObserver(std::function<void(const QString& formName)> observer);

}  // namespace orv::app
