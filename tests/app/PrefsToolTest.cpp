// `tintwhirl prefs` through the executable, and the data-directory checks that it shares with
// the other tools that read a data directory back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"
#include "platform/notifications/SqliteNotifications.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::ProcessOutput;

// The executable with these arguments, each passed as it is.
ProcessOutput runTool(std::vector<std::string> args) {
  // runProcessCapturing takes the program as the first element of the list. args is a by-value
  // copy, so the insert leaves the caller's list as it was.
  args.insert(args.begin(), TW_EXE);
  return test::runProcessCapturing(args);
}

// Every error a tool gives is exactly one line.
void expectOneErrorLine(const ProcessOutput& r) {
  EXPECT_FALSE(r.err.empty());
  // One newline in all and a newline at the end together mean a single finished line: "a\nb" has
  // its one newline but fails the next check.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.back(), '\n');
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own empty data
// directory and no stored key carries over from another test.
class PrefsToolTest : public ::testing::Test {
 protected:
  ProcessOutput run(const std::vector<std::string>& args) { return runIn(dir_, args); }
  // Puts the tool name and the directory before the command: {"get", "K"} becomes prefs --data-dir
  // DIR get K.
  static ProcessOutput runIn(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"prefs", "--data-dir", dir.string()};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(all);
  }

  // tmp_ must stay declared before dir_: members are initialised in this order, and dir_ is read
  // from tmp_.
  test::TempDir tmp_{"tw-prefstool-"};
  fs::path dir_ = tmp_.path();
};

// `tintwhirl prefs set` from another process while the app runs: frames as fast as the machine
// allows (headless) or at a display's rate. On the wall clock, which is the test's own here, the
// app's reads show the write within a quarter of a second.
TEST_F(PrefsToolTest, ARunningAppSeesAPrefsSetWithinAQuarterSecond) {
  using namespace std::chrono_literals;
  // The step of the wall clock per frame. At 16667us the 14th frame after the write is at 233338us
  // and the 15th at 250005us, so the app has 14 frames to see the write; at 500us it has 500.
  for (const auto frameTime : {500us, 16667us}) {
    SCOPED_TRACE(frameTime.count());
    World world;
    PrefsModule::install(world, SqlitePrefsStore::open(dir_));
    std::chrono::steady_clock::time_point now{};
    // The lambda holds now by reference, so the app's wall clock moves only when frame() adds to
    // it, however long the machine really takes.
    world.module<PrefsModule>()->setWallClock([&] { return now; });
    const auto frame = [&] {
      now += frameTime;
      // The world advances by the same 1/60 s in both rounds; only the wall clock tells them
      // apart.
      world.step(1.0f / 60.0f);
    };
    PrefsStore& app = PrefsModule::of(world);
    // Both rounds use one directory, so the second starts from what the first wrote. Adding 250 to
    // the value read makes each write a real change.
    const int before = app.getInt("COIN_SCORE");
    for (int i = 0; i < 20; ++i) frame();  // somewhere between two looks at the file
    ASSERT_EQ(run({"set", "COIN_SCORE", "int", std::to_string(before + 250)}).status, 0);
    // Taken after the tool has ended; the time it ran does not count, as the clock stood still.
    // The loop below gives up after one second of this clock, so a write that is never seen fails
    // the checks instead of hanging the test.
    const auto written = now;
    while (app.getInt("COIN_SCORE") != before + 250 && now - written < 1s) frame();
    EXPECT_EQ(app.getInt("COIN_SCORE"), before + 250);
    EXPECT_LE(now - written, 250ms);
  }
}

TEST_F(PrefsToolTest, SetThenGetPrintsTheValue) {
  struct Case {
    const char* type;
    const char* value;
    const char* printed;
  };
  const Case cases[] = {
      {"int", "7", "7"},
      {"int", "-2147483648", "-2147483648"},
      {"int", "2147483647", "2147483647"},
      {"float", "0.5", "0.5"},
      {"float", "1e-3", "0.001"},
      {"float", "3.14159274", "3.1415927"},  // shortest text of the stored float
      {"float", "-0", "-0"},
      {"string", "hello world", "hello world"},
      {"string", "", ""},
      {"string", "42", "42"},
  };
  // The cases share one key, so each one after the first also replaces a value, at times one of
  // another type.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    const ProcessOutput set = run({"set", "KEY", c.type, c.value});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    const ProcessOutput get = run({"get", "KEY"});
    EXPECT_EQ(get.status, 0) << get.err;
    // For the empty string the output is the newline alone with status 0, which keeps it apart
    // from an absent key.
    EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    EXPECT_EQ(get.err, "");
  }
}

// The keys are set out of order to show that the listing sorts them, by character code: capitals
// come before small letters, and A and a are two keys.
TEST_F(PrefsToolTest, ListPrintsEveryKeyInOrderWithItsType) {
  ASSERT_EQ(run({"set", "b", "float", "0.25"}).status, 0);
  ASSERT_EQ(run({"set", "LEVEL_INDEX", "int", "7"}).status, 0);
  ASSERT_EQ(run({"set", "a", "string", "two words"}).status, 0);
  ASSERT_EQ(run({"set", "A", "int", "1"}).status, 0);
  ASSERT_EQ(run({"set", "note", "string", "line1\nline2\tend\\"}).status, 0);
  const ProcessOutput r = run({"list"});
  EXPECT_EQ(r.status, 0);
  // Tab, newline and backslash inside a value are escaped, so that an entry stays on one line with
  // three fields parted by tabs.
  EXPECT_EQ(r.out,
            "A\tint\t1\n"
            "LEVEL_INDEX\tint\t7\n"
            "a\tstring\ttwo words\n"
            "b\tfloat\t0.25\n"
            "note\tstring\tline1\\nline2\\tend\\\\\n");
  // get gives the raw value, not the escaped one.
  EXPECT_EQ(run({"get", "note"}).out, "line1\nline2\tend\\\n");
}

TEST_F(PrefsToolTest, SetReplacesTheTypeAndDeleteRemoves) {
  ASSERT_EQ(run({"set", "K", "int", "1"}).status, 0);
  ASSERT_EQ(run({"set", "K", "string", "x"}).status, 0);
  // One row, not two: the string took the place of the int stored under the same key.
  EXPECT_EQ(run({"list"}).out, "K\tstring\tx\n");

  const ProcessOutput del = run({"delete", "K"});
  EXPECT_EQ(del.status, 0);
  EXPECT_EQ(del.out, "");
  EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(PrefsToolTest, AbsentKeyExitsOneWithOneLine) {
  // With one key stored, the failures below are about the missing key and not about a missing
  // store.
  ASSERT_EQ(run({"set", "present", "int", "1"}).status, 0);
  for (const char* cmd : {"get", "delete"}) {
    SCOPED_TRACE(cmd);
    const ProcessOutput r = run({cmd, "absent"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    expectOneErrorLine(r);
    EXPECT_NE(r.err.find("absent"), std::string::npos);
  }
  // Keys are case-sensitive here too.
  EXPECT_EQ(run({"get", "PRESENT"}).status, 1);
}

TEST_F(PrefsToolTest, BadUsageOrValueExitsTwoAndWritesNothing) {
  // The number cases sit just outside what is accepted: 2147483648 and -2147483649 are one past
  // the int range, and 1e39 is past the largest float, about 3.4e38.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"list", "extra"},
      {"get"},
      {"get", "K", "extra"},
      {"delete"},
      {"set", "K", "int"},
      {"set", "K", "int", "1", "extra"},
      {"set", "K", "double", "1"},
      {"set", "K", "int", "7.5"},
      {"set", "K", "int", "2147483648"},
      {"set", "K", "int", "-2147483649"},
      {"set", "K", "int", ""},
      {"set", "K", "int", " 7"},
      {"set", "K", "int", "7x"},
      {"set", "K", "int", "0x10"},
      {"set", "K", "int", "010"},  // refused, not read as octal 8
      {"set", "K", "int", "+7"},
      {"set", "K", "float", "nan"},
      {"set", "K", "float", "inf"},
      {"set", "K", "float", "1e39"},
      {"set", "K", "float", "abc"},
      {"set", "K", "float", ""},
      {"set", "K", "float", " 0.5"},
  };
  for (const auto& args : cases) {
    // The brackets make empty arguments and spaces visible in a failure: the case with " 7" shows
    // as [set][K][int][ 7].
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const ProcessOutput r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    expectOneErrorLine(r);
  }
  // Must come before the good set below, which creates the file.
  EXPECT_FALSE(fs::exists(dir_ / SqlitePrefsStore::kFileName));
  // A refused value is not written over a good one.
  ASSERT_EQ(run({"set", "K", "int", "3"}).status, 0);
  EXPECT_EQ(run({"set", "K", "int", "x"}).status, 2);
  EXPECT_EQ(run({"get", "K"}).out, "3\n");
}

// One value goes from the store class to the tool and one from the tool to the store class, so
// both directions are covered.
TEST_F(PrefsToolTest, ReadsAndEditsTheStoreTheAppUses) {
  SqlitePrefsStore::open(dir_)->setFloat("volume", 0.75f);
  EXPECT_EQ(run({"get", "volume"}).out, "0.75\n");
  ASSERT_EQ(run({"set", "LEVEL_INDEX", "int", "7"}).status, 0);
  EXPECT_EQ(SqlitePrefsStore::open(dir_)->getInt("LEVEL_INDEX"), 7);
}

TEST_F(PrefsToolTest, ReadingADirWithoutAStoreCreatesNothing) {
  // Without a store, list succeeds with nothing to show, while get and delete report the absent
  // key with status 1.
  EXPECT_EQ(run({"list"}).status, 0);
  EXPECT_EQ(run({"get", "K"}).status, 1);
  EXPECT_EQ(run({"delete", "K"}).status, 1);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsToolTest, DamagedStoreIsReportedAndMovedAside) {
  std::ofstream(dir_ / "prefs.sqlite") << "not a database";
  const ProcessOutput r = run({"list"});
  // Damage is no failure of the command: it goes on with an empty store, and the one line on the
  // error stream names the file the old store was moved to.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  expectOneErrorLine(r);
  EXPECT_NE(r.err.find("prefs.sqlite.damaged-1"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite.damaged-1"));
}

// A tool never makes a data directory or reads a missing one as empty, and a record file that is
// something else is said so rather than listed as nothing.
TEST(DataDirTools, ADirectoryThatIsNotThereOrARecordFileThatIsNotAFileIsOneLineAndStatusTwo) {
  const test::TempDir tmp("tw-datadir-tools-");
  test::writeFile(tmp / "plain", "x");
  struct Tool {
    std::vector<std::string> command;  // the name, then what follows --data-dir DIR
    const char* record;
  };
  const Tool tools[] = {
      {{"prefs", "list"}, SqlitePrefsStore::kFileName},
      {{"prefs", "get", "K"}, SqlitePrefsStore::kFileName},
      {{"prefs", "set", "K", "int", "1"}, SqlitePrefsStore::kFileName},
      {{"prefs", "delete", "K"}, SqlitePrefsStore::kFileName},
      {{"analytics"}, SqliteAnalytics::kFileName},
      {{"notifications"}, SqliteNotifications::kFileName},
  };
  for (const Tool& t : tools) {
    const fs::path recordIsAFolder = tmp / ("records-of-" + t.command[0]);
    // The folder takes the very name of the record file. The four prefs rows share it, which works
    // because create_directories accepts a folder that is already there.
    fs::create_directories(recordIsAFolder / t.record);
    const std::pair<fs::path, std::string> dirs[] = {
        {tmp / "missing", "no such directory"},
        {tmp / "plain", "is not a directory"},
        {recordIsAFolder, "'" + (recordIsAFolder / t.record).string() + "' is not a file"},
    };
    for (const auto& [dir, says] : dirs) {
      std::vector<std::string> args = {t.command[0], "--data-dir", dir.string()};
      args.insert(args.end(), t.command.begin() + 1, t.command.end());
      const ProcessOutput r = runTool(args);
      // args[3] is the first word after the directory; analytics and notifications have none,
      // hence the size check.
      SCOPED_TRACE(args[0] + " " + dir.string() + " " + (args.size() > 3 ? args[3] : ""));
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_EQ(r.out, "");
      expectOneErrorLine(r);
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
  }
  // Checked after the whole table, so it covers prefs set too, the one command here that would
  // have something to write.
  EXPECT_FALSE(fs::exists(tmp / "missing"));
}

}  // namespace
}  // namespace tw
