/*
 * Keeps a snapshot of a record's stored rows as texts and lets a save go through only while the
 * database still holds the same rows. A snapshot comes from LoadedRecord::read, or for one row of
 * a table read whole, from LoadedRecords::read and then of. saveUnchanged takes it through the
 * save: lock, read again, compare, write, and take a new snapshot, all in one transaction. Both
 * ways of reading must build rows of the same shape, since the comparison is plain equality of the
 * lists.
 */
#include "database/LoadedRecord.h"

#include <algorithm>

#include "database/ProcedureSupport.h"

namespace orv::database {

namespace {

// A stored value as compared: Null apart from every text.
QString storedText(const QVariant& v) {
  // The marker keeps a column that went from Null to an empty text, or back, counting as a change.
  if (v.isNull() || !v.isValid()) return QStringLiteral("\x01");
  return v.toString();
}

QString recordWhere(const RecordPlace& p) {
  QStringList where;
  for (const QString& k : p.keyColumns) where << k + QStringLiteral(" = ?");
  // A place without key columns covers its whole table.
  return where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND "));
}

// The rows of the places, each led by its place's index; a place's rows
// sorted by their texts (the same order whichever engine read them).
QList<QStringList> readPlaces(db::Connection& c, const QList<RecordPlace>& places, bool lock) {
  QList<QStringList> rows;
  for (int i = 0; i < places.size(); ++i) {
    const RecordPlace& p = places.at(i);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(p.columns.join(QStringLiteral(", ")), p.table, recordWhere(p));
    // Rows locked in one order, whoever locks them.
    if (lock && c.isPostgres())
      sql += QStringLiteral(" ORDER BY %1 FOR NO KEY UPDATE").arg((p.keyColumns + p.columns).join(QStringLiteral(", ")));
    const db::Recordset rs = c.OpenRecordset(sql, db::Params(p.keys));
    QList<QStringList> placeRows;
    for (const db::Row& r : rs.Rows()) {
      // The leading index keeps equal rows of different places apart: a row "A" is ("0", "A") in
      // the first place and ("1", "A") in the second.
      QStringList row{QString::number(i)};
      for (int col = 0; col < p.columns.size(); ++col) row << storedText(r.value(col));
      placeRows << row;
    }
    std::sort(placeRows.begin(), placeRows.end());
    rows << placeRows;
  }
  return rows;
}

// The record's lock: the first place's table and keys, without regard to
// case as codes compare.
std::pair<QString, QString> lockKey(const RecordPlace& p) {
  QStringList keys;
  for (const QVariant& k : p.keys) keys << k.toString().trimmed();
  return {p.table.toUpper(), keys.join(QLatin1Char('|'))};
}

// The record's key held to the end of the transaction (PostgreSQL).
void holdRecordKey(db::Connection& c, const RecordPlace& p) {
  if (!c.isPostgres()) return;
  const auto [table, keys] = lockKey(p);
  // The lock is on hashes of the names, so it also works for a record that has no row yet. Two
  // records whose hashes coincide merely wait for each other.
  c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(CAST(? AS text)), hashtext(lower(CAST(? AS text))))"),
            db::Params{table, keys});
}

bool unloadedSavesRefused = false;

// Keys as they compare: without blanks at either end, without regard to case.
QString keyText(const QVariantList& keys) {
  QStringList out;
  for (const QVariant& k : keys) out << k.toString().trimmed().toLower();
  // The separator keeps composite keys distinct: "1", "23" and "12", "3" would otherwise both read
  // "123".
  return out.join(QChar(0x1f));
}

}  // namespace

const QString kNothingLoaded =
    QStringLiteral("Nothing was saved: the window did not read the record before saving it. Close it and open it again.");

void setUnloadedSavesRefused(bool on) { unloadedSavesRefused = on; }

// For a transaction that saves several records: taking their locks in sorted order, before the
// single saves take them, keeps two such transactions from each waiting for the other. It must run
// inside that transaction, as the locks end with it.
void holdInKeyOrder(db::Connection& c, const QList<const LoadedRecord*>& records) {
  if (!c.isPostgres()) return;
  QList<std::pair<std::pair<QString, QString>, const RecordPlace*>> keys;
  for (const LoadedRecord* r : records)
    if (r->isLoaded()) keys.append({lockKey(r->places_.first()), &r->places_.first()});
  std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) {
    return std::pair{x.first.first, x.first.second.toLower()} < std::pair{y.first.first, y.first.second.toLower()};
  });
  for (const auto& k : keys) holdRecordKey(c, *k.second);
}

LoadedRecord LoadedRecord::newRecord() {
  LoadedRecord r;
  r.new_ = true;
  return r;
}

LoadedRecords LoadedRecords::read(db::Connection& c, const RecordPlace& table, QString reload) {
  LoadedRecords r;
  r.table_ = table;
  r.reload_ = std::move(reload);
  r.loaded_ = true;
  const int keyCount = int(table.keyColumns.size());
  const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3")
                                               .arg(table.keyColumns.join(QStringLiteral(", ")),
                                                    table.columns.join(QStringLiteral(", ")), table.table));
  for (const db::Row& row : rs.Rows()) {
    QVariantList keys;
    for (int k = 0; k < keyCount; ++k) keys << row.value(k);
    // The same leading index that readPlaces gives a first place; of() builds records with just
    // one place, so the rows compare equal.
    QStringList values{QStringLiteral("0")};
    for (int col = 0; col < table.columns.size(); ++col) values << storedText(row.value(keyCount + col));
    r.rows_[keyText(keys)] << values;
  }
  for (auto it = r.rows_.begin(); it != r.rows_.end(); ++it) std::sort(it->begin(), it->end());
  return r;
}

LoadedRecord LoadedRecords::of(const QVariantList& keys) const {
  if (!loaded_) return {};
  LoadedRecord r;
  RecordPlace place = table_;
  for (const QVariant& k : keys) place.keys << QVariant(k.toString().trimmed());
  r.places_ = {place};
  r.reload_ = reload_;
  // A key that was not in the table gets no rows, so a row added under it since then counts as a
  // change.
  r.rows_ = rows_.value(keyText(keys));
  return r;
}

LoadedRecord LoadedRecord::read(db::Connection& c, QList<RecordPlace> places, QString reload) {
  LoadedRecord r;
  r.places_ = std::move(places);
  r.reload_ = std::move(reload);
  r.rows_ = readPlaces(c, r.places_, false);
  return r;
}

QString LoadedRecord::refusalText() const {
  return reload_.isEmpty() ? kRecordChanged : kRecordChanged + QLatin1Char(' ') + reload_;
}

void LoadedRecord::requireUnchanged(db::Connection& c, const char* procedure, WhenGone gone) const {
  if (!isLoaded()) {
    if (!new_ && unloadedSavesRefused) refuse(procedure, kNothingLoaded);
    return;
  }
  // The key lock comes before the read because row locks cannot hold back a row that does not
  // exist yet.
  holdRecordKey(c, places_.first());
  const QList<QStringList> stored = readPlaces(c, places_, true);
  if (stored == rows_) return;
  // Applies only when the rows of every place are gone; if some remain, the save is refused.
  if (gone == WhenGone::LeaveToSave && stored.isEmpty()) return;
  refuse(procedure, refusalText());
}

LoadedRecord LoadedRecord::reread(db::Connection& c) const {
  if (!isLoaded()) return *this;
  LoadedRecord r = *this;
  r.rows_ = readPlaces(c, places_, false);
  return r;
}

LoadedRecord saveUnchanged(db::Connection& c, const char* procedure, const LoadedRecord& loaded,
                           const std::function<void()>& write, WhenGone gone) {
  db::Transaction tx(c);
  loaded.requireUnchanged(c, procedure, gone);
  write();
  // Read before the commit, while the locks are still held, so the new snapshot has this save's
  // own values and can serve the next save.
  LoadedRecord saved = loaded.reread(c);
  tx.commit();
  return saved;
}

}  // namespace orv::database
