// The boss: its aiming rules, how the game's boss reacts to the fight's moments, and the
// absorb manager's sweep from the top down: the heights it takes, the order and the timing of
// the pieces it hands to the ray, and a restart of the sweep.
//
// Frames last 1/64 s, so that the sweep's steps are exact.

#include <map>

#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbablePart.h"
#include "boss/BossAbsorbManager.h"
#include "boss/BossController.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "support/DuelScene.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Scenes loaded from text put the boss through its aiming, its reactions to the duel's moments and
// the sweep of its shattered pieces. Boss loads a scene behind a GameStatesManager and lets one
// frame pass; BossAbsorb builds on it with a touch by the ray and a record of the frame in which a
// piece arrived. Tests raise events by calling the components directly, step time with Frames, and
// read the outcome back from scene objects found by path.
constexpr float kTick = 1.0f / 64.0f;

class Boss : public test::EngineTest {
 protected:
  // `objects` is one or more JSON objects joined by commas, placed after the states manager in the
  // same list. The ASSERT leaves only Load, so the calling test still runs on after a failed load.
  void Load(const std::string& objects) {
    ASSERT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "States", "components": [{"type": "GameStatesManager"}]}, )" +
            objects + "]}",
        "boss"));
    Frames(1, kTick);
  }
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  bool Playing(const std::string& path) {
    return Find(path).GetComponent<ParticleEffect>()->IsPlaying();
  }
};

// The two bones stand at different places, so one shared direction could not satisfy both. They
// start with a roll of 30 degrees, which tells a kept roll from one that aiming has reset.
std::string AimingBoss(bool badAxes) {
  return R"({"name": "Boss", "components": [{"type": "BossController", "_animator": "Boss/Animator",
      "_badAxes": )" +
         std::string(badAxes ? "true" : "false") +
         R"(, "_aimingBones": ["Boss/Model/Head", "Boss/Model/Gun"],
      "_fullVersion": "Boss/Model", "_shatteredVersion": "Boss/Pieces"}],
    "children": [
      {"name": "Animator", "components": [{"type": "AnimationController",
         "_controller": "scenes/animations/machine_part.json"}]},
      {"name": "Model", "children": [
        {"name": "Head", "position": [0, 8, 0], "rotation": [0, 180, 30]},
        {"name": "Gun", "position": [2, 5, 1], "rotation": [0, 180, 30]}]},
      {"name": "Pieces", "active": false}]})";
}

TEST_F(Boss, BonesFaceThePointOrWithBadAxesFollowItsHeadingWithTheOppositePitchAndTheirRoll) {
  // The scene is loaded again before each aim, so the bones start from their written rotation and
  // not from the previous aim. From the head at (0, 8, 0) the first point lies about 31 degrees
  // below level, the second exactly level.
  for (const Vec3 point : {Vec3(1, 2, -10), Vec3(-3, 8, -6)}) {
    SCOPED_TRACE(point.x);
    Load(AimingBoss(false));
    Find("Boss").GetComponent<BossController>()->AimAt(point);
    const Vec3 headToPoint = glm::normalize(point - Find("Boss/Model/Head").Position());
    EXPECT_LT(glm::distance(Find("Boss/Model/Head").Forward(), headToPoint), 1e-5f);
    EXPECT_LT(glm::distance(Find("Boss/Model/Gun").Forward(),
                            glm::normalize(point - Find("Boss/Model/Gun").Position())),
              1e-5f);
    // Copied by value, because the next Load brings in another scene and the result of the plain
    // rule is still needed to compare with.
    const Quat straight = Find("Boss/Model/Head").Rotation();

    Load(AimingBoss(true));
    Find("Boss").GetComponent<BossController>()->AimAt(point);
    const Vec3 bad = QuatToEuler(Find("Boss/Model/Head").Rotation());
    const Vec3 good = QuatToEuler(straight);
    EXPECT_NEAR(bad.y, good.y, 1e-3f) << "the same heading";
    // Compared as a difference of angles, since the same pitch can be written a full turn apart.
    // For the first point, 31 degrees down under the plain rule must become 31 degrees up.
    EXPECT_NEAR(DeltaAngle(bad.x, -good.x), 0.0f, 1e-3f) << "the opposite pitch";
    EXPECT_NEAR(bad.z, 30.0f, 1e-3f) << "its own roll";
  }
  // A point level with the bone: no pitch to mirror; both rules give the same heading.
  Load(AimingBoss(true));
  Find("Boss").GetComponent<BossController>()->AimAt(Vec3(5, 8, -4));
  const Vec3 bad = QuatToEuler(Find("Boss/Model/Head").Rotation());
  EXPECT_NEAR(DeltaAngle(bad.x, 0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(DeltaAngle(bad.y, QuatToEuler(LookRotation(Vec3(5, 0, -4))).y), 0.0f, 1e-3f);
}

TEST_F(Boss, TheGamesBossWakesChargesFiresAndAfterAWinShatters) {
  const std::string muzzle = "Boss/Full/Rig/Torso/Arm Left/Gun/Muzzle/";
  // A duel ends only one way, so each outcome gets a freshly loaded boss and plays the whole
  // sequence from sleep. Anything looked up by path belongs to that pass of the loop.
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    Load(R"({"name": "Boss", "template": "scenes/templates/boss.json"})");
    const auto& rig = *Find("Boss/Full/Rig").GetComponent<AnimationController>();
    EXPECT_EQ(rig.CurrentState(), "Asleep");
    EXPECT_FALSE(Find("Boss/Full/Rig/Torso/Head/Eye Left").ActiveSelf()) << "its eyes are dark";
    EXPECT_FALSE(Find("Boss/Shattered").ActiveSelf()) << "set up with the level, then hidden";

    States().CallPrepareBossFight();
    EXPECT_TRUE(Playing(muzzle + "Charge"));
    Frames(96, kTick);  // 1.5 s
    EXPECT_EQ(rig.CurrentState(), "Idle") << "it has risen";
    EXPECT_TRUE(Find("Boss/Full/Rig/Torso/Head/Eye Left").ActiveSelf());

    States().CallBossFight();
    EXPECT_TRUE(Playing(muzzle + "Flare"));
    EXPECT_FALSE(Playing(muzzle + "Charge"));

    if (won) {
      States().CallPostBossFight(0.6f);
    } else {
      States().CallDefeat(1.0f);
    }
    // Checked with no frame in between: the swap of the whole boss for its pieces, and the end of
    // the flare, must happen inside the call that ends the duel. After a defeat the boss stays
    // whole.
    EXPECT_EQ(Find("Boss/Full").ActiveSelf(), !won);
    EXPECT_EQ(Find("Boss/Shattered").ActiveSelf(), won);
    EXPECT_FALSE(Playing(muzzle + "Flare")) << "firing stops";
  }
}

// Pieces at heights 4, 4, 3, 2 and 1 under a manager; the game's machine brings the ray.
std::string Shattered(const std::string& pieces) {
  // The parent has no position of its own, so the heights given to the pieces are also their
  // heights in the world.
  return R"({"template": "scenes/templates/machine.json", "name": "Player"},
    {"name": "Shattered", "components": [{"type": "BossAbsorbManager"}], "children": [)" +
         pieces + "]}";
}
std::string Piece(const std::string& name, float height) {
  return R"({"name": ")" + name + R"(", "position": [0, )" + std::to_string(height) +
         R"(, 6], "components": [{"type": "AbsorbablePart"}]})";
}

class BossAbsorb : public Boss {
 protected:
  BossAbsorbManager& Manager() { return *Find("Shattered").GetComponent<BossAbsorbManager>(); }
  // Calls the trigger handler directly with the ray's object, so the sweep's start does not depend
  // on where the ray stands or on the physics finding an overlap.
  void Touch() { Manager().OnTriggerEnter(AbsorbRay::Instance->Object()); }
  // The pass at which each piece reached the ray (0: never), counting the frame of the touch as 0.
  std::map<std::string, int> Passes(int frames, float frameTime = kTick) {
    // try_emplace keeps the first frame in which a piece was seen, though it is met again while
    // the ray holds it. A piece that never arrives gets no entry, so comparing whole maps also
    // catches missing ones.
    std::map<std::string, int> passes;
    for (int frame = 1; frame <= frames; ++frame) {
      Frames(1, frameTime);
      for (const Ref<AbsorbablePart>& part : AbsorbRay::Instance->AbsorbingParts()) {
        passes.try_emplace(part->Object().Name(), frame);
      }
    }
    return passes;
  }
};

TEST_F(BossAbsorb, ThePiecesGoToTheRayFromTheTopDownInASweepOfOneOverTheSpeed) {
  Load(Shattered(Piece("Crown", 4) + "," + Piece("Crest", 4) + "," + Piece("Chest", 3) + "," +
                 Piece("Hip", 2) + "," + Piece("Foot", 1)));
  EXPECT_EQ(Manager().MaxPartHeight(), 4.0f);
  // The sweep ends 0.1 below the lowest piece, here 1 - 0.1 = 0.9. That gives the range of 4 - 0.9
  // = 3.1 used below.
  EXPECT_FLOAT_EQ(Manager().MinPartHeight(), 0.9f);
  EXPECT_EQ(Manager().BossParts().size(), 5u);

  Manager().OnTriggerEnter(Find("Player/Machine"));
  Frames(2, kTick);
  EXPECT_TRUE(AbsorbRay::Instance->AbsorbingParts().empty()) << "only the ray's touch counts";

  Touch();
  // Pass k compares with 4 - 3.1 (k - 1) / 64: a piece at y goes at the first k with
  // (k - 1) / 64 >= (4 - y) / 3.1.
  EXPECT_EQ(Passes(70), (std::map<std::string, int>{
                            {"Crown", 1}, {"Crest", 1}, {"Chest", 22}, {"Hip", 43}, {"Foot", 63}}));
  EXPECT_TRUE(Manager().BossParts().empty());
}

// With frames of 0.1 s the last pass compares with 4 - 3.1 x 0.9 = 1.21, above the foot; the
// sweep still ends with every piece handed over, whatever the frames' length.
TEST_F(BossAbsorb, PiecesBelowTheLastPassesThresholdAreHandedOverAsTheSweepEnds) {
  Load(Shattered(Piece("Top", 4) + "," + Piece("Knee", 1.3f) + "," + Piece("Foot", 1)));
  Touch();
  // The knee needs (4 - 1.3) / 3.1 = 0.87 of the sweep, so it passes on its own at the tenth
  // frame, where the threshold is 1.21. The foot at 1 is still under it and goes in the same frame
  // only because the sweep is ending.
  EXPECT_EQ(Passes(12, 0.1f), (std::map<std::string, int>{{"Top", 1}, {"Knee", 10}, {"Foot", 10}}))
      << "no piece of the boss is left standing";
}

TEST_F(BossAbsorb, PiecesAllAtOneHeightGoInTheFirstPass) {
  Load(Shattered(Piece("A", 2) + "," + Piece("B", 2) + "," + Piece("C", 2)));
  EXPECT_EQ(Manager().MaxPartHeight(), 2.0f);
  // The 0.1 margin keeps the range above zero even when the heights are equal. The first threshold
  // is 2, the pieces' own height, so a piece exactly at the threshold counts as reached.
  EXPECT_FLOAT_EQ(Manager().MinPartHeight(), 1.9f);
  Touch();
  EXPECT_EQ(Passes(2), (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"C", 1}}));
}

TEST_F(BossAbsorb, ASecondTouchRestartsTheSweepFromTheTopAndHandsNothingOverTwice) {
  Load(Shattered(Piece("Top", 4) + "," + Piece("Middle", 2.5f) + "," + Piece("Bottom", 1)));
  Touch();
  Frames(40, kTick);  // past the middle
  // The middle needs 1.5 / 3.1 of the sweep and goes at pass 32, the bottom at pass 63. Without a
  // restart the bottom would follow 23 frames after the second touch; with one, 40 frames are too
  // few and 70 are enough.
  ASSERT_EQ(AbsorbRay::Instance->AbsorbingParts().size(), 2u);
  Touch();
  const std::size_t held = AbsorbRay::Instance->AbsorbingParts().size();
  Frames(40, kTick);
  EXPECT_EQ(AbsorbRay::Instance->AbsorbingParts().size(), held) << "the bottom is not reached yet";
  Frames(30, kTick);
  EXPECT_TRUE(Manager().BossParts().empty());
  EXPECT_EQ(AbsorbRay::Instance->AbsorbingParts().size(), 3u) << "each piece once";
}

TEST_F(BossAbsorb, AChildWithoutAnAbsorbablePartIsReportedAndLeftStanding) {
  // The capture must exist before Load, since the manager reports the child while the scene is
  // being set up.
  LogCapture log;
  Load(Shattered(Piece("Top", 4) + R"(, {"name": "Plain", "position": [0, 3, 0]})"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Plain\" has no AbsorbablePart"));
  EXPECT_EQ(Manager().BossParts().size(), 1u);
}

}  // namespace
