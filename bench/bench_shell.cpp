// The app shell's promise that no frame waits for the network: frames of the level scene as the
// window runs them, without a connectivity check (baseline) and while checks hang on a probe
// server of our own that accepts connections and never answers. Both run in one program run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppWorld.hpp"
#include "app/RunOptions.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"
#include "game/GameStatics.hpp"
#include "game/level/Player.hpp"
#include "platform/reachability/Reachability.hpp"
#include "tests/platform/reachability/ProbeServer.hpp"

namespace {

using namespace tw;

constexpr float kFrame = 1.0f / 60.0f;

// The level scene in a world made as the window makes it (a check answers when it answers),
// probing `url` with a 30 s time-out.
std::unique_ptr<World> windowWorld(const std::string& url, const std::filesystem::path& dataDir) {
  resetGameStatics();
  RunOptions o;
  o.headless = false;
  o.paths = AppPaths::resolve(dataDir, {}, {});
  o.probeUrl = url;
  o.probeTimeout = 30.0;
  auto world = makeAppWorld(o, SqlitePrefsStore::open(o.paths.dataDir));
  loadSceneFile(*world, o.paths.assetsDir / "scenes" / "levels.json");
  return world;
}

// Checks the world's checker has answered so far.
int answeredChecks = 0;
int answered(World&) { return answeredChecks; }

// range(0): 0 baseline; 1 with checks hanging all the time: every 30 frames a new one while fewer
// than four unanswered requests have reached the server.
void BM_LevelFrameWhileProbeHangs(benchmark::State& state) {
  const bool probing = state.range(0) == 1;
  test::ProbeServer silent(test::ProbeServer::Mode::Silent);
  const auto dir = std::filesystem::temp_directory_path() / ("tw-bench-shell-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  double worstMs = 0.0;
  std::int64_t slowFrames = 0;  // over 5 ms
  {
    auto world = windowWorld(silent.url(), dir);
    for (int i = 0; i < 10; ++i) world->step(kFrame);
    answeredChecks = 0;
    reachabilityOf(*world).setCheckFinishedHandler([] { ++answeredChecks; });
    std::int64_t frame = 0;
    for (auto _ : state) {
      if (probing && silent.requests() - answered(*world) < 4 && frame % 30 == 0) {
        state.PauseTiming();  // starting the worker is the button press, not the frame
        reachabilityOf(*world).startCheck();
        state.ResumeTiming();
      }
      const auto t0 = std::chrono::steady_clock::now();
      world->step(kFrame);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstMs = std::max(worstMs, ms);
      if (ms > 5.0) ++slowFrames;
      ++frame;
    }
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["frames_over_5ms"] = static_cast<double>(slowFrames);
    state.counters["probe_requests"] = silent.requests();
    state.counters["answered"] = answeredChecks;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrameWhileProbeHangs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
