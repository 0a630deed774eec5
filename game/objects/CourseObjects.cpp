/*
 * Caches a flat, parent-first list of the course objects worth watching, and rebuilds it only when
 * the course's address, instance id or tree version differs from the last one gathered.
 */
#include "game/objects/CourseObjects.hpp"

#include "game/objects/ColorBox.hpp"
#include "game/objects/DickCollectScript.hpp"
#include "game/objects/GateRider.hpp"
#include "game/objects/LevelCompleteTrigger.hpp"
#include "game/objects/MarbleScript.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"

namespace tw {

void CourseObjects::update(GameObject* course) {
  if (course == course_ &&
      (!course || (course->instanceId() == courseId_ && course->transform()->treeVersion() == treeVersion_)))
    return;
  course_ = course;
  entries_.clear();
  if (!course) return;
  courseId_ = course->instanceId();
  treeVersion_ = course->transform()->treeVersion();
  gather(*course->transform(), false);
}

void CourseObjects::gather(Transform& t, bool destroying) {
  GameObject& go = *t.gameObject();
  // Passed down the tree, so a child of a doomed object counts as destroying even with no request
  // of its own.
  destroying = destroying || go.destroyRequested();
  Entry e{&go, marbleColour(go.name()), zoneColour(go), 0, destroying};
  if (go.CompareTag("LevelComplete")) e.kinds |= kFinishPlatform;
  // Kinds add up as bits: a tagged platform that also carries the finish trigger gets 2 | 4 = 6.
  for (const auto& c : go.components()) {
    if (c->destroyed()) continue;
    if (ComponentCast<ZU_FrisbieDisk>::of(c.get())) e.kinds |= kDisk;
    if (ComponentCast<LevelCompleteTrigger>::of(c.get())) e.kinds |= kFinish;
    if (ComponentCast<GateRider>::of(c.get())) e.kinds |= kRider;
    if (ComponentCast<ColorBox>::of(c.get()) || ComponentCast<DickCollectScript>::of(c.get())) e.kinds |= kPickup;
  }
  // Objects that match nothing are left out, yet their children are still visited.
  if (e.marbleColour || e.zoneColour || e.kinds) entries_.push_back(e);
  for (Transform* c : t.children()) gather(*c, destroying);
}

}  // namespace tw
