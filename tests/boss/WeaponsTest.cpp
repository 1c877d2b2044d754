// The weapons and one side of the duel: beams drawn and hidden, only those on active objects;
// destroy effects after their own delays; the cannon's shot; rockets that fly straight, explode
// at their destination and go back to their pool, and one launched on its target that explodes
// inside the launch.
//
// Frames last 1/64 s, so that flights and delays land on whole frames.

#include "boss/CannonWeapon.h"
#include "boss/CombatManager.h"
#include "boss/LazerLine.h"
#include "boss/Rocket.h"
#include "boss/RocketWeapon.h"
#include "boss/RocketsPool.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/LineRenderer.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// A power of two, so frame times add up without rounding: 32 frames are exactly 0.5 s, while 0.2 s
// falls between frames 12 and 13.
constexpr float kTick = 1.0f / 64.0f;

// Each pool starts with one ready child, so a test can tell reuse from growth by the child count.
// The rocket's speed is overridden to 3, which the flight tests' frame counts rest on. Side/Part
// is inactive from the load, which keeps the Back laser out of the side's first calls.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hits", "components": [{"type": "EffectsPool", "_template": "scenes/templates/hit_sparks.json"}],
   "children": [{"template": "scenes/templates/hit_sparks.json", "name": "Hit 0"}]},
  {"name": "Blasts", "components": [{"type": "EffectsPool", "_template": "scenes/templates/explosion.json"}],
   "children": [{"template": "scenes/templates/explosion.json", "name": "Blast 0"}]},
  {"name": "Rockets", "components": [{"type": "RocketsPool", "_template": "scenes/templates/rocket.json"}],
   "children": [{"template": "scenes/templates/rocket.json", "name": "Rocket 0", "overrides": [
     {"object": "", "component": "Rocket", "fields": {"_flightSpeed": 3, "_explosionEffects": "Blasts"}}]}]},
  {"name": "Cannon", "position": [0, 1, 0], "components": [{"type": "CannonWeapon", "_hitEffects": "Hits"},
    {"type": "ParticleEffect", "_playOnActivate": false}]},
  {"name": "Pod", "position": [2, 1, 0], "components": [{"type": "RocketWeapon", "_rockets": "Rockets"}]},
  {"name": "Side", "components": [{"type": "CombatManager", "_lazers": ["Side/Front", "Side/Part/Back"],
     "_destroyEffects": ["Boom Late", "Boom Early"]}],
   "children": [
     {"name": "Front", "position": [0, 1, 1], "components": [{"type": "LazerLine", "_beamLine": "Side/Front"},
       {"type": "LineRenderer"}]},
     {"name": "Part", "active": false, "children": [
       {"name": "Back", "position": [0, 1, -1], "components": [{"type": "LazerLine", "_beamLine": "Side/Part/Back"},
         {"type": "LineRenderer"}]}]}]},
  {"name": "Wrecked Side", "components": [{"type": "CombatManager", "_lazers": ["Side/Front"],
     "_destroyObject": "Wreck", "_destroyEffects": ["Boom Early"]}]},
  {"name": "Wreck"},
  {"name": "Boom Late", "components": [{"type": "DestroyEffect", "_delay": 0.5},
    {"type": "ParticleEffect", "_playOnActivate": false}]},
  {"name": "Boom Early", "components": [{"type": "DestroyEffect", "_delay": 0.2},
    {"type": "ParticleEffect", "_playOnActivate": false}]}]})";

// Each test gets its own instance, so no beam, rocket or effect carries over from one test to the
// next.
class Weapons : public test::EngineTest {
 protected:
  // The checks use EXPECT because ASSERT returns from the function, which a constructor does not
  // allow. One frame runs before the test body starts.
  Weapons() {
    EXPECT_TRUE(engine.LoadSceneFromText(kScene, "weapons"));
    Frames(1, kTick);
  }
  // The path has to exist in the active scene, since the result is dereferenced at once; Get asks
  // the same of the component.
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  template <class T>
  T& Get(const std::string& path) {
    return *Find(path).GetComponent<T>();
  }
  bool Playing(const std::string& path) { return Get<ParticleEffect>(path).IsPlaying(); }
};

// The side's calls act on a laser only if its object is active at that moment, so the order of
// SetActive and the side's calls decides what each beam keeps.
TEST_F(Weapons, ASideDrawsOnlyTheBeamsOnActiveObjectsAndLeavesTheOthersAsTheyWere) {
  auto& side = Get<CombatManager>("Side");
  auto& front = Get<LineRenderer>("Side/Front");
  EXPECT_FALSE(front.Visible()) << "nothing is drawn before the side fires";

  side.SetLazersActive(true);
  side.LazersFiring(Vec3(0, 3, 10));
  EXPECT_TRUE(front.Visible());
  EXPECT_EQ(front.Start(), Vec3(0, 1, 1)) << "from the laser's own position";
  EXPECT_EQ(front.End(), Vec3(0, 3, 10));

  // Switching the part on after the shot must not replay it: Back was skipped by both calls above,
  // so its end is still at the origin.
  Find("Side/Part").SetActive(true);
  Frames(1, kTick);
  auto& back = Get<LineRenderer>("Side/Part/Back");
  EXPECT_FALSE(back.Visible()) << "a laser switched on later has not been fired";
  EXPECT_EQ(back.End(), Vec3(0.0f));

  side.SetLazersActive(false);
  EXPECT_FALSE(front.Visible());
  EXPECT_EQ(front.End(), Vec3(0, 3, 10)) << "a hidden beam keeps its points";
  // Both lasers are active here, so both beams are shown. Part goes off before the next call,
  // which therefore hides Front alone and leaves Back marked visible.
  side.SetLazersActive(true);
  Find("Side/Part").SetActive(false);
  side.SetLazersActive(false);
  Find("Side/Part").SetActive(true);
  EXPECT_TRUE(back.Visible()) << "hidden while its object was off, it kept its visibility";
}

TEST_F(Weapons, DestroyEffectsPlayAfterTheirOwnDelaysAndOnlyASetObjectIsHidden) {
  Get<CombatManager>("Side").PlayDestroyEffects();
  // Zero stands for not seen yet, which works because frames count from 1; each variable then
  // keeps the first frame its effect played.
  int early = 0;
  int late = 0;
  // 40 frames are 0.625 s, enough to pass the longer delay of 0.5 s.
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1, kTick);
    if (!early && Playing("Boom Early")) early = frame;
    if (!late && Playing("Boom Late")) late = frame;
  }
  EXPECT_EQ(early, 13) << "0.2 s: the first frame at or past 12.8 frames";
  EXPECT_EQ(late, 32) << "0.5 s, each on its own";
  EXPECT_TRUE(Find("Wreck").ActiveSelf()) << "a side without a destroyed object hides nothing";

  // No frame runs between the call and the check, so the object has to be hidden within the call,
  // without waiting for the effect's delay.
  Get<CombatManager>("Wrecked Side").PlayDestroyEffects();
  EXPECT_FALSE(Find("Wreck").ActiveSelf());
  EXPECT_TRUE(Find("Boom Early").ActiveSelf()) << "its effects live elsewhere";
}

TEST_F(Weapons, TheCannonFlashesTowardTheTargetAndPutsAHitThereFacingTheMuzzle) {
  // From the muzzle at (0, 1, 0) the offset is (3, 0, 4), of length 5, so the cannon faces (0.6,
  // 0, 0.8) and the hit faces the opposite way.
  const Vec3 target(3, 1, 4);
  Get<CannonWeapon>("Cannon").Shoot(target);
  EXPECT_TRUE(Playing("Cannon"));
  EXPECT_LT(glm::distance(Find("Cannon").Forward(), glm::normalize(target - Vec3(0, 1, 0))), 1e-5f);
  SceneObject& hit = Find("Hits/Hit 0");
  EXPECT_TRUE(hit.ActiveSelf());
  EXPECT_EQ(hit.Position(), target);
  EXPECT_LT(glm::distance(hit.Forward(), glm::normalize(Vec3(0, 1, 0) - target)), 1e-5f);

  // No frame has run since the first shot, so Hit 0 is still in use.
  Get<CannonWeapon>("Cannon").Shoot(target);
  EXPECT_EQ(Find("Hits").ChildCount(), 2u) << "the first hit still plays: the pool makes another";
}

TEST_F(Weapons, ARocketExplodesInsideItsLaunchOnlyWithinItsExplodeDistance) {
  const struct {
    float distance;
    // The limit itself counts as within reach: 0.1 explodes at once and 0.11 flies. The zero case
    // also covers a launch with no direction to fly in.
    bool atOnce;
  } cases[] = {{0.0f, true}, {0.05f, true}, {0.1f, true}, {0.11f, false}, {2.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("launched " + std::to_string(c.distance) + " from its destination");
    Rocket& rocket = Get<Rocket>("Rockets/Rocket 0");
    SceneObject& blast = Find("Blasts/Blast 0");
    // The cases share one rocket and one blast, so both are put back by hand: blast off, rocket
    // on, at the start with no rotation.
    blast.SetActive(false);
    rocket.Object().SetActive(true);
    rocket.Object().SetPose(Vec3(0, 1, 0), Quat(1, 0, 0, 0));
    const Vec3 destination(0, 1, c.distance);
    rocket.Launch(destination);
    // Checked before any frame runs, so an explosion seen here happened inside Launch.
    EXPECT_EQ(!rocket.Object().ActiveSelf(), c.atOnce);
    EXPECT_EQ(blast.ActiveSelf(), c.atOnce);
    if (c.atOnce) {
      EXPECT_EQ(blast.Position(), destination) << "at the destination, unmoved";
    }
    EXPECT_EQ(rocket.Object().Position(), Vec3(0, 1, 0));
    // The longest case has to cover 1.9 of its 2 units at 3/64 a frame, which takes 41 frames, so
    // 64 are enough for each case.
    Frames(64, kTick);
    EXPECT_FALSE(rocket.Object().ActiveSelf()) << "every rocket ends back in its pool";
  }
}

TEST_F(Weapons, ARocketFliesStraightAtItsSpeedAndExplodesFacingBack) {
  Get<RocketWeapon>("Pod").Shoot(Vec3(2, 1, 3));
  SceneObject& rocket = Find("Rockets/Rocket 0");
  ASSERT_TRUE(rocket.ActiveSelf());
  EXPECT_EQ(rocket.Position(), Vec3(2, 1, 0)) << "it leaves from the pod";
  // 3 units at 3 a second: within 0.1 of the target after 62 frames of 3/64.
  Frames(61, kTick);
  // After 61 frames it has flown 2.859 units and 0.141 remain, still more than 0.1; the next frame
  // leaves 0.094 and sets it off.
  EXPECT_TRUE(rocket.ActiveSelf());
  EXPECT_LT(glm::distance(rocket.Forward(), Vec3(0, 0, 1)), 1e-5f);
  Frames(1, kTick);
  EXPECT_FALSE(rocket.ActiveSelf());
  SceneObject& blast = Find("Blasts/Blast 0");
  EXPECT_EQ(blast.Position(), Vec3(2, 1, 3)) << "at the destination, not where the rocket was";
  EXPECT_LT(glm::distance(blast.Forward(), Vec3(0, 0, -1)), 1e-5f);
}

TEST_F(Weapons, ASecondLaunchTurnsTheRocketInFlightAndOnlyTheNewDestinationExplodes) {
  Get<RocketWeapon>("Pod").Shoot(Vec3(2, 1, 3));
  SceneObject& rocket = Find("Rockets/Rocket 0");
  // 32 frames at 3/64 a frame bring it to z = 1.5, level with the next destination, so the new
  // flight runs straight along negative x.
  Frames(32, kTick);
  const Vec3 halfWay = rocket.Position();
  EXPECT_NEAR(halfWay.z, 1.5f, 1e-4f);
  Get<Rocket>("Rockets/Rocket 0").Launch(Vec3(-1, 1, 1.5f));
  EXPECT_LT(glm::distance(rocket.Forward(), Vec3(-1, 0, 0)), 1e-5f);
  // The new flight is 3 units again and needs 62 frames, with one to spare. The old destination
  // would have been reached after 30 of these, so an explosion there would have had time to
  // happen.
  Frames(63, kTick);
  EXPECT_FALSE(rocket.ActiveSelf());
  EXPECT_EQ(Find("Blasts/Blast 0").Position(), Vec3(-1, 1, 1.5f));
  EXPECT_EQ(Find("Blasts").ChildCount(), 1u) << "one explosion only";
}

}  // namespace

// A side that shows no beam (no upgrade part with a laser yet) is a scene that loads and fights.
TEST_F(Weapons, ASideWithoutLasersLoadsAndFiresNothing) {
  // This replaces the scene the fixture's constructor loaded, so Bare Side is looked up in the new
  // one.
  ASSERT_TRUE(engine.LoadSceneFromText(
      R"({"objects": [{"name": "Bare Side", "components": [{"type": "CombatManager"}]}]})",
      "bare side"));
  Frames(1, kTick);
  // Nothing is asserted after the load: the test passes if each call copes with no lasers, no
  // effects and no object to hide.
  auto& side = Get<CombatManager>("Bare Side");
  side.SetLazersActive(true);
  side.LazersFiring(Vec3(0, 3, 10));
  side.SetLazersActive(false);
  side.PlayDestroyEffects();
  // Destroy effects play in later frames, so one more frame runs after the call.
  Frames(1, kTick);
}
