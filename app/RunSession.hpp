#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/DataDirLock.hpp"
#include "app/RunDriver.hpp"
#include "app/RunOptions.hpp"
#include "app/ScreenshotDriver.hpp"
#include "engine/core/World.hpp"

namespace tw {

// What every run of the app sets up and ends the same way, with a window or without: the paths
// (prepared here and only here, the data directory then locked for this run, the log and the
// store opened in it), the script, the scene, the autopilot and the screenshots, then quit and
// the dump.
class RunSession {
 public:
  static constexpr const char* kLogFileName = "log.txt";

  // Prepares the paths (the data directory made) and locks the data directory, reads the script
  // and finds the scene, then opens the log in the data directory (and on stdout). A bad value,
  // or a data directory another app is using, gets one line on stderr and the exit status (2);
  // nothing is returned when all is well.
  std::optional<int> prepare(const RunOptions& options);
  // Opens the data directory's store, makes the app world on it and loads the scene (`beforeLoad`
  // may adjust the world first), then puts the autopilot and the screenshots after the script.
  // Bad content: one line, status 1.
  std::optional<int> start(const RunOptions& options, const std::function<void(World&)>& beforeLoad = {});
  // Sends quit, reports screenshots never taken and writes the state dump; the exit status.
  int finish(const RunOptions& options);

  [[nodiscard]] World& world() { return *world_; }
  [[nodiscard]] std::vector<std::unique_ptr<RunDriver>>& drivers() { return drivers_; }

 private:
  std::unique_ptr<DataDirLock> lock_;  // held until the session ends, after the world
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<RunDriver>> drivers_;
  std::unique_ptr<ScreenshotDriver> shots_;
  ScreenshotDriver* shotsRaw_ = nullptr;
  std::filesystem::path scene_;
};

}  // namespace tw
