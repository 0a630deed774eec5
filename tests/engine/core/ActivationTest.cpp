/*
 * Pins down which lifecycle callbacks a component gets, and in what order, when its object, its
 * own enabled switch or a parent is turned off and on. The tests drive the world by hand and
 * compare the shared trace with an expected list, so an extra callback fails as a missing one
 * does. In the trace "A.Awake" is a callback and "#1" marks a frame; some tests filter out
 * callbacks that are beside the point.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

using Activation = WorldTest;

TEST_F(Activation, SetActiveSendsDisableAndEnableAndStopsFrameCallbacksMeanwhile) {
  Recorder* a = spawn("A");
  frame();
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(false);  // no change, no callback
  EXPECT_FALSE(a->isActiveAndEnabled());
  frames(2);
  a->gameObject()->SetActive(true);
  frame();
  // OnDisable stands before #2 because SetActive sends it at once, without waiting for a frame.
  // Start is not repeated after the object comes back.
  EXPECT_EQ(without({"FixedUpdate"}),
            (Trace{"A.Awake", "A.OnEnable", "#1", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "#2", "#3",
                   "A.OnEnable", "#4", "A.Update", "A.LateUpdate"}));
}

TEST_F(Activation, SetEnabledSendsOneCallbackPerChangeAndNoneOnAnInactiveObject) {
  Recorder* a = spawn("A");
  a->setEnabled(false);
  a->setEnabled(false);
  a->setEnabled(true);
  a->gameObject()->SetActive(false);
  // While the object is inactive these calls change only the component's own switch. The last one
  // leaves it off, which decides what the next activation does.
  a->setEnabled(false);
  a->setEnabled(true);
  a->setEnabled(false);
  a->gameObject()->SetActive(true);  // still disabled: no OnEnable
  EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.OnDisable"}));
  EXPECT_FALSE(a->isActiveAndEnabled());
  a->setEnabled(true);
  EXPECT_EQ(trace.back(), "A.OnEnable");
}

TEST_F(Activation, AChildOfAnInactiveParentIsInactiveInTheHierarchy) {
  GameObject* parent = world.CreateGameObject("parent");
  Recorder* child = spawn("C");
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_EQ(world.Find("C"), nullptr);

  child->gameObject()->SetActive(false);
  child->gameObject()->SetActive(true);  // parent still inactive: nothing happens
  frame();
  parent->SetActive(true);
  EXPECT_TRUE(child->gameObject()->activeInHierarchy());
  EXPECT_EQ(world.Find("C"), child->gameObject());
  // C.Start is absent because the only frame ran while the parent was inactive.
  EXPECT_EQ(without({"FixedUpdate"}), (Trace{"C.Awake", "C.OnEnable", "C.OnDisable", "#1", "C.OnEnable"}));
}

TEST_F(Activation, ReparentingUnderAnInactiveObjectDeactivatesAndBackReactivates) {
  GameObject* off = world.CreateGameObject("off");
  off->SetActive(false);
  GameObject* grand = world.CreateGameObject("grand");
  Recorder* child = record(world.CreateGameObject("child"), "C");
  child->transform()->SetParent(grand->transform());
  // The change reaches C through grand, two levels below the inactive object.
  grand->transform()->SetParent(off->transform());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  grand->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->gameObject()->activeInHierarchy());
  EXPECT_EQ(trace, (Trace{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));
}

TEST_F(Activation, AwakeWaitsForTheFirstActivation) {
  GameObject* go = world.CreateGameObject("a");
  go->SetActive(false);
  Recorder* a = record(go, "A");
  Recorder* b = record(go, "B");
  b->setEnabled(false);
  frames(2);
  EXPECT_EQ(trace, (Trace{"#1", "#2"}));
  EXPECT_FALSE(a->awoken());

  // Each component is woken and enabled before the next one is woken, so A.OnEnable comes before
  // B.Awake.
  go->SetActive(true);
  frame();
  go->SetActive(false);
  go->SetActive(true);
  // B is woken although disabled, but gets no OnEnable or Start; Awake happens once.
  EXPECT_EQ(without({"FixedUpdate"}), (Trace{"#1", "#2", "A.Awake", "A.OnEnable", "B.Awake", "#3", "A.Start",
                                             "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(Activation, ComponentsUnderAnInactiveParentWakeWhenTheParentActivates) {
  GameObject* parent = world.CreateGameObject("parent");
  parent->SetActive(false);
  GameObject* go = world.CreateGameObject("child");
  // The child's own switch stays on; only the parent holds back its Awake.
  go->transform()->SetParent(parent->transform());
  record(go, "C");
  frame();
  EXPECT_EQ(trace, (Trace{"#1"}));
  parent->SetActive(true);
  frame();
  EXPECT_EQ(trace,
            (Trace{"#1", "C.Awake", "C.OnEnable", "#2", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(Activation, DeactivatingInUpdateSkipsTheRestOfThatFrame) {
  Recorder* a = spawn("A");
  Recorder* b = spawn("B");
  // A updates before B, so B is switched off before its turn and gets neither Update nor
  // LateUpdate, though its Start has already run.
  a->onUpdate = [b](Recorder&) { b->gameObject()->SetActive(false); };
  frame();
  EXPECT_EQ(without({"Awake", "OnEnable"}),
            (Trace{"#1", "A.Start", "B.Start", "A.Update", "B.OnDisable", "A.LateUpdate"}));
}

}  // namespace
}  // namespace tw::test
