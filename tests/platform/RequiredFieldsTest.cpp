// One policy for references a component cannot work without: the loader rejects a file that
// leaves them unset, and following an empty one stops the game with the field named.

#include "platform/log/Log.h"
#include "road/OccludeeManager.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Needs a target, a non-empty list of objects, and may copy a template of its own kind.
class Needy : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Field("_target", _target, Required);
    fields.Field("_list", _list, Required);
    fields.Field("_copies", _copies);
  }
  Ref<SceneObject> _target;
  std::vector<Ref<SceneObject>> _list;
  TemplateRef<Needy> _copies;
};

// Copies a template during play; it cannot work without one.
class Copier : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override { fields.Field("_copies", _copies, Required); }
  TemplateRef<Needy> _copies;
};

class RequiredFields : public ::testing::Test {
 protected:
  RequiredFields() {
    test::RegisterTestComponents();
    ComponentRegistry::Global().Register<Needy>("Needy");
    ComponentRegistry::Global().Register<Copier>("Copier");
    // Complete but for its target, which only a scene's override can give.
    data.Write("scenes/templates/needy.json", R"({"name": "Needy",
      "components": [{"type": "Needy", "_list": ["Part"]}], "children": [{"name": "Part"}]})");
    data.Write("scenes/templates/whole.json", R"({"name": "Whole",
      "components": [{"type": "Needy", "_target": "", "_list": [""]}]})");
  }

  // The error the loader reports for a scene, or "" when it loads.
  std::string LoadError(const std::string& scene) {
    LogCapture log;
    if (engine.LoadSceneFromText(scene, "scenes/test.json")) return "";
    return log.Entries().empty() ? "no message" : log.Entries()[0].message;
  }

  test::DataFolder data;
  Engine engine{EngineSettings{data.Root(), 1}};
};

TEST_F(RequiredFields, AnUnsetRequiredFieldRejectsTheSceneNamingIt) {
  struct Case {
    const char* scene;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "Road", "children": [
         {"name": "Culling", "components": [{"type": "OccludeeManager"}]}]}]})",
       "scenes/test.json: object \"Road/Culling\": component \"OccludeeManager\": field "
       "\"_player\": a required reference is unset"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Needy", "_target": "A", "_list": []}]}]})",
       "field \"_list\": a required list of references is empty"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Needy", "_target": "A", "_list": ["A", null]}]}]})",
       "field \"_list[1]\": an entry of a required list of references is unset"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Copier"}]}]})",
       "component \"Copier\": field \"_copies\": a required template is not named"},
      // The override sets the target back to nothing: the later value wins.
      {R"({"objects": [{"template": "scenes/templates/whole.json",
           "overrides": [{"component": "Needy", "fields": {"_target": null}}]}]})",
       "scenes/templates/whole.json: object \"Whole\": component \"Needy\": field \"_target\": a "
       "required reference is unset"},
  };
  for (const Case& c : cases)
    EXPECT_NE(LoadError(c.scene).find(c.message), std::string::npos) << c.scene;
}

TEST_F(RequiredFields, AnInstanceCompletedByItsOverrideLoads) {
  ASSERT_EQ(LoadError(R"({"objects": [{"name": "Here"}, {"template": "scenes/templates/needy.json",
      "overrides": [{"component": "Needy", "fields": {"_target": "Here"}}]}]})"),
            "");
  EXPECT_EQ(engine.ActiveScene().Find("Needy")->GetComponent<Needy>()->_target.Get(),
            engine.ActiveScene().Find("Here"));
  // The same template, once more in the same library, without the override.
  EXPECT_NE(LoadError(R"({"objects": [{"template": "scenes/templates/needy.json"}]})")
                .find("field \"_target\": a required reference is unset"),
            std::string::npos);
}

TEST_F(RequiredFields, ATemplateCopiedDuringPlayMustBeCompleteByItself) {
  // Used as an instance with an override first, so the library already holds it.
  ASSERT_EQ(LoadError(R"({"objects": [{"name": "Here"}, {"template": "scenes/templates/needy.json",
      "overrides": [{"component": "Needy", "fields": {"_target": "Here"}}]}]})"),
            "");
  const std::string error = LoadError(R"({"objects": [{"name": "Pool", "components": [
      {"type": "Copier", "_copies": "scenes/templates/needy.json"}]}]})");
  EXPECT_NE(error.find("scenes/test.json: object \"Pool\": component \"Copier\": field "
                       "\"_copies\": copies of the template are made during play"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("scenes/templates/needy.json: object \"Needy\": component \"Needy\": field "
                       "\"_target\": a required reference is unset"),
            std::string::npos)
      << error;

  // A complete one loads, also when it copies itself.
  data.Write("scenes/templates/self.json", R"({"name": "Self", "components": [{"type": "Needy",
      "_target": "", "_list": [""], "_copies": "scenes/templates/self.json"}]})");
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "Pool", "components": [
      {"type": "Copier", "_copies": "scenes/templates/self.json"}]}]})"),
            "");
}

TEST_F(RequiredFields, AnOverrideThatGrowsAReferenceListFillsEveryEntry) {
  // The template's own list has one entry; the override's four (paths from the scene's root)
  // must all land in the grown list.
  ASSERT_EQ(LoadError(R"({"objects": [{"name": "Here"}, {"template": "scenes/templates/needy.json",
      "overrides": [{"component": "Needy", "fields": {"_target": "Here",
                     "_list": ["Needy/Part", "Needy/Part", "Needy/Part", "Needy/Part"]}}]}]})"),
            "");
  SceneObject& needy = *engine.ActiveScene().Find("Needy");
  const auto& list = needy.GetComponent<Needy>()->_list;
  ASSERT_EQ(list.size(), 4u);
  for (const auto& entry : list) EXPECT_EQ(entry.Get(), needy.Find("Part"));
}

using RequiredFieldsDeathTest = RequiredFields;

TEST_F(RequiredFieldsDeathTest, FollowingAnEmptyReferenceNamesTheObjectComponentAndField) {
  SceneObject& road = engine.CreateObject("Road");
  // Made in code, where no loader checks it: its first frame follows the missing player.
  engine.CreateObject("Culling", &road).AddComponent<OccludeeManager>();
  EXPECT_DEATH(engine.RunFrame(0.02f),
               "empty or destroyed reference: field \"_player\" of OccludeeManager on "
               "\"Road/Culling\"");
}

TEST_F(RequiredFieldsDeathTest, ADestroyedTargetReadsAsEmptyAndAListEntryIsNamedWithItsIndex) {
  SceneObject& holder = engine.CreateObject("Holder");
  auto& needy = holder.AddComponent<Needy>();
  needy._list = {Ref<SceneObject>(holder), Ref<SceneObject>(engine.CreateObject("Gone"))};
  engine.Destroy(*needy._list[1]);
  engine.RunFrame(0.0f);
  EXPECT_DEATH(needy._list[1]->Name(), "field \"_list\\[1\\]\" of Needy on \"Holder\"");
  Ref<SceneObject> local;
  EXPECT_DEATH(local->Name(), "no live component describes");
}

}  // namespace
