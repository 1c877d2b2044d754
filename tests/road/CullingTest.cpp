/*
 * Checks when culling switches an object off and on around the player object, and that it turns a
 * used detector's collider on again. The first three tests place one occludee with `Load`, run a
 * frame so that its distance is judged, then read its state, its recorder or the journal. The last
 * test walks the template files in the game data instead and calls the occludee directly, so no
 * distance plays a part there.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "absorb/AbsorbDetector.h"
#include "platform/physics/Collider.h"
#include "road/Occludee.h"
#include "road/OccludeeManager.h"
#include "support/Journal.h"

using namespace engine;
using test::Journal;
using test::Recorder;

namespace {

class Culling : public test::EngineTest {
 protected:
  // The machine at the origin and one occludee that switches a recorder on its own object.
  Occludee& Load(Vec3 position, const std::string& extraLists = "") {
    // `std::to_string` writes six decimals, enough to keep 34.99 and 35 apart in the scene text.
    const std::string at = "[" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                           ", " + std::to_string(position.z) + "]";
    // `extraLists` lands inside the occludee's JSON object right after `_behaviours`, so it must
    // be empty or begin with a comma. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "Culling", "components": [{"type": "OccludeeManager", "_player": "Machine"}]},
      {"name": "Machine"},
      {"name": "Thing", "position": )" + at + R"(, "components": [
        {"type": "Recorder", "_label": "thing"},
        {"type": "Occludee", "_behaviours": ["Thing:Recorder"])" +
                                             extraLists + "}]}]}",
                                         "culling"));
    auto& recorder = *engine.ActiveScene().Find("Thing")->GetComponent<Recorder>();
    // Attached after the load, so the journals the tests expect begin with the first frame.
    recorder._journal = &journal;
    return *engine.ActiveScene().Find("Thing")->GetComponent<Occludee>();
  }
};

TEST_F(Culling, RangeBoundsAheadAndBehind) {
  struct Case {
    Vec3 position;
    bool inRange;
  };
  // Both limits are exclusive: 35 ahead and 10 behind. Ahead, the whole distance counts and not z
  // alone: (30, 20, 1) is about 36.1 away and out, while (34.9, 0, 0.01) is in. At z = 0 exactly,
  // an object 5 to the side is out.
  const Case cases[] = {
      {{0, 0, 20}, true},  {{0, 0, -20}, false},      {{0, 0, 34.99f}, true},
      {{0, 0, 35}, false}, {{0, 0, -9.99f}, true},    {{0, 0, -10}, false},
      {{5, 0, 0}, false},  {{34.9f, 0, 0.01f}, true}, {{30, 20, 1}, false},
  };
  for (const Case& c : cases) {
    Occludee& occludee = Load(c.position);
    engine.RunFrame(0.01f);
    EXPECT_EQ(occludee.IsRendered(), c.inRange)
        << c.position.x << ", " << c.position.y << ", " << c.position.z;
    EXPECT_EQ(occludee.Object().GetComponent<Recorder>()->Enabled(), c.inRange);
  }
}

TEST_F(Culling, SwitchesOnlyOnChangesAndRunsTheHooks) {
  Occludee& occludee = Load({0, 0, 50});
  engine.RunFrame(0.01f);
  EXPECT_EQ(journal, (Journal{"thing:first", "thing:disable"}));
  engine.RunFrame(0.01f);
  EXPECT_EQ(journal.size(), 2u) << "nothing is switched again while out of range";
  occludee.Object().SetPosition({0, 0, 30});
  engine.RunFrame(0.01f);
  EXPECT_EQ(journal, (Journal{"thing:first", "thing:disable", "thing:enable", "thing:frame"}));
  EXPECT_EQ(OccludeeManager::Instance->Occludees().size(), 1u)
      << "registered on enable and on first frame, listed once";
}

TEST_F(Culling, AnOccludeeThatSwitchesItsOwnObjectLeavesTheManager) {
  // 50 behind is out of range, so the first frame switches off the object that carries the
  // occludee itself.
  Occludee& occludee = Load({0, 0, -50}, R"(, "_sceneObjects": ["Thing"])");
  engine.RunFrame(0.01f);
  EXPECT_FALSE(occludee.Object().ActiveSelf());
  EXPECT_TRUE(OccludeeManager::Instance->Occludees().empty());
  // 5 ahead would be in range, but the manager's list no longer holds the occludee.
  occludee.Object().SetPosition({0, 0, 5});
  engine.RunFrame(0.01f);
  EXPECT_FALSE(occludee.Object().ActiveSelf()) << "it stays off until something else turns it on";
}

// A detector switches its collider off when it is touched; only the culling switches it on again
// when the object is used anew, so every template's culling must list the detector's collider,
// or each vehicle and item could break apart only once.
TEST_F(Culling, EveryTemplatesCullingSwitchesItsDetectorsColliderBackOn) {
  // Counted over all templates, so that the test cannot pass by finding no detector at all.
  int detectors = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(GAME_DATA_DIR) / "scenes/templates")) {
    std::ifstream file(entry.path());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    if (text.find("\"AbsorbDetector\"") == std::string::npos) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "States", "components": [{"type": "GameStatesManager"}]},
      {"template": "scenes/templates/)" + name +
                                             R"(", "name": "Thing"}]})",
                                         name));
    engine.RunFrame(0.01f);
    std::vector<AbsorbDetector*> found;
    engine.ActiveScene().Find("Thing")->GetComponentsInChildren(found);
    for (AbsorbDetector* detector : found) {
      ++detectors;
      auto* collider = detector->GetComponent<Collider>();
      auto* occludee = detector->Object().GetComponentInParent<Occludee>();
      ASSERT_NE(collider, nullptr);
      ASSERT_NE(occludee, nullptr) << "no culling";
      detector->Detect();
      // Without this the last check would prove nothing, as the collider might never have been
      // off. A failed ASSERT ends the whole test, so later templates are then not looked at.
      ASSERT_FALSE(collider->Enabled());
      // Off and on again stands for one trip out of range and back.
      occludee->SetComponentsActivity(false);
      occludee->SetComponentsActivity(true);
      EXPECT_TRUE(collider->Enabled()) << detector->Object().Path() << ": detected once only";
    }
  }
  EXPECT_GT(detectors, 0);
}

}  // namespace
