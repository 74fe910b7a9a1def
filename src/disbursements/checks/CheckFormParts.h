#pragma once
// What the check windows share: the read-only "Check Information" frame and
// the vouchers a check voucher pays.
#include <QDate>
#include <QtCore/qnamespace.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace orv::disbursements {

// Adds the frame with one read-only box a field (its object name, its
// label), in order, to the window; each box is written to its pointer.
QWidget* addCheckInformation(QWidget* window, const std::vector<std::pair<QLineEdit**, const char*>>& boxes,
                             const std::vector<const char*>& labels);

// The answer of a void, a stale or its take-back, then what the saved bank
// reconciliations it changed no longer agree with (a warning then).
void tellAdjusted(const QString& answer, const QStringList& told);

// The vouchers the CV pays, in their order, joined by `separator`.
QString checkVoucherPays(db::Connection& c, const QString& cv, const QString& separator);

// The bank band ("Account", the bank list, "&Load", the search box) and,
// below it in `body`, the check list whose first columns are "Check No.",
// "Payee", "Amount", "Chk. Date", "Disb. No.", "Voucher" and the hidden
// "Check ID", then `more`; sorted by number.
struct CheckListControls {
  QComboBox* cmbAccount = nullptr;
  QPushButton* cmdLoad = nullptr;
  QLineEdit* txtSearch = nullptr;
  QTreeWidget* lvwChecks = nullptr;
  QHBoxLayout* body = nullptr;
};
CheckListControls addCheckList(QWidget* window, QVBoxLayout* top, const QStringList& more);
// A row of the list from the current record of a check list procedure
// (CheckNo, Payee, Amount, CHKDATE, CVNo, APVoucher, CheckID), the check
// date shown as "MM/dd/yyyy"; dates and amounts sort by their value.
QTreeWidgetItem* addCheckRow(QTreeWidget* list, const db::Recordset& rs);

// Fills the bank list with every bank (by code) and selects the bank of the
// CSHAcct setting, or the first; answers the banks' codes in list order.
QList<int> fillBankList(QComboBox* banks);

// Selects and shows the first row, in the list's order, whose check number
// (column 0) begins with the text; the selection stays when none does.
void findCheckByNumber(QTreeWidget* list, const QString& text);

}  // namespace orv::disbursements
