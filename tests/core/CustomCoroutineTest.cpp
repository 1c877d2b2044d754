/*
 * Checks the life of a restartable coroutine handle: starting, stopping, finishing, restarting and
 * losing its owner. The routines write to the owner's journal as they run, and a Finished
 * subscriber records what the handle reports at that moment, so a test can compare one ordered
 * list of events. A routine runs inside Start up to its first wait, and Frames then carries it
 * past that wait.
 */
#include "core/CustomCoroutine.h"

#include "support/Journal.h"

using namespace engine;
using test::Journal;

namespace {

struct Owner : Component {
  Journal journal;
  CustomCoroutine<> waiting{this, &Owner::Waiting};
  CustomCoroutine<> immediate{this, &Owner::Immediate};
  CustomCoroutine<Vec3> carrying{this, &Owner::Carrying};
  CustomCoroutine<int, float, bool, Vec3> fourArgs{this, &Owner::FourArgs};
  int restartsLeft = 0;

  Routine Waiting() {
    journal.push_back("start");
    co_await WaitFrame{};
    journal.push_back("end");
  }
  Routine Immediate() {
    journal.push_back("immediate");
    co_return;
  }
  Routine Carrying(Vec3 point) {
    co_await WaitFrame{};
    journal.push_back("carried " + std::to_string(static_cast<int>(point.x)));
  }
  Routine FourArgs(int a, float b, bool c, Vec3 d) {
    journal.push_back(
        std::to_string(a + static_cast<int>(b) + (c ? 1 : 0) + static_cast<int>(d.z)));
    co_return;
  }
  void Finished() {
    journal.push_back(std::string("finished, processing=") +
                      (waiting.IsProcessing() ? "yes" : "no"));
    // The count drops on each finish: with 1, the first finish starts another run and the second
    // does not, which keeps the restart from repeating forever.
    if (restartsLeft-- > 0) waiting.Start();
  }
  void ImmediateFinished() { journal.push_back("immediate finished"); }
};

class CustomCoroutines : public test::EngineTest {
 protected:
  Owner& owner = engine.CreateObject("Owner").AddComponent<Owner>();
};

TEST_F(CustomCoroutines, StartingTwiceLeavesOnlyTheSecondRunAlive) {
  owner.waiting.Finished.Subscribe(&owner, &Owner::Finished);
  owner.waiting.Start();
  owner.waiting.Start();
  EXPECT_TRUE(owner.waiting.IsProcessing());
  Frames(3);
  // Both runs write their start, but the second Start ends the first run at its wait, so one end
  // and one finish follow.
  EXPECT_EQ(owner.journal, (Journal{"start", "start", "end", "finished, processing=no"}));
  EXPECT_FALSE(owner.waiting.IsProcessing());
}

TEST_F(CustomCoroutines, StopEndsSilentlyAndIsHarmlessWhenIdle) {
  owner.waiting.Finished.Subscribe(&owner, &Owner::Finished);
  owner.waiting.Stop();  // never started
  owner.waiting.Start();
  owner.waiting.Stop();
  EXPECT_FALSE(owner.waiting.IsProcessing());
  owner.waiting.Stop();
  Frames(3);
  EXPECT_EQ(owner.journal, (Journal{"start"}));
}

TEST_F(CustomCoroutines, AFinishedSubscriberMayRestartTheSameHandle) {
  owner.waiting.Finished.Subscribe(&owner, &Owner::Finished);
  owner.restartsLeft = 1;
  owner.waiting.Start();
  Frames(1);
  EXPECT_TRUE(owner.waiting.IsProcessing()) << "the restarted run is alive after the raise";
  Frames(1);
  EXPECT_EQ(owner.journal, (Journal{"start", "end", "finished, processing=no", "start", "end",
                                    "finished, processing=no"}));
}

TEST_F(CustomCoroutines, ARoutineWithoutAWaitEndsNormallyInsideStart) {
  owner.immediate.Finished.Subscribe(&owner, &Owner::ImmediateFinished);
  owner.immediate.Start();
  EXPECT_FALSE(owner.immediate.IsProcessing());
  EXPECT_EQ(owner.journal, (Journal{"immediate", "immediate finished"}));
  // The float is cut to 2 and true counts as 1, so 1 + 2 + 1 + 4 gives 8.
  owner.fourArgs.Start(1, 2.5f, true, Vec3(0, 0, 4));
  EXPECT_EQ(owner.journal.back(), "8");
}

TEST_F(CustomCoroutines, ArgumentsAreCopiedAtStart) {
  Vec3 point(5, 0, 0);
  owner.carrying.Start(point);
  // The routine is still waiting here and reads its argument later, so a reference to this
  // variable would give 9.
  point.x = 9;
  Frames(1);
  EXPECT_EQ(owner.journal, (Journal{"carried 5"}));
}

TEST_F(CustomCoroutines, DeactivatedOwnerLeavesTheHandleReportingARunUntilTheNextStop) {
  owner.waiting.Finished.Subscribe(&owner, &Owner::Finished);
  owner.waiting.Start();
  owner.Object().SetActive(false);
  // Deactivation has ended the routine without raising Finished, and the handle still reports
  // processing after that; Stop clears it below.
  EXPECT_TRUE(owner.waiting.IsProcessing());
  owner.Object().SetActive(true);
  Frames(2);
  EXPECT_EQ(owner.journal, (Journal{"start"})) << "the run ended with the deactivation";
  owner.waiting.Stop();
  EXPECT_FALSE(owner.waiting.IsProcessing());
  owner.waiting.Start();
  Frames(1);
  EXPECT_EQ(owner.journal.back(), "finished, processing=no");
}

}  // namespace
