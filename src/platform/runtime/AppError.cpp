/*
 * Turns whatever exception is being handled into an AppError and raises it again with the place
 * that passed it on. An error climbing through several procedures gains one "in ... at line ..."
 * line at each, while its number becomes kRethrowNumber at the first.
 */
#include "platform/runtime/AppError.h"

namespace orv {

AppError::AppError(long number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      what_(description_.toStdString()) {}

QString AppError::location(const QString& object, const QString& procedure) {
  return QStringLiteral("Orvanta.%1.%2").arg(object, procedure);
}

AppError AppError::withLocation(const AppError& inner, const QString& object,
                                const QString& procedure, int line) {
  if (inner.isPlainMessage()) return inner;
  const QString loc = location(object, procedure);
  return AppError(kRethrowNumber, loc,
                  inner.description() + QStringLiteral("\r\nin ") + loc + QStringLiteral(" at line ") +
                      QString::number(line));
}

AppError currentError() {
  try {
    // The bare throw raises the current exception again so the handlers below can sort it by type;
    // with none being handled it would call std::terminate.
    throw;
  } catch (const AppError& e) {
    return e;
  } catch (const std::exception& e) {
    return AppError(errInvalidArgument, QStringLiteral("Orvanta"), QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return AppError(errInvalidArgument, QStringLiteral("Orvanta"), QStringLiteral("Unknown error"));
  }
}

void rethrowWithLocation(const QString& object, const QString& procedure, int line) {
  throw AppError::withLocation(currentError(), object, procedure, line);
}

}  // namespace orv
