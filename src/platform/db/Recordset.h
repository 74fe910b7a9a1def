#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/runtime/Currency.h"

namespace orv::db {

using Row = QVector<QVariant>;

// Rows read into memory, with a cursor over them (the client-side cursor the
// program always used). Fields are found by name without regard to case.
// Typed reads turn Null into "", 0, false or an invalid date.
class Recordset {
 public:
  Recordset() = default;
  Recordset(QStringList fieldNames, QVector<Row> rows);

  bool Eof() const { return rows_.isEmpty() || pos_ >= rows_.size(); }
  bool Bof() const { return rows_.isEmpty() || pos_ < 0; }
  void MoveFirst() { pos_ = 0; }
  void MoveNext() { if (pos_ < rows_.size()) ++pos_; }
  void MovePrevious() { if (pos_ >= 0) --pos_; }
  void MoveLast() { pos_ = int(rows_.size()) - 1; }
  int AbsolutePosition() const { return pos_; }
  void Move(int position) { pos_ = position; }
  int RecordCount() const { return int(rows_.size()); }

  int FieldCount() const { return int(names_.size()); }
  const QStringList& FieldNames() const { return names_; }
  QString FieldName(int index) const { return names_.value(index); }
  int FieldIndex(const QString& name) const;  // -1 when absent
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

  // Raw values of the current row. An unknown field or no current row is an error.
  QVariant Value(const QString& field) const;
  QVariant Value(int index) const;
  bool IsNull(const QString& field) const;
  bool IsNull(int index) const;

  QString Text(const QString& field) const;  // Null as ""; dates as "yyyy-MM-dd"
  QString Text(int index) const;
  Currency Money(const QString& field) const;  // a money column (ten-thousandths)
  Currency Money(int index) const;
  qint64 Int(const QString& field) const;
  qint64 Int(int index) const;
  double Number(const QString& field) const;
  bool Bool(const QString& field) const;
  QDate Date(const QString& field) const;
  QDate Date(int index) const;
  QDateTime DateTime(const QString& field) const;

  // Every row from the current one, as ADO's GetRows.
  QVector<Row> GetRows() const;
  const QVector<Row>& Rows() const { return rows_; }
  // The rows from the current one as one text: fields joined by columnSep,
  // rows each ended by rowSep, Null written as nullText.
  QString GetString(const QString& columnSep = QStringLiteral("\t"),
                    const QString& rowSep = QStringLiteral("\r"),
                    const QString& nullText = QString()) const;

  // Text of any value, as Text() shows it.
  static QString textOf(const QVariant& v);

 private:
  const QVariant& cell(int index) const;
  int index(const QString& field) const;  // throws for an unknown field

  QStringList names_;
  QVector<Row> rows_;
  int pos_ = 0;
};

}  // namespace orv::db
