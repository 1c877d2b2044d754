// Physics components described in a scene file.

#include "PhysicsScene.h"
#include "platform/physics/HingeJoint.h"

using namespace engine;

namespace {

// Adds nothing to the base, which registers the physics components the scene text names and
// supplies a world with the "Default" layer; the class only gives these tests their own suite
// name.
class PhysicsSceneFile : public test::PhysicsScene {};

TEST_F(PhysicsSceneFile, ReadsEveryFieldAndRunsTheScene) {
  // An assertion and not an expectation, because the lines below dereference what Find and
  // GetComponent return without a check.
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "_size": [20, 1, 20], "_center": [0, 0, 0], "_layer": "Default"}]},
    {"name": "Zone", "components": [
      {"type": "BoxCollider", "_isTrigger": true, "_size": [1, 1, 1]},
      {"type": "SphereCollider", "enabled": false, "_radius": 3}]},
    {"name": "Crate", "position": [4, 2, 0], "components": [
      {"type": "SphereCollider", "_radius": 0.25, "_center": [0, -0.25, 0]},
      {"type": "RigidBody", "_mass": 2, "_useGravity": true, "_freezeRotationY": true}]},
    {"name": "Frame", "position": [0, 3, 8], "components": [
      {"type": "RigidBody", "_isKinematic": true, "_freezePositionX": true}]},
    {"name": "Flap", "position": [0, 3, 9], "components": [
      {"type": "CapsuleCollider", "_radius": 0.2, "_height": 1.5},
      {"type": "RigidBody", "_useGravity": false},
      {"type": "HingeJoint", "_connectedBody": "Frame", "_axis": [0, 1, 0], "_anchor": [0, 0, -1],
       "_useSpring": true, "_springStrength": 10, "_springDamper": 2, "_targetPosition": 30}]}
  ]})",
                                       "physics.json"));
  Scene& scene = engine.ActiveScene();
  const auto& zone = *scene.Find("Zone")->GetComponent<BoxCollider>();
  EXPECT_TRUE(zone.IsTrigger());
  EXPECT_EQ(scene.Find("Ground")->GetComponent<BoxCollider>()->Size(), (Vec3{20, 1, 20}));
  const auto& crateShape = *scene.Find("Crate")->GetComponent<SphereCollider>();
  EXPECT_EQ(crateShape.Radius(), 0.25f);
  EXPECT_EQ(crateShape.Center(), (Vec3{0, -0.25f, 0}));
  const auto& crate = *scene.Find("Crate")->GetComponent<RigidBody>();
  EXPECT_EQ(crate.Mass(), 2.0f);
  // Each freeze field sets one lock, in the order x, y, z, so "_freezeRotationY" alone gives the
  // middle one.
  EXPECT_EQ(crate.FrozenRotation(), (AxisLocks{false, true, false}));
  const auto& frame = *scene.Find("Frame")->GetComponent<RigidBody>();
  EXPECT_TRUE(frame.IsKinematic());
  EXPECT_EQ(frame.FrozenPosition(), (AxisLocks{true, false, false}));
  const auto& capsule = *scene.Find("Flap")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule.Radius(), 0.2f);
  EXPECT_EQ(capsule.Height(), 1.5f);
  const auto& hinge = *scene.Find("Flap")->GetComponent<HingeJoint>();
  // The file names the connected body by its object. Comparing addresses shows that the hinge
  // holds that object's own RigidBody.
  EXPECT_EQ(hinge.ConnectedBody(), &frame);
  EXPECT_EQ(hinge.Axis(), (Vec3{0, 1, 0}));
  EXPECT_EQ(hinge.Anchor(), (Vec3{0, 0, -1}));
  EXPECT_TRUE(hinge.UseSpring());
  // The values stand in the order strength, damper, target angle in degrees.
  EXPECT_EQ(hinge.Spring(), (JointSpring{10, 2, 30}));

  Steps(200);
  // The ground's top is at 0. The sphere's centre is 0.25 below the crate's origin and its radius
  // is 0.25, so the origin comes to rest at 0.25 + 0.25 = 0.5.
  EXPECT_NEAR(scene.Find("Crate")->Position().y, 0.5f, 0.02f)
      << "the sphere sits a quarter below the crate's origin";
  // The anchor, one unit behind the flap at z = 9, falls on the frame at z = 8. The frame is
  // kinematic and the flap has no gravity, so the spring turns the flap towards its target of 30
  // degrees while the damper settles it within the 200 steps.
  EXPECT_NEAR(hinge.Angle(), 30.0f, 1.0f);
}

}  // namespace
