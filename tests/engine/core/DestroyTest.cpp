/*
 * Checks when destroyed objects and components really go: at the end of the frame with Destroy,
 * after a scaled delay if one is given, and inside the call with DestroyImmediate. Recorders write
 * their callbacks to the fixture's trace, which gives the order of the teardown. Ref handles taken
 * beforehand tell whether the target is still there, since a raw pointer must not be used once its
 * object is gone. Other tests destroy or add things from within callbacks, where the world is in
 * the middle of walking its own lists.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

using Destroying = WorldTest;

// A line that is absent gives t.size(), which compares as later than every line present. An order
// check therefore needs another check that the later line exists.
std::ptrdiff_t indexOf(const Trace& t, const std::string& line) {
  return std::find(t.begin(), t.end(), line) - t.begin();
}

TEST_F(Destroying, DestroyKeepsTheObjectUsableUntilTheEndOfTheFrame) {
  Recorder* b = spawn("B");
  Recorder* a = spawn("A");
  Ref<GameObject> bObj = b->gameObject();
  Ref<Recorder> bComp = b;
  // Starts false and is set only in frame 2's LateUpdate, so the test also fails if that callback
  // never comes.
  bool usableInLateUpdate = false;
  a->onUpdate = [&](Recorder&) {
    if (Time::frameCount() != 2) return;
    world.Destroy(bObj.get());
    EXPECT_TRUE(bObj);
    EXPECT_EQ(bObj->name(), "B");
  };
  a->onLateUpdate = [&](Recorder&) {
    if (Time::frameCount() == 2) usableInLateUpdate = bObj && bComp && bComp->transform() != nullptr;
  };
  frames(2);
  EXPECT_TRUE(usableInLateUpdate);
  // OnDisable and OnDestroy come after every LateUpdate of the frame, and end it.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(Trace(trace.end() - 2, trace.end()), (Trace{"B.OnDisable", "B.OnDestroy"}));
  EXPECT_LT(indexOf(trace, "A.LateUpdate"), indexOf(trace, "B.OnDisable"));
  EXPECT_FALSE(bObj);
  EXPECT_FALSE(bComp);
  EXPECT_TRUE(bObj == nullptr);
  EXPECT_EQ(world.Find("B"), nullptr);
  trace.clear();
  frame();
  // only() keeps the frame markers, so the lone "#3" says that the frame ran and B had no callback
  // in it.
  EXPECT_EQ(only("B"), (Trace{"#3"}));
}

TEST_F(Destroying, UsingAMissingHandleThrowsMissingReference) {
  Recorder* a = spawn("A");
  Ref<GameObject> obj = a->gameObject();
  Ref<Recorder> comp = a;
  Ref<Transform> tr = a->transform();
  // A handle that was never set throws on use just like one whose target is gone; assigned() is
  // what tells the two apart. get() does not throw but gives null.
  Ref<Recorder> never;
  world.DestroyImmediate(a->gameObject());
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_THROW((void)obj->name(), MissingReferenceException);
  EXPECT_THROW((void)comp->label(), MissingReferenceException);
  EXPECT_THROW((void)tr->position(), MissingReferenceException);
  EXPECT_THROW((void)*never, MissingReferenceException);
  EXPECT_TRUE(obj.assigned());
  EXPECT_FALSE(never.assigned());
}

TEST_F(Destroying, AMissingReferenceInUpdateIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  Recorder* victim = spawn("V");
  Ref<Recorder> gone = victim;
  world.DestroyImmediate(victim->gameObject());
  Recorder* a = spawn("A");
  spawn("B");
  // The handle is captured by value, so the lambda holds its own Ref to the destroyed component.
  // A.Update still shows in the trace because the Recorder notes the callback before it runs the
  // hook that throws.
  a->onUpdate = [gone](Recorder&) { (void)gone->label(); };
  trace.clear();
  frame();
  EXPECT_EQ(without({"FixedUpdate"}),
            (Trace{"#1", "A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find("Recorder"), std::string::npos);
}

TEST_F(Destroying, DestroyWithADelayWaitsThatMuchScaledTime) {
  Recorder* a = spawn("A");
  Ref<GameObject> obj = a->gameObject();
  // Moves the clock to 1/60 s before the call, so that a delay wrongly counted from time zero
  // would show. After 29 more frames the time is 30/60 = 0.5 s, while the object is due at about
  // 0.517 s; two further frames bring it to 0.533 s.
  frame();
  world.Destroy(a->gameObject(), 0.5f);
  frames(29);  // 0.5 s since the start, not yet 0.5 s since the call
  EXPECT_TRUE(obj);
  frames(2);
  EXPECT_FALSE(obj);
  const auto destroyed = std::find(trace.begin(), trace.end(), "A.OnDestroy");
  ASSERT_NE(destroyed, trace.end());
  // After OnDestroy only frame markers may follow.
  EXPECT_TRUE(std::all_of(destroyed + 1, trace.end(), [](const std::string& s) { return s[0] == '#'; }));
}

TEST_F(Destroying, DestroyImmediateRunsCallbacksAtOnce) {
  Recorder* a = spawn("A");
  Recorder* b = record(a->gameObject(), "B");
  Ref<Recorder> bRef = b;
  world.DestroyImmediate(b);
  // No frame has run, so B never had its Start. Having been woken is enough to get OnDisable and
  // OnDestroy.
  EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B.OnDisable", "B.OnDestroy"}));
  EXPECT_FALSE(bRef);
  EXPECT_EQ(a->gameObject()->GetComponents<Recorder>(), (std::vector<Recorder*>{a}));
  trace.clear();
  frame();
  EXPECT_EQ(only("B"), (Trace{"#1"})) << "no callbacks after the destroy";
}

TEST_F(Destroying, DestroyingAParentDestroysItsChildren) {
  GameObject* root = world.CreateGameObject("root");
  record(root, "P");
  Recorder* child = spawn("C");
  Recorder* grandchild = spawn("G");
  child->transform()->SetParent(root->transform());
  grandchild->transform()->SetParent(child->transform());
  GameObject* sleeping = world.CreateGameObject("sleeping");
  sleeping->SetActive(false);
  sleeping->transform()->SetParent(root->transform());
  // Added only once the object is inactive, so S never gets its Awake. Added before
  // SetActive(false) it would have been woken and would be owed an OnDestroy.
  record(sleeping, "S");
  Ref<GameObject> g = grandchild->gameObject();
  Ref<GameObject> s = sleeping;
  const std::size_t before = world.objectCount();
  trace.clear();
  world.Destroy(root);
  frame();
  EXPECT_FALSE(g);
  EXPECT_FALSE(s);
  // The four are root, C, G and the sleeping object.
  EXPECT_EQ(world.objectCount(), before - 4);
  const Trace t = without({"FixedUpdate", "Start", "Update", "LateUpdate"});
  // Every callback reaches the subtree; a component that never woke gets no OnDestroy.
  for (const char* line : {"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"})
    EXPECT_EQ(std::count(t.begin(), t.end(), line), 1) << line;
  EXPECT_EQ(only("S"), (Trace{"#1"}));
}

TEST_F(Destroying, DestroyingAChildDetachesItFromItsParentAtTheEndOfTheFrame) {
  GameObject* root = world.CreateGameObject("root");
  GameObject* a = world.CreateGameObject("a");
  GameObject* b = world.CreateGameObject("b");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  world.Destroy(a);
  // Until the frame ends the doomed child still counts. Then b moves from index 1 to index 0 and
  // index 1 is out of range.
  EXPECT_EQ(root->transform()->childCount(), 2);
  frame();
  ASSERT_EQ(root->transform()->childCount(), 1);
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_THROW((void)root->transform()->GetChild(1), IndexOutOfRangeException);
}

TEST_F(Destroying, DestroyCallbacksMayDestroyMoreInTheSameFrame) {
  Recorder* a = spawn("A");
  Recorder* b = spawn("B");
  Ref<GameObject> bObj = b->gameObject();
  // This Destroy is called while the end of the frame is already being worked through. B still
  // goes in the same frame, after A's own callbacks.
  a->onDestroy = [&](Recorder&) { world.Destroy(bObj.get()); };
  world.Destroy(a->gameObject());
  frame();
  EXPECT_FALSE(bObj);
  EXPECT_EQ(Trace(trace.end() - 4, trace.end()), (Trace{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(Destroying, TeardownCallbacksMayDestroyASiblingAtOnce) {
  Recorder* a = spawn("A");
  Recorder* b = record(a->gameObject(), "B");
  record(a->gameObject(), "C");
  // B is already being torn down with its object when this call comes. The trace must stay as if
  // it had not been made: each line once, and all OnDisable lines before the first OnDestroy.
  a->onDestroy = [&](Recorder&) { world.DestroyImmediate(b); };
  trace.clear();
  world.DestroyImmediate(a->gameObject());
  EXPECT_EQ(trace, (Trace{"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}));
}

TEST_F(Destroying, TeardownCallbacksMayAddComponentsWhichAreTornDownToo) {
  Recorder* a = spawn("A");
  a->onDisable = [this](Recorder& r) {
    // The new Recorders have no hook of their own, so the adding stops after these eight. Each one
    // goes through its whole life, from Awake to OnDestroy, inside the single DestroyImmediate
    // call.
    for (int i = 0; i < 8; ++i) record(r.gameObject(), "N");  // enough to move the component list
  };
  world.DestroyImmediate(a->gameObject());
  for (const char* line : {"N.Awake", "N.OnEnable", "N.OnDisable", "N.OnDestroy"})
    EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 8) << line;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.OnDestroy"), 1);
}

TEST_F(Destroying, DestroyingOnlyAComponentKeepsTheObject) {
  Recorder* a = spawn("A");
  Recorder* b = record(a->gameObject(), "B");
  Ref<Recorder> bRef = b;
  frame();
  world.Destroy(b);
  EXPECT_TRUE(bRef);
  frame();
  EXPECT_FALSE(bRef);
  EXPECT_TRUE(a->gameObject()->alive());
  EXPECT_EQ(a->GetComponent<Recorder>(), a);
}

TEST_F(Destroying, UnloadSceneFromUpdateDestroysAtOnceAndTheFrameGoesOn) {
  // K is created before the scene objects, so its Update comes first in the walk. When it unloads
  // the scene in frame 2, A, B and C have not had their Update yet and must not get it.
  Recorder* keeper = spawn("K");
  world.DontDestroyOnLoad(keeper->gameObject());
  std::vector<Ref<GameObject>> scene;
  for (const char* n : {"A", "B", "C"}) scene.emplace_back(spawn(n)->gameObject());
  keeper->onUpdate = [&](Recorder&) {
    if (Time::frameCount() == 2) world.unloadScene();
  };
  frames(3);
  for (const auto& r : scene) EXPECT_FALSE(r);
  // The lines of frame 2 alone, from its marker up to the next one. K.LateUpdate as the last of
  // them shows that the teardown happened during Update and not at the end of the frame.
  const Trace f2(std::find(trace.begin(), trace.end(), "#2"), std::find(trace.begin(), trace.end(), "#3"));
  EXPECT_EQ(std::count(f2.begin(), f2.end(), "A.Update"), 0);
  EXPECT_EQ(std::count(f2.begin(), f2.end(), "C.OnDestroy"), 1);
  EXPECT_EQ(f2.back(), "K.LateUpdate");
  EXPECT_EQ(only("K").back(), "K.LateUpdate");
  EXPECT_EQ(world.rootObjects(), (std::vector<GameObject*>{keeper->gameObject()}));
}

TEST_F(Destroying, DestroyingATemplateIsRefused) {
  LogCapture log;
  GameObject* tmpl = world.CreateTemplate("Marble");
  world.Destroy(tmpl);
  frame();
  // The refusal is an error in the log, not an exception, and the template outlives the end of the
  // frame.
  EXPECT_TRUE(tmpl->alive());
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace tw::test
