// The first level run headless with a pointer script, as a player steers: a tap starts it, a
// drag to the right and back across the road moves the machine the drag's way, never past the
// clamp, and the camera and the machine's sprung body follow. A hit's spin turns the machine
// but leaves its ray where it was.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "absorb/AbsorbRay.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/input/PointerScript.h"
#include "platform/log/Log.h"
#include "player/CameraController.h"
#include "player/PlayerMovementController.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1080 x 1920 screen: a tap on the start image, then one long press dragged right by 40 % of
// the width, held, dragged back to 40 % left of the press, held, and released.
constexpr const char* kScript = R"(
30 tap 540 1100
90 down 540 900
100 move 760 900
110 move 972 900
200 move 600 900
215 move 300 900
230 move 108 900
330 up 108 900
)";

TEST(LevelPlayer, APointerScriptSteersTheMachineAcrossTheRoadAndBackWithinTheClamp) {
  test::RegisterTestComponents();
  LogCapture log;
  Engine engine(EngineSettings{GAME_DATA_DIR, 12345});
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(0));
  std::vector<PointerCommand> script;
  std::string error;
  ASSERT_TRUE(ParsePointerScript(kScript, "steering script", script, error)) << error;

  ScriptedPointer pointer(std::move(script));
  std::vector<float> machineX(420);
  float widestLag = 0;
  float widestRig = 0;
  float clamp = 0;
  for (int frame = 0; frame < 420; ++frame) {
    engine.GetInput().SetPointer(pointer.NextFrame(frame));
    engine.RunFrame(kFrame);
    if (frame < 2) continue;  // the boot scene hands over to the level
    SceneObject& machine = *engine.ActiveScene().Find("Player/Machine");
    const SceneObject& body = *engine.ActiveScene().Find("Player/Suspension");
    clamp = machine.GetComponent<PlayerMovementController>()->HorizontalClamp();
    machineX[frame] = machine.Position().x;
    ASSERT_LE(std::abs(machineX[frame]), clamp) << "frame " << frame;
    ASSERT_EQ(machine.Position().z, 0.0f) << "the machine keeps its place on the road";
    widestLag = std::max(widestLag, glm::distance(body.Position(), machine.Position()));
    widestRig = std::max(widestRig,
                         std::abs(engine.FindComponent<CameraController>()->Object().Position().x));
  }
  EXPECT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);
  EXPECT_EQ(machineX[95], 0.0f) << "a press never makes the machine jump";
  EXPECT_GT(machineX[105], 0.2f) << "it follows the drag to the right";
  EXPECT_GT(machineX[112], machineX[105]);
  EXPECT_NEAR(machineX[199], clamp, 0.01f) << "a full drag takes it to the clamp";
  EXPECT_LT(machineX[220], machineX[205]) << "and back the other way";
  EXPECT_NEAR(machineX[329], -clamp, 0.01f)
      << "40 % of the width to the left of the press: the other clamp";
  EXPECT_EQ(machineX[419], machineX[340]) << "a release leaves it where it is";
  EXPECT_LE(widestRig, 1.5f) << "the camera's sideways follow stops at its clamp";
  EXPECT_GT(widestLag, 0.05f) << "the sprung body lags behind the steering";
  EXPECT_LT(widestLag, 1.0f) << "and the hinge holds it to the machine";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Seconds of play from a flick of 40 % of the screen to the right until the machine has come
// 90 % of the way to where the flick sends it, in frames of `frameTime` seconds: the level
// started by a tap, the flick a press and, a frame later, the finger 40 % of the width away.
float SecondsToNinetyPercent(float frameTime) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 12345});
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return -1;
  const auto frameAt = [&](float seconds) { return static_cast<int>(seconds / frameTime); };
  const int press = frameAt(1.5f);
  using Kind = PointerCommand::Kind;
  std::vector<PointerCommand> script = {
      {frameAt(0.5f), Kind::Down, {540, 1100}},  // the tap that starts the level
      {frameAt(0.5f) + 1, Kind::Up, {540, 1100}},
      {press, Kind::Down, {540, 900}},
      {press + 1, Kind::Move, {540 + 0.4f * 1080, 900}},
  };
  ScriptedPointer pointer(std::move(script));
  float from = 0, goal = 0, lastX = 0;
  for (int frame = 0; frame < frameAt(4); ++frame) {
    engine.GetInput().SetPointer(pointer.NextFrame(frame));
    engine.RunFrame(frameTime);
    if (frame < press + 1) continue;
    const SceneObject& machine = *engine.ActiveScene().Find("Player/Machine");
    const float x = machine.Position().x;
    if (frame == press + 1) {  // the frame that reads the flick; the slide follows it
      from = x;
      goal = machine.GetComponent<PlayerMovementController>()->HorizontalClamp();
    } else if (const float mark = from + 0.9f * (goal - from); x >= mark) {
      // Between the frames that straddle the mark, as if the machine moved evenly.
      const float share = (mark - lastX) / (x - lastX);
      return (static_cast<float>(frame - press - 2) + share) * frameTime;
    }
    lastX = x;
  }
  return -1;
}

TEST(LevelPlayer, AFlickMovesTheMachineAsFastAtThirtyFramesASecondAsAtSixtyOrAHundredTwenty) {
  const float atSixty = SecondsToNinetyPercent(1.0f / 60);
  ASSERT_GT(atSixty, 0.0f) << "the machine reaches 90 % of the flick";
  const float atThirty = SecondsToNinetyPercent(1.0f / 30);
  const float atHundredTwenty = SecondsToNinetyPercent(1.0f / 120);
  std::printf("time to 90 %% of a flick: %.3f s at 30 fps, %.3f s at 60, %.3f s at 120\n", atThirty,
              atSixty, atHundredTwenty);
  EXPECT_NEAR(atThirty, atSixty, 0.1f * atSixty);
  EXPECT_NEAR(atHundredTwenty, atSixty, 0.1f * atSixty);
}

// The spin swings the emitter far out to the sides; were the ray to follow it, a mine would
// sweep the traffic of both lanes into the ray.
TEST(LevelPlayer, AHitsSpinLeavesTheRayWhereItWas) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(1));
  engine.RunFrame(kFrame);
  GameStatesManager::Instance->CallLevelStart();
  for (int frame = 0; frame < 60; ++frame) engine.RunFrame(kFrame);
  Scene& scene = engine.ActiveScene();
  const SceneObject& emitter = *scene.Find("Player/Suspension/Body/Model/Hit/Base/Emitter Core");
  const SceneObject& ray = AbsorbRay::Instance->Object();
  const float machineX = scene.Find("Player/Machine")->Position().x;
  scene.Find("Player/Suspension/Body/Model/Hit")
      ->GetComponent<AnimationController>()
      ->SetTrigger("Spin");
  float emitterSwing = 0;
  float raySwing = 0;
  for (int frame = 0; frame < 45; ++frame) {
    engine.RunFrame(kFrame);
    emitterSwing = std::max(emitterSwing, std::abs(emitter.Position().x - machineX));
    raySwing = std::max(raySwing, std::abs(ray.Position().x - machineX));
  }
  EXPECT_GT(emitterSwing, 1.0f) << "the machine spun";
  EXPECT_LT(raySwing, 0.1f);
}

}  // namespace
