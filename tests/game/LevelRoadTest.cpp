// The road phase of every level, run headless from the boot scene, which picks the level's
// scene from the stored progress: segments recycle, traffic and items flow, recently placed
// items keep clear of each other, nothing is reported in the log, and after the level time the
// road ends at the final segment. Traffic keeps to its lanes on every seed: no two vehicles
// overlap, no item lies inside a vehicle, and nothing but the arena reaches the arena.

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "absorb/AbsorbableObject.h"
#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "road/Item.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"
#include "road/RoadSegment.h"
#include "road/SpawnersManager.h"
#include "road/Vehicle.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Far longer than any level's road, the way to the arena and its duel: a level still running
// after it is stuck.
constexpr int kStuckFrames = 120 * 60;

// Boots the game with `level` stored as the player's: the boot scene loads that level's scene.
void BootLevel(Engine& engine, int level) {
  engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.RunFrame(kFrame);  // the level manager loads the level at the end of this frame
  engine.RunFrame(kFrame);
  ASSERT_EQ(engine.ActiveSceneIndex(), level);
}

// Plays the started level without a tap, calling `onFrame` after every frame, until its duel is
// lost: the level time, the final segment, the way to the arena and the duel. Returns the frames
// of the road (the level in gameplay); fails if the level gets stuck.
template <typename OnFrame>
int PlayUntilTheDuelIsDecided(Engine& engine, OnFrame onFrame) {
  const GameStatesManager& states = *GameStatesManager::Instance;
  int roadFrames = 0;
  for (int frame = 0; states.State() != GameState::Finish; ++frame) {
    if (frame == kStuckFrames) {
      ADD_FAILURE() << "the level is still in " << ToString(states.State()) << " after "
                    << kStuckFrames / 60 << " s";
      break;
    }
    engine.RunFrame(kFrame);
    if (states.State() == GameState::Gameplay) ++roadFrames;
    onFrame(frame);
    if (::testing::Test::HasFatalFailure()) break;
  }
  return roadFrames;
}

void CheckRoadPhase(int level) {
  LogCapture log;
  Engine engine(EngineSettings{GAME_DATA_DIR, 12345});
  BootLevel(engine, level);
  if (::testing::Test::HasFatalFailure()) return;
  GameStatesManager& states = *GameStatesManager::Instance;
  SceneObject& road = *engine.ActiveScene().Find("Road");
  SceneObject& onRoad = *engine.ActiveScene().Find("Road/On Road");
  auto& generator = *road.GetComponent<RoadGenerator>();
  auto& spawners = *engine.FindComponent<SpawnersManager>();

  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(road.Position(), Vec3(0.0f)) << "the road stands still in the main menu";

  states.CallLevelStart();
  std::map<const SceneObject*, float> segmentZ;  // along the road, to see segments jump
  int recycled = 0;
  int vehiclesOnRoad = 0;
  int itemsPlaced = 0;
  std::size_t lastSpawned = 0;
  PlayUntilTheDuelIsDecided(engine, [&](int frame) {
    for (std::size_t i = 0; i < road.ChildCount(); ++i) {
      const SceneObject& child = road.Child(i);
      if (child.GetComponent<RoadSegment>() != nullptr) {
        auto [it, added] = segmentZ.try_emplace(&child, child.LocalPosition().z);
        if (!added && child.LocalPosition().z != it->second) {
          ++recycled;
          it->second = child.LocalPosition().z;
        }
      }
    }
    for (std::size_t i = 0; i < onRoad.ChildCount(); ++i) {
      if (const auto* vehicle = onRoad.Child(i).GetComponent<Vehicle>();
          vehicle && vehicle->Enabled()) {
        ++vehiclesOnRoad;
      }
    }
    // Until the road stops growing, the segments lie end to end without a gap.
    if (!generator.StopGeneration()) {
      std::vector<float> starts;
      for (std::size_t i = 0; i < road.ChildCount(); ++i) {
        if (road.Child(i).GetComponent<RoadSegment>() != nullptr) {
          starts.push_back(road.Child(i).Position().z);
        }
      }
      std::sort(starts.begin(), starts.end());
      for (std::size_t i = 1; i < starts.size(); ++i) {
        ASSERT_NEAR(starts[i] - starts[i - 1], generator.Offset(), 1e-3f)
            << "a gap in the road at frame " << frame;
      }
    }
    const auto& spawned = spawners.SpawnedItems();
    if (spawned.size() > lastSpawned) itemsPlaced += static_cast<int>(spawned.size() - lastSpawned);
    lastSpawned = spawned.size();
    // Items that the ray has taken off the road are no longer where they were placed.
    const auto onTheRoad = [&](const Ref<Item>& item) {
      return item->Object().Parent() == &onRoad;
    };
    for (std::size_t a = 0; a < spawned.size(); ++a) {
      for (std::size_t b = a + 1; b < spawned.size(); ++b) {
        if (!onTheRoad(spawned[a]) || !onTheRoad(spawned[b])) continue;
        const float gap =
            glm::distance(spawned[a]->Object().Position(), spawned[b]->Object().Position());
        ASSERT_GE(gap + 1e-4f, spawned[a]->Radius() + spawned[b]->Radius())
            << "items placed inside each other's clear zone at frame " << frame;
      }
    }
  });
  if (::testing::Test::HasFatalFailure()) return;

  EXPECT_GT(recycled, static_cast<int>(segmentZ.size()))
      << "segments that fall behind jump to the front, each of them again and again";
  EXPECT_GT(vehiclesOnRoad, 0);
  EXPECT_GT(itemsPlaced, 5);
  EXPECT_EQ(road.GetComponent<RoadMovement>()->SpeedMult(), 0.0f)
      << "the road has come to a stop at the arena";

  SceneObject* final = engine.ActiveScene().Find("Road/Final Segment");
  ASSERT_NE(final, nullptr) << "the final segment is placed on the road after the level time";
  EXPECT_TRUE(final->ActiveInHierarchy());
  EXPECT_TRUE(generator.StopGeneration());
  for (std::size_t i = 0; i < road.ChildCount(); ++i) {
    if (road.Child(i).GetComponent<RoadSegment>() != nullptr) {
      EXPECT_LE(road.Child(i).Position().z, final->Position().z + generator.Offset() + 1e-3f)
          << "no segment lies beyond the end of the road";
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the level ran without a fault";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(LevelRoad, EveryLevelsRoadPhaseRecyclesSegmentsKeepsItemsApartAndEndsAtTheFinalSegment) {
  test::RegisterTestComponents();
  ASSERT_EQ(test::LevelSceneCount(), 5) << "the scene list holds five levels";
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    CheckRoadPhase(level);
  }
}

// Where something in use on the road covers it, seen from above (world x and z).
struct Outline {
  float minX, maxX, minZ, maxZ;
};

// A vehicle's outline is its detector's box; vehicles only ever face along the road.
Outline VehicleOutline(const SceneObject& vehicle) {
  const auto& box = *vehicle.GetComponent<BoxCollider>();
  const Vec3 centre = vehicle.TransformPoint(box.Center());
  const Vec3 half = box.Size() * 0.5f;
  return {centre.x - half.x, centre.x + half.x, centre.z - half.z, centre.z + half.z};
}

bool Overlap(const Outline& a, const Outline& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ;
}

// The item's clear zone, a circle, against the vehicle's box.
bool Inside(const Item& item, const Outline& box) {
  const Vec3 at = item.Object().Position();
  const float dx = std::max({box.minX - at.x, 0.0f, at.x - box.maxX});
  const float dz = std::max({box.minZ - at.z, 0.0f, at.z - box.maxZ});
  return dx * dx + dz * dz < item.Radius() * item.Radius();
}

// Whole and in use: a shattered object is pieces, which the ray takes apart.
bool Whole(const SceneObject& object) {
  const auto* absorbable = object.GetComponentInChildren<AbsorbableObject>();
  return absorbable == nullptr || !absorbable->IsShattered();
}

TEST(LevelRoad, TrafficKeepsToItsLanesAndStopsShortOfTheArenaInEveryLevelOnEverySeed) {
  test::RegisterTestComponents();
  const int levels = test::LevelSceneCount();
  for (int run = 0; run < levels * 3; ++run) {
    const int level = 1 + run / 3;
    const std::uint32_t seed = std::array{12345u, 7u, 2024u}[run % 3];
    SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
    Engine engine(EngineSettings{GAME_DATA_DIR, seed});
    BootLevel(engine, level);
    if (HasFatalFailure()) return;
    GameStatesManager::Instance->CallLevelStart();
    SceneObject& onRoad = *engine.ActiveScene().Find("Road/On Road");
    const SceneObject& final = *engine.ActiveScene().Find("Final Segment");

    int vehicleFrames = 0;
    int itemFrames = 0;
    std::vector<const SceneObject*> vehicles;
    std::vector<const Item*> items;
    const GameStatesManager& states = *GameStatesManager::Instance;
    // The level time, the final segment, the way to it and the duel.
    const int roadFrames = PlayUntilTheDuelIsDecided(engine, [&](int frame) {
      vehicles.clear();
      items.clear();
      for (std::size_t i = 0; i < onRoad.ChildCount(); ++i) {
        const SceneObject& child = onRoad.Child(i);
        if (!Whole(child)) continue;
        if (const auto* vehicle = child.GetComponent<Vehicle>(); vehicle && vehicle->Enabled()) {
          vehicles.push_back(&child);
        }
        if (const auto* item = child.GetComponent<Item>(); item && item->Enabled()) {
          items.push_back(item);
        }
      }
      if (states.State() == GameState::Gameplay) {
        vehicleFrames += vehicles.empty() ? 0 : 1;
        itemFrames += items.empty() ? 0 : 1;
      }
      // The arena's own z on the road: once it is placed, everything else stays short of it.
      const bool arenaPlaced = final.Parent() != nullptr && final.ActiveInHierarchy();
      for (std::size_t a = 0; a < vehicles.size(); ++a) {
        const Outline outline = VehicleOutline(*vehicles[a]);
        if (arenaPlaced) {
          ASSERT_LT(outline.maxZ, final.Position().z)
              << vehicles[a]->Path() << " reaches the arena at frame " << frame;
        }
        for (std::size_t b = a + 1; b < vehicles.size(); ++b) {
          ASSERT_FALSE(Overlap(outline, VehicleOutline(*vehicles[b])))
              << vehicles[a]->Path() << " overlaps " << vehicles[b]->Path() << " at frame "
              << frame;
        }
        for (const Item* item : items) {
          ASSERT_FALSE(Inside(*item, outline)) << item->Object().Path() << " lies inside "
                                               << vehicles[a]->Path() << " at frame " << frame;
        }
      }
      for (const Item* item : items) {
        if (arenaPlaced) {
          ASSERT_LT(item->Object().Position().z + item->Radius(), final.Position().z)
              << item->Object().Path() << " reaches the arena at frame " << frame;
        }
      }
    });
    if (HasFatalFailure()) return;
    EXPECT_GT(vehicleFrames, roadFrames / 2) << "traffic was on the road most of the time";
    EXPECT_GT(itemFrames, roadFrames / 2) << "and so were items";
  }
}

}  // namespace
