#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace orv::ui {

struct BookContext;

// How the program opens the forms of the subsystems by name: each
// subsystem registers, at start-up, an opener for each of its forms by the
// form's name ("frmAP", "frmBuildAcct"). The opener shows the form as the
// caller asks: a book or master-file window without waiting (inside the
// frame), any other form modally. A menu entry or button whose form has no
// opener is disabled.
using FormOpener = std::function<void(QWidget* frame)>;

void registerFormOpener(const QString& formName, FormOpener opener);
// Removes one opener (tests put their own in and take them out).
void unregisterFormOpener(const QString& formName);
bool hasFormOpener(const QString& formName);
// The names of every registered form, sorted (the whole-program test opens
// each of them).
QStringList registeredFormNames();
// Runs the form's opener; false when there is none.
bool openForm(const QString& formName, QWidget* frame);

// F10 in `field` opens the form named `formName` over the field's window (a
// payee code's F10 opens the payee file); a failure is shown as the handler
// "<field>_KeyDown" of `hostForm`.
void openFormOnF10(QWidget* field, const QString& formName, const QString& hostForm);

// What an entry of a book window runs when it is more than showing a form
// (the closing of a month, a report, the posting of the window's batches):
// registered by any part of the program under "<window>.<entry>"
// ("frmAP.mnuInv7", "frmGeneral.mnuPost") and run with the book of the
// window it was chosen in.
using BookAction = std::function<void(const BookContext& book, QWidget* parent)>;

void registerBookAction(const QString& name, BookAction action);
void unregisterBookAction(const QString& name);
bool hasBookAction(const QString& name);
// The names registered again while they held an action (the later one
// replaced the earlier): each entry has one owner, so the program's own
// registration leaves this empty.
QStringList bookActionsRegisteredTwice();
// Runs the action; false when there is none.
bool runBookAction(const QString& name, const BookContext& book, QWidget* parent);

// Sees every name looked up here (forms and book actions), registered or
// not; none when empty. The whole-program test checks with it that every
// name the windows look up is registered.
void setFormLookupObserver(std::function<void(const QString& name)> observer);

}  // namespace orv::ui
