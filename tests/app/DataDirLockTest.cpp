// One app per data directory, from the outside: a second app is refused naming the directory and
// the first app's process, the read-back tools work beside it, and the lock goes with the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "app/FlockDataDirLock.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

// An app that runs until it is killed, on its own data directory.
struct RunningApp {
  explicit RunningApp(const std::filesystem::path& dataDir) {
    pid = startProcess({TW_EXE, "--headless", "--scene", "levels", "--autoplay", "--seconds", "1000000", "--data-dir",
                        dataDir.string()},
                       "/dev/null", "/dev/null");
  }
  ~RunningApp() { stop(); }
  RunningApp(const RunningApp&) = delete;
  RunningApp& operator=(const RunningApp&) = delete;
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;
};

// Waits until the app's lock file names it, or a minute has passed.
bool lockNames(const std::filesystem::path& dataDir, pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(dataDir / "tintwhirl.lock") == std::to_string(pid) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(DataDirLock, ASecondAppOnTheSameDirectoryIsRefusedWhileTheToolsWorkBesideTheFirst) {
  TempDir dir;
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  std::filesystem::create_directory_symlink(data, dir / "link");
  RunningApp first(data);
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(lockNames(data, first.pid));

  // The same directory however it is named.
  for (const auto& path : {data, dir / "link", data / "." / ""}) {
    const RunResult r = runApp("--headless --seconds 0.1 --scene levels --data-dir " + path.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output, "tintwhirl: --data-dir: '" + path.string() + "' is in use by another app (pid " +
                            std::to_string(first.pid) + ")\n");
  }
  const std::string tool = " --data-dir " + data.string();
  for (const std::string command : {"prefs list", "prefs set K int 7", "prefs get K", "analytics", "notifications"}) {
    const RunResult r = runApp(command + tool);
    EXPECT_EQ(r.status, 0) << command << ": " << r.output;
  }
  EXPECT_EQ(storeValue(data, "K"), "7");

  // However the first app ends, the directory is free again.
  first.stop();
  const RunResult after = runApp("--headless --seconds 0.1 --scene levels --data-dir " + data.string());
  EXPECT_EQ(after.status, 0) << after.output;
}

TEST(DataDirLock, TheHolderWritesItsPidOverALongerOneLeftBehind) {
  TempDir dir;
  writeFile(dir / FlockDataDirLock::kFileName, "1234567890123\n");
  FlockDataDirLock lock;
  ASSERT_FALSE(lock.acquire(dir.path()));
  EXPECT_EQ(readFile(dir / FlockDataDirLock::kFileName), std::to_string(::getpid()) + "\n");
}

}  // namespace
}  // namespace tw::test
