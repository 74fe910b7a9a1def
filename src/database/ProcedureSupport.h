#pragma once
// What every stored procedure of every subsystem uses: the refusal, the
// quoting of values in its messages and the reading of its text arguments.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::database {

// A procedure's refusal: the message the caller shows, located at the
// procedure ("database.sp_Name"), with its refusal number (errRefused,
// errInUse, errNotOnFile) for callers that answer one kind differently.
[[noreturn]] inline void refuse(const char* procedure, const QString& message, ErrorNumber number = errRefused) {
  throw AppError(number, AppError::location(QStringLiteral("database"), QString::fromLatin1(procedure)), message);
}

// A value quoted in a message as «value».
inline QString quoted(const QString& text) { return QString(QChar(0xAB)) + text + QChar(0xBB); }

// A value's text without blanks at either end (Null is "").
inline QString trimmed(const QVariant& v) { return v.toString().trimmed(); }
// Argument i as a code: its text without blanks at either end ("" when missing).
inline QString codeArg(const QVariantList& args, int i) { return trimmed(db::arg(args, i)); }
// Argument i as text, as sent ("" when missing).
inline QString textArg(const QVariantList& args, int i) { return db::arg(args, i).toString(); }

// ---------------------------------------------------------------- hospital dates
//
// The hospital system may stamp a time of day on its dates, which SQLite
// keeps as text ("2026-12-09T14:30:00", never equal to the day's
// "2026-12-09"). A hospital date column is compared with days as a range
// over them, the same on both engines, which keeps the column's index in
// use; a copy into a date column of ours takes the day.

// "(column >= ? AND column < ?)": the column within days, bound with dayBounds.
inline QString withinDaysSql(const QString& column) { return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column); }
// What withinDaysSql binds for the days `from` to `to` (the one day `from`
// when `to` is not given): the first day and the day after the last.
inline QVariantList dayBounds(const QDate& from, const QDate& to = {}) {
  return {from, (to.isValid() ? to : from).addDays(1)};
}
// SQL of the day of a hospital date column (Null stays Null).
inline QString dayOfSql(const db::Connection& c, const QString& column) {
  return c.isPostgres() ? QStringLiteral("CAST(%1 AS DATE)").arg(column) : QStringLiteral("date(%1)").arg(column);
}

// The refusal of a save of a record another user saved since it was loaded.
inline const QString kChangedByAnotherUser =
    QStringLiteral("This record was changed by another user. Cancel to see the changes.");

// The one rule every reader of the billing system's official receipts
// (BILLING.tbCashReceipt) keeps for a cancelled receipt: its Status is 'C'.
// The collection uploads, the cash-on-hand points and the cashier and
// patient reports all read it so; CancelDate only tells when a receipt was
// cancelled and decides nothing. A condition over the receipt's alias that
// holds for a receipt that is not cancelled.
inline QString receiptNotCancelledSql(const QString& alias) {
  return QStringLiteral("COALESCE(%1.Status, '') <> 'C'").arg(alias);
}

// ---------------------------------------------------------------- set-up saves
//
// The saves of small master files (payable types, terms, tax codes, banks).
// Each refuses what its window refuses, so that no other caller can store
// what the window would not. A record loaded for editing carries its change
// counter (RowVersion); the save gives it back as its last argument and is
// refused when another user saved the record in between. Without a counter
// (Null) the record is saved as it stands.

inline std::optional<qint64> rowVersionArg(const QVariant& v) {
  if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) return std::nullopt;
  return v.toLongLong();
}

// An account given to a master file: empty, or a code of the chart.
inline QString accountArg(db::Connection& c, const char* procedure, const QVariant& v) {
  const QString code = v.toString().trimmed();
  if (!code.isEmpty() && !c.Scalar(QStringLiteral("SELECT Code FROM ACCTCODE WHERE Code = ?"), db::Params{code}).isValid())
    refuse(procedure, QStringLiteral("Account %1 does not exist.").arg(code));
  return code;
}

inline QString statusArg(const char* procedure, const QVariant& v) {
  const QString status = v.toString().trimmed().toUpper();
  if (status != QStringLiteral("A") && status != QStringLiteral("I"))
    refuse(procedure, QStringLiteral("The status must be A (active) or I (inactive)."));
  return status;
}

inline QString descriptionArg(const char* procedure, const QVariant& v) {
  const QString text = v.toString();
  if (text.trimmed().isEmpty()) refuse(procedure, QStringLiteral("The description cannot be empty."));
  return text;  // kept as typed
}

// A record of a master file numbered by the database: its code as the
// caller sent it, "NEW" for a new record, else a whole number.
inline std::optional<qint64> numberedCode(const char* procedure, const QVariant& v) {
  const QString text = v.toString().trimmed();
  if (text.compare(QStringLiteral("NEW"), Qt::CaseInsensitive) == 0) return std::nullopt;
  bool ok = false;
  const qint64 code = text.toLongLong(&ok);
  if (!ok) refuse(procedure, QStringLiteral("The code %1 is not a number.").arg(text));
  return code;
}

// A new record under the next code, 1 + the highest: drawn inside the
// caller's transaction, and drawn again when another copy stored that code
// meanwhile (the insert then adds nothing), so two copies adding at once get
// two codes and neither replaces the other's record.
inline qint64 insertNumbered(db::Connection& c, const char* procedure, const QString& table, const QString& key,
                             const QStringList& columns, const QVariantList& values) {
  QStringList marks;
  for (int i = 0; i <= columns.size(); ++i) marks << QStringLiteral("?");
  const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4) ON CONFLICT (%2) DO NOTHING")
                             .arg(table, key, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  for (int attempt = 0; attempt < 20; ++attempt) {
    const qint64 code =
        c.Scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(key, table)).toLongLong();
    db::Params params{code};
    for (const QVariant& v : values) params.add(v);
    if (c.Execute(insert, params) == 1) return code;
  }
  refuse(procedure, QStringLiteral("No new code could be drawn; please save again."));
}

// Replaces the columns of the record of a code; refuses an unknown code and
// a record changed since the caller loaded it.
inline void updateNumbered(db::Connection& c, const char* procedure, const QString& table, const QString& key, qint64 code,
                           const QStringList& columns, const QVariantList& values, std::optional<qint64> version) {
  QStringList sets;
  for (const QString& col : columns) sets << col + QStringLiteral(" = ?");
  db::Params params(values);
  params.add(QVariant(code));
  QString where = key + QStringLiteral(" = ?");
  if (version) {
    where += QStringLiteral(" AND RowVersion = ?");
    params.add(QVariant(*version));
  }
  const QString sql = QStringLiteral("UPDATE %1 SET %2, RowVersion = RowVersion + 1 WHERE %3")
                          .arg(table, sets.join(QStringLiteral(", ")), where);
  if (c.Execute(sql, params) == 1) return;
  const bool exists =
      c.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(key, table), db::Params{code}).isValid();
  if (exists || version) refuse(procedure, kChangedByAnotherUser);
  refuse(procedure, QStringLiteral("There is no record of code %1.").arg(code));
}

// One row, Code: the code a numbered save gave or kept.
inline db::Recordset codeRow(qint64 code) { return db::Recordset({QStringLiteral("Code")}, {db::Row{code}}); }

// ---------------------------------------------------------------- link rows
//
// The link tables tie a record another system keeps (an inventory location,
// an item classification, a supplier, a fixed-asset category or department)
// to accounts, a cost center or a payee, one row a record. Each row carries
// a change counter, RowVersion, 1 for a new row and one more at every
// write. A link window sends the counter it loaded: 0 when the record had
// no row (a new link; a row that links nothing, its codes all empty, counts
// as none), n for the row as loaded at n; a save of a link another user
// wrote meanwhile is refused. The program's own writers (a
// purchase voucher recording a missing account) send none (Null) and write
// over what is stored, raising the counter too.

// One write of a link row. A Null value among `values` keeps what is stored
// (a new row takes the column's default); '' clears. `newColumns` are
// written only into a new row.
struct LinkRowWrite {
  QString table;
  QStringList keyColumns;
  QVariantList keys;
  QStringList columns;
  QVariantList values;
  QStringList newColumns{};
  QVariantList newValues{};
};
// Writes the row under the counter rule; answers its counter after.
qint64 writeLinkRow(db::Connection& c, const char* procedure, const LinkRowWrite& w, std::optional<qint64> version);
// Removes the row of the keys under the same rule (0: no row is expected);
// answers 0.
qint64 deleteLinkRow(db::Connection& c, const char* procedure, const QString& table, const QStringList& keyColumns,
                     const QVariantList& keys, std::optional<qint64> version);
// The stored texts of the columns of the row of the keys ("" for Null);
// an empty list when there is no row.
QStringList storedLinkRow(db::Connection& c, const QString& table, const QStringList& keyColumns,
                          const QVariantList& keys, const QStringList& columns);

// What a link may name, and how a save refuses a code that is not on file.
enum class LinkedCode { Account, CostCenter, Payee };
// A linked code as a save receives it: Null stays Null (keep the stored
// one), '' is no link, any other code must be on file, unless it is the
// code the link already holds (`stored`): a link whose account or payee
// has since gone is written back as it was. Answers the code without
// blanks at either end.
QVariant linkedCodeArg(db::Connection& c, const char* procedure, LinkedCode kind, const QVariant& v,
                       const QString& stored);

// An amount argument: Currency, a number, or the text the callers send
// ("0.00"); Null or empty is 0. Anything else (text that is no amount, NaN,
// a number past the range of an amount) is refused: "«value» is not an
// amount."
Currency moneyOf(const char* procedure, const QVariant& v);
// An amount argument the call cannot go without: as moneyOf, Null or empty
// refused as "<what> is missing."
Currency neededMoneyOf(const char* procedure, const QVariant& v, const QString& what);
// The same for an amount a clerk or an outside file gave, refused past the
// money limit as moneyRefusal words it, naming `what`.
Currency neededMoneyWithinLimit(const char* procedure, const QVariant& v, const QString& what);
// A date argument: QDate, QDateTime or a date's text; Null or empty is none.
QDate dateOrNull(const char* procedure, const QVariant& v);
// A whole-number argument; Null or empty is 0.
qint64 intOf(const char* procedure, const QVariant& v);

}  // namespace orv::database
