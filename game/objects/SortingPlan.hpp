#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/math/Vector3.hpp"
#include "game/objects/CourseObjects.hpp"

namespace tw {

// What a sorting course asks of the gate, read from the course as it is now. A marble whose zone
// covers its whole lane is sorted whatever the gate does; every other marble has a goal side of
// the gate (the side its zone lies on) and is kept there by the gate standing in its lane. The
// gate is one block, so lanes it must shut at once have to lie within one gate width, and lanes
// must be opened in an order that never releases a marble already kept.
class SortingPlan {
 public:
  struct Marble {
    Vector3 position;
    int colour = 0;
    bool farGoal = false;  // its zone lies beyond the gate (larger z)
  };

  // Reads the active marbles and zones of a course, for a gate at world z `gateZ`.
  static SortingPlan read(const CourseObjects& course, float gateZ);
  static SortingPlan read(Transform& course, float gateZ);
  // The same into this plan, whose lists keep their memory: for a reader that plans every frame.
  void readFrom(const CourseObjects& course, float gateZ);

  // A gate at x shuts a lane when closer than kShut, and clearly leaves it open past kOpen.
  static constexpr float kShut = 1.25f;
  static constexpr float kOpen = 1.55f;

  [[nodiscard]] bool empty() const noexcept { return marbles_.empty(); }
  [[nodiscard]] const std::vector<Marble>& marbles() const noexcept { return marbles_; }

  // Where the gate should stand next, from `gateX`: shutting every kept lane, opening the first
  // lane of an order that can still keep every marble. Nothing when no such order is left.
  [[nodiscard]] std::optional<float> nextGate(float gateX) const;
  // Whether some order of moves can still sort the course.
  [[nodiscard]] bool solvable() const;

 private:
  // A set of gate positions, as bits over the positions the plan tries: kBandLeft to kBandRight
  // by 0.05, left to right. Each lane knows once where the gate shuts it and where it leaves it
  // open, so that trying an order of moves only combines sets.
  struct Gates {
    std::uint64_t bits[2] = {0, 0};
    [[nodiscard]] Gates operator&(const Gates& o) const { return {{bits[0] & o.bits[0], bits[1] & o.bits[1]}}; }
    [[nodiscard]] Gates operator|(const Gates& o) const { return {{bits[0] | o.bits[0], bits[1] | o.bits[1]}}; }
    [[nodiscard]] bool any() const noexcept { return (bits[0] | bits[1]) != 0; }
  };
  struct Zone {
    float minX, maxX, minZ, maxZ;
    int colour;
  };
  struct Lane {
    float x = 0.0f;
    bool kept = true;       // every marble of it is on its goal side
    bool crossing = false;  // a marble of it is at the gate now
    Gates shutBy, openBy;   // where the gate shuts it, and where it clearly leaves it open
  };
  // Where the gate shuts and where it leaves open a lane at x, kept for the last few x seen.
  struct LaneGates {
    float x;
    Gates shutBy, openBy;
  };
  static constexpr std::size_t kKeptLanes = 32;
  const LaneGates& gatesAt(float x);
  // Where a zone is and how large, as of a moment on the transforms' clock: zones hold still
  // while marbles run, and a plan is read every frame.
  struct ZonePlace {
    std::uint64_t object = 0;  // the zone's instance id
    std::uint64_t at = 0;      // Transform::poseClock when read
    Vector3 position, scale;
  };
  // The place of the zone read `index`-th this time, read again only when something moved it.
  const ZonePlace& zonePlace(std::size_t index, const GameObject& zone);
  // Positions `from` to `to` (exclusive).
  static Gates gateRun(int from, int to);
  // The first lane of an order of moves that opens every lane of `open` in turn while a gate
  // position in `kept` still shuts the lanes left kept; -1 when there is none. `open` is as it
  // was on return.
  [[nodiscard]] int firstOfOrder(Gates kept, std::vector<int>& open, int depth) const;
  // The position in `allowed` nearest `from` that also leaves `openLane` open (and, `now`, keeps
  // each lane with a marble at the gate as it is).
  [[nodiscard]] std::optional<float> gateFor(Gates allowed, int openLane, float from, bool now) const;

  std::vector<Marble> marbles_;
  std::vector<Lane> lanes_;
  std::vector<Zone> zones_;
  std::vector<LaneGates> gatesByX_;
  std::vector<ZonePlace> zonePlaces_;     // by the order of the zones in the last read
  mutable std::vector<int> openScratch_;  // nextGate's lanes to open, kept for its memory
  float gateZ_ = 6.0f;
};

}  // namespace tw
