/*
 * Checks a pool that reuses effect objects and copies a template when none is free. An object
 * counts as free while it is inactive: placed children are switched off when the pool takes them
 * in, a caller switches one on to use it, and an effect set to do so switches its own object off
 * when it finishes. The tests follow that cycle by loading a scene and, where an effect has to
 * end, running frames past its duration.
 */
#include "core/EffectsPool.h"

#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

class Pools : public ::testing::Test {
 protected:
  Pools() {
    test::RegisterTestComponents();
    data.Write("scenes/templates/spark.json", R"({"name": "Spark", "position": [0, 1, 0],
      "components": [{"type": "ParticleEffect", "_duration": 0.5, "_deactivateWhenFinished": true}]})");
  }

  EffectsPool& LoadPool(const std::string& children) {
    // An EXPECT is used because ASSERT_TRUE cannot return from a function that returns a
    // reference.
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [{"name": "Pool", "position": [10, 0, 0],
      "components": [{"type": "EffectsPool", "_template": "scenes/templates/spark.json"}],
      "children": [)" + children + "]}]}",
                                         "pool"));
    return *engine.FindComponent<EffectsPool>();
  }

  test::DataFolder data;
  Engine engine{EngineSettings{data.Root(), 1}};
};

TEST_F(Pools, AnEmptyPoolMakesACopyAndHandsItOutAgainOnceTheEffectHasFinished) {
  EffectsPool& pool = LoadPool("");
  ParticleEffect* effect = pool.GetObject();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->Object().ActiveSelf()) << "a new copy is not deactivated";
  EXPECT_EQ(effect->Object().Parent(), &pool.Object());
  // The pool stands at (10, 0, 0) and the template at (0, 1, 0), which add up to (10, 1, 0).
  EXPECT_EQ(effect->Object().Position(), Vec3(10, 1, 0)) << "placed relative to the pool";
  EXPECT_TRUE(effect->IsPlaying()) << "the effect plays when its object becomes active";
  EXPECT_NE(pool.GetObject(), effect);
  EXPECT_NE(pool.GetObject(), effect);
  ASSERT_EQ(pool.Objects().size(), 3u) << "while it plays, every request makes another copy";

  // 40 frames of 1/60 s are about 0.67 s, past the effect's 0.5 s.
  for (int i = 0; i < 40; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(effect->Object().ActiveSelf()) << "a finished effect deactivates its object";
  EXPECT_EQ(pool.GetObject(), effect) << "the earliest free object comes first";
  EXPECT_EQ(pool.GetObject(), effect) << "getting does not mark the object as taken";
  EXPECT_EQ(pool.Objects().size(), 3u);
}

// Made as the pool takes them in, so that the level's first explosion creates nothing in play.
TEST_F(Pools, ObjectsPlacedUnderThePoolAreCreatedWithTheLevelThoughTheyStayFree) {
  EffectsPool& pool = LoadPool(R"(
      {"name": "Placed", "components": [{"type": "ParticleEffect", "_maxParticles": 40}]})");
  // No frame has run yet, so what follows is the result of loading alone.
  const ParticleEffect& placed = *pool.Objects().front();
  EXPECT_FALSE(placed.Object().ActiveSelf());
  EXPECT_GE(placed.Particles().capacity(), 40u) << "its particles have their room";
  EXPECT_TRUE(placed.Particles().empty()) << "and it emitted nothing";
}

TEST_F(Pools, ChildrenWithTheComponentJoinThePoolInactiveAndOthersAreLeftAlone) {
  EffectsPool& pool = LoadPool(R"(
      {"name": "Placed", "components": [{"type": "ParticleEffect"}]},
      {"name": "Label"})");
  ASSERT_EQ(pool.Objects().size(), 1u);
  SceneObject& placed = *pool.Object().Find("Placed");
  EXPECT_FALSE(placed.ActiveSelf());
  EXPECT_TRUE(pool.Object().Find("Label")->ActiveSelf());

  ParticleEffect* first = pool.GetObject();
  EXPECT_EQ(&first->Object(), &placed);
  // Activating the object is what takes it out of the free ones; without this the next request
  // would return it again.
  first->Object().SetActive(true);
  ParticleEffect* second = pool.GetObject();
  EXPECT_NE(second, first) << "all objects in use: the pool grows by one";
  EXPECT_EQ(pool.Objects().size(), 2u);
}

}  // namespace
