/*
 * Converts between calendar fields and a count of 100 ns ticks, and builds the app's clock on
 * that. Date arithmetic goes through ticks: fields become a count, the offset is added, and
 * fromTicks splits the sum back into fields, so carries over minutes, months and leap years come
 * from std::chrono's calendar. The clock keeps only a start time and adds the elapsed seconds it
 * is given.
 */
#include "engine/core/Clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

namespace tw {

namespace {
using namespace std::chrono;

// The unit of ticks(): 100 ns.
using Ticks = duration<std::int64_t, std::ratio<1, 10000000>>;
constexpr sys_days kYearOne = year{1} / January / 1;

// Outside the class, where year, month and day name the calendar's types and not the fields.
year_month_day dateOf(const LocalDateTime& t) {
  return year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
}

// Anything finer than a millisecond is cut off, not rounded: 19,999 ticks past the second give
// millisecond 1.
LocalDateTime fromDayAndTime(year_month_day date, hh_mm_ss<Ticks> time) {
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(duration_cast<milliseconds>(time.subseconds()).count())};
}
}  // namespace

bool LocalDateTime::parse(const std::string& text, LocalDateTime& out) {
  static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, re)) return false;
  LocalDateTime t{
      std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), 0};
  // The pattern only guarantees digits, so ranges are checked here: 2023-02-29 fails ok(), and so
  // do month 13 and day 0. A second of 60 is refused too. `out` is written only after all checks
  // pass.
  if (t.year < 1 || !dateOf(t).ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  out = t;
  return true;
}

std::int64_t LocalDateTime::ticks() const {
  // Each term converts to ticks without loss. One second into 2 January of year 1 is 86,401 s, or
  // 864,010,000,000 ticks.
  const Ticks since =
      sys_days{dateOf(*this)} - kYearOne + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millisecond};
  return since.count();
}

LocalDateTime LocalDateTime::fromTicks(std::int64_t ticks) {
  const Ticks since{ticks};
  // floor, unlike a cast, rounds down for negative counts as well, so the time of day left over is
  // never negative: -1 tick is day -1 at 23:59:59.999.
  const days whole = floor<days>(since);
  return fromDayAndTime(year_month_day{kYearOne + whole}, hh_mm_ss<Ticks>{since - whole});
}

LocalDateTime LocalDateTime::addSeconds(double s) const {
  return fromTicks(ticks() + duration_cast<Ticks>(duration<double>{s}).count());
}

LocalDateTime LocalDateTime::addDays(int d) const { return fromTicks(ticks() + Ticks{days{d}}.count()); }

std::string LocalDateTime::format(const std::string& pattern) const {
  std::string out;
  char buf[8];
  for (std::size_t i = 0; i < pattern.size();) {
    auto take = [&](const char* tok, int value, int width) {
      const std::size_t n = std::char_traits<char>::length(tok);
      // A token that doesn't match leaves `i` and `out` alone, so the next one is tried at the
      // same place. Case matters: MM is the month, mm the minute.
      if (pattern.compare(i, n, tok) != 0) return false;
      std::snprintf(buf, sizeof buf, "%0*d", width, value);
      out += buf;
      i += n;
      return true;
    };
    if (take("yyyy", year, 4) || take("MM", month, 2) || take("dd", day, 2) || take("HH", hour, 2) ||
        take("mm", minute, 2) || take("ss", second, 2))
      continue;
    out += pattern[i++];
  }
  return out;
}

// The machine's time zone comes from the C library: neither standard library the app is built
// with has std::chrono's time zones yet.
Clock::Clock() {
  const std::time_t tt = system_clock::to_time_t(system_clock::now());
  std::tm tm{};
  localtime_r(&tt, &tm);
  // tm counts years from 1900 and months from 0. This is read once, so a later change of the
  // machine's clock isn't followed.
  start_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

LocalDateTime Clock::now(double elapsedRealSeconds) const { return start_.addSeconds(elapsedRealSeconds); }

}  // namespace tw
