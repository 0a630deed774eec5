#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppPaths.hpp"
#include "app/CliTool.hpp"  // complete: the tools argument has a default
#include "engine/core/Clock.hpp"

namespace tw {

struct Screenshot {
  double time = 0.0;
  std::filesystem::path file;
};

// The screen sizes a run starts with when --resolution is not given.
struct Resolution {
  int width = 0;
  int height = 0;
};
inline constexpr Resolution kHeadlessResolution{1080, 1920};  // a phone's full-HD portrait screen
inline constexpr Resolution kWindowResolution{720, 1280};     // fits a desktop display

// What one run of the app was asked to do, from its command line.
struct RunOptions {
  bool headless = false;
  std::string scene = "home";  // a scene name under assets/scenes, or a file
  AppPaths paths;
  int width = kHeadlessResolution.width;  // the command line sets the window's default without --headless
  int height = kHeadlessResolution.height;
  std::uint32_t seed = 0;
  std::optional<double> seconds;
  std::optional<LocalDateTime> now;
  std::filesystem::path script;
  bool autoplay = false;
  int autoplayLevels = 0;  // with --autoplay: end the run after this many completed levels (0: no limit)
  std::vector<Screenshot> screenshots;
  std::filesystem::path dumpState;
  int drawThreads = 0;  // threads that fill the drawn pictures; 0: one a core

  // The reachability probe: empty URL sends nothing headless and asks the public probe in a window.
  std::string probeUrl;
  double probeTimeout = 10.0;
};

// Parses the command line: a run of the app into `out`, or one of `tools` (as a subcommand of its
// name), which is then put in `chosen`. On bad values or --help, returns the exit status to end
// with (2 for errors, 0 for help) after writing one line to stderr (or the help to stdout).
std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& out,
                                   const std::vector<std::unique_ptr<CliTool>>& tools = {}, CliTool** chosen = nullptr);

}  // namespace tw
