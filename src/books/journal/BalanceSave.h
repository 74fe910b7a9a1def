#pragma once
// Saving a set of beginning balances (by year or by period) as one whole:
// one transaction, nothing shown.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>

#include "books/journal/data/BegBalances.h"
#include "platform/db/Connection.h"

namespace orv::books::journal::begbal {

extern const QString kNotTally;

// A refusal the user is told about: a procedure's own refusal, or a stored
// set that does not tally. Nothing was kept.
struct BalanceRefusal {
  QString text;
};

// How a set is stored: the set as the window loaded it (loaded), which must
// be what is stored still; the init procedure (with initArgs) clears the
// set, the insert procedure stores each line (lineArgs gives its arguments),
// and the stored set (stored) must balance.
struct SetSave {
  database::LoadedRecord loaded;
  QString initProcedure;
  QVariantList initArgs;
  QString insertProcedure;
  std::function<QVariantList(qint16 row, const database::BalanceTotals& amounts)> lineArgs;
  std::function<database::BalanceTotals(db::Connection&)> stored;
};

// One line with an amount: its grid row and its amounts.
using BalanceLine = std::pair<qint16, database::BalanceTotals>;

// Replaces the set in one transaction, after comparing it with what the
// window loaded: a set another user saved since is refused ("This record
// was changed by another user. …"). Refusals raise BalanceRefusal,
// failures AppError; either way nothing stays written.
void saveBalanceSet(db::Connection& c, const SetSave& save, const QList<BalanceLine>& lines);

}  // namespace orv::books::journal::begbal
