// The web build's data holds the scenes in their packed form (tools/pack-scenes.mjs, CBOR); the
// JSON files are their source. Every packed file must read as its JSON, every scene of the list
// must build from its packed form exactly what it builds from its JSON, and a damaged packed file
// is rejected like a damaged JSON one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameComponents.h"
#include "platform/io/DataDocument.h"
#include "platform/io/SceneLoader.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "support/DataFolder.h"

using namespace engine;

namespace {

// Every object of a build with its pose and every described field of its components, one line
// each; references as the paths they point at.
class BuildDump final : public FieldVisitor {
 public:
  std::string Of(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    for (const auto& root : roots) Object(*root);
    return _text;
  }

  void Field(const char* name, bool& value) override { Line(name, value ? "true" : "false"); }
  void Field(const char* name, std::int32_t& value) override { Line(name, std::to_string(value)); }
  void Field(const char* name, float& value) override { Line(name, Number(value)); }
  void Field(const char* name, std::string& value) override { Line(name, value); }
  void Field(const char* name, Vec2& value) override {
    Line(name, Number(value.x) + " " + Number(value.y));
  }
  void Field(const char* name, Vec3& value) override { Line(name, Numbers(value)); }
  void Field(const char* name, Vec4& value) override {
    Line(name, Numbers(Vec3(value)) + " " + Number(value.w));
  }
  void Field(const char* name, Quat& value) override { Line(name, Quaternion(value)); }
  void Field(const char* name, std::vector<float>& value) override {
    std::string text;
    for (float number : value) text += Number(number) + " ";
    Line(name, text);
  }
  void Field(const char* name, std::vector<Vec3>& value) override {
    std::string text;
    for (const Vec3& vector : value) text += Numbers(vector) + ", ";
    Line(name, text);
  }
  void Field(const char* name, std::vector<std::string>& value) override {
    std::string text;
    for (const std::string& item : value) text += item + ", ";
    Line(name, text);
  }
  using FieldVisitor::Field;

 protected:
  void RefField(const char* name, ObjectId& value, const RefTarget&, bool) override {
    Line(name, PathOf(value));
  }
  void RefListField(const char* name, RefListAccess& list, const RefTarget&, bool) override {
    std::string text;
    for (std::size_t i = 0; i < list.Size(); ++i) text += PathOf(list.At(i)) + ", ";
    Line(name, text);
  }
  void TemplateField(const char* name, const TemplateAsset*& value, const RefTarget&,
                     bool) override {
    Line(name, value != nullptr ? "a template" : "none");
  }

 private:
  void Object(SceneObject& object) {
    _text += object.Path() + " [" + object.Tag() + "] " + (object.ActiveSelf() ? "on " : "off ") +
             Numbers(object.LocalPosition()) + " / " + Quaternion(object.LocalRotation()) + " / " +
             Numbers(object.LocalScale()) + "\n";
    for (const auto& component : object.Components()) {
      _text +=
          std::string("  ") + component->TypeName() + (component->Enabled() ? "\n" : " (off)\n");
      component->DescribeFields(*this);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Object(object.Child(i));
  }
  void Line(const char* name, const std::string& value) {
    _text += std::string("    ") + name + " = " + value + "\n";
  }
  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);  // every bit of the float
    return text;
  }
  static std::string Numbers(const Vec3& v) {
    return Number(v.x) + " " + Number(v.y) + " " + Number(v.z);
  }
  static std::string Quaternion(const Quat& q) {
    return Numbers(Vec3(q.x, q.y, q.z)) + " " + Number(q.w);
  }
  static std::string PathOf(ObjectId id) {
    EngineObject* target = EngineObject::Resolve(id);
    if (auto* object = dynamic_cast<SceneObject*>(target)) return object->Path();
    if (auto* component = dynamic_cast<Component*>(target)) {
      return component->Object().Path() + ":" + std::string(component->TypeName());
    }
    return "none";
  }

  std::string _text;
};

// The first line where two dumps part, with the line of each; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 0;
  std::size_t at = 0;
  while (at < a.size() || at < b.size()) {
    const std::size_t endA = std::min(a.find('\n', at), a.size());
    const std::size_t endB = std::min(b.find('\n', at), b.size());
    if (a.compare(at, endA - at, b, at, endB - at) != 0) {
      return "line " + std::to_string(line + 1) + ": " + a.substr(at, endA - at) + " | " +
             b.substr(at, endB - at);
    }
    at = endA + 1;
    ++line;
  }
  return "";
}

class PackedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    const std::string command = "node \"" GAME_DATA_DIR "/tools/pack-scenes.mjs\" \"" GAME_DATA_DIR
                                "/scenes\" \"" +
                                (packed.Root() / "scenes").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  std::string Read(const std::filesystem::path& dataDir, const std::string& file) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(ReadDataFile(dataDir, file, bytes, error)) << error;
    return bytes;
  }

  test::DataFolder packed;
};

TEST_F(PackedScenes, BuildWhatTheirJsonBuilds) {
  std::vector<std::string> files;
  std::string error;
  ASSERT_TRUE(ReadSceneList(packed.Root(), files, error)) << error;
  std::vector<std::string> sourceFiles;
  ASSERT_TRUE(ReadSceneList(GAME_DATA_DIR, sourceFiles, error)) << error;
  ASSERT_EQ(files, sourceFiles);
  for (const std::string& file : files) {
    const std::string bytes = Read(packed.Root(), file);
    ASSERT_GE(static_cast<unsigned char>(bytes.at(0)), 0x80) << file << " is packed";
    TemplateLibrary packedTemplates(packed.Root());
    TemplateLibrary sourceTemplates(GAME_DATA_DIR);
    const SceneBuild fromPacked = BuildScene(bytes, file, packedTemplates);
    const SceneBuild fromJson = BuildScene(Read(GAME_DATA_DIR, file), file, sourceTemplates);
    ASSERT_EQ(fromPacked.error, "");
    ASSERT_EQ(fromJson.error, "");
    EXPECT_EQ(FirstDifference(BuildDump().Of(fromPacked.roots), BuildDump().Of(fromJson.roots)), "")
        << file;
  }
}

// Where two documents part, as a path of keys and indices; empty when they hold the same, each
// number as the float the game reads of it (the packed form keeps no more).
std::string WhereTheyPart(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
  if (a.is_number() && b.is_number()) {
    return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>()) ? "" : at;
  }
  if (a.type() != b.type() || a.size() != b.size()) return at;
  if (a.is_object()) {
    for (auto item = a.begin(); item != a.end(); ++item) {
      if (!b.contains(item.key())) return at + "/" + item.key();
      const std::string part = WhereTheyPart(*item, b[item.key()], at + "/" + item.key());
      if (!part.empty()) return part;
    }
    return "";
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::string part = WhereTheyPart(a[i], b[i], at + "/" + std::to_string(i));
      if (!part.empty()) return part;
    }
    return "";
  }
  return a == b ? "" : at;
}

TEST_F(PackedScenes, EveryPackedFileReadsAsItsJson) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(GAME_DATA_DIR) / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    const std::string file =
        std::filesystem::relative(entry.path(), GAME_DATA_DIR).generic_string();
    SCOPED_TRACE(file);
    const std::string bytes = Read(packed.Root(), file);
    ASSERT_GE(static_cast<unsigned char>(bytes.at(0)), 0x80) << "packed";
    nlohmann::json fromPacked;
    nlohmann::json fromJson;
    std::string error;
    ASSERT_TRUE(ParseDataDocument(bytes, file, fromPacked, error)) << error;
    ASSERT_TRUE(ParseDataDocument(Read(GAME_DATA_DIR, file), file, fromJson, error)) << error;
    EXPECT_EQ(WhereTheyPart(fromPacked, fromJson, ""), "");
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST_F(PackedScenes, DamagedOnesAreRejectedWithTheFileAndTheFault) {
  const std::string level = Read(packed.Root(), "scenes/level1.json");
  // The level's map closed at once, by an end byte where its first key should be: the rest of
  // the file follows a whole, empty map.
  std::string closedEarly = level;
  closedEarly.at(1) = '\xff';
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"cut short", level.substr(0, level.size() / 2), "scenes/bad.json: malformed packed data: "},
      {"closed early", closedEarly,
       "scenes/bad.json: malformed packed data: bytes after the end of the document at byte 2"},
      // An array in an array, 600 deep, in the one root object's "objects".
      {"nested too deep", "\xa1\x67objects" + std::string(600, '\x81') + "\xf6",
       "scenes/bad.json: arrays and objects nest deeper than 512 levels"},
      {"nested too deep with open lengths", "\xbf\x67objects" + std::string(600, '\x9f'),
       "scenes/bad.json: arrays and objects nest deeper than 512 levels"},
      {"a map with a number for a key", "\xa1\x01\x02",
       "scenes/bad.json: malformed packed data: a key that is not a text at byte 1"},
      {"more after the document", level + "\xf6",
       "scenes/bad.json: malformed packed data: bytes after the end"},
      {"a tagged value", "\xa1\x67objects\xc0\x80",
       "scenes/bad.json: malformed packed data: a kind of value that no packed file holds"},
      {"a count beyond the file", "\xa1\x67objects\x9b\xff\xff\xff\xff\xff\xff\xff\xff",
       "scenes/bad.json: malformed packed data: cut short"},
      {"an open array never closed", "\xbf\x67objects\x9f\xf6",
       "scenes/bad.json: malformed packed data: cut short"},
      // Numbers come as their decimal text in byte strings: "1.5" is one, "1.5x" and "" are not.
      {"a number's text with more after it",
       "\xa1\x67objects\x44"
       "1.5x",
       "scenes/bad.json: malformed packed data: a number's text is no number"},
      {"a number's text that is empty", "\xa1\x67objects\x40",
       "scenes/bad.json: malformed packed data: a number's text is no number"},
  };
  for (const Case& bad : cases) {
    TemplateLibrary templates(packed.Root());
    const SceneBuild build = BuildScene(bad.bytes, "scenes/bad.json", templates);
    EXPECT_TRUE(build.roots.empty()) << bad.name;
    EXPECT_EQ(build.error.rfind(bad.message, 0), 0u) << bad.name << ": " << build.error;
  }
}

// A number that is no whole number comes as its decimal text in a byte string, and reads as the
// double the text stands for: exactly where the packer's floats lie, within a few units in the
// last place beyond.
TEST(PackedNumbers, ReadAsTheDoubleTheirTextStandsFor) {
  struct Case {
    const char* text;
    bool exact;
  };
  const Case cases[] = {
      {"0.1", true},
      {"-1.25", true},
      {"1.0666667", true},
      {"3e-05", true},
      {"+7.5E+2", true},
      {".5", true},
      {"5.", true},
      {"1e+30", true},
      {"3.40282347e+38", false},
      {"1.17549435e-38", false},
      {"1.4e-45", false},
      {"9007199254740993", true},
      {"123456789012345678901", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    const std::string bytes = "\x81" + std::string(1, static_cast<char>(0x40 + text.size())) + text;
    nlohmann::json document;
    std::string error;
    ASSERT_TRUE(ParseDataDocument(bytes, "n.json", document, error)) << error;
    const double expected = std::strtod(c.text, nullptr);
    const double read = document.at(0).get<double>();
    if (c.exact) {
      EXPECT_EQ(read, expected);
    } else {
      EXPECT_NEAR(read, expected, std::abs(expected) * 1e-15);
    }
  }
  for (const char* bad : {"1e400", "1.5.2", "1e", "e5", "-", "0x10", " 1", "nan"}) {
    const std::string text = bad;
    nlohmann::json document;
    std::string error;
    EXPECT_FALSE(
        ParseDataDocument("\x81" + std::string(1, static_cast<char>(0x40 + text.size())) + text,
                          "n.json", document, error))
        << bad;
    EXPECT_NE(error.find("a number's text is no number"), std::string::npos) << error;
  }
}

// The web build's font has printable ASCII only: a text it cannot show stops the packing, named.
TEST_F(PackedScenes, ATextTheWebFontLacksStopsThePacking) {
  test::DataFolder source;
  source.Write("scenes/scenes.json", R"({"scenes": ["menu.json"]})");
  source.Write("scenes/menu.json", R"({"objects": [{"name": "Title", "components": [
      {"type": "Text", "_text": "CAF\u00c9"}]}]})");
  const std::string command = "node \"" GAME_DATA_DIR "/tools/pack-scenes.mjs\" \"" +
                              (source.Root() / "scenes").string() + "\" \"" +
                              (packed.Root() / "refused").string() + "\" 2>&1";
  FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), run) != nullptr) output += buffer;
  EXPECT_NE(pclose(run), 0) << output;
  EXPECT_NE(output.find("menu.json: the text \"CAF\u00c9\" holds U+00C9"), std::string::npos)
      << output;
}

}  // namespace
