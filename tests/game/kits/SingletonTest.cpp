#include <gtest/gtest.h>

#include "game/kits/Singleton.hpp"
#include "game/kits/SingletonBehavior.hpp"
#include "tests/game/kits/KitsFixture.hpp"

namespace tw::test {

class Keeper : public Singleton<Keeper> {};
class Helper : public SingletonBehavior<Helper> {};

namespace {

class SingletonTest : public KitsTest {
 protected:
  SingletonTest() {
    Keeper::resetStatics();
    Helper::resetStatics();
  }
  ~SingletonTest() override {
    Keeper::resetStatics();
    Helper::resetStatics();
  }
  // Objects of the scene that exist before anything reads Instance (as a scene file makes them).
  template <class T>
  T* placed(const std::string& name) {
    GameObject* go = world->CreateGameObject(name);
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
       "[Singleton] An instance of tw::test::Keeper is needed in the scene, so '(Singleton) tw::test::Keeper' was "
       "created.",
       LogLevel::Warning},
      {1, "[Singleton] tw::test::Keeper - Using instance already created: K0", LogLevel::Warning},
      {2,
       "[Singleton] Something went really wrong tw::test::Keeper - there should never be more than 1 singleton! "
       "Reopenning the scene might fix it.",
       LogLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    world = std::make_unique<World>();
    Keeper::resetStatics();
    log.clear();
    std::vector<Keeper*> active;
    for (int i = 0; i < c.objects; ++i) {
      active.push_back(placed<Keeper>("K" + std::to_string(i)));
      wake(active.back());
    }
    // The wake-ups registered the first (and condemned the second, which lives to the frame's
    // end): start from an empty slot, as after a destroy.
    Keeper::resetStatics();
    EXPECT_FALSE(Keeper::HasInstance());
    log.clear();
    Ref<Keeper> got = Keeper::Instance();
    ASSERT_TRUE(got);
    EXPECT_TRUE(Keeper::HasInstance());
    if (c.objects == 0) {
      EXPECT_EQ(got->objectName(), "(Singleton) tw::test::Keeper");
      // The new component's own wake-up read Instance from inside the first read.
      EXPECT_TRUE(log.contains("[Singleton] tw::test::Keeper - Using instance already created: New Game Object"));
      EXPECT_TRUE(got->gameObject()->alive());
      EXPECT_EQ(got->InstanceID, std::to_string(got->gameObject()->instanceId()));
    } else {
      EXPECT_EQ(got.get(), active.front());
    }
    const auto texts = log.texts(c.level);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end()) << c.line;
  }
}

TEST_F(SingletonTest, ALateWakerDestroysItsWholeObjectAndTheFirstSurvivesSceneLoads) {
  Keeper* first = placed<Keeper>("First");
  wake(first);
  EXPECT_TRUE(Keeper::HasInstance());
  EXPECT_EQ(Keeper::Instance().get(), first);
  EXPECT_EQ(first->InstanceID, std::to_string(first->gameObject()->instanceId()));
  Keeper* late = placed<Keeper>("Late");
  const Ref<GameObject> lateObject = late->gameObject();
  const Ref<GameObject> child = world->CreateGameObject("LateChild");
  child->transform()->SetParent(late->transform());
  wake(late);
  EXPECT_TRUE(late->InstanceID.empty());
  frame();
  EXPECT_FALSE(lateObject);
  EXPECT_FALSE(child);
  // The duplicate's destroy cleared the registration of the real one; the next read finds it.
  EXPECT_FALSE(Keeper::HasInstance());
  log.clear();
  EXPECT_EQ(Keeper::Instance().get(), first);
  EXPECT_TRUE(log.contains("[Singleton] tw::test::Keeper - Using instance already created: First"));
  const Ref<GameObject> firstObject = first->gameObject();
  world->unloadScene();
  EXPECT_TRUE(firstObject);
}

TEST_F(SingletonTest, QuitOrDestroyClearsTheRegistration) {
  Keeper* k = placed<Keeper>("K");
  wake(k);
  world->sendApplicationQuit();
  EXPECT_FALSE(Keeper::HasInstance());
  EXPECT_EQ(Keeper::Instance().get(), k);
  world->Destroy(k->gameObject());
  frame();
  EXPECT_FALSE(Keeper::HasInstance());
  EXPECT_EQ(Keeper::Instance()->objectName(), "(Singleton) tw::test::Keeper");
}

TEST_F(SingletonTest, TheLighterFormFindsOrMakesOnReadAndReplacesADestroyedInstance) {
  Ref<Helper> made = Helper::Instance();
  EXPECT_EQ(made->objectName(), "(singleton) tw::test::Helper");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Helper::Instance(), made);
  world->Destroy(made->gameObject());
  frame();
  Helper* placedOne = placed<Helper>("H");
  wake(placedOne);
  EXPECT_EQ(Helper::Instance().get(), placedOne);
  EXPECT_TRUE(log.contains("[Singleton] Using instance already created: H"));
  EXPECT_EQ(log.texts(LogLevel::Info).back(), "[Singleton] Using instance already created: H");
  const Ref<GameObject> placedObject = placedOne->gameObject();
  world->unloadScene();
  EXPECT_FALSE(placedObject);

  Helper::resetStatics();
  wake(placed<Helper>("A"));
  wake(placed<Helper>("B"));
  log.clear();
  EXPECT_EQ(Helper::Instance()->objectName(), "A");
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than 1 "
                                      "singleton! Reopening the scene might fix it."}));
}

}  // namespace
}  // namespace tw::test
