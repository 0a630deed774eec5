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

// Permission checks mean nothing to root: a test of them runs the app as an ordinary user. Under
// root that is uid 65534, who may be unable to enter the checkout (a home or temporary folder of
// mode 0700), so it runs a copy of the executable and of its assets kept in a folder everyone
// may read, from that folder. `app` and `tool` run it; `own` hands a path to that user. Not
// `available` when the tests run as root without setpriv.
class OrdinaryUser {
 public:
  static constexpr unsigned kNobody = 65534;
  bool available = false;

  OrdinaryUser() {
    if (geteuid() != 0) {
      available = true;
    } else if (runCommand("command -v setpriv").status == 0) {
      // A copy that could not be made fails the runs (no such executable), not skips them.
      const Copy& copy = Copy::once();
      available = true;
      prefix_ = "cd " + copy.dir.str() + " && setpriv --reuid=65534 --regid=65534 --clear-groups ";
      exe_ = copy.dir / "tintwhirl";
      assets_ = "--assets " + (copy.dir / "assets").string() + " ";
    }
  }
  // A run of the app on the assets it can read; `args` come after them, so may name others.
  [[nodiscard]] RunResult app(const std::string& args) const { return tool(assets_ + args); }
  // A subcommand of the executable (prefs, analytics, notifications), `args` as given.
  [[nodiscard]] RunResult tool(const std::string& args) const { return runCommand(prefix_ + exe_ + " " + args); }
  void own(const std::filesystem::path& p) const {
    if (geteuid() == 0) (void)!chown(p.c_str(), kNobody, kNobody);
  }

 private:
  // The executable and its assets in a folder of the system's temporary one, readable by all,
  // made once a test process.
  struct Copy {
    TempDir dir{"tw-ordinary-user-"};

    static const Copy& once() {
      static const Copy copy;
      return copy;
    }
    Copy() {
      namespace fs = std::filesystem;
      std::error_code ec;
      fs::copy_file(TW_EXE, dir / "tintwhirl", ec);
      fs::copy(TW_ASSETS_DIR, dir / "assets", fs::copy_options::recursive, ec);
      // Whatever the umask and the checkout's own modes were.
      const auto everyone = [](const fs::path& p, bool enter) {
        std::error_code e;
        fs::permissions(p, enter ? fs::perms(0755) : fs::perms(0644), e);
      };
      everyone(dir.path(), true);
      everyone(dir / "tintwhirl", true);
      for (const auto& entry : fs::recursive_directory_iterator(dir / "assets", ec))
        everyone(entry.path(), entry.is_directory());
      everyone(dir / "assets", true);
    }
  };

  std::string prefix_;
  std::string exe_ = TW_EXE;
  std::string assets_;
};

// The run's log file in a data directory.
inline std::string logText(const std::filesystem::path& dataDir) { return readFile(dataDir / "log.txt"); }

}  // namespace tw::test
