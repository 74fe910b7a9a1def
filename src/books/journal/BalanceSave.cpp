/*
 * Replaces a stored set of balances in one transaction: first the comparison with the loaded set,
 * then the init procedure, one insert for each line, and last a balance check on what was stored.
 */
#include "books/journal/BalanceSave.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::books::journal::begbal {

const QString kNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");

void saveBalanceSet(db::Connection& c, const SetSave& save, const QList<BalanceLine>& lines) {
  db::Transaction t(c);
  try {
    save.loaded.requireUnchanged(c, qPrintable(save.initProcedure));
    c.Call(save.initProcedure, save.initArgs);
    for (const BalanceLine& line : lines) c.Call(save.insertProcedure, save.lineArgs(line.first, line.second));
  } catch (const AppError& e) {
    // The procedures' own refusals (their rule said no) read as messages.
    if ((e.number() != kRethrowNumber && !isRefusalNumber(e.number())) ||
        !e.source().startsWith(QLatin1String("Orvanta.database.")))
      throw;
    throw BalanceRefusal{e.description()};
  }
  // Thrown before the commit, so the transaction ends uncommitted and the lines just written are
  // undone.
  if (!save.stored(c).balanced()) throw BalanceRefusal{kNotTally};
  t.commit();
}

}  // namespace orv::books::journal::begbal
