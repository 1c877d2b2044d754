// Layers in the physics world: read from the data folder, and keeping pairs apart.

#include "PhysicsScene.h"
#include "support/DataFolder.h"

using namespace engine;
using test::Journal;

namespace {

// The engine's world reads the file from the engine's data folder; without it there is one
// layer that meets everything.
TEST(PhysicsLayerFile, TheEnginesWorldReadsItFromTheDataFolder) {
  test::DataFolder data;
  {
    // The inner block ends this engine before the file is written, so the second engine starts
    // afresh and reads it.
    Engine engine{EngineSettings{data.Root(), 1}};
    EXPECT_EQ(PhysicsWorld::Of(engine).Layers().Count(), 1);
    EXPECT_EQ(&PhysicsWorld::Of(engine), engine.GetSystem<PhysicsWorld>()) << "added once";
  }
  // "Rod" is a deliberate misspelling: the bad pair is reported, counted from 1, and both layers
  // survive.
  data.Write("scenes/physics.json",
             R"({"layers": ["Default", "Road"], "ignore": [["Road", "Rod"]]})");
  // The capture must exist before the engine and its world, or the error from reading the file
  // would be missed.
  LogCapture log;
  Engine engine{EngineSettings{data.Root(), 1}};
  EXPECT_EQ(PhysicsWorld::Of(engine).Layers().Count(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/physics.json: \"ignore\" entry 1"));
}

class Layers : public test::PhysicsScene {
 protected:
  Layers()
      : PhysicsScene(PhysicsLayers::Parse(
            R"({"layers": ["Default", "Road", "Pieces"], "ignore": [["Road", "Pieces"]]})",
            "layers.json")) {}

  // The object must already have a BoxCollider, since the pointer is not checked. Returning the
  // object lets the call wrap Box or Ground.
  SceneObject& On(const std::string& layer, SceneObject& object) {
    object.GetComponent<BoxCollider>()->SetLayer(layer);
    return object;
  }
};

TEST_F(Layers, PairsOnLayersThatDoNotMeetNeitherTouchNorReport) {
  On("Road", Ground("road"));
  SceneObject& piece = On("Pieces", Box("piece", {0, 1, 0}, Kind::Dynamic));
  SceneObject& car = Box("car", {3, 1, 0}, Kind::Dynamic);
  // The ray overlaps the slab from the start, its centre being level with the slab's top, so its
  // silence in the first journal is due to the layers alone.
  SceneObject& ray = On("Pieces", Box("ray", {6, 0, 0}, Kind::Kinematic, true));
  Steps(60);
  // The car is the control: a unit box on a slab with its top at 0 rests with its centre at 0.5,
  // while the piece, dropped from the same height, passes -1.
  EXPECT_LT(piece.Position().y, -1.0f) << "the piece fell through the road";
  EXPECT_NEAR(car.Position().y, 0.5f, 0.02f);
  EXPECT_EQ(Sorted(journal), (Journal{"car collision road", "road collision car"}));

  // Layers change at the next step.
  On("Default", ray);
  Steps(1);
  EXPECT_EQ(About("ray"), (Journal{"ray trigger road", "road trigger ray"}));
}

// A body meets others with each of its colliders on that collider's own layer.
TEST_F(Layers, EachColliderOfABodyKeepsItsOwnLayer) {
  On("Road", Ground("road"));
  SceneObject& cart = Box("cart", {0, 3, 0}, Kind::Dynamic);
  // The keel has a collider but no RigidBody, so it belongs to the cart's body. It reaches 1.5
  // below the cart's centre; if it met the road, the cart would rest at 1.5 and not at 0.5.
  SceneObject& keel = engine.CreateObject("keel", &cart);
  keel.SetLocalPosition({0, -1, 0});
  keel.AddComponent<BoxCollider>().SetLayer("Pieces");
  Steps(100);
  EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f) << "the keel sank into the road, the cart rests";
  EXPECT_EQ(Sorted(journal), (Journal{"cart collision road", "road collision cart"}));
}

TEST_F(Layers, AnUnknownLayerIsReportedWithTheObjectAndTheColliderStaysOnDefault) {
  LogCapture log;
  Ground("road");
  SceneObject& crate = engine.CreateObject("crate", &engine.CreateObject("stack"));
  crate.AddComponent<BoxCollider>().SetLayer("Crates");
  crate.AddComponent<RigidBody>();
  crate.SetPosition({0, 1, 0});
  Steps(60);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "BoxCollider on \"stack/crate\": layer \"Crates\" is not listed in "
                           "scenes/physics.json"));
  // Resting at 0.5 proves that the collider still meets the road after its layer was refused. The
  // error names the object by its path from the root.
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
}

}  // namespace
