// The level's end screens on a tiny scene: the pressable button, the screens that the end events
// bring in after their delay, the restart button's slides, the confetti and the blackout.

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/ui/Operations.h"
#include "platform/ui/UiFixture.h"
#include "ui/ConfettiManager.h"
#include "ui/CustomButton.h"
#include "ui/MenusManager.h"
#include "ui/RestartButton.h"
#include "ui/ScreenComponents.h"

using namespace engine;

namespace {

// Every trigger leads to the state of its name, so a controller's state tells the last trigger.
constexpr const char* kTriggers = R"({"triggers": ["Appear", "Slide", "Back", "Blackout", "Clear"],
  "states": [{"name": "Idle"}, {"name": "Appear"}, {"name": "Slide"}, {"name": "Back"},
             {"name": "Blackout"}, {"name": "Clear"}],
  "transitions": [{"from": "any", "to": "Appear", "trigger": "Appear"},
                  {"from": "any", "to": "Slide", "trigger": "Slide"},
                  {"from": "any", "to": "Back", "trigger": "Back"},
                  {"from": "any", "to": "Blackout", "trigger": "Blackout"},
                  {"from": "any", "to": "Clear", "trigger": "Clear"}]})";

// Two restart buttons take part: "Restart" is the one shown during play, and "Again" belongs to
// the defeat screen and starts inactive, like "Next". Under the confetti, "Nothing" has no effect
// and "Grandchild" sits one level too deep, so a search that fails on the first or descends to the
// second is noticed.
constexpr const char* kScreens = R"({"objects": [
  {"name": "Game States", "components": [{"type": "GameStatesManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Restart", "components": [
      {"type": "AnimationController", "_controller": "scenes/animations/t.json"},
      {"type": "RestartButton", "_animator": "Canvas/Restart"}]},
    {"name": "Title", "components": [
      {"type": "AnimationController", "_controller": "scenes/animations/t.json"}]},
    {"name": "Next", "active": false, "components": [
      {"type": "AnimationController", "_controller": "scenes/animations/t.json"}]},
    {"name": "Again", "active": false, "components": [
      {"type": "AnimationController", "_controller": "scenes/animations/t.json"}]},
    {"name": "Blackout", "components": [
      {"type": "AnimationController", "_controller": "scenes/animations/t.json"}]},
    {"name": "Menus", "components": [{"type": "MenusManager",
      "_restartButtonAnimator": "Canvas/Again", "_nextButtonAnimator": "Canvas/Next",
      "_victoryTitleAnimator": "Canvas/Title"}]},
    {"name": "Blackout Manager", "components": [
      {"type": "BlackoutManager", "_blackoutAnimator": "Canvas/Blackout"}]}]},
  {"name": "Confetti", "components": [{"type": "ConfettiManager"}], "children": [
    {"name": "Red", "components": [{"type": "ParticleEffect", "_playOnActivate": false}]},
    {"name": "Nothing"},
    {"name": "Blue", "components": [{"type": "ParticleEffect", "_playOnActivate": false}],
     "children": [{"name": "Grandchild", "components": [
       {"type": "ParticleEffect", "_playOnActivate": false}]}]}]}]})";

class EndScreens : public test::UiTest {
 protected:
  EndScreens() {
    RegisterScreenComponents();
    // The controller file has to exist before Start loads the scene that refers to it.
    data.Write("scenes/animations/t.json", kTriggers);
    Start();
  }
  // Also called in the middle of a test to begin again with a fresh scene. The manager pointer is
  // fetched anew after the load, because the old one belonged to the scene that was replaced.
  void Start() {
    Load(kScreens);
    Frames(1);
    manager = GameStatesManager::Instance.Get();
  }
  // Takes a path below the canvas, as Active does, whereas Playing takes the full path because the
  // confetti stand outside the canvas.
  std::string State(const std::string& path) {
    return std::string(Get<AnimationController>("Canvas/" + path).CurrentState());
  }
  bool Active(const char* path) { return Object(std::string("Canvas/") + path).ActiveSelf(); }
  bool Playing(const char* path) { return Get<ParticleEffect>(path).IsPlaying(); }

  GameStatesManager* manager = nullptr;
};

TEST_F(EndScreens, TheRestartButtonSlidesInAtTheStartAndTheBlackoutClears) {
  EXPECT_EQ(State("Restart"), "Idle");
  manager->CallLevelStart();
  Frames(1);
  EXPECT_EQ(State("Restart"), "Slide");
  // The blackout begins in "Idle", so "Clear" shows that the level start itself triggered it.
  EXPECT_EQ(State("Blackout"), "Clear");
  EXPECT_FALSE(Active("Next"));
  EXPECT_FALSE(Active("Again"));
}

// Each ending: what is there at once, and what only comes after the event's delay of 1 s.
TEST_F(EndScreens, EachEndingBringsItsScreenAfterItsDelay) {
  struct Case {
    const char* ending;
    // A plain function pointer is enough, since the lambdas below capture nothing and receive the
    // manager of the scene just loaded.
    void (*end)(GameStatesManager&);
    bool victory;
  };
  const Case cases[] = {
      {"victory", [](GameStatesManager& m) { m.CallVictory(1.0f); }, true},
      {"defeat", [](GameStatesManager& m) { m.CallDefeat(1.0f); }, false},
  };
  for (const Case& c : cases) {
    // Without a fresh scene, the defeat case would find the victory's title and next button
    // already shown.
    Start();
    manager->CallLevelStart();
    Frames(1);
    c.end(*manager);
    Frames(1);
    EXPECT_EQ(State("Restart"), "Back") << c.ending << ": the restart button leaves at once";
    // Together with the frame above this makes 51 frames, or 0.85 s, still short of the 1 s delay.
    Frames(50);  // 0.85 s
    EXPECT_FALSE(Active("Next") || Active("Again")) << c.ending;
    EXPECT_EQ(State("Title"), "Idle") << c.ending;
    // "Clear" is left over from the level start; a defeat replaces it with "Blackout" only once
    // the delay is over.
    EXPECT_EQ(State("Blackout"), "Clear") << c.ending;
    EXPECT_FALSE(Playing("Confetti/Red")) << c.ending;

    // Now 61 frames have passed, about 1.02 s, so the delay has run out for either ending.
    Frames(10);  // 1.02 s
    EXPECT_EQ(Active("Next"), c.victory) << c.ending;
    EXPECT_EQ(Active("Again"), !c.victory) << c.ending;
    EXPECT_EQ(State("Title"), c.victory ? "Appear" : "Idle") << c.ending;
    // The button that was inactive must be both switched on and given its trigger; being active
    // alone would leave it in "Idle".
    EXPECT_EQ(State(c.victory ? "Next" : "Again"), "Appear") << c.ending;
    EXPECT_EQ(State("Blackout"), c.victory ? "Clear" : "Blackout") << c.ending;
    EXPECT_EQ(Playing("Confetti/Red"), c.victory) << c.ending;
    EXPECT_EQ(Playing("Confetti/Blue"), c.victory) << c.ending;
  }
}

TEST_F(EndScreens, TheConfettiAreTheDirectChildrensEffectsInChildOrder) {
  const auto& confetti = engine.ActiveScene().Find("Confetti")->GetComponent<ConfettiManager>();
  // Four objects lie below the manager and three of them have effects, but only "Red" and "Blue"
  // are direct children with one.
  ASSERT_EQ(confetti->Confetti().size(), 2u);
  EXPECT_EQ(confetti->Confetti()[0]->Object().Name(), "Red");
  EXPECT_EQ(confetti->Confetti()[1]->Object().Name(), "Blue");
  // With a delay of 0 the burst comes within the next frame, so a single frame is enough to see
  // which effects play.
  manager->CallVictory(0.0f);
  Frames(1);
  EXPECT_FALSE(Playing("Confetti/Blue/Grandchild")) << "only direct children burst";
}

TEST_F(EndScreens, WithReducedMotionHalfTheConfettiFallAndSlower) {
  // Set before the victory, so that it is in force when the confetti start.
  ReducedMotion::Of(engine).SetEnabled(true);
  manager->CallVictory(0.0f);
  Frames(10);
  EXPECT_TRUE(Playing("Confetti/Red"));
  // In child order "Red" is effect 0 and plays, while "Blue" is effect 1 and is skipped.
  EXPECT_FALSE(Playing("Confetti/Blue")) << "every other effect stays still";
  // The effect's own clock runs slower: ten frames of 1/60 s advance it by a sixth of a second
  // times the reduced speed.
  EXPECT_NEAR(Get<ParticleEffect>("Confetti/Red").Elapsed(),
              10 * kFrame * ConfettiManager::kReducedSpeed, 1e-4);
}

// A won duel already advanced the level number: a restart while the boss is absorbed would play
// the won level again under the next number, so the button leaves and the restart is refused.
TEST_F(EndScreens, TheRestartButtonLeavesWhenTheDuelIsWon) {
  manager->CallLevelStart();
  Frames(1);
  // The fight is led through its states in order, from preparation through the duel to its
  // aftermath, as in play.
  manager->CallPrepareBossFight();
  manager->CallBossFight();
  manager->CallPostBossFight(0.6f);
  // One frame is far less than the 0.6 s passed above, so the button must react to the event at
  // once and not wait for its delay.
  Frames(1);
  EXPECT_EQ(State("Restart"), "Back");
}

TEST_F(EndScreens, NextLevelWithoutALevelManagerOnlyLogsTheError) {
  // Created after the fixture has loaded the scene, so the count covers only what the call below
  // logs.
  LogCapture log;
  Get<MenusManager>("Canvas/Menus").NextLevel();
  Frames(1);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  // The text says that the next level cannot be reached because the game was not started through
  // the level manager.
  EXPECT_EQ(log.Entries()[0].message,
            "Нельзя перейти на следующий уровень, т.к. игра запущена не через менеджер уровней");
  // A frame has run since the call, so a scene change would have had its chance to replace the
  // manager.
  EXPECT_EQ(GameStatesManager::Instance.Get(), manager) << "the scene stays";
}

// Counts the operations a button's click runs, in order.
struct Clicks : Component {
  // Static because the scene loader creates this component from its registered type, which leaves
  // no way to hand it a pointer. The fixture sets it before loading a button.
  inline static test::Journal* journal = nullptr;
  void First() { journal->push_back("first"); }
  void Second() { journal->push_back("second"); }
};

class CustomButtons : public test::UiTest {
 protected:
  CustomButtons() {
    RegisterScreenComponents();
    ComponentRegistry::Global().Register<Clicks>("Clicks");
    // The names given here are the ones that a button's _actionOperations list refers to.
    RegisterOperation<Clicks>("First", &Clicks::First);
    RegisterOperation<Clicks>("Second", &Clicks::Second);
    Clicks::journal = &journal;
    data.Write("scenes/animations/t.json", kTriggers);
  }
  // The journal goes away with the fixture, so the static pointer must not keep pointing at it.
  ~CustomButtons() override { Clicks::journal = nullptr; }

  // Both texts are spliced into the JSON as they are: extra components must end with a comma, and
  // button fields must begin with one. Either may be empty. Calling it again replaces the scene
  // with a new button.
  void LoadButton(const std::string& extraComponents, const std::string& buttonFields,
                  const std::string& rotation = "[0, 0, 0]") {
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "rotation": )" +
         rotation + R"(, "components": [
        {"type": "UiRect", "_size": [400, 200], "_anchoredPosition": [10, 20]},
        {"type": "Image", "_picture": "button"},
        {"type": "Clicks"}, )" +
         extraComponents + R"({"type": "CustomButton")" + buttonFields + "}]}]}]}");
    Frames(1);
  }
  Vec2 At() { return Get<UiRect>("Canvas/Button").AnchoredPosition(); }
  std::string Picture() { return Get<Image>("Canvas/Button").GetPicture(); }

  const Vec2 kCentre{540, 960};
};

TEST_F(CustomButtons, APressSinksTheButtonAndShowsItsPictureAndTheReleaseUndoesIt) {
  struct Case {
    const char* what;
    std::string extra;
    std::string fields;
    const char* held;
    // The expected place while held, from a start at (10, 20): the default depth of 12 gives y =
    // 8, and a depth of 30 gives y = -10.
    Vec2 sunk;
  };
  const std::string animator =
      R"({"type": "AnimationController", "_controller": "scenes/animations/t.json"}, )";
  const Case cases[] = {
      {"defaults", "", "", "button", {10, 8}},
      {"clicked picture and animator",
       animator,
       R"(, "_clickedSprite": "button_pressed")",
       "button_pressed",
       {10, 8}},
      {"deeper", "", R"(, "_pressingDepth": 30)", "button", {10, -10}},
  };
  for (const Case& c : cases) {
    LoadButton(c.extra, c.fields);
    // Null in the cases without an animator, which is why the controller checks below are guarded.
    auto* controller = Object("Canvas/Button").GetComponent<AnimationController>();
    // Repeated so that an error in the way back would add up: the start must be reached exactly
    // after every release.
    for (int press = 0; press < 3; ++press) {
      Press(kCentre);
      EXPECT_EQ(At(), c.sunk) << c.what;
      EXPECT_EQ(Picture(), c.held) << c.what;
      if (controller) {
        EXPECT_FALSE(controller->Enabled()) << c.what << ": paused while held";
      }
      Release(kCentre);
      EXPECT_EQ(At(), Vec2(10, 20)) << c.what << ": back where it started";
      EXPECT_EQ(Picture(), "button") << c.what;
      if (controller) {
        EXPECT_TRUE(controller->Enabled()) << c.what;
      }
    }
  }
}

TEST_F(CustomButtons, ItSinksAlongItsOwnDownwardAxis) {
  // The quarter turn points the button's own down along the screen's horizontal, so the depth of
  // 12 should appear in x and leave y alone.
  LoadButton("", "", "[0, 0, 90]");
  Press(kCentre);
  const Vec2 moved = At() - Vec2(10, 20);
  EXPECT_NEAR(glm::length(moved), 12.0f, 1e-4f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << "turned a quarter, its down is sideways";
  Release(kCentre);
  EXPECT_NEAR(glm::distance(At(), Vec2(10, 20)), 0.0f, 1e-4f);
}

// A second press without a release (two fingers, a lost event) must not sink it twice, and a
// button switched off while held comes back up.
TEST_F(CustomButtons, NoPressSinksItTwiceAndSwitchingItOffReleasesIt) {
  LoadButton("", R"(, "_clickedSprite": "button_pressed")");
  auto& button = Get<CustomButton>("Canvas/Button");
  // The events go straight to the component, because a second press with no release between is the
  // very case wanted here.
  const PointerEvent event{kCentre};
  button.OnPointerDown(event);
  button.OnPointerDown(event);
  // Sinking twice would give y = -4.
  EXPECT_EQ(At(), Vec2(10, 8));
  Object("Canvas/Button").SetActive(false);
  // Checked without running a frame: the button has to come up in the same call that switches it
  // off.
  EXPECT_EQ(At(), Vec2(10, 20));
  EXPECT_EQ(Picture(), "button");
  // The press was already undone by the switch-off, so raising the button again here would put it
  // at y = 32.
  button.OnPointerUp(event);
  EXPECT_EQ(At(), Vec2(10, 20)) << "a release without a press moves nothing";
}

TEST_F(CustomButtons, AClickRunsTheActionsInOrderAndAnEmptyListNothing) {
  // The two lists are matched by index: the first target runs "Second" and the second runs
  // "First". The order is the reverse of the declarations, so the journal shows that the list
  // decides.
  LoadButton("", R"(, "_actionTargets": ["Canvas/Button:Clicks", "Canvas/Button:Clicks"],
                     "_actionOperations": ["Second", "First"])");
  Tap(kCentre);
  EXPECT_EQ(journal, (test::Journal{"second", "first"}));
  // The journal outlives the reload below, so it is emptied for the check that nothing runs.
  journal.clear();
  // Started before the load, so an error logged while setting up a button without actions would
  // count as well.
  LogCapture log;
  LoadButton("", "");
  Tap(kCentre);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
