#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QVector>

#include "platform/db/Recordset.h"

namespace orv::db {
class Connection;
}

namespace orv::masters {

// The payee list of the payee master window over vwVENDOR, read as it
// scrolls into view: one count, then pages in the list's order (the sort
// column, the payee code breaking ties, both the same way), the few last
// used kept. Columns: PAYEE, CODE, ADDRESS 1, ADDRESS 2, TEL. #.
class VendorListModel : public QAbstractTableModel {
 public:
  static constexpr int kPageRows = 100;
  static constexpr int kPagesKept = 8;
  // In the folded name order, a row in every so many (at most about
  // kAnchors, at least kAnchorStride apart) is sampled with its key.
  static constexpr int kAnchors = 128;
  static constexpr int kAnchorStride = 64;

  explicit VendorListModel(QObject* parent = nullptr);

  // Reads the count again and forgets the pages (after a change).
  void refresh();
  // The order: a column (0 to 4) and its direction; reads again.
  void setOrder(int column, bool descending);
  int sortColumn() const { return column_; }
  bool descending() const { return descending_; }

  // The row of a payee code in the current order; -1 when not on file.
  int rowOfCode(const QString& code);
  // The row of the first payee, in the current order, whose name begins
  // with the text (without regard to case); -1 when none.
  int rowOfFirstName(const QString& prefix);
  // The code at a row ("" outside the list).
  QString codeAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  bool folded() const;
  // The list's order, or its reverse.
  QString orderBy(bool reversed = false) const;
  const db::Row* rowAt(int row) const;
  QVector<db::Row> readPageByNeighbour(int page, int rows) const;
  QHash<int, QVector<db::Row>>::iterator keep(int page, QVector<db::Row> rows) const;
  int rowOfKey(const QVariant& key, const QString& code);
  int rowOfFoundRow(const db::Recordset& rs);
  void readPagesAt(int row, const QVariant& key, const QString& code);
  void readAnchors();
  int rowByAnchors(const QVariant& key, const QString& code);

  // A sampled row of the folded name order: its folded name and code, as
  // the database folded them (compared as bytes, as its "C" order does).
  struct Anchor {
    QByteArray name, code;
    int row = 0;
  };

  int column_ = 0;
  bool descending_ = false;
  int count_ = 0;
  mutable QHash<int, QVector<db::Row>> pages_;
  mutable QList<int> used_;  // pages, most recently used last
  QVector<Anchor> anchors_;  // in the list's order
  QIcon active_, inactive_;
};

}  // namespace orv::masters
