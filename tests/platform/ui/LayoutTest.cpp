/*
 * Checks how interface elements are placed, first as plain arithmetic and then through a running
 * canvas. The first three tests call the layout functions directly with hand-worked boxes: anchors
 * and size inside a parent, the canvas scale for a screen size, and an element's own scale and
 * movement. The canvas tests load a JSON scene, set the screen size, run a frame and read the
 * results back as overlay quads or screen boxes. Boxes are compared by their lower left and upper
 * right corners, with y growing upwards.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/ui/UiFixture.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Compares each side on its own, so a box with swapped corners fails even when its size is right.
// The tolerance of 0.001 absorbs float rounding, and the label tells which row of a table failed.
void ExpectBox(const UiBox& box, Vec2 min, Vec2 max, const std::string& label) {
  EXPECT_NEAR(box.min.x, min.x, 1e-3f) << label;
  EXPECT_NEAR(box.min.y, min.y, 1e-3f) << label;
  EXPECT_NEAR(box.max.x, max.x, 1e-3f) << label;
  EXPECT_NEAR(box.max.y, max.y, 1e-3f) << label;
}

TEST(UiLayout, AnchorsSizeAndPivotPlaceTheBoxInItsParent) {
  // The offset origin catches a layout that forgets to add the parent's minimum. In the last row,
  // anchors 0.25 to 0.75 span x 350 to 850, and the position moves that by 30 to 380 to 880.
  const UiBox parent{{100, 200}, {1100, 2200}};  // 1000 x 2000, away from the origin
  struct Case {
    const char* label;
    RectLayout layout;
    Vec2 min;
    Vec2 max;
  };
  // A size is added to the span between the anchors, so a negative one leaves margins. For the bar
  // across the top, 1000 - 80 gives a width of 920; centred on x 600 it runs from 140 to 1060. Its
  // pivot is its top edge, which lies 40 below the parent's top, at 2160.
  const Case cases[] = {
      {"centred, fixed size",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}},
       {500, 1150},
       {700, 1250}},
      {"stretched over the parent",
       {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}},
       {100, 200},
       {1100, 2200}},
      {"top right corner, pivot on it, moved in",
       {{1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1, 1}},
       {980, 2120},
       {1080, 2170}},
      {"bottom left, pivot at its own bottom left",
       {{0, 0}, {0, 0}, {10, 20}, {50, 40}, {0, 0}},
       {110, 220},
       {160, 260}},
      {"a bar across the top with margins",
       {{0, 1}, {1, 1}, {0, -40}, {-80, 120}, {0.5f, 1}},
       {140, 2040},
       {1060, 2160}},
      {"stretched sideways, pivot off centre moves it",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {30, 0}, {0, 60}, {0, 0.5f}},
       {380, 1170},
       {880, 1230}},
  };
  for (const Case& c : cases) ExpectBox(LayoutBox(parent, c.layout), c.min, c.max, c.label);
}

TEST(UiLayout, CanvasScaleMatchesWidthOrHeightOnALogScale) {
  const Vec2 reference(1080, 1920);
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // A match of 0 takes the ratio of the shorter sides, 1 that of the longer sides, and values
  // between blend the logarithms. At 1080 x 2400 the ratios are 1 and 1.25, so 0.5 gives their
  // geometric mean, the root of 1.25. At 2160 x 960 they are 960/1080 and 2160/1920, whose product
  // is 1. A screen with a zero side yields 1, not a scale of zero.
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{540, 960}, 0.5f, 0.5f},
      {{1080, 2400}, 0.0f, 1.0f},
      {{1080, 2400}, 1.0f, 1.25f},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
      {{2160, 960}, 0.5f, 1.0f},
      {{720, 1280}, 1.0f, 2.0f / 3.0f},
      {{0, 1920}, 0.0f, 1.0f},
      // Landscape: the shorter side is matched against the reference's shorter side.
      {{1920, 1080}, 0.0f, 1.0f},
      {{844, 390}, 0.0f, 390.0f / 1080.0f},
      {{2400, 1080}, 1.0f, 1.25f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CanvasScale(c.screen, reference, c.match), c.scale, 1e-5f)
        << c.screen.x << " x " << c.screen.y << " match " << c.match;
  }
}

TEST(UiLayout, AnElementScalesAboutItsPivotAndMovesByItsLocalPosition) {
  const UiBox box{{0, 0}, {100, 50}};
  // A point moves to pivot + scale x (point - pivot): the left edge goes to 50 - 0.5 x 50 = 25 and
  // the bottom to 25 - 0.5 x 25 = 12.5.
  ExpectBox(ElementTransform({50, 25}, {0, 0}, {0.5f, 0.5f}).Apply(box), {25, 12.5f}, {75, 37.5f},
            "about the centre");
  ExpectBox(ElementTransform({0, 0}, {0, 0}, {0.5f, 0.5f}).Apply(box), {0, 0}, {50, 25},
            "about the corner");
  ExpectBox(ElementTransform({50, 25}, {10, -12}, {1, 1}).Apply(box), {10, -12}, {110, 38},
            "moved");
  // A scale of -1 sends x 0 to 100 and x 100 to 0. The result must be sorted again, or the minimum
  // would end up right of the maximum.
  ExpectBox(ElementTransform({50, 25}, {0, 0}, {-1, 1}).Apply(box), {0, 0}, {100, 50},
            "mirrored, still in order");
}

class CanvasLayout : public test::UiTest {};

// The reference is 1080 wide: on a 2160 x 3840 phone every unit is two pixels. A panel is laid
// out in units at the top of the screen; the badge in its corner is halved about its pivot by
// its local scale, and the fill that stretches over the badge shrinks with it.
TEST_F(CanvasLayout, ElementsTurnIntoPixelsThroughTheCanvasScaleAndTheirParents) {
  engine.GetInput().SetScreen(2160, 3840, {0, 0, 2160, 3840});
  // The canvas is 1080 x 1920 units here. The panel is 1080 - 80 = 1000 wide and its top lies at
  // 1920 - 100 = 1820, which gives the unit box checked below.
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
         {"type": "UiRect", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
          "_anchoredPosition": [0, -100], "_size": [-80, 400]},
         {"type": "Image"}],
       "children": [{"name": "Badge", "scale": [0.5, 0.5, 1], "components": [
         {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
          "_size": [200, 100]},
         {"type": "Image"}],
         "children": [{"name": "Fill", "components": [
           {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [0, 0]},
           {"type": "Image"}]}]}]}]}]})");
  Frames(1);
  // Parents are drawn before their children, so the quads come as panel, badge, fill. The
  // assertion must stop the test on a wrong count, because the checks below index the list.
  ASSERT_EQ(ScreenQuads().size(), 3u);
  // Panel: units (40, 1420)-(1040, 1820), in pixels twice that.
  ExpectBox({ScreenQuads()[0].min, ScreenQuads()[0].max}, {80, 2840}, {2080, 3640}, "panel");
  // Badge: units (40, 1420)-(240, 1520), halved about its bottom left corner.
  ExpectBox({ScreenQuads()[1].min, ScreenQuads()[1].max}, {80, 2840}, {280, 2940}, "badge");
  // The fill has no scale of its own. It matches the badge only if the parent's halving is passed
  // down to the stretched child.
  ExpectBox({ScreenQuads()[2].min, ScreenQuads()[2].max}, {80, 2840}, {280, 2940}, "fill");
  EXPECT_NEAR(Get<UiRect>("Canvas/Panel").Box().Size().x, 1000, 1e-3f)
      << "the box can be read in units without a frame";
}

// A menu laid out for a portrait phone: a title near the top, a wide button near the bottom. In
// a landscape window it keeps the size it has on a portrait screen of the same shorter side, and
// both stay whole inside the screen.
TEST_F(CanvasLayout, ALandscapeWindowKeepsThePortraitSizeAndEverythingOnTheScreen) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [
         {"type": "UiRect", "_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1], "_pivot": [0.5, 1],
          "_anchoredPosition": [0, -120], "_size": [700, 160]}]},
      {"name": "Button", "components": [
         {"type": "UiRect", "_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0], "_pivot": [0.5, 0],
          "_anchoredPosition": [0, 200], "_size": [900, 200]}]}]}]})");
  const auto& ui = *engine.GetSystem<UiSystem>();
  // The first two screens are the same phone turned on its side, so both give a scale of 390/1080.
  // The portrait one also shows that the canvas follows the shorter side by default, since its
  // height ratio of 844/1920 would be larger.
  const struct { Vec2 screen; } cases[] = {{{390, 844}}, {{844, 390}}, {{1920, 1080}}};
  for (const auto& c : cases) {
    engine.GetInput().SetScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y),
                                {0, 0, c.screen.x, c.screen.y});
    // The boxes are read after a frame has run with the new screen size, so each row measures its
    // own layout and not that of the row before.
    Frames(1);
    const float shorter = std::min(c.screen.x, c.screen.y);
    for (const char* name : {"Title", "Button"}) {
      const std::optional<UiBox> box = ui.ScreenBoxOf(Object(std::string("Canvas/") + name));
      ASSERT_TRUE(box.has_value()) << name;
      const std::string label = std::string(name) + " on " + std::to_string(int(c.screen.x)) +
                                " x " + std::to_string(int(c.screen.y));
      EXPECT_GE(box->min.x, 0) << label;
      EXPECT_GE(box->min.y, 0) << label;
      EXPECT_LE(box->max.x, c.screen.x) << label;
      EXPECT_LE(box->max.y, c.screen.y) << label;
      const float width = std::string(name) == "Title" ? 700 : 900;
      // For example, the title is 700 x 390 / 1080, about 252.8 pixels wide, on both phone
      // screens, and 700 on the 1920 x 1080 window.
      EXPECT_NEAR(box->Size().x, width * shorter / 1080, 1e-2f) << label;
    }
    const std::optional<UiBox> title = ui.ScreenBoxOf(Object("Canvas/Title"));
    const std::optional<UiBox> button = ui.ScreenBoxOf(Object("Canvas/Button"));
    // Both boxes were asserted to exist in the loop above, so reading them without another test is
    // fine. In landscape the canvas is only 1080 units high: the title's bottom is at 800 and the
    // button's top at 400.
    EXPECT_GT(title->min.y, button->max.y) << "the title stays clear of the button";
  }
  EXPECT_FALSE(ui.ScreenBoxOf(Object("Canvas")).has_value()) << "a canvas is not an element";
}

}  // namespace
