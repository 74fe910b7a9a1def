#pragma once
#include <QString>

#include "disbursements/CheckVouchers.h"

class QBoxLayout;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the check voucher windows (the entry window and its reduced
// edition) show alike: the banner, the journal list, and the question of a
// new amount to pay on a payable.
namespace orv::disbursements {

// The journal list's columns: an untitled one, the five shown, then the
// account's subsidiary setting and title (hidden).
enum CVJournalListCol : int { cjCode = 1, cjDept, cjDescription, cjDebit, cjCredit, cjSubsidiary, cjTitle, cjCount };

// "Disbursement Voucher Preparation" and, right of it, the mode label
// lblTransType (returned).
QLabel* addCVBanner(QWidget* window, QBoxLayout* outer);

// Empties the journal list and sets its columns up.
void initCVJournalList(QTreeWidget* list);

// A stored journal line added to the list, its account looked up (not found:
// the hidden columns stay empty).
QTreeWidgetItem* addStoredCVJournalLine(QTreeWidget* list, const clsCDBDT& line);

// Asks for a new amount to pay on a ticked payable: of the sign of its
// balance and no more than it. True when the row took the answer (amount
// and balance after); Cancel, an empty answer or a refused one change
// nothing.
bool askCVAmountToPay(QTreeWidgetItem* item, int toPayCol, int balanceCol, int afterCol);

}  // namespace orv::disbursements
