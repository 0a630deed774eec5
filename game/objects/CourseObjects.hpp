#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace tw {

// The objects of a course that its watchers read every frame (the course hint, the autopilot):
// marbles, sorting zones, coin disks and the landmarks a player steers by, in the course's tree
// order. They are gathered when the course starts and again only when something under it changes
// other than by moving (Transform::treeVersion), so that a frame reads a short list instead of
// walking the course and asking every object for its components.
class CourseObjects {
 public:
  enum Kind : std::uint8_t {
    kDisk = 1,            // a coin disk (ZU_FrisbieDisk)
    kFinishPlatform = 2,  // tagged "LevelComplete"
    kFinish = 4,          // the finish trigger (LevelCompleteTrigger)
    kRider = 8,           // a walker riding the gate (GateRider)
    kPickup = 16,         // a colour box or a fruit
  };
  struct Entry {
    GameObject* object = nullptr;
    int marbleColour = 0;  // marbleColour of its name
    int zoneColour = 0;    // zoneColour of its tag
    std::uint8_t kinds = 0;
    bool destroying = false;  // it, or an object above it in the course, was asked to be destroyed
  };

  // Brings the list up to date with `course` (nullptr: no course). Call it before reading, in
  // every frame that reads: the entries of a course that changed may name freed objects.
  void update(GameObject* course);
  [[nodiscard]] GameObject* course() const noexcept { return course_; }
  [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }

 private:
  void gather(Transform& t, bool destroying);

  GameObject* course_ = nullptr;
  std::uint64_t courseId_ = 0;  // a new course at the old one's address is still another course
  std::uint64_t treeVersion_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace tw
