// The project's layer file: how it is read and what its faults give.

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"

using namespace engine;

namespace {

// Feeds layer files as text to PhysicsLayers::Parse and checks what comes back together with what
// was logged. A faulty text still yields a usable set of layers, so each case pairs the expected
// count with its one error. The later tests ask the parsed layers which pairs meet, and load the
// project's own file through PhysicsLayers::Load.
struct FileCase {
  const char* text;
  const char* error;  // a fragment of the one error logged; nullptr: none
  // A fault in "ignore" or an unknown key keeps the listed layers (2 here); a fault in the
  // "layers" list itself leaves just 1.
  int layers;
};

TEST(PhysicsLayerFile, IsReadAndItsFaultsAreReportedWithTheFileName) {
  const FileCase cases[] = {
      {R"({"layers": ["Default", "Road", "Pieces"], "ignore": [["Road", "Pieces"]]})", nullptr, 3},
      {R"({"layers": ["Default"]})", nullptr, 1},
      {R"({"layers": ["Default", "Road"], "ignore": [["Road", "Raod"]]})",
       "layers.json: \"ignore\" entry 1: layer \"Raod\" is not in", 2},
      {R"({"layers": ["Default", "Road"], "ignore": [["Road"]]})", "expected a pair", 2},
      {R"({"layers": ["Default", "Road"], "ingore": []})", "unknown key \"ingore\"", 2},
      {R"({"layers": ["Default", "Road", "Road"]})", "layer \"Road\" is listed twice", 1},
      {R"({"layers": ["Road"]})", "must include \"Default\"", 1},
      {R"({"layers": "Default"})", "must be a list of layer names", 1},
      {R"({"layers": [)", "layers.json: malformed JSON", 1},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each case, so the count below holds this case's errors alone.
    LogCapture log;
    const PhysicsLayers layers = PhysicsLayers::Parse(c.text, "layers.json");
    EXPECT_EQ(layers.Count(), c.layers);
    EXPECT_EQ(log.Count(LogLevel::Error), c.error != nullptr ? 1 : 0);
    if (c.error != nullptr) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
  }

  std::string many = R"({"layers": ["Default")";
  // Counting from 1 up to and including kMaxLayers adds that many names to "Default", one more
  // than may be listed.
  for (int i = 1; i <= PhysicsLayers::kMaxLayers; ++i) many += ", \"L" + std::to_string(i) + "\"";
  LogCapture log;
  EXPECT_EQ(PhysicsLayers::Parse(many + "]}", "layers.json").Count(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "at most 32"));
}

TEST(PhysicsLayerFile, IgnoredPairsMeetNeitherWayAndTheRestMeet) {
  const PhysicsLayers layers = PhysicsLayers::Parse(
      R"({"layers": ["Default", "Road", "Pieces"], "ignore": [["Road", "Pieces"], ["Pieces", "Pieces"]]})",
      "layers.json");
  EXPECT_FALSE(layers.Meet(layers.Find("Road"), layers.Find("Pieces")));
  EXPECT_FALSE(layers.Meet(layers.Find("Pieces"), layers.Find("Road")));
  EXPECT_FALSE(layers.Meet(layers.Find("Pieces"), layers.Find("Pieces")));
  // Ignoring a layer against another says nothing about itself: Pieces needs its own pair to stop
  // meeting Pieces, and Road has none.
  EXPECT_TRUE(layers.Meet(layers.Find("Road"), layers.Find("Road")));
  EXPECT_TRUE(layers.Meet(layers.Find("Default"), layers.Find("Pieces")));
  EXPECT_EQ(layers.Find("Boss"), -1);
}

TEST(PhysicsLayerFile, TheProjectsFileIsSound) {
  LogCapture log;
  const PhysicsLayers layers = PhysicsLayers::Load(GAME_DATA_DIR);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const char* name : {"Road", "Vehicles", "Pieces", "Player", "Ray", "Triggers", "Boss"}) {
    // Index 0 is a valid layer; an unknown name gives -1.
    EXPECT_GE(layers.Find(name), 0) << name;
  }
}

}  // namespace
