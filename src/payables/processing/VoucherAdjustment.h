#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::payables {

// One line of an adjusting batch: a line of the voucher with its sides
// exchanged.
struct AdjustingLine {
  QString code;
  QString dept;
  QString description;
  Currency debit;
  Currency credit;
};

// What the adjustment window shows of a voucher it may reverse.
struct AdjustableVoucher {
  QString voucher;  // as stored
  QString vendorID, payee, terms;
  Currency amount;
  QList<AdjustingLine> lines;  // last first, sides exchanged
};

// Reads a voucher for its adjustment and refuses, in this order: not on
// file ("Voucher does not exists."), cancelled, not posted (neither flagged
// nor its AP month closed), adjusted before ("… using JV # <batch>"), paid,
// a fee voucher (its fees would stay paid on it: the refusal names the
// cancel that returns them).
// With a batch date it also refuses a closed JV month. Refusals raise
// AppError refusals; nothing is written. Inside a transaction the voucher's
// row is locked first.
AdjustableVoucher readAdjustable(db::Connection& c, const QString& voucher, const QDate& batchDate = {});

struct AdjustedVoucher {
  QString batch;    // the adjusting JV batch
  QString printed;  // its printed number
};

// Reverses a posted voucher by a new JV batch, in one transaction: the
// voucher is locked and tested again (readAdjustable); the journal's save
// writes the batch with the voucher's lines last first, sides exchanged,
// departments kept, the lines on the voucher's payables account (its own
// account, else the settings' AP account) linked to it, so that its balance
// becomes 0; sp_PostAdjustedVoucher then records the batch and the period
// end on the voucher. A voucher without lines is refused
// ("Please check Voucher No. and Account Entries! …"). Refusals raise
// AppError refusals; nothing stays written and no number is drawn.
AdjustedVoucher adjustVoucher(db::Connection& c, const QString& voucher, const QDate& batchDate,
                              const QString& particular, const QString& userCode);

}  // namespace orv::payables
