#include "app/HeadlessRunner.hpp"

#include <cmath>
#include <iostream>

#include "app/AppWorld.hpp"
#include "app/Autopilot.hpp"
#include "app/InputScript.hpp"
#include "app/ScreenshotDriver.hpp"
#include "app/StateDump.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Log.hpp"

namespace tw {

namespace {

class ScriptDriver final : public RunDriver {
 public:
  ScriptDriver(InputScript s, ScreenshotDriver* shots) : script_(std::move(s)), shots_(shots) {}
  bool beforeFrame(World& world, double elapsed) override {
    const bool quit = script_.apply(world, elapsed);
    for (auto& file : script_.takeScreenshots(elapsed))
      if (shots_) shots_->add(elapsed, std::move(file));
    return quit;
  }

 private:
  InputScript script_;
  ScreenshotDriver* shots_;
};

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

std::unique_ptr<RunDriver> makeScriptDriver(InputScript script, ScreenshotDriver* shots) {
  return std::make_unique<ScriptDriver>(std::move(script), shots);
}

void runFrames(World& world, const RunOptions& options, std::vector<std::unique_ptr<RunDriver>>& drivers) {
  // Frame n starts at n/60 s; the run ends once the asked time has passed.
  const std::int64_t frames = options.seconds ? static_cast<std::int64_t>(std::llround(*options.seconds * 60.0))
                                              : std::int64_t{60} * 60 * 60 * 24;
  for (std::int64_t n = 0; n < frames; ++n) {
    const double elapsed = static_cast<double>(n) * kFrame;
    bool quit = false;
    for (auto& d : drivers) quit = d->beforeFrame(world, elapsed) || quit;
    if (quit) break;
    world.step(static_cast<float>(kFrame));
    for (auto& d : drivers) d->afterFrame(world, elapsed + kFrame);
    if (world.application().quitRequested) break;
  }
}

int runHeadless(const RunOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec || !std::filesystem::is_directory(options.dataDir)) {
    std::cerr << "tintwhirl: --data-dir: cannot create '" << options.dataDir.string() << "': " << ec.message() << "\n";
    return 2;
  }
  LogOutput::toStdout(true);
  LogOutput::toFile(options.dataDir / "log.txt");

  std::vector<std::unique_ptr<RunDriver>> drivers;
  auto shots = std::make_unique<ScreenshotDriver>(options.screenshots);
  ScreenshotDriver* shotsRaw = shots.get();
  if (!options.script.empty()) {
    try {
      drivers.push_back(makeScriptDriver(InputScript::load(options.script), shotsRaw));
    } catch (const std::exception& e) {
      std::cerr << "tintwhirl: --script: " << e.what() << "\n";
      return 2;
    }
  }
  const auto scene = sceneFile(options);
  if (!std::filesystem::is_regular_file(scene)) {
    std::cerr << "tintwhirl: --scene: no scene '" << options.scene << "' (looked for " << scene.string() << ")\n";
    return 2;
  }

  auto world = makeAppWorld(options);
  try {
    loadSceneFile(*world, scene);
  } catch (const ContentError& e) {
    Debug::LogError(e.what());
    std::cerr << "tintwhirl: " << e.what() << "\n";
    return 1;
  }
  if (options.autoplay) drivers.push_back(makeLevelAutopilot(options.autoplayLevels));
  // After the script, so that a screenshot event is taken in the frame it is due.
  drivers.push_back(std::move(shots));
  runFrames(*world, options, drivers);
  shotsRaw->reportMissed();
  world->sendApplicationQuit();
  if (!options.dumpState.empty()) {
    try {
      writeStateDump(*world, options.dumpState);
    } catch (const std::exception& e) {
      std::cerr << "tintwhirl: --dump-state: " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace tw
