#include "app/Autopilot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/InputScript.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/objects/CourseObjects.hpp"
#include "game/objects/SortingPlan.hpp"
#include "platform/ads/AdMediation.hpp"

namespace tw {

namespace {

constexpr double kRetryAfter = 45.0;
// Pixels a frame the finger moves at most (the gate goes no faster than its top speed anyway).
constexpr float kQuick = 24.0f;
// A coin disk whose underside is no higher than this above the floor has landed.
constexpr float kLanded = 0.05f;
constexpr float kBandLeft = SlidingControls::kBandLeft;
constexpr float kBandRight = SlidingControls::kBandRight;

class LevelAutopilot final : public RunDriver {
 public:
  explicit LevelAutopilot(int levelsToPlay) : levelsToPlay_(levelsToPlay) {}

  bool beforeFrame(World& world, double elapsed) override {
    Player* hub = findHub(world);
    if (!hub) return false;
    const int stored = PrefsModule::of(world).getInt("LEVEL_INDEX", 1);
    if (!lastStored_) lastStored_ = stored;
    if (stored != *lastStored_) {
      Debug::Log(fmt::format("autoplay: level {} completed in {:.1f} s, banked coins {}", *lastStored_,
                             elapsed - levelStart_, PrefsModule::of(world).getInt("COIN_SCORE", 0)));
      lastStored_ = stored;
      ++completed_;
      if (levelsToPlay_ > 0 && completed_ >= levelsToPlay_) return true;
    }
    GameObject* course = currentCourse(*hub);
    if (course != course_) {
      course_ = course;
      levelStart_ = elapsed;
      target_.reset();
      release(world);
    }
    // Nothing to play, or an ad covers the screen: a person waits with the finger lifted (a
    // press on the ad would be a click on it).
    if (!course || !Player::m_IS_GAME_PLAYING || adsOf(world).isShowingAd()) {
      release(world);
      return false;
    }
    if (elapsed - levelStart_ > kRetryAfter) {
      release(world);
      Debug::Log(
          fmt::format("autoplay: level {} not completed after {:.0f} s, retrying", Player::m_LEVEL_INDEX, kRetryAfter));
      clickButtonNamed(world, "RetryButton");
      return false;
    }
    steer(world, *course);
    return false;
  }

 private:
  // The hub lives as long as the scene: look it up again only once it is gone or switched off,
  // not every frame (a search over every behaviour).
  Player* findHub(World& world) {
    Player* hub = hub_.get();
    if (!hub || hub->destroyed() || !hub->gameObject()->activeInHierarchy()) {
      hub = world.FindObjectOfType<Player>();
      hub_ = hub;
    }
    return hub;
  }

  static GameObject* currentCourse(Player& hub) {
    GameObject* holder = hub.m_ALL_OBJECT_SET.get();
    if (!holder) return nullptr;
    for (Transform* c : holder->transform()->children())
      if (!c->gameObject()->destroyRequested()) return c->gameObject();
    return nullptr;
  }

  // Where the gate should go on this kind of course, seen as a person would see it: on a
  // sorting course the plan's next gate position; with a frisbee disk, see frisbeeTarget; with a
  // walker riding the gate, through the colour boxes and fruit ahead of it and on to the finish
  // it walks to. Nowhere (no drag) when the course asks for nothing.
  std::optional<float> chooseTarget(const Transform& gate, GameObject& course) {
    objects_.update(&course);
    plan_.readFrom(objects_, gate.position().z);
    if (!plan_.empty()) return plan_.nextGate(gate.position().x);
    GameObject* platform = nullptr;
    GameObject* finish = nullptr;
    GameObject* rider = nullptr;
    GameObject* frisbee = nullptr;
    std::vector<Vector3> pickups;  // colour boxes and fruit
    for (const CourseObjects::Entry& e : objects_.entries()) {
      GameObject& go = *e.object;
      if (!go.activeInHierarchy()) continue;
      if (e.kinds & CourseObjects::kFinishPlatform) platform = &go;
      if (e.kinds & CourseObjects::kFinish) finish = &go;
      if (e.kinds & CourseObjects::kDisk) frisbee = &go;
      if (e.kinds & CourseObjects::kRider) rider = &go;
      if (e.kinds & CourseObjects::kPickup) pickups.push_back(go.transform()->position());
    }
    if (frisbee && platform) return frisbeeTarget(gate, *frisbee, platform->transform()->position());
    if (rider && finish) {
      // The walker is steered through the next colour box or fruit ahead of it, then to the finish.
      const float z = rider->transform()->position().z;
      const Vector3* next = nullptr;
      for (const Vector3& p : pickups)
        if (p.z > z + 0.5f && (!next || p.z < next->z)) next = &p;
      const float x = next ? next->x : finish->transform()->position().x;
      return std::clamp(x, kBandLeft, kBandRight);
    }
    return std::nullopt;
  }

  // A coin disk lying on the gate is let down first: the gate slides out from under it, away
  // from its platform (towards the platform a beam stops the gate while the disk is still on
  // it), and on to the end of its band. Once the disk has landed on the floor it gets a push
  // over to the platform's side at full speed, so that it clears the trough before the
  // platform; a push while it still falls would knock it off its way.
  static std::optional<float> frisbeeTarget(const Transform& gate, const GameObject& disk, const Vector3& platform) {
    const Collider* body = disk.GetComponent<Collider>();
    if (!body) return std::nullopt;
    const bool platformRight = platform.x > gate.position().x;
    const float halfHeight = gate.lossyScale().y * 0.5f;
    // How far the disk's underside is above the floor the gate slides on.
    const float lift = body->bounds().min().y - (gate.position().y - halfHeight);
    if (lift > halfHeight) return platformRight ? kBandLeft : kBandRight;
    if (lift > kLanded) return std::nullopt;
    return platformRight ? kBandRight : kBandLeft;
  }

  void steer(World& world, GameObject& course) {
    Player* hub = findHub(world);
    Transform* slider = hub ? hub->m_SlidingControlTransform.get() : nullptr;
    InputModule* input = world.module<InputModule>();
    if (!slider || !input) return;
    const Vector3 gate = slider->position();
    target_ = chooseTarget(*slider, course);
    if (!target_) {
      release(world);
      return;
    }
    const float error = *target_ - gate.x;
    if (std::fabs(error) < 0.05f) {
      release(world);
      return;
    }
    if (!dragging_) {
      pointer_ = {static_cast<float>(world.screen().width) * 0.5f, static_cast<float>(world.screen().height) * 0.3f};
      input->pointerDown(pointer_);
      dragging_ = true;
      return;
    }
    // A finger moving d pixels in a frame gives the gate 0.8 d units per second.
    const float d = std::clamp(error * 12.0f, -kQuick, kQuick);
    pointer_.x += (std::fabs(d) < 1.0f ? std::copysign(1.0f, d) : d);
    input->pointerMove(pointer_);
  }

  void release(World& world) {
    if (!dragging_) return;
    if (InputModule* input = world.module<InputModule>()) input->pointerUp(pointer_);
    dragging_ = false;
  }

  int levelsToPlay_;
  int completed_ = 0;
  Ref<Player> hub_;
  std::optional<int> lastStored_;
  GameObject* course_ = nullptr;
  CourseObjects objects_;  // what it sees of the course
  SortingPlan plan_;
  double levelStart_ = 0.0;
  std::optional<float> target_;
  bool dragging_ = false;
  Vector2 pointer_{};
};

}  // namespace

std::unique_ptr<RunDriver> makeLevelAutopilot(int levelsToPlay) {
  return std::make_unique<LevelAutopilot>(levelsToPlay);
}

}  // namespace tw
