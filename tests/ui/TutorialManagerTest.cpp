/*
 * Plays a small scene with two hints through the calls of GameStatesManager and checks what the
 * TutorialManager makes of them. The fixture writes the hints' animation controller, loads the
 * scene and runs one frame; each test then raises level events and reads back the hint's animation
 * state and whether its object is active. Animation states are read after a further frame.
 */
#include "ui/TutorialManager.h"

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/ui/UiFixture.h"
#include "ui/ScreenComponents.h"

using namespace engine;

namespace {

// Both hints share this controller. Each trigger leads from any state to the state of the same
// name, and no transition leads back to Shown, so a hint still in Shown has had neither trigger
// take effect.
constexpr const char* kHint = R"({"triggers": ["Appear", "Disappear"],
  "clips": {
    "Pop": {"curves": [{"property": "scale",
                        "keys": [[0, [0, 0, 0]], [0.25, [1, 1, 1], "outBack"]]}]},
    "Shrink": {"curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [0, 0, 0]]]}]}
  },
  "states": [{"name": "Shown"}, {"name": "Appear", "clip": "Pop"},
             {"name": "Disappear", "clip": "Shrink"}],
  "transitions": [{"from": "any", "to": "Appear", "trigger": "Appear"},
                  {"from": "any", "to": "Disappear", "trigger": "Disappear"}]})";

// The duel hint waits inactive, as the scene is expected to set it up.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Game States", "components": [{"type": "GameStatesManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Start Hint", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/hint.json"}]},
      {"name": "Fight Hint", "active": false, "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/hint.json"}]}]},
    {"name": "Tutorial", "components": [{"type": "TutorialManager",
      "_startTutorialAnimator": "Canvas/Start Hint",
      "_fightTutorialAnimator": "Canvas/Fight Hint"}]}]})";

class Tutorial : public test::UiTest {
 protected:
  Tutorial() {
    RegisterScreenComponents();
    // Written before Load, because kLevel names this path in both hints' controllers.
    data.Write("scenes/animations/hint.json", kHint);
    Load(kLevel);
    Frames(1);
    manager = GameStatesManager::Instance.Get();
  }
  std::string_view StateOf(const char* hint) {
    return Get<AnimationController>(std::string("Canvas/") + hint).CurrentState();
  }
  bool FightHintActive() { return Object("Canvas/Fight Hint").ActiveSelf(); }

  // Belongs to the scene loaded last: after another Load it has to be fetched again from Instance,
  // as the duel test does.
  GameStatesManager* manager = nullptr;
};

TEST_F(Tutorial, TheStartHintLeavesWhenTheLevelStarts) {
  EXPECT_EQ(StateOf("Start Hint"), "Shown");
  manager->CallLevelStart();
  Frames(1);
  EXPECT_EQ(StateOf("Start Hint"), "Disappear");
  EXPECT_FALSE(FightHintActive());
  manager->CallPrepareBossFight();
  Frames(1);
  EXPECT_FALSE(FightHintActive()) << "not before the duel itself";
}

TEST_F(Tutorial, TheDuelHintComesWithTheDuelAndGoesWhenItIsDecided) {
  struct Case {
    const char* ending;
    void (*end)(GameStatesManager&);
  };
  // Lambdas without captures convert to plain function pointers, so each way of ending the duel
  // fits in one table row.
  const Case cases[] = {{"won", [](GameStatesManager& m) { m.CallPostBossFight(0.6f); }},
                        {"lost", [](GameStatesManager& m) { m.CallDefeat(1.0f); }}};
  for (const Case& c : cases) {
    // A fresh scene for each ending: the case before leaves the duel hint active, and the activity
    // check below would then pass even if nothing had switched the hint on.
    Load(kLevel);
    Frames(1);
    manager = GameStatesManager::Instance.Get();
    manager->CallLevelStart();
    manager->CallPrepareBossFight();
    manager->CallBossFight();
    // Checked before a frame has run, so the hint has to be activated within CallBossFight itself;
    // its animation state is checked one frame later.
    EXPECT_TRUE(FightHintActive()) << c.ending;
    Frames(1);
    EXPECT_EQ(StateOf("Fight Hint"), "Appear") << c.ending;
    c.end(*manager);
    Frames(1);
    EXPECT_EQ(StateOf("Fight Hint"), "Disappear") << c.ending;
    EXPECT_TRUE(FightHintActive()) << c.ending << ": the object stays active";
  }
}

TEST_F(Tutorial, TheManagerUnsubscribesWhenDestroyed) {
  engine.Destroy(Object("Tutorial"));
  Frames(1);
  // The counts take in every subscriber, so these checks also rely on nothing else in kLevel
  // listening to the four events.
  EXPECT_EQ(manager->OnStartLevel.SubscriberCount(), 0u);
  EXPECT_EQ(manager->OnStartBossFight.SubscriberCount(), 0u);
  EXPECT_EQ(manager->OnPostBossFight.SubscriberCount(), 0u);
  EXPECT_EQ(manager->OnDefeat.SubscriberCount(), 0u);

  manager->CallLevelStart();
  manager->CallBossFight();
  Frames(1);
  EXPECT_EQ(StateOf("Start Hint"), "Shown") << "the hints are left as they were";
  EXPECT_FALSE(FightHintActive());
}

}  // namespace
