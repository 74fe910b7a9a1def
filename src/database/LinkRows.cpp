// The writes of the link tables under their change counters, and the codes
// a link may name (ProcedureSupport.h, "link rows").
#include "database/ProcedureSupport.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {
namespace {

// "K1 = ? AND K2 = ?" over the key columns.
QString linkKeyWhere(const QStringList& keyColumns) {
  QStringList parts;
  for (const QString& k : keyColumns) parts << k + QStringLiteral(" = ?");
  return parts.join(QStringLiteral(" AND "));
}

qint64 linkRowVersion(db::Connection& c, const QString& table, const QStringList& keyColumns, const QVariantList& keys) {
  const QVariant v = c.Scalar(QStringLiteral("SELECT RowVersion FROM %1 WHERE %2").arg(table, linkKeyWhere(keyColumns)),
                              db::Params(keys));
  return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

// Adds the row when there is none; true when it did.
bool insertLinkRow(db::Connection& c, const LinkRowWrite& w) {
  QStringList columns = w.keyColumns;
  QVariantList values = w.keys;
  for (int i = 0; i < w.columns.size(); ++i) {
    if (w.values[i].isNull()) continue;  // the column's default
    columns << w.columns[i];
    values << w.values[i];
  }
  columns << w.newColumns;
  values << w.newValues;
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                          .arg(w.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                               w.keyColumns.join(QStringLiteral(", ")));
  return c.Execute(sql, db::Params(values)) == 1;
}

// Writes the columns over the stored row (at `version` when given; only
// while it links nothing, every column empty, when `unlinkedOnly`); true
// when a row was written.
bool updateLinkRow(db::Connection& c, const LinkRowWrite& w, std::optional<qint64> version, bool unlinkedOnly = false) {
  QStringList sets;
  for (const QString& col : w.columns) sets << QStringLiteral("%1 = COALESCE(?, %1)").arg(col);
  sets << QStringLiteral("RowVersion = RowVersion + 1");
  db::Params params(w.values);
  for (const QVariant& k : w.keys) params.add(k);
  QString where = linkKeyWhere(w.keyColumns);
  if (version) {
    where += QStringLiteral(" AND RowVersion = ?");
    params.add(QVariant(*version));
  }
  if (unlinkedOnly)
    for (const QString& col : w.columns) where += QStringLiteral(" AND COALESCE(%1, '') = ''").arg(col);
  return c.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(w.table, sets.join(QStringLiteral(", ")), where),
                   params) == 1;
}

}  // namespace

qint64 writeLinkRow(db::Connection& c, const char* procedure, const LinkRowWrite& w, std::optional<qint64> version) {
  if (version && *version == 0) {
    // A new link: another user's link of the same record wins. A row that
    // links nothing (its codes all empty) is no link: it takes this one.
    if (insertLinkRow(c, w)) return 1;
    if (!updateLinkRow(c, w, std::nullopt, true)) refuse(procedure, kChangedByAnotherUser);
    return linkRowVersion(c, w.table, w.keyColumns, w.keys);
  }
  if (version) {
    if (!updateLinkRow(c, w, version)) refuse(procedure, kChangedByAnotherUser);
    return *version + 1;
  }
  // No counter: over whatever is stored, or a new row (one added meanwhile
  // by another copy is then written over).
  if (!updateLinkRow(c, w, std::nullopt) && !insertLinkRow(c, w)) updateLinkRow(c, w, std::nullopt);
  return linkRowVersion(c, w.table, w.keyColumns, w.keys);
}

qint64 deleteLinkRow(db::Connection& c, const char* procedure, const QString& table, const QStringList& keyColumns,
                     const QVariantList& keys, std::optional<qint64> version) {
  const QString where = linkKeyWhere(keyColumns);
  if (version && *version == 0) {
    if (linkRowVersion(c, table, keyColumns, keys) != 0) refuse(procedure, kChangedByAnotherUser);
    return 0;
  }
  db::Params params(keys);
  QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where);
  if (version) {
    sql += QStringLiteral(" AND RowVersion = ?");
    params.add(QVariant(*version));
  }
  if (c.Execute(sql, params) == 0 && version) refuse(procedure, kChangedByAnotherUser);
  return 0;
}

QStringList storedLinkRow(db::Connection& c, const QString& table, const QStringList& keyColumns,
                          const QVariantList& keys, const QStringList& columns) {
  const db::Recordset rs =
      c.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(columns.join(QStringLiteral(", ")), table, linkKeyWhere(keyColumns)),
                      db::Params(keys));
  QStringList out;
  if (rs.Eof()) return out;
  for (int i = 0; i < columns.size(); ++i) out << rs.Text(i).trimmed();
  return out;
}

QVariant linkedCodeArg(db::Connection& c, const char* procedure, LinkedCode kind, const QVariant& v,
                       const QString& stored) {
  if (v.isNull() || !v.isValid()) return QVariant();
  const QString code = v.toString().trimmed();
  if (code.isEmpty()) return QStringLiteral("");
  if (code.compare(stored.trimmed(), Qt::CaseInsensitive) == 0) return stored.trimmed();
  const char* sql = "SELECT Code FROM ACCTCODE WHERE Code = ?";
  QString what = QStringLiteral("Account");
  if (kind == LinkedCode::CostCenter) {
    sql = "SELECT CSTCTR FROM CSTCTR WHERE CSTCTR = ?";
    what = QStringLiteral("Cost center");
  } else if (kind == LinkedCode::Payee) {
    sql = "SELECT VendorID FROM VEND WHERE VendorID = ?";
    what = QStringLiteral("Payee");
  }
  if (!text::isStorableCode(code)) refuse(procedure, text::unstorableMessage(what));
  const QString unknown = what + QStringLiteral(" %1 does not exist.");
  const QVariant onFile = c.Scalar(QString::fromLatin1(sql), db::Params{code});
  if (!onFile.isValid()) refuse(procedure, unknown.arg(code));
  return onFile.toString().trimmed();  // as the master file spells it
}

}  // namespace orv::database
