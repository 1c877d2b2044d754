// The camera rig: the follow and its clamp, the poses per upgrade level and for the fight, and
// the shakes; and the hit reaction that drives one of them.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/random/Random.h"
#include "player/CameraController.h"
#include "player/DamageVisualization.h"
#include "player/PlayerHealth.h"
#include "player/UpgradeManager.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Builds the whole rig as JSON. The triggers are pasted in unquoted, so they must already be a
// JSON array. The camera starts on the same pose as "Level 0", so it is at rest until a level or
// the fight moves it. The shake animates a child of the camera object, which keeps it apart from
// the pose moves.
std::string Scene(float followSpeed, const std::string& triggers) {
  return R"({"objects": [
  {"name": "States", "components": [{"type": "GameStatesManager"}]},
  {"name": "Machine", "position": [0, 0.5, 2], "components": [
    {"type": "RigidBody", "_isKinematic": true},
    {"type": "HingeJoint"},
    {"type": "UpgradeManager", "_driverJoint": "Machine", "_progressBar": "Bar",
     "_upgrades": ["Options/A", "Options/B"]},
    {"type": "DamageVisualization", "_selfAnimator": "Machine/Model",
     "_animationTriggerNames": )" +
         triggers + R"(},
    {"type": "PlayerHealth", "_damageVisual": "Machine"}],
   "children": [{"name": "Model", "components": [
     {"type": "AnimationController", "_controller": "scenes/animations/machine_hit.json"}]}]},
  {"name": "Bar", "components": [{"type": "Image"},
    {"type": "AnimationController", "_controller": "scenes/animations/upgrade_bar.json"},
    {"type": "UpgradeProgressBar", "_progressLine": "Bar", "_animator": "Bar"}]},
  {"name": "Options", "children": [
    {"name": "A", "components": [{"type": "UpgradeOption", "_requiredPoints": 10}]},
    {"name": "B", "components": [{"type": "UpgradeOption", "_requiredPoints": 10}]}]},
  {"name": "Rig", "components": [{"type": "CameraController", "_player": "Machine",
    "_followSpeed": )" +
         std::to_string(followSpeed) + R"(, "_camera": "Rig/Axis/Camera", "_axis": "Rig/Axis",
    "_animator": "Rig/Axis/Camera/Shaker", "_fightAxisPoint": "Rig/Fight Axis",
    "_fightCameraPoint": "Rig/Axis/Fight", "_absorbBossPoint": "Rig/Axis/Absorb",
    "_upgradePoints": ["Rig/Axis/Level 0", "Rig/Axis/Level 1", "Rig/Axis/Level 2"]}],
   "children": [
    {"name": "Axis", "children": [
      {"name": "Camera", "position": [0, 7, -8], "rotation": [24, 0, 0], "children": [
        {"name": "Shaker", "components": [{"type": "Camera"}, {"type": "AnimationController",
          "_controller": "scenes/animations/camera_shake.json"}]}]},
      {"name": "Level 0", "position": [0, 7, -8], "rotation": [24, 0, 0]},
      {"name": "Level 1", "position": [0, 8, -9.5], "rotation": [25, 0, 0]},
      {"name": "Level 2", "position": [0, 9, -11], "rotation": [26, 0, 0]},
      {"name": "Fight", "position": [0, 10, -13], "rotation": [26, 0, 0]},
      {"name": "Absorb", "position": [0, 12, -9], "rotation": [48, 0, 0]}]},
    {"name": "Fight Axis", "rotation": [0, -28, 0]}]}]})";
}

class CameraRig : public test::EngineTest {
 protected:
  void Load(float followSpeed = 5, const std::string& triggers = R"(["Jolt", "Spin"])") {
    // Loading replaces the scene, and a test may do it twice. The accessors below therefore look
    // their objects up on each call instead of keeping references.
    ASSERT_TRUE(engine.LoadSceneFromText(Scene(followSpeed, triggers), "camera"));
    Frames(1);
  }
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  UpgradeManager& Upgrades() { return *Find("Machine").GetComponent<UpgradeManager>(); }
  std::string_view ShakeState() {
    return Find("Rig/Axis/Camera/Shaker").GetComponent<AnimationController>()->CurrentState();
  }
  std::string_view HitState() {
    return Find("Machine/Model").GetComponent<AnimationController>()->CurrentState();
  }
  // True once the camera has come to rest exactly on the point's local pose.
  bool CameraAt(const std::string& point) {
    const SceneObject& camera = Find("Rig/Axis/Camera");
    const SceneObject& target = Find("Rig/Axis/" + point);
    return camera.LocalPosition() == target.LocalPosition() &&
           camera.LocalRotation() == target.LocalRotation();
  }
};

TEST_F(CameraRig, FollowsThePlayerSidewaysOnlyAsFarAsTheClamp) {
  Load(60);  // 60 x 1/60 s: each frame lands on the target
  EXPECT_EQ(Find("Rig").Position(), Vec3(0, 0.5f, 2)) << "on the player from the first frame";
  struct Case {
    float playerX, rigX;
  };
  // Only x is clamped, to 1.5 on either side: 3 becomes 1.5 and -5 becomes -1.5, while -0.7 passes
  // unchanged. The player's y and z are followed in full.
  for (const Case& c : {Case{3, 1.5f}, Case{-0.7f, -0.7f}, Case{-5, -1.5f}, Case{1.5f, 1.5f}}) {
    Find("Machine").SetPosition({c.playerX, 1, 4});
    Frames(1);
    EXPECT_EQ(Find("Rig").Position(), Vec3(c.rigX, 1, 4)) << "player at x " << c.playerX;
  }
}

TEST_F(CameraRig, TheFollowClosesAShareOfTheGapEachFrame) {
  Load();
  Find("Machine").SetPosition({1.2f, 0.5f, 14});
  Frames(1);
  // At speed 5 a frame closes 5/60 of the gap. The sideways gap of 1.2 gives x = 0.1, and the gap
  // of 12 along z moves the rig from 2 to 3.
  EXPECT_NEAR(Find("Rig").Position().x, 1.2f * 5 * kFrame, 1e-5f);
  EXPECT_NEAR(Find("Rig").Position().z, 2 + 12 * 5 * kFrame, 1e-4f);
}

TEST_F(CameraRig, EachUpgradeLevelHasItsPoseAndTheFightTakesItsOwn) {
  Load();
  States().CallLevelStart();
  // Ten points complete the first option, which sends the camera from height 7 towards 8. After 20
  // frames, a third of a second, it must still be on the way.
  Upgrades().IncreaseUpgradeProgress(10);
  Frames(20);
  const Vec3 halfway = Find("Rig/Axis/Camera").LocalPosition();
  EXPECT_GT(halfway.y, 7.0f);
  EXPECT_LT(halfway.y, 8.0f);
  // A rise during the move turns it toward the new pose from where the camera is.
  Upgrades().IncreaseUpgradeProgress(10);
  Frames(2);
  // A move that restarted from the old level's pose would drop the camera below the height it had
  // already reached.
  EXPECT_GT(Find("Rig/Axis/Camera").LocalPosition().y, halfway.y);
  // Five seconds is ample time for the move to finish. The pose is then compared exactly, so the
  // move has to end on its target and not merely approach it.
  Frames(300);
  EXPECT_TRUE(CameraAt("Level 2"));
  Upgrades().DecreaseUpgradeProgress(30);
  Upgrades().DecreaseUpgradeProgress(30);
  Frames(300);
  EXPECT_TRUE(CameraAt("Level 0")) << "drops move it back";
  Upgrades().DecreaseUpgradeProgress(30);  // level 0 reported again: already there
  Frames(1);
  EXPECT_TRUE(CameraAt("Level 0"));

  States().CallPrepareBossFight();
  Frames(300);
  EXPECT_TRUE(CameraAt("Fight"));
  // The fight turns the axis as well as moving the camera. The camera's pose is local to the axis,
  // so the check above alone would not notice a missing turn.
  EXPECT_EQ(Find("Rig/Axis").LocalRotation(), Find("Rig/Fight Axis").LocalRotation());
}

// A move toward a pose closes a share of the gap each frame and snaps onto the pose only once
// within 0.01, in world units and in degrees: it never jumps from farther away.
TEST_F(CameraRig, AMoveSnapsOntoItsPoseOnlyWithinAHundredth) {
  struct Case {
    const char* name;
    Vec3 offset;    // of the camera's start from the pose of level 1
    float degrees;  // of its start's pitch from the pose's
  };
  for (const Case c : {Case{"position", {0, 0.05f, 0}, 0}, Case{"rotation", {0, 0, 0}, 0.05f}}) {
    SCOPED_TRACE(c.name);
    Load();
    States().CallLevelStart();
    SceneObject& camera = Find("Rig/Axis/Camera");
    const SceneObject& pose = Find("Rig/Axis/Level 1");
    camera.SetLocalPose(pose.LocalPosition() + c.offset,
                        pose.LocalRotation() * EulerToQuat({c.degrees, 0, 0}));
    Upgrades().IncreaseUpgradeProgress(10);
    // The rate of 3 closes 5 % of the gap a frame: the frame that snaps starts within
    // 0.01 / 0.95 of the pose.
    float gap = 0;
    int frames = 0;
    while (!CameraAt("Level 1") && frames < 120) {
      gap = std::max(glm::distance(camera.LocalPosition(), pose.LocalPosition()),
                     Angle(camera.LocalRotation(), pose.LocalRotation()));
      EXPECT_GT(gap, 0.01f) << "frame " << frames << ": near enough, yet not snapped";
      Frames(1);
      ++frames;
    }
    EXPECT_TRUE(CameraAt("Level 1"));
    EXPECT_GT(frames, 1) << "it eases in before it snaps";
    EXPECT_LT(gap, 0.0106f) << "snapped from farther than 0.01";
  }
}

TEST_F(CameraRig, TheDuelsEndShakesAtOnceAndMovesToTheAbsorbPoseAfterTheDelay) {
  Load();
  // The delay of 0.6 s is 36 frames. The first 35 frames end at about 0.58 s, just before the move
  // may begin.
  States().CallPostBossFight(0.6f);
  Frames(1);
  EXPECT_EQ(ShakeState(), "Victory Shake");
  Frames(34);  // 0.58 s
  // The shake is already playing here, yet the pose still matches exactly because only the child
  // below the camera is shaken.
  EXPECT_TRUE(CameraAt("Level 0"));
  Frames(300);
  EXPECT_TRUE(CameraAt("Absorb"));
  Frames(60);
  // Exactly zero is required, since an offset left over from the shake would shift the view for
  // good.
  EXPECT_EQ(Find("Rig/Axis/Camera/Shaker").LocalPosition(), Vec3(0.0f)) << "the shake settles";

  // A fresh scene puts the camera back on its first pose, so the defeat is tested without the
  // absorb move before it.
  Load();
  States().CallDefeat(1);
  Frames(1);
  EXPECT_EQ(ShakeState(), "Defeat Shake");
  Frames(300);
  EXPECT_TRUE(CameraAt("Level 0")) << "a lost duel only shakes";
}

// With a fixed seed the hits play the animations that the game's random source draws.
TEST_F(CameraRig, EveryHitDrawsItsAnimationAndShakesTheCamera) {
  Load();
  // Runs in step with the engine's own source: both start from the same seed, and one number is
  // drawn per hit. Another draw from the game's source during this test, even an unrelated one,
  // would shift the sequence and make the expected names wrong.
  Random expected(1);  // the fixture's engine seed
  int jolts = 0;
  for (int hit = 0; hit < 12; ++hit) {
    // The remainder 0, 1 or 2 becomes a damage of -1, 0 or 1. The reaction has to play for all
    // three, so it does not depend on health being lost.
    Find("Machine").GetComponent<PlayerHealth>()->DealDamage(hit % 3 - 1.0f);  // -1, 0 or 1
    Frames(1);
    const char* drawn = expected.Range(0, 2) == 0 ? "Jolt" : "Spin";
    EXPECT_EQ(HitState(), drawn) << "hit " << hit;
    EXPECT_EQ(ShakeState(), "Hit Shake");
    jolts += HitState() == "Jolt" ? 1 : 0;
    // One second lets the animation return to rest, so the next hit starts from the same state and
    // its name can be read after a single frame.
    Frames(60);
    EXPECT_EQ(HitState(), "Rest");
  }
  // Both animations must have occurred among the twelve hits. Otherwise the comparison with the
  // drawn names would prove nothing about the choice.
  EXPECT_GT(jolts, 0);
  EXPECT_LT(jolts, 12);
}

TEST_F(CameraRig, WithOneTriggerEveryHitPlaysIt) {
  Load(5, R"(["Spin"])");
  auto& damage = *Find("Machine").GetComponent<DamageVisualization>();
  for (int hit = 0; hit < 5; ++hit) {
    // Called directly, without going through the health component, so this tests the choice of
    // animation alone. With a single name in the list the result has to be the same each time.
    damage.SetRandomExplosionAnimation();
    Frames(1);
    EXPECT_EQ(HitState(), "Spin");
    Frames(60);
  }
}

// A spin that would sweep past the roadside clearance gives way to the other hit animation: the
// draws go on as ever, and in the road's middle the spin plays again.
TEST_F(CameraRig, NearTheRoadsideTheSpinGivesWayToTheJolt) {
  Load(5, R"(["Jolt", "Spin"], "_spinTrigger": "Spin", "_spinReach": 1.5,
    "_roadsideClearance": 3)");
  auto& damage = *Find("Machine").GetComponent<DamageVisualization>();
  Random expected(1);  // the fixture's engine seed
  for (const float x : {2.0f, -2.0f, 0.0f}) {
    Find("Machine").SetPosition({x, 0.5f, 2});
    int spins = 0;
    for (int hit = 0; hit < 8; ++hit) {
      const bool drewSpin = expected.Range(0, 2) == 1;
      damage.SetRandomExplosionAnimation();
      Frames(1);
      EXPECT_EQ(HitState(), drewSpin && x == 0 ? "Spin" : "Jolt") << "x " << x << ", hit " << hit;
      spins += HitState() == "Spin" ? 1 : 0;
      Frames(60);
    }
    if (x == 0) {
      EXPECT_GT(spins, 0);
    }
  }
}

}  // namespace
