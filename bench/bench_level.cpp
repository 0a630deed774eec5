// The level game as the app runs it: one frame of the busiest course, and how much faster than
// real time the app plays the level scene under its autopilot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.hpp"
#include "app/RunOptions.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"
#include "engine/render/RenderModule.hpp"
#include "game/GameStatics.hpp"
#include "game/level/Player.hpp"
#include "tests/support/ChildProcess.hpp"

namespace {

using namespace tw;

constexpr float kFrame = 1.0f / 60.0f;
// collapse_figure, the 16th entry of the hub's level list: a marble figure of 218 pieces whose
// parts keep falling apart and popping back in, and eight marbles rolling. Without input it never
// completes, so every timed frame is one of its frames.
constexpr int kBusiestLevel = 16;

// The level scene in a world made as the app makes it, on a fresh data directory, starting at
// `level`. The game's statics are set back first, as a new process would have them.
class LevelScene {
 public:
  explicit LevelScene(int level) {
    resetGameStatics();
    options.headless = true;
    options.paths = AppPaths::resolve(
        std::filesystem::temp_directory_path() / ("tw-bench-level-" + std::to_string(::getpid())), {}, {});
    std::filesystem::remove_all(options.paths.dataDir);
    std::filesystem::create_directories(options.paths.dataDir);
    world = makeAppWorld(options, SqlitePrefsStore::open(options.paths.dataDir));
    PrefsModule::of(*world).setInt("LEVEL_INDEX", level);
    loadSceneFile(*world, options.paths.assetsDir / "scenes" / "levels.json");
  }
  ~LevelScene() {
    world.reset();
    std::filesystem::remove_all(options.paths.dataDir);
  }
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  RunOptions options;
  std::unique_ptr<World> world;
};

// One frame: updates, fixed steps with physics and their callbacks, delayed work; no drawing.
// The course completes by itself after a while; the scene is then built afresh (untimed) so
// every timed frame is a frame of the busiest course.
void BM_BusiestCourseFrame(benchmark::State& state) {
  auto scene = std::make_unique<LevelScene>(kBusiestLevel);
  auto warmUp = [&] {
    for (int i = 0; i < 10; ++i) scene->world->step(kFrame);
  };
  warmUp();
  std::int64_t rebuilds = 0;
  for (auto _ : state) {
    scene->world->step(kFrame);
    if (Player::m_LEVEL_INDEX != kBusiestLevel) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<LevelScene>(kBusiestLevel);
      warmUp();
      ++rebuilds;
      state.ResumeTiming();
    }
  }
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
}
BENCHMARK(BM_BusiestCourseFrame)->Unit(benchmark::kMicrosecond);

// Drawing one frame of the busiest course with its in-game screen at 1080x1920 through the
// software renderer (what a window or a screenshot draws), without the frame's update.
void BM_DrawBusiestCourse(benchmark::State& state) {
  LevelScene scene(kBusiestLevel);
  for (int i = 0; i < 30; ++i) scene.world->step(kFrame);  // marbles on their way, UI laid out
  RenderModule* render = scene.world->module<RenderModule>();
  if (!render) {
    state.SkipWithError("the app world has no render module");
    return;
  }
  for (auto _ : state) render->renderScreen();
  state.counters["width"] = render->screen().width();
}
BENCHMARK(BM_DrawBusiestCourse)->Unit(benchmark::kMillisecond);

// What scripts/run does when there is no display, timed from process start to exit: the app
// spawned directly (no shell) on a fresh data directory, the autopilot playing the level game
// headless for the argument's seconds of game time. game_s_per_wall_s is how many game seconds
// pass per second of wall time, process start and exit included.
void BM_HeadlessRealTimeFactor(benchmark::State& state) {
  const auto kGameSeconds = static_cast<double>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / ("tw-bench-autoplay-" + std::to_string(::getpid()));
  std::int64_t levelsCompleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    state.ResumeTiming();
    if (test::runProcess({TW_EXE, "--headless", "--autoplay", "--scene", "levels", "--data-dir", dir.string(),
                          "--seconds", std::to_string(kGameSeconds)}) != 0)
      state.SkipWithError("the app failed");
    state.PauseTiming();
    levelsCompleted += SqlitePrefsStore::open(dir)->getInt("LEVEL_INDEX", 1) - 1;
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["levels_per_run"] = static_cast<double>(levelsCompleted) /
                                     static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_HeadlessRealTimeFactor)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
