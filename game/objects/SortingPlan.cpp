#include "game/objects/SortingPlan.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "game/level/SlidingControls.hpp"

namespace tw {

namespace {

struct Zone {
  float minX, maxX, minZ, maxZ;
  int colour;
};

constexpr float kLaneHalf = 0.3f;  // marbles this close in x share a lane
constexpr float kCrossing = 1.1f;  // a marble this close to the gate in z is passing it
constexpr float kContact = 1.4f;   // gate half width and marble radius

}  // namespace

SortingPlan SortingPlan::read(Transform& course, float gateZ) {
  CourseObjects objects;
  objects.update(course.gameObject());
  return read(objects, gateZ);
}

SortingPlan SortingPlan::read(const CourseObjects& course, float gateZ) {
  SortingPlan plan;
  plan.gateZ_ = gateZ;
  std::vector<Marble> all;
  std::vector<Zone> zones;
  for (const CourseObjects::Entry& e : course.entries()) {
    if (e.destroying || !e.object->activeInHierarchy()) continue;
    const Transform& t = *e.object->transform();
    if (e.marbleColour) all.push_back({t.position(), e.marbleColour, false});
    if (e.zoneColour) {
      const Vector3 p = t.position(), s = t.lossyScale();
      zones.push_back({p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2, e.zoneColour});
    }
  }
  for (Marble m : all) {
    const float x = m.position.x;
    auto covers = [&](const Zone& z) { return z.colour == m.colour && x >= z.minX && x <= z.maxX; };
    // A zone along the whole lane holds the marble wherever the gate is.
    if (std::any_of(zones.begin(), zones.end(),
                    [&](const Zone& z) { return covers(z) && z.minZ <= 1.0f && z.maxZ >= 11.0f; }))
      continue;
    const bool far =
        std::any_of(zones.begin(), zones.end(), [&](const Zone& z) { return covers(z) && z.minZ > gateZ - 0.5f; });
    const bool near =
        std::any_of(zones.begin(), zones.end(), [&](const Zone& z) { return covers(z) && z.maxZ < gateZ + 0.5f; });
    if (far == near) continue;  // no zone in its lane, or one each side: the gate decides nothing
    m.farGoal = far;
    plan.marbles_.push_back(m);
  }
  for (const Marble& m : plan.marbles_) {
    auto it = std::find_if(plan.lanes_.begin(), plan.lanes_.end(),
                           [&](const Lane& l) { return std::fabs(l.x - m.position.x) < kLaneHalf; });
    if (it == plan.lanes_.end()) {
      plan.lanes_.push_back({m.position.x, true, false});
      it = plan.lanes_.end() - 1;
    }
    const bool onGoalSide = m.farGoal ? m.position.z > gateZ : m.position.z < gateZ;
    it->kept = it->kept && onGoalSide;
    it->crossing = it->crossing || std::fabs(m.position.z - gateZ) < kCrossing;
  }
  return plan;
}

std::optional<float> SortingPlan::gateFor(const std::vector<int>& shut, int openLane, float from, bool now) const {
  std::optional<float> best;
  for (float g = SlidingControls::kBandLeft; g <= SlidingControls::kBandRight + 1e-4f; g += 0.05f) {
    bool ok = true;
    for (int i : shut) ok = ok && std::fabs(lanes_[static_cast<std::size_t>(i)].x - g) < kShut;
    if (openLane >= 0) ok = ok && std::fabs(lanes_[static_cast<std::size_t>(openLane)].x - g) > kOpen;
    // A lane with a marble at the gate keeps its state this moment: moving into it would strike
    // the marble from the side, moving out of it would let it run on before it was meant to.
    if (now)
      for (const Lane& l : lanes_)
        if (l.crossing) {
          const bool openNow = std::fabs(l.x - from) >= kContact;
          ok = ok && (openNow ? std::fabs(l.x - g) > kOpen : std::fabs(l.x - g) < kShut);
        }
    if (ok && (!best || std::fabs(g - from) < std::fabs(*best - from))) best = g;
  }
  return best;
}

bool SortingPlan::orderFrom(std::vector<int>& kept, std::vector<int>& open, int depth) const {
  if (open.empty()) return gateFor(kept, -1, gateX_, false).has_value();
  if (depth > 8) return false;
  for (std::size_t k = 0; k < open.size(); ++k) {
    const int lane = open[k];
    if (!gateFor(kept, lane, gateX_, false)) continue;
    std::vector<int> keptNext = kept, openNext = open;
    keptNext.push_back(lane);
    openNext.erase(openNext.begin() + static_cast<std::ptrdiff_t>(k));
    if (orderFrom(keptNext, openNext, depth + 1)) {
      open = {lane};  // the first lane of a working order
      return true;
    }
  }
  return false;
}

std::optional<float> SortingPlan::nextGate(float gateX) const {
  std::vector<int> kept, open;
  for (std::size_t i = 0; i < lanes_.size(); ++i) (lanes_[i].kept ? kept : open).push_back(static_cast<int>(i));
  gateX_ = gateX;
  int first = -1;
  if (!open.empty()) {
    std::vector<int> order = open;
    if (!orderFrom(kept, order, 0)) return std::nullopt;
    first = order.front();
  } else if (!gateFor(kept, -1, gateX, false)) {
    return std::nullopt;
  }
  // Where the step cannot be taken this moment, the gate waits where it is.
  return gateFor(kept, first, gateX, true).value_or(gateX);
}

bool SortingPlan::solvable() const { return marbles_.empty() || nextGate(4.0f).has_value(); }

}  // namespace tw
