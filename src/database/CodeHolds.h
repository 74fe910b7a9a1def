#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Connection.h"

namespace orv::database {

// The master files whose codes documents and other records store.
enum class Master { Payee, Account, GLGroup, CostCenter, Period };

// A writer's hold on the codes it stores, inside its transaction. On
// PostgreSQL each code's master row is read FOR KEY SHARE: a delete, which
// locks the row FOR UPDATE before it looks for uses (lockForDelete), waits
// until the writer commits and then finds the code used; a delete that
// committed first has taken the row, and the code is refused (errNotOnFile),
// so nothing is written that points at a missing code: "<kind> <code> is no
// longer on file." when something still stores the code (it was on file
// and has left), else "<kind> <code> is not on file.". SQLite's write transaction
// (BEGIN IMMEDIATE) already runs alone; the codes are checked the same way.
// Empty codes are skipped, codes compare without regard to case. A period
// needs no row of its own (a month without one is valid): its row, when
// there is one, is held, and a missing one is not refused.
void holdCodes(db::Connection& c, Master kind, const QStringList& codes);

// A delete's lock of the code's master row, taken in its transaction before
// its use check (PostgreSQL: FOR UPDATE; it waits for every writer holding
// the code). False when the row is not on file.
bool lockForDelete(db::Connection& c, Master kind, const QString& code);

// The master of a use list's kind ("account", "GL group", "cost center",
// "period", "payee"), without regard to case; none for another kind.
std::optional<Master> masterOfKind(const QString& kind);

}  // namespace orv::database
