// The road phase of the first level, run headless from the boot scene: segments recycle,
// traffic and items flow, recently placed items keep clear of each other, and after the level
// time the road ends at the final segment.

#include <algorithm>
#include <map>
#include <vector>

#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "road/Item.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"
#include "road/RoadSegment.h"
#include "road/SpawnersManager.h"
#include "road/Vehicle.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(LevelRoad, TheRoadPhaseRecyclesSegmentsKeepsItemsApartAndEndsAtTheFinalSegment) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 12345});
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.RunFrame(kFrame);  // the level manager loads level 1 at the end of this frame
  engine.RunFrame(kFrame);
  ASSERT_EQ(engine.ActiveSceneIndex(), 1);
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
  bool finalPlaced = false;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    engine.RunFrame(kFrame);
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
    for (std::size_t a = 0; a < spawned.size(); ++a) {
      for (std::size_t b = a + 1; b < spawned.size(); ++b) {
        const float gap =
            glm::distance(spawned[a]->Object().Position(), spawned[b]->Object().Position());
        ASSERT_GE(gap + 1e-4f, spawned[a]->Radius() + spawned[b]->Radius())
            << "items placed inside each other's clear zone at frame " << frame;
      }
    }
    finalPlaced = finalPlaced || states.State() != GameState::Gameplay;
  }

  EXPECT_GT(recycled, 10) << "segments that fall behind jump to the front";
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
}

}  // namespace
