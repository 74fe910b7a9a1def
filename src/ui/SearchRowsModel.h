#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>

#include "platform/db/Recordset.h"
#include "platform/runtime/DateText.h"

namespace orv::ui {

// The rows of a pick list's query as its grid shows them: field names as the
// heading line (a few in words, see heading), one line per row; a yes/no
// value shows Yes or No. Values keep their types: an amount that
// arrives as Currency shows two decimals, or four when it has them
// (1,234.50; 1,234.5050); a date shows as MM/dd/yyyy; Null shows nothing.
class SearchRowsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(QStringList names, QVector<db::Row> rows) {
    beginResetModel();
    names_ = std::move(names);
    rows_ = std::move(rows);
    more_ = nullptr;
    total_ = 0;
    endResetModel();
  }
  // The rows shown are the first of total: the view asks for the next ones
  // as it scrolls to the last shown, and more(the rows shown) reads them (no
  // row ends the reading).
  void setMore(std::function<QVector<db::Row>(const QVector<db::Row>& shown)> more, qint64 total) {
    more_ = std::move(more);
    total_ = total;
  }
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && more_ && rows_.size() < total_;
  }
  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent)) return;
    auto more = more_;
    const QVector<db::Row> page = more(rows_);
    if (page.isEmpty()) {
      more_ = nullptr;
      return;
    }
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size() - 1));
    rows_ += page;
    endInsertRows();
  }
  // Which columns (0 = the first field) are right-aligned.
  void setRightAligned(std::function<bool(int column)> rightAligned) { rightAligned_ = std::move(rightAligned); }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(names_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && rightAligned_ && rightAligned_(index.column()))
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return o == Qt::Horizontal ? QVariant(heading(names_.value(section))) : QVariant(QString());
  }

  // The heading a field shows: the vouchers' lists name some fields in the
  // program's own shorthand, shown in words; every other field by its name.
  static QString heading(const QString& field) {
    static const QHash<QString, QString> words{
        {QStringLiteral("apvoucher"), QStringLiteral("AP Voucher")},
        {QStringLiteral("apvamount"), QStringLiteral("Amount")},
        {QStringLiteral("apvbalance"), QStringLiteral("Balance")},
        {QStringLiteral("amttopay"), QStringLiteral("Amount to Pay")},
        {QStringLiteral("apvdate"), QStringLiteral("Date")},
        {QStringLiteral("duedate"), QStringLiteral("Due Date")},
        {QStringLiteral("voucherdate"), QStringLiteral("Voucher Date")},
        {QStringLiteral("invoicelist"), QStringLiteral("Invoices")},
        {QStringLiteral("printvoucher"), QStringLiteral("Printed No.")}};
    return words.value(field.toLower(), field);
  }

  // The value of a cell as the query gave it; invalid outside the rows.
  QVariant value(int row, int column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_[row].value(column);
  }
  const db::Row& row(int r) const { return rows_[r]; }
  QString text(int row, int column) const { return textOf(value(row, column)); }

  // A cell's text as the list shows it.
  static QString textOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Currency>()) {
      const Currency c = v.value<Currency>();
      return c.format(c.raw() % 100 == 0 ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0000"));
    }
    if (v.metaType().id() == QMetaType::QDate) return dates::shownDate(v.toDate());
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    return db::Recordset::textOf(v);
  }

 private:
  QStringList names_;
  QVector<db::Row> rows_;
  std::function<QVector<db::Row>(const QVector<db::Row>&)> more_;
  qint64 total_ = 0;
  std::function<bool(int)> rightAligned_;
};

}  // namespace orv::ui
