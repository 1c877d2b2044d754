/*
 * Checks how coroutines run by the engine's scheduler start, wait, nest, stop and end with their
 * owner. A test component writes lines to the fixture's journal around its waits, so the journal
 * shows how far a routine got and in what order. Tests start a routine, advance the engine by
 * frames, often of a chosen length, and compare the journal with what should have run by then.
 */
#include "platform/log/Log.h"
#include "platform/routine/FramePool.h"
#include "support/Journal.h"

using namespace engine;
using test::Journal;

namespace {

class Routines : public test::EngineTest {
 protected:
  struct Actor : Component {
    // Has to point at a journal before the first Note, which OnDisable also calls; MakeActor sets
    // it.
    Journal* journal = nullptr;
    void Note(const std::string& what) { journal->push_back(what); }

    Routine Waits() {
      Note("begin");
      co_await WaitFrame{};
      Note("after frame");
      co_await WaitSeconds{0.5f};
      Note("after seconds");
      co_await WaitPhysicsStep{};
      Note("after step");
    }
    Routine Inner() {
      Note("inner begin");
      co_await WaitFrame{};
      Note("inner end");
    }
    Routine Outer() {
      Note("outer begin");
      co_await Inner();
      Note("outer end");
    }
    Routine Immediate() {
      Note("immediate");
      co_return;
    }
    // Takes a pointer because the handle does not exist yet when the arguments are evaluated; the
    // body reads it only once it runs.
    Routine StopsItself(RoutineHandle* self) {
      Note("running");
      StopRoutine(*self);
      Note("still runs to its next wait");
      co_await WaitFrame{};
      Note("never");
    }
    Routine DeactivatesOwnObject() {
      Note("deactivating");
      Object().SetActive(false);
      co_await WaitFrame{};
      Note("never");
    }
    void OnDisable() override { Note("disabled"); }
  };

  Actor& MakeActor() {
    auto& actor = engine.CreateObject("Actor").AddComponent<Actor>();
    actor.journal = &journal;
    return actor;
  }
};

// A paused engine's clock stands still: timed waits and physics steps wait for the resume, while
// frames go on with a frame time of 0 and the wall clock's time for the interface.
TEST_F(Routines, APausedEngineHoldsTimedWaitsAndPhysicsStepsUntilItResumes) {
  Actor& actor = MakeActor();
  actor.StartRoutine(actor.Waits());
  engine.RunFrame(0.1f);
  ASSERT_EQ(journal.back(), "after frame");
  engine.SetPaused(true);
  // 30 frames of 0.1 s are 3 s of real time, far past the 0.5 s wait, yet the clock stays at 0.1
  // s.
  Frames(30, 0.1f);
  EXPECT_EQ(journal.back(), "after frame");
  EXPECT_EQ(engine.GetTime().FrameTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine.GetTime().RealFrameTime(), 0.1f);
  EXPECT_FLOAT_EQ(static_cast<float>(engine.GetTime().Now()), 0.1f);
  engine.SetPaused(false);
  Frames(5, 0.1f);
  EXPECT_EQ(journal.back(), "after seconds");
  engine.SetPaused(true);
  Frames(10, 0.1f);
  EXPECT_EQ(journal.back(), "after seconds") << "no physics step while paused";
  engine.SetPaused(false);
  engine.RunFrame(0.02f);
  EXPECT_EQ(journal.back(), "after step");
}

TEST_F(Routines, FirstStepRunsInsideStartAndEachWaitResumesAtItsPoint) {
  Actor& actor = MakeActor();
  const RoutineHandle handle = actor.StartRoutine(actor.Waits());
  EXPECT_EQ(journal, (Journal{"begin"}));
  EXPECT_TRUE(engine.GetScheduler().IsRunning(handle));

  engine.RunFrame(0.1f);
  EXPECT_EQ(journal.back(), "after frame");
  engine.RunFrame(0.1f);
  engine.RunFrame(0.1f);
  engine.RunFrame(0.1f);
  engine.RunFrame(0.1f);
  EXPECT_EQ(journal.back(), "after frame") << "0.4 s of 0.5 s have passed";
  engine.RunFrame(0.1f);
  EXPECT_EQ(journal.back(), "after seconds") << "exactly 0.5 s resumes despite float rounding";
  // Frame time adds up towards a physics step: one 0.01 s frame is too short, the second completes
  // it.
  engine.RunFrame(0.01f);
  EXPECT_EQ(journal.back(), "after seconds") << "no physics step in a 0.01 s frame";
  engine.RunFrame(0.01f);
  EXPECT_EQ(journal.back(), "after step");
  EXPECT_FALSE(engine.GetScheduler().IsRunning(handle));
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Actor& actor = MakeActor();
  actor.StartRoutine(actor.Outer());
  EXPECT_EQ(journal, (Journal{"outer begin", "inner begin"}));
  // One frame finishes both: when the inner routine ends, the outer goes on in the same frame
  // instead of waiting for the next.
  Frames(1);
  EXPECT_EQ(journal, (Journal{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(Routines, ARoutineThatNeverWaitsEndsInsideStart) {
  Actor& actor = MakeActor();
  EXPECT_FALSE(actor.StartRoutine(actor.Immediate()));
  EXPECT_EQ(journal, (Journal{"immediate"}));
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, StopEndsAtOnceAndIsHarmlessTwice) {
  Actor& actor = MakeActor();
  const RoutineHandle handle = actor.StartRoutine(actor.Outer());
  // Stopping the outer routine also ends the inner one it awaits, so neither end is written. The
  // second call gets a handle whose routine is already gone.
  actor.StopRoutine(handle);
  actor.StopRoutine(handle);
  Frames(3);
  EXPECT_EQ(journal, (Journal{"outer begin", "inner begin"}));
}

TEST_F(Routines, ARoutineStoppedWhileItRunsIsDestroyedWhenItHandsBackControl) {
  Actor& actor = MakeActor();
  // Prepare returns the handle without running the body, so it is filled in before StopsItself
  // reads it; StartRoutine would run the first step before its result could be assigned.
  RoutineHandle handle = engine.GetScheduler().Prepare(actor.Id(), actor.StopsItself(&handle));
  engine.GetScheduler().Run(handle);
  Frames(2);
  EXPECT_EQ(journal, (Journal{"running", "still runs to its next wait"}));
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, DeactivatingItsOwnObjectEndsTheRoutine) {
  Actor& actor = MakeActor();
  actor.StartRoutine(actor.DeactivatesOwnObject());
  Frames(2);
  EXPECT_EQ(journal, (Journal{"deactivating", "disabled"}));
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);

  LogCapture log;
  EXPECT_FALSE(actor.StartRoutine(actor.Waits()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start: the object is inactive"));
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
  Actor& actor = MakeActor();
  actor.StartRoutine(actor.Waits());
  // Destruction waits for the end of the frame, so the first frame still resumes the routine once
  // and OnDisable follows.
  engine.Destroy(actor.Object());
  Frames(60);
  EXPECT_EQ(journal, (Journal{"begin", "after frame", "disabled"}))
      << "the routine goes on until the end of the frame, then ends with its owner";
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Routines, StartingRoutinesAfterWarmUpTakesNothingFromTheHeap) {
  Actor& actor = MakeActor();
  // Each Outer needs two coroutine frames, its own and Inner's, so this warm-up has 16 alive at
  // once. Later rounds need no more, as the engine frames between them let all routines finish
  // first.
  for (int i = 0; i < 8; ++i) actor.StartRoutine(actor.Outer());
  Frames(2);
  const std::size_t before = FramePool::HeapAllocations();
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 8; ++i) actor.StartRoutine(actor.Outer());
    Frames(2);
  }
  EXPECT_EQ(FramePool::HeapAllocations(), before);
}

}  // namespace
