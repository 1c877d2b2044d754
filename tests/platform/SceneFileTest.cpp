/*
 * Loads scene and template JSON into objects and checks both sides of the contract: good files
 * become objects with the right fields and references, and bad ones are refused with a message
 * naming the file, object and field. The fixture holds a data folder, a journal and an engine
 * rooted at that folder; a test writes files there, loads through the engine, then inspects the
 * active scene, the log or the journal. The stored regression inputs bypass the engine and go
 * straight through ReadDataFile and BuildScene. Component types have to be registered before a
 * scene that names them is built, so both routes do that first.
 */
#include <filesystem>

#include "platform/io/SceneLoader.h"
#include "platform/log/Log.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;
using test::Recorder;

namespace {

// Member order matters here: the members are built from top to bottom and destroyed from bottom to
// top, so the engine comes last and goes first.
class SceneFiles : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the engine already exists when car.json is
  // written. That is enough, because a template only has to be on disk by the time a test loads a
  // scene that names it.
  SceneFiles() {
    // googletest builds a new fixture for each test, so this runs many times in one process and
    // has to tolerate being repeated.
    test::RegisterTestComponents();
    // Later tests depend on this shape: the names Car, Body and Wheel appear in expected error
    // paths, and the overrides in the table need the Recorder on the root and the Marker on the
    // wheel. The _target path is written from the template's root, without "Car" in front.
    data.Write("scenes/templates/car.json", R"({
      "name": "Car", "tag": "Vehicle",
      "components": [{"type": "Recorder", "_label": "car", "_speed": 6, "_target": "Body/Wheel"}],
      "children": [{"name": "Body", "position": [0, 0.5, 0],
                    "children": [{"name": "Wheel", "components": [{"type": "Marker"}]}]}]})");
  }

  // Has to stand before the engine, whose initializer calls data.Root().
  test::DataFolder data;
  test::Journal journal;  // outlives the engine, whose teardown still calls hooks
  Engine engine{EngineSettings{data.Root(), 1}};
};

// One scene covers plain fields, references in both directions between scene and template, and two
// instances of the same template, so that a mix-up between the copies would show.
TEST_F(SceneFiles, BuildsObjectsFieldsReferencesAndTemplateInstances) {
  // Road refers to objects under Garage, which is listed after it, so the load can only pass if
  // references are resolved once the objects exist. Asserted rather than expected, because the
  // lines below dereference what it built.
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
    {"name": "Road", "position": [0, 0, 10], "rotation": [0, 90, 0], "components": [
      {"type": "Recorder", "_label": "road", "_count": 3, "_flag": true, "_offset": [1, 2, 3],
       "_colour": "#FF8000", "_target": "Garage/Red car/Body", "_partner": "Garage/Red car",
       "_list": ["Road", null, "Garage"]}]},
    {"name": "Garage", "children": [
      {"template": "scenes/templates/car.json", "name": "Red car", "position": [2, 0, 0],
       "overrides": [{"object": "", "component": "Recorder",
                      "fields": {"_speed": 9, "_partner": "Road"}}]},
      {"template": "scenes/templates/car.json", "active": false}]}]})",
                                       "test scene"));
  SceneObject& road = *engine.ActiveScene().Find("Road");
  auto& recorder = *road.GetComponent<Recorder>();
  EXPECT_EQ(recorder._count, 3);
  EXPECT_TRUE(recorder._flag);
  EXPECT_EQ(recorder._offset, Vec3(1, 2, 3));
  // The green channel comes from the middle byte: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(recorder._colour.y, 128.0f / 255.0f, 1e-6f);
  // A turn of 90 degrees about y points forward along +x; the tolerance takes up the rounding of
  // the trigonometry.
  EXPECT_NEAR(road.Forward().x, 1.0f, 1e-5f);

  // The instance's "name" replaced the template's "Car", and paths in the scene use the new name.
  SceneObject& car = *engine.ActiveScene().Find("Garage/Red car");
  auto& carRecorder = *car.GetComponent<Recorder>();
  EXPECT_EQ(car.Tag(), "Vehicle");
  // The template says 6 and the override says 9. Fields the override leaves out, such as _target,
  // keep the template's value, as the next check shows.
  EXPECT_EQ(carRecorder._speed, 9.0f) << "the override wins over the template";
  EXPECT_EQ(carRecorder._target.Get(), car.Find("Body/Wheel"))
      << "template paths start at its root";
  EXPECT_EQ(carRecorder._partner.Get(), &recorder)
      << "an instance's overrides name objects from the scene that places it";
  // A path written in the scene may reach inside an instance: "Garage/Red car/Body" ends at an
  // object that only the template describes.
  EXPECT_EQ(recorder._target.Get(), car.Find("Body"));
  EXPECT_EQ(recorder._partner.Get(), &carRecorder);
  // A null item keeps its place as an empty reference instead of being dropped, so three items in
  // the file give a list of three. The size is asserted because the next lines index the list.
  ASSERT_EQ(recorder._list.size(), 3u);
  EXPECT_EQ(recorder._list[0].Get(), &road);
  EXPECT_FALSE(recorder._list[1]);

  // The second instance gives no name, so it keeps "Car" from the template.
  SceneObject& secondCar = *engine.ActiveScene().Find("Garage/Car");
  EXPECT_FALSE(secondCar.ActiveSelf());
  EXPECT_EQ(secondCar.GetComponent<Recorder>()->_target.Get(), secondCar.Find("Body/Wheel"))
      << "each copy's references point into that copy";
}

// LoadScene only asks for the change and RunFrame carries it out. The expected journal fixes the
// order: the old scene still gets its whole frame, and only then is it disabled and destroyed.
TEST_F(SceneFiles, LoadingReplacesTheSceneAndKeepsObjectsThatSurviveLoads) {
  SceneObject& keeper = engine.CreateObject("Keeper");
  keeper.AddComponent<Recorder>(&journal, "keeper");
  // Moves the object out of reach of the scene change; afterwards it is found in PersistentScene,
  // and the journal shows no disable or destroy for it.
  engine.MarkSurvivesLoads(keeper);
  SceneObject& old = engine.CreateObject("Old");
  old.AddComponent<Recorder>(&journal, "old");
  // The plain reference "old" dangles once its object is destroyed, so the check after the load
  // goes through this Ref, which turns empty instead.
  Ref<SceneObject> oldRef(old);
  // Drops whatever adding the components logged, so that the expected list begins with the frame.
  journal.clear();

  // Entries in the list are relative to the scenes folder: "next.json" here is scenes/next.json
  // below. Its position in the list, 0, is the index given to LoadScene.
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
  // Keeper comes before old in each phase, the order in which they were created. The Recorder from
  // next.json leaves no entry, so the list speaks only for the two objects made above.
  EXPECT_EQ(journal, (test::Journal{"keeper:first", "old:first", "keeper:frame", "old:frame",
                                    "old:disable", "old:destroy"}));
}

// A front end that starts in steps builds the scene in one frame and brings it to life later,
// outside any frame, with nothing run in between.
TEST_F(SceneFiles, AHeldSceneComesToLifeOnlyWhenSwappedInOutsideAFrame) {
  SceneObject& old = engine.CreateObject("Old");
  old.AddComponent<Recorder>(&journal, "old");
  data.Write("scenes/scenes.json", R"({"scenes": ["next.json"]})");
  data.Write(
      "scenes/next.json",
      R"({"objects": [{"name": "New", "components": [{"type": "Recorder", "_label": "new"}]}]})");
  ASSERT_TRUE(engine.LoadSceneList());
  // Swapping with nothing held is a harmless question answered with false, not an error, so a
  // caller may simply try.
  EXPECT_FALSE(engine.SwapInHeldScene()) << "nothing is held yet";

  // Holding has to be switched on before the frame that handles the request; otherwise that frame
  // would swap the scene in, as in the test above.
  engine.HoldRequestedScenes(true);
  engine.LoadScene(0);
  engine.RunFrame(0);
  // Switching holding off affects later requests only. The scene already built stays held until
  // SwapInHeldScene takes it.
  engine.HoldRequestedScenes(false);
  EXPECT_NE(engine.ActiveScene().Find("Old"), nullptr) << "the frame ended without the new scene";
  // Forgets the held frame's entries, so what follows can only come from the swap.
  journal.clear();

  ASSERT_TRUE(engine.SwapInHeldScene());
  EXPECT_EQ(engine.ActiveScene().Find("Old"), nullptr);
  EXPECT_NE(engine.ActiveScene().Find("New"), nullptr);
  // The old scene is torn down inside the SwapInHeldScene call itself, and no "old:frame" entry
  // comes first because no frame runs.
  EXPECT_EQ(journal, (test::Journal{"old:disable", "old:destroy"}));
  EXPECT_FALSE(engine.SwapInHeldScene()) << "a held scene is swapped in once";
}

struct BadFile {
  // Becomes part of the googletest name, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  const char* scene;
  // A part of the expected error, not the whole of it, so a row can leave out the file or object
  // prefix when another row already covers it.
  const char* message;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

// SceneFiles already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSceneFiles : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

// A load is all or nothing. The object made beforehand must still be there after the refusal, and
// no component from the bad file may remain.
TEST_P(BadSceneFiles, AreRejectedWholeWithTheFileObjectAndField) {
  engine.CreateObject("Survivor");
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneFromText(GetParam().scene, "scenes/bad.json"));
  // One bad file gives exactly one error, not a trail of follow-ups. The assertion also guards
  // Entries()[0] in the next line's message.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message)) << log.Entries()[0].message;
  EXPECT_NE(engine.ActiveScene().Find("Survivor"), nullptr) << "the old scene stays";
  // Survivor carries no component, so the count must be zero, and anything above that would be
  // left over from the bad file.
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
            "field \"_partner\": the object at \"B\" has no Recorder (it has no components)"},
        BadFile{
            "ReferenceToAnObjectWithOtherComponents",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_partner": "B"}]}, {"name": "B", "components": [{"type": "Marker"}]}]})",
            "field \"_partner\": the object at \"B\" has no Recorder (it has only Marker)"},
        BadFile{
            "ReferenceOfABaseType",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "_drawn": "B"}]}, {"name": "B", "components": [{"type": "Marker"}]}]})",
            "field \"_drawn\": the object at \"B\" has no Drawable (it has only Marker)"},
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
            "OverrideReferenceIntoItsOwnTemplate",
            R"({"objects": [{"template": "scenes/templates/car.json", "overrides": [{"object": "", "component": "Recorder", "fields": {"_target": "Body/Wheel"}}]}]})",
            "scenes/bad.json: object \"Car\": component \"Recorder\": field \"_target\": no "
            "object at \"Body/Wheel\""},
        BadFile{"NumberBeyondDouble", "[1e400]", "scenes/bad.json: malformed JSON"},
        BadFile{
            "MaxParticlesOutOfBounds",
            R"({"objects": [{"name": "A", "components": [{"type": "ParticleEffect", "_maxParticles": 0}]}]})",
            "field \"_maxParticles\": expected a whole number from 1 to 10000"},
        BadFile{
            "OverrideObjectNotText",
            R"({"objects": [{"template": "scenes/templates/car.json", "overrides": [{"object": [], "component": "Marker", "fields": {}}]}]})",
            "an override is {\"object\": path"},
        BadFile{
            "OverrideWithABadField",
            R"({"objects": [{"template": "scenes/templates/car.json", "overrides": [{"object": "Body/Wheel", "component": "Marker", "fields": {"_value": true}}]}]})",
            "object \"Car/Body/Wheel\": component \"Marker\": field \"_value\": expected a "
            "number"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Without this check the template would expand into itself until the depth limit stopped it, and
// the error would speak of depth instead of the real cause.
TEST_F(SceneFiles, ATemplateThatContainsItselfIsRejected) {
  data.Write("scenes/templates/loop.json",
             R"({"name": "Loop", "children": [{"template": "scenes/templates/loop.json"}]})");
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneFromText(
      R"({"objects": [{"template": "scenes/templates/loop.json"}]})", "x"));
  // The first Loop is the instance in the scene; the second is its child, which names the same
  // file again and is refused there. The error names the template file, not the scene "x" that
  // used it.
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "scenes/templates/loop.json: object \"Loop/Loop\": the template contains itself"));
}

// The regression inputs kept for the fuzzer, each a whole scene (see tests/data/bad/README.md).
struct RegressionInput {
  // Either a single JSON file or a folder holding scene.json with its own templates; the test
  // tells them apart by looking on disk.
  const char* entry;
  const char* message;
};

void PrintTo(const RegressionInput& input, std::ostream* out) {
  *out << input.entry;
}

// Needs no engine or data folder, so it does not build on SceneFiles and has to register the
// components itself.
class RegressionInputs : public ::testing::TestWithParam<RegressionInput> {};

TEST_P(RegressionInputs, AreRejectedWithAClearError) {
  test::RegisterTestComponents();
  const std::filesystem::path bad = std::filesystem::path(GAME_DATA_DIR) / "tests/data/bad/scenes";
  const std::filesystem::path entry = bad / GetParam().entry;
  const bool folder = std::filesystem::is_directory(entry);
  // A folder entry acts as its own data folder, so paths inside it such as "templates/t1.json"
  // resolve within that entry.
  const std::filesystem::path dataDir = folder ? entry : bad;
  const std::string file = folder ? "scene.json" : GetParam().entry;
  std::string text;
  std::string error;
  // Asserted separately, so that a missing input shows up as a read failure and is not mistaken
  // for a refusal by BuildScene.
  ASSERT_TRUE(ReadDataFile(dataDir, file, text, error)) << error;
  TemplateLibrary templates(dataDir);
  const SceneBuild build = BuildScene(text, file, templates);
  EXPECT_TRUE(build.roots.empty());
  EXPECT_NE(build.error.find(GetParam().message), std::string::npos) << build.error;
}

// The entries meet different limits at different stages. A number beyond double stops the JSON
// parser, while a position beyond float parses and is refused when the field is read.
// deep_children hits the limit on JSON nesting, and copies_explode hits the limit on the total
// number of objects although its chain is only nine templates long.
INSTANTIATE_TEST_SUITE_P(
    Files, RegressionInputs,
    ::testing::Values(
        RegressionInput{"number_beyond_double.json",
                        "number_beyond_double.json: malformed JSON: [json.exception.out_of_range"},
        RegressionInput{"position_beyond_float.json",
                        "position_beyond_float.json: object \"Far\": \"position\" must be an array "
                        "of 3 numbers within range"},
        RegressionInput{"max_particles_too_many.json",
                        "field \"_maxParticles\": expected a whole number from 1 to 10000"},
        RegressionInput{"culling_without_player.json",
                        "object \"Road/Culling\": component \"OccludeeManager\": field "
                        "\"_player\": a required reference is unset"},
        RegressionInput{"deep_children.json", "arrays and objects nest deeper than 512 levels"},
        RegressionInput{"override_grows_list", "object \"Broken\""},
        RegressionInput{"override_object_not_text", "an override is {\"object\": path"},
        RegressionInput{"pool_copies_itself",
                        "scene.json: object \"Pool\": component \"EffectsPool\": field "
                        "\"_template\": copies of the template are made during play, so it must "
                        "be complete by itself: templates/effect.json"},
        RegressionInput{"copies_explode",
                        "the file makes more than 100000 objects (in templates templates/t1.json "
                        "> templates/t2.json > templates/t3.json > templates/t4.json > "
                        "templates/t5.json > templates/t6.json > templates/t7.json > "
                        "templates/t8.json > templates/t9.json)"}),
    [](const ::testing::TestParamInfo<RegressionInput>& info) {
      // "deep_children.json" becomes "deepchildren"; a folder name has no extension to lose. Two
      // entries that differ only in underscores would collide, and googletest requires unique
      // names.
      std::string name = std::filesystem::path(info.param.entry).stem().string();
      std::erase(name, '_');
      return name;
    });

// Chains of templates, each holding the next, written into the data folder.
void WriteChain(const test::DataFolder& data, int length, const std::string& extra = "") {
  // Writes files 0 to length - 1, where file i holds the object T<i> and names file i + 1 as its
  // only child. The last file has no child, which ends the chain.
  for (int i = 0; i < length; ++i) {
    const std::string next = "scenes/chain/" + std::to_string(i + 1) + ".json";
    // The extra text goes straight after the name, so it has to begin with a comma. With length 2
    // and no extra, file 0 is {"name": "T0", "children": [{"template": "scenes/chain/1.json"}]}.
    data.Write("scenes/chain/" + std::to_string(i) + ".json",
               R"({"name": "T)" + std::to_string(i) + "\"" + extra +
                   (i + 1 < length ? R"(, "children": [{"template": ")" + next + "\"}]" : "") +
                   "}");
  }
}

TEST_F(SceneFiles, NestingIsBoundedInObjectsAndTemplates) {
  // nested(1) gives {"objects": [{"name": "N", "children": []}]}, so depth counts objects. Each
  // object adds two levels of JSON, and 129 objects make 260 levels, well under the 512 allowed
  // for JSON, so the object limit is the one that answers.
  const auto nested = [](int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
  };
  LogCapture log;
  // Exactly at the limit is allowed and one more is refused; the pair pins the boundary.
  EXPECT_TRUE(engine.LoadSceneFromText(nested(kMaxObjectDepth), "scenes/deep.json"));
  EXPECT_FALSE(engine.LoadSceneFromText(nested(kMaxObjectDepth + 1), "scenes/deep.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "objects nest deeper than 128 levels"));

  // The chain is longer than the limit, so the refusal has to come from the depth and not from the
  // end of the chain.
  WriteChain(data, kMaxObjectDepth + 10);
  // The error above also speaks of 128 levels and must not satisfy the checks below.
  log.Clear();
  EXPECT_FALSE(
      engine.LoadSceneFromText(R"({"objects": [{"template": "scenes/chain/0.json"}]})", "x"));
  // T0 is at level 1, so T127 is at level 128 and T128 is the first one too deep; its file is the
  // one blamed.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/chain/128.json: object \"T0/T1/T2/"));
  // The files from 0 to 128 make 129 names. The message shows the first four and the last four,
  // which leaves 121 in the middle.
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "/T128\": objects nest deeper than 128 levels (in templates scenes/chain/0.json > "
      "scenes/chain/1.json > scenes/chain/2.json > scenes/chain/3.json > ... 121 more > "
      "scenes/chain/125.json > scenes/chain/126.json > scenes/chain/127.json > "
      "scenes/chain/128.json)"));
}

TEST_F(SceneFiles, ATemplateChainIsCheckedOnceWithTheSceneThatUsesIt) {
  // A chain within the depth limit whose last template needs the scene's override.
  WriteChain(data, 100, R"(, "components": [{"type": "Marker"}])");
  data.Write("scenes/chain/100.json", R"({"name": "End", "components": [{"type": "Marker"}]})");
  // The override's path starts below the instance's root: T0 is the instance, so "T1/T2" leaves it
  // out.
  ASSERT_TRUE(engine.LoadSceneFromText(
      R"({"objects": [{"template": "scenes/chain/0.json", "overrides": [
          {"object": "T1/T2", "component": "Marker", "fields": {"_value": 2}}]}]})",
      "x"));
  SceneObject& root = *engine.ActiveScene().Find("T0");
  EXPECT_EQ(root.Find("T1/T2")->GetComponent<test::Marker>()->_value, 2.0f);
  // One Marker in each of T0 to T99. A template built an extra time for checking and then kept
  // would raise the count.
  EXPECT_EQ(engine.ComponentCount(), 100u);
}

}  // namespace
