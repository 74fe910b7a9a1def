#pragma once
#include <QDate>
#include <QDateTime>
#include <optional>

// The workstation's clock. Everything that proposes, stamps or defaults a
// date asks here rather than the system, so that a test can fix the day.
namespace orv::runtime {

// Today's date: the fixed day while one is set, else the system's.
QDate today();
// The date and time now: on a fixed day, that day at the current time.
QDateTime now();

// Fixes today's date (nullopt: the system's again).
void setToday(std::optional<QDate> day);

// Fixes today's date for its lifetime and then restores what was set before.
class FixedToday {
 public:
  explicit FixedToday(const QDate& day);
  ~FixedToday();
  FixedToday(const FixedToday&) = delete;
  FixedToday& operator=(const FixedToday&) = delete;

 private:
  std::optional<QDate> before_;
};

}  // namespace orv::runtime
