// The self-playing machine's eyes and its choice of where to steer: what it sees of a tiny road,
// and where it heads for a table of roads with pieces and mines.

#include <gtest/gtest.h>

#include "absorb/AbsorbableObject.h"
#include "bot/RoadWatch.h"
#include "bot/SteeringChoice.h"
#include "platform/engine/Engine.h"
#include "road/Item.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;
using bot::Sighting;

namespace {

// Two halves of the self-playing machine meet in the Sighting: a place on the road, a radius and
// whether it does damage. ChooseSteeringTarget is checked on hand-written sightings with no
// engine, as a table of roads and the range the chosen x must fall in. RoadWatch is checked on a
// small scene in a temporary data folder, where Survey takes in the engine's scene and Look then
// fills the list of sightings.
constexpr float kLimit = 2.6f;

// The second number of the place is the distance along the road, z, not a height.
Sighting Piece(float x, float z) {
  return {{x, z}, 0.5f, false};
}
Sighting Mine(float x, float z) {
  return {{x, z}, 0.5f, true};
}

TEST(SteeringChoice, TowardTheNearestPieceAndNeverIntoAMinesReach) {
  struct Case {
    const char* what;
    float machine;
    std::vector<Sighting> seen;
    float low;  // the target lies in [low, high]
    float high;
  };
  // Equal bounds ask for one exact target, a range for any place clear of the mine. The clear
  // places begin 2.25 from a mine's centre: 0.3 - 2.25 = -1.95, and 0 - 2.25 = -2.25. In the last
  // road no place is that clear. The middle is 1.5 from both mines and the edge only 1.1 from one,
  // yet the edge is expected, because going to the middle would lead the machine across a mine.
  const Case cases[] = {
      {"nothing ahead: stay", 1.0f, {}, 1.0f, 1.0f},
      {"the nearer of two pieces", 0.0f, {Piece(-2, 8), Piece(2, 20)}, -2, -2},
      {"a piece behind the machine is gone", 0.0f, {Piece(2, -3), Piece(-1, 15)}, -1, -1},
      {"out to the edge, no further", 0.0f, {Piece(4, 8)}, kLimit, kLimit},
      {"a mine ahead: out of its reach", 0.0f, {Mine(0.3f, 6), Piece(0.3f, 7)}, -kLimit, -1.95f},
      {"not across a mine for a piece beyond it",
       -2.5f,
       {Mine(0, 8), Piece(2.4f, 9)},
       -kLimit,
       -2.25f},
      {"a far mine does not count yet", 0.0f, {Mine(0, 30), Piece(0, 12)}, 0, 0},
      {"a passed mine no longer counts", 0.0f, {Mine(0, -2), Piece(0, 12)}, 0, 0},
      {"mines across the road: the far side of them, not through them",
       2.0f,
       {Mine(-1.5f, 6), Mine(1.5f, 6)},
       kLimit,
       kLimit},
  };
  for (const Case& c : cases) {
    // The machine stands at z = 0, so a sighting's z is its distance ahead, and a negative one is
    // already behind.
    const float target = bot::ChooseSteeringTarget(c.seen, {c.machine, 0}, bot::RayReach{}, kLimit);
    EXPECT_GE(target, c.low - 1e-4f) << c.what;
    EXPECT_LE(target, c.high + 1e-4f) << c.what;
  }
}

// The top upgrade's ray covers most of the road: a mine near the middle is passed on the far
// side of the road, crossing in front of it while it is still far enough to get by in time, and
// staying put once it is too near for that.
TEST(SteeringChoice, AWideRayCrossesInFrontOfAMineOnlyWhileItIsFar) {
  const bot::RayReach top{2.04f, 0.5f, 8.3f};
  EXPECT_FLOAT_EQ(bot::ChooseSteeringTarget({Mine(0.2f, 16)}, {kLimit, 0}, top, kLimit), -kLimit);
  EXPECT_FLOAT_EQ(bot::ChooseSteeringTarget({Mine(0.2f, 10)}, {kLimit, 0}, top, kLimit), kLimit);
}

// A cone in use, a free one, a shattered car and a mine: what is in use and not yet taken is
// seen, the car by its loose pieces, the mine as damaging.
TEST(RoadWatch, SeesWhatIsInUseAndIntactOrLooseAndTheMines) {
  test::RegisterTestComponents();
  test::DataFolder data;
  // The engine reads its data from the temporary folder, so the template named by the scene's pool
  // has to be written there before the scene loads.
  data.Write("scenes/templates/boom.json",
             R"({"name": "Boom", "components": [{"type": "ParticleEffect"}]})");
  Engine engine(EngineSettings{data.Root(), 1});
  // "@" stands for the name of the cone's object, since the switch refers to its two versions by
  // full path and the text is used twice.
  const std::string cone = R"("components": [{"type": "Item", "_radius": 0.7}],
      "children": [{"name": "Switch", "components": [{"type": "AbsorbableObject",
        "_fullVersion": "@/Full", "_shatteredVersion": "@/Shattered"}]},
        {"name": "Full"}, {"name": "Shattered", "children": [{"name": "Piece",
          "components": [{"type": "SphereCollider", "_isTrigger": true},
            {"type": "AbsorbablePart"}]}]}]})";
  std::string scene = R"({"objects": [
      {"name": "Pool", "components": [{"type": "EffectsPool", "_template": "scenes/templates/boom.json"}]},
      {"name": "Cone", "position": [1, 0, 10], )" +
                      cone + R"(,
      {"name": "Free", "position": [2, 0, 12], )" +
                      cone + R"(,
      {"name": "Car", "position": [-2, 0, 14], "components": [{"type": "Vehicle"}],
       "children": [{"name": "Switch", "components": [{"type": "AbsorbableObject",
         "_fullVersion": "Car/Full", "_shatteredVersion": "Car/Shattered"}]},
         {"name": "Full"}, {"name": "Shattered", "children": [
           {"name": "Piece", "position": [0.5, 0, 0], "components": [
             {"type": "SphereCollider", "_isTrigger": true}, {"type": "AbsorbablePart"}]}]}]},
      {"name": "Mine", "tag": "Damaging", "position": [0, 0, 20], "components": [
        {"type": "DamagingItem", "_radius": 0.8, "_renderer": "Mine/Model", "_effectsPool": "Pool"},
        {"type": "SphereCollider", "_isTrigger": true}, {"type": "AbsorbablePart"}],
       "children": [{"name": "Model", "components": [{"type": "MeshRenderer"}]}]}]})";
  for (const char* name : {"Cone", "Free"}) {
    const std::string path = std::string(name) + "/Full";
    // Each find meets the first placeholder still left, so the names must be looped in the order
    // of the cones in the scene. 6 and 11 are the lengths of the two placeholders.
    scene.replace(scene.find("@/Full"), 6, path);
    scene.replace(scene.find("@/Shattered"), 11, std::string(name) + "/Shattered");
  }
  ASSERT_TRUE(engine.LoadSceneFromText(scene, "road"));
  engine.RunFrame(1.0f / 60);
  // Only the Item component is disabled; the object stays active in the scene. This alone must
  // keep the cone out of the sightings.
  engine.ActiveScene().Find("Free")->GetComponent<Item>()->SetEnabled(false);
  engine.ActiveScene().Find("Car/Switch")->GetComponent<AbsorbableObject>()->EnableAbsorbability();

  bot::RoadWatch watch;
  // Survey has to come first: Look is given only the list to fill, so what it knows of the scene
  // comes from the survey.
  watch.Survey(engine);
  std::vector<Sighting> seen;
  watch.Look(seen);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].at, Vec2(1, 10)) << "the cone in use, whole";
  EXPECT_FLOAT_EQ(seen[0].radius, 0.7f);
  // The car stands at x = -2 and its piece 0.5 to the right, hence -1.5: the place is the piece's
  // own, not the car's.
  EXPECT_LT(glm::distance(seen[1].at, Vec2(-1.5f, 14)), 0.1f) << "the car's loose piece";
  EXPECT_FALSE(seen[0].damaging || seen[1].damaging);
  EXPECT_EQ(seen[2].at, Vec2(0, 20));
  EXPECT_TRUE(seen[2].damaging) << "the mine";
}

}  // namespace
