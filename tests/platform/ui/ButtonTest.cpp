/*
 * Taps a button in a loaded scene and checks what its bound operations do to a counter, how its
 * scale follows the press, and which faults in the action list are logged. The fixture registers
 * the component and its operations by name before a test loads a scene, because the scene's JSON
 * refers to both by those names. Input then goes through Tap, or Press and Release for the two
 * halves of a click.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Operations.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

// A game component with operations for buttons to bind.
class Counter : public Component {
 public:
  void Add() { ++count; }
  void Double() { count *= 2; }
  // Starts at 1 so that the order of the operations shows: Add then Double gives (1 + 1) * 2 = 4,
  // the reverse 1 * 2 + 1 = 3.
  int count = 1;
};

class Buttons : public test::UiTest {
 protected:
  Buttons() {
    ComponentRegistry::Global().Register<Counter>("Counter");
    RegisterOperation<Counter>("Add", &Counter::Add);
    RegisterOperation<Counter>("Double", &Counter::Double);
  }

  // The text is pasted after a comma inside the Button's JSON object, so it must hold at least one
  // member and no trailing comma.
  void LoadButton(const std::string& actions) {
    Load(R"({"objects": [{"name": "Score", "components": [{"type": "Counter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Next", "scale": [2, 2, 1], "components": [
            {"type": "UiRect", "_size": [300, 150]}, {"type": "Image"},
            {"type": "Button", )" +
         actions + "}]}]}]}");
  }
};

const Vec2 kOnButton(540, 960);
const Vec2 kOffButton(100, 100);

TEST_F(Buttons, AClickRunsTheBoundOperationsInTheirOrder) {
  LoadButton(R"("_actionTargets": ["Score:Counter", "Score:Counter"],
                "_actionOperations": ["Add", "Double"])");
  Tap(kOnButton);
  EXPECT_EQ(Get<Counter>("Score").count, 4);
  Press(kOnButton);
  Release(kOffButton);
  EXPECT_EQ(Get<Counter>("Score").count, 4) << "released elsewhere: no click";
}

TEST_F(Buttons, APressShrinksTheButtonUntilReleasedOrSwitchedOff) {
  LoadButton(R"("_pressedScale": 0.9)");
  SceneObject& button = Object("Canvas/Next");
  // Repeated to catch drift: a button that took its shrunken scale as the new start would end
  // smaller after each press. Pressed, it is 2 * 0.9 = 1.8.
  for (int press = 0; press < 3; ++press) {
    Press(kOnButton);
    EXPECT_NEAR(button.LocalScale().x, 1.8f, 1e-6f);
    Release(kOffButton);
    EXPECT_EQ(button.LocalScale(), Vec3(2, 2, 1)) << "presses leave it where it started";
  }
  // No release follows, so switching off has to restore the scale by itself.
  Press(kOnButton);
  Get<Button>("Canvas/Next").SetEnabled(false);
  EXPECT_EQ(button.LocalScale(), Vec3(2, 2, 1));
}

// Faults are found when the scene loads, each naming the button and the entry; the sound
// entries still run.
TEST_F(Buttons, UnknownOperationsAndIncompleteEntriesAreReportedWhenTheSceneLoads) {
  // Capturing starts before the load, since that is when the faults are logged.
  LogCapture log;
  LoadButton(R"("_actionTargets": ["Score:Counter", "Score:Counter", null],
                "_actionOperations": ["Add", "Triple"])");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Button on \"Canvas/Next\": action list: 3 targets"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "action 1: Counter has no operation \"Triple\" (it has: Add, Double)"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "action 2: no target component"));
  Tap(kOnButton);
  // Add ran once, 1 + 1 = 2; the two faulty entries were passed over.
  EXPECT_EQ(Get<Counter>("Score").count, 2);
}

TEST_F(Buttons, AnEmptyListDoesNothing) {
  LogCapture log;
  LoadButton(R"("_pressedScale": 0.9)");
  Tap(kOnButton);
  EXPECT_EQ(Get<Counter>("Score").count, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
