/*
 * Checks when a coroutine's steps run, what ends a routine and what stays pending afterwards.
 * Small routines write notes through a Recorder into the fixture's trace, where every frame also
 * leaves a "#n" line; a test starts them, steps the world and compares the trace with the exact
 * order it expects. The first step runs inside StartCoroutine, so a routine started before frame 1
 * resumes for the first time in frame 1. Several tests also ask for a pending count of zero, which
 * shows that an ended routine is dropped and not merely silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

using Routines = WorldTest;

// Suspends n times and so needs n later frames to end. With n = 2, step0 comes at the start, step1
// one frame later and "done" two frames later; with n = 0 it notes "done" at once and never
// suspends.
Coroutine steps(Recorder& r, int n) {
  for (int i = 0; i < n; ++i) {
    r.note("step" + std::to_string(i));
    co_await nextFrame();
  }
  r.note("done");
}

// Despite its name, resumedAt receives the scaled time that passed, not a point in time. `started`
// is read in the first step, inside StartCoroutine. The float must outlive the routine, which
// writes to it frames later.
Coroutine waitThenNote(Recorder& r, float s, float* resumedAt) {
  const float started = Time::time();
  co_await seconds(s);
  *resumedAt = Time::time() - started;
  r.note("waited");
}

Coroutine noteAndEnd(Recorder& r) {
  r.note("instant");
  // The co_return is what makes this function a coroutine: without it the body has no co_ keyword
  // and would be a plain function that returns nothing.
  co_return;
}

// Suspends first, so that the exception leaves a resume in the middle of a frame and not the
// StartCoroutine call.
Coroutine throwAfterAFrame(Recorder& r) {
  co_await nextFrame();
  r.note("throwing");
  throw std::runtime_error("routine failed");
}

// Only the routine's own lines and the frame markers.
Trace routineLines(const Trace& t) {
  // Notes such as "A.instant" and "A.after" are dropped here as well, so tests that need them look
  // in the unfiltered trace.
  Trace out;
  for (const auto& s : t)
    if (s[0] == '#' || s.find(".step") != std::string::npos || s.find(".done") != std::string::npos ||
        s.find(".waited") != std::string::npos)
      out.push_back(s);
  return out;
}

TEST_F(Routines, TheFirstStepRunsInsideStartCoroutineAndTheRestInLaterFrames) {
  Recorder* a = spawn("A");
  trace.clear();
  const CoroutineId id = a->StartCoroutine(steps(*a, 2));
  EXPECT_TRUE(id);
  EXPECT_EQ(trace, (Trace{"A.step0"}));
  frames(3);
  EXPECT_EQ(routineLines(trace), (Trace{"A.step0", "#1", "A.step1", "#2", "A.done", "#3"}));
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineThatEndsInItsFirstStepLeavesNothingPending) {
  Recorder* a = spawn("A");
  a->StartCoroutine(noteAndEnd(*a));
  EXPECT_EQ(trace.back(), "A.instant");
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

enum class Stop { DisableComponent, Deactivate, DeactivateParent, Destroy, DestroyImmediate, StopAll, StopById };

// stepsAfterStop counts the frames after the stop in which the routine still runs a step: 0 when
// it ends at once, 1 for Destroy.
struct StopCase {
  Stop how;
  int stepsAfterStop;  // -1: never stops
};

class RoutineStop : public WorldTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStop, RoutinesEndWithTheirObjectButNotWithTheComponent) {
  const StopCase c = GetParam();
  GameObject* parent = world.CreateGameObject("parent");
  Recorder* a = spawn("A");
  a->transform()->SetParent(parent->transform());
  // Ten steps are more than the six frames of this test use up, so a routine that falls silent was
  // stopped and did not simply finish.
  const CoroutineId id = a->StartCoroutine(steps(*a, 10));
  frame();
  switch (c.how) {
    case Stop::DisableComponent:
      a->setEnabled(false);
      break;
    case Stop::Deactivate:
      a->gameObject()->SetActive(false);
      break;
    case Stop::DeactivateParent:
      parent->SetActive(false);
      break;
    case Stop::Destroy:
      world.Destroy(a->gameObject());
      break;
    case Stop::DestroyImmediate:
      world.DestroyImmediate(a->gameObject());
      break;
    case Stop::StopAll:
      a->StopAllCoroutines();
      break;
    case Stop::StopById:
      a->StopCoroutine(id);
      break;
  }
  frames(3);
  // Reactivating does not bring a stopped routine back.
  if (c.how == Stop::Deactivate) a->gameObject()->SetActive(true);
  if (c.how == Stop::DeactivateParent) parent->SetActive(true);
  frames(2);
  // Frame 1 runs before the stop, so frame f is the (f - 1)th after it. For Destroy (1), frame 2
  // gives 1 <= 1 and step2 is expected, while frame 3 gives 2 <= 1 and only its marker is. With -1
  // every frame up to 6 has its step.
  Trace expected{"A.step0", "#1", "A.step1"};
  for (int f = 2; f <= 6; ++f) {
    expected.push_back("#" + std::to_string(f));
    if (c.stepsAfterStop < 0 || f - 1 <= c.stepsAfterStop) expected.push_back("A.step" + std::to_string(f));
  }
  EXPECT_EQ(routineLines(trace), expected);
  // In the -1 case the routine has only reached step6 of ten and is rightly still pending, so the
  // count is not checked.
  if (c.stepsAfterStop >= 0) {
    EXPECT_EQ(world.pendingRoutineCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineStop,
                         ::testing::Values(StopCase{Stop::DisableComponent, -1}, StopCase{Stop::Deactivate, 0},
                                           StopCase{Stop::DeactivateParent, 0},
                                           // the object lives to the end of the frame it is destroyed in
                                           StopCase{Stop::Destroy, 1}, StopCase{Stop::DestroyImmediate, 0},
                                           StopCase{Stop::StopAll, 0}, StopCase{Stop::StopById, 0}));

TEST_F(Routines, StopCoroutineEndsOnlyThatRoutine) {
  Recorder* a = spawn("A");
  Recorder* b = record(a->gameObject(), "B");
  const CoroutineId first = a->StartCoroutine(steps(*a, 5));
  // Both routines are started on A's component; this one merely writes under B's name. The id
  // alone therefore has to tell them apart.
  a->StartCoroutine(steps(*b, 5));
  a->StopCoroutine(first);
  frames(5);
  EXPECT_EQ(routineLines(trace), (Trace{"A.step0", "B.step0", "#1", "B.step1", "#2", "B.step2", "#3", "B.step3", "#4",
                                        "B.step4", "#5", "B.done"}));
}

// Half a scaled second takes about 30 frames at scale 1, 60 at scale 0.5 and 15 at scale 2.
TEST_F(Routines, SecondsWaitForScaledTime) {
  for (const float scale : {1.0f, 0.5f, 2.0f}) {
    World w;
    Trace t;
    Recorder* a = w.CreateGameObject("a")->AddComponent<Recorder>("A", t);
    Time::setTimeScale(scale);
    float waited = -1.0f;
    int framesWaited = 0;
    w.step(kFrame);
    a->StartCoroutine(waitThenNote(*a, 0.5f, &waited));
    // The limit of 200 frames ends the loop if the routine never resumes; `waited` is then still
    // -1 and the first check below fails.
    while (std::find(t.begin(), t.end(), "A.waited") == t.end() && framesWaited < 200) {
      w.step(kFrame);
      ++framesWaited;
    }
    EXPECT_GE(waited, 0.5f - 1e-4f) << scale;
    // The wait may overshoot, but by less than one scaled frame: it ends in the first frame that
    // reaches the time.
    EXPECT_LT(waited, 0.5f + kFrame * scale) << scale;
    EXPECT_NEAR(framesWaited, 30.0f / scale, 1.0f) << scale;
  }
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAnErrorAndRunsNothing) {
  LogCapture log;
  Recorder* a = spawn("A");
  a->gameObject()->SetActive(false);
  trace.clear();
  // Calling steps() only builds the routine. Its body begins when StartCoroutine resumes it, so a
  // refused start leaves no step0 in the trace.
  const CoroutineId id = a->StartCoroutine(steps(*a, 3));
  EXPECT_FALSE(id);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  LogCapture log;
  Recorder* a = spawn("A");
  a->StartCoroutine(throwAfterAFrame(*a));
  a->StartCoroutine(steps(*a, 3));
  // The throw comes in frame 1 and the other routine is done in frame 3, so it has to survive two
  // more frames after the error.
  frames(4);
  EXPECT_EQ(log.count("routine failed"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.done"), 1);
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

Coroutine stopOtherThenStartInstant(Recorder& self, Recorder& other) {
  co_await nextFrame();
  other.gameObject()->SetActive(false);  // `other` has a routine due in this same pass
  self.StartCoroutine(noteAndEnd(self));
  self.note("after");
}

TEST_F(Routines, ARoutineMayStopAnotherDueInTheSamePassAndStartOneThatEndsAtOnce) {
  Recorder* a = spawn("A");
  Recorder* b = spawn("B");
  // A's routine is started first and so resumes first in frame 1, when B's is due but has not run
  // yet. That is why B.step1 never appears.
  a->StartCoroutine(stopOtherThenStartInstant(*a, *b));
  b->StartCoroutine(steps(*b, 3));
  frames(3);
  EXPECT_EQ(routineLines(trace), (Trace{"B.step0", "#1", "#2", "#3"}));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.after"), 1);
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsThere) {
  Recorder* a = spawn("A");
  struct Self {
    static Coroutine run(Recorder& r) {
      co_await nextFrame();
      r.note("hiding");
      r.gameObject()->SetActive(false);
      // Deactivation does not cut a step short: the code runs on to its next co_await, and only
      // there does the routine end for good.
      r.note("still in the step");
      co_await nextFrame();
      r.note("never");
    }
  };
  a->StartCoroutine(Self::run(*a));
  frames(3);
  a->gameObject()->SetActive(true);
  frames(2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.still in the step"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.never"), 0);
  EXPECT_EQ(world.pendingRoutineCount(), 0u);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Records and frames of ended routines are used again; none of that may leak into a later one.
TEST_F(Routines, ReusedRoutinesKeepTheirOwnIdsAndDeactivationStillStopsTheLiveOnes) {
  Recorder* a = spawn("A");
  const CoroutineId ended = a->StartCoroutine(steps(*a, 1));
  frames(2);  // ended: its record and frame are free again
  trace.clear();
  const CoroutineId live = a->StartCoroutine(steps(*a, 5));
  EXPECT_NE(live.value, ended.value);
  a->StopCoroutine(ended);  // an old id does not reach the routine now in its record
  frames(1);
  EXPECT_EQ(routineLines(trace), (Trace{"A.step0", "#3", "A.step1"}));

  // One routine ending by itself leaves the other counted: deactivation still stops it.
  a->StartCoroutine(noteAndEnd(*a));
  trace.clear();
  a->gameObject()->SetActive(false);
  frames(2);
  EXPECT_EQ(routineLines(trace), (Trace{"#4", "#5"}));
  EXPECT_EQ(world.pendingRoutineCount(), 0u);

  // Many routines at once, started and ended over and over, each still counts its own steps.
  a->gameObject()->SetActive(true);
  for (int round = 0; round < 3; ++round) {
    trace.clear();
    // The lengths 0, 1 and 2 take turns. Those of length 0 end inside StartCoroutine, the longest
    // in the second frame, so three frames are enough for all 50 to note "done".
    for (int i = 0; i < 50; ++i) a->StartCoroutine(steps(*a, i % 3));
    frames(3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.done"), 50);
    EXPECT_EQ(world.pendingRoutineCount(), 0u);
  }
}

}  // namespace
}  // namespace tw::test
