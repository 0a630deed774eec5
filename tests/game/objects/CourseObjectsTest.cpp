// What the course's watchers read of it: the marbles, zones, disks and landmarks under a course,
// kept up to date as objects are added, renamed, retagged and destroyed while it runs.
#include <string>
#include <vector>

#include "game/objects/CourseObjects.hpp"
#include "game/objects/GateRider.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class CourseObjectsTest : public CourseFixture {
 protected:
  GameObject* course = object("Course");
  CourseObjects objects;

  // "name marble zone kinds", with " destroying" for those on their way out.
  std::vector<std::string> seen(GameObject* c) {
    objects.update(c);
    std::vector<std::string> out;
    for (const CourseObjects::Entry& e : objects.entries())
      out.push_back(e.object->name() + " " + std::to_string(e.marbleColour) + " " + std::to_string(e.zoneColour) + " " +
                    std::to_string(e.kinds) + (e.destroying ? " destroying" : ""));
    return out;
  }
};

TEST_F(CourseObjectsTest, TheListsFollowTheCourseInTreeOrder) {
  GameObject* row = object("Row", {}, "Untagged", course);
  object("Marble_2", {}, "Untagged", row);
  object("Zone", {}, "SORT_COLOR_1", course);
  GameObject* plain = object("Wall", {}, "Untagged", course);
  object("Platform", {}, "LevelComplete", course)->AddComponent<GateRider>();
  EXPECT_EQ(seen(course), (std::vector<std::string>{"Marble_2 2 0 0", "Zone 0 1 0", "Platform 0 0 10"}));

  // Changes while the course runs: a marble spawned into a row, a plain object renamed into a
  // marble and given a coin disk, the row asked to be destroyed.
  object("Marble_1", {}, "Untagged", row);
  plain->setName("Marble_1b");
  plain->AddComponent<ZU_FrisbieDisk>();
  world.Destroy(row);
  EXPECT_EQ(seen(course), (std::vector<std::string>{"Marble_2 2 0 0 destroying", "Marble_1 1 0 0 destroying",
                                                    "Zone 0 1 0", "Marble_1b 1 0 1", "Platform 0 0 10"}));
  frame();  // the row goes
  EXPECT_EQ(seen(course), (std::vector<std::string>{"Zone 0 1 0", "Marble_1b 1 0 1", "Platform 0 0 10"}));

  // Another course, then none.
  GameObject* next = object("Next");
  object("Marble_1", {}, "Untagged", next);
  EXPECT_EQ(seen(next), (std::vector<std::string>{"Marble_1 1 0 0"}));
  EXPECT_TRUE(seen(nullptr).empty());
}

}  // namespace
}  // namespace tw::test
