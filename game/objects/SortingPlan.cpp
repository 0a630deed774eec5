#include "game/objects/SortingPlan.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "game/level/SlidingControls.hpp"

namespace tw {

namespace {

constexpr float kLaneHalf = 0.3f;  // marbles this close in x share a lane
constexpr float kCrossing = 1.1f;  // a marble this close to the gate in z is passing it
constexpr float kContact = 1.4f;   // gate half width and marble radius

// The gate positions tried, left to right.
struct GateGrid {
  float at[128] = {};
  int count = 0;
};
const GateGrid& gateGrid() {
  static const GateGrid grid = [] {
    GateGrid g;
    for (float x = SlidingControls::kBandLeft; x <= SlidingControls::kBandRight + 1e-4f && g.count < 128; x += 0.05f)
      g.at[g.count++] = x;
    return g;
  }();
  return grid;
}

// The first position, left to right, where `test` holds, for a test that once true stays true.
template <class Test>
int firstGate(Test test) {
  const GateGrid& grid = gateGrid();
  return static_cast<int>(std::partition_point(grid.at, grid.at + grid.count, [&](float g) { return !test(g); }) -
                          grid.at);
}

}  // namespace

SortingPlan::Gates SortingPlan::gateRun(int from, int to) {
  Gates run;
  for (int w = 0; w < 2; ++w) {
    const int lo = std::clamp(from - 64 * w, 0, 64), hi = std::clamp(to - 64 * w, 0, 64);
    if (lo < hi)
      run.bits[w] = (hi == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << hi) - 1) & ~((std::uint64_t{1} << lo) - 1);
  }
  return run;
}

SortingPlan SortingPlan::read(Transform& course, float gateZ) {
  CourseObjects objects;
  objects.update(course.gameObject());
  return read(objects, gateZ);
}

SortingPlan SortingPlan::read(const CourseObjects& course, float gateZ) {
  SortingPlan plan;
  plan.readFrom(course, gateZ);
  return plan;
}

void SortingPlan::readFrom(const CourseObjects& course, float gateZ) {
  gateZ_ = gateZ;
  marbles_.clear();
  lanes_.clear();
  zones_.clear();
  for (const CourseObjects::Entry& e : course.entries()) {
    if (e.destroying || !e.object->activeInHierarchy()) continue;
    const Transform& t = *e.object->transform();
    if (e.marbleColour) marbles_.push_back({t.position(), e.marbleColour, false});
    if (e.zoneColour) {
      const ZonePlace& z = zonePlace(zones_.size(), *e.object);
      const Vector3 p = z.position, s = z.scale;
      zones_.push_back({p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2, e.zoneColour});
    }
  }
  // Only the marbles whose side of the gate matters stay, in their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < marbles_.size(); ++i) {
    Marble m = marbles_[i];
    const float x = m.position.x;
    auto covers = [&](const Zone& z) { return z.colour == m.colour && x >= z.minX && x <= z.maxX; };
    // A zone along the whole lane holds the marble wherever the gate is.
    if (std::any_of(zones_.begin(), zones_.end(),
                    [&](const Zone& z) { return covers(z) && z.minZ <= 1.0f && z.maxZ >= 11.0f; }))
      continue;
    const bool far =
        std::any_of(zones_.begin(), zones_.end(), [&](const Zone& z) { return covers(z) && z.minZ > gateZ - 0.5f; });
    const bool near =
        std::any_of(zones_.begin(), zones_.end(), [&](const Zone& z) { return covers(z) && z.maxZ < gateZ + 0.5f; });
    if (far == near) continue;  // no zone in its lane, or one each side: the gate decides nothing
    m.farGoal = far;
    marbles_[kept++] = m;
  }
  marbles_.resize(kept);
  for (const Marble& m : marbles_) {
    auto it = std::find_if(lanes_.begin(), lanes_.end(),
                           [&](const Lane& l) { return std::fabs(l.x - m.position.x) < kLaneHalf; });
    if (it == lanes_.end()) {
      lanes_.push_back({m.position.x, true, false});
      it = lanes_.end() - 1;
    }
    const bool onGoalSide = m.farGoal ? m.position.z > gateZ : m.position.z < gateZ;
    it->kept = it->kept && onGoalSide;
    it->crossing = it->crossing || std::fabs(m.position.z - gateZ) < kCrossing;
  }
  for (Lane& l : lanes_) {
    const LaneGates& g = gatesAt(l.x);
    l.shutBy = g.shutBy;
    l.openBy = g.openBy;
  }
}

const SortingPlan::ZonePlace& SortingPlan::zonePlace(std::size_t index, const GameObject& zone) {
  if (index == zonePlaces_.size()) zonePlaces_.emplace_back();
  ZonePlace& kept = zonePlaces_[index];
  const Transform& t = *zone.transform();
  if (kept.object != zone.instanceId() || t.chainStamp() > kept.at)
    kept = {zone.instanceId(), Transform::poseClock(), t.position(), t.lossyScale()};
  return kept;
}

const SortingPlan::LaneGates& SortingPlan::gatesAt(float x) {
  // Marbles mostly run along their lanes: the same x comes back frame after frame.
  for (const LaneGates& g : gatesByX_)
    if (g.x == x) return g;
  if (gatesByX_.size() >= kKeptLanes) gatesByX_.clear();
  // x - g falls as g goes right: each test holds on a run of the positions, found by halving.
  const int shutFrom = firstGate([&](float g) { return x - g < kShut; });
  const int shutTo = firstGate([&](float g) { return !(x - g > -kShut); });
  const int leftOpenTo = firstGate([&](float g) { return !(x - g > kOpen); });
  const int rightOpenFrom = firstGate([&](float g) { return x - g < -kOpen; });
  return gatesByX_.emplace_back(
      LaneGates{x, gateRun(shutFrom, shutTo), gateRun(0, leftOpenTo) | gateRun(rightOpenFrom, gateGrid().count)});
}

std::optional<float> SortingPlan::gateFor(Gates allowed, int openLane, float from, bool now) const {
  if (openLane >= 0) allowed = allowed & lanes_[static_cast<std::size_t>(openLane)].openBy;
  // A lane with a marble at the gate keeps its state this moment: moving into it would strike
  // the marble from the side, moving out of it would let it run on before it was meant to.
  if (now)
    for (const Lane& l : lanes_)
      if (l.crossing) allowed = allowed & (std::fabs(l.x - from) >= kContact ? l.openBy : l.shutBy);
  const GateGrid& grid = gateGrid();
  std::optional<float> best;
  for (int word = 0; word < 2; ++word)
    for (std::uint64_t bits = allowed.bits[word]; bits; bits &= bits - 1) {
      const float g = grid.at[word * 64 + std::countr_zero(bits)];
      if (!best || std::fabs(g - from) < std::fabs(*best - from)) best = g;
    }
  return best;
}

int SortingPlan::firstOfOrder(Gates kept, std::vector<int>& open, int depth) const {
  if (depth > 8) return -1;
  for (std::size_t k = 0; k < open.size(); ++k) {
    const int lane = open[k];
    const Lane& l = lanes_[static_cast<std::size_t>(lane)];
    if (!(kept & l.openBy).any()) continue;
    const Gates next = kept & l.shutBy;
    // Tried in place: the lane leaves the list for the orders after it and comes back.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
    const bool works = open.empty() ? next.any() : firstOfOrder(next, open, depth + 1) >= 0;
    open.insert(open.begin() + static_cast<std::ptrdiff_t>(k), lane);
    if (works) return lane;
  }
  return -1;
}

std::optional<float> SortingPlan::nextGate(float gateX) const {
  Gates kept = gateRun(0, gateGrid().count);  // every position, then those that shut every kept lane
  std::vector<int>& open = openScratch_;
  open.clear();
  for (std::size_t i = 0; i < lanes_.size(); ++i)
    if (lanes_[i].kept)
      kept = kept & lanes_[i].shutBy;
    else
      open.push_back(static_cast<int>(i));
  int first = -1;
  if (!open.empty()) {
    first = firstOfOrder(kept, open, 0);
    if (first < 0) return std::nullopt;
  } else if (!kept.any()) {
    return std::nullopt;
  }
  // Where the step cannot be taken this moment, the gate waits where it is.
  return gateFor(kept, first, gateX, true).value_or(gateX);
}

bool SortingPlan::solvable() const { return marbles_.empty() || nextGate(4.0f).has_value(); }

}  // namespace tw
