/*
 * Checks that a panel's anchors are set from the input's safe area when its scene loads, as shares
 * of the screen size. Each case sets the screen first, loads the panel and compares its anchors,
 * then runs a frame to compare the drawn quad in pixels. A later change of the screen must leave
 * the anchors alone.
 */
#include "ui/SafeArea.h"

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiRect.h"
#include "ui/ScreenComponents.h"

using namespace engine;

namespace {

class SafeAreas : public test::UiTest {
 protected:
  SafeAreas() { RegisterScreenComponents(); }
  // The panel's size is zero, so its rectangle is exactly what the anchors span.
  void LoadPanel() {
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Safe", "components": [{"type": "UiRect", "_size": [0, 0]}, {"type": "Image"},
                                        {"type": "SafeArea"}]}]}]})");
  }
};

TEST_F(SafeAreas, ThePanelsAnchorsAreTheSafeAreaAsSharesOfTheScreen) {
  struct Case {
    const char* label;
    int width;
    int height;
    PixelRect safe;
    Vec2 anchorMin;
    Vec2 anchorMax;
  };
  // For the notch, the lower anchor is 80 / 2400 = 0.0333 and the upper one (80 + 2220) / 2400 =
  // 0.9583.
  const Case cases[] = {
      {"the whole screen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {"a notch and a home bar", 1080, 2400, {0, 80, 1080, 2220}, {0, 0.0333f}, {1, 0.9583f}},
      {"rounded corners sideways", 2400, 1080, {120, 0, 2160, 1040}, {0.05f, 0}, {0.95f, 0.963f}},
  };
  for (const Case& c : cases) {
    // Must come before LoadPanel, which is when the anchors are set.
    engine.GetInput().SetScreen(c.width, c.height, c.safe);
    LoadPanel();
    const UiRect& panel = Get<UiRect>("Canvas/Safe");
    EXPECT_NEAR(panel.AnchorMin().x, c.anchorMin.x, 1e-4f) << c.label;
    EXPECT_NEAR(panel.AnchorMin().y, c.anchorMin.y, 1e-4f) << c.label;
    EXPECT_NEAR(panel.AnchorMax().x, c.anchorMax.x, 1e-4f) << c.label;
    EXPECT_NEAR(panel.AnchorMax().y, c.anchorMax.y, 1e-4f) << c.label;

    // On the screen the panel covers exactly the safe area's pixels.
    Frames(1);
    ASSERT_EQ(ScreenQuads().size(), 1u);
    EXPECT_NEAR(ScreenQuads()[0].min.y, c.safe.y, 0.01f) << c.label;
    EXPECT_NEAR(ScreenQuads()[0].max.y, c.safe.y + c.safe.height, 0.01f) << c.label;
    EXPECT_NEAR(ScreenQuads()[0].min.x, c.safe.x, 0.01f) << c.label;
    EXPECT_NEAR(ScreenQuads()[0].max.x, c.safe.x + c.safe.width, 0.01f) << c.label;
  }
}

// The panel loads on the fixture's own screen and keeps anchors of 0 and 1, even after two frames
// with a smaller safe area.
TEST_F(SafeAreas, ALaterChangeOfTheSafeAreaIsNotFollowed) {
  LoadPanel();
  engine.GetInput().SetScreen(1080, 2400, {0, 80, 1080, 2220});
  Frames(2);
  EXPECT_EQ(Get<UiRect>("Canvas/Safe").AnchorMin(), Vec2(0, 0));
  EXPECT_EQ(Get<UiRect>("Canvas/Safe").AnchorMax(), Vec2(1, 1));
}

}  // namespace
