// Files written whole or not at all: every step of a write failed in turn, targets that are not
// plain files, copies, and writers racing for one name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/FileWriteFaults.hpp"
#include "engine/files/WholeFile.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Three pieces of writing: a failure in the middle leaves half a temporary behind it.
std::string bigText(char c) { return std::string(150 * 1024, c); }

TEST(WholeFile, AFailureAtEachStepLeavesTheOldFileAndNoTemporaryAndNamesTheStepAndTheReason) {
  test::TempDir dir;
  const fs::path file = dir / "page.png";
  writeFile(file, "old");
  std::vector<FileWriteFaults::Step> steps;
  {
    const FileWriteFaults counting;
    ASSERT_TRUE(writeFileWhole(file, bigText('a')));
    for (const auto& s : counting.steps()) steps.push_back(s.step);
  }
  using S = FileWriteFaults::Step;
  ASSERT_EQ(steps, (std::vector<S>{S::Open, S::Write, S::Write, S::Write, S::Flush, S::Close, S::Rename}));
  const char* named[] = {"create", "write", "write", "write", "flush", "close", "rename"};

  writeFile(file, "old");
  for (int n = 1; n <= static_cast<int>(steps.size()); ++n) {
    SCOPED_TRACE(n);
    const FileWriteFaults faults(n, ENOSPC);
    const FileWriteResult r = writeFileWhole(file, bigText('b'));
    EXPECT_TRUE(faults.fired());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, std::string(named[n - 1]) + ": No space left on device");
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"page.png"});
  }
  // The next write, with nothing failing, goes through.
  ASSERT_TRUE(writeFileWhole(file, bigText('c')));
  EXPECT_TRUE(readFile(file) == bigText('c'));
}

TEST(WholeFile, TargetsThatAreNotPlainFiles) {
  test::TempDir dir;
  // A folder where the file should go: nothing is written and the folder stays.
  fs::create_directories(dir / "taken.jpg" / "inside");
  FileWriteResult r = writeFileWhole(dir / "taken.jpg", "x");
  EXPECT_EQ(r.error, "rename: Is a directory");
  EXPECT_TRUE(fs::is_directory(dir / "taken.jpg" / "inside"));
  // A folder that is not there.
  EXPECT_EQ(writeFileWhole(dir / "none" / "x.png", "x").error, "create: No such file or directory");
  EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"taken.jpg"});

  // Streams are written in place: devices stay devices, and what stdout leads to stays the
  // file the caller opened.
  EXPECT_EQ(writeFileWhole("/dev/full", "x").error, "write: No space left on device");
  EXPECT_TRUE(writeFileWhole("/dev/null", "x"));
  for (const char* dev : {"/dev/full", "/dev/null"}) EXPECT_TRUE(fs::is_character_file(dev)) << dev;
  FILE* out = std::fopen((dir / "stdout.txt").c_str(), "w");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(writeFileWhole("/proc/self/fd/" + std::to_string(fileno(out)), "dump"));
  struct stat opened {
  }, named{};
  fstat(fileno(out), &opened);
  stat((dir / "stdout.txt").c_str(), &named);
  std::fclose(out);
  EXPECT_EQ(opened.st_ino, named.st_ino);
  EXPECT_EQ(readFile(dir / "stdout.txt"), "dump");
  fs::remove(dir / "stdout.txt");

  // A link stays a link; the file it names is replaced.
  writeFile(dir / "real.json", "old");
  fs::create_symlink(dir / "real.json", dir / "link.json");
  ASSERT_TRUE(writeFileWhole(dir / "link.json", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(readFile(dir / "real.json"), "new");
}

TEST(WholeFile, ACopyIsWholeAndASourceThatCannotBeReadIsAReadError) {
  test::TempDir dir;
  writeFile(dir / "photo.jpg", bigText('j'));
  writeFile(dir / "album.jpg", "old");
  ASSERT_TRUE(copyFileWhole(dir / "photo.jpg", dir / "album.jpg"));
  EXPECT_TRUE(readFile(dir / "album.jpg") == bigText('j'));
  const FileWriteResult r = copyFileWhole(dir / "gone.jpg", dir / "album.jpg");
  EXPECT_EQ(r.error, "read " + (dir / "gone.jpg").string() + ": No such file or directory");
  EXPECT_TRUE(readFile(dir / "album.jpg") == bigText('j'));
}

// Two exports in one second write the same name at once: each has a temporary of its own.
TEST(WholeFile, WritersRacingForOneNameLeaveOneOfTheirFilesWhole) {
  test::TempDir dir;
  const fs::path file = dir / "same.jpg";
  auto writer = [&](char c) {
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(writeFileWhole(file, bigText(c)));
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  const std::string end = readFile(file);
  EXPECT_TRUE(end == bigText('a') || end == bigText('b'));
  EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"same.jpg"});
}

}  // namespace
}  // namespace tw
