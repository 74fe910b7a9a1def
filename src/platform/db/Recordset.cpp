/*
 * Reads typed values out of rows held in memory, at the row the cursor stands on. A read by field
 * name first becomes a column number through index(), then goes through cell(), which checks
 * cursor and column and throws AppError when either is out of range. The typed readers convert the
 * QVariant that comes back, with their own answer for Null. No read here moves the cursor.
 */
#include "platform/db/Recordset.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

namespace orv::db {

Recordset::Recordset(QStringList fieldNames, QVector<Row> rows)
    : names_(std::move(fieldNames)), rows_(std::move(rows)) {}

// The first match wins: when a join returns two columns called "ID", the second can be read only
// by its number.
int Recordset::FieldIndex(const QString& name) const {
  for (int i = 0; i < names_.size(); ++i)
    if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int Recordset::index(const QString& field) const {
  const int i = FieldIndex(field);
  if (i < 0)
    throw AppError(errItemNotFound, QStringLiteral("Orvanta.Recordset"),
                   QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1").arg(field));
  return i;
}

// The cursor is checked before the column, so an empty set reports no current record whatever the
// number. A read by name looks the field up earlier and reports an unknown field even then. Each
// row must hold as many values as there are field names; the constructor does not check it.
const QVariant& Recordset::cell(int i) const {
  if (Eof() || Bof())
    throw AppError(errNoCurrentRecord, QStringLiteral("Orvanta.Recordset"),
                   QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
  if (i < 0 || i >= names_.size())
    throw AppError(errItemNotFound, QStringLiteral("Orvanta.Recordset"),
                   QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1").arg(i));
  return rows_[pos_][i];
}

QVariant Recordset::Value(const QString& field) const { return cell(index(field)); }
QVariant Recordset::Value(int i) const { return cell(i); }
bool Recordset::IsNull(const QString& field) const { return cell(index(field)).isNull(); }
bool Recordset::IsNull(int i) const { return cell(i).isNull(); }

QString Recordset::textOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return dates::isoDate(v.toDate());
    case QMetaType::QDateTime:
      return dates::isoDateTime(v.toDateTime());
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0.3".
    case QMetaType::Double: {
      return QString::number(v.toDouble(), 'g', 15);
    }
    default:
      // Currency gets its type id at run time, so it cannot be a case label.
      if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString();
      return v.toString();
  }
}

QString Recordset::Text(const QString& field) const { return textOf(Value(field)); }
QString Recordset::Text(int i) const { return textOf(Value(i)); }
Currency Recordset::Money(const QString& field) const { return Currency::fromVariant(Value(field), true); }
Currency Recordset::Money(int i) const { return Currency::fromVariant(Value(i), true); }

qint64 Recordset::Int(int i) const {
  const QVariant v = Value(i);
  if (v.isNull()) return 0;
  bool ok = false;
  qint64 n = v.toLongLong(&ok);
  // Text that is no whole number is read as a double and cut toward zero: "12.75" gives 12, "-3.9"
  // gives -3. Text that is no number at all gives 0.
  if (!ok) n = qint64(v.toString().trimmed().toDouble(&ok));
  return ok ? n : 0;
}
qint64 Recordset::Int(const QString& field) const { return Int(index(field)); }

double Recordset::Number(const QString& field) const {
  const QVariant v = Value(field);
  return v.isNull() ? 0.0 : v.toDouble();
}

bool Recordset::Bool(const QString& field) const {
  const QVariant v = Value(field);
  if (v.isNull()) return false;
  // Text counts as true when it says "true" in any case or is a whole number other than 0; "1" is
  // true, "yes" is false.
  if (v.metaType().id() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    return s.toLongLong() != 0;
  }
  return v.toLongLong() != 0;
}

QDate Recordset::Date(int i) const {
  const QVariant v = Value(i);
  if (v.isNull()) return {};
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  return dates::parseDate(v.toString());
}
QDate Recordset::Date(const QString& field) const { return Date(index(field)); }

QDateTime Recordset::DateTime(const QString& field) const {
  const QVariant v = Value(field);
  if (v.isNull()) return {};
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
  QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
  if (!t.isValid()) t = QDateTime::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Last resort, text holding only a date: the result is the first moment of that day.
  if (!t.isValid()) {
    const QDate d = dates::parseDate(v.toString());
    if (d.isValid()) t = d.startOfDay();
  }
  return t;
}

QVector<Row> Recordset::GetRows() const {
  if (Eof()) return {};
  // A cursor before the first row, such as -1 after MovePrevious, reads from row 0.
  return rows_.mid(std::max(pos_, 0));
}

QString Recordset::GetString(const QString& columnSep, const QString& rowSep, const QString& nullText) const {
  QString out;
  for (int r = std::max(pos_, 0); r < rows_.size(); ++r) {
    for (int c = 0; c < names_.size(); ++c) {
      if (c) out += columnSep;
      const QVariant& v = rows_[r][c];
      out += v.isNull() ? nullText : textOf(v);
    }
    // The last row is ended too: rows (A, 1) and (B, Null) give "A\t1\rB\t\r" with the default
    // separators.
    out += rowSep;
  }
  return out;
}

}  // namespace orv::db
