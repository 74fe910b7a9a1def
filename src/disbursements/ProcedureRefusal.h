#pragma once
#include "disbursements/CheckVoucherSave.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {

// Runs `run`; a refusal by the named procedure that the clerk can act on (a
// voucher overpaid, a closed month, a number taken) is raised again as a
// CheckVoucherRefusal, to be told as a message rather than as an error.
template <typename F>
void asProcedureRefusal(const char* procedure, F&& run) {
  try {
    run();
  } catch (const AppError& err) {
    if (err.source() != AppError::location(QStringLiteral("database"), QString::fromLatin1(procedure))) throw;
    throw CheckVoucherRefusal{err.description()};
  }
}

}  // namespace orv::disbursements
