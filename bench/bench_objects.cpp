// The course components' cost in a frame of play:
// - a marble figure built by its components (a trunk barrel of 88 marbles and a head ball of 130:
//   218 pieces, child colliders of the figure's kinematic body, the figure turning) with 40
//   marbles rolling into it under a pull toward the figure, bouncing off its pieces; one frame is
//   one fixed step with every component and message (aimed at <= 0.5 ms per step). Reported:
//   the contacts that began per step and the pairs touching.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/level/Player.hpp"
#include "game/objects/Component_Head.hpp"
#include "game/objects/InfiniteRotate.hpp"
#include "game/objects/ZU_ComponentModel.hpp"

namespace {

using namespace tw;

constexpr float kStep = 0.02f;  // one frame of this length is one fixed step

// On a marble: counts the contacts with figure pieces that begin, and pulls the marble back
// toward the figure so it keeps running into it.
class Pull final : public Component, public PhysicsReceiver {
 public:
  Rigidbody* rb = nullptr;
  Vector3 target;
  long long* pieceContacts = nullptr;
  void FixedUpdate() override {
    Vector3 d = target - transform()->position();
    d.y = 0.0f;
    rb->AddForce(d.normalized() * 6.0f);
  }
  void OnCollisionEnter(const Collision& c) override {
    if (c.collider && c.collider->gameObject()->CompareTag("Disk")) ++*pieceContacts;
  }
};

struct FigureCourse {
  World world;
  PhysicsWorld& physics = world.addModule<PhysicsWorld>();
  long long pieceContacts = 0;
  GameObject* trunk = nullptr;
  GameObject* head = nullptr;

  FigureCourse() {
    registerAllComponents();  // copies are made through the component registry
    resetGameStatics();
    Player::m_IS_GAME_PLAYING = true;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {30, 1, 30};

    GameObject* ring = world.CreateTemplate("RingMarble");
    ring->setTag("Disk");
    ring->AddComponent<SphereCollider>()->radius = 0.5f;

    GameObject* fig = world.CreateGameObject("MarbleFigure");
    fig->setTag("Player_Marble");
    auto* frb = fig->AddComponent<Rigidbody>();
    frb->isKinematic = true;
    frb->useGravity = false;
    fig->AddComponent<InfiniteRotate>();

    trunk = world.CreateGameObject("Body");
    trunk->setTag("COMP_Body");
    trunk->transform()->SetParent(fig->transform(), false);
    trunk->transform()->setLocalPosition({0, 0.9f, 0});
    trunk->transform()->setLocalEulerAngles({0, 0, 90});
    trunk->AddComponent<BoxCollider>()->isTrigger = true;
    auto* body = trunk->AddComponent<ZU_ComponentModel>();
    body->m_MainPlayer = fig;
    body->m_MarblePrfab = ring;

    head = world.CreateGameObject("Head");
    head->transform()->SetParent(fig->transform(), false);
    head->transform()->setLocalPosition({0, 2.3f, 0});
    head->transform()->setLocalEulerAngles({0, 0, 90});
    world.CreateGameObject("Face")->transform()->SetParent(head->transform(), false);
    auto* h = head->AddComponent<Component_Head>();
    h->m_MainPlayer = fig;
    h->m_MarblePrfab = ring;

    for (int i = 0; i < 40; ++i) {
      const float a = static_cast<float>(i) * 0.157f;
      const float r = 3.0f + static_cast<float>(i % 4);
      GameObject* m = world.CreateGameObject("Marble_1");
      m->transform()->setPosition({r * std::cos(a), 0.3f + 0.5f * static_cast<float>(i % 3), r * std::sin(a)});
      auto* rb = m->AddComponent<Rigidbody>();
      rb->drag = 0.2f;
      m->AddComponent<SphereCollider>()->radius = 0.3f;
      auto* p = m->AddComponent<Pull>();
      p->rb = rb;
      p->pieceContacts = &pieceContacts;
    }
    // Built: 10 rows and 13 rows pop in, one per frame.
    for (int i = 0; i < 60; ++i) world.step(kStep);
  }

  [[nodiscard]] int pieces() const {
    int n = 0;
    for (GameObject* part : {trunk, head})
      for (Transform* row : part->transform()->children()) n += row->childCount();
    return n;
  }
};

void BM_FigurePiecesAndMarbles(benchmark::State& state) {
  FigureCourse c;
  if (c.pieces() != 218)
    state.SkipWithError(("the figure built " + std::to_string(c.pieces()) + " pieces, not 218").c_str());
  const long long before = c.pieceContacts;
  long long steps = 0;
  int touching = 0;
  for (auto _ : state) {
    c.world.step(kStep);
    ++steps;
    touching += c.physics.stats().touchingPairs;
  }
  state.counters["pieces"] = static_cast<double>(c.pieces());
  state.counters["piece_contacts_per_step"] =
      static_cast<double>(c.pieceContacts - before) / static_cast<double>(std::max(1LL, steps));
  state.counters["piece_contacts"] = static_cast<double>(c.pieceContacts - before);
  state.counters["touching_pairs"] = static_cast<double>(touching) / static_cast<double>(std::max(1LL, steps));
}
BENCHMARK(BM_FigurePiecesAndMarbles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
