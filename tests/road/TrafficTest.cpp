/*
 * Builds small road scenes from text, steps the engine by hand and checks when and where vehicles
 * and items appear. A shared fixture supplies the states manager and an empty road. Random
 * behaviour is predicted by copying the engine's random source after loading and before the level
 * starts, then making the same draws in the same order on the copy, so an extra, missing or
 * reordered draw in a spawner breaks the predictions. The queue tests bypass the spawner: they
 * hand items to the manager and move the road to carry placed items along.
 */
#include <set>
#include <stdexcept>

#include "core/EffectsPool.h"
#include "core/GameStatesManager.h"
#include "road/DamagingItem.h"
#include "road/ItemSpawner.h"
#include "road/SpawnersManager.h"
#include "road/Vehicle.h"
#include "road/VehicleSpawner.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Traffic : public ::testing::Test {
 protected:
  Traffic() { test::RegisterTestComponents(); }

  // Takes the scene's further objects as comma-separated JSON without enclosing brackets, since
  // the text is spliced into the array after the road. One frame is run at the end, so whatever
  // that frame draws is already behind a random source copied afterwards.
  void Load(const std::string& objects) {
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Road"}, )" + objects + "]}",
                                         "traffic"));
    engine.RunFrame(kFrame);
  }
  SceneObject& Find(const std::string& path) {
    // Throwing lets callers use the result as a reference; a wrong path then fails the running
    // test with its name instead of dereferencing null.
    SceneObject* object = engine.ActiveScene().Find(path);
    if (object == nullptr) throw std::runtime_error("no object at " + path);
    return *object;
  }
  void Frames(int count, float frameTime = kFrame) {
    for (int i = 0; i < count; ++i) engine.RunFrame(frameTime);
  }
  GameStatesManager& Manager() { return *GameStatesManager::Instance; }

  test::DataFolder data;
  // Must stay below the data folder: members are built in declaration order, and the settings need
  // the folder's root.
  Engine engine{EngineSettings{data.Root(), 7}};
};

// Returns the cars without enclosing brackets, so the caller supplies the children array. They are
// switched off because a vehicle that is on counts as in use and would not be placed.
std::string Vehicles(int count) {
  std::string children;
  for (int i = 0; i < count; ++i) {
    if (i > 0) children += ",";
    children += R"({"name": "Car )" + std::to_string(i) + R"(", "position": [0, 0.4, 0],
      "components": [{"type": "Vehicle", "enabled": false}]})";
  }
  return children;
}

TEST_F(Traffic, VehiclesArePlacedWithTheirDrawsInOrderAndFaceTheirWay) {
  Load(R"({"name": "Spawner", "position": [1, 0, 40], "components": [{"type": "VehicleSpawner",
      "_spawnDirection": 1, "_spawnParent": "Road"}], "children": [)" +
       Vehicles(3) + "]}");
  // Replay the spawner's draws on a copy of the random source.
  Random expected = engine.GetRandom();
  Manager().CallLevelStart();
  // These four draws must stay in the spawner's order: pause, car, sideways offset, speed
  // multiplier. The integer range leaves out its upper end, so 0 to 3 picks one of cars 0, 1 and
  // 2.
  const float delay = expected.Range(1.0f, 5.0f);
  const int pick = expected.Range(0, 3);
  const float offset = expected.Range(-0.3f, 0.3f);
  const float mult = expected.Range(0.6f, 2.0f);

  // The cast rounds down: a pause of 2.51 s is 150.6 frames and gives 150. The road is checked
  // empty after 149 frames and must hold the car after 151, which leaves a frame of slack on
  // either side.
  const int frames = static_cast<int>(delay / kFrame);
  Frames(frames - 1);
  EXPECT_EQ(Find("Road").ChildCount(), 0u) << "nothing before a full pause";
  Frames(2);
  ASSERT_EQ(Find("Road").ChildCount(), 1u);
  SceneObject& car = Find("Road").Child(0);
  EXPECT_EQ(car.Name(), "Car " + std::to_string(pick));
  // The spawner stands at x = 1 and the drawn offset is added to that; z is taken from the spawner
  // unchanged.
  EXPECT_NEAR(car.Position().x, 1 + offset, 1e-5f);
  EXPECT_NEAR(car.Position().y, 0.4f, 1e-5f) << "each vehicle keeps its height";
  EXPECT_NEAR(car.Position().z, 40, 1e-5f);
  EXPECT_NEAR(car.GetComponent<Vehicle>()->CurrentSpeed(), 3 * mult, 1e-4f);
  EXPECT_LT(glm::distance(car.Forward(), Vec3(0, 0, -1)), 1e-5f);
}

TEST_F(Traffic, AStoppingVehicleLosesATwelfthOfItsSpeedAFrameAndDrivesNormallyWhenReused) {
  Load(R"({"name": "Car", "components": [{"type": "Vehicle"}]})");
  Vehicle& vehicle = *Find("Car").GetComponent<Vehicle>();
  vehicle.SetSpeedMult(2);
  const float z = Find("Car").Position().z;
  // Multiplier 2 on the base speed of 3 gives 6 units a second, so sixty frames cover 6 units.
  Frames(60);
  EXPECT_NEAR(Find("Car").Position().z - z, 6, 1e-3f);
  vehicle.StopVehicle();
  engine.RunFrame(kFrame);
  // The loss is 5 times the frame time, and 5/60 is a twelfth: 6 falls to 5.5 after one frame.
  EXPECT_NEAR(vehicle.CurrentSpeed(), 6 * 11.0f / 12.0f, 1e-4f);
  // Switching the vehicle off is what ends the braking. Without that, a reused vehicle would go on
  // losing speed after its new multiplier is set.
  vehicle.SetEnabled(false);
  EXPECT_FALSE(vehicle.IsDecelerating());
  vehicle.SetSpeedMult(1);
  vehicle.SetEnabled(true);
  Frames(10);
  EXPECT_EQ(vehicle.CurrentSpeed(), 3.0f);
  vehicle.StopVehicle();
  // The limit is raised so that the 0.2 s frame below counts in full. The loss then reaches the
  // whole speed, and the result must be exactly zero, not below it.
  engine.GetTime().SetMaxFrameTime(0.5f);
  engine.RunFrame(0.2f);  // 5 x 0.2 >= 1
  EXPECT_EQ(vehicle.CurrentSpeed(), 0.0f);
}

TEST_F(Traffic, ASpawnerWhoseVehiclesAreAllInUsePlacesNothing) {
  Load(R"({"name": "Spawner", "components": [{"type": "VehicleSpawner", "_spawnParent": "Road"}],
      "children": [{"name": "Busy", "components": [{"type": "Vehicle"}]}]})");
  Manager().CallLevelStart();
  // Twelve seconds is more than twice the longest pause of 5 s, so the spawner comes to a
  // placement more than once and has to pass each time.
  Frames(60 * 12);
  EXPECT_EQ(Find("Road").ChildCount(), 0u);
  EXPECT_EQ(Find("Spawner").ChildCount(), 1u);
}

// Items handed straight to the manager, to check the queue and the clear zones.
class ItemQueue : public Traffic {
 protected:
  ItemQueue() {
    Load(R"({"name": "Manager", "components": [{"type": "SpawnersManager"}]},
      {"name": "A", "components": [{"type": "Item", "enabled": false, "_radius": 1}]},
      {"name": "B", "components": [{"type": "Item", "enabled": false, "_radius": 0.5}]},
      {"name": "C", "components": [{"type": "Item", "enabled": false}]})");
  }
  SpawnersManager& Queue() { return *Find("Manager").GetComponent<SpawnersManager>(); }
  // The place, rotation and parent are set before the item is queued, because the manager needs
  // them when its turn comes. The place is in world space and does not move with the road while
  // the item waits.
  Item& Hand(const std::string& name, Vec3 at) {
    Item& item = *Find(name).GetComponent<Item>();
    item.SetSpawnInfo(at, Quat(1, 0, 0, 0), &Find("Road"));
    Queue().AddItemToQueue(item);
    return item;
  }
};

TEST_F(ItemQueue, ABlockedFrontHoldsBackTheQueueUntilTheRoadCarriesThePlacedItemAway) {
  Hand("A", {0, 0, 20});
  Hand("B", {0, 0, 20});
  Hand("C", {5, 0, 20});  // clear of everything, but behind a blocked item
  engine.RunFrame(kFrame);
  EXPECT_EQ(Find("Road").ChildCount(), 1u) << "one placement a frame";
  EXPECT_FALSE(Find("Road/A").GetComponent<Item>()->InSpawnQueue());
  // B stays blocked by A at the same point, and C waits behind it although its own place is free.
  Frames(5);
  EXPECT_EQ(Queue().QueueLength(), 2u);

  // A is a child of the road and moves with it to z = 18.51, while B's place stays at 20.
  Find("Road").SetPosition({0, 0, -1.49f});
  engine.RunFrame(kFrame);
  EXPECT_EQ(Queue().QueueLength(), 2u) << "1.49 < 1 + 0.5";
  Find("Road").SetPosition({0, 0, -1.5f});
  engine.RunFrame(kFrame);
  EXPECT_EQ(Queue().QueueLength(), 1u) << "exactly the sum of the radii does not block";
  // C needs a frame of its own, since B used up the previous frame's placement.
  engine.RunFrame(kFrame);
  EXPECT_EQ(Queue().QueueLength(), 0u);
}

TEST_F(ItemQueue, PlacedItemsFarFromTheManagerNoLongerBlock) {
  Hand("A", {0, 0, 0});
  engine.RunFrame(kFrame);
  // The manager stands at the origin, so moving the road to 30 puts A exactly at the limit, where
  // it is still remembered.
  Find("Road").SetPosition({0, 0, 30});
  engine.RunFrame(kFrame);
  EXPECT_EQ(Queue().SpawnedItems().size(), 1u) << "30 is not more than 30";
  Find("Road").SetPosition({0, 0, 30.01f});
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Queue().SpawnedItems().empty());
  // Brings A back to the point where B is about to be placed. Coming near again does not put it
  // back on the manager's list.
  Find("Road").SetPosition({0, 0, 0});
  Hand("B", {0, 0, 0});
  engine.RunFrame(kFrame);
  EXPECT_EQ(Queue().QueueLength(), 0u) << "a forgotten item blocks nothing, though it is there";
}

// An item spawner with a fixed seed, checked against the same draws made on a copy.
TEST_F(Traffic, ItemSeriesFollowTheirDrawsAndShareOnePositionInEachSerie) {
  // The radius of 0 matters: the road stands still here, so the crates land on one point, and a
  // distance of 0 blocks only when the radii add up to more than 0.
  Load(R"({"name": "Manager", "components": [{"type": "SpawnersManager"}]},
    {"name": "Spawner", "position": [0, 0, 30], "components": [{"type": "ItemSpawner",
      "_spawnersManager": "Manager", "_spawnParent": "Road", "_randomnessOption": 1,
      "_minSerieLength": 3, "_maxSerieLength": 3}],
     "children": [
      {"name": "Crate 0", "position": [0, 0.5, 0], "components": [{"type": "Item", "enabled": false, "_radius": 0}]},
      {"name": "Crate 1", "position": [0, 0.5, 0], "components": [{"type": "Item", "enabled": false, "_radius": 0}]},
      {"name": "Crate 2", "position": [0, 0.5, 0], "components": [{"type": "Item", "enabled": false, "_radius": 0}]},
      {"name": "Crate 3", "position": [0, 0.5, 0], "components": [{"type": "Item", "enabled": false, "_radius": 0}]}]})");
  Random expected = engine.GetRandom();
  Manager().CallLevelStart();
  // Draws: the first pause, the series' sideways position, then for each of the three items
  // its spawn delay, the pick among the four free crates (placed ones are free again, since
  // nothing switches them on here) and its turn. Equal length bounds draw nothing.
  const float firstPause = expected.Range(0.0f, 2.5f);
  const float x = expected.Range(-1.0f, 1.0f);
  // A set, because a crate can be picked again: picks of 2, 0 and 2 leave just two crates on the
  // road.
  std::set<std::string> picked;
  float lastTurn = 0;
  int lastPick = 0;
  for (int i = 0; i < 3; ++i) {
    // The value is known to be 0.15 and is dropped; the call is made so that the copy goes through
    // the same draws as the spawner.
    expected.Range(0.15f, 0.15f);
    lastPick = expected.Range(0, 4);
    lastTurn = expected.Range(0.0f, 360.0f);
    picked.insert("Crate " + std::to_string(lastPick));
  }

  // Three spawn delays follow the first pause. With a pause of 1.01 s that is 1.46 s, or 87 whole
  // frames, and six more leave room for the queue to empty.
  Frames(static_cast<int>((firstPause + 3 * 0.15f) / kFrame) + 6);
  SpawnersManager& manager = *Find("Manager").GetComponent<SpawnersManager>();
  EXPECT_EQ(manager.QueueLength(), 0u);
  std::set<std::string> placed;
  for (std::size_t i = 0; i < Find("Road").ChildCount(); ++i) {
    const SceneObject& crate = Find("Road").Child(i);
    placed.insert(crate.Name());
    EXPECT_NEAR(crate.Position().x, x, 1e-5f) << "EachSerie: one sideways position";
    EXPECT_NEAR(crate.Position().y, 0.5f, 1e-5f) << "each item keeps its height";
    EXPECT_NEAR(crate.Position().z, 30, 1e-5f);
  }
  EXPECT_EQ(placed, picked);
  // Only the last pick has a turn that is sure to remain, since an earlier crate may have been
  // picked again and turned anew.
  const Vec3 turn = QuatToEuler(Find("Road/Crate " + std::to_string(lastPick)).Rotation());
  EXPECT_NEAR(turn.y, lastTurn, 0.01f);
}

// A start delay keeps the spawner's items off the road for that long after the level starts;
// the short first pause follows it.
TEST_F(Traffic, AStartDelayComesBeforeTheFirstPause) {
  Load(R"({"name": "Manager", "components": [{"type": "SpawnersManager"}]},
    {"name": "Spawner", "position": [0, 0, 30], "components": [{"type": "ItemSpawner",
      "_spawnersManager": "Manager", "_spawnParent": "Road", "_startDelay": 4,
      "_maxSeriesDelay": 2, "_minSerieLength": 1, "_maxSerieLength": 1}],
     "children": [{"name": "Mine", "components": [{"type": "Item", "enabled": false}]}]})");
  Random expected = engine.GetRandom();
  // The upper bound of 1 is half of the scene's _maxSeriesDelay of 2.
  const float firstPause = expected.Range(0.0f, 1.0f);
  Manager().CallLevelStart();
  // With a first pause of 0.51 s the item is due after 4.66 s, or 279 whole frames. The road must
  // be empty after 277 and hold the item after 281.
  Frames(static_cast<int>((4 + firstPause + 0.15f) / kFrame) - 2);
  EXPECT_EQ(Find("Road").ChildCount(), 0u) << "nothing before the start delay and first pause";
  Frames(4);
  EXPECT_EQ(Find("Road").ChildCount(), 1u);
}

TEST_F(Traffic, AnExplodingItemShowsAnEffectAndHidesItsModel) {
  // The template is written before the scene is loaded, so the file exists by the time the pool
  // needs it.
  data.Write("scenes/templates/boom.json",
             R"({"name": "Boom", "components": [{"type": "ParticleEffect"}]})");
  Load(R"({"name": "Effects", "components": [{"type": "EffectsPool",
      "_template": "scenes/templates/boom.json"}]},
    {"name": "Mine", "position": [2, 0, 9], "components": [{"type": "DamagingItem",
      "_damage": 5, "_effectsPool": "Effects", "_renderer": "Mine/Model"}],
     "children": [{"name": "Model", "components": [{"type": "Model"}],
                   "children": [{"name": "Stripe", "components": [{"type": "Model"}]}]}]})");
  auto& mine = *Find("Mine").GetComponent<DamagingItem>();
  EXPECT_EQ(mine.Damage(), 5.0f);
  mine.Explode();
  // Exploding switches off only the drawn parts; the object and its item component stay on until
  // the item is freed.
  EXPECT_TRUE(Find("Mine").ActiveSelf());
  EXPECT_TRUE(mine.Enabled());
  EXPECT_FALSE(Find("Mine/Model").GetComponent<test::Model>()->Enabled());
  EXPECT_FALSE(Find("Mine/Model/Stripe").GetComponent<test::Model>()->Enabled())
      << "the whole model goes, its stripes too";
  // The effect is found under the pool, not under the mine, yet it has to stand at the mine's
  // position.
  SceneObject& effect = Find("Effects/Boom");
  EXPECT_TRUE(effect.ActiveSelf());
  EXPECT_EQ(effect.Position(), Vec3(2, 0, 9));
  EXPECT_TRUE(effect.GetComponent<ParticleEffect>()->IsPlaying());

  // Freed and put to use again, as the distance culling does: the whole model is back.
  mine.SetEnabled(false);
  // Switching the item on again must undo what the explosion hid, or a reused mine would be
  // invisible.
  mine.SetEnabled(true);
  EXPECT_TRUE(Find("Mine/Model").GetComponent<test::Model>()->Enabled());
  EXPECT_TRUE(Find("Mine/Model/Stripe").GetComponent<test::Model>()->Enabled());
}

}  // namespace
