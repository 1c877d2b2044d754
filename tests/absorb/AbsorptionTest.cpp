// The ray, its pieces and the objects that break apart, on tiny scenes: the pull's numbers, the
// groups' collapse, the detector's swap, the ray's phases, and what each swallowed piece is
// worth.

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "absorb/AbsorbDetector.h"
#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbableObject.h"
#include "absorb/AbsorbablePart.h"
#include "absorb/PartsManager.h"
#include "absorb/RayRotation.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "player/UpgradeManager.h"
#include "road/Vehicle.h"
#include "support/DataFolder.h"
#include "support/FakeAudioOutput.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// The tests count time in frames of this length, so half a second is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// A file that cannot be opened gives an empty string and no error here.
std::string ReadGameFile(const std::string& file) {
  std::ifstream in(std::string(GAME_DATA_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A piece: trigger collider, weightless body, its price and any further fields of its part.
std::string Piece(const std::string& name, Vec3 at, const std::string& partFields = "") {
  // The extra fields are pasted in right after the price, so they must begin with a comma. The
  // price of 3 is what the point totals in the ray's tests are made of, and the scale of 0.5 is
  // the start size the pull is measured against.
  std::ostringstream out;
  out << R"({"name": ")" << name << R"(", "position": [)" << at.x << ", " << at.y << ", " << at.z
      << R"(], "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "BoxCollider", "_isTrigger": true, "_layer": "Pieces"},
        {"type": "RigidBody", "_useGravity": false},
        {"type": "AbsorbablePart", "_upgradePrice": 3)"
      << partFields << "}]}";
  return out.str();
}

// Gives each test its own data folder and engine, and helpers to load a scene, run frames and
// reach objects by path. A test loads first, since the lookups and the two Instance shortcuts need
// the scene's components to exist.
class Absorption : public ::testing::Test {
 protected:
  Absorption() {
    test::RegisterTestComponents();
    // Physics settings and the bar's animations are the game's own, copied into the test's folder,
    // so a change to those files can change the results here.
    for (const char* file : {"scenes/physics.json", "scenes/animations/upgrade_bar.json",
                             "scenes/animations/bar_pop.json"}) {
      data.Write(file, ReadGameFile(file));
    }
    // This controller has no clips: the trigger only moves it from any state to "Hit", and a test
    // reads the state's name to learn that the machine was hit.
    data.Write("scenes/animations/hit.json", R"({"triggers": ["Hit"], "clips": {},
      "states": [{"name": "Calm"}, {"name": "Hit"}],
      "transitions": [{"from": "any", "to": "Hit", "trigger": "Hit"}]})");
    data.Write("scenes/templates/boom.json",
               R"({"name": "Boom", "components": [{"type": "ParticleEffect"}]})");
  }

  // The machine with a two-step ladder (10 points each) and its hit reaction, the ray at the
  // source point, and whatever else the test needs.
  void Load(const std::string& objects, const std::string& rayFields = "") {
    // The objects are added as further entries at the top level, without a leading comma; the
    // ray's fields go inside its component and need one. The ray's collider lies 20 behind its
    // source, from z -22 to -18, so pieces placed near the origin are not taken by contact and
    // tests hand them over themselves. Tests that load in a loop look their objects up again after
    // each call.
    const std::string scene = R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Effects", "components": [{"type": "EffectsPool",
        "_template": "scenes/templates/boom.json"}]},
      {"name": "Anchor", "components": [{"type": "RigidBody", "_isKinematic": true}]},
      {"name": "Spring", "position": [0, -50, 0], "components": [
          {"type": "RigidBody", "_useGravity": false},
          {"type": "HingeJoint", "_connectedBody": "Anchor", "_axis": [0, 1, 0]}]},
      {"name": "Machine", "components": [
          {"type": "UpgradeManager", "_driverJoint": "Spring", "_progressBar": "Machine/Bar Holder/Bar",
           "_upgrades": ["Machine/Option 1", "Machine/Option 2"]},
          {"type": "AnimationController", "_controller": "scenes/animations/hit.json"},
          {"type": "DamageVisualization", "_selfAnimator": "Machine",
           "_animationTriggerNames": ["Hit"]}],
        "children": [
          {"name": "Option 1", "components": [{"type": "UpgradeOption", "_requiredPoints": 10,
            "_upgradedScale": 1}]},
          {"name": "Option 2", "components": [{"type": "UpgradeOption", "_requiredPoints": 10,
            "_upgradedScale": 1}]},
          {"name": "Emitter", "position": [0, 1, 0]},
          {"name": "Bar Holder", "children": [{"name": "Bar", "components": [
            {"type": "UpgradeProgressBar", "_progressLine": "Machine/Bar Holder/Bar",
             "_animator": "Machine/Bar Holder/Bar"},
            {"type": "Image"},
            {"type": "AnimationController",
             "_controller": "scenes/animations/upgrade_bar.json"}]}]}]},
      {"name": "Ray", "components": [
          {"type": "AbsorbRay", "_damageHandler": "Machine", "_upgrades": "Machine",
           "_absorbingPartsContainer": "Ray/Container", "_pullPoint": "Ray/Pull Point",
           "_sourcePoint": "Machine/Emitter", "_rayCollider": "Ray:BoxCollider",
           "_waveEffect": "Ray/Wave", "_swallowEffect": "Ray/Burst", "_swallowPop": "Ray/Pop")" +
                              rayFields + R"(},
          {"type": "BoxCollider", "enabled": false, "_size": [2, 2, 4], "_center": [0, 0, -20],
           "_layer": "Ray"},
          {"type": "RigidBody", "_isKinematic": true}],
        "children": [{"name": "Container"}, {"name": "Pull Point"},
          {"name": "Wave", "active": false, "components": [{"type": "ParticleEffect"}]},
          {"name": "Burst", "components": [{"type": "ParticleEffect", "_playOnActivate": false}]},
          {"name": "Pop", "components": [{"type": "AnimationController",
            "_controller": "scenes/animations/bar_pop.json"}]}]})" +
                              (objects.empty() ? "" : ", " + objects) + "]}";
    // A failed assertion leaves only this function, not the test that called it; the test then
    // runs on without its scene.
    ASSERT_TRUE(engine.LoadSceneFromText(scene, "absorption"));
    Frames(1);
  }
  SceneObject& Find(const std::string& path) {
    SceneObject* object = engine.ActiveScene().Find(path);
    // Throwing ends the test with the path in its message, where a null reference would crash the
    // whole run.
    if (object == nullptr) throw std::runtime_error("no object at " + path);
    return *object;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* component = Find(path).GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("no component at " + path);
    return *component;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  // Adding a half rounds to the nearest frame: 0.6 seconds are 36 frames, even if the division
  // comes out a little under 36.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  AbsorbRay& Ray() { return *AbsorbRay::Instance; }
  UpgradeManager& Upgrades() { return Get<UpgradeManager>("Machine"); }
  bool RayColliderOn() { return Get<BoxCollider>("Ray").Enabled(); }
  // Starts the level and waits until the ray is up.
  void StartWithRayUp() {
    States().CallLevelStart();
    // The ray needs half a second, or 30 frames, to grow; these 36 leave a few to spare.
    Seconds(0.6f);
  }

  // Declared before the engine and so destroyed after it: the folder outlives the engine that was
  // given its path.
  test::DataFolder data;
  Engine engine{EngineSettings{data.Root(), 3}};
};

// ---------------------------------------------------------------------------------------------
// Pieces

struct PullCase {
  bool decrease;
  bool useThreshold;
  float remaining;  // share of the start distance passed as the ray's measure
  float scale;      // expected share of the start scale
};

TEST_F(Absorption, APullShrinksByTheShareOfTheWayLeft) {
  // With the threshold two factors are multiplied. At 0.9 a tenth of the way is gone, half of the
  // threshold 0.2, and the factor is 0.6, midway between 1 and 0.2; 0.6 x 0.9 = 0.54. At 0.5 the
  // factor has stopped at 0.2, which gives 0.1.
  const PullCase cases[] = {
      {true, false, 1.0f, 1.0f},  // the first pull keeps the start size
      {true, false, 0.5f, 0.5f},  // in proportion to the way left
      {true, true, 1.0f, 1.0f},   // steepening starts at 1
      {true, true, 0.9f, 0.54f},  // 0.6 x 0.9 with the threshold 0.2
      {true, true, 0.5f, 0.1f},   // past the threshold's share: 0.2 x 0.5
      {false, true, 0.5f, 1.0f},  // a part that does not shrink keeps its size
      {true, false, 2.0f, 1.0f},  // farther than at the start counts as the start
  };
  for (const PullCase& c : cases) {
    std::ostringstream fields;
    fields << std::boolalpha << R"(, "_decreaseWhileAbsorb": )" << c.decrease
           << R"(, "_useDecreaseThreshold": )" << c.useThreshold;
    Load(R"({"name": "Holder"}, )" + Piece("Piece", {0, 0, 4}, fields.str()));
    auto& part = Get<AbsorbablePart>("Piece");
    const SceneObject& piece = Find("Piece");
    part.InitiatePulling(Find("Holder"), 1.0f, Vec3(0.0f));
    EXPECT_TRUE(part.IsPulling());
    EXPECT_EQ(part.PullSpeed(), 1.0f);
    // The measure is passed by hand and need not match the piece's real distance of 4. That lets
    // one call test any share, while the move stays a single step of 1/60 in every case.
    part.Pull(Vec3(0.0f), 4.0f * c.remaining, 0.2f);
    EXPECT_NEAR(piece.LocalScale().x, 0.5f * c.scale, 1e-5f)
        << "remaining " << c.remaining << (c.useThreshold ? " with" : " without")
        << " the threshold";
    EXPECT_NEAR(piece.LocalPosition().z, 4.0f - kFrame, 1e-5f) << "pullSpeed x step length";
  }
}

TEST_F(Absorption, APullNeverOvershootsAndRefreshPutsThePieceBack) {
  Load(R"({"name": "Holder", "position": [5, 0, 0]},
    {"name": "Pile", "position": [0, 0, 10], "children": [)" +
       Piece("Piece", {1, 0.5f, 0}) + "]}");
  auto& part = Get<AbsorbablePart>("Pile/Piece");
  // The reference is kept because the path changes: once pulled, the piece is found under "Holder"
  // and no longer under "Pile".
  SceneObject& piece = Find("Pile/Piece");

  // Never pulled: Refresh leaves everything as it was.
  part.Refresh();
  EXPECT_EQ(piece.Parent(), &Find("Pile"));
  EXPECT_EQ(piece.LocalPosition(), Vec3(1, 0.5f, 0));
  EXPECT_FALSE(part.IsPulling());

  // At speed 1000 one frame's step is almost 17 units, more than the 10.8 between the piece and
  // its holder, so an unlimited step would fly past.
  part.InitiatePulling(Find("Holder"), 1000.0f, Vec3(0.0f));
  EXPECT_EQ(piece.Parent(), &Find("Holder"));
  EXPECT_NEAR(glm::distance(piece.Position(), Vec3(1, 0.5f, 10)), 0.0f, 1e-4f)
      << "taken where it was";
  part.Pull(Vec3(0.0f), glm::length(piece.LocalPosition()), 0.2f);
  EXPECT_EQ(piece.LocalPosition(), Vec3(0.0f)) << "a near target is reached exactly";

  part.Refresh();
  EXPECT_EQ(piece.Parent(), &Find("Pile"));
  EXPECT_EQ(piece.LocalPosition(), Vec3(1, 0.5f, 0));
  EXPECT_EQ(piece.LocalScale(), Vec3(0.5f));
  EXPECT_FALSE(part.IsPulling());
  EXPECT_TRUE(Get<BoxCollider>("Pile/Piece").IsTrigger()) << "its mode is not changed";
}

// ---------------------------------------------------------------------------------------------
// Groups and detection

std::string Group(int pieces) {
  std::string children;
  for (int i = 0; i < pieces; ++i) {
    if (i > 0) children += ", ";
    // Piece number i stands at x = i and is half a unit wide, so neighbours do not touch. Tests
    // rely on the names P0, P1 and so on and on these positions.
    children += Piece("P" + std::to_string(i), {static_cast<float>(i), 0.5f, 0});
  }
  return children;
}

TEST_F(Absorption, AGroupCollapsesOnceBelowItsThreshold) {
  struct Case {
    int swallowed;
    bool collapsed;
  };
  // 10 pieces, threshold 0.3: 3 left is not below it, 2 left is.
  for (const Case c : {Case{7, false}, Case{8, true}}) {
    Load(R"({"name": "Holder"},
      {"name": "Group", "position": [0, 0, 30], "components": [{"type": "PartsManager"}],
      "children": [)" +
         Group(10) + "]}");
    auto& group = Get<PartsManager>("Group");
    // Switching a piece off imitates swallowing it. The lowest numbers go first, so P8 and P9 are
    // left in both cases and can be checked below.
    for (int i = 0; i < c.swallowed; ++i) Find("Group/P" + std::to_string(i)).SetActive(false);
    Frames(1);
    EXPECT_EQ(group.PartsCollapsed(), c.collapsed) << c.swallowed << " swallowed";
    EXPECT_EQ(group.GetActivePartsCount(), 10 - c.swallowed);
    if (!c.collapsed) {
      // A piece in the ray's hands is no longer a child: taking it tips the group over, and
      // it gets no physics.
      Get<AbsorbablePart>("Group/P9").InitiatePulling(Find("Holder"), 1, Vec3(0.0f));
      // Of the three pieces left one has changed parents, and two of ten is 0.2, below the
      // threshold of 0.3.
      Frames(1);
      EXPECT_TRUE(group.PartsCollapsed());
      EXPECT_TRUE(Get<BoxCollider>("Holder/P9").IsTrigger());
      continue;
    }
    EXPECT_FALSE(Get<BoxCollider>("Group/P8").IsTrigger()) << "what is left falls";
    EXPECT_TRUE(Get<RigidBody>("Group/P8").UseGravity());
    EXPECT_TRUE(Get<BoxCollider>("Group/P0").IsTrigger()) << "swallowed pieces get no physics";

    // The refresh has to undo both kinds of change: pieces switched off come back, and those that
    // fell are weightless triggers again.
    group.RefreshParts();
    EXPECT_FALSE(group.PartsCollapsed());
    EXPECT_TRUE(Find("Group/P0").ActiveSelf());
    EXPECT_TRUE(Get<BoxCollider>("Group/P8").IsTrigger());
    EXPECT_FALSE(Get<RigidBody>("Group/P8").UseGravity());
  }
}

// The road carries its pieces: a collapsed group falls onto the asphalt and then rides along
// where it fell, neither left behind nor dragged along the road (as a road with a moving body
// of its own would drag what lies on it, while the hierarchy carries it too).
TEST_F(Absorption, CollapsedPiecesLieWhereTheyFellOnTheMovingRoad) {
  Load(R"({"name": "Road", "components": [{"type": "RoadMovement"}], "children": [
      {"name": "Asphalt", "position": [0, -0.1, 20], "scale": [7, 0.2, 40],
       "components": [{"type": "BoxCollider", "_layer": "Road"}]},
      {"name": "Group", "position": [1, 0, 30], "components": [{"type": "PartsManager",
        "_collapseThreshold": 1}], "children": [)" +
       Group(3) + "]}]}");
  Find("Road/Group/P0").SetActive(false);  // swallowed: two of three left, below the threshold
  States().CallLevelStart();               // the road rolls
  Frames(2);
  EXPECT_TRUE(Get<PartsManager>("Road/Group").PartsCollapsed());
  SceneObject& piece = Find("Road/Group/P1");
  Seconds(2.0f);
  // Local positions are measured within the group, which travels with the road. An unchanged value
  // therefore means that the piece is carried along, and a drifting one that it slides.
  const Vec3 landed = piece.LocalPosition();
  // The asphalt is 0.2 thick around y = -0.1, so its top is at 0, and a piece 0.5 high rests with
  // its middle at 0.25.
  EXPECT_NEAR(landed.y, 0.25f, 0.03f) << "resting on the asphalt";
  EXPECT_LT(Find("Road").Position().z, -10.0f) << "the road moved on";
  Seconds(2.0f);
  EXPECT_LT(glm::distance(piece.LocalPosition(), landed), 0.05f) << "and took the piece along";
}

TEST_F(Absorption, AGroupWithoutChildrenNeverCollapsesAndAChildWithoutAPieceIsReported) {
  // Capturing starts before the scene loads, so that messages logged during loading and the first
  // frame are seen too.
  LogCapture log;
  Load(R"({"name": "Empty", "components": [{"type": "PartsManager"}]},
    {"name": "Odd", "components": [{"type": "PartsManager"}], "children": [{"name": "Stone"}]})");
  Frames(2);
  EXPECT_FALSE(Get<PartsManager>("Empty").PartsCollapsed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Stone\" has no AbsorbablePart"));
}

std::string Absorbable(bool vehicle) {
  // Object, collider and detector share one scene object, as the test switches them separately.
  // The vehicle adds a component and the detector's reference to it; without it both are left out
  // of the text.
  return std::string(R"({"name": "Thing", "position": [0, 0, 30], "components": [)") +
         (vehicle ? R"({"type": "Vehicle"}, )" : "") +
         R"({"type": "AbsorbableObject", "_fullVersion": "Thing/Full",
            "_shatteredVersion": "Thing/Shattered"},
          {"type": "BoxCollider", "_size": [2, 2, 2], "_layer": "Vehicles"},
          {"type": "AbsorbDetector", "_absorbable": "Thing",)" +
         (vehicle ? R"( "_vehicleBehaviour": "Thing",)" : "") +
         R"( "_partsManagers": ["Thing/Shattered/Group"]}],
        "children": [{"name": "Full"}, {"name": "Shattered", "active": false, "children": [
          {"name": "Group", "components": [{"type": "PartsManager"}], "children": [)" +
         Group(3) + "]}]}]}";
}

TEST_F(Absorption, TheDetectorShowsThePiecesResetsThemAndStopsAVehicle) {
  for (const bool vehicle : {false, true}) {
    Load(Absorbable(vehicle));
    SceneObject& full = Find("Thing/Full");
    SceneObject& shattered = Find("Thing/Shattered");
    auto& object = Get<AbsorbableObject>("Thing");
    auto& detector = Get<AbsorbDetector>("Thing");
    EXPECT_TRUE(full.ActiveSelf());
    EXPECT_FALSE(shattered.ActiveSelf());
    // Detection is called directly, without a ray touching the collider, so only the swap and the
    // resets are tested here.
    detector.Detect();
    EXPECT_FALSE(full.ActiveSelf());
    EXPECT_TRUE(shattered.ActiveSelf());
    EXPECT_FALSE(Get<BoxCollider>("Thing").Enabled()) << "one detection per use";

    // What the last use left: a piece swallowed, one fallen and solid. Freed and used again
    // (the culling switches the object and the detector's collider), it is whole once more.
    Find("Thing/Shattered/Group/P0").SetActive(false);
    Find("Thing/Shattered/Group/P1").SetLocalPosition({5, 5, 5});
    Get<AbsorbablePart>("Thing/Shattered/Group/P1").PhysicsActivity(true);
    object.SetEnabled(false);
    EXPECT_FALSE(full.ActiveSelf());
    EXPECT_FALSE(shattered.ActiveSelf());
    object.SetEnabled(true);
    EXPECT_TRUE(full.ActiveSelf());
    EXPECT_FALSE(shattered.ActiveSelf());
    Get<BoxCollider>("Thing").SetEnabled(true);

    detector.Detect();
    // The pieces are checked only after the second detection, so the test requires them to be
    // whole by the time they show, not at the moment the object is enabled again.
    EXPECT_TRUE(Find("Thing/Shattered/Group/P0").ActiveSelf());
    EXPECT_EQ(Find("Thing/Shattered/Group/P1").LocalPosition(), Vec3(1, 0.5f, 0));
    EXPECT_TRUE(Get<BoxCollider>("Thing/Shattered/Group/P1").IsTrigger());
    if (vehicle) {
      EXPECT_TRUE(Get<Vehicle>("Thing").IsDecelerating());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The ray

TEST_F(Absorption, TheRayGrowsInHalfASecondAndOnlyThenTakesPieces) {
  Load("");
  SceneObject& ray = Find("Ray");
  EXPECT_EQ(ray.LocalScale(), Vec3(0.0f)) << "hidden until the level starts";
  EXPECT_EQ(ray.Position(), Vec3(0, 1, 0)) << "at the source point";
  States().CallLevelStart();
  // Fifteen frames are a quarter of a second, half of the growing time, hence the scale of 0.5.
  Frames(15);
  EXPECT_NEAR(ray.LocalScale().x, 0.5f, 1e-4f);
  EXPECT_FALSE(RayColliderOn());
  EXPECT_FALSE(Find("Ray/Wave").ActiveSelf());
  // This makes 31 frames in all, one more than the half second needs, so rounding in the summed
  // time cannot leave the ray just short of full size.
  Frames(16);
  EXPECT_EQ(ray.LocalScale(), Vec3(1.0f));
  EXPECT_TRUE(RayColliderOn());
  EXPECT_TRUE(Find("Ray/Wave").ActiveSelf());

  // Shrinking for the boss fight: collider and wave go at once, the scale over 0.5 s.
  States().CallPrepareBossFight();
  Frames(1);
  EXPECT_FALSE(RayColliderOn());
  EXPECT_FALSE(Find("Ray/Wave").ActiveSelf());
  Frames(14);
  // One frame changes the scale by 1/30, about 0.033; the tolerance of 0.04 lets the shrinking
  // start a frame earlier or later.
  EXPECT_NEAR(ray.LocalScale().x, 0.5f, 0.04f);
  Frames(16);
  EXPECT_EQ(ray.LocalScale(), Vec3(0.0f));
}

TEST_F(Absorption, ArrivingPiecesEarnTheirPriceAndDamagingOnesExplodeHitAndCost) {
  // With the least and greatest pull speed both at 10, travel times are fixed: the far piece needs
  // 0.3 seconds for its 3 units and the mine 0.2 for its 2, well within the half second each is
  // given. The near one starts 0.05 from the pull point.
  Load(Piece("Near", {0, 1, 0.05f}) + ", " + Piece("Far", {0, 1, 3}) + R"(,
    {"name": "Mine", "tag": "Damaging", "position": [0, 1, 2], "components": [
      {"type": "DamagingItem", "_damage": 2, "_effectsPool": "Effects", "_renderer": "Mine"},
      {"type": "Model"},
      {"type": "AbsorbablePart"}]},
    {"name": "Fake", "tag": "Damaging", "position": [0, 1, 0.02], "components": [
      {"type": "AbsorbablePart"}]})",
       R"(, "_minPullSpeed": 10, "_maxPullSpeed": 10)");
  LogCapture log;
  // The references are taken before the ray takes anything, as a piece in its hands moves to
  // "Ray/Container" and its old path no longer finds it.
  SceneObject& near = Find("Near");
  SceneObject& far = Find("Far");
  SceneObject& mine = Find("Mine");
  SceneObject& fake = Find("Fake");
  StartWithRayUp();
  // Taken within 0.1 of the pull point: swallowed at the next pass, never pulled.
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Near"));
  EXPECT_EQ(near.Parent(), &Find("Ray/Container"));
  Frames(2);
  EXPECT_FALSE(near.ActiveSelf()) << "an ordinary piece vanishes";
  EXPECT_TRUE(Get<ParticleEffect>("Ray/Burst").IsPlaying()) << "with a burst at the emitter";
  EXPECT_EQ(Get<AnimationController>("Ray/Pop").CurrentState(), "Pop") << "and a pop of the bar";
  EXPECT_EQ(near.Parent(), nullptr) << "back into its own place";
  EXPECT_EQ(Upgrades().CurrentPoints(), 3.0f);

  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Far"));
  Seconds(0.5f);
  EXPECT_FALSE(far.ActiveSelf());
  EXPECT_EQ(Upgrades().CurrentPoints(), 6.0f);

  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Mine"));
  Seconds(0.5f);
  EXPECT_TRUE(mine.ActiveSelf()) << "an exploding item is not switched off";
  EXPECT_FALSE(mine.GetComponent<test::Model>()->Enabled()) << "its model is";
  EXPECT_TRUE(Find("Effects").Child(0).ActiveSelf()) << "the explosion shows";
  EXPECT_EQ(Get<AnimationController>("Machine").CurrentState(), "Hit");
  // Two pieces at 3 points made 6, and the mine's damage of 2 leaves 4.
  EXPECT_EQ(Upgrades().CurrentPoints(), 4.0f) << "the item's damage is taken";
  EXPECT_EQ(mine.Position(), Vec3(0, 1, 2)) << "back in its place";

  // Tagged as damaging but without the component: reported, worth nothing, back in place.
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Fake"));
  Frames(2);
  // The check looks for the Russian text as the game logs it, so rewording the message there means
  // changing it here.
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "Объект Fake помечен тегом Damaging, но не имеет соответствующего компонента."));
  EXPECT_TRUE(fake.ActiveSelf());
  EXPECT_EQ(fake.Parent(), nullptr);
  EXPECT_EQ(Upgrades().CurrentPoints(), 4.0f);
  EXPECT_TRUE(Ray().AbsorbingParts().empty());
}

// Every swallowed piece pops, and a quick run of them pops higher each time.
TEST_F(Absorption, SwallowedPiecesPopHigherInAQuickRun) {
  // The audio system takes ownership of the fake, so a reference is kept to read its voices
  // afterwards; it holds as long as the engine keeps that system.
  auto fake = std::make_unique<test::FakeAudioOutput>();
  test::FakeAudioOutput& output = *fake;
  engine.AddSystem(std::make_unique<AudioSystem>(engine.GetPreferences(), std::move(fake)));
  Load(Piece("A", {0, 1, 0.05f}) + ", " + Piece("B", {0, 1, 0.05f}));
  StartWithRayUp();
  // The pitch of the one sound started while swallowing the piece.
  auto popOf = [&](const std::string& piece) {
    // A copy of the voices is needed, since the output goes on changing. A voice whose start count
    // has risen since then played a sound for this piece.
    const std::vector<test::FakeAudioOutput::Voice> before = output.voices;
    Ray().AddAbsorbingPart(Get<AbsorbablePart>(piece));
    Frames(2);
    std::vector<float> started;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (output.voices[i].starts > before[i].starts) started.push_back(output.voices[i].pitch);
    }
    EXPECT_EQ(started.size(), 1u) << piece << " pops once";
    return started.empty() ? 0.0f : started[0];
  };
  // The first pitch is stored before the second piece is swallowed. With both calls inside the
  // comparison their order would not be fixed.
  const float first = popOf("A");
  EXPECT_GT(popOf("B"), first) << "the second of a quick run pops higher";
}

TEST_F(Absorption, TheRayLetsGoForTheBossFightUnlessItIsCalledBackInTime) {
  // At a speed of 0.1 the pieces need about 30 seconds for their 3 units, so none arrives during
  // the test and the points must stay at 0.
  Load(Piece("A", {0, 1, 3}) + ", " + Piece("B", {1, 1, 3}),
       R"(, "_minPullSpeed": 0.1, "_maxPullSpeed": 0.1)");
  SceneObject& a = Find("A");
  StartWithRayUp();
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("A"));
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("B"));

  // Called back half-way: the pieces stay in its hands and the pull goes on.
  States().CallPrepareBossFight();
  // After 0.2 of the 0.5 seconds the ray is still shrinking, so the call that follows interrupts
  // it before it lets go.
  Seconds(0.2f);
  States().CallLevelStart();
  Seconds(0.6f);
  EXPECT_EQ(Ray().AbsorbingParts().size(), 2u);
  const float before = a.LocalPosition().z;
  Seconds(0.2f);
  EXPECT_NE(a.LocalPosition().z, before);

  // Shrunk away: everything let go, switched off, back in place, and worth nothing.
  States().CallPrepareBossFight();
  Seconds(0.6f);
  EXPECT_TRUE(Ray().AbsorbingParts().empty());
  EXPECT_EQ(Find("Ray/Container").ChildCount(), 0u);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_EQ(a.Position(), Vec3(0, 1, 3));
  EXPECT_EQ(Upgrades().CurrentPoints(), 0.0f);
}

TEST_F(Absorption, TheFinalRayDeclaresTheVictoryOnceItsContainerIsEmpty) {
  Load(Piece("Boss Part", {0, 1, 5}), R"(, "_minBossPullSpeed": 2, "_maxBossPullSpeed": 2)");
  States().CallBossAbsorb();
  // Twenty frames are a third of a second, still within the growth; the twelve after them bring it
  // to 32 frames, just past the half second.
  Frames(20);
  EXPECT_FALSE(RayColliderOn()) << "nothing is taken while the ray grows";
  Frames(12);
  EXPECT_TRUE(RayColliderOn());
  EXPECT_FALSE(Find("Ray/Wave").ActiveSelf()) << "no wave for the boss";
  auto& part = Get<AbsorbablePart>("Boss Part");
  Ray().AddBossAbsorbingPart(part);
  EXPECT_EQ(part.PullSpeed(), 2.0f);

  // The piece needs 2.5 s, so the handler waits past its 2 s for the container to empty.
  Seconds(2.3f);
  // At 2.3 seconds the 2 are over but the piece is still on its way, so this check tells waiting
  // for the container apart from a plain timer. By 2.7 seconds the piece has arrived.
  EXPECT_NE(States().State(), GameState::Finish);
  Seconds(0.4f);
  EXPECT_EQ(States().State(), GameState::Finish) << "CallVictory once the container is empty";
  Seconds(0.6f);
  EXPECT_EQ(Find("Ray").LocalScale(), Vec3(0.0f));
}

TEST_F(Absorption, PiecesHandThemselvesToTheRayAndSolidOnesTurnWeightless) {
  // Inside the ray's collider, which stands 20 behind its source here.
  Load(Piece("Resting", {0.5f, 1, -20}) + ", " + Piece("Falling", {-0.5f, 1.8f, -20}));
  auto& falling = Get<AbsorbablePart>("Falling");
  auto& resting = Get<AbsorbablePart>("Resting");
  // Made solid with gravity, this piece falls while the ray grows, hence its higher start. The
  // other stays a weightless trigger, so both kinds of contact are covered.
  falling.PhysicsActivity(true);
  StartWithRayUp();
  Frames(3);
  EXPECT_TRUE(resting.IsPulling()) << "a trigger piece enters the ray";
  EXPECT_TRUE(falling.IsPulling()) << "a solid one collides with it";
  EXPECT_TRUE(Get<BoxCollider>("Ray/Container/Falling").IsTrigger());
  EXPECT_FALSE(Get<RigidBody>("Ray/Container/Falling").UseGravity());
  EXPECT_EQ(Ray().AbsorbingParts().size(), 2u) << "each piece is taken once";
}

TEST_F(Absorption, TheRayLeansByTheWayItMovedOverTheDelay) {
  Load(R"({"name": "Lean", "position": [0, 1, 5], "rotation": [0, 0, 30],
    "components": [{"type": "RayRotation"}]})");
  SceneObject& lean = Find("Lean");
  const Quat start = lean.Rotation();
  // Together with the frame run by Load this stays under one second, so the start rotation of 30
  // degrees must still be there exactly.
  Seconds(0.9f);
  EXPECT_EQ(lean.Rotation(), start) << "untouched during the first second";
  Seconds(1.5f);
  EXPECT_LT(Angle(lean.Rotation(), Quat(1, 0, 0, 0)), 1.0f) << "standing still: no lean";

  // Sliding sideways leans it about the road's axis, against the move.
  for (int i = 0; i < 120; ++i) {
    // Two units a second over 120 frames move it 4 units in 2 seconds, longer than the first
    // second in which it does not react.
    lean.Translate({2.0f * kFrame, 0, 0});
    Frames(1);
  }
  // These angles run from 0 to 360, so a lean of -10 degrees reads as 350. Lying between 180 and
  // 359 means a negative lean of more than one degree.
  EXPECT_LT(QuatToEuler(lean.Rotation()).z, 359.0f);
  EXPECT_GT(QuatToEuler(lean.Rotation()).z, 180.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The ray's rules a player sees: the swirl, the pull while it shrinks, the arrival distance,
// what it drops, and the victory's delay

TEST_F(Absorption, TheContainerSwirlsAboutTheUpAxisByItsSpeedEveryPhysicsStep) {
  Load("", R"(, "_rayRotationSpeed": 2)");
  StartWithRayUp();
  SceneObject& container = Find("Ray/Container");
  const Quat before = container.LocalRotation();
  Seconds(1.0f);  // 60 frames, 50 physics steps
  const Quat turn = glm::inverse(before) * container.LocalRotation();
  EXPECT_NEAR(Angle(before, container.LocalRotation()), 100.0f, 2.5f) << "2 degrees a step";
  EXPECT_LT(glm::length(glm::cross(glm::axis(turn), Vec3(0, 1, 0))), 1e-3f) << "about y";
}

TEST_F(Absorption, APieceIsSwallowedOnlyWithinATenthOfThePullPoint) {
  // Pieces that barely move: the arrival test alone decides.
  Load(Piece("Inside", {0, 1, 0.09f}) + ", " + Piece("Outside", {0, 1, 0.12f}),
       R"(, "_minPullSpeed": 0.02, "_maxPullSpeed": 0.02)");
  StartWithRayUp();
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Inside"));
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Outside"));
  Frames(3);
  EXPECT_FALSE(Find("Inside").ActiveSelf()) << "0.09 away: swallowed";
  EXPECT_TRUE(Find("Ray/Container/Outside").ActiveSelf()) << "0.12 away: still pulled";
  EXPECT_EQ(Ray().AbsorbingParts().size(), 1u);
  EXPECT_EQ(Upgrades().CurrentPoints(), 3.0f);
}

TEST_F(Absorption, TheRayKeepsPullingWhileItShrinksAndDropsPiecesTheirGroupTookBack) {
  Load(Piece("Pulled", {0, 1, 3}) + ", " + Piece("Taken Back", {1, 1, 3}),
       R"(, "_minPullSpeed": 1, "_maxPullSpeed": 1)");
  StartWithRayUp();
  SceneObject& pulled = Find("Pulled");
  Ray().AddAbsorbingPart(Get<AbsorbablePart>("Pulled"));
  auto& takenBack = Get<AbsorbablePart>("Taken Back");
  Ray().AddAbsorbingPart(takenBack);
  Frames(2);
  takenBack.Refresh();  // as its group does when it is reused
  Frames(2);
  EXPECT_EQ(Ray().AbsorbingParts().size(), 1u) << "the piece taken back is dropped";
  EXPECT_EQ(Find("Taken Back").Position(), Vec3(1, 1, 3)) << "and left where its group put it";

  States().CallPrepareBossFight();
  const float before = glm::length(pulled.LocalPosition());
  Seconds(0.3f);
  EXPECT_LT(glm::length(pulled.LocalPosition()), before - 0.2f) << "pulled on while shrinking";
  Seconds(0.4f);
  EXPECT_TRUE(Ray().AbsorbingParts().empty()) << "let go once shrunk";
}

// Hears the delay that an end of the level carries.
struct DelayHeard : Component {
  void Heard(float value) { delay = value; }
  float delay = -1;
};

TEST_F(Absorption, TheVictoryComesWithTheRaysDelayOnceTheBossIsSwallowed) {
  Load(Piece("Boss Part", {0, 1, 0.5f}),
       R"(, "_minBossPullSpeed": 2, "_maxBossPullSpeed": 2, "_victoryDelay": 0.75)");
  auto& victory = Find("States").AddComponent<DelayHeard>();
  States().OnVictory.Subscribe(&victory, &DelayHeard::Heard);
  States().CallBossAbsorb();
  Frames(32);
  Ray().AddBossAbsorbingPart(Get<AbsorbablePart>("Boss Part"));
  Seconds(2.2f);
  EXPECT_EQ(victory.delay, 0.75f);
}

// The lean: a sideways move of 5 at a distance of 5 ahead is a lean of 45 degrees, against the
// move, about the road's axis.
TEST_F(Absorption, TheRayLeansByTheAngleBetweenItsPositionAndWhereItWas) {
  Load(R"({"name": "Lean", "position": [0, 0, 5], "components": [{"type": "RayRotation"}]})");
  auto& lean = Get<RayRotation>("Lean");
  for (int i = 0; i < 200; ++i) lean.UpdateRayRotation({-5, 0, 5});
  const Vec3 angles = QuatToEuler(Find("Lean").Rotation());
  EXPECT_NEAR(DeltaAngle(angles.z, -45.0f), 0.0f, 0.1f);
  EXPECT_NEAR(DeltaAngle(angles.x, 0.0f), 0.0f, 0.1f);
}

// Steps of 0.02 s and a delay of two of them, exact in binary: the lean begins with the step
// after the one that reaches the delay.
TEST_F(Absorption, TheRayLeansOnlyOnceItsDelayHasPassed) {
  Load(R"({"name": "Lean", "position": [0, 1, 5], "rotation": [0, 0, 30],
    "components": [{"type": "RayRotation", "_delay": 0.04}]})");
  const Quat start = Find("Lean").Rotation();
  for (int step = 1; step <= 3; ++step) {
    engine.RunFrame(0.02f);
    EXPECT_EQ(Find("Lean").Rotation(), start) << "step " << step;
  }
  engine.RunFrame(0.02f);
  EXPECT_NE(Find("Lean").Rotation(), start) << "the fourth step leans";
}
