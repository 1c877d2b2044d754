// The first seconds of the first level teach the ray before they test the steering: for a player
// who does not steer, something is swallowed soon after the start tap, and no mine comes within
// the ray's reach before the eighth second, whatever the game's seed.

#include <algorithm>

#include "absorb/AbsorbRay.h"
#include "core/GameStatesManager.h"
#include "platform/physics/Collider.h"
#include "road/DamagingItem.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFirstSwallowWithin = 3;
constexpr float kNoMineBefore = 8;

// How far ahead of the world's origin the ray takes from, by its box and the machine's size.
float RayFarEdge(const AbsorbRay& ray) {
  const auto& box = *ray.Object().GetComponent<BoxCollider>();
  const float scale = ray.Object().Parent() ? ray.Object().Parent()->LossyScale().z : 1.0f;
  return ray.Object().Position().z + (box.Center().z + box.Size().z / 2) * scale;
}

TEST(LevelOpening, TheFirstSwallowComesSoonAndTheFirstMineLate) {
  test::RegisterTestComponents();
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Engine engine(EngineSettings{GAME_DATA_DIR, seed});
    ASSERT_TRUE(engine.LoadSceneList());
    ASSERT_TRUE(engine.LoadSceneNow(1));
    engine.RunFrame(kFrame);
    std::vector<DamagingItem*> mines;
    for (const auto& root : engine.ActiveScene().Roots())
      root->GetComponentsInChildren(mines, true);
    ASSERT_FALSE(mines.empty());
    GameStatesManager::Instance->CallLevelStart();

    float firstSwallow = -1;
    float firstMineInReach = -1;
    for (float t = 0; t < kNoMineBefore; t += kFrame) {
      engine.RunFrame(kFrame);
      const AbsorbRay& ray = *AbsorbRay::Instance;
      if (firstSwallow < 0 && ray.SwallowedPieces() > 0) firstSwallow = t;
      for (const DamagingItem* mine : mines) {
        const bool inReach =
            mine->Enabled() && mine->Object().Position().z - mine->Radius() <= RayFarEdge(ray);
        if (inReach && firstMineInReach < 0) firstMineInReach = t;
      }
    }
    EXPECT_GE(firstSwallow, 0.0f) << "something swallowed";
    EXPECT_LE(firstSwallow, kFirstSwallowWithin);
    EXPECT_LT(firstMineInReach, 0.0f)
        << "a mine in the ray's reach after " << firstMineInReach << " s";
  }
}

}  // namespace
