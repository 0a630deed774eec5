/*
 * Checks the SQLite-backed prefs store against real files in a temporary directory: what it keeps,
 * how it acts when a write or a start fails, and what it does with files it cannot use. The
 * fixture opens stores by directory, and persistence is checked by destroying one store and
 * opening another, so the answer comes from disk and not from the first store's copy. Trouble
 * comes from child processes killed with SIGKILL, from FaultyVfs in front of SQLite's file layer,
 * and from damaged or unwritable files. Where log lines are counted, the capture starts before the
 * open being judged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"
#include "tests/engine/prefs/FaultyVfs.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Type = PrefsStore::Type;

// A file that cannot be opened reads as an empty string, so callers that need the file to exist
// check that separately.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before a store
// opens the path.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The same seed gives the same bytes, so a test can rebuild the expected content with a second
// call instead of keeping a copy.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path file() const { return dir_ / "prefs.sqlite"; }
  // Where the n-th damaged store is expected to be moved; numbering starts at 1.
  [[nodiscard]] fs::path damaged(int n) const { return dir_ / ("prefs.sqlite.damaged-" + std::to_string(n)); }

  // Opens the store, which must be the SQLite one (not the in-memory fallback).
  std::unique_ptr<PrefsStore> openStore() {
    auto store = SqlitePrefsStore::open(dir_);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure here the test runs on with the fallback store.
    EXPECT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
    return store;
  }

  // Must stay above dir_, which is initialised from its path.
  test::TempDir tmp_{"tw-prefs-"};
  fs::path dir_ = tmp_.path();
};

TEST_F(SqlitePrefsStoreTest, ValuesOfEachTypeRoundTripAndSurviveReopen) {
  std::vector<PrefsStore::Entry> cases;
  auto addInt = [&](std::string key, int v) { cases.push_back({std::move(key), Type::Int, v, 0.0f, {}}); };
  auto addFloat = [&](std::string key, float v) { cases.push_back({std::move(key), Type::Float, 0, v, {}}); };
  auto addString = [&](std::string key, std::string v) {
    cases.push_back({std::move(key), Type::String, 0, 0.0f, std::move(v)});
  };
  addInt("INT_MAX", INT_MAX);
  addInt("INT_MIN", INT_MIN);
  addInt("zero", 0);
  addFloat("half", 0.5f);
  addFloat("third", 1.0f / 3.0f);
  // The smallest positive float; any rounding or flush to zero on the way to disk and back would
  // show.
  addFloat("denormal", std::numeric_limits<float>::denorm_min());
  addFloat("neg_inf", -std::numeric_limits<float>::infinity());
  addString("empty", "");
  addString("unicode", "Ünïcødé ✓ 色");
  // The explicit length 3 keeps the bytes after the NUL; built from the literal alone, the string
  // would be just "a".
  addString("embedded_nul", std::string("a\0b", 3));
  // Keys and values never become SQL text.
  addString("it's \"quoted\"; DROP TABLE prefs; --", "'); DELETE FROM prefs; --");
  addString("", "value under the empty key");

  {
    // The inner scope closes this store before the next one opens, so the values below are read
    // back from the file.
    auto store = openStore();
    for (const auto& c : cases) store->put(c);
  }
  auto store = openStore();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto got = store->get(c.key);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->key, c.key);
    EXPECT_EQ(got->type, c.type);
    switch (c.type) {
      case Type::Int:
        EXPECT_EQ(got->intValue, c.intValue);
        break;
      case Type::Float:
        // Exact equality is meant: a stored float has to come back without rounding, and infinity
        // compares equal to itself.
        EXPECT_EQ(got->floatValue, c.floatValue);
        break;
      case Type::String:
        EXPECT_EQ(got->stringValue, c.stringValue);
        break;
    }
  }
  // entries() lists them all, in the order MemoryPrefsStore uses (byte order of the key).
  std::vector<std::string> keys;
  for (const auto& c : cases) keys.push_back(c.key);
  // std::string compares chars as unsigned bytes, so upper case sorts before lower case ("INT_MIN"
  // before "half") and UTF-8 bytes sort after ASCII.
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> listed;
  for (const auto& x : store->entries()) listed.push_back(x.key);
  EXPECT_EQ(listed, keys);
}

TEST_F(SqlitePrefsStoreTest, NanFloatStaysAFloat) {
  // SQLite turns a NaN bound as a double into NULL, so the store cannot tell from the stored
  // number alone that the entry is a float. The temporary store is closed at the end of the
  // statement.
  openStore()->setFloat("n", std::numeric_limits<float>::quiet_NaN());
  auto got = openStore()->get("n");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->type, Type::Float);
  // NaN is unequal to itself, so isnan is the only usable check.
  EXPECT_TRUE(std::isnan(got->floatValue));
}

TEST_F(SqlitePrefsStoreTest, KeysAreCaseSensitive) {
  auto store = openStore();
  store->setInt("Level", 1);
  store->setInt("level", 2);
  store->setInt("LEVEL", 3);
  EXPECT_EQ(store->getInt("Level"), 1);
  EXPECT_EQ(store->getInt("level"), 2);
  EXPECT_EQ(store->getInt("LEVEL"), 3);
  // A spelling that was never written must miss, although three keys differ from it only in case.
  EXPECT_FALSE(store->hasKey("LeVeL"));
  EXPECT_TRUE(store->remove("level"));
  EXPECT_EQ(store->getInt("Level"), 1);
  EXPECT_EQ(store->getInt("LEVEL"), 3);
}

TEST_F(SqlitePrefsStoreTest, TypedReadOfAnotherTypeReturnsTheDefault) {
  auto store = openStore();
  // The text looks like a number, yet getInt and getFloat must not convert it: the stored type
  // decides, not the content.
  store->setString("s", "12");
  store->setInt("i", 7);
  store->setFloat("f", 2.5f);
  EXPECT_EQ(store->getInt("s", -1), -1);
  EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("i", "def"), "def");
  EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->getInt("f", -1), -1);
  EXPECT_EQ(store->getString("f", "def"), "def");
  // A new write under the key replaces both value and type.
  store->setFloat("s", 1.5f);
  EXPECT_EQ(store->getFloat("s"), 1.5f);
  EXPECT_EQ(store->getString("s", "def"), "def");
}

TEST_F(SqlitePrefsStoreTest, RemoveIsPersistedAndReportsAbsentKeys) {
  openStore()->setInt("a", 1);
  {
    auto store = openStore();
    EXPECT_TRUE(store->remove("a"));
    // The second removal finds nothing and says so; the reopen below shows that the first one
    // reached the disk.
    EXPECT_FALSE(store->remove("a"));
    EXPECT_FALSE(store->remove("never"));
  }
  EXPECT_FALSE(openStore()->hasKey("a"));
}

TEST_F(SqlitePrefsStoreTest, TwoOpenStoresOnOneDirSeeEachOthersWritesAfterRefresh) {
  // The prefs tool may edit the store of a running app.
  auto app = openStore();
  // Both stores are open before the first write, so neither can learn of the other's changes by
  // opening late; refresh() has to bring them in.
  auto tool = openStore();
  app->setInt("x", 1);
  app->setString("gone", "soon");
  tool->refresh();
  EXPECT_EQ(tool->getInt("x"), 1);
  tool->setInt("x", 2);
  EXPECT_TRUE(tool->remove("gone"));
  tool->setFloat("new", 0.5f);
  app->refresh();
  EXPECT_EQ(app->getInt("x"), 2);
  EXPECT_FALSE(app->hasKey("gone"));
  EXPECT_EQ(app->getFloat("new"), 0.5f);
  // "x" and "new" are left; "gone" was removed by the other store and must not linger in this
  // one's listing.
  EXPECT_EQ(app->entries().size(), 2u);
  // Nothing changed: a second refresh keeps the copy, and own writes show at once.
  app->refresh();
  app->setInt("x", 3);
  EXPECT_EQ(app->getInt("x"), 3);
}

TEST_F(SqlitePrefsStoreTest, MoreKeysThanTheCacheHoldsAllReadBackAndAbsentOnesStayAbsent) {
  // The game writes a key per level played: the cache starts over when full, nothing is lost.
  auto store = openStore();
  // Ten more than the cache's limit, so it has to overflow during the loop whatever the limit is.
  const int n = static_cast<int>(SqlitePrefsStore::kMaxCached) + 10;
  for (int i = 0; i < n; ++i) {
    store->setInt("LEVEL_" + std::to_string(i), i);
    // Asking for absent keys between the writes checks that a miss is still a miss before and
    // after the cache starts over.
    EXPECT_FALSE(store->hasKey("NEVER_" + std::to_string(i)));
  }
  // Mismatches are counted so that a fault prints one failure and not one for each key. The
  // default -1 equals no index, so a lost key counts as wrong.
  int wrong = 0;
  for (int i = 0; i < n; ++i) wrong += store->getInt("LEVEL_" + std::to_string(i), -1) != i;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(store->entries().size(), static_cast<std::size_t>(n));
}

// The child writes and kills itself, and the parent then reads the same directory. SIGKILL cannot
// be caught, so the child's store is never destroyed and nothing is flushed by an orderly close.
// Rounds share the directory, so later ones start from a store that has already been through a
// kill.
TEST_F(SqlitePrefsStoreTest, WriteSurvivesSigkillRightAfterItReturns) {
  for (int round = 0; round < 3; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = SqlitePrefsStore::open(dir_);
      // The child leaves by _exit, which skips the destructors and exit handlers inherited from
      // the test process. Code 3 appears in the parent's message if the fallback was opened.
      if (!dynamic_cast<SqlitePrefsStore*>(store.get())) _exit(3);
      for (int i = 0; i <= 100; ++i) store->setInt("counter", round * 1000 + i);
      store->setString("last", "round " + std::to_string(round));
      raise(SIGKILL);
      _exit(4);  // not reached
    }
    int status = 0;
    // Waiting first makes sure the child is dead, and its locks gone, before the parent opens the
    // store.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    auto store = openStore();
    // The last of the 101 writes must be there: round 2 writes 2000 to 2100, so 2100 is expected.
    // An older number would mean that a write had returned before it was kept.
    EXPECT_EQ(store->getInt("counter", -1), round * 1000 + 100);
    EXPECT_EQ(store->getString("last"), "round " + std::to_string(round));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
  }
}

// Every step of writing one commit failed in turn: the value stored before stays, the failure is
// one error line, and the app's next write goes through.
TEST_F(SqlitePrefsStoreTest, AFailureAtAnyStepOfACommitKeepsTheStoredValueAndTheNextWriteWorks) {
  // Made before the first store, since it only serves connections opened while it is the default
  // VFS, and destroyed after the last one has closed.
  test::FaultyVfs vfs;
  openStore()->setInt("LEVEL_INDEX", 4);
  int n = 1;
  // Round n fails the n-th write step of the commit. The loop ends at the first n the commit never
  // reaches, so the number of steps need not be known beforehand.
  for (;; ++n) {
    SCOPED_TRACE(n);
    LogCapture log;
    auto store = openStore();
    auto* sql = dynamic_cast<SqlitePrefsStore*>(store.get());
    ASSERT_NE(sql, nullptr);
    // Set after the open, so that steps taken while opening are not counted and n refers to the
    // commit alone.
    vfs.failAt(n);
    store->setInt("LEVEL_INDEX", 5);
    // Read before failAt(0), which resets the count and would make fired() false.
    const bool fired = vfs.fired();
    vfs.failAt(0);
    if (!fired) {
      EXPECT_FALSE(sql->lastWriteFailed());
      store.reset();
      EXPECT_EQ(openStore()->getInt("LEVEL_INDEX"), 5);
      break;
    }
    EXPECT_TRUE(sql->lastWriteFailed());
    // The open store must not show the 5 it failed to write; the reopen below checks the same on
    // disk.
    EXPECT_EQ(store->getInt("LEVEL_INDEX"), 4);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string() + ": write of LEVEL_INDEX failed: disk I/O error"), std::string::npos)
        << errors[0];
    store->setInt("COIN_SCORE", n);
    EXPECT_FALSE(sql->lastWriteFailed());
    store.reset();
    auto again = openStore();
    EXPECT_EQ(again->getInt("LEVEL_INDEX"), 4);
    EXPECT_EQ(again->getInt("COIN_SCORE"), n);
    // Counts lines of all levels up to here, so neither the second write nor the reopen may add a
    // complaint.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(fs::exists(damaged(1)));
  }
  // The loop stops one past the last step, so n of 3 means that two different steps were failed.
  EXPECT_GE(n, 3) << "a commit writes the WAL's header and its frames";
}

// A sound store on a disk that takes no more writes (full, or failing) is the player's progress:
// read, with one warning, never moved aside. A WAL that a killed run left, and whose index is
// gone, is read too.
TEST_F(SqlitePrefsStoreTest, AStoreThatCannotBeWrittenAtStartIsReadOnlyWithOneWarning) {
  for (const bool killedRun : {false, true}) {
    SCOPED_TRACE(killedRun ? "a WAL left by a killed run" : "closed cleanly");
    // Each case starts from nothing. The directory is made again by hand because the store does
    // not create it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    openStore()->setInt("LEVEL_INDEX", 4);
    if (killedRun) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // The kill prevents the close that would fold the WAL into the main file, so 7 exists only
        // in the WAL while prefs.sqlite still holds 4.
        auto store = SqlitePrefsStore::open(dir_);
        store->setInt("LEVEL_INDEX", 7);
        raise(SIGKILL);
      }
      ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
      // Guards the set-up: without a filled WAL this case would be no different from the clean
      // one.
      ASSERT_GT(fs::file_size(dir_ / "prefs.sqlite-wal"), 0u);
      // With the index gone, SQLite has to grow a new one to read the WAL, and FaultyVfs counts
      // that growth as a write step and refuses it.
      fs::remove(dir_ / "prefs.sqlite-shm");
    }
    const int stored = killedRun ? 7 : 4;
    const std::string before = readFile(file());
    {
      test::FaultyVfs vfs;
      // Armed before the open, so every counted step fails from the start, not just those of a
      // later commit.
      vfs.failAt(1, true);
      LogCapture log;
      auto store = openStore();
      auto* sql = dynamic_cast<SqlitePrefsStore*>(store.get());
      ASSERT_NE(sql, nullptr);
      EXPECT_TRUE(sql->readOnly());
      EXPECT_EQ(store->getInt("LEVEL_INDEX"), stored);
      store->setInt("LEVEL_INDEX", 8);
      EXPECT_TRUE(sql->lastWriteFailed());
      EXPECT_EQ(store->getInt("LEVEL_INDEX"), stored);
      // The refused setInt above adds no line of its own: the warning at the start already covers
      // it.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log.lines()[0].text.find(" is read-only: progress will not be saved (disk I/O error"),
                std::string::npos)
          << log.lines()[0].text;
    }
    // Even the closing of the store must leave the main file as it was; the next open, on the real
    // VFS, still finds the stored value.
    EXPECT_TRUE(readFile(file()) == before);
    EXPECT_FALSE(fs::exists(damaged(1)));
    EXPECT_EQ(openStore()->getInt("LEVEL_INDEX"), stored);
  }
}

// --- damaged store files ---

// Makes prefs.sqlite a valid SQLite database that is not ours.
void writeForeignDatabase(const fs::path& p) {
  // The file has a proper SQLite header and a sound table, so only a look at its schema can tell
  // that it is not a prefs store.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Makes a real store of ours, then overwrites its data pages (not the header) with junk.
void writeCorruptStore(const fs::path& dir) {
  {
    // 300 values of 100 bytes make at least 30,000 bytes, well over the three pages (12,288 bytes)
    // asked for below. The scope closes the store, which moves the WAL's content into the main
    // file before it is read.
    auto store = SqlitePrefsStore::open(dir);
    for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  const fs::path p = dir / "prefs.sqlite";
  std::string bytes = readFile(p);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  const std::string junk = randomBytes(bytes.size() - 4096, 9);
  // The first 4096 bytes stay and the length is unchanged, so the file still looks like a database
  // by its header and the damage lies further in.
  bytes.replace(4096, junk.size(), junk);
  writeFile(p, bytes);
}

// One way of spoiling a store. make is a plain function pointer, so the lambdas below must capture
// nothing.
struct DamageCase {
  const char* name;
  void (*make)(const fs::path& dir);
  const char* reason;  // part of the logged reason
};

class DamagedStoreTest : public SqlitePrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorAndTheStoreStartsEmpty) {
  GetParam().make(dir_);
  // One case puts a directory at the path; it has no bytes to compare, so only its move is
  // checked.
  const bool wasFile = fs::is_regular_file(file());
  const std::string original = wasFile ? readFile(file()) : std::string();

  LogCapture log;
  {
    auto store = openStore();
    EXPECT_TRUE(store->entries().empty());
    store->setInt("fresh", 1);
    EXPECT_EQ(store->getInt("fresh"), 1);
  }
  const auto errors = log.texts(LogLevel::Error);
  // One error has to carry it all: the original path, where it went, that defaults are used, and
  // why.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(damaged(1).string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("defaults"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];

  ASSERT_TRUE(fs::exists(damaged(1)));
  if (wasFile) {
    // Moved, not rewritten: the old bytes must be intact for a later rescue.
    EXPECT_TRUE(readFile(damaged(1)) == original);
  }
  // The new store is a good one: it opens without complaint and kept the write.
  log.clear();
  EXPECT_EQ(openStore()->getInt("fresh"), 1);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(DamageCase{"RandomBytes",
                                 [](const fs::path& d) { writeFile(d / "prefs.sqlite", randomBytes(8192, 1)); },
                                 "not a database"},
                      DamageCase{"TextFile",
                                 [](const fs::path& d) { writeFile(d / "prefs.sqlite", "LEVEL_INDEX=7\n"); },
                                 "not a database"},
                      DamageCase{"ForeignSchema", [](const fs::path& d) { writeForeignDatabase(d / "prefs.sqlite"); },
                                 "foreign database"},
                      DamageCase{"CorruptPages", writeCorruptStore, ""},
                      DamageCase{"UnknownSchemaVersion",
                                 [](const fs::path& d) {
                                   // The temporary store closes at the end of this statement, so
                                   // the raw connection below is the only one when it changes the
                                   // version.
                                   SqlitePrefsStore::open(d)->setInt("k", 1);
                                   sqlite3* db = nullptr;
                                   sqlite3_open((d / "prefs.sqlite").c_str(), &db);
                                   sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
                                   sqlite3_close(db);
                                 },
                                 "schema version 99"},
                      DamageCase{"PathIsADirectory",
                                 [](const fs::path& d) { fs::create_directories(d / "prefs.sqlite" / "x"); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite finds the side files by adding "-wal" and "-shm" to the database's name. Left behind,
// they would be paired with the new, empty store; moved under the same suffixes, they stay with
// the file they belong to.
TEST_F(SqlitePrefsStoreTest, SideFilesMoveWithTheDamagedFile) {
  writeFile(file(), randomBytes(4096, 2));
  writeFile(dir_ / "prefs.sqlite-wal", randomBytes(4096, 3));
  writeFile(dir_ / "prefs.sqlite-shm", randomBytes(4096, 4));
  auto store = openStore();
  EXPECT_TRUE(store->entries().empty());
  // Compared as booleans: a failure would otherwise print kilobytes of binary.
  EXPECT_TRUE(readFile(damaged(1)) == randomBytes(4096, 2));
  EXPECT_TRUE(readFile(dir_ / "prefs.sqlite.damaged-1-wal") == randomBytes(4096, 3));
  EXPECT_TRUE(readFile(dir_ / "prefs.sqlite.damaged-1-shm") == randomBytes(4096, 4));
}

TEST_F(SqlitePrefsStoreTest, SecondDamageDoesNotOverwriteTheFirst) {
  writeFile(file(), "first damage");
  // This open moves the first damage to damaged-1 and starts a good store, which the next line
  // then overwrites.
  openStore()->setInt("k", 1);
  writeFile(file(), "second damage");
  // Started after the first damage was handled, so just the second move is counted.
  LogCapture log;
  auto store = openStore();
  EXPECT_FALSE(store->hasKey("k"));
  EXPECT_EQ(readFile(damaged(1)), "first damage");
  EXPECT_EQ(readFile(damaged(2)), "second damage");
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find(damaged(2).string()), std::string::npos);
}

// A sound file this process may not write (as an ordinary user: root writes whatever the mode)
// is progress, not damage: it is used read-only and never moved aside.
TEST_F(SqlitePrefsStoreTest, AReadOnlyStoreIsKeptAndReadWithOneWarning) {
  openStore()->setInt("LEVEL_INDEX", 12);
  // Done after the store has closed. The mode covers the database file alone; the directory stays
  // writable, so moving the file aside would still be possible and must be refused by choice.
  fs::permissions(file(), fs::perms(0444));
  if (geteuid() == 0) GTEST_SKIP() << "root writes a read-only file; Runner.AReadOnlyStore... runs as an ordinary user";
  const std::string before = readFile(file());
  LogCapture log;
  auto store = openStore();
  auto* sql = dynamic_cast<SqlitePrefsStore*>(store.get());
  ASSERT_NE(sql, nullptr);
  EXPECT_TRUE(sql->readOnly());
  EXPECT_EQ(store->getInt("LEVEL_INDEX"), 12);
  store->setInt("LEVEL_INDEX", 13);
  EXPECT_TRUE(sql->lastWriteFailed());
  EXPECT_EQ(store->getInt("LEVEL_INDEX"), 12);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.lines()[0].text.find("progress will not be saved"), std::string::npos);
  EXPECT_FALSE(fs::exists(damaged(1)));
  EXPECT_TRUE(readFile(file()) == before);
}

// The app makes its data directory; a store given one that is not there makes none of its own.
TEST_F(SqlitePrefsStoreTest, UnusableOrMissingDirectoryFallsBackToMemoryWithAnError) {
  writeFile(dir_ / "plain-file", "x");
  // The first path runs through a plain file and can never be a directory; the second merely lacks
  // its parents, which the store could create but must not.
  for (const fs::path& impossible : {dir_ / "plain-file" / "data", dir_ / "a" / "b"}) {
    SCOPED_TRACE(impossible.string());
    LogCapture log;
    auto store = SqlitePrefsStore::open(impossible);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(store.get()), nullptr);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(impossible.string()), std::string::npos) << errors[0];
    // The app keeps running on it.
    store->setInt("k", 3);
    EXPECT_EQ(store->getInt("k"), 3);

    std::string why;
    // openFile is the strict form: on the same path it returns null and a reason, where open()
    // logs an error and hands back a memory store.
    EXPECT_EQ(SqlitePrefsStore::openFile(impossible, &why), nullptr);
    EXPECT_FALSE(why.empty());
  }
  EXPECT_FALSE(fs::exists(dir_ / "a"));
}

}  // namespace
}  // namespace tw
