/*
 * Checks delayed and repeating calls that a component schedules by method name, from the due frame
 * to cancelling, destruction and failure. A test spawns Recorders in the fixture's world,
 * registers named methods with addInvokable, schedules them and steps 1/60 s frames. It then reads
 * the shared trace, the run times captured by hooks, or the log. Names must be registered before
 * they are scheduled, as an unknown one is refused with an error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

using Invoking = WorldTest;

// Compares whole lines, so the full "label.name" is needed and frame markers such as "#3" do not
// count.
int countOf(const Trace& t, const std::string& line) { return static_cast<int>(std::count(t.begin(), t.end(), line)); }

TEST_F(Invoking, ACallRunsInTheFrameItFallsDue) {
  Recorder* a = spawn("A");
  std::vector<float> at;
  a->addInvokable("Call", [&](Recorder&) { at.push_back(Time::time()); });
  // One frame first, so that the delay is measured from 1/60 s and not from zero. The call is then
  // due at 1/60 + 15/60 = 16/60 s, right on a frame boundary, hence the small allowance for float
  // rounding in the lower bound.
  frame();
  a->Invoke("Call", 0.25f);
  EXPECT_TRUE(a->IsInvoking("Call"));
  frames(60);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_GE(at[0], 1.0f / 60 + 0.25f - 1e-5f);
  EXPECT_LT(at[0], 1.0f / 60 + 0.25f + 1.0f / 60);
  EXPECT_FALSE(a->IsInvoking("Call"));
}

TEST_F(Invoking, ARepeatingCallKeepsItsRateWithoutDrift) {
  Recorder* a = spawn("A");
  std::vector<float> at;
  a->addInvokable("Tick", [&](Recorder&) { at.push_back(Time::time()); });
  a->InvokeRepeating("Tick", 0.1f, 0.21f);  // not a whole number of frames
  // Runs fall due at 0.1, 0.31 and so on up to 1.99 s, which makes ten; the eleventh would be at
  // 2.2 s.
  frames(120);                              // 2 s
  ASSERT_EQ(at.size(), 10u);
  for (std::size_t k = 0; k < at.size(); ++k) {
    const float due = 0.1f + 0.21f * static_cast<float>(k);
    EXPECT_GE(at[k], due - 1e-4f) << k;
    // Counting the next run from the frame that ran the last one would fail here: 0.21 s is 12.6
    // frames, so each run would round up to 13 and the lag would pass one frame at the fourth run.
    EXPECT_LT(at[k], due + 1.0f / 60) << k;
  }
  EXPECT_TRUE(a->IsInvoking("Tick"));
}

// What is done to the owner or its parent after two frames; the two destroying cases are the ones
// that end its calls.
enum class Owner { Disabled, Inactive, InactiveParent, Destroyed, DestroyedImmediately };

class InvokeOwner : public WorldTest, public ::testing::WithParamInterface<Owner> {};

TEST_P(InvokeOwner, CallsKeepRunningUntilTheOwnerIsDestroyed) {
  GameObject* parent = world.CreateGameObject("parent");
  Recorder* a = spawn("A");
  a->transform()->SetParent(parent->transform());
  a->addInvokable("Tick");
  a->addInvokable("Once");
  a->InvokeRepeating("Tick", 0.0f, 0.1f);
  a->Invoke("Once", 0.5f);
  frames(2);
  switch (GetParam()) {
    case Owner::Disabled:
      a->setEnabled(false);
      break;
    case Owner::Inactive:
      a->gameObject()->SetActive(false);
      break;
    case Owner::InactiveParent:
      parent->SetActive(false);
      break;
    case Owner::Destroyed:
      world.Destroy(a->gameObject());
      break;
    case Owner::DestroyedImmediately:
      world.DestroyImmediate(a->gameObject());
      break;
  }
  // Drops the Tick that was due at time 0. The next 60 frames end at 62/60 s and cover the Ticks
  // due at 0.1 to 1.0 s, ten in all, and the single Once at 0.5 s.
  trace.clear();
  frames(60);
  const bool destroyed = GetParam() == Owner::Destroyed || GetParam() == Owner::DestroyedImmediately;
  EXPECT_EQ(countOf(trace, "A.Tick"), destroyed ? 0 : 10);
  EXPECT_EQ(countOf(trace, "A.Once"), destroyed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Owners, InvokeOwner,
                         ::testing::Values(Owner::Disabled, Owner::Inactive, Owner::InactiveParent, Owner::Destroyed,
                                           Owner::DestroyedImmediately));

TEST_F(Invoking, CancelByNameRemovesEveryPendingRunOfThatNameOnly) {
  Recorder* a = spawn("A");
  Recorder* b = spawn("B");
  for (Recorder* r : {a, b}) {
    r->addInvokable("Hide");
    r->addInvokable("Show");
  }
  a->Invoke("Hide", 0.1f);
  a->Invoke("Hide", 0.2f);
  // Two single calls and a repeating one now wait under the same name, so cancelling must go on
  // past the first match.
  a->InvokeRepeating("Hide", 0.05f, 0.1f);
  a->Invoke("Show", 0.1f);
  // The same name on another component must survive the cancel on a.
  b->Invoke("Hide", 0.1f);
  a->CancelInvoke("Hide");
  EXPECT_FALSE(a->IsInvoking("Hide"));
  EXPECT_TRUE(a->IsInvoking("Show"));
  EXPECT_TRUE(b->IsInvoking("Hide"));
  // Half a second, well past the latest due time of 0.2 s, so a call that was left behind would
  // show in the trace.
  frames(30);
  EXPECT_EQ(countOf(trace, "A.Hide"), 0);
  EXPECT_EQ(countOf(trace, "A.Show"), 1);
  EXPECT_EQ(countOf(trace, "B.Hide"), 1);
}

TEST_F(Invoking, CancelAllRemovesEveryNameOfThatComponent) {
  Recorder* a = spawn("A");
  a->addInvokable("Hide");
  a->addInvokable("Show");
  a->Invoke("Hide", 0.1f);
  a->InvokeRepeating("Show", 0.1f, 0.1f);
  a->CancelInvoke();
  EXPECT_FALSE(a->IsInvoking(""));
  frames(30);
  EXPECT_EQ(countOf(trace, "A.Hide") + countOf(trace, "A.Show"), 0);
}

TEST_F(Invoking, ARepeatingCallCanCancelItselfFromInsideTheCall) {
  Recorder* a = spawn("A");
  int runs = 0;
  a->addInvokable("Tick", [&](Recorder& r) {
    // The cancel comes while the entry is being run, so the scheduler must not put it back for
    // another turn afterwards. Without it, 60 frames at 0.05 s would give far more than three
    // runs.
    if (++runs == 3) r.CancelInvoke("Tick");
  });
  a->InvokeRepeating("Tick", 0.0f, 0.05f);
  frames(60);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(a->IsInvoking("Tick"));
}

TEST_F(Invoking, AnUnknownNameLogsAnErrorAndSchedulesNothing) {
  LogCapture log;
  Recorder* a = spawn("A");
  a->addInvokable("Known");
  a->Invoke("LevelCompleteCall", 0.1f);
  a->InvokeRepeating("Missing", 0.0f, 0.1f);
  EXPECT_FALSE(a->IsInvoking("LevelCompleteCall"));
  EXPECT_FALSE(a->IsInvoking(""));
  frames(30);
  const auto errors = log.texts(LogLevel::Error);
  // One error per scheduling attempt, in the order of the attempts: the repeating call does not
  // log again during the 30 frames.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("LevelCompleteCall"), std::string::npos);
  EXPECT_NE(errors[1].find("Missing"), std::string::npos);
  EXPECT_EQ(countOf(trace, "A.Known"), 0);
}

TEST_F(Invoking, CallsDueInTheSameFrameRunInSchedulingOrder) {
  Recorder* a = spawn("A");
  Recorder* b = spawn("B");
  for (Recorder* r : {a, b}) {
    r->addInvokable("X");
    r->addInvokable("Y");
  }
  frame();
  // Scheduled against creation order, on purpose.
  b->Invoke("Y", 0.1f);
  a->Invoke("X", 0.1f);
  b->Invoke("X", 0.1f);
  a->Invoke("Y", 0.1f);
  // Start was recorded in the frame above and is not among the kinds that without() drops, so it
  // has to be cleared here.
  trace.clear();
  frames(10);
  const Trace t = without({"Update", "LateUpdate", "FixedUpdate"});
  Trace calls;
  // Takes out the "#n" frame markers, leaving the invoked calls alone for the comparison.
  std::copy_if(t.begin(), t.end(), std::back_inserter(calls), [](const std::string& s) { return s[0] != '#'; });
  EXPECT_EQ(calls, (Trace{"B.Y", "A.X", "B.X", "A.Y"}));
}

TEST_F(Invoking, AnExceptionInACallIsLoggedAndTheNextCallsStillRun) {
  LogCapture log;
  Recorder* a = spawn("A");
  a->addInvokable("Bad", [](Recorder&) { throw std::runtime_error("bad call"); });
  a->addInvokable("Good");
  a->InvokeRepeating("Bad", 0.0f, 0.1f);
  a->Invoke("Good", 0.0f);
  // Seven frames reach about 0.117 s, so Bad is due at 0 and 0.1 s but not yet at 0.2 s. Two
  // logged errors show that throwing does not end the repetition.
  frames(7);
  EXPECT_EQ(log.count("bad call"), 2);
  EXPECT_EQ(countOf(trace, "A.Good"), 1);
}

}  // namespace
}  // namespace tw::test
