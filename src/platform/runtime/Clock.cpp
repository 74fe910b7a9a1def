/*
 * Holds one optional day in a function-local static that overrides the system's date while the
 * time of day keeps running.
 */
#include "platform/runtime/Clock.h"

namespace orv::runtime {
namespace {

std::optional<QDate>& fixedDay() {
  static std::optional<QDate> day;
  return day;
}

}  // namespace

QDate today() { return fixedDay().value_or(QDate::currentDate()); }

QDateTime now() {
  const QDateTime system = QDateTime::currentDateTime();
  return fixedDay() ? QDateTime(*fixedDay(), system.time()) : system;
}

void setToday(std::optional<QDate> day) { fixedDay() = day; }

FixedToday::FixedToday(const QDate& day) : before_(fixedDay()) { fixedDay() = day; }
// Puts back the day it found, so nested guards must end innermost first.
FixedToday::~FixedToday() { fixedDay() = before_; }

}  // namespace orv::runtime
