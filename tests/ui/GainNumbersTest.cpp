#include "ui/GainNumbers.h"

#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "ui/ScreenComponents.h"

using namespace engine;

namespace {

constexpr const char* kNumber = R"({"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [0, 0],
  "_size": [300, 90]}, {"type": "UiGroup"}, {"type": "Text", "_text": "+0"})";

const std::string kScene = std::string(R"({"objects": [
    {"name": "Anchor"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gains", "components": [
        {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1]},
        {"type": "GainNumbers", "_anchor": "Anchor", "_numbers": ["Canvas/Gains/A", "Canvas/Gains/B"],
         "_gainColour": "#FFFFFF", "_lossColour": "#E63946", "_rise": 120, "_life": 0.6,
         "_streak": 0.3}],
       "children": [{"name": "A", "components": [)") +
                           kNumber + R"(]}, {"name": "B", "components": [)" + kNumber +
                           R"(]}]}]}]})";

class GainNumbersTest : public test::UiTest {
 protected:
  GainNumbersTest() {
    RegisterScreenComponents();
    Load(kScene);
    Frames(1);
  }
  GainNumbers& Numbers() { return Get<GainNumbers>("Canvas/Gains"); }
  std::string TextOf(const char* name) {
    return Get<Text>(std::string("Canvas/Gains/") + name).GetText();
  }
  float AlphaOf(const char* name) {
    return Get<UiGroup>(std::string("Canvas/Gains/") + name).Alpha();
  }
  float HeightOf(const char* name) {
    return Get<UiRect>(std::string("Canvas/Gains/") + name).AnchoredPosition().y;
  }
};

// A quick run of swallowed pieces sums into the number already rising, and it rises as it grows.
TEST_F(GainNumbersTest, AStreakOfGainsSumsIntoOneRisingNumber) {
  EXPECT_EQ(AlphaOf("A"), 0.0f) << "hidden until something is gained";
  Numbers().Show(4);
  const float start = HeightOf("A");
  Frames(6);
  Numbers().Show(4);
  Frames(6);
  Numbers().Show(2.4f);
  EXPECT_EQ(TextOf("A"), "+10");
  EXPECT_EQ(AlphaOf("B"), 0.0f) << "one number for the streak";
  EXPECT_GT(HeightOf("A"), start);
  Frames(40);
  EXPECT_EQ(AlphaOf("A"), 0.0f) << "gone after its life";
}

// The bar the numbers rise from wobbles and slides with the machine, by animation: a number
// stands where that frame's animation put the bar, not where the frame before had.
TEST_F(GainNumbersTest, ANumberKeepsWithItsAnimatedBarInTheSameFrame) {
  data.Write("scenes/animations/slide.json", R"({"clips": {"Slide": {"curves": [
      {"property": "position", "keys": [[0, [-2, 0, 10]], [1, [2, 0, 10]]]}]}},
      "states": [{"name": "Slide", "clip": "Slide"}]})");
  Load(std::string(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Anchor", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/slide.json"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gains", "components": [
          {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1]},
          {"type": "GainNumbers", "_anchor": "Anchor", "_numbers": ["Canvas/Gains/A"],
           "_offset": [0, 0]}],
         "children": [{"name": "A", "components": [)") +
       kNumber + R"(]}]}]}]})");
  Frames(1);
  Numbers().Show(4);
  const Camera& camera = Get<Camera>("Camera");
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    const float barX = camera.WorldToScreenPoint(Object("Anchor").Position(), {1080, 1920}).x;
    EXPECT_NEAR(Get<UiRect>("Canvas/Gains/A").AnchoredPosition().x, barX, 0.01f)
        << "frame " << frame;
  }
}

// After a pause a gain starts a new number; a damage shows in red and falls; with both numbers
// in use the oldest is taken over.
TEST_F(GainNumbersTest, APauseStartsANewNumberAndALossFallsInRed) {
  Numbers().Show(5);
  Frames(24);
  Numbers().Show(3);
  EXPECT_EQ(TextOf("A"), "+5");
  EXPECT_EQ(TextOf("B"), "+3");
  Numbers().Show(-12);
  EXPECT_EQ(TextOf("A"), "-12") << "the oldest number is taken over";
  const Vec4 red = Get<Text>("Canvas/Gains/A").Colour();
  EXPECT_GT(red.x, 2 * red.y) << "in the hazard red";
  const float start = HeightOf("A");
  Frames(10);
  EXPECT_LT(HeightOf("A"), start);
  EXPECT_EQ(AlphaOf("A"), 1.0f);
  Numbers().Show(2);
  EXPECT_EQ(TextOf("A"), "-12") << "a gain does not sum into a loss";
  EXPECT_EQ(TextOf("B"), "+5");
}

// Mines come in pairs: two hits a moment apart fall as one summed number, not two over each
// other, and a later hit starts a number of its own.
TEST_F(GainNumbersTest, HitsInQuickSuccessionFallAsOneNumber) {
  Numbers().Show(-15);
  Frames(2);
  Numbers().Show(-15);
  EXPECT_EQ(TextOf("A"), "-30");
  EXPECT_EQ(AlphaOf("B"), 0.0f) << "one number for both hits";
  Frames(24);
  Numbers().Show(-15);
  EXPECT_EQ(TextOf("B"), "-15");
}

}  // namespace
