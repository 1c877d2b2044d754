#include "platform/log/Log.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;
using test::Recorder;

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() {
    test::RegisterTestComponents();
    data.Write("scenes/templates/car.json", R"({
      "name": "Car", "tag": "Vehicle",
      "components": [{"type": "Recorder", "_label": "car", "_speed": 6, "_target": "Body/Wheel"}],
      "children": [{"name": "Body", "position": [0, 0.5, 0],
                    "children": [{"name": "Wheel", "components": [{"type": "Marker"}]}]}]})");
  }

  test::DataFolder data;
  test::Journal journal;  // outlives the engine, whose teardown still calls hooks
  Engine engine{EngineSettings{data.Root(), 1}};
};

TEST_F(SceneFiles, BuildsObjectsFieldsReferencesAndTemplateInstances) {
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
    {"name": "Road", "position": [0, 0, 10], "rotation": [0, 90, 0], "components": [
      {"type": "Recorder", "_label": "road", "_count": 3, "_flag": true, "_offset": [1, 2, 3],
       "_colour": "#FF8000", "_target": "Garage/Red car/Body", "_partner": "Garage/Red car",
       "_list": ["Road", null, "Garage"]}]},
    {"name": "Garage", "children": [
      {"template": "scenes/templates/car.json", "name": "Red car", "position": [2, 0, 0],
       "overrides": [{"object": "", "component": "Recorder", "fields": {"_speed": 9}}]},
      {"template": "scenes/templates/car.json", "active": false}]}]})",
                                       "test scene"));
  SceneObject& road = *engine.ActiveScene().Find("Road");
  auto& recorder = *road.GetComponent<Recorder>();
  EXPECT_EQ(recorder._count, 3);
  EXPECT_TRUE(recorder._flag);
  EXPECT_EQ(recorder._offset, Vec3(1, 2, 3));
  EXPECT_NEAR(recorder._colour.y, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(road.Forward().x, 1.0f, 1e-5f);

  SceneObject& car = *engine.ActiveScene().Find("Garage/Red car");
  auto& carRecorder = *car.GetComponent<Recorder>();
  EXPECT_EQ(car.Tag(), "Vehicle");
  EXPECT_EQ(carRecorder._speed, 9.0f) << "the override wins over the template";
  EXPECT_EQ(carRecorder._target.Get(), car.Find("Body/Wheel"))
      << "template paths start at its root";
  EXPECT_EQ(recorder._target.Get(), car.Find("Body"));
  EXPECT_EQ(recorder._partner.Get(), &carRecorder);
  ASSERT_EQ(recorder._list.size(), 3u);
  EXPECT_EQ(recorder._list[0].Get(), &road);
  EXPECT_FALSE(recorder._list[1]);

  SceneObject& secondCar = *engine.ActiveScene().Find("Garage/Car");
  EXPECT_FALSE(secondCar.ActiveSelf());
  EXPECT_EQ(secondCar.GetComponent<Recorder>()->_target.Get(), secondCar.Find("Body/Wheel"))
      << "each copy's references point into that copy";
}

TEST_F(SceneFiles, LoadingReplacesTheSceneAndKeepsObjectsThatSurviveLoads) {
  SceneObject& keeper = engine.CreateObject("Keeper");
  keeper.AddComponent<Recorder>(&journal, "keeper");
  engine.MarkSurvivesLoads(keeper);
  SceneObject& old = engine.CreateObject("Old");
  old.AddComponent<Recorder>(&journal, "old");
  Ref<SceneObject> oldRef(old);
  journal.clear();

  data.Write("scenes/scenes.json", R"({"scenes": ["next.json"]})");
  data.Write(
      "scenes/next.json",
      R"({"objects": [{"name": "New", "components": [{"type": "Recorder", "_label": "new"}]}]})");
  ASSERT_TRUE(engine.LoadSceneList());
  engine.LoadScene(0);
  engine.RunFrame(0.01f);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(engine.PersistentScene().Find("Keeper"));
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  ASSERT_NE(engine.ActiveScene().Find("New"), nullptr);
  EXPECT_EQ(journal, (test::Journal{"keeper:first", "old:first", "keeper:frame", "old:frame",
                                    "old:disable", "old:destroy"}));
}

struct BadFile {
  const char* name;
  const char* scene;
  const char* message;
};

void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFiles, AreRejectedWholeWithTheFileObjectAndField) {
  engine.CreateObject("Survivor");
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneFromText(GetParam().scene, "scenes/bad.json"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message)) << log.Entries()[0].message;
  EXPECT_NE(engine.ActiveScene().Find("Survivor"), nullptr) << "the old scene stays";
  EXPECT_EQ(engine.ComponentCount(), 0u) << "nothing of the bad file was kept";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFiles,
    ::testing::Values(
        BadFile{"Malformed", R"({"objects": [)", "scenes/bad.json: malformed JSON"},
        BadFile{"NotAScene", R"([1, 2])", "scenes/bad.json: expected {\"objects\": [...]}"},
        BadFile{"UnknownComponent",
                R"({"objects": [{"name": "A", "components": [{"type": "Warp"}]}]})",
                "scenes/bad.json: object \"A\": component \"Warp\": unknown component type"},
        BadFile{
            "UnknownField",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "_sped": 1}]}]}]})",
            "object \"A/B\": component \"Recorder\": field \"_sped\": the component has no such "
            "field"},
        BadFile{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_count": "three"}]}]})",
            "field \"_count\": expected a whole number"},
        BadFile{
            "FloatForInteger",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_count": 1.5}]}]})",
            "field \"_count\": expected a whole number"},
        BadFile{
            "ShortVector",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_offset": [1, 2]}]}]})",
            "field \"_offset\": expected an array of 3 numbers"},
        BadFile{
            "BadColour",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_colour": "#12"}]}]})",
            "field \"_colour\": expected a colour"},
        BadFile{
            "UnresolvedReference",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_target": "Nowhere/B"}]}]})",
            "field \"_target\": no object at \"Nowhere/B\""},
        BadFile{
            "ReferenceOfTheWrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_partner": "B"}]}, {"name": "B"}]})",
            "field \"_partner\": the object at \"B\" has no Recorder"},
        BadFile{
            "BadListItem",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_list": ["A", "C"]}]}]})",
            "field \"_list[1]\": no object at \"C\""},
        BadFile{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})",
                "object \"A\": unknown key \"colour\""},
        BadFile{"MissingTemplate", R"({"objects": [{"template": "scenes/templates/none.json"}]})",
                "scenes/templates/none.json: cannot be read"},
        BadFile{"TemplateOutsideTheDataFolder", R"({"objects": [{"template": "../secrets.json"}]})",
                "a data file is named by a relative path inside the data folder"},
        BadFile{
            "OverrideOfAMissingObject",
            R"({"objects": [{"template": "scenes/templates/car.json", "overrides": [{"object": "Roof", "component": "Marker", "fields": {}}]}]})",
            "object \"Car/Roof\": the template has no such object"},
        BadFile{
            "OverrideWithABadField",
            R"({"objects": [{"template": "scenes/templates/car.json", "overrides": [{"object": "Body/Wheel", "component": "Marker", "fields": {"_value": true}}]}]})",
            "object \"Car/Body/Wheel\": component \"Marker\": field \"_value\": expected a "
            "number"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, ATemplateThatContainsItselfIsRejected) {
  data.Write("scenes/templates/loop.json",
             R"({"name": "Loop", "children": [{"template": "scenes/templates/loop.json"}]})");
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneFromText(
      R"({"objects": [{"template": "scenes/templates/loop.json"}]})", "x"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "scenes/templates/loop.json: the template contains itself"));
}

}  // namespace
