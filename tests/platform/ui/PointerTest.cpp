/*
 * Loads small UI scenes, taps, presses and releases at screen points, and compares the journal
 * that the scenes' PointerLog components fill with the exact hooks expected. Because the whole
 * journal is compared, a hook that reaches the wrong element fails a test just as a missing one
 * does. The last test sends no pointer input and instead asks UiSystem which buttons it offers to
 * the keyboard.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Image.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

// A full-screen back image and a 400 x 400 front image in the middle over it; both record the
// pointer hooks they receive.
constexpr const char* kTwoImages = R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "components": [
         {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [0, 0]},
         {"type": "Image"}, {"type": "PointerLog", "_label": "back"}]},
      {"name": "Front", "components": [
         {"type": "UiRect", "_size": [400, 400]},
         {"type": "Image"}, {"type": "PointerLog", "_label": "front"}]}]}]})";

// The front image spans 540 - 200 = 340 to 740 across and 760 to 1160 up, so the centre lies over
// both images and the corner over the back one alone.
const Vec2 kCentre(540, 960);
const Vec2 kCorner(50, 50);

class Pointer : public test::UiTest {
 protected:
  // Each test gets a fresh fixture and scene, so flags switched in one test do not reach the next.
  Pointer() { Load(kTwoImages); }
};

TEST_F(Pointer, ATapGoesToTheTopmostImageThatCatchesThePointer) {
  struct Case {
    const char* label;
    bool frontCatches;
    bool frontActive;
    Vec2 at;
    const char* receiver;
  };
  const Case cases[] = {
      {"over both: the later sibling is on top", true, true, kCentre, "front"},
      {"front's flag off: the tap passes through", false, true, kCentre, "back"},
      {"front inactive", true, false, kCentre, "back"},
      {"beside the front", true, true, kCorner, "back"},
  };
  for (const Case& c : cases) {
    // The cases share one scene, so each sets both the flag and the active state; otherwise the
    // flag switched off by the second case would still hold in the third.
    Get<Image>("Canvas/Front").SetPointerTarget(c.frontCatches);
    Object("Canvas/Front").SetActive(c.frontActive);
    journal.clear();
    Tap(c.at);
    const std::string who = c.receiver;
    EXPECT_EQ(journal, (test::Journal{who + ":down", who + ":up", who + ":click"})) << c.label;
  }
}

TEST_F(Pointer, NothingIsHitWhereNoImageCatches) {
  Get<Image>("Canvas/Back").SetPointerTarget(false);
  Tap(kCorner);
  EXPECT_TRUE(journal.empty());
  // The front image still catches the pointer, so the miss in the corner comes from the place and
  // not from a dead scene.
  EXPECT_EQ(UiSystem::Of(engine).ElementAt(kCentre), &Object("Canvas/Front"));
}

TEST_F(Pointer, TheReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
  Press(kCentre);
  Frames(3);  // held: no more downs
  Release(kCorner);
  // One down despite the held frames, and no click because the release was not over the front
  // image. The back image, which lies under the release, hears nothing.
  EXPECT_EQ(journal, (test::Journal{"front:down", "front:up"}));

  journal.clear();
  Press(kCorner);
  Get<Image>("Canvas/Front").SetPointerTarget(false);
  Release(kCorner);
  // Changing another image's flag during the press does not disturb it: the pressed image still
  // gets its up and its click.
  EXPECT_EQ(journal, (test::Journal{"back:down", "back:up", "back:click"}));
}

TEST_F(Pointer, APressedElementSwitchedOffHearsNoRelease) {
  Press(kCentre);
  Object("Canvas/Front").SetActive(false);
  Release(kCentre);
  // The release does not fall through to the back image either, although that is now the topmost
  // one there.
  EXPECT_EQ(journal, (test::Journal{"front:down"}));
}

// The covering canvas comes first in the file, so only its sort order puts it on top.
TEST_F(Pointer, AHigherSortOrderCanvasDrawsOverAndTakesThePointerFirst) {
  Load(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "_sortOrder": 1}], "children": [
        {"name": "Cover", "components": [
          {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [0, 0]},
          {"type": "Image", "_colour": "#000000"}, {"type": "PointerLog", "_label": "cover"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Front", "components": [{"type": "UiRect"}, {"type": "Image"},
          {"type": "PointerLog", "_label": "front"}]}]}]})");
  Tap(kCentre);
  EXPECT_EQ(journal, (test::Journal{"cover:down", "cover:up", "cover:click"}));
  // One quad for each image, in drawing order, so the black cover must be the last.
  ASSERT_EQ(ScreenQuads().size(), 2u);
  EXPECT_EQ(ScreenQuads().back().colour, Vec4(0, 0, 0, 1));
}

// Buttons slid to the screen's edges: one whose centre has left the screen cannot be tapped, so
// the keyboard and a screen reader are not offered it, nor does Space press it; one that is only
// partly off still is.
TEST_F(Pointer, AFocusTargetIsAButtonWhoseCentreIsOnTheScreen) {
  // From the middle at (540, 960), Gone left has its centre at x 540 - 700 = -160 and Gone down at
  // y 960 - 1100 = -140. Half off has its centre at x 40 and spans -60 to 140.
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gone left", "components": [{"type": "UiRect", "_size": [200, 200],
        "_anchoredPosition": [-700, 0]}, {"type": "Image"},
        {"type": "KeyFocus", "_label": "gone left", "_order": 0}]},
      {"name": "Gone down", "components": [{"type": "UiRect", "_size": [200, 200],
        "_anchoredPosition": [0, -1100]}, {"type": "Image"},
        {"type": "KeyFocus", "_label": "gone down", "_order": 0}]},
      {"name": "Half off", "components": [{"type": "UiRect", "_size": [200, 200],
        "_anchoredPosition": [-500, 0]}, {"type": "Image"},
        {"type": "KeyFocus", "_label": "half off", "_order": 2, "_keyTap": false}]},
      {"name": "Shown", "components": [{"type": "UiRect", "_size": [200, 200]}, {"type": "Image"},
        {"type": "KeyFocus", "_label": "shown", "_order": 1}]}]}]})");
  Frames(1);
  const UiSystem& ui = UiSystem::Of(engine);
  std::vector<FocusTarget> targets;
  ui.FocusTargets(targets);
  std::vector<std::string> labels;
  for (const FocusTarget& target : targets) labels.push_back(target.focus->Label());
  // The labels follow _order, not the file, where Half off comes before Shown. The two that are
  // gone have order 0 and would lead the list if they were offered.
  EXPECT_EQ(labels, (std::vector<std::string>{"shown", "half off"}));
  const std::optional<FocusTarget> keyTap = ui.KeyTapTarget();
  ASSERT_TRUE(keyTap.has_value());
  EXPECT_EQ(keyTap->focus->Label(), "shown");
}

}  // namespace
