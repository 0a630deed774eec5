/*
 * Checks local date arithmetic, formatting and strict parsing, then a world clock that starts at a
 * fixed time and moves as the world is stepped. Most tests build their dates from text through one
 * helper, so they rely on parsing being right.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/World.hpp"

namespace tw::test {
namespace {

// A failed parse is reported but does not stop the test; the default value is returned then.
LocalDateTime at(const std::string& text) {
  LocalDateTime t;
  EXPECT_TRUE(LocalDateTime::parse(text, t)) << text;
  return t;
}

TEST(LocalDateTimes, TicksCountFromTheFirstDayOfYearOne) {
  EXPECT_EQ(at("0001-01-01T00:00:00").ticks(), 0);
  // A day is 864000000000 ticks, so a second is 10000000 and a tick is 100 nanoseconds.
  EXPECT_EQ(at("0001-01-02T00:00:00").ticks(), 864000000000LL);
  // Checked independently: days since 0001-01-01 times 864000000000, plus the time of day.
  EXPECT_EQ(at("2026-05-03T15:30:00").ticks(), 639134190000000000LL);
  // 719162 days times 864000000000.
  EXPECT_EQ(at("1970-01-01T00:00:00").ticks(), 621355968000000000LL);
  // The 250 milliseconds show that the round trip through ticks keeps fractions of a second.
  const LocalDateTime t{2024, 2, 29, 23, 59, 58, 250};
  EXPECT_EQ(LocalDateTime::fromTicks(t.ticks()), t);
  // Half a second before a leap day ends, and a second and a half on: into 1 March.
  EXPECT_EQ((LocalDateTime{2024, 2, 29, 23, 59, 59, 500}).addSeconds(1.5), (LocalDateTime{2024, 3, 1, 0, 0, 1, 0}));
}

TEST(LocalDateTimes, FormatsWithPatterns) {
  const LocalDateTime t = at("2026-05-03T15:04:09");
  // Case matters in patterns: MM is the month and mm the minutes, so this date gives 05 for one
  // and 04 for the other.
  EXPECT_EQ(t.format("MM/dd/yyyy"), "05/03/2026");
  EXPECT_EQ(t.format("yyyy-MM-dd HH:mm:ss"), "2026-05-03 15:04:09");
  EXPECT_EQ(t.date().format("HH:mm"), "00:00");
}

struct DayStep {
  const char* from;
  int days;
  const char* to;
};

class AddDays : public ::testing::TestWithParam<DayStep> {};

// Only the date may move; the time of day has to come through unchanged.
TEST_P(AddDays, CrossesMonthAndYearEnds) {
  const DayStep c = GetParam();
  EXPECT_EQ(at(c.from).addDays(c.days), at(c.to)) << c.from << " + " << c.days;
}

// Years divisible by 100 are leap years only if 400 divides them too: 2000 has a 29 February, 1900
// and 2100 do not. From 29 February 2024, 365 days end on 28 February 2025, one day short of
// March.
INSTANTIATE_TEST_SUITE_P(Steps, AddDays,
                         ::testing::Values(DayStep{"2026-01-31T10:00:00", 1, "2026-02-01T10:00:00"},
                                           DayStep{"2026-12-31T23:59:59", 1, "2027-01-01T23:59:59"},
                                           DayStep{"2024-02-28T00:00:00", 1, "2024-02-29T00:00:00"},
                                           DayStep{"2023-02-28T00:00:00", 1, "2023-03-01T00:00:00"},
                                           DayStep{"2000-02-28T00:00:00", 1, "2000-02-29T00:00:00"},
                                           DayStep{"1900-02-28T00:00:00", 1, "1900-03-01T00:00:00"},
                                           DayStep{"2026-03-01T08:00:00", -1, "2026-02-28T08:00:00"},
                                           DayStep{"2027-01-01T00:00:00", -1, "2026-12-31T00:00:00"},
                                           DayStep{"2024-02-29T12:00:00", 1, "2024-03-01T12:00:00"},
                                           DayStep{"2024-03-01T00:00:00", -1, "2024-02-29T00:00:00"},
                                           DayStep{"2024-02-29T00:00:00", 365, "2025-02-28T00:00:00"},
                                           DayStep{"2100-02-28T00:00:00", 1, "2100-03-01T00:00:00"},
                                           DayStep{"0001-01-01T00:00:00", 1, "0001-01-02T00:00:00"},
                                           DayStep{"2026-05-03T15:30:00", 365, "2027-05-03T15:30:00"},
                                           DayStep{"2026-05-03T15:30:00", 7, "2026-05-10T15:30:00"}));

class ParseRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseRejects, BadTextOrImpossibleDates) {
  // Every field but the milliseconds is nonzero and unlike the texts below, so a parser that wrote
  // some fields before refusing would be noticed.
  LocalDateTime t{2000, 1, 1, 1, 1, 1, 0};
  const LocalDateTime before = t;
  EXPECT_FALSE(LocalDateTime::parse(GetParam(), t)) << GetParam();
  EXPECT_EQ(t, before) << "a refused text leaves the value alone";
}

// Three kinds of bad text: the wrong shape (a missing time, single digits, a space, a trailing Z),
// numbers out of range (month 13, hour 24, second 60, year 0), and days their month does not have.
INSTANTIATE_TEST_SUITE_P(Texts, ParseRejects,
                         ::testing::Values("", "2026-05-03", "2026-5-3T15:30:00", "2026-05-03 15:30:00",
                                           "2026-05-03T15:30:00Z", " 2026-05-03T15:30:00", "2026-13-01T00:00:00",
                                           "2026-00-10T00:00:00", "2026-02-29T00:00:00", "2026-04-31T00:00:00",
                                           "2026-05-00T00:00:00", "2026-05-03T24:00:00", "2026-05-03T15:60:00",
                                           "2026-05-03T15:30:60", "0000-01-01T00:00:00", "abcd-ef-ghTij:kl:mn",
                                           "1900-02-29T00:00:00", "2100-02-29T00:00:00", "2024-02-30T00:00:00"));

TEST(LocalDateTimes, ParseAcceptsTheEdgesOfValidDates) {
  EXPECT_EQ(at("2024-02-29T23:59:59"), (LocalDateTime{2024, 2, 29, 23, 59, 59, 0}));
  EXPECT_EQ(at("2000-02-29T00:00:00").day, 29);
  EXPECT_EQ(at("9999-12-31T00:00:00").year, 9999);
}

TEST(Clocks, AFixedClockAdvancesWithTheWorldsRealTime) {
  World world;
  world.setClock(Clock(at("2026-05-03T23:59:59")));
  EXPECT_TRUE(world.clock().isFixed());
  EXPECT_EQ(DateTime::Now(), at("2026-05-03T23:59:59"));
  // With game time stopped, only a clock driven by real time can still move.
  Time::setTimeScale(0.0f);  // local time is real time, not game time
  // 90 steps of 1/60 second make 1.5 seconds, which takes 23:59:59 past midnight to 00:00:00.500
  // on the next day.
  for (int i = 0; i < 90; ++i) world.step(1.0f / 60);
  const LocalDateTime now = DateTime::Now();
  EXPECT_EQ(now.date(), at("2026-05-04T00:00:00"));
  EXPECT_EQ(now.second, 0);
  // 1/60 is not exact in a float, so the sum may be off by a little.
  EXPECT_NEAR(now.millisecond, 500, 2);
}

}  // namespace
}  // namespace tw::test
