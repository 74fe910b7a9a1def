/*
 * Writes dates and amounts into tree cells as a shown text plus a sort key, and compares rows by
 * those keys when the tree sorts. The setters and the comparison share only kSortKeyRole. Cells of
 * a table list get text and alignment alone.
 */
#include "ui/ListCells.h"

#include <QTableWidgetItem>
#include <QTreeWidget>

#include "platform/runtime/DateText.h"

namespace orv::ui {

namespace {
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool ListRow::operator<(const QTreeWidgetItem& other) const {
  const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
  const QVariant mine = data(column, kSortKeyRole), theirs = other.data(column, kSortKeyRole);
  // One key is enough to come here: a cell without one reads as an empty string and sorts before a
  // non-empty key.
  if (mine.isValid() || theirs.isValid()) {
    if (isNumber(mine) && isNumber(theirs)) {
      // Numbers of any kind (a sequence, a rate, ten-thousandths) by value.
      const QPartialOrdering order = QVariant::compare(mine, theirs);
      // Equal keys fall through to the text, so an empty null amount (key 0) comes before a shown
      // 0.00 (also key 0).
      if (order != QPartialOrdering::Equivalent && order != QPartialOrdering::Unordered)
        return order == QPartialOrdering::Less;
    } else if (mine.toString() != theirs.toString()) {
      // Date keys are compared here: as shown text 12/31/2023 would follow 01/01/2024, but
      // 2023-12-31 sorts before 2024-01-01.
      return mine.toString() < theirs.toString();
    }
  }
  return text(column) < other.text(column);
}

void setDateCell(QTreeWidgetItem* item, int column, const QDate& date) {
  item->setText(column, date.isValid() ? dates::shownDate(date) : QString());
  item->setData(column, kSortKeyRole, date.isValid() ? dates::isoDate(date) : QString());
}

void setAmountCell(QTreeWidgetItem* item, int column, const Currency& amount, bool null) {
  item->setText(column, null ? QString() : amount.rounded(2).format(QStringLiteral("#,##0.00")));
  // The key is taken before rounding: 12.3412 and 12.3434 both show 12.34 but sort by 123412 and
  // 123434.
  item->setData(column, kSortKeyRole, QVariant::fromValue<qlonglong>(null ? 0 : amount.raw()));
  item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void setAmountCell(QTableWidgetItem* item, const Currency& amount) {
  item->setText(amount.rounded(2).format(QStringLiteral("#,##0.00")));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString gridAmountText(const Currency& amount) { return amount.format(QStringLiteral("#,##0.00##")); }

void alignAmountHeading(QTreeWidgetItem* header, int column) {
  header->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace orv::ui
