/*
 * Checks two ways of keeping one shared component per type. One registers on wake-up, destroys
 * latecomers and survives a scene unload; the other finds or makes its instance on a read and goes
 * with the scene. The tests place objects switched off, wake them in a chosen order, then compare
 * what Instance returns and what was logged. Registrations are static, so they are reset around
 * each test and wherever an empty slot is needed. Destruction takes effect in a frame, so frame()
 * must stand between a destroy and the checks on it.
 */
#include <gtest/gtest.h>

#include "game/kits/Singleton.hpp"
#include "game/kits/SingletonBehavior.hpp"
#include "tests/game/kits/KitWorld.hpp"

namespace tw::test {

// Both helpers are empty: naming themselves as the base's argument gives each its own static slot,
// and their qualified names turn up in the expected object names.
class SceneKeeper : public Singleton<SceneKeeper> {};
class LazyHelper : public SingletonBehavior<LazyHelper> {};

namespace {

class SingletonTest : public KitWorldTest {
 protected:
  // Statics outlive a test, so they are cleared on both sides of it. This destructor runs before
  // the base's, while the inherited world still exists.
  SingletonTest() {
    SceneKeeper::resetStatics();
    LazyHelper::resetStatics();
  }
  ~SingletonTest() override {
    SceneKeeper::resetStatics();
    LazyHelper::resetStatics();
  }
  // Objects of the scene that exist before anything reads Instance (as a scene file makes them).
  template <class T>
  T* placed(const std::string& name) {
    GameObject* go = world->CreateGameObject(name);
    // Switched off before the component is added, so its wake-up waits for wake() and the test
    // decides who registers first.
    go->SetActive(false);
    T* t = go->AddComponent<T>();
    return t;
  }
  static void wake(Component* c) { c->gameObject()->SetActive(true); }
};

TEST_F(SingletonTest, FirstReadFindsOrMakesTheInstanceAndLogsWhatItDid) {
  struct Case {
    int objects;
    const char* line;
    LogLevel level;
  };
  const Case cases[] = {
      {0,
       "[Singleton] An instance of tw::test::SceneKeeper is needed in the scene, so '(Singleton) "
       "tw::test::SceneKeeper' was "
       "created.",
       LogLevel::Warning},
      {1, "[Singleton] tw::test::SceneKeeper - Using instance already created: K0", LogLevel::Warning},
      {2,
       "[Singleton] Something went really wrong tw::test::SceneKeeper - there should never be more than 1 singleton! "
       "Reopenning the scene might fix it.",
       LogLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    // A new world keeps the last case's objects out of the search. The reset follows the swap, so
    // no registration from the old world carries over.
    world = std::make_unique<World>();
    SceneKeeper::resetStatics();
    log.clear();
    std::vector<SceneKeeper*> active;
    for (int i = 0; i < c.objects; ++i) {
      active.push_back(placed<SceneKeeper>("K" + std::to_string(i)));
      wake(active.back());
    }
    // The wake-ups registered the first (and condemned the second, which lives to the frame's
    // end): start from an empty slot, as after a destroy.
    SceneKeeper::resetStatics();
    EXPECT_FALSE(SceneKeeper::HasInstance());
    log.clear();
    // No frame has run since the wake-ups, so with two objects K1 can still be found beside K0 and
    // the read ends in the Error case.
    Ref<SceneKeeper> got = SceneKeeper::Instance();
    ASSERT_TRUE(got);
    EXPECT_TRUE(SceneKeeper::HasInstance());
    if (c.objects == 0) {
      EXPECT_EQ(got->objectName(), "(Singleton) tw::test::SceneKeeper");
      // The new component's own wake-up read Instance from inside the first read.
      EXPECT_TRUE(log.contains("[Singleton] tw::test::SceneKeeper - Using instance already created: New Game Object"));
      EXPECT_TRUE(got->gameObject()->alive());
      EXPECT_EQ(got->InstanceID, std::to_string(got->gameObject()->instanceId()));
    } else {
      EXPECT_EQ(got.get(), active.front());
    }
    const auto texts = log.texts(c.level);
    // The whole list is searched because one read can log several lines: with no objects, the
    // wake-up's line is there too.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end()) << c.line;
  }
}

TEST_F(SingletonTest, ALateWakerDestroysItsWholeObjectAndTheFirstSurvivesSceneLoads) {
  SceneKeeper* first = placed<SceneKeeper>("First");
  wake(first);
  EXPECT_TRUE(SceneKeeper::HasInstance());
  EXPECT_EQ(SceneKeeper::Instance().get(), first);
  EXPECT_EQ(first->InstanceID, std::to_string(first->gameObject()->instanceId()));
  SceneKeeper* late = placed<SceneKeeper>("Late");
  // A Ref tests false once its object is gone. The raw pointer `late` cannot tell, so it is not
  // used after the frame.
  const Ref<GameObject> lateObject = late->gameObject();
  const Ref<GameObject> child = world->CreateGameObject("LateChild");
  child->transform()->SetParent(late->transform());
  wake(late);
  EXPECT_TRUE(late->InstanceID.empty());
  frame();
  EXPECT_FALSE(lateObject);
  EXPECT_FALSE(child);
  // The duplicate's destroy cleared the registration of the real one; the next read finds it.
  EXPECT_FALSE(SceneKeeper::HasInstance());
  log.clear();
  EXPECT_EQ(SceneKeeper::Instance().get(), first);
  EXPECT_TRUE(log.contains("[Singleton] tw::test::SceneKeeper - Using instance already created: First"));
  const Ref<GameObject> firstObject = first->gameObject();
  world->unloadScene();
  EXPECT_TRUE(firstObject);
}

TEST_F(SingletonTest, QuitOrDestroyClearsTheRegistration) {
  SceneKeeper* k = placed<SceneKeeper>("K");
  wake(k);
  // Quitting empties the slot but leaves the object alive, so the next read finds k again instead
  // of making a new one.
  world->sendApplicationQuit();
  EXPECT_FALSE(SceneKeeper::HasInstance());
  EXPECT_EQ(SceneKeeper::Instance().get(), k);
  world->Destroy(k->gameObject());
  frame();
  EXPECT_FALSE(SceneKeeper::HasInstance());
  EXPECT_EQ(SceneKeeper::Instance()->objectName(), "(Singleton) tw::test::SceneKeeper");
}

TEST_F(SingletonTest, TheLighterFormFindsOrMakesOnReadAndReplacesADestroyedInstance) {
  Ref<LazyHelper> made = LazyHelper::Instance();
  EXPECT_EQ(made->objectName(), "(singleton) tw::test::LazyHelper");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(LazyHelper::Instance(), made);
  world->Destroy(made->gameObject());
  frame();
  // There is no reset after the destroy: the read has to notice by itself that the old instance is
  // gone and take H.
  LazyHelper* placedOne = placed<LazyHelper>("H");
  wake(placedOne);
  EXPECT_EQ(LazyHelper::Instance().get(), placedOne);
  EXPECT_TRUE(log.contains("[Singleton] Using instance already created: H"));
  EXPECT_EQ(log.texts(LogLevel::Info).back(), "[Singleton] Using instance already created: H");
  const Ref<GameObject> placedObject = placedOne->gameObject();
  world->unloadScene();
  EXPECT_FALSE(placedObject);

  LazyHelper::resetStatics();
  wake(placed<LazyHelper>("A"));
  wake(placed<LazyHelper>("B"));
  log.clear();
  EXPECT_EQ(LazyHelper::Instance()->objectName(), "A");
  // Comparing the whole list also demands that the read logs exactly one error.
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than 1 "
                                      "singleton! Reopening the scene might fix it."}));
}

}  // namespace
}  // namespace tw::test
