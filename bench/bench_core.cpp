#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "engine/core/World.hpp"

namespace {

// Hands out the slots of one block in a shuffled order, so that components sit in memory in
// another order than the world's lists walk them, as in a scene built over time. Without slots a
// component comes from the components' pools, as every other component does.
class ShuffledSlots {
 public:
  static void reset(std::size_t count, std::size_t slotSize, unsigned seed) {
    slotSize_ = (slotSize + 63) / 64 * 64;
    block_.assign(count * slotSize_ + 64, std::byte{});
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::shuffle(order_.begin(), order_.end(), std::mt19937(seed));
    next_ = 0;
  }
  static void* take(std::size_t size) {
    if (next_ >= order_.size() || size > slotSize_) return tw::Component::operator new(size);
    auto base = reinterpret_cast<std::uintptr_t>(block_.data());
    base = (base + 63) / 64 * 64;
    return reinterpret_cast<void*>(base + order_[next_++] * slotSize_);
  }
  static bool owns(const void* p) {
    const auto* b = reinterpret_cast<const std::byte*>(p);
    return !block_.empty() && b >= block_.data() && b < block_.data() + block_.size();
  }

 private:
  static inline std::vector<std::byte> block_;
  static inline std::vector<std::size_t> order_;
  static inline std::size_t slotSize_ = 0;
  static inline std::size_t next_ = 0;
};

// The cheapest useful behaviour: one Update that touches its own state.
class Spinner : public tw::Component {
 public:
  void Update() override { angle_ += 1.0f; }
  [[nodiscard]] float angle() const { return angle_; }

  static void* operator new(std::size_t size) { return ShuffledSlots::take(size); }
  static void operator delete(void* p, std::size_t size) {
    if (!ShuffledSlots::owns(p)) tw::Component::operator delete(p, size);
  }

 private:
  float angle_ = 0.0f;
};

// A frame over N behaviours with an Update (and no FixedUpdate or LateUpdate). The objects are
// made first and given their component in a shuffled order, so walking the components in order
// visits the objects (and their handles' blocks) all over the heap, as in a scene built over time.
// With `scatter` the components themselves also lie shuffled in memory: the worst case, where
// every call waits on a cache miss for the component it calls.
void frameWithUpdates(benchmark::State& state, bool scatter) {
  const auto n = static_cast<std::size_t>(state.range(0));
  ShuffledSlots::reset(scatter ? n : 0, sizeof(Spinner), 7);
  {
    tw::World world;
    std::vector<tw::GameObject*> objects;
    objects.reserve(n);
    for (std::size_t i = 0; i < n; ++i) objects.push_back(world.CreateGameObject("spinner"));
    std::shuffle(objects.begin(), objects.end(), std::mt19937(11));
    Spinner* last = nullptr;
    for (tw::GameObject* go : objects) last = go->AddComponent<Spinner>();
    world.step(1.0f / 60);  // the start pass happens once, outside the measurement
    for (auto _ : state) {
      world.step(1.0f / 60);
      benchmark::DoNotOptimize(last->angle());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
  }
  ShuffledSlots::reset(0, 0, 0);
}
void BM_FrameWithUpdates(benchmark::State& state) { frameWithUpdates(state, false); }
void BM_FrameWithUpdatesScattered(benchmark::State& state) { frameWithUpdates(state, true); }
BENCHMARK(BM_FrameWithUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithUpdatesScattered)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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

// A routine that waits a frame and ends, as a pop-in or a delayed sound does.
tw::Coroutine waitAFrame(int& ended) {
  co_await tw::nextFrame();
  ++ended;
}

// Routines started and ended every frame: each frame starts N routines and ends the N started in
// the frame before, so each frame makes and frees N routine frames.
void BM_StartRoutinesEveryFrame(benchmark::State& state) {
  tw::World world;
  const int n = static_cast<int>(state.range(0));
  Spinner* owner = world.CreateGameObject("owner")->AddComponent<Spinner>();
  int ended = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) owner->StartCoroutine(waitAFrame(ended));
    world.step(1.0f / 60);
  }
  benchmark::DoNotOptimize(ended);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartRoutinesEveryFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
