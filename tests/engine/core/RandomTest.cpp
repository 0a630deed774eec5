/*
 * Tests the random source for repeatable sequences, range limits and even spread. Most tests draw
 * from a RandomSource of their own with a fixed seed, so the statistical checks give the same
 * result on every run; one goes through the static Random calls with a World alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/World.hpp"

namespace tw::test {
namespace {

TEST(RandomSources, TheSameSeedGivesTheSameSequence) {
  RandomSource a(1234), b(1234), c(1235);
  std::vector<std::uint32_t> sa, sb, sc;
  for (int i = 0; i < 100; ++i) {
    sa.push_back(a.nextU32());
    sb.push_back(b.nextU32());
    sc.push_back(c.nextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Reseeding starts the sequence over, although 100 numbers have been drawn.
  a.reseed(1234);
  EXPECT_EQ(a.nextU32(), sa[0]);
}

TEST(RandomSources, TheWorldsSourceFollowsInitState) {
  World world;
  Random::InitState(99);
  std::vector<float> first;
  // Each entry mixes a float and an integer draw, so both overloads have to follow the state that
  // InitState sets.
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 5)));
  Random::InitState(99);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 5)), first[static_cast<std::size_t>(i)]);
}

struct IntRange {
  int min, max;
};

class IntegerRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(IntegerRange, ExcludesMaxAndReachesEveryOtherValue) {
  const IntRange r = GetParam();
  RandomSource rng(42);
  std::map<int, int> seen;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const int v = rng.range(r.min, r.max);
    ASSERT_GE(v, r.min);
    ASSERT_LT(v, r.max);
    ++seen[v];
  }
  const int span = r.max - r.min;
  // The values are already known to lie in [min, max), so as many distinct ones as the span means
  // that none is missing.
  ASSERT_EQ(static_cast<int>(seen.size()), span);
  // For 0 to 10 a value is expected 20000 / 10 = 2000 times, give or take 300.
  for (const auto& [v, n] : seen) EXPECT_NEAR(n, draws / span, draws / span * 0.15) << v;
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntegerRange,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 10}, IntRange{-5, 5}, IntRange{100, 103},
                                           IntRange{-3, -1}));

TEST(RandomSources, AnEmptyIntegerRangeGivesMin) {
  RandomSource rng(1);
  EXPECT_EQ(rng.range(4, 4), 4);
  // A max below min counts as empty too, rather than being swapped.
  EXPECT_EQ(rng.range(5, 2), 5);
}

TEST(RandomSources, FloatRangeStaysWithinBothEnds) {
  RandomSource rng(7);
  // Both start outside the range on the far side, so the first draw replaces them.
  float lo = 10.0f, hi = -10.0f;
  double sum = 0.0;
  const int draws = 50000;
  for (int i = 0; i < draws; ++i) {
    const float v = rng.range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    const float u = rng.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
  // The middle of -2 and 3 is 0.5. With 50000 draws the mean strays by about 0.006, far inside the
  // tolerance.
  EXPECT_NEAR(sum / draws, 0.5, 0.05);
  EXPECT_EQ(rng.range(1.5f, 1.5f), 1.5f);
}

TEST(RandomSources, TheTopDrawGivesMaxExactly) {
  // min + (max - min) * 1 rounds past max for many pairs; find a state whose next value() is 1.
  RandomSource probe(3);
  RandomSource atTop(3);
  for (int i = 0; i < 100'000'000; ++i) {
    // Copied before the draw, so the copy's next draw is the one tested below. The low 23 bits are
    // all ones about once in 8.4 million draws, so the loop limit leaves room for about twelve
    // hits.
    const RandomSource before = probe;
    if ((probe.nextU32() & 0x7FFFFFu) == 0x7FFFFFu) {
      atTop = before;
      break;
    }
  }
  RandomSource check = atTop;
  ASSERT_EQ(check.value(), 1.0f);
  for (const auto& [lo, hi] : {std::pair{-82.9911575f, 65.9206696f}, std::pair{-53.796917f, 39.9516754f},
                               std::pair{0.1f, 0.7f}, std::pair{-1.0f, 1.0f}}) {
    // A fresh copy per pair, because range() uses up the draw.
    RandomSource r = atTop;
    EXPECT_EQ(r.range(lo, hi), hi) << lo << ".." << hi;
  }
}

}  // namespace
}  // namespace tw::test
