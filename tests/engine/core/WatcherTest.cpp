#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObjectWatcher.hpp"
#include "engine/core/World.hpp"

namespace tw::test {
namespace {

struct Notes : GameObjectWatcher {
  std::vector<std::string> seen;
  void watchedActiveChanged(GameObject& go, bool active) override {
    seen.push_back(go.name() + (active ? " on" : " off") + "#" + std::to_string(go.watchToken()));
  }
  void watchedRenamed(GameObject& go) override { seen.push_back("renamed " + go.name()); }
  void watchedDestroyed(GameObject& go) override { seen.push_back(go.name() + " destroyed"); }
};

// Says in the same trace when its OnDisable runs, to show the watcher hears first.
struct DisableNote : Component {
  std::vector<std::string>* seen = nullptr;
  void OnDisable() override { seen->push_back("OnDisable"); }
};

TEST(GameObjectWatcher, HearsHierarchyActivityRenamesAndDestroyRequestsAsTheyHappen) {
  World world;
  Notes notes;
  GameObject* parent = world.CreateGameObject("P");
  GameObject* child = world.CreateGameObject("C");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<DisableNote>()->seen = &notes.seen;
  child->setWatcher(&notes, 7);
  parent->SetActive(false);  // through the parent, before the child's own callbacks
  parent->SetActive(true);
  child->SetActive(true);  // no change: nothing
  child->setName("C2");
  world.Destroy(parent);  // the request reaches the watched child at once
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"C off#7", "OnDisable", "C on#7", "renamed C2", "C2 destroyed"}));
  notes.seen.clear();
  child->setWatcher(nullptr);
  world.step(1.0f / 60);
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"OnDisable"}));  // a watch once ended hears nothing
}

}  // namespace
}  // namespace tw::test
