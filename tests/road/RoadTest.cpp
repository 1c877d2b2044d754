/*
 * Checks how the road's speed changes over a level and how its segments are recycled and finished
 * off with the boss fight segment. The two halves use separate scenes: the movement tests have no
 * generator, and the generator tests have no `RoadMovement`, so there the segments change place
 * only when the generator moves them. Both are driven through the `GameStatesManager` of the
 * loaded scene, and tests then count frames to reach a given moment. Disabling a segment is how
 * the tests ask for recycling.
 */
#include <cmath>
#include <stdexcept>

#include "core/GameStatesManager.h"
#include "platform/log/Log.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"
#include "road/RoadSegment.h"
#include "support/DuelScene.h"
#include "support/Journal.h"

using namespace engine;

namespace {

class RoadFixture : public test::EngineTest {
 protected:
  GameStatesManager& Manager() { return *GameStatesManager::Instance; }
  // Throws (and so fails the test) rather than following a null pointer.
  SceneObject& Find(const std::string& path) {
    SceneObject* object = engine.ActiveScene().Find(path);
    if (object == nullptr) throw std::runtime_error("no object at " + path);
    return *object;
  }
};

class RoadMovementTest : public RoadFixture {
 protected:
  RoadMovementTest() {
    // EXPECT, since ASSERT cannot be used in a constructor: a failed load is reported, but the
    // test body still runs.
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Road", "components": [{"type": "RoadMovement"}]}]})",
                                         "road"));
    engine.RunFrame(kFrame);
  }
  RoadMovement& Movement() { return *Find("Road").GetComponent<RoadMovement>(); }
};

TEST_F(RoadMovementTest, StandsStillUntilTheStartThenBoostsSettlesAndStops) {
  Frames(30);
  EXPECT_EQ(Find("Road").Position(), Vec3(0.0f));

  Manager().CallLevelStart();
  Frames(60);
  // Each frame closes 2/60 of the gap to 3, starting from 0: 3 x (1 - (1 - 2/60)^60) is about
  // 2.61.
  EXPECT_NEAR(Movement().SpeedMult(), 2.6f, 0.05f) << "rate 2 for one second toward 3";
  EXPECT_LT(Find("Road").Position().z, 0.0f);
  Frames(600);
  EXPECT_EQ(Movement().SpeedMult(), 1.0f) << "eased to cruising, snapped within 0.01";
  const float z = Find("Road").Position().z;
  Frames(60);
  EXPECT_NEAR(Find("Road").Position().z, z - 6.0f, 1e-3f) << "6 units a second at cruising";

  Manager().CallPrepareBossFight();
  Frames(600);
  EXPECT_EQ(Movement().SpeedMult(), 0.0f);
  const Vec3 stopped = Find("Road").Position();
  Frames(10);
  EXPECT_EQ(Find("Road").Position(), stopped);
}

TEST_F(RoadMovementTest, AStopDuringTheBoostIsReplacedByTheSettlingChange) {
  Manager().CallLevelStart();
  // A third of a second, still within the boost, so the change to cruising is yet to come. It
  // takes over from the stop, and the road ends at 1 where a stop after the boost ends at 0.
  Frames(20);
  Manager().CallPrepareBossFight();
  Frames(600);
  EXPECT_EQ(Movement().SpeedMult(), 1.0f);
}

// After the boost the road eases back toward cruising at its start deceleration (0.5 here), not
// at its acceleration (2): the gap to 1 shrinks by (1 - 0.5 / 60) a frame.
TEST_F(RoadMovementTest, TheBoostEasesBackToCruisingAtTheStartDeceleration) {
  // Replaces the scene from the fixture's constructor with one whose rates are written out, so the
  // expected curve does not rest on the defaults.
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Road", "components": [{"type": "RoadMovement", "_acceleration": 2,
        "_startSpeedDuration": 0.5, "_startSpeedMult": 3, "_startDeceleration": 0.5}]}]})",
                                       "road"));
  Frames(1);
  Manager().CallLevelStart();
  // The boost of 0.5 s takes 30 frames; one more makes sure that it has ended.
  Frames(31);  // the boost is over
  const float boosted = Movement().SpeedMult();
  Frames(60);
  // The gap shrinks to about 0.61 of itself in 60 frames. At the acceleration of 2 it would shrink
  // to about 0.13, far outside the tolerance.
  EXPECT_NEAR(Movement().SpeedMult(), 1 + (boosted - 1) * std::pow(1 - 0.5f / 60, 60.0f), 0.02f);
}

TEST_F(RoadMovementTest, ALongFrameReachesTheGoalInOneStep) {
  // Raises the limit on a frame's time so that the 0.6 s below count in full.
  engine.GetTime().SetMaxFrameTime(0.6f);
  Manager().CallLevelStart();
  // 2 x 0.6 is 1.2, and the share is held at 1, so the multiplier lands on 3 and does not
  // overshoot.
  engine.RunFrame(0.6f);  // rate 2 x 0.6 s >= 1
  EXPECT_EQ(Movement().SpeedMult(), 3.0f);
}

// Segments of length 10 under the road root; the final segment waits outside the road.
class RoadGeneratorTest : public RoadFixture {
 protected:
  // `segments` holds the children as JSON, joined by commas. The final segment is loaded beside
  // the road and not under it, so "Road/Final" finds nothing until the generator has placed it.
  void Load(const std::string& segments, float levelDuration = 20) {
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Road", "components": [{"type": "RoadGenerator", "_levelDuration": )" +
                                             std::to_string(levelDuration) +
                                             R"(, "_bossFightSegment": "Final"}],
       "children": [)" + segments + R"(]},
      )" + test::DuelObjects("Final", test::kDuelDamages, false) +
                                             "]}",
                                         "road"));
    engine.RunFrame(kFrame);
  }
  RoadGenerator& Generator() { return *Find("Road").GetComponent<RoadGenerator>(); }
  static std::string Segment(const std::string& name, float x, float z) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "components": [{"type": "RoadSegment"}]})";
  }
};

TEST_F(RoadGeneratorTest, TheNextPositionIsOneLengthBeyondTheFarthestChild) {
  Load(Segment("A", 0, 0) + "," + Segment("B", 2, 10) + "," + Segment("C", 5, 10));
  EXPECT_EQ(Generator().Offset(), 10.0f);
  // B and C share the largest z, 10. B comes first, so its x of 2 is kept and one length is added:
  // 10 + 10 = 20.
  EXPECT_EQ(Generator().GetNextSegmentPosition(), Vec3(2, 0, 20)) << "the first of equal z wins";

  Find("Road/A").GetComponent<RoadSegment>()->SetEnabled(false);
  EXPECT_EQ(Find("Road/A").Position(), Vec3(2, 0, 20)) << "a disabled segment jumps to the front";
}

TEST_F(RoadGeneratorTest, ChildrenAtOrBehindZeroGiveTheOffsetAlone) {
  Load(Segment("A", 3, -20) + "," + Segment("B", 3, -10));
  // Only children beyond z = 0 count as the farthest. With none there, the position starts from
  // the origin, so the segments' x of 3 is not taken over either.
  EXPECT_EQ(Generator().GetNextSegmentPosition(), Vec3(0, 0, 10));
}

TEST_F(RoadGeneratorTest, FewerThanTwoSegmentsAreReported) {
  // Must exist before `Load`, as the error is logged while the scene loads or runs its first
  // frame.
  LogCapture log;
  Load(Segment("A", 0, 0));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Нужно хотя бы 2 сегмента для корректной работы генератора."));
  EXPECT_EQ(Generator().Offset(), 0.0f);
}

TEST_F(RoadGeneratorTest, TheFinalSegmentIsPlacedAtTheFrontAndTheRoadStopsGrowing) {
  Load(Segment("A", 0, 0) + "," + Segment("B", 0, 10), 1.0f);
  Manager().CallLevelStart();
  // 59 frames are just short of the level's one second; the frame after the check completes it.
  for (int i = 0; i < 59; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(engine.ActiveScene().Find("Road/Final"), nullptr) << "not before the level time";
  engine.RunFrame(kFrame);
  SceneObject* final = engine.ActiveScene().Find("Road/Final");
  ASSERT_NE(final, nullptr) << "a child of the road root once placed";
  EXPECT_TRUE(final->ActiveSelf());
  // One length beyond B, which stands at 10.
  EXPECT_EQ(final->Position(), Vec3(0, 0, 20));
  EXPECT_TRUE(Generator().StopGeneration())
      << "the farthest segment lay beyond z = 0, so the road stops at once";

  Find("Road/A").GetComponent<RoadSegment>()->SetEnabled(false);
  EXPECT_EQ(Find("Road/A").Position(), Vec3(0, 0, 0)) << "after the stop segments stay put";
}

TEST_F(RoadGeneratorTest, WithTheRoadAtZeroOneMoreSegmentFollowsTheFinalOne) {
  // All segments behind z = 0 when the final one is placed: recycling goes on until a request
  // finds a child beyond the final segment's z; that request still moves its segment.
  Load(Segment("A", 0, -20) + "," + Segment("B", 0, -10), 0.5f);
  Manager().CallLevelStart();
  Frames(31);
  SceneObject& final = *engine.ActiveScene().Find("Road/Final");
  // Both segments are behind zero, so the final one gets the offset alone.
  EXPECT_EQ(final.Position(), Vec3(0, 0, 10));
  EXPECT_FALSE(Generator().StopGeneration());

  Find("Road/A").GetComponent<RoadSegment>()->SetEnabled(false);
  EXPECT_EQ(Find("Road/A").Position(), Vec3(0, 0, 20)) << "the farthest was the final segment";
  EXPECT_FALSE(Generator().StopGeneration()) << "10 is not beyond the final segment's 10";
  // A now stands at 20, beyond the final segment's 10, so this request stops the generation and
  // still puts B at 20 + 10.
  Find("Road/B").GetComponent<RoadSegment>()->SetEnabled(false);
  EXPECT_TRUE(Generator().StopGeneration());
  EXPECT_EQ(Find("Road/B").Position(), Vec3(0, 0, 30)) << "the stopping request still moves it";
  // A was left disabled above, so it has to be enabled before it can be disabled anew. Were the
  // road still growing, A would go to 40, one length beyond B.
  Find("Road/A").GetComponent<RoadSegment>()->SetEnabled(true);
  Find("Road/A").GetComponent<RoadSegment>()->SetEnabled(false);
  EXPECT_EQ(Find("Road/A").Position(), Vec3(0, 0, 20));
}

}  // namespace
