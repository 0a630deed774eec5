#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace tw::test {
namespace {

TEST(Logging, ACaptureSeesEveryLineWithItsLevelWhileItLives) {
  Debug::Log("before any capture");
  LogCapture log;
  Debug::Log("level 3 loaded");
  Debug::LogWarning("low memory");
  Debug::LogError("ad failed: no fill");
  Debug::LogError("ad failed: timeout");
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "level 3 loaded");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"ad failed: no fill", "ad failed: timeout"}));
  EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"low memory"}));
  EXPECT_EQ(log.count("ad failed"), 2);
  EXPECT_TRUE(log.contains("memory"));
  EXPECT_FALSE(log.contains("before any capture"));
  log.clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(Logging, NestedCapturesBothSeeALineAndAnEndedOneSeesNoMore) {
  LogCapture outer;
  {
    LogCapture inner;
    Debug::Write(LogLevel::Warning, "two\nlines");
    ASSERT_EQ(inner.lines().size(), 1u);
    EXPECT_EQ(inner.lines()[0].text, "two\nlines");
  }
  Debug::Log("after");
  EXPECT_EQ(outer.lines().size(), 2u);
  EXPECT_EQ(outer.lines()[1].text, "after");
}

}  // namespace
}  // namespace tw::test
