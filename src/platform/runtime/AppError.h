#pragma once
#include <QString>
#include <exception>
#include <string>

#include "platform/runtime/ErrorNumbers.h"

namespace orv {

// The program's one error type: number, source and description, as every
// handler reports them.
class AppError : public std::exception {
 public:
  AppError(long number, QString source, QString description);

  long number() const { return number_; }
  const QString& source() const { return source_; }
  const QString& description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }
  // A refusal (ErrorNumbers.h): its description is for the user as it stands.
  bool isRefusal() const { return isRefusalNumber(number_); }
  // A refusal, a lost connection, a lock conflict or a database file that
  // cannot take the work (isPlainMessageNumber): told as it stands, with no
  // location.
  bool isPlainMessage() const { return isPlainMessageNumber(number_); }

  // "Orvanta.<object>.<procedure>"
  static QString location(const QString& object, const QString& procedure);

  // The error re-raised by a module or class procedure: number 100 above the
  // object-error base, source its location, description extended by CR LF,
  // "in <location> " and "at line N". A plain message (isPlainMessage) passes
  // on unchanged: it is the user's message, not an error to locate.
  static AppError withLocation(const AppError& inner, const QString& object,
                               const QString& procedure, int line);

 private:
  long number_;
  QString source_;
  QString description_;
  std::string what_;
};

// Converts whatever is being handled (inside a catch block) to an AppError.
AppError currentError();

// Re-raises the error being handled with this procedure's location.
[[noreturn]] void rethrowWithLocation(const QString& object, const QString& procedure, int line);

}  // namespace orv

// try { ... } ORV_CATCH_RETHROW("module1", "Main")
#define ORV_CATCH_RETHROW(object, procedure) \
  catch (...) { ::orv::rethrowWithLocation(QStringLiteral(object), QStringLiteral(procedure), __LINE__); }
