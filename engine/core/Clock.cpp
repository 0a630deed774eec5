#include "engine/core/Clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

namespace tw {

namespace {
constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr std::int64_t kTicksPerDay = 86400LL * kTicksPerSecond;

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : d[m - 1];
}
std::int64_t daysBeforeYear(int y) {
  const std::int64_t p = y - 1;
  return p * 365 + p / 4 - p / 100 + p / 400;
}
}  // namespace

bool LocalDateTime::parse(const std::string& text, LocalDateTime& out) {
  static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, re)) return false;
  LocalDateTime t{
      std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), 0};
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return false;
  out = t;
  return true;
}

std::int64_t LocalDateTime::ticks() const {
  std::int64_t days = daysBeforeYear(year);
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  days += day - 1;
  const std::int64_t secs = hour * 3600LL + minute * 60LL + second;
  return days * kTicksPerDay + secs * kTicksPerSecond + millisecond * 10000LL;
}

LocalDateTime LocalDateTime::fromTicks(std::int64_t ticks) {
  LocalDateTime t;
  std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  int y = static_cast<int>(days / 366) + 1;
  while (daysBeforeYear(y + 1) <= days) ++y;
  days -= daysBeforeYear(y);
  int m = 1;
  while (days >= daysInMonth(y, m)) days -= daysInMonth(y, m++);
  t.year = y;
  t.month = m;
  t.day = static_cast<int>(days) + 1;
  t.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  t.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  t.second = static_cast<int>(rest / kTicksPerSecond);
  t.millisecond = static_cast<int>((rest % kTicksPerSecond) / 10000);
  return t;
}

std::string LocalDateTime::format(const std::string& pattern) const {
  std::string out;
  char buf[8];
  for (std::size_t i = 0; i < pattern.size();) {
    auto take = [&](const char* tok, int value, int width) {
      const std::size_t n = std::char_traits<char>::length(tok);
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

Clock::Clock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  start_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

LocalDateTime Clock::now(double elapsedRealSeconds) const { return start_.addSeconds(elapsedRealSeconds); }

}  // namespace tw
