// Copying templates and starting the app.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppWorld.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/World.hpp"
#include "tests/support/ChildProcess.hpp"

namespace {

using namespace tw;

class Counter : public Component {
 public:
  int value = 0;
  Ref<GameObject> buddy;
  void Update() override { ++value; }
};

void registerCounter() {
  static const bool once = [] {
    ComponentRegistry::instance()
        .add<Counter>("BenchCounter")
        .field("value", &Counter::value)
        .field("buddy", &Counter::buddy);
    return true;
  }();
  (void)once;
}

// A 100-object template (a root with 99 children in two levels), one component on each, each
// pointing at its neighbour so references are remapped too.
void BM_Instantiate100(benchmark::State& state) {
  registerCounter();
  World world;
  GameObject* root = world.CreateTemplate("Root");
  std::vector<GameObject*> all{root};
  for (int i = 0; i < 9; ++i) {
    GameObject* group = world.CreateGameObject("Group", std::make_unique<Transform>(), true);
    group->transform()->SetParent(root->transform(), false);
    all.push_back(group);
    for (int j = 0; j < 10 && all.size() < 100; ++j) {
      GameObject* leaf = world.CreateGameObject("Leaf", std::make_unique<Transform>(), true);
      leaf->transform()->SetParent(group->transform(), false);
      all.push_back(leaf);
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i) all[i]->AddComponent<Counter>()->buddy = all[(i + 1) % all.size()];
  for (auto _ : state) {
    GameObject* copy = Instantiate(root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.DestroyImmediate(copy);
    world.step(0.0f);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(all.size());
}
BENCHMARK(BM_Instantiate100)->Unit(benchmark::kMicrosecond);

// Process start to the end of the first frame of the headless runner on the level scene: the
// app spawned directly (no shell), playing one frame (the runner plays llround(seconds * 60)
// frames) and exiting. Paired in each iteration with `tintwhirl --help`, the floor every start
// pays (the loader, the libraries, the options): time is the level's, `help_ms` the help's, and
// `first_frame_over_help` the ratio of the two over the run. A first run beforehand makes the
// data directory and its stores, as a second start of the app finds them.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto dir = std::filesystem::temp_directory_path() / ("tw-bench-start-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::string> level = {TW_EXE,      "--headless",  "--scene",    "levels",
                                          "--seconds", "0.016666667", "--data-dir", dir.string()};
  const std::vector<std::string> help = {TW_EXE, "--help"};
  if (test::runProcess(level) != 0) state.SkipWithError("the app failed");
  Clock::duration levelTime{}, helpTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (test::runProcess(level) != 0) state.SkipWithError("the app failed");
    const auto t1 = Clock::now();
    if (test::runProcess(help) != 0) state.SkipWithError("--help failed");
    const auto t2 = Clock::now();
    levelTime += t1 - t0;
    helpTime += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["help_ms"] = std::chrono::duration<double, std::milli>(helpTime).count() / n;
  state.counters["first_frame_over_help"] =
      std::chrono::duration<double>(levelTime).count() / std::chrono::duration<double>(helpTime).count();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
