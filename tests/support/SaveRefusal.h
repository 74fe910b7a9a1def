#pragma once
// What a payables save refused, for the tests of two users at once (header
// only).
#include <QString>

#include "payables/VoucherSave.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

// Runs `save` and answers what it refused or why it failed; "" when it went
// through.
template <class Fn>
QString saveRefusal(Fn save) {
  try {
    save();
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace orv::test
