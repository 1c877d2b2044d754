// Steering by drags and the machine's scripted moves around the boss fight.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "player/PlayerMovementController.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// One physics step per frame, so that each frame slides the machine once.
constexpr float kStep = 0.02f;
constexpr float kScreenWidth = 1080;

class Steering : public test::EngineTest {
 protected:
  void Load(float smoothness = 8) {
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Machine", "components": [{"type": "PlayerMovementController",
        "_smoothness": )" + std::to_string(smoothness) +
                                             R"(,
        "_model": "Machine/Model", "_modelAnimator": "Machine/Model"}],
       "children": [{"name": "Model", "components": [
         {"type": "AnimationController", "_controller": "scenes/animations/machine_idle.json"}]}]}]})",
                                         "steering"));
    Step();
  }
  void Step(int count = 1) { Frames(count, kStep); }
  void Pointer(bool down, bool held, float x) {
    engine.GetInput().SetPointer({down, held, !held && !down, Vec2(x, 500)});
  }
  // Presses at `from` and drags to `to`: the frame reads the drag, the next step slides.
  void Drag(float from, float to) {
    Pointer(true, true, from);
    Step();
    Pointer(false, true, to);
    Step(2);
  }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  SceneObject& Machine() { return *engine.ActiveScene().Find("Machine"); }
  SceneObject& Model() { return *engine.ActiveScene().Find("Machine/Model"); }
  PlayerMovementController& Controller() {
    return *Machine().GetComponent<PlayerMovementController>();
  }
  float Roll() {
    const float z = QuatToEuler(Model().LocalRotation()).z;
    return z > 180 ? z - 360 : z;
  }
};

// With `_smoothness` 50 a step covers the whole way (50 x 0.02 = 1), so x shows the target.
TEST_F(Steering, TheDragIsRelativeToThePressAndClampedToTheRoad) {
  struct Case {
    float startX, pressX, dragX, depth, targetX;
  };
  const Case cases[] = {
      {0, 540, 540 + 0.4f * kScreenWidth, 1, 3.5f},       // 40 % of the width: full deflection
      {0, 540, 540 + 0.2f * kScreenWidth, 0.5f, 1.75f},   // half of it
      {0, 100, 1000, 1, 3.5f},                            // more than 40 %: still 1
      {2, 540, 540 + 0.4f * kScreenWidth, 1, 3.5f},       // from x = 2: 3.5, not 5.5
      {2, 540, 540 - 0.4f * kScreenWidth, -1, -1.5f},     // to the left of the press: 2 - 3.5
      {-3, 600, 400, -200 / kScreenWidth * 2.5f, -3.5f},  // clamped on the left
  };
  Load(50);
  States().CallLevelStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "from x " << c.startX << ", drag " << c.pressX << " -> " << c.dragX);
    Machine().SetPosition({c.startX, 0, 0});
    Drag(c.pressX, c.dragX);
    EXPECT_NEAR(Controller().SlideDepth(), c.depth, 1e-5f);
    EXPECT_NEAR(Machine().Position().x, c.targetX, 1e-4f);
    Pointer(false, false, c.dragX);
    Step();
  }
}

TEST_F(Steering, EachStepClosesAShareOfTheGapAndRollsTheModelAgainstTheMotion) {
  Load();
  States().CallLevelStart();
  EXPECT_FALSE(Model().GetComponent<AnimationController>()->GetBool("Idle"));
  Drag(540, 540 + 0.4f * kScreenWidth);
  EXPECT_NEAR(Machine().Position().x, 0.16f * 3.5f, 1e-4f) << "8 x 0.02 of the way";
  EXPECT_NEAR(Roll(), -0.56f * 15, 1e-3f) << "moving right rolls to a negative z angle";
  EXPECT_EQ(Machine().Position().y, 0.0f);
  EXPECT_EQ(Machine().Position().z, 0.0f);

  // Held still, the roll follows the distance moved per step and fades as the gap closes.
  Step(60);
  EXPECT_NEAR(Machine().Position().x, 3.5f, 0.01f);
  EXPECT_GT(Roll(), -0.02f);
  EXPECT_LT(Roll(), 0.0f) << "the frame does not straighten the roll while the drag goes on";

  // Dragging left rolls the other way; a release leaves the machine where it is.
  Pointer(false, true, 540);
  Step(2);
  EXPECT_GT(Roll(), 0.0f);
  Pointer(false, false, 540);
  Step(2);
  const float released = Machine().Position().x;
  Step(120);
  EXPECT_EQ(Machine().Position().x, released);
  EXPECT_NEAR(Roll(), 0.0f, 0.01f) << "only the roll eases back";
}

// A frame of two physics steps (30 frames a second) slides twice, as two frames of one step do.
TEST_F(Steering, EveryStepOfALongFrameSlidesAndOnceSteeringStopsOnlyTheRequestedOne) {
  Load();
  States().CallLevelStart();
  Pointer(true, true, 540);
  Frames(1, 2 * kStep);
  Pointer(false, true, 540 + 0.4f * kScreenWidth);
  Frames(1, 2 * kStep);  // reads the drag
  Frames(1, 2 * kStep);  // two steps slide toward it
  EXPECT_NEAR(Machine().Position().x, 3.5f * (1 - 0.84f * 0.84f), 1e-4f);

  // Steering stopped between frames: of the next frame's steps only the one already asked for
  // slides; then the glide to the centre line takes its first share of the way (3 x 0.04).
  const float before = Machine().Position().x;
  States().CallPrepareBossFight();
  Frames(1, 2 * kStep);
  const float slid = before + 0.16f * (3.5f - before);
  EXPECT_NEAR(Machine().Position().x, slid * (1 - 3 * 2 * kStep), 1e-4f);
}

TEST_F(Steering, APressWhileSteeringIsOffIsNotRecorded) {
  Load(50);
  Machine().SetPosition({1, 0, 0});
  Pointer(true, true, 900);  // in the main menu
  Step();
  EXPECT_EQ(Machine().Position().x, 1.0f);
  States().CallLevelStart();
  Pointer(false, true, 200);
  Step(2);
  // Measured from the press that was never recorded: x 0, base 0.
  EXPECT_NEAR(Machine().Position().x, 200 / kScreenWidth * 2.5f * 3.5f, 1e-4f);
}

TEST_F(Steering, StopMovementEndsTheDragAndGlidesToTheCentreLine) {
  Load();
  States().CallLevelStart();
  Drag(540, 1000);
  Step(40);
  States().CallPrepareBossFight();
  EXPECT_TRUE(Model().GetComponent<AnimationController>()->GetBool("Idle"));
  Pointer(false, true, 1000);  // no longer read
  Step(400);
  EXPECT_LE(std::abs(Machine().Position().x), 0.01f);
  EXPECT_NE(Machine().Position().x, 0.0f) << "stops within 0.01, without a snap";
}

TEST_F(Steering, TurningRoutinesEndExactlyOnTheirTarget) {
  Load();
  Machine().SetPosition({2, 0, 0});
  const Quat target = LookRotation(Vec3(-3, 0, 10) - Model().Position());
  Controller().LookAtPoint({-3, 0, 10});
  Step();
  const float first = Angle(Model().Rotation(), target);
  EXPECT_GT(first, 1.0f);
  Step(600);
  EXPECT_LT(Angle(Model().Rotation(), target), 1e-3f) << "snapped within 0.01 degrees";
}

TEST_F(Steering, TheDriveToTheAbsorbPointWaitsItsDelayAndStartsTheAbsorptionOnce) {
  Load();
  int absorbs = 0;
  struct Counter : Component {
    int* count = nullptr;
    void Count() { ++*count; }
  };
  auto& counter = Machine().AddComponent<Counter>();
  counter.count = &absorbs;
  States().OnAbsorbBoss.Subscribe(&counter, &Counter::Count);

  Controller().SetAbsorbBossPosition({0, 0, 5}, 2);
  Step(99);  // 1.98 s
  EXPECT_EQ(Machine().Position(), Vec3(0.0f));
  Step(2);
  EXPECT_GT(Machine().Position().z, 0.0f) << "the drive starts after the delay";
  EXPECT_LT(Angle(Model().Rotation(), Quat(1, 0, 0, 0)), 1e-3f)
      << "the turn starts half a delay later";
  Step(51);
  EXPECT_GT(Angle(Model().Rotation(), Quat(1, 0, 0, 0)), 1.0f);
  Step(1000);
  EXPECT_EQ(Machine().Position(), Vec3(0, 0, 5));
  EXPECT_LT(Angle(Model().Rotation(), LookRotation({0, 0, -1})), 1e-3f);
  EXPECT_EQ(absorbs, 1);

  // Less than a unit away: the absorption starts right after the wait; within 0.01: a snap only.
  Machine().SetPosition({0, 0, 4.5f});
  Controller().SetAbsorbBossPosition({0, 0, 5}, 0.1f);
  Step(6);
  EXPECT_EQ(absorbs, 2);
  Machine().SetPosition({0, 0, 5.005f});
  Controller().SetAbsorbBossPosition({0, 0, 5}, 0.1f);
  Step(6);
  EXPECT_EQ(Machine().Position(), Vec3(0, 0, 5));
  EXPECT_EQ(absorbs, 2);
}

}  // namespace
