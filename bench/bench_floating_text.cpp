// Floating texts under load: one frame in which 200 texts are shown and every live text takes
// its animation step, with the heap allocations of that frame counted once the pools are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/content/AssetStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/ScriptableTextTypeList.hpp"

// Every allocation of the process goes through these, so a frame's count is exact.
namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

// GCC takes free() inside a replaced operator delete for a mismatch with operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace tw;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTextsPerFrame = 200;
// The callers' list positions, in turn.
constexpr int kPositions[] = {0, 1, 2, 3, 4, 7};

// The shipped list of a 1080x1920 screen, with every style's life cut to one and a half frames:
// each frame then shows 200 texts, steps the 200 shown the frame before and ends the 200 before
// those, so the pools stay at a steady size.
class FloatingTextLoad {
 public:
  FloatingTextLoad() {
    registerAllComponents();
    resetGameStatics();
    auto& assets = world.addModule<AssetStore>(world, TW_ASSETS_DIR);

    GameObject* camObj = world.CreateGameObject("Main Camera");
    camObj->transform()->setPosition({0.0f, 10.0f, -10.0f});
    camObj->transform()->setRotation(Quaternion::Euler(40.0f, 0.0f, 0.0f));
    Camera* cam = camObj->AddComponent<Camera>();
    GameObject* canvas = world.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>()->referenceResolution = {1080.0f, 1920.0f};
    GameObject* go = world.CreateGameObject("FloatingText", std::make_unique<RectTransform>());
    go->transform()->SetParent(canvas->transform(), false);
    manager = go->AddComponent<FloatingText>();
    manager->targetCamera = cam;
    manager->poolSize = 2 * kTextsPerFrame / 6 + 8;
    manager->objectToPool = assets.loadTemplate("templates/floating_text");

    const auto* shipped = assets.load<ScriptableTextTypeList>("text_styles/list_1_tablet");
    auto list = std::make_unique<ScriptableTextTypeList>("bench");
    list->scriptableText = shipped->scriptableText;
    for (ScriptableText& s : list->scriptableText) {
      const float life = 1.5f * kFrame;
      s.animCurveX = AnimationCurve::Linear(0.0f, 0.0f, life, 1.0f);
      s.animCurveY = AnimationCurve::Linear(0.0f, 0.0f, life, 1.0f);
    }
    auto* adopted = static_cast<ScriptableTextTypeList*>(assets.adopt("bench/list", std::move(list)));
    for (int i = 0; i < 4; ++i) manager->m_textTypeListArray.emplace_back(adopted);
    world.step(kFrame);  // Start: the pools are built

    for (int i = 0; i < kTextsPerFrame; ++i)
      messages.push_back(i % 3 == 0 ? "+ Vitamin C" : std::to_string(100 + i * 7));
  }

  void frame() {
    for (int i = 0; i < kTextsPerFrame; ++i) {
      const float x = static_cast<float>(i % 20) - 10.0f;
      const float z = static_cast<float>(i / 20) * 1.5f;
      manager->InitializeScriptableText(kPositions[i % 6], {x, 0.5f, z}, messages[static_cast<std::size_t>(i)]);
    }
    world.step(kFrame);
  }

  [[nodiscard]] std::size_t pooledObjects() const {
    std::size_t n = 0;
    for (const auto& p : manager->objectPool) n += p.gameObject.size();
    return n;
  }

  World world;
  FloatingText* manager = nullptr;
  std::vector<std::string> messages;
};

void BM_FloatingText_Show200AndAnimateOneFrame(benchmark::State& state) {
  LogCapture quiet;
  LogOutput::toStdout(false);
  FloatingTextLoad load;
  for (int i = 0; i < 30; ++i) load.frame();  // warm: pools, routine records, strings at size
  const std::size_t poolsWarm = load.pooledObjects();

  std::size_t frames = 0;
  const std::size_t before = g_allocations.load();
  for (auto _ : state) {
    load.frame();
    ++frames;
  }
  const std::size_t allocations = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs_total"] = static_cast<double>(allocations);
  state.counters["pool_growth"] = static_cast<double>(load.pooledObjects() - poolsWarm);
  state.counters["texts"] = kTextsPerFrame;
  LogOutput::toStdout(true);
}
BENCHMARK(BM_FloatingText_Show200AndAnimateOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
