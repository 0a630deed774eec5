#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsTool.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

class PrefsToolTest : public ::testing::Test {
 protected:
  Result run(const std::vector<std::string>& args) { return runIn(dir_, args); }
  static Result runIn(const fs::path& dir, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runPrefsTool(dir, args, out, err);
    return {code, out.str(), err.str()};
  }
  // Every error the tool gives is exactly one line.
  static void expectOneErrorLine(const Result& r) {
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
  }

  test::TempDir tmp_{"tw-prefstool-"};
  fs::path dir_ = tmp_.path();
};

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
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    const Result set = run({"set", "KEY", c.type, c.value});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.out, "");
    const Result get = run({"get", "KEY"});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    EXPECT_EQ(get.err, "");
  }
}

TEST_F(PrefsToolTest, ListPrintsEveryKeyInOrderWithItsType) {
  ASSERT_EQ(run({"set", "b", "float", "0.25"}).code, 0);
  ASSERT_EQ(run({"set", "LEVEL_INDEX", "int", "7"}).code, 0);
  ASSERT_EQ(run({"set", "a", "string", "two words"}).code, 0);
  ASSERT_EQ(run({"set", "A", "int", "1"}).code, 0);
  ASSERT_EQ(run({"set", "note", "string", "line1\nline2\tend\\"}).code, 0);
  const Result r = run({"list"});
  EXPECT_EQ(r.code, 0);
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
  ASSERT_EQ(run({"set", "K", "int", "1"}).code, 0);
  ASSERT_EQ(run({"set", "K", "string", "x"}).code, 0);
  EXPECT_EQ(run({"list"}).out, "K\tstring\tx\n");

  const Result del = run({"delete", "K"});
  EXPECT_EQ(del.code, 0);
  EXPECT_EQ(del.out, "");
  EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(PrefsToolTest, AbsentKeyExitsOneWithOneLine) {
  ASSERT_EQ(run({"set", "present", "int", "1"}).code, 0);
  for (const char* cmd : {"get", "delete"}) {
    SCOPED_TRACE(cmd);
    const Result r = run({cmd, "absent"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    expectOneErrorLine(r);
    EXPECT_NE(r.err.find("absent"), std::string::npos);
  }
  // Keys are case-sensitive here too.
  EXPECT_EQ(run({"get", "PRESENT"}).code, 1);
}

TEST_F(PrefsToolTest, BadUsageOrValueExitsTwoAndWritesNothing) {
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
      {"set", "K", "float", "nan"},
      {"set", "K", "float", "inf"},
      {"set", "K", "float", "1e39"},
      {"set", "K", "float", "abc"},
      {"set", "K", "float", ""},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const Result r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    expectOneErrorLine(r);
  }
  EXPECT_EQ(run({"list"}).out, "");
  // A refused value is not written over a good one.
  ASSERT_EQ(run({"set", "K", "int", "3"}).code, 0);
  EXPECT_EQ(run({"set", "K", "int", "x"}).code, 2);
  EXPECT_EQ(run({"get", "K"}).out, "3\n");
}

TEST_F(PrefsToolTest, ReadsAndEditsTheStoreTheAppUses) {
  SqlitePrefsStore::open(dir_)->setFloat("volume", 0.75f);
  EXPECT_EQ(run({"get", "volume"}).out, "0.75\n");
  ASSERT_EQ(run({"set", "LEVEL_INDEX", "int", "7"}).code, 0);
  EXPECT_EQ(SqlitePrefsStore::open(dir_)->getInt("LEVEL_INDEX"), 7);
}

TEST_F(PrefsToolTest, ReadingADirWithoutAStoreCreatesNothing) {
  const fs::path missing = dir_ / "nothing-here";
  EXPECT_EQ(runIn(missing, {"list"}).code, 0);
  EXPECT_EQ(runIn(missing, {"get", "K"}).code, 1);
  EXPECT_EQ(runIn(missing, {"delete", "K"}).code, 1);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrefsToolTest, DamagedStoreIsReportedAndMovedAside) {
  std::ofstream(dir_ / "prefs.sqlite") << "not a database";
  const Result r = run({"list"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  expectOneErrorLine(r);
  EXPECT_NE(r.err.find("prefs.sqlite.damaged-1"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite.damaged-1"));
}

TEST_F(PrefsToolTest, SetFailsWhenTheStoreCannotBeCreated) {
  std::ofstream(dir_ / "plain-file") << "x";
  const Result r = runIn(dir_ / "plain-file" / "data", {"set", "K", "int", "1"});
  EXPECT_EQ(r.code, 2);
  expectOneErrorLine(r);
}

}  // namespace
}  // namespace tw
