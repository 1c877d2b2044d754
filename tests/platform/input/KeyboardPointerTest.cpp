// Keyboard play as the game sees it, frame by frame through the pointer queue: a held steering
// key is a steady drag from low on the screen's middle, taken up again at its full deflection;
// Space or Enter is one tap at the target; the mouse held keeps the keys out.

#include <gtest/gtest.h>

#include "platform/input/KeyboardPointer.h"

using namespace engine;

namespace {

constexpr Vec2 kScreen{1000, 2000};
constexpr float kFrame = 0.1f;

struct Keyboard {
  PointerState Frame(std::optional<Vec2> tapAt = std::nullopt, bool mouseHeld = false) {
    keys.Update(kFrame, kScreen, mouseHeld, tapAt, queue);
    return queue.NextFrame();
  }
  KeyboardPointer keys;
  PointerQueue queue;
};

TEST(KeyboardPointer, AHeldKeyDragsSteadilyAndTakesTheDragUpAgainAtFullDeflection) {
  Keyboard keyboard;
  keyboard.keys.Press(SteerKey::Right);
  PointerState frame = keyboard.Frame();
  EXPECT_TRUE(frame.down);
  EXPECT_EQ(frame.position, Vec2(500, 600));
  frame = keyboard.Frame();
  EXPECT_TRUE(frame.held);
  EXPECT_FLOAT_EQ(frame.position.x, 500 + KeyboardPointer::kDragSpeed * kScreen.x * kFrame);
  // On to the full deflection, where the finger is lifted and put down again in the middle.
  bool regripped = false;
  for (int i = 0; i < 20 && !regripped; ++i) regripped = keyboard.Frame().released;
  ASSERT_TRUE(regripped);
  frame = keyboard.Frame();
  EXPECT_TRUE(frame.down);
  EXPECT_EQ(frame.position.x, 500);

  // Both keys cancel out, and the finger lifts; so does the key coming up.
  keyboard.keys.Press(SteerKey::Left);
  EXPECT_TRUE(keyboard.Frame().released);
  keyboard.keys.Release(SteerKey::Right);
  frame = keyboard.Frame();
  EXPECT_TRUE(frame.down);
  EXPECT_LT(keyboard.Frame().position.x, 500) << "now to the left";
  keyboard.keys.Release(SteerKey::Left);
  EXPECT_TRUE(keyboard.Frame().released);
  EXPECT_FALSE(keyboard.Frame().held);
}

TEST(KeyboardPointer, ATapLandsOnItsTargetAndTheMouseHeldKeepsTheKeysOut) {
  Keyboard keyboard;
  keyboard.keys.Tap();
  PointerState frame = keyboard.Frame(Vec2(300, 400));
  EXPECT_TRUE(frame.down);
  EXPECT_EQ(frame.position, Vec2(300, 400));
  EXPECT_TRUE(keyboard.Frame().released);

  keyboard.keys.Tap();  // with nothing to tap, nothing happens
  EXPECT_FALSE(keyboard.Frame().down);

  keyboard.keys.Press(SteerKey::Left);
  keyboard.keys.Tap();
  EXPECT_FALSE(keyboard.Frame(Vec2(300, 400), true).down);
  EXPECT_FALSE(keyboard.keys.Holding());
  EXPECT_TRUE(keyboard.Frame(Vec2(300, 400)).down) << "the key still held drags once it lifts";
  EXPECT_TRUE(keyboard.keys.Holding());

  keyboard.keys.ReleaseAll();  // the window lost its focus
  EXPECT_TRUE(keyboard.Frame().released);
  EXPECT_FALSE(keyboard.keys.Holding());
}

}  // namespace
