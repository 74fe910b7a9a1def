#pragma once
// What a call refused, for the tests of saves and procedures (header only).
#include <QString>
#include <functional>

#include "platform/runtime/AppError.h"

namespace orv::test {

// What `call` refused or why it failed, "" when it went through.
inline QString refusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace orv::test
