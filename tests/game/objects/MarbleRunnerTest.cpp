#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Renderer.hpp"
#include "game/GameStatics.hpp"
#include "game/level/Player.hpp"
#include "game/objects/MarbleScript.hpp"
#include "tests/engine/math/Near.hpp"

namespace tw::test {
namespace {

enum class Runner { Straight, Turning };
void PrintTo(Runner r, std::ostream* os) { *os << (r == Runner::Straight ? "straight" : "turning"); }

// Notes every collision that begins, with where its object stood before any other receiver on
// it reacted (it is added ahead of the runner).
class HitProbe : public Component, public PhysicsReceiver {
 public:
  struct Hit {
    std::string other;
    float time;
    Vector3 position;
  };
  std::vector<Hit> hits;
  void OnCollisionEnter(const Collision& c) override {
    hits.push_back({c.gameObject->name(), Time::time(), transform()->position()});
  }
};

struct Marble {
  GameObject* go = nullptr;
  Rigidbody* rb = nullptr;
  MeshRenderer* renderer = nullptr;
  GameObject* figure = nullptr;
  HitProbe* probe = nullptr;

  [[nodiscard]] Vector3 position() const { return go->transform()->position(); }
};

constexpr auto kFreezeXY = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY;
constexpr auto kFreezeYZ = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ;

// A world with physics and the pieces of a course: marbles set up as the shipped marble
// templates are (no gravity, a 0.4 sphere), walls, and sorting zones.
class MarbleRunners : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

  MarbleRunners() { world.addModule<PhysicsWorld>(); }

  void SetUp() override { resetGameStatics(); }
  void TearDown() override {
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  // The scene shows the opposite of what a runner is expected to choose, so its choice shows.
  Marble marble(const std::string& name, const Vector3& pos, Runner kind, bool figureActive = true,
                bool rendererEnabled = false) {
    Marble m;
    m.go = world.CreateGameObject(name);
    m.go->transform()->setPosition(pos);
    m.rb = m.go->AddComponent<Rigidbody>();
    m.rb->useGravity = false;
    m.rb->drag = kind == Runner::Straight ? 8.0f : 1.5f;
    m.rb->constraints = kind == Runner::Straight ? kFreezeXY : RigidbodyConstraints::FreezePositionY;
    m.go->AddComponent<SphereCollider>()->radius = 0.4f;
    m.renderer = m.go->AddComponent<MeshRenderer>();
    m.renderer->setEnabled(rendererEnabled);
    m.figure = world.CreateGameObject("Figure");
    m.figure->transform()->SetParent(m.go->transform(), false);
    m.figure->SetActive(figureActive);
    m.probe = m.go->AddComponent<HitProbe>();
    if (kind == Runner::Straight)
      m.go->AddComponent<MarbleScript>();
    else
      m.go->AddComponent<MarbleScript_Hard>();
    return m;
  }

  GameObject* wall(const std::string& name, const Vector3& center, const Vector3& size) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->setPosition(center);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  // A wall across the lane whose near face is at z = face, for a marble coming from lower z.
  GameObject* wallAcrossZ(float face, const std::string& name = "WallFar") {
    return wall(name, {0.0f, 0.5f, face + 0.25f}, {40.0f, 2.0f, 0.5f});
  }

  GameObject* zone(const std::string& tag, float zFrom, float zTo) {
    GameObject* go = world.CreateGameObject("Zone");
    go->setTag(tag);
    go->transform()->setPosition({0.0f, 0.5f, 0.5f * (zFrom + zTo)});
    auto* c = go->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {4.0f, 4.0f, zTo - zFrom};
    return go;
  }

  void step() { world.step(kStep); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Steps until `done` holds; false after `limit` steps.
  bool stepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      step();
      if (done()) return true;
    }
    return false;
  }
  [[nodiscard]] static std::pair<int, int> live() { return {Player::LIVE_MARBLE_1_COUNT, Player::LIVE_MARBLE_2_COUNT}; }

  LogCapture log;
  World world;
};

// ---- colour counting

struct CountCase {
  const char* marble;
  const char* zoneTag;
  int live1, live2;  // the counters while the marble is inside the zone
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.marble << " in " << c.zoneTag; }

class ColourCounting : public MarbleRunners, public ::testing::WithParamInterface<std::tuple<Runner, CountCase>> {};

// Both runners head along +Z from rest, so each passes through a zone ahead of it.
TEST_P(ColourCounting, AMarbleCountsIntoAZoneOfItsColourOnlyWhileInside) {
  // not a structured binding: clang 14 cannot capture one in the lambda below
  const Runner kind = std::get<0>(GetParam());
  const CountCase& c = std::get<1>(GetParam());
  zone(c.zoneTag, 1.5f, 2.5f);
  Marble m = marble(c.marble, {0.0f, 0.5f, 0.0f}, kind);
  int insideSteps = 0;
  ASSERT_TRUE(stepUntil([&] {
    const float z = m.position().z;
    if (z > 1.2f && z < 2.8f) {
      EXPECT_TRUE(live() == std::make_pair(0, 0) || live() == std::make_pair(c.live1, c.live2));
    }
    if (z > 1.95f && z < 2.05f) {
      ++insideSteps;
      EXPECT_EQ(live(), std::make_pair(c.live1, c.live2)) << "inside at z " << z;
    }
    return z > 3.5f;
  })) << "the marble never passed the zone";
  EXPECT_GT(insideSteps, 0);
  EXPECT_EQ(live(), std::make_pair(0, 0)) << "after leaving";
}

// The name test is a case-sensitive prefix test (further digits still make colour 1), the tag
// test an exact one.
const CountCase kCountCases[] = {
    {"Marble_1", "SORT_COLOR_1", 1, 0}, {"Marble_12", "SORT_COLOR_1", 1, 0}, {"Marble_1_b", "SORT_COLOR_1", 1, 0},
    {"Marble_2", "SORT_COLOR_2", 0, 1}, {"Marble_2", "SORT_COLOR_1", 0, 0},  {"Marble_1", "SORT_COLOR_2", 0, 0},
    {"marble_1", "SORT_COLOR_1", 0, 0}, {"Marble_1", "sort_color_1", 0, 0},  {"Big Marble_1", "SORT_COLOR_1", 0, 0},
    {"Marble_1", "Untagged", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ColourCounting,
                         ::testing::Combine(::testing::Values(Runner::Straight, Runner::Turning),
                                            ::testing::ValuesIn(kCountCases)));

TEST_F(MarbleRunners, ALeaveWithoutItsEnterTakesTheCounterBelowZero) {
  zone("SORT_COLOR_1", 1.5f, 2.5f);
  Marble m = marble("Marble_1", {0.0f, 0.5f, 0.0f}, Runner::Straight);
  ASSERT_TRUE(stepUntil([] { return Player::LIVE_MARBLE_1_COUNT == 1; }));
  Player::LIVE_MARBLE_1_COUNT = 0;  // as the completion watcher resets it while marbles sit in zones
  ASSERT_TRUE(stepUntil([&] { return m.position().z > 3.5f; }));
  EXPECT_EQ(live(), std::make_pair(-1, 0));
}

TEST_F(MarbleRunners, OverlappingZonesOfItsColourCountTwiceUntilItLeavesBoth) {
  zone("SORT_COLOR_2", 1.5f, 3.5f);
  zone("SORT_COLOR_2", 2.5f, 4.5f);
  Marble m = marble("Marble_2", {0.0f, 0.5f, 0.0f}, Runner::Straight);
  std::vector<int> seen{0};
  ASSERT_TRUE(stepUntil([&] {
    if (Player::LIVE_MARBLE_2_COUNT != seen.back()) seen.push_back(Player::LIVE_MARBLE_2_COUNT);
    return m.position().z > 5.5f;
  }));
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(Player::LIVE_MARBLE_1_COUNT, 0);
}

// ---- straight runner

TEST_F(MarbleRunners, StraightRunnerSlidesTwoAndAHalfUnitsPerSecondAlongZByItsPosition) {
  Marble m = marble("Marble_1", {1.0f, 0.5f, 0.0f}, Runner::Straight);
  for (int i = 1; i <= 50; ++i) {
    step();
    ASSERT_TRUE(VecNear(m.position(), {1.0f, 0.5f, 0.05f * static_cast<float>(i)})) << "step " << i;
    ASSERT_EQ(m.rb->velocity(), Vector3::zero()) << "the runner writes the position, not a velocity";
  }
}

TEST_F(MarbleRunners, StraightRunnerShowsAsABallTiltedOnItsSideAndRollsAtOneHundredFiftyDegreesPerSecond) {
  Marble m = marble("Marble_1", {1.0f, 0.5f, 0.0f}, Runner::Straight, /*figureActive=*/true, /*rendererEnabled=*/false);
  steps(10);
  EXPECT_FALSE(m.figure->activeSelf());
  EXPECT_TRUE(m.renderer->enabled());
  // The tilt of the start, then 10 steps of -3 degrees about the marble's own Y axis.
  EXPECT_TRUE(SameRotation(m.go->transform()->localRotation(),
                           Quaternion::Euler(0.0f, 0.0f, 90.0f) * Quaternion::Euler(0.0f, -30.0f, 0.0f), 0.05f));
}

TEST_F(MarbleRunners, StraightRunnerReversesOnAHitAndStepsBackATenth) {
  wallAcrossZ(1.0f);
  Marble m = marble("Marble_1", {0.0f, 0.5f, 0.0f}, Runner::Straight);
  ASSERT_TRUE(stepUntil([&] { return !m.probe->hits.empty(); }, 100));
  const float atHit = m.probe->hits[0].position.z;
  EXPECT_NEAR(m.position().z, atHit - 0.1f, 1e-5f) << "shifted against its old direction";
  EXPECT_NEAR(m.position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(m.position().y, 0.5f, 1e-5f);
  const float before = m.position().z;
  steps(20);
  EXPECT_LT(m.position().z, before - 0.9f) << "travelling back along -Z";
  const Quaternion q0 = m.go->transform()->rotation();
  step();
  // The spin turns round with the travel: +3 degrees a step about the marble's own Y axis now.
  EXPECT_TRUE(SameRotation(m.go->transform()->rotation(), q0 * Quaternion::Euler(0.0f, 3.0f, 0.0f), 0.05f));
  EXPECT_EQ(m.probe->hits.size(), 1u);
}

TEST_F(MarbleRunners, StraightRunnerReversesOnEveryHitBetweenTwoWalls) {
  wallAcrossZ(3.0f, "WallFar");
  wall("WallNear", {0.0f, 0.5f, -1.25f}, {40.0f, 2.0f, 0.5f});  // near face at z = -1
  Marble m = marble("Marble_1", {0.0f, 0.5f, 1.0f}, Runner::Straight);
  for (int i = 0; i < 500; ++i) {  // 10 s
    step();
    ASSERT_GE(m.position().z, -1.0f + 0.3f) << "step " << i;
    ASSERT_LE(m.position().z, 3.0f - 0.3f) << "step " << i;
  }
  // 25 units of travel over a 3.2-unit lane: about eight turns, alternating between the walls.
  ASSERT_GE(m.probe->hits.size(), 7u);
  for (std::size_t i = 0; i < m.probe->hits.size(); ++i)
    EXPECT_EQ(m.probe->hits[i].other, i % 2 == 0 ? "WallFar" : "WallNear") << "hit " << i;
}

TEST_F(MarbleRunners, TwoStraightRunnersMeetingHeadOnBothTurnBack) {
  wallAcrossZ(4.0f);
  Marble a = marble("Marble_1", {0.0f, 0.5f, 0.0f}, Runner::Straight);
  Marble b = marble("Marble_2", {0.0f, 0.5f, 2.5f}, Runner::Straight);
  // b turns at the wall first and comes back towards a.
  ASSERT_TRUE(stepUntil([&] { return !a.probe->hits.empty(); }, 200));
  ASSERT_EQ(a.probe->hits.size(), 1u);
  EXPECT_EQ(a.probe->hits[0].other, "Marble_2");
  ASSERT_EQ(b.probe->hits.size(), 2u);
  EXPECT_EQ(b.probe->hits[0].other, "WallFar");
  EXPECT_EQ(b.probe->hits[1].other, "Marble_1");
  const float za = a.position().z, zb = b.position().z;
  steps(10);
  EXPECT_LT(a.position().z, za - 0.4f) << "a turned back to -Z";
  EXPECT_GT(b.position().z, zb + 0.4f) << "b turned back to +Z";
}

// ---- turning runner

// A stretch of a turning runner's path under one set of constraints: the runner sets them on
// every step it is not halted, so each change marks a new direction taking effect.
struct Leg {
  std::string heading;  // the free axis and the sign of the travel along it, "+Z"
  float from;           // time of its first step
};

std::string headingOf(RigidbodyConstraints c, const Vector3& travel) {
  if (c == kFreezeXY) return travel.z > 0 ? "+Z" : "-Z";
  if (c == kFreezeYZ) return travel.x > 0 ? "+X" : "-X";
  return "constraints " + std::to_string(static_cast<int>(c));
}

// Steps `n` times and cuts the path into legs, checking on every step that no frozen axis moves.
std::vector<Leg> legs(World& world, const Marble& m, int n) {
  std::vector<Leg> out;
  RigidbodyConstraints current{};
  Vector3 legStart;
  auto close = [&](const Vector3& end) {
    if (!out.empty()) out.back().heading = headingOf(current, end - legStart);
  };
  for (int i = 0; i < n; ++i) {
    const Vector3 before = m.position();
    world.step(0.02f);
    const Vector3 after = m.position();
    const RigidbodyConstraints c = m.rb->constraints;
    if (out.empty() || c != current) {
      close(before);
      out.push_back({"", Time::time()});
      current = c;
      legStart = before;
    }
    if (c == kFreezeXY) {
      EXPECT_FLOAT_EQ(after.x, before.x) << "x frozen at " << Time::time();
    }
    if (c == kFreezeYZ) {
      EXPECT_FLOAT_EQ(after.z, before.z) << "z frozen at " << Time::time();
    }
    EXPECT_FLOAT_EQ(after.y, before.y);
  }
  close(m.position());
  return out;
}

std::vector<std::string> headings(const std::vector<Leg>& ls) {
  std::vector<std::string> out;
  for (const Leg& l : ls) out.push_back(l.heading);
  return out;
}

// A delayed call runs in the first frame at or after its time, and the runner acts on it in the
// next physics step.
constexpr float kActLimit = 2 * 0.02f + 1e-4f;

TEST_F(MarbleRunners, TurningRunnerGoesForwardLeftBackRightAdvancingOnHitsAndHalfASecondAfterASidestep) {
  wallAcrossZ(4.0f);
  wall("WallNear", {0.0f, 0.5f, -1.25f}, {40.0f, 2.0f, 0.5f});
  Marble m = marble("Marble_1", {4.0f, 0.5f, 0.0f}, Runner::Turning);
  const std::vector<Leg> path = legs(world, m, 400);
  const std::vector<std::string> got = headings(path);
  ASSERT_GE(got.size(), 6u) << ::testing::PrintToString(got);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6),
            (std::vector<std::string>{"+Z", "-X", "-Z", "+X", "+Z", "-X"}));
  ASSERT_GE(m.probe->hits.size(), 3u);
  const auto& hits = m.probe->hits;
  EXPECT_EQ(hits[0].other, "WallFar");
  EXPECT_EQ(hits[1].other, "WallNear");
  EXPECT_EQ(hits[2].other, "WallFar");
  // A hit halts the runner for 0.05 s before the new direction takes effect; a sidestep ends
  // half a second after the hit that began it.
  for (const auto& [leg, hit, delay] : {std::tuple{1, 0, 0.05f}, {2, 0, 0.5f}, {3, 1, 0.05f}, {4, 1, 0.5f}}) {
    SCOPED_TRACE("leg " + std::to_string(leg));
    const float after = path[static_cast<std::size_t>(leg)].from - hits[static_cast<std::size_t>(hit)].time;
    EXPECT_GT(after, delay);
    EXPECT_LE(after, delay + kActLimit);
  }
  EXPECT_EQ(log.count("m_Direction 1"), 2);
  EXPECT_EQ(log.count("m_Direction 3"), 1);
  EXPECT_EQ(log.count("m_Direction 2"), 0) << "the turn after a sidestep writes no line";
  EXPECT_EQ(log.count("m_Direction 0"), 0);
}

TEST_F(MarbleRunners, AHitDuringTheSidestepAdvancesAtOnceAndTheEarlierTurnStillFires) {
  wallAcrossZ(1.0f);
  wall("WallLeft", {3.25f - 0.2f, 0.5f, 0.0f}, {0.5f, 2.0f, 40.0f});  // right face at x = 3.4
  Marble m = marble("Marble_1", {4.0f, 0.5f, 0.0f}, Runner::Turning);
  const std::vector<Leg> path = legs(world, m, 120);
  ASSERT_EQ(headings(path), (std::vector<std::string>{"+Z", "-X", "-Z", "+X"}));
  ASSERT_EQ(m.probe->hits.size(), 2u);
  const float first = m.probe->hits[0].time, second = m.probe->hits[1].time;
  EXPECT_EQ(m.probe->hits[1].other, "WallLeft");
  EXPECT_LT(second - first, 0.45f) << "the second hit came during the sidestep";
  // 1 -> 2 by the hit, after its halt; then the first hit's turn: 2 -> 3.
  EXPECT_LE(path[2].from - second, 0.05f + kActLimit);
  EXPECT_GT(path[3].from - first, 0.5f);
  EXPECT_LE(path[3].from - first, 0.5f + kActLimit);
  EXPECT_EQ(log.count("m_Direction 1"), 1);
  EXPECT_EQ(log.count("m_Direction 2"), 1);
}

TEST_F(MarbleRunners, OneTurningRunnersHitHaltsEveryTurningRunnerUntilFiveHundredthsOfASecondLater) {
  wallAcrossZ(1.0f);
  Marble a = marble("Marble_1", {0.0f, 0.5f, 0.0f}, Runner::Turning);
  Marble b = marble("Marble_2", {10.0f, 0.5f, -5.0f}, Runner::Turning);  // far from every wall
  Marble s = marble("Marble_1_s", {-10.0f, 0.5f, -5.0f}, Runner::Straight);
  ASSERT_TRUE(stepUntil([&] { return !a.probe->hits.empty(); }, 200));
  const float hit = a.probe->hits[0].time;
  EXPECT_TRUE(b.probe->hits.empty());
  ASSERT_GT(b.rb->velocity().z, 0.0f) << "b moved in the step of a's hit";
  EXPECT_EQ(a.rb->velocity(), Vector3::zero());
  int halted = 0;
  while (Time::time() < hit + 0.05f) {
    const Vector3 pb = b.position();
    const float zs = s.position().z;
    step();
    ++halted;
    EXPECT_EQ(b.rb->velocity(), Vector3::zero()) << "at " << Time::time();
    EXPECT_EQ(a.rb->velocity(), Vector3::zero()) << "at " << Time::time();
    EXPECT_EQ(b.position(), pb) << "at " << Time::time();
    EXPECT_GT(s.position().z, zs) << "the straight runner does not halt";
  }
  EXPECT_GE(halted, 2);
  steps(3);
  EXPECT_GT(b.rb->velocity().z, 0.0f) << "b goes on forward";
  EXPECT_LT(a.rb->velocity().x, 0.0f) << "a sidesteps";
}

struct LookCase {
  int level;
  bool figure;    // child 0 active after start
  bool renderer;  // the marble's own renderer enabled after start
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << "level " << c.level; }

class TurningRunnerLook : public MarbleRunners, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TurningRunnerLook, EvenLevelsShowTheFigureOddLevelsTheBall) {
  const LookCase c = GetParam();
  Player::m_LEVEL_INDEX = c.level;
  Marble m = marble("Marble_1", {0.0f, 0.5f, 0.0f}, Runner::Turning, /*figureActive=*/!c.figure,
                    /*rendererEnabled=*/false);
  step();
  EXPECT_EQ(m.figure->activeSelf(), c.figure);
  EXPECT_EQ(m.renderer->enabled(), c.renderer) << "an even level leaves the renderer as the scene set it";
}

INSTANTIATE_TEST_SUITE_P(Levels, TurningRunnerLook,
                         ::testing::Values(LookCase{1, false, true}, LookCase{2, true, false}, LookCase{7, false, true},
                                           LookCase{12, true, false}));

}  // namespace
}  // namespace tw::test
