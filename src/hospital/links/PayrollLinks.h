#pragma once
// The links of the payroll system: each payroll code to the account it
// posts to with its department rule (0 "No department", 1 "Use payroll
// department", 2 "Use specified department"), each payroll department to a
// cost center, and the payable names. The payroll upload books a payroll by
// them.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "database/LoadedRecord.h"
#include "platform/db/Connection.h"

namespace orv::hospital {

// One payroll code's link as the link dialog edits it.
struct PayrollCodeLink {
  QString code;
  QString description;
  QString account;
  QString accountName;
  int rule = 0;
  QString department;      // the specified department (rule 2), a cost center
  QString departmentName;
  database::LoadedRecord loaded{};  // the link as its window loaded it
};

// Where a payroll code's link is stored, the columns its window writes; the
// links of every code read at once (payrollCodeLinks().of({code})).
database::RecordPlace payrollCodeLinkRecord(const QString& code);
database::LoadedRecords payrollCodeLinks(db::Connection& c, const QString& reload);

// The links, in order, through sp_Update_Payroll_Codes_Link, in one
// transaction: a refusal of one saves none. An empty account with rule 0
// removes a code's link. A text that cannot be stored is refused naming its
// field; the codes take no tab or line break. A link another user saved
// since its window loaded it (`loaded`) is refused: "This record was changed
// by another user. ...". Answers each link as saved, for the next save.
QList<database::LoadedRecord> savePayrollCodeLinks(db::Connection& c, const QList<PayrollCodeLink>& links);

// Shows the payroll code link dialog on the link; true when the user
// accepted it, the link then holding what was accepted. Filled by the
// payroll windows' library (the hospital upload's missing payroll codes use
// it); with none registered it answers false and leaves the link.
using PayrollCodeLinkEditor = std::function<bool(PayrollCodeLink&)>;
void setPayrollCodeLinkEditor(PayrollCodeLinkEditor editor);
bool editPayrollCodeLink(PayrollCodeLink& link);

// A payable name (payroll_payableName).
struct PayableName {
  QString code;
  QString description;
  QString loadedCode{};  // a changed row: its code as loaded (it may differ in case)
};

// What a save of the payable names changes, by code: the codes removed
// (or renamed away), the rows added (or renamed to), and the rows whose
// description changed. Rows a search hid from the user are in none.
struct PayableNameChanges {
  QStringList removed;
  QList<PayableName> added;
  QList<PayableName> changed;
  // The names as the window loaded them: a removed or changed one another
  // user saved since is refused ("This record was changed by another user.
  // ..."), nothing written.
  database::LoadedRecords loaded{};
  bool isEmpty() const { return removed.isEmpty() && added.isEmpty() && changed.isEmpty(); }
};
// The changes from the rows loaded to the rows now shown. A row without a
// code counts as removed (its code as loaded goes); codes compare without
// regard to case and blanks at either end.
PayableNameChanges payableNameChanges(const QList<PayableName>& loaded, const QList<PayableName>& now);
database::LoadedRecords payableNamesLoaded(db::Connection& c, const QString& reload);
// Writes the changes in one transaction. Refuses a code added twice or
// already on file ("Payable name code <code> is already used."), and a
// changed row another user removed meanwhile ("Payable name code <code> was
// deleted by another user; it was not saved."); nothing is then written.
// Codes and descriptions must be storable; a code takes no tab or line
// break.
void savePayableNames(db::Connection& c, const PayableNameChanges& changes);

// A payroll department's cost center; an empty cost center removes the
// department's link.
struct DepartmentLink {
  QString code;            // pdCode
  QString name;            // PDept
  QString costCenter;      // aCode
  QString costCenterName;  // aDept: the cost center's description is kept
  database::LoadedRecord loaded{};  // the department's link as its window loaded it
};
database::LoadedRecords departmentLinksLoaded(db::Connection& c, const QString& reload);
// Writes the departments whose cost center changed, in one transaction.
// Refuses a department the payroll system does not hold, a cost center
// not on file (held until the commit) and a link another user saved since
// it was loaded.
void saveDepartmentLinks(db::Connection& c, const QList<DepartmentLink>& changes);

}  // namespace orv::hospital
