#include "app/HeadlessRunner.hpp"

#include <cmath>

#include "app/InputScript.hpp"
#include "app/RunSession.hpp"
#include "app/ScreenshotDriver.hpp"
#include "app/StateDump.hpp"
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
    for (auto& file : script_.takeDumps()) dumps_.push_back(std::move(file));
    // A quit ends the run before this frame; the dumps due with it show the state as it stands.
    if (quit) afterFrame(world, elapsed);
    return quit;
  }
  // A dump shows the state the frame left, as a screenshot shows its picture.
  void afterFrame(World& world, double) override {
    for (const auto& file : dumps_) {
      try {
        writeStateDump(world, file);
      } catch (const std::exception&) {
        Debug::LogError("dump: cannot write '" + file.string() + "'");
      }
    }
    dumps_.clear();
  }

 private:
  InputScript script_;
  std::vector<std::filesystem::path> dumps_;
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
  RunSession session;
  if (auto status = session.prepare(options)) return *status;
  LogOutput::toStdout(true);
  LogOutput::toFile(options.dataDir / "log.txt");
  if (auto status = session.start(options)) return *status;
  runFrames(session.world(), options, session.drivers());
  return session.finish(options);
}

}  // namespace tw
