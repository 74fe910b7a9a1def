#pragma once
// A stored record as an editor loaded it, and the save that refuses to write
// over another user's change. Every window that edits a stored record keeps
// one: it reads it when it loads the record (before it reads what it shows,
// so that a change in between is refused rather than lost) and gives it to
// its save, which locks the record in its own transaction, reads the same
// columns again and compares. A difference refuses the save with "This
// record was changed by another user." and writes nothing; the user loads the
// record again and types the change again.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/Connection.h"

namespace orv::database {

// The first words of every refusal of a save over another user's change.
inline const QString kRecordChanged = QStringLiteral("This record was changed by another user.");

// Where a record, or one part of it, is stored: the rows of a table with the
// given keys (one row, or several such as a user's rights; no keys: every
// row of the table, as a grid of them all shows it), and the columns
// the editor shows and writes. Keys compare as the table compares them
// (codes without regard to case).
struct RecordPlace {
  QString table;
  QStringList keyColumns;
  QVariantList keys;
  QStringList columns;
};

// What a save does with a record another user deleted since it was loaded:
// refuse it as changed, or leave it to the save, which refuses a record that
// is gone in its own words ("… was deleted by another user; it was not
// saved.").
enum class WhenGone { Refuse, LeaveToSave };

class LoadedRecord {
 public:
  // Nothing read: an editor that never loaded what it writes. Its save
  // writes without a check in the program; where unloaded saves are refused
  // (the tests turn that on) the save is refused, so that an editor that
  // forgets to load what it compares is found.
  LoadedRecord() = default;
  // A record being added: nothing is stored yet, and its save writes without
  // a check (the key decides between two users adding one code).
  static LoadedRecord newRecord();

  // Reads what is stored now in each place. `reload` tells the user the way
  // to see the changes ("Cancel to see the changes."); it follows
  // kRecordChanged in the refusal.
  static LoadedRecord read(db::Connection& c, QList<RecordPlace> places, QString reload = {});

  bool isLoaded() const { return !places_.isEmpty(); }
  // Whether the record is new (newRecord), not compared by its save.
  bool isNew() const { return new_; }
  // The refusal's text: kRecordChanged and the way to see the changes.
  QString refusalText() const;

  // Inside the caller's transaction: locks the record and refuses (errRefused,
  // located at `procedure`) when what is stored differs from what was loaded,
  // a row added or gone included. On PostgreSQL the record's key is held
  // for the transaction (two saves of one record take turns, also while it
  // has no row) and its rows are locked FOR NO KEY UPDATE (a writer outside
  // this path is waited for); SQLite's write transaction runs alone. Nothing
  // is checked for a new record; one never loaded is refused where unloaded
  // saves are refused.
  void requireUnchanged(db::Connection& c, const char* procedure, WhenGone gone = WhenGone::Refuse) const;

  // The record as it is stored after a save in the same transaction: the
  // editor's next save compares with this.
  LoadedRecord reread(db::Connection& c) const;

  // The rows read, as texts, place after place (for messages and tests).
  const QList<QStringList>& rows() const { return rows_; }

 private:
  friend class LoadedRecords;
  friend void holdInKeyOrder(db::Connection& c, const QList<const LoadedRecord*>& records);
  QList<RecordPlace> places_;
  QString reload_;
  QList<QStringList> rows_;  // one per row read, each starting with its place's index
  bool new_ = false;
};

// A save that compares several records holds their keys in one order (by
// table, then key), before it reads any of them: two users saving the same
// records in different orders then take turns instead of each holding what
// the other waits for (PostgreSQL; SQLite's write transaction runs alone).
// Holding a key twice in one transaction is harmless.
void holdInKeyOrder(db::Connection& c, const QList<const LoadedRecord*>& records);

// Whether a save given a record never loaded (neither read nor new) is
// refused: off in the program, on in the tests.
void setUnloadedSavesRefused(bool on);
// The refusal's text.
extern const QString kNothingLoaded;

// The records of a table read at once, as a grid of them all shows them:
// `table` names the key columns and no keys; `of` gives the record of one
// key as it was read (without rows when the table held none for it).
class LoadedRecords {
 public:
  LoadedRecords() = default;
  static LoadedRecords read(db::Connection& c, const RecordPlace& table, QString reload = {});
  // Nothing read: every record `of` gives is not loaded.
  bool isLoaded() const { return loaded_; }
  LoadedRecord of(const QVariantList& keys) const;

 private:
  RecordPlace table_;
  QString reload_;
  bool loaded_ = false;
  QHash<QString, QList<QStringList>> rows_;  // by the keys' texts, as keyText gives them
};

// One save of a loaded record: a transaction that takes the record's lock,
// refuses as requireUnchanged does, runs `write` and commits. Answers the
// record as saved (not loaded when `loaded` was not).
LoadedRecord saveUnchanged(db::Connection& c, const char* procedure, const LoadedRecord& loaded,
                           const std::function<void()>& write, WhenGone gone = WhenGone::Refuse);

}  // namespace orv::database
