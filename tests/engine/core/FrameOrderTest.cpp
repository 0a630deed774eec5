/*
 * Pins down the order of work in a frame: a Start pass, the fixed steps, a second Start pass,
 * every Update, then timed calls and coroutines, and last every LateUpdate. Tests set hooks on
 * Recorders that create, wake, disable or destroy things at a chosen point, step the world and
 * compare the trace with the full expected order. The clock is covered too: how many fixed steps a
 * frame gets and what the time scale does to them. The last tests turn to modules and to
 * components that override only some of the callbacks, which are walked on separate lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

using FrameOrder = WorldTest;

// Waits before it notes, so the first "Routine" falls in the frame after the start and nothing is
// noted inside StartCoroutine itself.
Coroutine noteEachFrame(Recorder& r, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await nextFrame();
    r.note("Routine");
  }
}

TEST_F(FrameOrder, AwakeAndOnEnableRunInsideAddComponentAndStartWaitsForTheFrame) {
  GameObject* go = world.CreateGameObject("a");
  record(go, "A");
  EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable"}));
  // Fixed steps are 0.02 s long. After frame 1 the clock is at 0.0167 s and no step is due; frame
  // 2 reaches 0.033 s and passes 0.02; frame 3 reaches 0.05 s and passes 0.04.
  frames(3);
  // 1/60 s frames: the first has no fixed step, the next two one each.
  EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "#1", "A.Start", "A.Update", "A.LateUpdate", "#2", "A.FixedUpdate",
                          "A.Update", "A.LateUpdate", "#3", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(FrameOrder, StartPrecedesTheFixedStepsOfTheFirstFrame) {
  spawn("A");
  spawn("B");
  trace.clear();
  frame(0.05f);  // two fixed steps
  // Each fixed step visits all components before the next step begins, hence A, B, A, B and not A,
  // A, B, B.
  EXPECT_EQ(trace, (Trace{"#1", "A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate",
                          "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(FrameOrder, DelayedWorkRunsAfterEveryUpdateAndBeforeLateUpdate) {
  Recorder* a = spawn("A");
  spawn("B");
  a->addInvokable("Call");
  a->onStart = [](Recorder& r) { r.StartCoroutine(noteEachFrame(r, 1)); };
  a->onUpdate = [](Recorder& r) {
    // A delay of zero still does not run inside Invoke: the call waits for the delayed work of the
    // same frame, after B's Update. The routine started in Start waits for a new frame and so
    // first shows in frame 2.
    if (Time::frameCount() == 1) r.Invoke("Call", 0.0f);
  };
  trace.clear();
  frames(2);
  EXPECT_EQ(without({"FixedUpdate"}),
            (Trace{"#1", "A.Start", "B.Start", "A.Update", "B.Update", "A.Call", "A.LateUpdate", "B.LateUpdate", "#2",
                   "A.Update", "B.Update", "A.Routine", "A.LateUpdate", "B.LateUpdate"}));
}

struct FixedCase {
  float dt;
  int frames;
  int expectedSteps;
  int maxStepsInAFrame;
};

class FixedSteps : public WorldTest, public ::testing::WithParamInterface<FixedCase> {};

// The steps follow from the total time: 600 frames of 1/60 s are 10 s, or 500 steps of 0.02 s. The
// most in one frame is the frame length over 0.02 rounded up, so 0.05 s gives 2.5 and at times 3
// steps. Three frames of 1 s are capped to 0.9999 s in all, just short of the 50th step: 16, 17
// and 16 steps.
TEST_P(FixedSteps, CountFollowsTheScaledClockAndFixedStepsReadTheFixedDelta) {
  const FixedCase c = GetParam();
  Recorder* a = spawn("A");
  int steps = 0, inFrame = 0, maxInFrame = 0;
  bool fixedDeltaOk = true;
  a->onFixedUpdate = [&](Recorder&) {
    ++steps;
    ++inFrame;
    // Inside a fixed step Time::deltaTime() gives the fixed delta and Time::time() the fixed
    // clock. One flag gathers the result, so a mismatch fails once and not hundreds of times.
    fixedDeltaOk = fixedDeltaOk && Time::deltaTime() == 0.02f && Time::time() == Time::fixedTime();
  };
  for (int i = 0; i < c.frames; ++i) {
    // Has to be reset before every frame, or maxInFrame would end up as the total.
    inFrame = 0;
    world.step(c.dt);
    maxInFrame = std::max(maxInFrame, inFrame);
  }
  EXPECT_EQ(steps, c.expectedSteps);
  EXPECT_EQ(maxInFrame, c.maxStepsInAFrame);
  EXPECT_TRUE(fixedDeltaOk);
  EXPECT_EQ(Time::deltaTime(), std::min(c.dt, 0.3333f)) << "outside the fixed steps the frame delta returns";
  EXPECT_NEAR(Time::time(), c.frames * std::min(c.dt, 0.3333f), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 600, 500, 1}, FixedCase{1.0f / 120, 1200, 500, 1},
                                           FixedCase{0.02f, 500, 500, 1}, FixedCase{1.0f / 30, 300, 500, 2},
                                           FixedCase{0.05f, 200, 500, 3},
                                           // a long frame is capped at 0.3333 s
                                           FixedCase{1.0f, 3, 49, 17}));

// Disabled before its first frame, A has been woken but not started. Start is held back until
// frame 3 and still comes before the first Update.
TEST_F(FrameOrder, ADisabledComponentGetsNoCallbacksUntilEnabledAndThenStartsFirst) {
  Recorder* a = spawn("A");
  a->setEnabled(false);
  frames(2);
  a->setEnabled(true);
  frame();
  EXPECT_EQ(without({"FixedUpdate"}), (Trace{"A.Awake", "A.OnEnable", "A.OnDisable", "#1", "#2", "A.OnEnable", "#3",
                                             "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(FrameOrder, CreatedInUpdateStartsInTheNextFramesFirstStartPass) {
  Recorder* a = spawn("A");
  a->onUpdate = [this](Recorder&) {
    // By the time of an Update both Start passes of the frame are over. B is awake and enabled but
    // not started, so it gets no LateUpdate in frame 2 either.
    if (Time::frameCount() == 2) spawn("B");
  };
  frames(3);
  EXPECT_EQ(
      trace,
      (Trace{"A.Awake",       "A.OnEnable",    "#1",       "A.Start",    "A.Update",     "A.LateUpdate", "#2",
             "A.FixedUpdate", "A.Update",      "B.Awake",  "B.OnEnable", "A.LateUpdate", "#3",           "B.Start",
             "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",   "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(FrameOrder, CreatedInLateUpdateOrDelayedWorkStartsNextFrame) {
  Recorder* a = spawn("A");
  // C is made in the delayed work of frame 1 and B in its LateUpdate, which comes later. From
  // frame 2 on C therefore goes before B in every walk: creation order decides.
  a->addInvokable("Make", [this](Recorder&) { spawn("C"); });
  a->onStart = [](Recorder& r) { r.Invoke("Make", 0.0f); };
  a->onLateUpdate = [this](Recorder&) {
    if (Time::frameCount() == 1) spawn("B");
  };
  frames(2);
  EXPECT_EQ(without({"FixedUpdate", "Awake", "OnEnable"}),
            (Trace{"#1", "A.Start", "A.Update", "A.Make", "A.LateUpdate", "#2", "C.Start", "B.Start", "A.Update",
                   "C.Update", "B.Update", "A.LateUpdate", "C.LateUpdate", "B.LateUpdate"}));
}

TEST_F(FrameOrder, CreatedInFixedUpdateStartsBeforeThatFramesUpdateAndSkipsLaterFixedSteps) {
  Recorder* a = spawn("A");
  bool made = false;
  a->onFixedUpdate = [&](Recorder& r) {
    // A's FixedUpdate runs twice in this frame; the flag keeps it from adding a second B. B cannot
    // take part in the second fixed step because its Start comes only in the pass after the fixed
    // steps.
    if (!made) record(r.gameObject(), "B");
    made = true;
  };
  trace.clear();
  frame(0.05f);  // two fixed steps
  EXPECT_EQ(trace, (Trace{"#1", "A.Start", "A.FixedUpdate", "B.Awake", "B.OnEnable", "A.FixedUpdate", "B.Start",
                          "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(FrameOrder, ComponentsAddedDuringStartStartInTheSamePass) {
  Recorder* a = spawn("A");
  // The new component joins the end of the Start pass that is still running, so B has its Start in
  // time for this frame's Update.
  a->onStart = [this](Recorder&) { spawn("B"); };
  trace.clear();
  frame();
  EXPECT_EQ(trace, (Trace{"#1", "A.Start", "B.Awake", "B.OnEnable", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                          "B.LateUpdate"}));
}

TEST_F(FrameOrder, ComponentsWaitingWhileInactiveStartInTheOrderTheyWereAdded) {
  // A and C wait on inactive objects, B and D are added active after them. Woken late, A and C
  // still start among the others in the order all four were added.
  Recorder* a = spawn("A");
  a->gameObject()->SetActive(false);
  frame();
  spawn("B");
  Recorder* c = spawn("C");
  c->setEnabled(false);
  spawn("D");
  // C is enabled before A is activated, yet A starts first: the order of waking has no say in the
  // order of starting.
  c->setEnabled(true);
  a->gameObject()->SetActive(true);
  trace.clear();
  frame();
  EXPECT_EQ(without({"FixedUpdate", "Update", "LateUpdate", "OnEnable"}),
            (Trace{"#2", "A.Start", "B.Start", "C.Start", "D.Start"}));
}

TEST_F(FrameOrder, AStartWakesALaterComponentForItsOwnPassAndAnEarlierOneForTheNext) {
  Recorder* early = spawn("Early");
  Recorder* waker = spawn("Waker");
  Recorder* late = spawn("Late");
  early->setEnabled(false);
  waker->setEnabled(false);
  late->gameObject()->SetActive(false);
  frame();  // all three wait
  waker->onStart = [&](Recorder&) {
    early->setEnabled(true);
    late->gameObject()->SetActive(true);
  };
  // Only Waker is ready when the next frame begins; the other two become ready in the middle of
  // its Start. Once all have started, Update goes by creation order again, so Early comes first
  // although it started last.
  waker->setEnabled(true);
  trace.clear();
  frame();
  // Late's place is after Waker's: it starts in the same pass. Early's is before: in the frame's
  // second pass, still before any Update.
  EXPECT_EQ(without({"FixedUpdate", "LateUpdate", "OnEnable"}),
            (Trace{"#2", "Waker.Start", "Late.Start", "Early.Start", "Early.Update", "Waker.Update", "Late.Update"}));
}

TEST_F(FrameOrder, AnExceptionInOneUpdateIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  spawn("A");
  Recorder* b = spawn("B");
  spawn("C");
  b->onUpdate = [](Recorder&) { throw std::runtime_error("pool is empty"); };
  // A Start that throws still counts as done. It is not tried again in frame 2, and B gets its
  // Update in both frames, which is why the logs below hold one "no target" and two "pool is
  // empty".
  b->onStart = [](Recorder&) { throw MissingReferenceException("no target"); };
  trace.clear();
  frames(2);
  EXPECT_EQ(without({"FixedUpdate"}), (Trace{"#1", "A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                             "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "#2", "A.Update",
                                             "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
  EXPECT_EQ(log.count("pool is empty"), 2);
  EXPECT_EQ(log.count("no target"), 1);
  for (const auto& line : log.lines())
    if (line.text.find("pool is empty") != std::string::npos) {
      EXPECT_EQ(line.level, LogLevel::Error);
    }
}

// ---------------------------------------------------------------- time scale

Coroutine waitSeconds(Recorder& r, float s) {
  co_await seconds(s);
  r.note("Waited");
}

TEST_F(FrameOrder, AtTimeScaleZeroOnlyFrameWaitsEnd) {
  Recorder* a = spawn("A");
  a->addInvokable("Call");
  GameObject* doomed = world.CreateGameObject("doomed");
  Ref<GameObject> doomedRef = doomed;
  // Frame 1 gets A's Start out of the way at normal speed and moves the clock off zero before the
  // time stops.
  frame();
  Time::setTimeScale(0.0f);
  a->Invoke("Call", 0.1f);
  a->StartCoroutine(waitSeconds(*a, 0.1f));
  a->StartCoroutine(noteEachFrame(*a, 3));
  world.Destroy(doomed, 0.1f);
  trace.clear();
  bool zeroDelta = true;
  a->onUpdate = [&](Recorder&) { zeroDelta = zeroDelta && Time::deltaTime() == 0.0f; };
  const float before = Time::time();
  frames(60);
  EXPECT_TRUE(zeroDelta);
  EXPECT_EQ(Time::time(), before);
  // FixedUpdate is left in on purpose: a fixed step at scale zero would show up and break the
  // comparison.
  const Trace seen = without({"Update", "LateUpdate"});
  Trace expected;
  // The 60 stopped frames are numbers 2 to 61. The routine with three frame waits was started
  // after frame 1, so it notes in frames 2, 3 and 4 and then ends.
  for (int f = 2; f <= 61; ++f) {
    expected.push_back("#" + std::to_string(f));
    if (f <= 4) expected.push_back("A.Routine");
  }
  EXPECT_EQ(seen, expected) << "no fixed step, no timed call, only the frame waits";
  EXPECT_TRUE(doomedRef);

  Time::setTimeScale(1.0f);
  trace.clear();
  // Nothing of the 0.1 s passed while time stood still. Six frames of 1/60 s come to just 0.1 s,
  // where rounding could go either way; the seventh puts all three timed things clearly past it.
  frames(7);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.Call"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.Waited"), 1);
  EXPECT_FALSE(doomedRef);
}

TEST_F(FrameOrder, HalfTimeScaleHalvesFrameTimeAndFixedSteps) {
  Recorder* a = spawn("A");
  int fixedSteps = 0;
  a->onFixedUpdate = [&](Recorder&) { ++fixedSteps; };
  Time::setTimeScale(0.5f);
  // 120 frames of 1/60 s are 2 s of real time and 1 s of scaled time, which holds 50 fixed steps
  // of 0.02 s. The scale changes how often a fixed step is due, not how long it is.
  frames(120);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
  EXPECT_EQ(fixedSteps, 50);
}

// Modules are called in the frame's order of roles, whatever order they were added in: the
// pointer goes to colliders before the UI; a module whose role a hook does not name gets it last.
TEST_F(FrameOrder, ModulesRunInTheOrderOfTheirRolesNotOfAdding) {
  // The role is a constructor argument here, so the derived structs differ in type only and
  // inherit that constructor. The trace is not owned and has to outlive the module.
  struct Noting : WorldModule {
    Noting(std::string name, ModuleRole r, Trace& t) : name_(std::move(name)), role_(r), trace_(&t) {}
    [[nodiscard]] ModuleRole role() const override { return role_; }
    void pointerEvents() override { trace_->push_back(name_ + ".pointerEvents"); }
    void draw() override { trace_->push_back(name_ + ".draw"); }
    std::string name_;
    ModuleRole role_;
    Trace* trace_;
  };
  struct Ui : Noting {
    using Noting::Noting;
  };
  struct Colliders : Noting {
    using Noting::Noting;
  };
  struct Drawing : Noting {
    using Noting::Noting;
  };
  world.addModule<Ui>("ui", ModuleRole::UiPointer, trace);
  world.addModule<Drawing>("drawing", ModuleRole::Drawing, trace);
  world.addModule<Colliders>("colliders", ModuleRole::ColliderPointer, trace);
  world.step(kFrame);
  // Neither hook follows the order of adding, which was ui, drawing, colliders. The two also
  // differ from each other, since each hook has its own order of roles.
  EXPECT_EQ(trace, (Trace{"colliders.pointerEvents", "ui.pointerEvents", "drawing.pointerEvents", "drawing.draw",
                          "ui.draw", "colliders.draw"}));
}

// Components that override only some frame callbacks, walked on lists of their own.
class LateOnly : public Component {
 public:
  explicit LateOnly(Trace& t) : trace_(&t) {}
  // The line says "L" for a LateAndUpdate object too, because that class inherits this method. One
  // of each kind gives two equal lines in a walk.
  void LateUpdate() override { trace_->push_back("L.LateUpdate"); }

 private:
  Trace* trace_;
};
// Inherits its parent's LateUpdate and adds an Update.
class LateAndUpdate : public LateOnly {
 public:
  explicit LateAndUpdate(Trace& t) : LateOnly(t), trace_(&t) {}
  void Update() override { trace_->push_back("LU.Update"); }

 private:
  // A pointer of its own to the same trace, because the one in LateOnly is private to that class.
  Trace* trace_;
};
class NoFrameCallbacks : public Component {};
class PrivateUpdate : public Component {
  void Update() override {}
};

// The set of overridden callbacks is a compile-time constant, so a wrong mask breaks the build. An
// inherited override counts like the class's own, as LateAndUpdate shows with both bits set.
static_assert(Component::frameCallbacksOf<NoFrameCallbacks>() == 0);
static_assert(Component::frameCallbacksOf<LateOnly>() == Component::kLateUpdate);
static_assert(Component::frameCallbacksOf<LateAndUpdate>() == (Component::kLateUpdate | Component::kUpdate));
// A private override cannot be named from outside its class. The bit has to be set in this case,
// since leaving it out would silently drop the callback.
static_assert(Component::frameCallbacksOf<PrivateUpdate>() & Component::kUpdate);  // unsure: called

// A module gets each hook its class overrides, privately too.
TEST_F(FrameOrder, AModuleGetsTheHooksItsClassOverridesPrivatelyToo) {
  class Private final : public WorldModule {
   public:
    explicit Private(Trace& t) : trace_(&t) {}

   private:
    // Private overrides are still reached through the base class: a virtual call checks access on
    // the type it is made through, not on the class that overrides.
    void frameStarted() override { trace_->push_back("frameStarted"); }
    void componentActiveChanged(Component& /*c*/, bool on) override { trace_->push_back(on ? "active" : "inactive"); }
    void componentDestroyed(Component& /*c*/) override { trace_->push_back("destroyed"); }
    Trace* trace_;
  };
  world.addModule<Private>(trace);
  GameObject* go = world.CreateGameObject("a");
  go->AddComponent<NoFrameCallbacks>();
  world.step(kFrame);
  world.DestroyImmediate(go);
  // Adding the component reports it active, and destroying its object reports it inactive before
  // destroyed. The object's Transform adds no lines of its own.
  EXPECT_EQ(trace, (Trace{"active", "frameStarted", "inactive", "destroyed"}));
}

TEST_F(FrameOrder, ComponentsWithSomeCallbacksKeepCreationOrderAndFollowTheirFlagsMidWalk) {
  Recorder* a = record(world.CreateGameObject("a"), "A");
  GameObject* lu = world.CreateGameObject("lu");
  lu->AddComponent<LateAndUpdate>(trace);
  lu->AddComponent<NoFrameCallbacks>();
  // Made without knowing its type: every callback is walked, and the virtual call still picks
  // the right one.
  world.CreateGameObject("l")->AddComponent(std::make_unique<LateOnly>(trace));
  Recorder* b = record(world.CreateGameObject("b"), "B");
  trace.clear();
  frame();
  // The walks keep creation order across classes: A, then the object `lu`, then the lone LateOnly,
  // then B. LateUpdate has two "L" lines, one from each of the middle two, while Update has a
  // single line for them.
  EXPECT_EQ(trace, (Trace{"#1", "A.Start", "B.Start", "A.Update", "LU.Update", "B.Update", "A.LateUpdate",
                          "L.LateUpdate", "L.LateUpdate", "B.LateUpdate"}));
  // A's Update switches off the object with the partial components and B; A's LateUpdate
  // switches them back on: they take part again in the same walk.
  a->onUpdate = [&](Recorder&) {
    // These come after `lu` and B have had their place in the fixed step but before their turn in
    // Update. LU.Update and B.Update are therefore missing from frame 2, while both take part in
    // LateUpdate again.
    lu->SetActive(false);
    b->setEnabled(false);
  };
  a->onLateUpdate = [&](Recorder&) {
    lu->SetActive(true);
    b->setEnabled(true);
  };
  trace.clear();
  frame();
  EXPECT_EQ(trace, (Trace{"#2", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.OnDisable", "A.LateUpdate",
                          "B.OnEnable", "L.LateUpdate", "L.LateUpdate", "B.LateUpdate"}));
  // Destroyed mid-walk: gone from every list at once, and the lists stay right afterwards.
  bool destroyed = false;  // once: `lu` is freed by the destroy
  // Replaces the hook that disabled B, so B.Update is back in frame 3. `lu` is destroyed while the
  // Update walk is about to reach it: LU.Update must not come, and only the LateOnly on its own
  // object is left to write an "L" line.
  a->onUpdate = [&](Recorder&) {
    if (!destroyed) world.DestroyImmediate(lu);
    destroyed = true;
  };
  // The old hook would call SetActive on `lu`, which no longer exists by the next LateUpdate, so
  // it has to be emptied first.
  a->onLateUpdate = {};
  trace.clear();
  frames(2);
  EXPECT_EQ(trace, (Trace{"#3", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                          "L.LateUpdate", "B.LateUpdate", "#4", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                          "B.Update", "A.LateUpdate", "L.LateUpdate", "B.LateUpdate"}));
}

}  // namespace
}  // namespace tw::test
