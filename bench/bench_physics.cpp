// The physics step's cost in the app's two heavy scenes, messages included:
// - marbles rolling in a walled box with two trigger zones, each marble counting its enters:
//   10 to 2,000 of them, the box and the zones growing with their number so that every marble
//   has as many neighbours (500 aimed at <= 2 ms per fixed step);
// - two figures of 218 small pieces in all, turning every step, the pieces either static
//   colliders under the moving figure or child colliders of a kinematic body
//   (aimed at <= 0.3 ms per fixed step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CylinderCollider.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace {

using namespace tw;

constexpr float kStep = 0.02f;  // one frame of this length is one fixed step

class EnterCounter final : public Component, public PhysicsReceiver {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

// A push that turns slowly, as a tilting tray would give: the marbles never settle.
class Roller final : public Component {
 public:
  Rigidbody* rb = nullptr;
  float phase = 0.0f;
  void FixedUpdate() override {
    const float t = Time::time() * 0.7f + phase;
    rb->AddForce({4.0f * std::cos(t), 0.0f, 4.0f * std::sin(t)});
  }
};

GameObject* staticBox(World& w, const Vector3& pos, const Vector3& size, bool trigger = false) {
  GameObject* go = w.CreateGameObject("box");
  go->transform()->setPosition(pos);
  auto* c = go->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return go;
}

// n marbles in a box of 20 x 20 for 500, its floor growing with n; they start in layers of rows
// 0.7 apart, every other row left free.
struct MarbleBox {
  World world;
  PhysicsWorld& physics = world.addModule<PhysicsWorld>();
  std::vector<EnterCounter*> counters;

  explicit MarbleBox(int n) {
    const float k = std::sqrt(static_cast<float>(n) / 500.0f), half = 10.0f * k;
    staticBox(world, {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    staticBox(world, {-half - 0.5f, 1, 0}, {1, 3, 2 * half + 2});
    staticBox(world, {half + 0.5f, 1, 0}, {1, 3, 2 * half + 2});
    staticBox(world, {0, 1, -half - 0.5f}, {2 * half + 2, 3, 1});
    staticBox(world, {0, 1, half + 0.5f}, {2 * half + 2, 3, 1});
    staticBox(world, {-half / 2, 1, -half / 2}, {0.8f * half, 2, 0.8f * half}, true)->setTag("SORT_COLOR_1");
    staticBox(world, {half / 2, 1, half / 2}, {0.8f * half, 2, 0.8f * half}, true)->setTag("SORT_COLOR_2");
    const int perRow = std::max(1, static_cast<int>(std::lround(25.0f * k)));
    const int rows = std::max(1, static_cast<int>(std::lround(10.0f * k)));
    const float start = std::max(-8.5f * k, 0.3f - half);
    for (int i = 0; i < n; ++i) {
      GameObject* m = world.CreateGameObject(i % 2 ? "Marble_1" : "Marble_2");
      m->transform()->setPosition({start + 0.7f * static_cast<float>(i % perRow),
                                   0.26f + 0.6f * static_cast<float>(i / (perRow * rows)),
                                   start + 1.4f * static_cast<float>((i / perRow) % rows)});
      m->AddComponent<SphereCollider>()->radius = 0.25f;
      auto* rb = m->AddComponent<Rigidbody>();
      rb->drag = 0.1f;
      auto* roller = m->AddComponent<Roller>();
      roller->rb = rb;
      roller->phase = 0.37f * static_cast<float>(i);
      counters.push_back(m->AddComponent<EnterCounter>());
    }
    for (int s = 0; s < 150; ++s) world.step(kStep);  // let them spread and roll
  }
  [[nodiscard]] int enters() const {
    int n = 0;
    for (const EnterCounter* c : counters) n += c->enters;
    return n;
  }
};

void BM_PhysicsStepMarbles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MarbleBox box(n);
  const int before = box.enters();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) box.world.step(kStep);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto s = box.physics.stats();
  state.counters["awake"] = s.awakeBodies;
  state.counters["pairs"] = s.touchingPairs;
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(box.enters() - before) / static_cast<double>(state.iterations()));
  // Time a marble a step: flat while the cost is linear in the marbles.
  state.counters["us/marble"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_PhysicsStepMarbles)->Arg(10)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Turns its object about Y every step, by a kinematic move when it has a body, else by its transform.
class Turner final : public Component {
 public:
  Rigidbody* rb = nullptr;
  void FixedUpdate() override {
    const Quaternion q = Quaternion::Euler(0, 90.0f * Time::time(), 0);
    const Vector3 p = transform()->position() + Vector3{0, 0, 0.5f * kStep};
    if (rb) {
      rb->MoveRotation(q);
      rb->MovePosition(p);
    } else {
      transform()->setPositionAndRotation(p, q);
    }
  }
};

// A figure of 109 pieces: a barrel of 88 flattened marbles in 10 rings under a trunk part, and
// four limbs of alternating boxes and disks.
GameObject* figure(World& w, const Vector3& at, bool kinematic) {
  GameObject* root = w.CreateGameObject("figure");
  root->transform()->setPosition(at);
  GameObject* trunk = w.CreateGameObject("COMP_Body");
  trunk->transform()->SetParent(root->transform(), false);
  trunk->transform()->setLocalPosition({0, 2, 0});
  const int ring[10] = {10, 10, 10, 10, 10, 9, 9, 8, 8, 4};
  for (int r = 0; r < 10; ++r) {
    GameObject* row = w.CreateGameObject(std::to_string(r));
    row->transform()->SetParent(trunk->transform(), false);
    row->transform()->setLocalPosition({0.75f * std::cos((r + 3) * 0.2094395f), 0, 0});
    row->transform()->setLocalRotation(Quaternion::Euler(10.0f * static_cast<float>(r), 0, 0));
    const float radius = 0.8f * std::sin((r + 3) * 0.2094395f);
    for (int j = 0; j < ring[r]; ++j) {
      const float phi = 6.2831853f * static_cast<float>(j) / static_cast<float>(ring[r]);
      GameObject* m = w.CreateGameObject("marble");
      m->transform()->SetParent(row->transform(), false);
      m->transform()->setLocalPosition({0, radius * std::cos(phi), radius * std::sin(phi)});
      m->transform()->setLocalScale({0.4f, 0.4f, 0.2f});
      m->AddComponent<SphereCollider>()->radius = 0.25f;
    }
  }
  for (int limb = 0; limb < 4; ++limb) {
    GameObject* part = w.CreateGameObject("limb");
    part->transform()->SetParent(root->transform(), false);
    part->transform()->setLocalPosition({limb < 2 ? -0.5f : 0.5f, limb % 2 ? 1.0f : 3.0f, 0});
    for (int k = 0; k < 5 + (limb < 1 ? 1 : 0); ++k) {
      GameObject* piece = w.CreateGameObject("piece");
      piece->transform()->SetParent(part->transform(), false);
      piece->transform()->setLocalPosition({0, -0.8f + 0.138f * static_cast<float>(k), 0});
      if (k % 2) {
        piece->transform()->setLocalRotation(Quaternion::Euler(0, 30, 0));
        piece->AddComponent<BoxCollider>()->size = {0.3f, 0.12f, 0.3f};
      } else {
        auto* c = piece->AddComponent<CylinderCollider>();
        c->radius = 0.15f;
        c->height = 0.12f;
      }
    }
  }
  auto* turner = root->AddComponent<Turner>();
  if (kinematic) {
    turner->rb = root->AddComponent<Rigidbody>();
    turner->rb->isKinematic = true;
  }
  return root;
}

void BM_PhysicsStepFigures(benchmark::State& state) {
  const bool kinematic = state.range(0) != 0;
  World world;
  auto& physics = world.addModule<PhysicsWorld>();
  staticBox(world, {0, -0.5f, 0}, {40, 1, 40});
  figure(world, {-3, 0, 0}, kinematic);
  figure(world, {3, 0, 0}, kinematic);
  for (int s = 0; s < 10; ++s) world.step(kStep);
  for (auto _ : state) world.step(kStep);
  state.counters["colliders"] = physics.stats().colliders;
  state.SetLabel(kinematic ? "pieces on kinematic bodies" : "static pieces under moving figures");
}
BENCHMARK(BM_PhysicsStepFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
