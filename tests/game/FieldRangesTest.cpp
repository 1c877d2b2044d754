// Numbers that play divides by or waits on are held to their ranges when a scene loads: a speed
// or a duration of 0, of 1e-40 or of 3.4e38 would leave a level running for ever, and the duel's
// damages are shares of its bar. The file, object, component and field are named.

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"
#include "support/Journal.h"

using namespace engine;

namespace {

struct Bad {
  const char* component;
  const char* field;
  const char* value;
  const char* expected;
};

class FieldRanges : public test::EngineTest {};

TEST_F(FieldRanges, ValuesOutsideTheirRangeAreRejectedAtLoad) {
  const Bad cases[] = {
      {"AbsorbRay", "_minBossPullSpeed", "0", "expected a number from 0.01 to 1000, got 0"},
      {"AbsorbRay", "_maxBossPullSpeed", "-1", "got -1"},
      {"AbsorbRay", "_minBossPullSpeed", "1e-40", "from 0.01 to 1000"},
      {"AbsorbRay", "_decreaseThreshold", "1.5", "expected a number from 0 to 1, got 1.5"},
      {"RoadMovement", "_speed", "0", "expected a number from 0.1 to 1000, got 0"},
      {"RoadMovement", "_speed", "-1", "got -1"},
      {"RoadMovement", "_startSpeedDuration", "3.4e38", "expected a number from 0.01 to 600"},
      {"RoadGenerator", "_levelDuration", "3.4e38", "expected a number from 0.01 to 600"},
      {"BossFightSegment", "_preparingToFightDuration", "0", "from 0.01 to 600, got 0"},
      {"BossFightSegment", "_tapDamages", "[0.1, -0.2]", "expected a number from 0 to 1, got -0.2"},
      {"BossFightSegment", "_tickDamages", "[2]", "expected a number from 0 to 1, got 2"},
      {"BossAbsorbManager", "_absorbSpeed", "0", "got 0"},
      {"VehicleSpawner", "_minDelay", "0", "from 0.01 to 600, got 0"},
      {"ItemSpawner", "_maxSpawnDelay", "1e30", "from 0.01 to 600"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(std::string(bad.component) + "." + bad.field + " = " + bad.value);
    LogCapture log;
    const std::string scene = std::string(R"({"objects": [{"name": "Holder", "components": [)") +
                              R"({"type": ")" + bad.component + R"(", ")" + bad.field + R"(": )" +
                              bad.value + "}]}]}";
    EXPECT_FALSE(engine.LoadSceneFromText(scene, "scenes/hostile.json"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string where = std::string("scenes/hostile.json: object \"Holder\": component \"") +
                              bad.component + "\": field \"" + bad.field + "\": ";
    EXPECT_TRUE(log.Contains(LogLevel::Error, where)) << log.Entries()[0].message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.expected)) << log.Entries()[0].message;
  }
}

}  // namespace
