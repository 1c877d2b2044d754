// Hinges: what they hold, which way they turn, and their springs.

#include "PhysicsScene.h"
#include "platform/physics/HingeJoint.h"

using namespace engine;

namespace {

class Hinges : public test::PhysicsScene {};

// A positive angle turns as a positive rotation about the axis does: about +y, forward (+z)
// toward +x, like a yaw.
TEST_F(Hinges, ASpringTurnsTheBodyToItsTargetAboutTheAxis) {
  SceneObject& door = Box("door", {0, 1, 0}, Kind::Dynamic);
  door.GetComponent<BoxCollider>()->SetSize({0.1f, 2, 1});
  Body(door).SetUseGravity(false);
  HingeJoint& hinge = door.AddComponent<HingeJoint>(Vec3{0, 1, 0}, Vec3{0, 0, -0.5f});
  hinge.SetUseSpring(true);
  for (float target : {90.0f, -45.0f}) {
    SCOPED_TRACE(target);
    hinge.SetSpring({20, 4, target});
    Steps(250);
    EXPECT_NEAR(hinge.Angle(), target, 1.0f);
    EXPECT_NEAR(Angle(door.Rotation(), EulerToQuat({0, target, 0})), 0.0f, 1.0f);
    EXPECT_NEAR(glm::distance(door.TransformPoint(hinge.Anchor()), Vec3(0, 1, -0.5f)), 0.0f, 0.01f)
        << "it turns about its anchor";
  }
  EXPECT_EQ(hinge.Spring(), (JointSpring{20, 4, -45}));
}

TEST_F(Hinges, WithoutAConnectedBodyTheHingeHoldsTheBodyToTheWorld) {
  // A pendulum: hung from the world's origin, it swings down and stays one metre from it
  // (give or take the stretch of a hinge at full swing).
  SceneObject& bob = Box("bob", {1, 0, 0}, Kind::Dynamic);
  bob.GetComponent<BoxCollider>()->SetSize(Vec3(0.2f));
  HingeJoint& hinge = bob.AddComponent<HingeJoint>(Vec3{0, 0, 1}, Vec3{-1, 0, 0});
  float lowest = 0.0f;
  float angleAtLowest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    if (bob.Position().y < lowest) {
      lowest = bob.Position().y;
      angleAtLowest = hinge.Angle();
    }
    ASSERT_NEAR(glm::length(bob.Position()), 1.0f, 0.05f) << "step " << i;
    ASSERT_NEAR(bob.Position().z, 0.0f, 1e-3f);
  }
  EXPECT_NEAR(lowest, -1.0f, 0.05f);
  EXPECT_NEAR(angleAtLowest, -90.0f, 3.0f) << "swinging down from +x turns it about -z";
}

TEST_F(Hinges, AConnectedBodyCarriesTheHingeAlong) {
  SceneObject& frame = Box("frame", {0, 0, 0}, Kind::Kinematic);
  SceneObject& flap = Box("flap", {1.5f, 0, 0}, Kind::Dynamic);
  flap.AddComponent<HingeJoint>(Vec3{0, 0, 1}, Vec3{-1, 0, 0}, &Body(frame));
  for (int i = 1; i <= 50; ++i) {
    frame.SetPosition({0.04f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  Steps(20);
  EXPECT_NEAR(glm::distance(flap.TransformPoint({-1, 0, 0}), frame.Position() + Vec3(0.5f, 0, 0)),
              0.0f, 0.05f)
      << "the flap hangs from the frame where it was hinged";
  EXPECT_TRUE(journal.empty()) << "joined bodies do not collide";

  // Without its connected body the hinge holds the flap where it is.
  engine.Destroy(frame);
  Steps(50);
  const Vec3 pivot = flap.TransformPoint({-1, 0, 0});
  Steps(50);
  EXPECT_NEAR(glm::distance(flap.TransformPoint({-1, 0, 0}), pivot), 0.0f, 0.05f);
}

TEST_F(Hinges, ABodyAsleepOnItsHingeFollowsWhenTheConnectedBodyMoves) {
  SceneObject& frame = Box("frame", {0, 0, 0}, Kind::Kinematic);
  SceneObject& flap = Box("flap", {1.5f, 0, 0}, Kind::Dynamic);
  Body(flap).SetUseGravity(false);
  flap.AddComponent<HingeJoint>(Vec3{0, 1, 0}, Vec3{-1, 0, 0}, &Body(frame));
  Steps(300);
  ASSERT_TRUE(Body(flap).IsSleeping()) << "at rest for long enough to fall asleep";
  for (int i = 1; i <= 50; ++i) {
    frame.SetPosition({0, 0, 0.1f * static_cast<float>(i)});
    Steps(1);
  }
  Steps(20);
  EXPECT_NEAR(glm::distance(flap.TransformPoint({-1, 0, 0}), frame.Position() + Vec3(0.5f, 0, 0)),
              0.0f, 0.05f)
      << "it woke and came along";
}

TEST_F(Hinges, AHingeWithoutABodyOnItsObjectIsReportedOnce) {
  LogCapture log;
  SceneObject& sign = Box("sign", {0, 0, 0}, Kind::Static);
  sign.AddComponent<HingeJoint>();
  Steps(5);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "HingeJoint on \"sign\": needs an enabled RigidBody on the same object"));
}

}  // namespace
