// The pause in the first level as it plays: a paused engine holds the level still (road,
// machine, clock) while its pause menu pops in over it, and the menu's button, a tap beside it or
// the front end resumes it. The keyboard's tap goes to the first key-tap target of the screen.

#include <gtest/gtest.h>

#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

class PausedLevel {
 public:
  explicit PausedLevel(bool canQuit) : engine(Settings(canQuit)), run(engine) {
    test::RegisterTestComponents();
    std::string error;
    EXPECT_TRUE(run.Start(error)) << error;
  }

  static EngineSettings Settings(bool canQuit) {
    EngineSettings settings{GAME_DATA_DIR, 1};
    settings.canQuit = canQuit;
    return settings;
  }

  // A tap as the keyboard makes it: down and up at the first key-tap target, named as it was
  // when pressed.
  std::string KeyTap() {
    const std::optional<FocusTarget> target = UiSystem::Of(engine).KeyTapTarget();
    if (!target) return "";
    const std::string name = target->focus->Label();
    engine.GetInput().SetPointer({true, true, false, target->centre});
    engine.RunFrame(test::LevelRun::kFrame);
    engine.GetInput().SetPointer({false, false, true, target->centre});
    engine.RunFrame(test::LevelRun::kFrame);
    Idle(20);
    return name;
  }

  void Idle(int frames) {
    engine.GetInput().SetPointer({});
    for (int i = 0; i < frames; ++i) engine.RunFrame(test::LevelRun::kFrame);
  }

  SceneObject& Find(const char* path) { return *engine.ActiveScene().Find(path); }
  bool PanelOpen() { return Find("Canvas/Settings/Panel").ActiveSelf(); }
  std::string Title() {
    return Find("Canvas/Settings/Panel/Box/Title").GetComponent<Text>()->GetText();
  }
  float RoadZ() { return Find("Road/Segment 0").Position().z; }

  Engine engine;
  test::LevelRun run;
};

TEST(PauseMenu, APausedLevelHoldsStillUnderThePauseMenuUntilItsButtonResumesIt) {
  PausedLevel level(true);
  level.run.Frames(150);  // into the sweep across the road
  ASSERT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);
  const float road = level.RoadZ();
  const double clock = level.engine.GetTime().Now();

  level.engine.SetPaused(true);
  level.Idle(120);
  EXPECT_TRUE(level.PanelOpen());
  EXPECT_EQ(level.Title(), "PAUSED");
  EXPECT_TRUE(level.Find("Canvas/Settings/Panel/Box/Quit").ActiveSelf());
  EXPECT_EQ(level.RoadZ(), road);
  EXPECT_EQ(level.engine.GetTime().Now(), clock);

  EXPECT_EQ(level.KeyTap(), "Resume") << "the menu's button is named for what it does";
  EXPECT_FALSE(level.engine.Paused());
  EXPECT_FALSE(level.PanelOpen());
  EXPECT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);
  level.Idle(10);
  EXPECT_NE(level.RoadZ(), road) << "the road runs again";
  EXPECT_EQ(level.Title(), "SETTINGS");
  EXPECT_EQ(level.Find("Canvas/Settings/Panel/Box/Done").GetComponent<KeyFocus>()->Label(), "Done")
      << "in the settings its button closes them";
}

TEST(PauseMenu, ResumedByTheFrontEndItClosesAndWithoutQuittingItHasNoQuitButton) {
  PausedLevel level(false);
  level.Idle(5);
  EXPECT_EQ(level.KeyTap(), "Play") << "on the main menu the keyboard starts the level";
  ASSERT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);

  level.engine.SetPaused(true);
  level.Idle(30);
  ASSERT_TRUE(level.PanelOpen());
  EXPECT_FALSE(level.Find("Canvas/Settings/Panel/Box/Quit").ActiveSelf());
  level.engine.SetPaused(false);
  level.Idle(30);
  EXPECT_FALSE(level.PanelOpen());

  // A tap beside the panel resumes too, and starts nothing.
  level.engine.SetPaused(true);
  level.Idle(30);
  level.engine.GetInput().SetPointer({true, true, false, {540, 150}});
  level.engine.RunFrame(test::LevelRun::kFrame);
  level.engine.GetInput().SetPointer({false, false, true, {540, 150}});
  level.engine.RunFrame(test::LevelRun::kFrame);
  EXPECT_FALSE(level.engine.Paused());
}

}  // namespace
