// Which pairs report what, once per contact, to whom, and what happens when hooks change the
// scene under the reports.

#include <algorithm>

#include "PhysicsScene.h"

using namespace engine;
using test::ContactLog;
using test::Journal;

namespace {

class Contacts : public test::PhysicsScene {};

struct Side {
  test::BodyKind kind;
  bool trigger;
  const char* name;
};

// The reports a pair gives: none, a collision or a trigger entry.
struct PairCase {
  Side a;
  Side b;
  const char* hook;  // nullptr: nothing
};

constexpr Side kStatic{test::BodyKind::Static, false, "static"};
constexpr Side kStaticTrigger{test::BodyKind::Static, true, "static-trigger"};
constexpr Side kKinematic{test::BodyKind::Kinematic, false, "kinematic"};
constexpr Side kKinematicTrigger{test::BodyKind::Kinematic, true, "kinematic-trigger"};
constexpr Side kDynamic{test::BodyKind::Dynamic, false, "dynamic"};
constexpr Side kDynamicTrigger{test::BodyKind::Dynamic, true, "dynamic-trigger"};

const PairCase kPairs[] = {
    {kStatic, kStatic, nullptr},
    {kStatic, kStaticTrigger, nullptr},
    {kStatic, kKinematic, nullptr},
    {kStatic, kKinematicTrigger, "trigger"},
    {kStatic, kDynamic, "collision"},
    {kStatic, kDynamicTrigger, "trigger"},
    {kStaticTrigger, kStaticTrigger, nullptr},
    {kStaticTrigger, kKinematic, "trigger"},
    {kStaticTrigger, kKinematicTrigger, "trigger"},
    {kStaticTrigger, kDynamic, "trigger"},
    {kStaticTrigger, kDynamicTrigger, "trigger"},
    {kKinematic, kKinematic, nullptr},
    {kKinematic, kKinematicTrigger, "trigger"},
    {kKinematic, kDynamic, "collision"},
    {kKinematic, kDynamicTrigger, "trigger"},
    {kKinematicTrigger, kKinematicTrigger, "trigger"},
    {kKinematicTrigger, kDynamic, "trigger"},
    {kKinematicTrigger, kDynamicTrigger, "trigger"},
    {kDynamic, kDynamic, "collision"},
    {kDynamic, kDynamicTrigger, "trigger"},
    {kDynamicTrigger, kDynamicTrigger, "trigger"},
};

// Every pair overlaps from the start, well apart from the others; weightless, so that only the
// pair's own contact moves anything.
TEST_F(Contacts, EachKindOfPairReportsAsItsSidesAllowOncePerContact) {
  for (std::size_t i = 0; i < std::size(kPairs); ++i) {
    const PairCase& pair = kPairs[i];
    const float x = 10.0f * static_cast<float>(i);
    const std::string suffix = "#" + std::to_string(i);
    for (const auto& [side, y] : {std::pair{pair.a, 0.0f}, std::pair{pair.b, 0.5f}}) {
      SceneObject& box = Box(side.name + suffix, {x, y, 0}, side.kind, side.trigger);
      if (auto* body = box.GetComponent<RigidBody>()) body->SetUseGravity(false);
    }
  }
  Steps(20);

  for (std::size_t i = 0; i < std::size(kPairs); ++i) {
    const PairCase& pair = kPairs[i];
    const std::string a = pair.a.name + ("#" + std::to_string(i));
    const std::string b = pair.b.name + ("#" + std::to_string(i));
    SCOPED_TRACE(a + " with " + b);
    Journal expected;
    if (pair.hook != nullptr) {
      expected = {a + " " + pair.hook + " " + b, b + " " + pair.hook + " " + a};
    }
    EXPECT_EQ(About(a), Sorted(expected));
  }
}

// The hook goes to the collider's object and its body's; the other side hears of the body.
TEST_F(Contacts, ReportsReachTheBodyOfAChildColliderAndNameTheBody) {
  Ground();
  SceneObject& car = Box("car", {0, 2, 0}, Kind::Dynamic);
  for (const float side : {-0.3f, 0.3f}) {
    SceneObject& wheel = engine.CreateObject(side < 0 ? "left" : "right", &car);
    wheel.SetLocalPosition({side, -1, 0});
    wheel.AddComponent<BoxCollider>(Vec3{0.4f, 0.5f, 1});
    wheel.AddComponent<ContactLog>(&journal);
  }
  Steps(100);

  EXPECT_EQ(Sorted(journal), (Journal{"car collision ground", "ground collision car",
                                      "left collision ground", "right collision ground"}))
      << "both wheels touch at once; the car and the ground hear of it once each";
  EXPECT_NEAR(car.Position().y, 1.25f, 0.02f) << "the wheels hold the car up";
}

// Resting contacts waver about zero distance; they must not end and begin again. A sphere on
// the ground is the touchiest case.
TEST_F(Contacts, RestingBodiesReportOnceAndAgainOnlyAfterTheyLeftAndCameBack) {
  Ground();
  SceneObject& low = Box("low", {0, 0.5f, 0}, Kind::Dynamic);
  Box("high", {0.2f, 1.5f, 0.1f}, Kind::Dynamic);
  SceneObject& ball = engine.CreateObject("ball");
  ball.SetPosition({4, 0.5f, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<RigidBody>();
  ball.AddComponent<ContactLog>(&journal);
  Steps(300);
  EXPECT_EQ(Sorted(journal),
            (Journal{"ball collision ground", "ground collision ball", "ground collision low",
                     "high collision low", "low collision ground", "low collision high"}));
  EXPECT_TRUE(Body(low).IsSleeping());

  journal.clear();
  ball.SetPosition({4, 2, 0});  // a teleport wakes it; it falls back
  Steps(100);
  EXPECT_EQ(Sorted(journal), (Journal{"ball collision ground", "ground collision ball"}));
}

// The absorb ray's case: a trigger carried by a kinematic machine sweeps through sleeping and
// static bodies, which it must see without waking them.
TEST_F(Contacts, AKinematicTriggerSweepingThroughSleepingAndStaticBodiesReportsEachOnce) {
  SceneObject& machine = engine.CreateObject("machine");
  machine.AddComponent<RigidBody>().SetIsKinematic(true);
  SceneObject& ray = Box("ray", {0, 0, 0}, Kind::Static, true, &machine);
  Box("wall", {0, 0, 0}, Kind::Static);
  SceneObject& piece = Box("piece", {3, 0, 0}, Kind::Dynamic);
  Body(piece).SetUseGravity(false);
  Body(piece).Sleep();
  machine.AddComponent<ContactLog>(&journal);

  auto sweep = [&](float from, float to) {
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
      machine.SetPosition({from + (to - from) * static_cast<float>(i) / steps, 0, 0});
      Steps(1);
    }
  };
  sweep(-3, 6);
  const Journal once{"ray trigger wall",  "machine trigger wall",  "wall trigger ray",
                     "ray trigger piece", "machine trigger piece", "piece trigger ray"};
  EXPECT_EQ(Sorted(journal), Sorted(once));
  EXPECT_TRUE(Body(piece).IsSleeping());
  EXPECT_EQ(piece.Position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(ray.Position(), (Vec3{6, 0, 0}));

  journal.clear();
  sweep(6, -3);
  EXPECT_EQ(journal.size(), once.size()) << "contacts that ended begin anew";
}

// Everything on the moving road: static colliders that move only because their parent does.
TEST_F(Contacts, CollidersCarriedByAMovingParentMeetWhatTheyPass) {
  SceneObject& road = engine.CreateObject("road");
  Box("obstacle", {0, 0, 0}, Kind::Static, false, &road);
  Box("gate", {3, 0, 0}, Kind::Static, true, &road);
  SceneObject& crate = Box("crate", {0, 0, -5}, Kind::Dynamic);
  Body(crate).SetUseGravity(false);
  Body(crate).Sleep();
  SceneObject& coin = Box("coin", {3, 0, -5}, Kind::Dynamic);
  Body(coin).SetUseGravity(false);

  for (int i = 1; i <= 50; ++i) {
    road.SetPosition({0, 0, -0.1f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(Sorted(journal), (Journal{"coin trigger gate", "crate collision obstacle",
                                      "gate trigger coin", "obstacle collision crate"}));
  EXPECT_LT(crate.Position().z, -5.5f) << "the obstacle woke the crate and pushed it along";
  EXPECT_EQ(coin.Position(), (Vec3{3, 0, -5})) << "a trigger pushes nothing";
}

// The ray absorbs what it touches: its hook destroys the other side, and the other pieces
// touched in the same step are still reported.
TEST_F(Contacts, AHookMayDestroyTheOtherSideWhileReportsAreUnderWay) {
  SceneObject& ray = Box("ray", {0, 0, 0}, Kind::Kinematic, true);
  ray.GetComponent<BoxCollider>()->SetSize({4, 1, 1});
  std::vector<Ref<SceneObject>> pieces;
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    SceneObject& piece = Box("piece", {x, 0.2f, 0}, Kind::Dynamic);
    Body(piece).SetUseGravity(false);
    pieces.emplace_back(piece);
  }
  ray.GetComponent<ContactLog>()->_then = [&](SceneObject& other) { engine.Destroy(other); };
  Steps(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ray trigger piece"), 3);
  for (const auto& piece : pieces) EXPECT_FALSE(piece) << "destroyed at the end of the frame";
  journal.clear();
  Steps(5);
  EXPECT_TRUE(journal.empty());
}

// The box lands across two slabs in one step; its first hook takes it out of the scene.
TEST_F(Contacts, AnObjectDeactivatedInItsOwnHookHearsNoMoreUntilItIsBack) {
  Box("left", {-0.5f, -0.5f, 0}, Kind::Static);
  Box("right", {0.5f, -0.5f, 0}, Kind::Static);
  SceneObject& box = Box("box", {0, 0.6f, 0}, Kind::Dynamic);
  auto& log = *box.GetComponent<ContactLog>();
  log._then = [&](SceneObject&) { box.SetActive(false); };
  Steps(50);
  const auto own = std::find_if(journal.begin(), journal.end(),
                                [](const std::string& line) { return line.starts_with("box "); });
  ASSERT_NE(own, journal.end());
  EXPECT_TRUE(std::none_of(own + 1, journal.end(), [](const std::string& line) {
    return line.find("box") != line.npos;
  })) << "once its hook has run, nothing more is reported about the box";

  journal.clear();
  log._then = nullptr;
  box.SetActive(true);
  Steps(5);
  EXPECT_EQ(About("box"), (Journal{"box collision left", "box collision right",
                                   "left collision box", "right collision box"}))
      << "back in the scene, it begins new contacts";
}

TEST_F(Contacts, AnObjectDestroyedInItsOwnHookIsGoneAtTheEndOfTheFrame) {
  Ground();
  SceneObject& box = Box("box", {0, 0.5f, 0}, Kind::Dynamic);
  Ref<SceneObject> boxRef(box);
  box.GetComponent<ContactLog>()->_then = [&](SceneObject&) { engine.Destroy(box); };
  Steps(1);
  EXPECT_FALSE(boxRef);
  EXPECT_EQ(About("box"), (Journal{"box collision ground", "ground collision box"}));
  journal.clear();
  Steps(5);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, ADisabledColliderTakesPartInNothingAndAReEnabledOneBeginsAnew) {
  SceneObject& ground = Ground();
  SceneObject& box = Box("box", {0, 0.5f, 0}, Kind::Dynamic);
  Steps(10);
  EXPECT_EQ(About("box").size(), 2u);

  journal.clear();
  auto& collider = *box.GetComponent<BoxCollider>();
  collider.SetEnabled(false);
  Steps(1);
  collider.SetEnabled(true);
  Steps(5);
  EXPECT_EQ(About("box"), (Journal{"box collision ground", "ground collision box"}));

  Steps(150);
  ASSERT_TRUE(Body(box).IsSleeping());
  journal.clear();
  ground.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(50);
  EXPECT_TRUE(journal.empty());
  EXPECT_LT(box.Position().y, -2.0f) << "the ground's going woke the box, which fell";
}

// Switched off, a body and its collider leave their place in the world to the next ones that
// join (objects switched on and off in play cost no allocation); nothing of the old one's state
// carries over: not its speed, its kind, its layer of contacts.
TEST_F(Contacts, ABodySwitchedOnAfterAnotherLeftIsItselfAlone) {
  Ground();
  SceneObject& old = Box("old", {0, 3, 0}, Kind::Kinematic, true);
  Body(old).SetVelocity({5, 0, 0});
  Steps(5);
  old.SetActive(false);
  Steps(1);

  SceneObject& next = Box("next", {10, 3, 0}, Kind::Dynamic);
  Steps(100);
  EXPECT_NEAR(next.Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(next.Position().y, 0.5f, 0.02f) << "it fell as a dynamic body and landed";
  EXPECT_EQ(About("next"), (Journal{"ground collision next", "next collision ground"}));
  EXPECT_TRUE(About("old").empty());
}

// A body switched to a weightless trigger stops where it is and lets others through.
TEST_F(Contacts, ADynamicBodySwitchedToAWeightlessTriggerStopsAndNoLongerCollides) {
  Ground();
  SceneObject& ghost = Box("ghost", {0, 5, 0}, Kind::Dynamic);
  Steps(10);
  RigidBody& body = Body(ghost);
  body.SetUseGravity(false);
  body.SetVelocity(Vec3(0.0f));
  ghost.GetComponent<BoxCollider>()->SetIsTrigger(true);
  Steps(1);
  const Vec3 stoppedAt = ghost.Position();

  Box("faller", stoppedAt + Vec3{0, 3, 0}, Kind::Dynamic);
  Steps(150);
  EXPECT_EQ(ghost.Position(), stoppedAt);
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  EXPECT_EQ(About("ghost"), (Journal{"faller trigger ghost", "ghost trigger faller"}));
  EXPECT_EQ(About("faller"), (Journal{"faller collision ground", "faller trigger ghost",
                                      "ghost trigger faller", "ground collision faller"}))
      << "the faller fell through the ghost onto the ground";
}

// The absorb ray's beam grows: a collider follows its size and its object's scale at the next
// step, and keeps its contacts while it does.
TEST_F(Contacts, AColliderFollowsItsSizeAndItsObjectsScale) {
  for (bool byScale : {false, true}) {
    SCOPED_TRACE(byScale ? "scale" : "size");
    journal.clear();
    const std::string name = byScale ? "scaled" : "sized";
    const float z = byScale ? 10.0f : 0.0f;
    SceneObject& holder = engine.CreateObject(name + " holder");
    holder.SetPosition({0, 0, z});
    SceneObject& beam = Box(name, {0, 0, z}, Kind::Static, true, &holder);
    SceneObject& piece = Box(name + " piece", {3, 0, z}, Kind::Dynamic);
    Body(piece).SetUseGravity(false);
    Steps(2);
    EXPECT_TRUE(About(name).empty());
    for (int i = 1; i <= 10; ++i) {
      const float length = 1.0f + 0.6f * static_cast<float>(i);
      if (byScale) {
        holder.SetLocalScale({length, 1, 1});
      } else {
        beam.GetComponent<BoxCollider>()->SetSize({length, 1, 1});
      }
      Steps(1);
    }
    EXPECT_EQ(About(name),
              (Journal{name + " piece trigger " + name, name + " trigger " + name + " piece"}))
        << "reached once, and still touching as it grows";
  }
}

}  // namespace
