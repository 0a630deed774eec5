/*
 * Exercises log captures and the log file. A LogCapture collects lines from its construction to
 * its destruction, and tests query it by level or by a piece of text. LogOutput is shared by the
 * whole process, so a test that opens a file closes it again before its temporary directory goes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"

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
  // Stops the test here on a wrong count, since the checks below index into the lines.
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
    // A line break inside the text does not split it: the capture holds one entry.
    Debug::Write(LogLevel::Warning, "two\nlines");
    ASSERT_EQ(inner.lines().size(), 1u);
    EXPECT_EQ(inner.lines()[0].text, "two\nlines");
  }
  Debug::Log("after");
  // Two entries: the inner capture did not take the first line away from the outer one.
  EXPECT_EQ(outer.lines().size(), 2u);
  EXPECT_EQ(outer.lines()[1].text, "after");
}

// A long run's log is rotated: the file stays near its limit and three older ones are kept.
TEST(Logging, TheLogFileIsRotatedAtItsLimitKeepingThreeOldFiles) {
  test::TempDir dir;
  const auto file = dir / "log.txt";
  ASSERT_EQ(LogOutput::toFile(file), std::nullopt);
  const std::string line(1000, 'x');
  // Writes five limits' worth of text. The current file and three old ones hold four at most, so
  // the oldest text has to be dropped and a fourth old file would show.
  for (std::size_t written = 0; written < 5 * LogOutput::kLogFileMaxBytes; written += line.size()) Debug::Log(line);
  Debug::Log("the last line");
  LogOutput::closeFile();
  EXPECT_LE(std::filesystem::file_size(file), LogOutput::kLogFileMaxBytes);
  for (const char* old : {"log.1.txt", "log.2.txt", "log.3.txt"}) {
    // Must stop the test on a missing file, because file_size throws for one.
    ASSERT_TRUE(std::filesystem::exists(dir / old)) << old;
    EXPECT_LE(std::filesystem::file_size(dir / old), LogOutput::kLogFileMaxBytes) << old;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "log.4.txt"));
  EXPECT_NE(test::readFile(file).find("the last line"), std::string::npos);
}

TEST(Logging, AFileThatCannotBeOpenedIsAReasonNotAnException) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  // The path runs through "plain", which is a regular file and not a directory, so the open has to
  // fail.
  const auto error = LogOutput::toFile(dir / "plain" / "log.txt");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("log.txt"), std::string::npos) << *error;
  Debug::Log("still fine");
}

}  // namespace
}  // namespace tw::test
