// The arguments of stored procedures as the callers send them: amounts,
// dates and whole numbers, each refused with a message naming the value;
// and the typing of the rows they give back.
#include "database/ProcedureSupport.h"
#include "database/TypedRows.h"
#include "platform/runtime/DateText.h"

namespace orv::database {

// An amount: Currency, a number, or the text the callers send ("0.00").
// A value that is no amount the program can hold (text, NaN, a number past
// the range of an amount) is refused naming it, as sent.
Currency moneyOf(const char* procedure, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
  const QString sent = v.toString().trimmed();
  if (v.typeId() == QMetaType::QString && sent.isEmpty()) return {};
  try {
    switch (v.typeId()) {
      case QMetaType::QString:
        return Currency::parse(sent);
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
        return Currency::fromUnits(v.toLongLong());
      default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) return Currency::fromDouble(d);
      }
    }
  } catch (const AppError&) {
  }
  refuse(procedure, QStringLiteral("%1 is not an amount.").arg(quoted(sent)));
}

Currency neededMoneyOf(const char* procedure, const QVariant& v, const QString& what) {
  if (v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
    refuse(procedure, QStringLiteral("%1 is missing.").arg(what));
  return moneyOf(procedure, v);
}

Currency neededMoneyWithinLimit(const char* procedure, const QVariant& v, const QString& what) {
  const Currency amount = neededMoneyOf(procedure, v, what);
  const QString refusal = moneyRefusal(what, amount, false);
  if (!refusal.isEmpty()) refuse(procedure, refusal);
  return amount;
}

// A date: QDate, QDateTime or one of the texts the callers send; Null or
// empty is none.
QDate dateOrNull(const char* procedure, const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return {};
  const QDate d = dates::parseDate(t);
  if (!d.isValid()) refuse(procedure, QStringLiteral("%1 is not a date.").arg(quoted(t)));
  return d;
}

qint64 intOf(const char* procedure, const QVariant& v) {
  if (v.isNull() || v.toString().trimmed().isEmpty()) return 0;
  bool ok = false;
  const qint64 n = v.toString().trimmed().toLongLong(&ok);
  if (!ok) refuse(procedure, QStringLiteral("%1 is not a whole number.").arg(quoted(v.toString())));
  return n;
}

QVariant dateValue(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QVariant();
  const int type = v.metaType().id();
  if (type == QMetaType::QDate || type == QMetaType::QDateTime) return v;
  const QString s = v.toString().trimmed();
  if (s.size() <= 10) return QDate::fromString(s, Qt::ISODate);
  return QDateTime::fromString(s, Qt::ISODate);
}

db::Recordset typedRows(const db::Recordset& rs, const QStringList& money, const QStringList& dates) {
  QVector<db::Row> rows = rs.Rows();
  QVector<int> m, d;
  for (const QString& n : money) m << rs.FieldIndex(n);
  for (const QString& n : dates) d << rs.FieldIndex(n);
  for (db::Row& row : rows) {
    for (int i : m)
      if (i >= 0 && !row[i].isNull()) row[i] = QVariant::fromValue(Currency::fromVariant(row[i], true));
    for (int i : d)
      if (i >= 0) row[i] = dateValue(row[i]);
  }
  return db::Recordset(rs.FieldNames(), rows);
}

}  // namespace orv::database
