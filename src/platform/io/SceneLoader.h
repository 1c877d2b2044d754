#pragma once
// Scene and template files.
//
// A scene file is {"objects": [object, ...]}; a template file is one object. An object:
//   {"name": "Car", "tag": "", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   // Euler degrees
//    "components": [{"type": "Vehicle", "enabled": true, "_speed": 6}],
//    "children": [object, ...]}
// or an instance of a template with its own name, pose, extra children and field overrides:
//   {"template": "templates/car.json", "name": "Car 2", "position": [2, 0, 40],
//    "overrides": [{"object": "Body", "component": "Vehicle", "fields": {"_speed": 4}}]}
// A reference field holds a path of object names: from the scene root in a scene file
// ("Road/Segment 1"), from the template's root in a template file ("Body/Wheel", "" for the
// root itself), or null; an instance's overrides belong to the file that places it, so they
// name the objects of that file (a level's interface template is pointed at the level's
// machine this way); "path:Type" picks the component of that type where the field accepts
// several kinds. A template field holds the template file's path in the data folder.
//
// A file may also come in its packed form, CBOR (the binary form of its JSON, as
// tools/pack-scenes.mjs writes it for the web build): the same document, read without a text
// parser, but for the numbers that are no whole numbers, which come as their decimal text in
// byte strings (they compress better so). The first byte tells the forms apart.
//
// Building is all or nothing: the objects are made detached, every field is checked and every
// reference resolved, and only a complete build is handed to the engine. The first fault found
// is reported with the file, the object's path, the component and the field.
//
// Where required fields (Fields.h) are checked: a scene with every template instance in it,
// after the instances' overrides; a template that a template field names, by itself, once, when
// the file that names it loads, so that the copies made during play cannot fail.
//
// Limits, so that no file can exhaust the stack, the memory or the time of the game: JSON nests
// at most kMaxJsonDepth deep; objects at most kMaxObjectDepth deep, counting the objects of
// template instances; one build (a scene, or one copy of a template) makes at most kMaxObjects
// objects. A level has about a thousand objects a dozen deep.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/DataDocument.h"
#include "platform/scene/SceneObject.h"

namespace engine {

inline constexpr int kMaxObjectDepth = 128;
inline constexpr std::size_t kMaxObjects = 100000;

// A template file read and parsed; what it holds stays inside the loader.
struct TemplateAsset;

// Reads template files once and keeps them for the copies made during play.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path dataDir);
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  // The template in `file` (a path in the data folder), read and parsed, or nullptr with
  // `error` set. Its objects are checked where it is used.
  const TemplateAsset* Get(const std::string& file, std::string& error);
  const std::filesystem::path& DataDir() const { return _dataDir; }

 private:
  std::filesystem::path _dataDir;
  std::map<std::string, std::unique_ptr<TemplateAsset>> _cache;
};

struct SceneBuild {
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::string error;  // empty when the build succeeded
};

// Reads a data file's text; false with `error` set when the path is unsafe or unreadable.
bool ReadDataFile(const std::filesystem::path& dataDir, const std::string& file, std::string& text,
                  std::string& error);

// The scene list, scenes/scenes.json: {"scenes": ["boot.json", ...]}, at least one; `files`
// become paths in the data folder. False with `error` set for a missing or malformed list.
bool ReadSceneList(const std::filesystem::path& dataDir, std::vector<std::string>& files,
                   std::string& error);

SceneBuild BuildScene(const std::string& text, const std::string& file, TemplateLibrary& templates);
// One detached copy of a template; nullptr with `error` set.
std::unique_ptr<SceneObject> BuildTemplate(const TemplateAsset& asset, TemplateLibrary& templates,
                                           std::string& error);

}  // namespace engine
