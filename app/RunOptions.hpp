#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"

namespace tw {

struct Screenshot {
  double time = 0.0;
  std::filesystem::path file;
};

// What one run of the app was asked to do, from its command line.
struct RunOptions {
  bool headless = false;
  std::string scene = "levels";  // a scene name under assets/scenes, or a file
  std::filesystem::path dataDir;
  int width = 1080;
  int height = 1920;
  bool resolutionGiven = false;
  std::uint32_t seed = 0;
  std::optional<double> seconds;
  std::optional<LocalDateTime> now;
  std::filesystem::path script;
  bool autoplay = false;
  int autoplayLevels = 0;  // with --autoplay: end the run after this many completed levels (0: no limit)
  std::vector<Screenshot> screenshots;
  std::filesystem::path dumpState;
  std::filesystem::path assetsDir;

  // The reachability probe: empty URL sends nothing headless and asks the public probe in a window.
  std::string probeUrl;
  double probeTimeout = 10.0;

  // The read-back tools: `analytics --data-dir DIR`, `notifications --data-dir DIR`.
  bool analyticsTool = false;
  bool notificationsTool = false;

  // The prefs tool: `prefs --data-dir DIR <command...>`.
  bool prefsTool = false;
  std::vector<std::string> prefsArgs;
};

// The data directory when none is given: $XDG_DATA_HOME/tintwhirl or ~/.local/share/tintwhirl.
std::filesystem::path defaultDataDir();

// Parses the command line. On bad values or --help, returns the exit status to end with (2 for
// errors, 0 for help) after writing one line to stderr (or the help to stdout).
std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& out);

}  // namespace tw
