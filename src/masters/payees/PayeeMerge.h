#pragma once
// Merging one payee into another.
#include <QString>

#include "platform/db/Connection.h"

namespace orv::masters {

// Moves everything recorded under `mergeCode` to `retainCode` and deletes
// `mergeCode`, in one transaction: a refusal or failure of either step
// (AppError) leaves both payees as they were.
void mergePayees(db::Connection& c, const QString& mergeCode, const QString& retainCode);

}  // namespace orv::masters
