// The duel's bar as the level has it: the player's share and the border for a balance, the
// boss's picture sized to its proportions, and the slide in with the fight and out with either
// outcome.

#include "boss/BossFightProgressBar.h"
#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Loads a bare scene, a state machine plus the bar's template under a canvas, and runs one frame
// before a test reads it. Tests drive the bar through its own component or through the state
// machine's calls, then read back the fill, border, icon and animation state. No duel runs here,
// so the balances come straight from the tests.
class DuelBar : public test::EngineTest {
 protected:
  DuelBar() {
    // EXPECT, since gtest's ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "_referenceSize": [1080, 1920]}],
       "children": [{"template": "scenes/templates/boss_bar.json", "name": "Bar"}]}]})",
                                         "bar"));
    Frames(1);
  }
  SceneObject& Find(const std::string& path) { return *engine.ActiveScene().Find(path); }
  BossFightProgressBar& Bar() { return *Find("Canvas/Bar").GetComponent<BossFightProgressBar>(); }
  float Fill() { return Find("Canvas/Bar/Track/Player Fill").GetComponent<Image>()->FillAmount(); }
  Vec2 Border() {
    return Find("Canvas/Bar/Track/Border").GetComponent<UiRect>()->AnchoredPosition();
  }
  std::string_view Slide() {
    return Find("Canvas/Bar").GetComponent<AnimationController>()->CurrentState();
  }
};

TEST_F(DuelBar, TheBalanceFillsThePlayersShareAndMovesTheBorderWithinTheBar) {
  const float width = Bar().BarWidth();
  EXPECT_EQ(width, Find("Canvas/Bar/Track/Player Fill").GetComponent<UiRect>()->Box().Size().x);
  // With a width of zero the border checks below would hold wherever the balance stood.
  ASSERT_GT(width, 0.0f);
  const float borderY = Border().y;
  const struct {
    float balance;
    float fill;
  } cases[] = {{0.5f, 0.5f},  {0.25f, 0.25f}, {1.3f, 1.0f},
               {-0.2f, 0.0f}, {1.0f, 1.0f},   {0.0f, 0.0f}};
  // Balances outside 0 to 1 are clamped for both parts: 1.3 fills the bar and puts the border at
  // the full width, -0.2 empties it and puts the border at 0.
  for (const auto& c : cases) {
    Bar().SetBarValue(c.balance);
    EXPECT_EQ(Fill(), c.fill) << "balance " << c.balance;
    EXPECT_EQ(Border(), Vec2(width * c.fill, borderY)) << "balance " << c.balance;
  }
}

TEST_F(DuelBar, ThePictureKeepsTheIconsHeightAndTakesItsProportions) {
  // The height stays 80 and the width follows the picture: 80 * 200 / 100 = 160, 80 * 50 / 100 =
  // 40.
  const struct {
    const char* name;
    int width, height;
    Vec2 size;
  } cases[] = {{"wide", 200, 100, {160, 80}},
               {"tall", 50, 100, {40, 80}},
               {"portrait", 160, 160, {80, 80}}};  // the boss's own badge is square
  UiRect& icon = *Find("Canvas/Bar/Boss Icon").GetComponent<UiRect>();
  for (const auto& c : cases) {
    Picture picture;
    picture.width = c.width;
    picture.height = c.height;
    picture.rgba.assign(static_cast<std::size_t>(c.width) * c.height * 4, 255);
    Overlay::Of(engine).Pictures().Add(c.name, std::move(picture));
    // Undoes the width the previous case left, so each picture starts from the same square.
    icon.SetSize(Vec2(80, 80));
    Bar().SetBossIcon(c.name);
    EXPECT_EQ(icon.Size(), c.size) << c.name;
    EXPECT_EQ(Find("Canvas/Bar/Boss Icon").GetComponent<Image>()->GetPicture(), c.name);
  }
}

TEST_F(DuelBar, ItSlidesInWithTheFightAndOutAfterAWinOrALoss) {
  // Both outcomes run in one scene, so the second pass also shows that a bar that has gone out can
  // slide in again.
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    EXPECT_GT(Find("Canvas/Bar").GetComponent<UiRect>()->AnchoredPosition().y, 150.0f)
        << "above the screen until the fight";
    GameStatesManager::Instance->CallPrepareBossFight();
    Frames(30);
    EXPECT_EQ(Slide(), "Shown");
    EXPECT_LT(Find("Canvas/Bar").GetComponent<UiRect>()->AnchoredPosition().y, 0.0f)
        << "at the top of the screen";
    if (won) {
      GameStatesManager::Instance->CallPostBossFight(0.6f);
    } else {
      GameStatesManager::Instance->CallDefeat(1.0f);
    }
    Frames(30);
    EXPECT_EQ(Slide(), "Gone");
    EXPECT_GT(Find("Canvas/Bar").GetComponent<UiRect>()->AnchoredPosition().y, 150.0f);
  }
}

}  // namespace
