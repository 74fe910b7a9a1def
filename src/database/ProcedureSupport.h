#pragma once
// What every stored procedure of every subsystem uses: the refusal and the
// quoting of values in its messages.
#include <QString>

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::database {

// A procedure's refusal: the message the caller shows, located at the
// procedure ("database.sp_Name").
[[noreturn]] inline void refuse(const char* procedure, const QString& message) {
  throw AppError(kRethrowNumber, AppError::location(QStringLiteral("database"), QString::fromLatin1(procedure)),
                 message);
}

// A value quoted in a message as «value».
inline QString quoted(const QString& text) { return QString(QChar(0xAB)) + text + QChar(0xBB); }

}  // namespace orv::database
