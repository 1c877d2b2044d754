// In every level a mine can be steered around at every upgrade level: with the machine at the
// clamp on the far side, the ray's reach (its box, grown with the machine) passes clear of the
// mine's trigger wherever the spawner may put it, and a series that may spread across its whole
// range leaves the machine a side too. Checked on the level scenes as they load, so a wider ray,
// a bigger upgrade, a narrower clamp or a wider spread of mines shows here.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeOption.h"
#include "road/DamagingItem.h"
#include "road/ItemSpawner.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

// What a full drag, which puts the machine on the clamp, must leave between the ray and a mine.
constexpr float kRoom = 0.1f;

// The mines' trigger, the largest of a spawner's items; 0 for a spawner of harmless things.
float MineRadius(const ItemSpawner& spawner) {
  std::vector<DamagingItem*> mines;
  spawner.Object().GetComponentsInChildren(mines, true);
  float radius = 0;
  for (const DamagingItem* mine : mines) {
    if (const auto* trigger = mine->GetComponent<SphereCollider>()) {
      radius = std::max(radius, trigger->Radius());
    }
  }
  return radius;
}

// The room left at the worst of the spawner's places, for a ray and a mine that must keep `keep`
// apart across the road: a series in one line at the place nearest the middle, else two mines at
// the range's ends, each to be passed on the far side from the clamp.
float WorstRoom(const ItemSpawner& spawner, float clamp, float keep) {
  const float x = spawner.Object().Position().x;
  const float low = x + spawner.MaxLeftOffset();
  const float high = x + spawner.MaxRightOffset();
  if (!spawner.SeriesInOneLine()) return std::max(clamp - high, clamp + low) - keep;
  const float nearestMiddle = low > 0 ? low : high < 0 ? -high : 0.0f;
  return clamp + nearestMiddle - keep;
}

class LevelMines : public test::EngineTest {};

TEST_F(LevelMines, EveryMineCanBeSteeredAroundAtEveryUpgradeInEveryLevel) {
  ASSERT_TRUE(engine.LoadSceneList());
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadSceneNow(level));
    Scene& scene = engine.ActiveScene();

    const auto* ray = scene.Find("Player/Suspension/Body/Absorb Ray")->GetComponent<BoxCollider>();
    ASSERT_NE(ray, nullptr);
    const float clamp =
        scene.Find("Player/Machine")->GetComponent<PlayerMovementController>()->HorizontalClamp();
    std::vector<UpgradeOption*> options;
    scene.Find("Player/Suspension/Body")->GetComponentsInChildren(options, true);
    std::vector<float> scales = {1.0f};
    for (const UpgradeOption* option : options) scales.push_back(option->UpgradedScale());

    std::vector<ItemSpawner*> spawners;
    for (const auto& root : scene.Roots()) root->GetComponentsInChildren(spawners, true);
    int mineSpawners = 0;
    for (const ItemSpawner* spawner : spawners) {
      const float radius = MineRadius(*spawner);
      if (radius <= 0) continue;
      ++mineSpawners;
      for (const float scale : scales) {
        const float keep = (std::abs(ray->Center().x) + ray->Size().x / 2) * scale + radius;
        EXPECT_GE(WorstRoom(*spawner, clamp, keep), kRoom)
            << spawner->Object().Path() << " at the machine's scale " << scale;
      }
    }
    EXPECT_GT(mineSpawners, 0) << "the level has mines";
  }
}

}  // namespace
