#include "app/Autopilot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/InputScript.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/objects/MarbleScript.hpp"

namespace tw {

namespace {

constexpr double kRetryAfter = 45.0;
constexpr float kBandLeft = SlidingControls::kBandLeft;
constexpr float kBandRight = SlidingControls::kBandRight;
constexpr float kGateHalfWidth = 1.0f;

struct Marble {
  Vector3 position;
  int colour;
};
struct Zone {
  float minX, maxX, minZ, maxZ;
  int colour;
};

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
    if (!course || !Player::m_IS_GAME_PLAYING) {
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

  static void collect(Transform& t, std::vector<Marble>& marbles, std::vector<Zone>& zones) {
    GameObject& go = *t.gameObject();
    if (go.activeInHierarchy()) {
      if (const int mc = marbleColour(go.name())) marbles.push_back({t.position(), mc});
      const int zc = zoneColour(go);
      if (zc) {
        const Vector3 p = t.position(), s = t.lossyScale();
        zones.push_back({p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2, zc});
      }
    }
    for (Transform* c : t.children()) collect(*c, marbles, zones);
  }

  // Where the gate should go: behind a marble that has passed it toward its own zone, so that
  // the marble stays in that zone; nowhere (no drag) when no marble can be kept that way.
  std::optional<float> chooseTarget(const Vector3& gate, Transform& course) {
    std::vector<Marble> marbles;
    std::vector<Zone> zones;
    collect(course, marbles, zones);
    for (const Marble& m : marbles) {
      const bool right = m.position.x > kBandRight - kGateHalfWidth && m.position.x < kBandRight + kGateHalfWidth;
      const bool left = m.position.x > kBandLeft - kGateHalfWidth && m.position.x < kBandLeft + kGateHalfWidth;
      if (!right && !left) continue;
      const bool zoneBeyond = std::any_of(zones.begin(), zones.end(), [&](const Zone& z) {
        return z.colour == m.colour && m.position.x >= z.minX && m.position.x <= z.maxX && z.minZ > gate.z;
      });
      if (!zoneBeyond || m.position.z < gate.z + 1.5f) continue;
      // A marble sharing the lane would be shut in with it, or hit by the gate.
      const bool shared = std::any_of(marbles.begin(), marbles.end(), [&](const Marble& o) {
        return &o != &m && std::fabs(o.position.x - m.position.x) < 0.8f;
      });
      if (shared) continue;
      // Keep the other side free for marbles that still have to pass.
      return right ? kBandRight : kBandLeft;
    }
    return std::nullopt;
  }

  void steer(World& world, GameObject& course) {
    Player* hub = findHub(world);
    Transform* slider = hub ? hub->m_SlidingControlTransform.get() : nullptr;
    InputModule* input = world.module<InputModule>();
    if (!slider || !input) return;
    const Vector3 gate = slider->position();
    if (!target_) target_ = chooseTarget(gate, *course.transform());
    if (!target_) return;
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
    const float d = std::clamp(error * 12.0f, -24.0f, 24.0f);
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
