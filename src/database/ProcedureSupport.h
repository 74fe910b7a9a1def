#pragma once
// What every stored procedure of every subsystem uses: the refusal, the
// quoting of values in its messages and the reading of its text arguments.
#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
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

// A value's text without blanks at either end (Null is "").
inline QString trimmed(const QVariant& v) { return v.toString().trimmed(); }
// Argument i as a code: its text without blanks at either end ("" when missing).
inline QString codeArg(const QVariantList& args, int i) { return trimmed(db::arg(args, i)); }
// Argument i as text, as sent ("" when missing).
inline QString textArg(const QVariantList& args, int i) { return db::arg(args, i).toString(); }

// An amount argument: Currency, a number, or the text the callers send
// ("0.00"); Null or empty is 0. Anything else is refused.
Currency moneyOf(const char* procedure, const QVariant& v);
// A date argument: QDate, QDateTime or a date's text; Null or empty is none.
QDate dateOrNull(const char* procedure, const QVariant& v);
// A whole-number argument; Null or empty is 0.
qint64 intOf(const char* procedure, const QVariant& v);

}  // namespace orv::database
