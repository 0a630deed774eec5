// A spawn and recycle pair on a pool where every object but the last is in use (bullets in
// flight), at three pool sizes; the pool's ordered free set beside the plain list scans that a
// pool without one does, on the same objects, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/AllComponents.hpp"
#include "game/kits/PrefabManager.hpp"

namespace {

using tw::GameObject;
using tw::PrefabManager;
using tw::PrefabType;

// A manager with one Bullet pool of n objects, n - 1 of them handed out.
struct Fixture {
  explicit Fixture(int n) {
    tw::registerAllComponents();
    PrefabManager::resetStatics();
    GameObject* host = world.CreateGameObject("Pools");
    host->SetActive(false);
    manager = host->AddComponent<PrefabManager>();
    manager->startupPoolMode = tw::StartupPoolMode::CallManually;
    manager->prefabsData.push_back({PrefabType::Bullet, world.CreateTemplate("Shot"), n, true});
    host->SetActive(true);
    manager->CreateStartupPool();
    list = manager->pool(PrefabType::Bullet)->pooledObjects();
    for (int i = 0; i + 1 < n; ++i) manager->Spawn(PrefabType::Bullet, tw::Vector3{0, 0, 1});
    holder = manager->pool(PrefabType::Bullet)->poolParent.get();
  }
  ~Fixture() { PrefabManager::resetStatics(); }

  tw::World world;
  PrefabManager* manager = nullptr;
  std::vector<GameObject*> list;  // the pool's objects in list order, for the plain scans
  tw::Transform* holder = nullptr;
};

void BM_PoolSpawnRecycle(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const tw::Vector3 at{1, 2, 3};
  for (auto _ : state) {
    GameObject* go = f.manager->Spawn(PrefabType::Bullet, at);
    benchmark::DoNotOptimize(go);
    f.manager->Recycle(go);
  }
  state.SetItemsProcessed(state.iterations());
}

// What a pool without a free set does: up to three scans of the list for a spawn (any inactive
// object, any inactive one with the copy name, the first inactive one) and one for the recycle
// (which pool holds the object), around the same hand-out and parking.
void BM_ScanSpawnRecycle(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  const tw::Vector3 at{1, 2, 3};
  const std::string copyName = "Shot(Clone)";
  for (auto _ : state) {
    const auto& l = f.list;
    bool anyFree = false, anyCopy = false;
    for (GameObject* o : l)
      if (!o->activeInHierarchy()) {
        anyFree = true;
        break;
      }
    for (GameObject* o : l)
      if (!o->activeInHierarchy() && o->name() == copyName) {
        anyCopy = true;
        break;
      }
    GameObject* go = nullptr;
    if (anyFree && anyCopy)
      for (GameObject* o : l)
        if (!o->activeInHierarchy()) {
          go = o;
          break;
        }
    tw::Transform* t = go->transform();
    t->setLocalPosition(at);
    t->setLocalRotation(tw::Quaternion::identity());
    go->SetActive(true);
    t->SetParent(nullptr, true);
    benchmark::DoNotOptimize(go);
    bool owned = false;
    for (GameObject* o : l)
      if (o == go) {
        owned = true;
        break;
      }
    if (owned) {
      t->SetParent(f.holder, false);
      go->SetActive(false);
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// Each size once with the free set and once with the scans, side by side.
const bool registered = [] {
  for (int n : {100, 1000, 10000}) {
    benchmark::RegisterBenchmark("BM_PoolSpawnRecycle", BM_PoolSpawnRecycle)->Arg(n);
    benchmark::RegisterBenchmark("BM_ScanSpawnRecycle", BM_ScanSpawnRecycle)->Arg(n);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
