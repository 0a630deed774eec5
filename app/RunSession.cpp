/*
 * Takes one run from its options to its exit status through prepare, start and finish, called in
 * that order. Each step leaves members the next one needs: prepare fills lock_, shots_ and scene_,
 * start builds world_ from them, and finish uses the world and the drivers. An exit status from
 * prepare or start ends the run there, without finish. The order of drivers_ (script, autopilot,
 * screenshots) is the order they are called in.
 */
#include "app/RunSession.hpp"

#include <iostream>

#include "app/AppWorld.hpp"
#include "app/Autopilot.hpp"
#include "app/InputScript.hpp"
#include "app/ScriptDriver.hpp"
#include "app/StateDump.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"

namespace tw {

std::optional<int> RunSession::prepare(const RunOptions& options) {
  if (auto error = options.paths.prepare()) {
    std::cerr << "tintwhirl: " << *error << "\n";
    return 2;
  }
  // Before anything is written there: a second app leaves the first one's files alone.
  lock_ = makeDataDirLock();
  if (lock_)
    if (auto refused = lock_->acquire(options.paths.dataDir)) {
      std::cerr << "tintwhirl: " << *refused << "\n";
      return 2;
    }
  shots_ = std::make_unique<ScreenshotDriver>(options.screenshots);
  // start moves shots_ into drivers_ and leaves it null. The driver object itself stays where it
  // is, so this pointer still reaches it from the script driver and from finish.
  shotsRaw_ = shots_.get();
  if (!options.script.empty()) {
    try {
      drivers_.push_back(
          makeScriptDriver(InputScript::load(options.script, {options.width, options.height}), shotsRaw_));
    } catch (const std::exception& e) {
      std::cerr << "tintwhirl: --script: " << e.what() << "\n";
      return 2;
    }
  }
  scene_ = sceneFile(options);
  std::error_code ec;
  const auto sceneStatus = std::filesystem::status(scene_, ec);
  // A missing file is let through here so that the next check can report it with the scene name
  // that was asked for.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    std::cerr << "tintwhirl: --scene: cannot check '" << scene_.string() << "': " << ec.message() << "\n";
    return 2;
  }
  if (!std::filesystem::is_regular_file(sceneStatus)) {
    std::cerr << "tintwhirl: --scene: no scene '" << options.scene << "' (looked for " << scene_.string() << ")\n";
    return 2;
  }
  // Only a run that goes ahead writes a log.
  const std::filesystem::path& logDir = options.paths.logDir;
  if (auto error = logDir.empty() ? std::nullopt : LogOutput::toFile(logDir / kLogFileName)) {
    std::cerr << "tintwhirl: --data-dir: cannot write in '" << logDir.string() << "': " << *error << "\n";
    return 2;
  }
  LogOutput::toStdout(true);
  if (lock_ && !lock_->warning().empty()) Debug::LogWarning(lock_->warning());
  return std::nullopt;
}

std::optional<int> RunSession::start(const RunOptions& options, const std::function<void(World&)>& beforeLoad) {
  world_ = makeAppWorld(options, SqlitePrefsStore::open(options.paths.dataDir));
  if (beforeLoad) beforeLoad(*world_);
  try {
    loadSceneFile(*world_, scene_);
  } catch (const ContentError& e) {
    Debug::LogError(e.what());
    std::cerr << "tintwhirl: " << e.what() << "\n";
    return 1;
  }
  if (options.autoplay) drivers_.push_back(makeLevelAutopilot(options.autoplayLevels));
  // After the script, so that a screenshot event is taken in the frame it is due.
  drivers_.push_back(std::move(shots_));
  return std::nullopt;
}

int RunSession::finish(const RunOptions& options) {
  // Drivers hear of the end while the world has not yet been told to quit. The dump below comes
  // after the quit, so it includes what quit handlers changed.
  for (auto& d : drivers_) d->runEnded(*world_);
  shotsRaw_->reportMissed();
  world_->sendApplicationQuit();
  // One failed picture makes the status 1, but the dump is still tried.
  int status = shotsRaw_->failed() > 0 ? 1 : 0;
  if (!options.dumpState.empty()) {
    try {
      writeStateDump(*world_, options.dumpState);
    } catch (const std::exception& e) {
      std::cerr << "tintwhirl: --dump-state: " << e.what() << "\n";
      return 1;
    }
  }
  return status;
}

}  // namespace tw
