#include "masters/payees/master/VendorListModel.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <tuple>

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

// On PostgreSQL the names are listed by their folded text in byte order,
// the codes breaking ties the same way: the order of the index
// fx_vend_company_vendorid. The search, the count of the payees before one and the
// pages around it are then range scans of that index, where citext's own
// order would compare through the locale row by row.
const QString kFoldedName = QStringLiteral("lower(Vendor::text) COLLATE \"C\"");
const QString kFoldedCode = QStringLiteral("lower(VendorID::text) COLLATE \"C\"");
const QString kFoldedKeys = QStringLiteral("(lower(Vendor::text) COLLATE \"C\", lower(VendorID::text) COLLATE \"C\")");
const QString kFoldedValues = QStringLiteral("(lower(?), lower(?))");

}  // namespace

VendorListModel::VendorListModel(QObject* parent)
    : QAbstractTableModel(parent), active_(dot(QColor(0x2e, 0x9d, 0x3a))), inactive_(dot(QColor(0xc6, 0x28, 0x28))) {}

bool VendorListModel::folded() const { return column_ == 0 && conn().isPostgres(); }

QString VendorListModel::orderBy(bool reversed) const {
  const QString dir = descending_ != reversed ? QStringLiteral(" DESC") : QString();
  if (folded()) return QStringLiteral(" ORDER BY ") + kFoldedName + dir + QStringLiteral(", ") + kFoldedCode + dir;
  QString s = QStringLiteral(" ORDER BY ") + QLatin1String(kColumns[column_]) + dir;
  if (column_ != 1) s += QStringLiteral(", VendorID") + dir;
  return s;
}

void VendorListModel::refresh() {
  beginResetModel();
  pages_.clear();
  used_.clear();
  count_ = int(conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM vwVENDOR")).toLongLong());
  anchors_.clear();
  if (folded()) readAnchors();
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
    // A page in the second half is read from the end, so the jump to the
    // last rows skips few.
    const int start = page * kPageRows;
    const int rows = qMin(kPageRows, count_ - start);
    QVector<db::Row> read = readPageByNeighbour(page, rows);
    if (read.isEmpty()) {
      const bool fromEnd = start > count_ / 2;
      read = conn()
                 .OpenRecordset(kSelect + orderBy(fromEnd) + QStringLiteral(" LIMIT ? OFFSET ?"),
                                db::Params{rows, fromEnd ? count_ - start - rows : start})
                 .Rows();
      if (fromEnd) std::reverse(read.begin(), read.end());
    }
    it = keep(page, std::move(read));
  }
  used_.removeAll(page);
  used_.append(page);
  const int at = row % kPageRows;
  return at < it->size() ? &(*it)[at] : nullptr;
}

// A page next to a kept one, read by key from the kept page's edge row in
// the folded order, where OFFSET would skip every row before it: scrolling
// reads each page so. Empty when it cannot (another order, no kept
// neighbour, a nameless edge row, rows that do not fill the page).
QVector<db::Row> VendorListModel::readPageByNeighbour(int page, int rows) const {
  if (!folded()) return {};
  const auto previous = pages_.constFind(page - 1), next = pages_.constFind(page + 1);
  const bool after = previous != pages_.cend() && previous->size() == kPageRows;
  if (!after && (next == pages_.cend() || next->isEmpty())) return {};
  const db::Row& edge = after ? previous->last() : next->first();
  if (edge.value(0).isNull()) return {};
  const QString beyond = kFoldedKeys + (after != descending_ ? QStringLiteral(" > ") : QStringLiteral(" < ")) + kFoldedValues;
  QVector<db::Row> read =
      conn()
          .OpenRecordset(kSelect + QStringLiteral(" WHERE ") + beyond + orderBy(!after) + QStringLiteral(" LIMIT ?"),
                         db::Params{edge.value(0), edge.value(1), rows})
          .Rows();
  if (read.size() != rows) return {};
  if (!after) std::reverse(read.begin(), read.end());
  return read;
}

QHash<int, QVector<db::Row>>::iterator VendorListModel::keep(int page, QVector<db::Row> rows) const {
  if (!pages_.contains(page) && pages_.size() >= kPagesKept && !used_.isEmpty()) pages_.remove(used_.takeFirst());
  used_.removeAll(page);
  used_.append(page);
  return pages_.insert(page, std::move(rows));
}

// Reads the page of a row whose key is known, and the page after it, by
// the folded index: the rows before it, nearest first, and the rows from
// it on. Nothing is kept when the rows do not fit the count (another user
// changed the payees meanwhile): the pages are then read as they show.
void VendorListModel::readPagesAt(int row, const QVariant& key, const QString& code) {
  if (!folded() || key.isNull() || row < 0) return;
  const int page = row / kPageRows;
  const int before = row - page * kPageRows;
  // Payees without a name (listed last going up, first going down) are
  // left out of these ranges; near them the counts disagree and nothing
  // is kept.
  const QString beforeRow = kFoldedKeys + (descending_ ? QStringLiteral(" > ") : QStringLiteral(" < ")) + kFoldedValues;
  const QString fromRow = kFoldedKeys + (descending_ ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + kFoldedValues;
  QVector<db::Row> rows;
  if (before > 0) {
    rows = conn()
               .OpenRecordset(kSelect + QStringLiteral(" WHERE ") + beforeRow + orderBy(true) + QStringLiteral(" LIMIT ?"),
                              db::Params{key, code, before})
               .Rows();
    std::reverse(rows.begin(), rows.end());
  }
  if (rows.size() != before) return;
  rows += conn()
              .OpenRecordset(kSelect + QStringLiteral(" WHERE ") + fromRow + orderBy() + QStringLiteral(" LIMIT ?"),
                             db::Params{key, code, 2 * kPageRows - before})
              .Rows();
  if (rows.size() != qMin(2 * kPageRows, count_ - page * kPageRows)) return;
  for (int p = 0; p < 2 && p * kPageRows < rows.size(); ++p) keep(page + p, rows.mid(p * kPageRows, kPageRows));
}

QString VendorListModel::codeAt(int row) const {
  const db::Row* r = rowAt(row);
  return r ? r->value(1).toString() : QString();
}

// Samples the folded order, a row in every stride with its keys (one read of
// the index), so that a row is found by counting from the sample before it,
// one stride at most, instead of every payee before it.
void VendorListModel::readAnchors() {
  const int stride = qMax(kAnchorStride, count_ / kAnchors);
  const db::Recordset rs = conn().OpenRecordset(
      QStringLiteral("SELECT n, c, r FROM (SELECT %1 AS n, %2 AS c, row_number() OVER (%3) - 1 AS r FROM vwVENDOR) s"
                     " WHERE n IS NOT NULL AND mod(r, ?) = 0 ORDER BY r")
          .arg(kFoldedName, kFoldedCode, orderBy().trimmed()),
      db::Params{stride});
  for (const db::Row& r : rs.Rows())
    anchors_.append({r.value(0).toString().toUtf8(), r.value(1).toString().toUtf8(), int(r.value(2).toLongLong())});
}

// The row of the payee (key, code) in the folded order: the row of the last
// sample not after it, and the payees from that sample up to it. -1 when no
// sample comes before it (or it has no name).
int VendorListModel::rowByAnchors(const QVariant& key, const QString& code) {
  if (anchors_.isEmpty() || key.isNull()) return -1;
  const db::Recordset f =
      conn().OpenRecordset(QStringLiteral("SELECT lower(CAST(? AS text)), lower(CAST(? AS text))"), db::Params{key, code});
  const QByteArray name = f.Text(0).toUtf8(), folded = f.Text(1).toUtf8();
  const auto notAfter = [&](const Anchor& a) {
    return descending_ ? std::tie(name, folded) <= std::tie(a.name, a.code)
                       : std::tie(a.name, a.code) <= std::tie(name, folded);
  };
  auto it = std::partition_point(anchors_.cbegin(), anchors_.cend(), notAfter);
  if (it == anchors_.cbegin()) return -1;
  --it;
  if (it->name == name && it->code == folded) return it->row;
  const QString from = kFoldedKeys + (descending_ ? QStringLiteral(" <= (?, ?)") : QStringLiteral(" >= (?, ?)"));
  const QString before = kFoldedKeys + (descending_ ? QStringLiteral(" > ") : QStringLiteral(" < ")) + kFoldedValues;
  return it->row + int(conn()
                           .Scalar(QStringLiteral("SELECT COUNT(*) FROM vwVENDOR WHERE ") + from + QStringLiteral(" AND ") + before,
                                   db::Params{QString::fromUtf8(it->name), QString::fromUtf8(it->code), key, code})
                           .toLongLong());
}

// The number of rows before the payee (key, code) in the current order. The
// engines place Null keys differently: SQLite first going up, PostgreSQL
// last; the count follows the engine's own order.
int VendorListModel::rowOfKey(const QVariant& key, const QString& code) {
  const QString op = descending_ ? QStringLiteral(">") : QStringLiteral("<");
  if (folded()) {
    if (const int row = rowByAnchors(key, code); row >= 0) return row;
    // Nulls come last going up, first going down.
    QString where;
    db::Params p;
    if (key.isNull()) {
      where = descending_ ? QStringLiteral("(%1 IS NULL AND %2 > lower(?))").arg(kFoldedName, kFoldedCode)
                          : QStringLiteral("(%1 IS NOT NULL OR %2 < lower(?))").arg(kFoldedName, kFoldedCode);
      p.add(code);
    } else {
      where = descending_ ? QStringLiteral("(%1 IS NULL OR %2 > %3)").arg(kFoldedName, kFoldedKeys, kFoldedValues)
                          : QStringLiteral("%1 < %2").arg(kFoldedKeys, kFoldedValues);
      p.add(key).add(code);
    }
    return int(conn().Scalar(QStringLiteral("SELECT COUNT(*) FROM vwVENDOR WHERE ") + where, p).toLongLong());
  }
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
  return rowOfFoundRow(rs);
}

int VendorListModel::rowOfFirstName(const QString& prefix) {
  const QString pattern = db::Dialect::startsWithPattern(prefix);
  if (!folded()) {
    return rowOfFoundRow(conn().OpenRecordset(kSelect + QStringLiteral(" WHERE ") +
                                                  conn().dialect().startsWith(QStringLiteral("Vendor")) + orderBy() +
                                                  QStringLiteral(" LIMIT 1"),
                                              db::Params{pattern}));
  }
  // Going by the folded names, the prefix is a range of their index. The
  // server plans a statement it has run a few times once for any value,
  // and such a plan cannot take a range from LIKE: the range is therefore
  // spelled out, from the prefix to the prefix followed by the last code
  // point (no name holds that non-character), and LIKE decides.
  const QString range = kFoldedName + QStringLiteral(" >= lower(?) AND ") + kFoldedName +
                        QStringLiteral(" < lower(?) || chr(1114111) AND ") + kFoldedName +
                        QStringLiteral(" LIKE lower(?) ESCAPE '\\'");
  return rowOfFoundRow(conn().OpenRecordset(kSelect + QStringLiteral(" WHERE ") + range + orderBy() + QStringLiteral(" LIMIT 1"),
                                            db::Params{prefix, prefix, pattern}));
}

int VendorListModel::rowOfFoundRow(const db::Recordset& rs) {
  if (rs.Eof()) return -1;
  const QVariant key = rs.Value(column_);
  const QString code = rs.Text(1);
  const int row = rowOfKey(key, code);
  readPagesAt(row, key, code);
  return row;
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
