#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/RunApp.hpp"
#include "tests/support/TempDir.hpp"

namespace tw::test {

// A small file system for a test's run of the app, which the run fills: a tmpfs mounted in a
// mount namespace of the run's own (unshare), so that nothing outside it sees the mount and the
// mount goes when the run ends, whatever becomes of the test. Not `available` where the system
// does not let this process make one (no unshare, or no user namespaces for an ordinary user).
class FullDisk {
 public:
  FullDisk() {
    prefix_ = geteuid() == 0 ? "unshare --mount --propagation private " : "unshare --map-root-user --mount ";
    const TempDir probe("tw-disk-");
    available = runCommand(prefix_ + "mount -t tmpfs -o size=64k tw-disk " + probe.str()).status == 0;
  }

  // Runs `script` (sh) with $DISK an empty tmpfs of 512 KiB; `fill` in the script takes its last
  // byte. What the script prints is the result's output; what it leaves on the disk goes with it.
  [[nodiscard]] RunResult run(const std::string& script) const {
    const TempDir dir("tw-disk-");
    std::filesystem::create_directories(dir / "disk");
    writeFile(dir / "run.sh",
              "DISK=\"$1\"\nmount -t tmpfs -o size=512k tw-disk \"$DISK\" || exit 97\n"
              "fill() { cat /dev/zero > \"$DISK/.fill\" 2>/dev/null; true; }\n" +
                  script);
    return runCommand(prefix_ + "sh " + (dir / "run.sh").string() + " " + (dir / "disk").string());
  }

  bool available = false;

 private:
  std::string prefix_;
};

}  // namespace tw::test
