#include "hospital/upload/import/frmDataImportMissingCodesPayroll.h"

#include <QTreeWidget>

#include "hospital/links/PayrollLinks.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

namespace orv::hospital::upload {

frmDataImportMissingCodesPayroll::frmDataImportMissingCodesPayroll()
    : IncompleteListForm(QStringLiteral("frmDataImportMissingCodesPayroll"), QStringLiteral("Data Import: Payroll"),
                         QStringLiteral("Payroll codes with missing general ledger codes"),
                         {QStringLiteral("Description"), QStringLiteral("Code")}, true) {}

// The check's rows name the code and say what is missing; the list shows
// the code's own description (the payroll file's), which the link keeps.
// The payroll account's own row (the net pay's) has no code: it is listed
// by the account, and fixed in the chart of accounts, not here.
void frmDataImportMissingCodesPayroll::LoadIncompleteData() {
  const db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_CheckUploadPayroll"));
  const bool named = rs.FieldIndex(QStringLiteral("ItemName")) >= 0;
  for (db::Recordset r = rs; !r.Eof(); r.MoveNext()) {
    const QString own = named ? r.Text(QStringLiteral("ItemName")) : QString();
    auto* item = new QTreeWidgetItem(list(), {own.isEmpty() ? r.Text(QStringLiteral("Description")) : own,
                                              r.Text(QStringLiteral("Code"))});
    // Where the row is linked: a payroll department's row is not a code's.
    item->setData(0, Qt::UserRole, r.Text(QStringLiteral("LinkWindow")));
    item->setData(1, Qt::UserRole, r.Text(QStringLiteral("Description")));
  }
}

const QString kPayrollCodesWindow = QStringLiteral("File Maintenance > Hospital Links > Payroll");

const QString kNotTheCodesLink = QStringLiteral("%1: fix it in %2, then retrieve the payroll again.");

// The check names windows with ">"; the messages with "›".
static QString payrollFixPath(QString path) { return path.replace(QLatin1String(" > "), QStringLiteral(" › ")); }

const QString kNotAPayrollCode = QStringLiteral(
    "%1 is a payroll department, not a payroll code: link it to its cost center in File Maintenance › Hospital "
    "Links › Payroll Links › Departments, then retrieve the payroll again.");

void frmDataImportMissingCodesPayroll::FixIncompleteData() {
  if (QTreeWidgetItem* chosen = list()->currentItem(); chosen && chosen->isSelected()) {
    const QString where = chosen->data(0, Qt::UserRole).toString();
    if (where.endsWith(QLatin1String("Departments"))) {
      // Nothing is saved; the list stays for another row.
      forms::MsgBox(kNotAPayrollCode.arg(chosen->text(1)), forms::vbExclamation);
      return;
    }
    if (where != kPayrollCodesWindow) {
      // What is missing is not the code's link (an account without the
      // department the line needs): the code's link is not touched.
      forms::MsgBox(kNotTheCodesLink.arg(chosen->data(1, Qt::UserRole).toString(), payrollFixPath(where)),
                    forms::vbExclamation);
      return;
    }
    PayrollCodeLink link;
    link.code = chosen->text(1);
    link.description = chosen->text(0);
    // A link another user saves while the dialog is open is not written over.
    link.loaded = database::LoadedRecord::read(db::DBConnection(), {payrollCodeLinkRecord(link.code)},
                                               QStringLiteral("Retrieve the payroll again to see the changes."));
    if (editPayrollCodeLink(link)) {
      // Accepted without an account the code would stay missing: nothing
      // is saved, and the user is told so.
      if (link.account.trimmed().isEmpty()) {
        forms::MsgBox(QStringLiteral("No account was chosen; %1 is still missing.").arg(link.code),
                      forms::vbExclamation);
      } else {
        // A refusal (an account or department gone meanwhile) is shown and
        // keeps the window as it is.
        savePayrollCodeLinks(db::DBConnection(), {link});
        forms::MsgBox(QStringLiteral("Incomplete data has been fixed."), forms::vbInformation);
      }
    }
  }
  Unload();
}

}  // namespace orv::hospital::upload
