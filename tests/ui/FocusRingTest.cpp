// Tab and Shift+Tab in the first level as the window's keyboard plays it, without a display:
// they pick the buttons of the screen shown in their order, round and round, the game's ring
// lies round the pick, Space or Enter press it, and a pick that leaves the screen or is dropped
// (the pointer used) leaves the keys on the screen's main button again; the ring keeps up with a
// button that moves.

#include <gtest/gtest.h>

#include "platform/app/FrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

class KeyboardLevel : public ::testing::Test {
 protected:
  KeyboardLevel() : engine(EngineSettings{GAME_DATA_DIR, 1}), run(engine) {
    test::RegisterTestComponents();
    std::string error;
    EXPECT_TRUE(run.Start(error)) << error;
    Idle(60);  // the main menu's buttons have come in
  }

  void Idle(int frames) {
    engine.GetInput().SetPointer({});
    for (int i = 0; i < frames; ++i) engine.RunFrame(test::LevelRun::kFrame);
  }
  // Tab (+1) or Shift+Tab (-1), then the frame the ring follows in; the pick's name.
  std::string Tab(int direction = 1) {
    KeyboardFocus::Of(engine).Step(engine, direction);
    Idle(1);
    const std::optional<FocusTarget> picked = KeyboardFocus::Of(engine).Picked(engine);
    return picked ? picked->focus->Label() : "";
  }
  // Space or Enter, as the window makes them: a tap where the keys tap now.
  void Press() {
    const std::optional<Vec2> at = KeyTapPoint(engine);
    ASSERT_TRUE(at.has_value());
    engine.GetInput().SetPointer({true, true, false, *at});
    engine.RunFrame(test::LevelRun::kFrame);
    engine.GetInput().SetPointer({false, false, true, *at});
    engine.RunFrame(test::LevelRun::kFrame);
    Idle(20);
  }
  SceneObject& Find(const char* path) { return *engine.ActiveScene().Find(path); }
  float RingAlpha() { return Find("Canvas/Focus/Ring").GetComponent<UiGroup>()->Alpha(); }
  // Whether the ring, as laid out on the screen, lies round the element.
  bool RingAround(const char* path) {
    const UiSystem& ui = UiSystem::Of(engine);
    const std::optional<UiBox> ring = ui.ScreenBoxOf(Find("Canvas/Focus/Ring"));
    const std::optional<UiBox> element = ui.ScreenBoxOf(Find(path));
    return ring && element && ring->min.x < element->min.x && ring->min.y < element->min.y &&
           ring->max.x > element->max.x && ring->max.y > element->max.y;
  }

  Engine engine;
  test::LevelRun run;
};

TEST_F(KeyboardLevel, TabPicksTheScreensButtonsInTurnAndSpacePressesThePick) {
  EXPECT_EQ(RingAlpha(), 0.0f) << "no ring before Tab";
  EXPECT_EQ(Tab(), "Play");
  EXPECT_EQ(Tab(), "Settings");
  EXPECT_EQ(RingAlpha(), 1.0f);
  EXPECT_TRUE(RingAround("Canvas/Settings/Corner/Open"));
  EXPECT_EQ(Tab(), "Play") << "round again";
  EXPECT_EQ(Tab(-1), "Settings") << "Shift+Tab goes back";

  Press();
  ASSERT_TRUE(Find("Canvas/Settings/Panel").ActiveSelf()) << "the pick was pressed";
  EXPECT_EQ(RingAlpha(), 0.0f) << "the pick is under the panel now";
  EXPECT_EQ(Tab(), "Done") << "the panel's buttons, from the first";
  EXPECT_EQ(Tab(), "Sound");
  EXPECT_EQ(RingAlpha(), 1.0f);
  Press();
  EXPECT_EQ(engine.GetPreferences().GetInt("Sound", 1), 0) << "the sound switched off";
  EXPECT_TRUE(Find("Canvas/Settings/Panel").ActiveSelf()) << "not the main button";

  KeyboardFocus::Of(engine).Drop();  // the mouse was used
  Idle(1);
  EXPECT_EQ(RingAlpha(), 0.0f);
  Press();
  EXPECT_FALSE(Find("Canvas/Settings/Panel").ActiveSelf()) << "the main button, Done, again";
}

// A button that slides across the screen every frame: the ring lies round it where the frame
// leaves it, not where the frame before did.
class SlidingButton : public test::UiTest {
 protected:
  SlidingButton() {
    data.Write("scenes/animations/slide.json", R"({"clips": {"Slide": {"curves": [
        {"property": "anchoredPosition", "keys": [[0, [-300, 0]], [1, [300, 0]]]}]}},
        "states": [{"name": "Slide", "clip": "Slide"}]})");
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [{"type": "UiRect", "_size": [200, 200]},
          {"type": "Image"}, {"type": "KeyFocus", "_label": "sliding"},
          {"type": "AnimationController", "_controller": "scenes/animations/slide.json"}]},
        {"name": "Focus", "components": [{"type": "UiRect", "_anchorMin": [0, 0],
          "_anchorMax": [1, 1], "_size": [0, 0]},
          {"type": "FocusRing", "_ring": "Canvas/Focus/Ring:UiRect", "_margin": 14}],
         "children": [{"name": "Ring", "components": [{"type": "UiRect"}, {"type": "UiGroup"}]}]}
      ]}]})");
  }
};

TEST_F(SlidingButton, TheRingFollowsTheButtonInTheSameFrame) {
  Frames(1);
  KeyboardFocus::Of(engine).Step(engine, 1);
  const UiSystem& ui = UiSystem::Of(engine);
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    const std::optional<UiBox> ring = ui.ScreenBoxOf(Object("Canvas/Focus/Ring"));
    const std::optional<UiBox> button = ui.ScreenBoxOf(Object("Canvas/Button"));
    ASSERT_TRUE(ring && button);
    EXPECT_NEAR(ring->min.x, button->min.x - 14, 0.01f) << "frame " << frame;
    EXPECT_NEAR(ring->max.x, button->max.x + 14, 0.01f) << "frame " << frame;
  }
  EXPECT_EQ(Get<UiGroup>("Canvas/Focus/Ring").Alpha(), 1.0f);
}

}  // namespace
