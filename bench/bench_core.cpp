#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"

namespace {

// The cheapest useful behaviour: one Update that touches its own state.
class Spinner : public tw::Component {
 public:
  void Update() override { angle_ += 1.0f; }
  [[nodiscard]] float angle() const { return angle_; }

 private:
  float angle_ = 0.0f;
};

void BM_FrameWith10kUpdates(benchmark::State& state) {
  tw::World world;
  const int n = static_cast<int>(state.range(0));
  Spinner* last = nullptr;
  for (int i = 0; i < n; ++i) last = world.CreateGameObject("spinner")->AddComponent<Spinner>();
  world.step(1.0f / 60);  // the start pass happens once, outside the measurement
  for (auto _ : state) {
    world.step(1.0f / 60);
    benchmark::DoNotOptimize(last->angle());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWith10kUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Objects made and destroyed in one frame, as a burst of marbles or floating texts would.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
  tw::World world;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      tw::GameObject* go = world.CreateGameObject("burst");
      go->AddComponent<Spinner>();
      world.Destroy(go);
    }
    world.step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
