// In every level the machine at its top upgrade, steered to the clamp, stays on the road (within
// the kerbs' outer edges), and nothing of the roadside stands where it can reach, nor where a
// hit's spin sweeps. Checked on the level scenes as they load, so a wider part, a bigger top
// scale, a wider clamp or scenery placed nearer the road shows here.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "player/DamageVisualization.h"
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

// The nearest of the roadside objects that stand lower than `height`: every segment's scenery,
// as far from the road's middle as its inner side is.
struct Roadside {
  float nearest = FLT_MAX;
  std::string path;
};
Roadside NearestRoadside(const SceneObject& road, float height) {
  Roadside roadside;
  for (std::size_t i = 0; i < road.ChildCount(); ++i) {
    const SceneObject* scenery = road.Child(i).Find("Scenery");
    if (scenery == nullptr) continue;
    for (const MeshRenderer* mesh : Meshes(*scenery)) {
      const Box box = WorldBox(mesh->Object());
      if (box.min.y >= height) continue;  // over the machine's top, as a lamp's arm
      const float gap = box.min.x > 0 ? box.min.x : box.max.x < 0 ? -box.max.x : 0;
      if (gap < roadside.nearest) roadside = {gap, mesh->Object().Path()};
    }
  }
  return roadside;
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
    SceneObject& road = *scene.Find("Road");
    for (std::size_t i = 0; i < road.ChildCount(); ++i) {
      for (const char* side : {"Curb Left", "Curb Right"}) {
        if (const SceneObject* curb = road.Child(i).Find(side)) {
          for (const MeshRenderer* mesh : Meshes(*curb)) {
            const Box box = WorldBox(mesh->Object());
            kerb = std::max({kerb, -box.min.x, box.max.x});
          }
        }
      }
    }
    const Roadside roadside = NearestRoadside(road, machine.max.y);
    std::printf(
        "level %d: the machine reaches %.2f (scale %.2f, clamp %.2f), the kerb %.2f, the "
        "nearest roadside %.2f (%s)\n",
        level, reach, topScale, clamp, kerb, roadside.nearest, roadside.path.c_str());
    EXPECT_GT(kerb, 0.0f) << "the road has kerbs";
    EXPECT_LE(reach, kerb) << "the machine overhangs the kerb";
    EXPECT_GT(roadside.nearest, reach) << roadside.path << " stands where the machine reaches";
  }
}

// A hit's spin turns the machine round on the spot: at every upgrade and wherever the machine is
// across the road, the spin plays only where the sweep of its parts, hop included, stays clear of
// the roadside, and in the road's middle it always plays.
TEST_F(LevelRoadside, TheHitSpinNeverSweepsThroughTheRoadside) {
  constexpr float kHop = 0.7f;  // the spin's hop, in the model's units (machine_hit.json)
  ASSERT_TRUE(engine.LoadSceneList());
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadSceneNow(level));
    Scene& scene = engine.ActiveScene();
    SceneObject& machine = *scene.Find("Player/Machine");
    const auto& hits = *machine.GetComponent<DamageVisualization>();
    const float clamp = machine.GetComponent<PlayerMovementController>()->HorizontalClamp();
    SceneObject& body = *scene.Find("Player/Suspension/Body");
    const SceneObject& spun = *body.Find("Model/Hit");
    std::vector<float> scales = {1.0f};
    std::vector<UpgradeOption*> options;
    body.GetComponentsInChildren(options, true);
    for (const UpgradeOption* option : options) scales.push_back(option->UpgradedScale());

    for (const float scale : scales) {
      body.SetLocalScale(Vec3(scale));
      for (const float x : {-clamp, -clamp / 2, 0.0f, clamp / 2, clamp}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", x " << x);
        scene.Find("Player")->SetPosition({x, 0, 0});
        // Seen from above, the spin sweeps a disc about the spun model's place.
        float sweep = 0;
        float top = -FLT_MAX;
        for (const MeshRenderer* mesh : Meshes(spun)) {
          const Box box = WorldBox(mesh->Object());
          for (const float cornerX : {box.min.x, box.max.x}) {
            for (const float cornerZ : {box.min.z, box.max.z}) {
              sweep = std::max(sweep, glm::length(Vec2(cornerX, cornerZ) -
                                                  Vec2(spun.Position().x, spun.Position().z)));
            }
          }
          top = std::max(top, box.max.y);
        }
        const Roadside roadside =
            NearestRoadside(*scene.Find("Road"), top + kHop * spun.LossyScale().y);
        if (x == 0) {
          EXPECT_TRUE(hits.RoomToSpin()) << "the middle of the road has room";
        }
        if (hits.RoomToSpin()) {
          EXPECT_LT(std::abs(x) + sweep + kSway, roadside.nearest)
              << "the spin sweeps through " << roadside.path;
        }
      }
    }
  }
}

}  // namespace
