#pragma once
#include <QDate>
#include <QTreeWidgetItem>

class QTableWidgetItem;

#include "platform/runtime/Currency.h"

// The cells of the program's lists (QTreeWidget rows) as every list shows
// them: dates "MM/dd/yyyy", amounts "#,##0.00" right-aligned. Each such cell
// keeps a sort key (a date's "yyyy-MM-dd", an amount's ten-thousandths) by
// which a ListRow sorts, so a click on a heading orders dates by date and
// amounts by value whatever the text shows.
namespace orv::ui {

inline constexpr int kSortKeyRole = Qt::UserRole + 7;

// A list row that sorts a column by its cells' sort keys when they have
// them, else by text.
class ListRow : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override;
};

// A date cell; an invalid date leaves it empty (sorting first).
void setDateCell(QTreeWidgetItem* item, int column, const QDate& date);
// An amount cell, right-aligned; `null` leaves it empty (sorting as 0).
void setAmountCell(QTreeWidgetItem* item, int column, const Currency& amount, bool null = false);
// The same in a table list (QTableWidget): grouped, two decimals,
// right-aligned.
void setAmountCell(QTableWidgetItem* item, const Currency& amount);
// An amount as an entry grid (ctlGrid) shows it: grouped, two decimals, or
// up to four when it has them, so that the cell read back is the amount
// exact ("1,000.00", "107.1429").
QString gridAmountText(const Currency& amount);
// The same for a heading: right-aligned over a column of amounts.
void alignAmountHeading(QTreeWidgetItem* header, int column);

}  // namespace orv::ui
