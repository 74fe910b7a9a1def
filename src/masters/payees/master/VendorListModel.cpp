#include "masters/payees/master/VendorListModel.h"

#include <QPainter>
#include <QPixmap>

#include "app/module1.h"

namespace orv::masters {

namespace {

// vwVENDOR's columns in the list's order, then Active.
const char* const kColumns[] = {"Vendor", "VendorID", "Addr1", "Addr2", "Phone"};
const char* const kCaptions[] = {"PAYEE", "CODE", "ADDRESS 1", "ADDRESS 2", "TEL. #"};
const QString kSelect = QStringLiteral("SELECT Vendor, VendorID, Addr1, Addr2, Phone, Active FROM vwVENDOR");

QIcon dot(const QColor& color) {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(color.darker());
  painter.drawEllipse(1, 1, 10, 10);
  return QIcon(p);
}

db::Connection& conn() { return app::DBConnection(); }

// A bound value compared with a case-blind column.
QString mark() { return conn().isPostgres() ? QStringLiteral("CAST(? AS citext)") : QStringLiteral("?"); }

}  // namespace

VendorListModel::VendorListModel(QObject* parent)
    : QAbstractTableModel(parent), active_(dot(QColor(0x2e, 0x9d, 0x3a))), inactive_(dot(QColor(0xc6, 0x28, 0x28))) {}

QString VendorListModel::orderBy() const {
  const QString dir = descending_ ? QStringLiteral(" DESC") : QString();
  QString s = QStringLiteral(" ORDER BY ") + QLatin1String(kColumns[column_]) + dir;
  if (column_ != 1) s += QStringLiteral(", VendorID") + dir;
  return s;
}

void VendorListModel::refresh() {
  beginResetModel();
  pages_.clear();
  used_.clear();
  count_ = int(conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM vwVENDOR")).toLongLong());
  endResetModel();
}

void VendorListModel::setOrder(int column, bool descending) {
  column_ = qBound(0, column, 4);
  descending_ = descending;
  refresh();
}

const db::Row* VendorListModel::rowAt(int row) const {
  if (row < 0 || row >= count_) return nullptr;
  const int page = row / kPageRows;
  auto it = pages_.find(page);
  if (it == pages_.end()) {
    const db::Recordset rs = conn().OpenRecordset(kSelect + orderBy() + QStringLiteral(" LIMIT ? OFFSET ?"),
                                                  db::Params{kPageRows, page * kPageRows});
    if (pages_.size() >= kPagesKept && !used_.isEmpty()) pages_.remove(used_.takeFirst());
    it = pages_.insert(page, rs.Rows());
  }
  used_.removeAll(page);
  used_.append(page);
  const int at = row % kPageRows;
  return at < it->size() ? &(*it)[at] : nullptr;
}

QString VendorListModel::codeAt(int row) const {
  const db::Row* r = rowAt(row);
  return r ? r->value(1).toString() : QString();
}

// The number of rows before the payee (key, code) in the current order. The
// engines place Null keys differently: SQLite first going up, PostgreSQL
// last; the count follows the engine's own order.
int VendorListModel::rowOfKey(const QVariant& key, const QString& code) {
  const QString op = descending_ ? QStringLiteral(">") : QStringLiteral("<");
  const QString col = QLatin1String(kColumns[column_]);
  const QString codeBefore = QStringLiteral("VendorID %1 %2").arg(op, mark());
  QString where;
  db::Params p;
  if (column_ == 1) {
    where = codeBefore;
    p.add(code);
  } else {
    const bool nullsFirst = conn().isPostgres() == descending_;
    if (key.isNull()) {
      where = nullsFirst ? QStringLiteral("(%1 IS NULL AND %2)").arg(col, codeBefore)
                         : QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(col, codeBefore);
      p.add(code);
    } else {
      where = QStringLiteral("(%1%2 %3 %4 OR (%2 = %4 AND %5))")
                  .arg(nullsFirst ? col + QStringLiteral(" IS NULL OR ") : QString(), col, op, mark(), codeBefore);
      p.add(key).add(key).add(code);
    }
  }
  return int(conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM vwVENDOR WHERE ") + where, p).toLongLong());
}

int VendorListModel::rowOfCode(const QString& code) {
  const db::Recordset rs = conn().OpenRecordset(kSelect + QStringLiteral(" WHERE VendorID = ?"), db::Params{code.trimmed()});
  if (rs.Eof()) return -1;
  return rowOfKey(rs.Value(column_), rs.Text(1));
}

int VendorListModel::rowOfFirstName(const QString& prefix) {
  const db::Recordset rs =
      conn().OpenRecordset(kSelect + QStringLiteral(" WHERE ") + conn().dialect().startsWith(QStringLiteral("Vendor")) +
                               orderBy() + QStringLiteral(" LIMIT 1"),
                           db::Params{db::Dialect::startsWithPattern(prefix)});
  if (rs.Eof()) return -1;
  return rowOfKey(rs.Value(column_), rs.Text(1));
}

int VendorListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }
int VendorListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant VendorListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role != Qt::DisplayRole && !(role == Qt::DecorationRole && index.column() == 0)) return {};
  const db::Row* r = rowAt(index.row());
  if (!r) return {};
  if (role == Qt::DecorationRole) {
    const QVariant a = r->value(5);
    return !a.isNull() && a.toLongLong() != 0 ? active_ : inactive_;
  }
  return db::Recordset::textOf(r->value(index.column()));
}

QVariant VendorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
  return QString::fromLatin1(kCaptions[section]);
}

}  // namespace orv::masters
