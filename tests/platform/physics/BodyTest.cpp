// Rigid bodies: how they fall and rest, and what their setters do at the next step.

#include <cmath>
#include <limits>

#include "PhysicsScene.h"

using namespace engine;
using test::Journal;

namespace {

class Bodies : public test::PhysicsScene {};

struct RestCase {
  const char* name;
  Vec3 scale;
  float restingHeight;  // of the object's origin above the ground
};

// Each shape dropped from a little height comes to rest on its lowest point. The capsule may
// not turn, or it would topple from its rounded end.
TEST_F(Bodies, ADroppedShapeRestsOnTheGroundAtItsHeight) {
  Ground();
  // The resting height is half the scaled height: 3 / 2 = 1.5 for the scaled box, 2 / 2 = 1 for
  // the capsule. The wide capsule's radius grows to 0.5 * 2 = 1, which already fills its half
  // height of 1.
  const RestCase cases[] = {
      {"box", Vec3(1.0f), 0.5f},
      {"scaled box", {2.0f, 3.0f, 2.0f}, 1.5f},
      {"sphere", Vec3(1.0f), 0.5f},
      {"capsule", Vec3(1.0f), 1.0f},
      {"wide capsule", {2.0f, 1.0f, 1.0f}, 1.0f},  // radius 1: the ends meet, a sphere
  };
  std::vector<SceneObject*> dropped;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = cases[i].name;
    SceneObject& object = engine.CreateObject(name);
    // Four units between neighbours keeps the shapes, at most two wide, from touching, so each
    // lands alone and its x can be checked for drift.
    object.SetPosition({4.0f * static_cast<float>(i), 3.0f, 0.0f});
    object.SetLocalScale(cases[i].scale);
    // Matching the end of the name gives "scaled box" and "wide capsule" the same collider as
    // their plain cases; a new case must end in one of these three words.
    if (name.ends_with("box")) object.AddComponent<BoxCollider>();
    if (name.ends_with("sphere")) object.AddComponent<SphereCollider>();
    if (name.ends_with("capsule")) object.AddComponent<CapsuleCollider>(0.5f, 2.0f);
    object.AddComponent<RigidBody>().SetFrozenRotation({true, true, true});
    dropped.push_back(&object);
  }
  Steps(200);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(dropped[i]->Position().y, cases[i].restingHeight, 0.02f);
    EXPECT_NEAR(dropped[i]->Position().x, 4.0f * static_cast<float>(i), 1e-3f);
    EXPECT_TRUE(Body(*dropped[i]).IsSleeping());
  }
}

TEST_F(Bodies, VelocitiesAreMetresAndDegreesPerSecondInWorldSpace) {
  SceneObject& box = Box("box", {0, 0, 0}, Kind::Dynamic);
  RigidBody& body = Body(box);
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 2});
  body.SetAngularVelocity({0, 90, 0});
  EXPECT_EQ(body.Velocity(), (Vec3{1, 0, 2})) << "reads as set before the step";
  // Fifty steps make one second, so the distance travelled equals the velocity and the turn equals
  // the 90 degrees per second.
  Steps(50);
  EXPECT_NEAR(glm::distance(box.Position(), Vec3(1, 0, 2)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(box.Rotation(), EulerToQuat({0, 90, 0})), 0.0f, 0.5f);
  EXPECT_NEAR(body.AngularVelocity().y, 90.0f, 1e-2f);
}

TEST_F(Bodies, GravityPullsOnlyBodiesThatUseItAndNeverKinematicOnes) {
  SceneObject& falling = Box("falling", {0, 10, 0}, Kind::Dynamic);
  SceneObject& floating = Box("floating", {3, 10, 0}, Kind::Dynamic);
  Body(floating).SetUseGravity(false);
  SceneObject& held = Box("held", {6, 10, 0}, Kind::Kinematic);
  Steps(50);  // one second: a free fall of g / 2
  // The exact fall is 4.905. Adding it up in steps of 1/50 s can differ slightly (5.003 if each
  // step moves at its new speed), which the tolerance of 0.1 covers.
  EXPECT_NEAR(falling.Position().y, 10.0f - 9.81f / 2.0f, 0.1f);
  EXPECT_NEAR(Body(falling).Velocity().y, -9.81f, 0.01f);
  EXPECT_EQ(floating.Position().y, 10.0f);
  EXPECT_EQ(held.Position().y, 10.0f);

  // Switched at run time, from the next step on.
  Body(falling).SetIsKinematic(true);
  Body(floating).SetUseGravity(true);
  // The switch takes effect in this step, so the height to hold is read only after it.
  Steps(1);
  const float heldAt = falling.Position().y;
  Steps(10);
  EXPECT_EQ(falling.Position().y, heldAt) << "a kinematic body stays where its transform is";
  EXPECT_LT(floating.Position().y, 10.0f);

  Body(falling).SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(falling.Position().y, heldAt - 0.01f);
}

TEST_F(Bodies, ASleepingBodyStaysUntilWokenOrMoved) {
  SceneObject& box = Box("box", {0, 5, 0}, Kind::Dynamic);
  RigidBody& body = Body(box);
  body.Sleep();
  // Sleep shows at once, without a step in between.
  EXPECT_TRUE(body.IsSleeping());
  Steps(50);
  EXPECT_EQ(box.Position().y, 5.0f);
  EXPECT_TRUE(body.IsSleeping());

  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  Steps(10);
  EXPECT_LT(box.Position().y, 5.0f);

  body.Sleep();
  Steps(5);
  box.SetPosition({0, 20, 0});  // setting the pose wakes it where it was put
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_LT(box.Position().y, 20.0f);
  // One step of falling covers only about 0.004, so a height above 19.9 shows that the body
  // started from the new pose and not from where it slept.
  EXPECT_GT(box.Position().y, 19.9f);
}

TEST_F(Bodies, FrozenAxesNeitherMoveNorTurn) {
  Ground();
  // A box dropped on its edge would topple and slide; with rotation and x frozen it lands flat.
  SceneObject& box = Box("box", {0, 2, 0}, Kind::Dynamic);
  box.SetRotation(EulerToQuat({0, 0, 30}));
  Body(box).SetFrozenRotation({true, true, true});
  Body(box).SetFrozenPosition({true, false, false});
  // Unfrozen, this speed would carry the box 10 units in the 100 steps; the exact comparison below
  // allows no drift at all.
  Body(box).SetVelocity({5, 0, 0});
  Steps(100);
  EXPECT_EQ(box.Position().x, 0.0f);
  EXPECT_NEAR(Angle(box.Rotation(), EulerToQuat({0, 0, 30})), 0.0f, 1e-3f);
  // Half the height of a unit box tilted by 30 degrees: 0.5 * (0.866 + 0.5), about 0.683. Lying
  // flat it would be 0.5, so this also shows that the tilt was kept.
  EXPECT_NEAR(box.Position().y,
              0.5f * (std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f))), 0.02f)
      << "it rests on its lowest edge";
}

// Without its body a collider is static; with it again, it moves with the body.
TEST_F(Bodies, DisablingABodyLeavesItsCollidersStaticUntilItIsBack) {
  Ground();
  SceneObject& shelf = Box("shelf", {0, 5, 0}, Kind::Dynamic);
  RigidBody& body = Body(shelf);
  Steps(5);
  body.SetEnabled(false);
  // The body leaves the simulation at this step, so the shelf's height is read after it and must
  // then stay exactly the same.
  Steps(1);
  const Vec3 heldAt = shelf.Position();
  // Two units between centres leaves a gap of one, so the parcel has to fall before it touches the
  // shelf.
  SceneObject& parcel = Box("parcel", heldAt + Vec3{0, 2, 0}, Kind::Dynamic);
  Steps(100);
  EXPECT_EQ(shelf.Position(), heldAt);
  // No entry with the ground may appear here: the shelf has been hanging above it the whole time.
  EXPECT_EQ(About("shelf"), (Journal{"parcel collision shelf", "shelf collision parcel"}));
  EXPECT_NEAR(parcel.Position().y, heldAt.y + 1.0f, 0.02f) << "the parcel rests on the shelf";

  body.SetEnabled(true);
  // Long enough for both to fall and settle again as a stack: the shelf's centre at 0.5 and the
  // parcel's one box higher, at 1.5.
  Steps(150);
  EXPECT_NEAR(shelf.Position().y, 0.5f, 0.02f)
      << "the shelf fell with its collider, onto the ground";
  EXPECT_NEAR(parcel.Position().y, 1.5f, 0.02f);
}

TEST_F(Bodies, BadInputIsReportedOnceAndKeptOutOfTheSimulation) {
  // The capture must exist before the bad values are set, so that it sees every error the count
  // below relies on.
  LogCapture log;
  SceneObject& crate = Box("crate", {0, 5, 0}, Kind::Dynamic);
  Body(crate).SetMass(-2.0f);
  SceneObject& odd = Box("odd", {3, 5, 0}, Kind::Dynamic);
  odd.GetComponent<BoxCollider>()->SetSize({std::nanf(""), 1, 1});
  SceneObject& lost = Box("lost", {6, 5, 0}, Kind::Dynamic);
  // This step takes "lost" into the world with a finite pose, which gives the simulation something
  // to go on from once the pose turns NaN.
  Steps(1);
  lost.SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN()));
  Steps(10);

  EXPECT_TRUE(log.Contains(LogLevel::Error, "RigidBody on \"crate\": _mass"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "BoxCollider on \"odd\": _size must be finite and not negative"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RigidBody on \"lost\": its object's pose is not"));
  // One error for each bad value over eleven steps: a value that stays bad is not reported again
  // at each step.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // Only the mass and the size were bad here, not the pose, so these two must still fall from 5.
  for (SceneObject* object : {&crate, &odd}) {
    EXPECT_LT(object->Position().y, 5.0f) << object->Name() << " falls as a sound body";
  }
  EXPECT_TRUE(std::isfinite(lost.Position().y)) << "the world went on from the last sound pose";
}

}  // namespace
