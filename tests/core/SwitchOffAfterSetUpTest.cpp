// Objects made with the level and switched off after their set-up: everything under them is
// created and given its first frame as the level loads, and switching them on in play sets up
// nothing again.

#include "core/SwitchOffAfterSetUp.h"

#include "platform/scene/ComponentRegistry.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Counts its set-up hooks.
struct SetUpCount : Component {
  static inline int created = 0;
  static inline int firstFrames = 0;
  void OnCreate() override { ++created; }
  void OnFirstFrame() override { ++firstFrames; }
};

class SwitchOff : public test::EngineTest {
 protected:
  SwitchOff() {
    ComponentRegistry::Global().Register<SetUpCount>("SetUpCount");
    SetUpCount::created = 0;
    SetUpCount::firstFrames = 0;
  }
};

TEST_F(SwitchOff, TargetsAreSetUpWithTheLevelAndSwitchedOnLaterWithoutSettingUpAgain) {
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
    {"name": "Spare", "components": [{"type": "SetUpCount"}]},
    {"name": "Arena", "components": [{"type": "SetUpCount"}], "children": [
      {"name": "Boss", "components": [{"type": "SetUpCount"}]},
      {"name": "Set Up", "components": [{"type": "SwitchOffAfterSetUp", "_targets": ["Arena", "Spare"]}]}]}]})",
                                       "switch off"));
  EXPECT_EQ(SetUpCount::created, 3) << "created as the level loads";
  Frames(1);
  EXPECT_EQ(SetUpCount::firstFrames, 3) << "and given their first frame before they go";
  EXPECT_FALSE(engine.ActiveScene().Find("Arena")->ActiveSelf());
  EXPECT_FALSE(engine.ActiveScene().Find("Spare")->ActiveSelf());

  engine.ActiveScene().Find("Arena")->SetActive(true);
  Frames(2);
  EXPECT_EQ(SetUpCount::created, 3);
  EXPECT_EQ(SetUpCount::firstFrames, 3);
  EXPECT_TRUE(engine.ActiveScene().Find("Arena/Set Up")->ActiveInHierarchy())
      << "it switches off once only";
}

}  // namespace
