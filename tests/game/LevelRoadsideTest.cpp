// In every level the machine at its top upgrade, steered to the clamp, stays on the road (within
// the kerbs' outer edges), and nothing of the roadside stands where it can reach. Checked on the
// level scenes as they load, so a wider part, a bigger top scale, a wider clamp or scenery placed
// nearer the road shows here.

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeOption.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

// While it steers, the sprung body yaws on its hinge and lags, and swings its corners out by up to
// about 0.3 units beyond its pose at rest (measured over a level's sweep at the top upgrade).
constexpr float kSway = 0.3f;

struct Box {
  Vec3 min{FLT_MAX};
  Vec3 max{-FLT_MAX};
  void Add(const Box& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }
};

// Every primitive fits the unit cube, so its corners under the object's pose bound it.
Box WorldBox(const SceneObject& object) {
  Box box;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec4 local((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f,
                     1);
    const Vec3 world(object.LocalToWorld() * local);
    box.min = glm::min(box.min, world);
    box.max = glm::max(box.max, world);
  }
  return box;
}

// The meshes under `root`, those of parts that later upgrades switch on included.
std::vector<MeshRenderer*> Meshes(const SceneObject& root) {
  std::vector<MeshRenderer*> meshes;
  root.GetComponentsInChildren(meshes, true);
  return meshes;
}

class LevelRoadside : public test::EngineTest {};

TEST_F(LevelRoadside, TheTopUpgradeStaysOnTheRoadAndClearOfTheRoadsideInEveryLevel) {
  ASSERT_TRUE(engine.LoadSceneList());
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadSceneNow(level));
    Scene& scene = engine.ActiveScene();

    // The machine at its biggest, with every part on, at the clamp.
    SceneObject& body = *scene.Find("Player/Suspension/Body");
    std::vector<UpgradeOption*> options;
    body.GetComponentsInChildren(options, true);
    float topScale = 1;
    for (const UpgradeOption* option : options)
      topScale = std::max(topScale, option->UpgradedScale());
    body.SetLocalScale(Vec3(topScale));
    Box machine;
    for (const MeshRenderer* mesh : Meshes(*body.Find("Model")))
      machine.Add(WorldBox(mesh->Object()));
    const float clamp =
        scene.Find("Player/Machine")->GetComponent<PlayerMovementController>()->HorizontalClamp();
    const float reach = clamp + std::max(-machine.min.x, machine.max.x) + kSway;

    // The road ends at the kerbs' outer edges; the roadside is every segment's scenery lower
    // than the machine's top.
    float kerb = 0;
    float nearest = FLT_MAX;
    std::string nearestPath;
    SceneObject& road = *scene.Find("Road");
    for (std::size_t i = 0; i < road.ChildCount(); ++i) {
      const SceneObject& segment = road.Child(i);
      for (const char* side : {"Curb Left", "Curb Right"}) {
        if (const SceneObject* curb = segment.Find(side)) {
          for (const MeshRenderer* mesh : Meshes(*curb)) {
            const Box box = WorldBox(mesh->Object());
            kerb = std::max({kerb, -box.min.x, box.max.x});
          }
        }
      }
      const SceneObject* scenery = segment.Find("Scenery");
      if (scenery == nullptr) continue;
      for (const MeshRenderer* mesh : Meshes(*scenery)) {
        const Box box = WorldBox(mesh->Object());
        if (box.min.y >= machine.max.y) continue;  // over the machine's top, as a lamp's arm
        const float gap = box.min.x > 0 ? box.min.x : box.max.x < 0 ? -box.max.x : 0;
        if (gap < nearest) {
          nearest = gap;
          nearestPath = mesh->Object().Path();
        }
      }
    }
    std::printf(
        "level %d: the machine reaches %.2f (scale %.2f, clamp %.2f), the kerb %.2f, the "
        "nearest roadside %.2f (%s)\n",
        level, reach, topScale, clamp, kerb, nearest, nearestPath.c_str());
    EXPECT_GT(kerb, 0.0f) << "the road has kerbs";
    EXPECT_LE(reach, kerb) << "the machine overhangs the kerb";
    EXPECT_GT(nearest, reach) << nearestPath << " stands where the machine reaches";
  }
}

}  // namespace
