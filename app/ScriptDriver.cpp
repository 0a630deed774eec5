#include "app/ScriptDriver.hpp"

#include "app/InputScript.hpp"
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
  void runEnded(World&) override {
    for (const ScriptEvent& e : script_.remaining())
      if (e.kind == ScriptEvent::Kind::Dump)
        Debug::LogWarning("dump: the run ended before " + std::to_string(e.time) + " s; '" + e.file.string() +
                          "' was not written");
  }

 private:
  InputScript script_;
  std::vector<std::filesystem::path> dumps_;
  ScreenshotDriver* shots_;
};

}  // namespace

std::unique_ptr<RunDriver> makeScriptDriver(InputScript script, ScreenshotDriver* shots) {
  return std::make_unique<ScriptDriver>(std::move(script), shots);
}

}  // namespace tw
