#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempDir.hpp"

namespace tw::test {

// How a command ended: its exit status (-1 when it did not exit normally) and what it wrote on
// stdout and stderr together, in the order written.
struct RunResult {
  int status = -1;
  std::string output;
};

// Runs a shell command line as given.
inline RunResult runCommand(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Runs the real executable with arguments (shell-quoted by the caller); `prefix` goes before it
// on the command line (environment settings, a wrapper).
inline RunResult runApp(const std::string& args, const std::string& prefix = "") {
  return runCommand(prefix + std::string(TW_EXE) + " " + args);
}

// The same with stdout and stderr kept apart.
struct SplitRunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline SplitRunResult runAppSplit(const std::string& args) {
  TempDir tmp("tw-run-");
  const RunResult r = runCommand(std::string(TW_EXE) + " " + args + " 2>" + (tmp / "err").string());
  return {r.status, r.output, readFile(tmp / "err")};
}

// A value of a data directory's store as the prefs tool prints it; nothing when the key is absent.
inline std::optional<std::string> storeValue(const std::filesystem::path& dataDir, const std::string& key) {
  const RunResult r = runApp("prefs --data-dir " + dataDir.string() + " get " + key);
  if (r.status != 0) return std::nullopt;
  std::string v = r.output;
  if (!v.empty() && v.back() == '\n') v.pop_back();
  return v;
}

// The whole store as `prefs list` prints it: KEY<TAB>TYPE<TAB>VALUE lines, ordered by key.
inline std::string storeListing(const std::filesystem::path& dataDir) {
  return runApp("prefs --data-dir " + dataDir.string() + " list").output;
}

// Permission checks mean nothing to root: a test of them runs the app as an ordinary user.
// `prefix` goes before the executable; `own` hands a path to that user. Not `available` when the
// tests run as root without setpriv.
struct OrdinaryUser {
  bool available = false;
  std::string prefix;
  static constexpr unsigned kNobody = 65534;

  OrdinaryUser() {
    if (geteuid() != 0) {
      available = true;
    } else if (runCommand("command -v setpriv").status == 0) {
      available = true;
      prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
  }
  void own(const std::filesystem::path& p) const {
    if (geteuid() == 0) (void)!chown(p.c_str(), kNobody, kNobody);
  }
};

// The run's log file in a data directory.
inline std::string logText(const std::filesystem::path& dataDir) { return readFile(dataDir / "log.txt"); }

}  // namespace tw::test
