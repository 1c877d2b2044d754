// The upgrade ladder: points, rises and drops across several levels, the bar, the machine's
// size and its joint's spring.

#include <algorithm>

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/input/Input.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "player/UpgradeManager.h"
#include "player/UpgradeOption.h"
#include "player/UpgradeProgressBar.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Three options: 10 points to level 1 (scale 1.5), 10 more to level 2 (scale 2), 20 to the top.
constexpr const char* kScene = R"({"objects": [
  {"name": "States", "components": [{"type": "GameStatesManager"}]},
  {"name": "Anchor", "components": [{"type": "RigidBody", "_isKinematic": true}]},
  {"name": "Machine", "components": [
    {"type": "RigidBody", "_useGravity": false},
    {"type": "HingeJoint", "_connectedBody": "Anchor", "_axis": [0, 1, 0], "_useSpring": true,
     "_springStrength": 10, "_springDamper": 2},
    {"type": "UpgradeManager", "_driverJoint": "Machine", "_progressBar": "Bar Holder/Bar",
     "_upgrades": ["Options/A", "Options/B", "Options/C"]}],
   "children": [
     {"name": "Fin", "active": false, "components": [
       {"type": "AnimationController", "_controller": "scenes/animations/machine_part.json"}]},
     {"name": "Gun", "active": false, "components": [{"type": "CannonWeapon", "_hitEffects": "Hits"},
       {"type": "ParticleEffect", "_playOnActivate": false}]}]},
  {"name": "Hits", "components": [{"type": "EffectsPool"}]},
  {"name": "Options", "children": [
    {"name": "A", "components": [{"type": "UpgradeOption", "_requiredPoints": 10,
      "_upgradedScale": 1.5, "_upgradeAnimators": ["Machine/Fin"], "_weapons": ["Machine/Gun"]}]},
    {"name": "B", "components": [{"type": "UpgradeOption", "_requiredPoints": 10,
      "_upgradedScale": 2}]},
    {"name": "C", "components": [{"type": "UpgradeOption", "_requiredPoints": 20,
      "_upgradedScale": 3}]}]},
  {"name": "Camera", "rotation": [30, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Bar Holder", "children": [{"name": "Bar", "components": [
    {"type": "UpgradeProgressBar", "_progressLine": "Bar Holder/Bar", "_animator": "Bar Holder/Bar",
     "_levelLabel": "Bar Holder/Bar/Level"},
    {"type": "Image"},
    {"type": "AnimationController", "_controller": "scenes/animations/upgrade_bar.json"}],
    "children": [{"name": "Level", "components": [{"type": "Text"}]}]}]}]})";

class Upgrades : public test::EngineTest {
 protected:
  Upgrades() {
    EXPECT_TRUE(engine.LoadSceneFromText(kScene, "upgrades"));
    Frames(1);
    manager = Find("Machine").GetComponent<UpgradeManager>();
    manager->OnUpgrading.Subscribe(&Find("Machine").AddComponent<Listener>(&raised),
                                   &Listener::Heard);
  }
  struct Listener : Component {
    explicit Listener(std::vector<int>* heard) : heard(heard) {}
    void Heard(std::int32_t level) { heard->push_back(level); }
    std::vector<int>* heard;
  };
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  GameStatesManager& States() { return *GameStatesManager::Instance; }
  float Fill() { return Find("Bar Holder/Bar").GetComponent<Image>()->FillAmount(); }
  std::string_view BarState() {
    return Find("Bar Holder/Bar").GetComponent<AnimationController>()->CurrentState();
  }
  float Spring() { return Find("Machine").GetComponent<HingeJoint>()->Spring().strength; }
  std::string Label() { return Find("Bar Holder/Bar/Level").GetComponent<Text>()->GetText(); }

  UpgradeManager* manager = nullptr;
  std::vector<int> raised;
};

TEST_F(Upgrades, PointsRiseAndDropTheLevelOneStepAtATime) {
  struct Step {
    float amount;  // positive: points earned, negative: damage
    int level;
    float points;
    float fill;
    int raised;  // the level OnUpgrading reports, -1 when it is not raised
    const char* barState;
    const char* label;  // the level the bar fills
  };
  const Step steps[] = {
      {7, 0, 7, 0.7f, -1, "Shown", "LV 1"},
      {5, 1, 2, 0.2f, 1, "Increase", "LV 2"},   // 7 + 5 against 10: one level, 2 carried over
      {8, 2, 0, 0, 2, "Increase", "LV 3"},      // exactly the requirement: 0 left
      {45, 3, 25, 1, 3, "Disappear", "MAX"},    // the top: the surplus is not a second rise
      {10, 3, 25, 1, -1, "Disappear", "MAX"},   // at the top nothing changes
      {-25, 3, 0, 1, -1, "Disappear", "MAX"},   // damage equal to the points held: no drop
      {-3, 2, 17, 0.85f, 2, "Appear", "LV 3"},  // the bar shows again; 3 uncovered from 20
      {-20, 1, 7, 0.7f, 1, "Shake", "LV 2"},    // 3 uncovered from 10
      {-22, 0, -5, 0, 0, "Shake", "LV 1"},      // 15 uncovered from 10: negative, shown empty
      {-1, 0, 0, 0, 0, "Shake", "LV 1"},        // at level 0 any damage over the points leaves 0
  };
  States().CallLevelStart();
  Frames(20);
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "amount " << step.amount);
    raised.clear();
    if (step.amount >= 0) {
      manager->IncreaseUpgradeProgress(step.amount);
    } else {
      manager->DecreaseUpgradeProgress(-step.amount);
    }
    Frames(1);
    EXPECT_EQ(manager->UpgradeLevel(), step.level);
    EXPECT_FLOAT_EQ(manager->CurrentPoints(), step.points);
    EXPECT_NEAR(Fill(), step.fill, 1e-5f);
    EXPECT_EQ(raised, step.raised < 0 ? std::vector<int>{} : std::vector<int>{step.raised});
    EXPECT_EQ(BarState(), step.barState);
    EXPECT_EQ(Label(), step.label);
    Frames(30);
  }
}

// Points that cover more than the next step climb the ladder step by step: each call rises one
// level and keeps the surplus, so the next piece, whatever it is worth, rises again.
TEST_F(Upgrades, ASurplusOverTheNextStepRisesAgainWithTheNextPoints) {
  States().CallLevelStart();
  Frames(1);
  manager->IncreaseUpgradeProgress(25);  // 10 for A, and 15 left against B's 10
  EXPECT_EQ(manager->UpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(manager->CurrentPoints(), 15);
  manager->IncreaseUpgradeProgress(1);
  EXPECT_EQ(manager->UpgradeLevel(), 2);
  EXPECT_FLOAT_EQ(manager->CurrentPoints(), 6);
  EXPECT_EQ(raised, (std::vector<int>{1, 2}));
  Frames(40);
  EXPECT_EQ(Find("Machine").LocalScale(), Vec3(2.0f)) << "the size of level 2";
}

// Goes up two levels and back to level 0, checking that size and spring follow the level and that
// the parts and the weapon of option A come and go with it.
TEST_F(Upgrades, TheMachineGrowsWithEachRiseAndShrinksBackOnADrop) {
  States().CallLevelStart();
  manager->IncreaseUpgradeProgress(10);
  Frames(1);
  EXPECT_TRUE(Find("Options/A").GetComponent<UpgradeOption>()->Enabled());
  EXPECT_TRUE(Find("Machine/Fin").ActiveSelf());
  EXPECT_TRUE(Find("Machine/Gun").ActiveSelf());
  // The spring takes its new strength at once, 10 x 1.5, while the size is still growing.
  EXPECT_EQ(Spring(), 15) << "the spring of level 0 times the new scale";
  Frames(15);
  EXPECT_GT(Find("Machine").LocalScale().x, 1.0f);
  // About 16 frames have passed since the rise, roughly 0.27 s, so the growth is a little over
  // halfway through its time.
  EXPECT_LT(Find("Machine").LocalScale().x, 1.5f) << "half a second to grow";
  Frames(30);
  EXPECT_EQ(Find("Machine").LocalScale(), Vec3(1.5f));
  EXPECT_EQ(Find("Machine/Fin").LocalScale(), Vec3(1.0f)) << "popped in";

  manager->IncreaseUpgradeProgress(10);
  Frames(40);
  EXPECT_EQ(Find("Machine").LocalScale(), Vec3(2.0f));
  // 10 x 2: the scale applies to the spring of level 0. Multiplying the current 15 instead would
  // give 30.
  EXPECT_EQ(Spring(), 20);

  // No points are held after the exact rise to level 2, so a single point of damage is enough to
  // drop a level, leaving 10 - 1 = 9.
  manager->DecreaseUpgradeProgress(1);
  Frames(40);
  EXPECT_EQ(Find("Machine").LocalScale(), Vec3(1.5f)) << "back to the size of level 1";
  EXPECT_EQ(Spring(), 15);
  // Far more than the 9 points held, so the machine falls to level 0.
  manager->DecreaseUpgradeProgress(100);
  Frames(40);
  EXPECT_EQ(Find("Machine").LocalScale(), Vec3(1.0f));
  EXPECT_EQ(Spring(), 10);
  EXPECT_FALSE(Find("Options/A").GetComponent<UpgradeOption>()->Enabled());
  EXPECT_TRUE(Find("Machine/Fin").ActiveSelf()) << "a part shrinks away and stays active";
  EXPECT_EQ(Find("Machine/Fin").LocalScale(), Vec3(0.0f));
  // Unlike the Fin, the weapon is switched off as an object.
  EXPECT_FALSE(Find("Machine/Gun").ActiveSelf());
}

TEST_F(Upgrades, OutsideOfPlayNothingChangesAndTheBarStaysHidden) {
  EXPECT_EQ(Find("Bar Holder").LocalScale(), Vec3(0.0f)) << "hidden until the level starts";
  // The first pass makes no call and so tests the state the scene loads in. The second plays
  // briefly and then enters the boss fight preparation.
  for (GameState state : {GameState::MainMenu, GameState::PrepareBossFight}) {
    if (state == GameState::PrepareBossFight) {
      States().CallLevelStart();
      // 4 points give the second pass a baseline other than 0. Either call below would alter it if
      // it were accepted: 50 more would raise the level, and 50 damage would clear the points.
      manager->IncreaseUpgradeProgress(4);
      States().CallPrepareBossFight();
    }
    const float points = manager->CurrentPoints();
    const float fill = Fill();
    manager->IncreaseUpgradeProgress(50);
    manager->DecreaseUpgradeProgress(50);
    EXPECT_EQ(manager->UpgradeLevel(), 0);
    EXPECT_EQ(manager->CurrentPoints(), points);
    EXPECT_EQ(Fill(), fill);
    EXPECT_TRUE(raised.empty());
  }
  // The holder keeps its full size once the level has started; the later hiding is the bar's own
  // animation.
  EXPECT_EQ(Find("Bar Holder").LocalScale(), Vec3(1.0f));
  Frames(30);
  EXPECT_EQ(BarState(), "Disappear") << "hidden when the fight is prepared";
}

// Turns the camera in both pitch and yaw, so a bar that kept its old rotation or followed one axis
// only would fail. The bar must look along the camera's forward direction, not toward the camera's
// position.
TEST_F(Upgrades, TheBarFacesTheScreenSquarely) {
  Find("Camera").SetRotation(EulerToQuat({35, -20, 0}));
  Frames(1);
  EXPECT_LT(Angle(Find("Bar Holder/Bar").Rotation(), LookRotation(Find("Camera").Forward())),
            0.01f);
}

// The bar with its label left of it in the world, seen from the game's camera on a narrow phone.
class UpgradeBarLabel : public ::testing::Test {
 protected:
  UpgradeBarLabel() : engine(EngineSettings{GAME_DATA_DIR, 1}) {
    test::RegisterTestComponents();
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Camera", "position": [0, 5, -8], "rotation": [28, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "Holder", "children": [{"name": "Bar", "components": [
        {"type": "UpgradeProgressBar", "_progressLine": "Holder/Bar/Line",
         "_animator": "Holder/Bar", "_levelLabel": "Holder/Bar/Level", "_labelMargin": 8},
        {"type": "AnimationController", "_controller": "scenes/animations/upgrade_bar.json"},
        {"type": "WorldCanvas", "_size": [170, 34], "_unitSize": 0.01}],
       "children": [
        {"name": "Level", "components": [{"type": "UiRect", "_anchorMin": [0, 0.5],
          "_anchorMax": [0, 0.5], "_pivot": [1, 0.5], "_anchoredPosition": [-10, 0],
          "_size": [72, 40]}, {"type": "Text", "_text": "LV 1"}]},
        {"name": "Line", "components": [{"type": "Image"}]}]}]}]})",
                                         "bar"));
    engine.RunFrame(1.0f / 60);
  }

  // The machine across the road and a notch taking `safeLeft` pixels from the screen's left; the
  // camera follows the machine a way across the road, as the rig does.
  void Place(float x, float safeLeft) {
    engine.GetInput().SetScreen(390, 844, {safeLeft, 0, kScreen.x - safeLeft, kScreen.y});
    Find("Holder").SetPosition({x, 1.2f, 0});
    Find("Camera").SetPosition({std::clamp(x, -1.5f, 1.5f), 5, -8});
  }
  // Where the label's left end is on the screen as the frame left it, and the margin it keeps,
  // in pixels.
  std::pair<float, float> LabelLeftAndMargin() {
    const Camera& camera = *Find("Camera").GetComponent<Camera>();
    const SceneObject& bar = Find("Holder/Bar");
    const UiBox box = Label().Box();
    const auto seen = [&](float x) {
      return camera.WorldToScreenPoint(
          Vec3(bar.LocalToWorld() * Vec4(x * 0.01f, box.Centre().y * 0.01f, 0, 1)), kScreen);
    };
    const float left = seen(box.min.x).x;
    return {left, 8 * (seen(box.max.x).x - left) / box.Size().x};
  }
  SceneObject& Find(const char* path) { return *engine.ActiveScene().Find(path); }
  const UiRect& Label() { return *Find("Holder/Bar/Level").GetComponent<UiRect>(); }

  static constexpr Vec2 kScreen{390, 844};
  Engine engine;
};

// Wherever the machine is, the label stays inside the safe area, and it leaves its place by the
// bar only as far as it must.
TEST_F(UpgradeBarLabel, StaysInsideTheSafeAreaWhereverTheMachineIs) {
  GameStatesManager::Instance->CallLevelStart();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);  // the bar has popped in

  struct Case {
    float x;         // the machine across the road
    float safeLeft;  // pixels a notch takes from the screen's left
    bool slides;
  };
  const Case cases[] = {
      {0, 0, false},  {2.6f, 0, false},  {-1, 0, false},    {-2.6f, 0, true},
      {-1, 60, true}, {-2.6f, 60, true}, {2.6f, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", safe area from " << c.safeLeft);
    Place(c.x, c.safeLeft);
    engine.RunFrame(1.0f / 60);
    const auto [left, margin] = LabelLeftAndMargin();
    EXPECT_GE(left, c.safeLeft + margin - 0.5f) << "inside the safe area";
    EXPECT_EQ(Label().AnchoredPosition().x > -10, c.slides);
    if (c.slides) {
      EXPECT_NEAR(left, c.safeLeft + margin, 0.5f) << "no further than it must";
    }
  }
}

// At the left kerb, while the bar pops in and then wobbles (points lost), the label stays inside
// the safe area in every frame, and where it slides it stands at the edge, where that frame's
// animation has put the bar.
TEST_F(UpgradeBarLabel, KeepsUpWithTheBarInTheFrameItMoves) {
  Place(-2.6f, 0);
  GameStatesManager::Instance->CallLevelStart();
  auto* bar = Find("Holder/Bar").GetComponent<UpgradeProgressBar>();
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 20) bar->SetProgress(0.5f, true);  // the wobble
    engine.RunFrame(1.0f / 60);
    const auto [left, margin] = LabelLeftAndMargin();
    EXPECT_GE(left, margin - 0.5f) << "frame " << frame;
    if (Label().AnchoredPosition().x > -10) {
      EXPECT_NEAR(left, margin, 0.5f) << "frame " << frame;
    }
  }
}

}  // namespace
