// Platform seam: the local date and time. The machine's clock is read with the C library's
// localtime_r; a platform provides the local time zone to it.
#pragma once

#include <cstdint>
#include <string>

namespace tw {

// A local date and time, to the millisecond.
struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Parses "YYYY-MM-DDTHH:MM:SS"; false for anything else or an impossible date.
  static bool parse(const std::string& text, LocalDateTime& out);
  static LocalDateTime fromTicks(std::int64_t ticks);

  // 100-nanosecond units since midnight of 1 January of year 1.
  [[nodiscard]] std::int64_t ticks() const;
  [[nodiscard]] LocalDateTime addSeconds(double s) const;
  [[nodiscard]] LocalDateTime addDays(int d) const;
  [[nodiscard]] LocalDateTime date() const { return {year, month, day, 0, 0, 0, 0}; }

  // "MM/dd/yyyy" and other patterns made of yyyy, MM, dd, HH, mm, ss; other characters stay.
  [[nodiscard]] std::string format(const std::string& pattern) const;
  bool operator==(const LocalDateTime&) const = default;
};

// Local time as the app sees it: either the machine's clock, or a fixed start that advances
// with the world's real time (headless runs, tests).
class Clock {
 public:
  Clock();  // the machine's local time
  explicit Clock(const LocalDateTime& start) : fixed_(true), start_(start) {}

  // `elapsedRealSeconds` is the world's real time since start.
  [[nodiscard]] LocalDateTime now(double elapsedRealSeconds) const;
  [[nodiscard]] bool isFixed() const { return fixed_; }

 private:
  bool fixed_ = false;
  LocalDateTime start_;
};

}  // namespace tw
