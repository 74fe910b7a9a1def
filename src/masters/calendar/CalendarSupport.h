#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/Connection.h"
#include "ui/SetupTabForm.h"

class QLineEdit;

namespace orv::masters::calendar {

// The shape the periods and fiscal years windows share: the list
// "grdAccts" with the given columns, the edit tab "Edit/Add" whose key the
// user types, Delete on the list, the discard questions with the question
// icon.
ui::SetupTabForm::Design CalendarDesign(const QString& caption, const QString& keyLabel,
                                        const QList<ui::SetupTabForm::Column>& columns);

// The leave check of a new key: when the table holds it already, "Code
// already exists!" and the focus stays in the box.
void RefuseKeyOnFile(const char* table, const char* keyColumn, const QLineEdit* box, bool& cancel);

// The date a box holds (invalid when it holds none).
QDate BoxDate(const QLineEdit* box);
// Shows a date in a box as "MM/dd/yyyy" (empty for an invalid date).
void ShowDate(QLineEdit* box, const QDate& d);
// A date column's value as the lists show it, "MM/dd/yyyy".
QString ListDate(const QVariant& v);

// Save's check of a start and an end box: both dates, the start not after
// the end. Shows what is wrong, puts the focus in that box and answers
// false.
bool CheckDateBoxes(QLineEdit* start, QLineEdit* end);

// Whether the window may close while the edit tab is in front: with typed
// changes to a record whose key box is not blank it asks "Changes will be
// ignored! Do you wish to Cancel?" as the tab's Cancel does (icon as given).
bool MayCloseEdit(bool changed, const QString& key, int icon);

// Runs a delete (or another write) in one transaction on the program's
// connection and commits it; true then. The body returns the window's
// message when it finds the work must not be done (a code in use): the
// transaction is rolled back and then the message shown (exclamation icon),
// so no lock is held while the user reads. Other errors go up to the
// handler's error box, after the rollback.
bool RunInTransaction(const std::function<QString(db::Connection&)>& body);

// Whether the use check answers with a place: the cost center or period is
// in use. Runs the named procedure (sp_VerifyCstCtr, sp_VerifyPeriod).
bool IsInUse(db::Connection& c, const QString& procedure, const QString& code);

// Deletes a record after its use check, its question and the use check again
// inside the delete's transaction (another user may have used it meanwhile):
// `used` is the message of a refusal. True when deleted.
bool DeleteUnlessUsed(const QString& verifyProcedure, const QString& code, const QString& used,
                      const std::function<bool()>& ask, const QString& deleteSql);

}  // namespace orv::masters::calendar
