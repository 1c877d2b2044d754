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
// root itself), or null; "path:Type" picks the component of that type where the field accepts
// several kinds. A template field holds the template file's path in the data folder.
//
// Building is all or nothing: the objects are made detached, every field is checked and every
// reference resolved, and only a complete build is handed to the engine. The first fault found
// is reported with the file, the object's path, the component and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"

namespace engine {

struct TemplateAsset {
  std::string file;  // path in the data folder, for messages
  nlohmann::json description;
};

// Reads template files once and keeps them for the copies made during play.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

  // The template in `file` (a path in the data folder), or nullptr with `error` set.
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

SceneBuild BuildScene(const std::string& text, const std::string& file, TemplateLibrary& templates);
// One detached copy of a template; nullptr with `error` set.
std::unique_ptr<SceneObject> BuildTemplate(const TemplateAsset& asset, TemplateLibrary& templates,
                                           std::string& error);

}  // namespace engine
