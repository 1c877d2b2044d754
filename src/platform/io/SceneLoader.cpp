#include "platform/io/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace engine {

using nlohmann::json;

namespace {

// Thrown inside the loader only, caught at its edge and turned into a SceneBuild error.
struct LoadError {
  std::string message;
};

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Where in a file a fault lies: "scenes/level1.json: object "Road/Segment 1": component
// "RoadSegment": field "_length"".
struct Place {
  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;

  [[noreturn]] void Fail(const std::string& problem) const {
    std::string message = file;
    if (!objectPath.empty()) message += ": object " + Quote(objectPath);
    if (!component.empty()) message += ": component " + Quote(component);
    if (!field.empty()) message += ": field " + Quote(field);
    throw LoadError{message + ": " + problem};
  }
};

std::string ChildPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

bool IsSafeDataPath(const std::string& file) {
  const std::filesystem::path path(file);
  if (file.empty() || path.is_absolute()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

// A reference waiting for the whole build to exist before it is resolved.
struct PendingRef {
  ObjectId* slot;
  std::string path;
  SceneObject* base;  // resolve below this object; nullptr: from the scene's roots
  RefTarget target;
  Place place;
};

class Builder;

// Reads the described fields of one component from its JSON object and records which keys it
// used, so that keys that name no field can be reported.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(Builder& builder, const json& fields, Place place, SceneObject* refBase)
      : _builder(builder), _fields(fields), _place(std::move(place)), _refBase(refBase) {}

  void Field(const char* name, bool& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_boolean()) Fail(name, "expected true or false");
      value = v->get<bool>();
    }
  }
  void Field(const char* name, std::int32_t& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_number_integer()) Fail(name, "expected a whole number");
      const auto wide = v->get<std::int64_t>();
      if (wide < std::numeric_limits<std::int32_t>::min() ||
          wide > std::numeric_limits<std::int32_t>::max() ||
          (v->is_number_unsigned() && v->get<std::uint64_t>() > 0x7fffffffu)) {
        Fail(name, "the number does not fit a 32-bit integer");
      }
      value = static_cast<std::int32_t>(wide);
    }
  }
  void Field(const char* name, float& value) override {
    if (const json* v = Take(name)) value = Number(name, *v);
  }
  void Field(const char* name, std::string& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_string()) Fail(name, "expected a text");
      value = v->get<std::string>();
    }
  }
  void Field(const char* name, Vec2& value) override {
    if (const json* v = Take(name)) {
      const auto n = Numbers(name, *v, 2);
      value = {n[0], n[1]};
    }
  }
  void Field(const char* name, Vec3& value) override {
    if (const json* v = Take(name)) value = ReadVec3(name, *v);
  }
  void Field(const char* name, Vec4& value) override {
    if (const json* v = Take(name)) value = ReadColour(name, *v);
  }
  void Field(const char* name, Quat& value) override {
    if (const json* v = Take(name)) value = EulerToQuat(ReadVec3(name, *v));
  }
  void Field(const char* name, std::vector<float>& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array()) Fail(name, "expected an array of numbers");
      value.clear();
      for (const json& item : *v) value.push_back(Number(name, item));
    }
  }
  void Field(const char* name, std::vector<Vec3>& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array()) Fail(name, "expected an array of [x, y, z] arrays");
      value.clear();
      for (const json& item : *v) value.push_back(ReadVec3(name, item));
    }
  }
  void Field(const char* name, std::vector<std::string>& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array()) Fail(name, "expected an array of texts");
      value.clear();
      for (const json& item : *v) {
        if (!item.is_string()) Fail(name, "expected an array of texts");
        value.push_back(item.get<std::string>());
      }
    }
  }

  using FieldVisitor::Field;

  // Keys of the component's JSON that named no field.
  void CheckAllUsed() const {
    for (const auto& [key, unused] : _fields.items()) {
      if (key == "type" || key == "enabled") continue;
      if (_used.count(key) == 0) Fail(key.c_str(), "the component has no such field");
    }
  }

 protected:
  void RefField(const char* name, ObjectId& value, const RefTarget& target) override;
  void RefListField(const char* name, RefListAccess& list, const RefTarget& target) override;
  void TemplateField(const char* name, const TemplateAsset*& value,
                     const RefTarget& target) override;

 private:
  const json* Take(const char* name) {
    auto it = _fields.find(name);
    if (it == _fields.end()) return nullptr;
    _used.insert(name);
    return &*it;
  }
  [[noreturn]] void Fail(const char* field, const std::string& problem) const {
    Place place = _place;
    place.field = field;
    place.Fail(problem);
  }
  float Number(const char* name, const json& v) const {
    if (!v.is_number()) Fail(name, "expected a number");
    const double number = v.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
      Fail(name, "the number is out of range");
    }
    return static_cast<float>(number);
  }
  std::vector<float> Numbers(const char* name, const json& v, std::size_t count) const {
    if (!v.is_array() || v.size() != count) {
      Fail(name, "expected an array of " + std::to_string(count) + " numbers");
    }
    std::vector<float> numbers;
    for (const json& item : v) numbers.push_back(Number(name, item));
    return numbers;
  }
  Vec3 ReadVec3(const char* name, const json& v) const {
    const auto n = Numbers(name, v, 3);
    return {n[0], n[1], n[2]};
  }
  // [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  Vec4 ReadColour(const char* name, const json& v) const {
    if (v.is_string()) {
      const std::string text = v.get<std::string>();
      const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
      if (!shapeOk) Fail(name, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
      auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoul(text.substr(at, 2), nullptr, 16)) / 255.0f;
      };
      return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    const auto n = Numbers(name, v, 4);
    return {n[0], n[1], n[2], n[3]};
  }

  Builder& _builder;
  const json& _fields;
  Place _place;
  SceneObject* _refBase;
  std::set<std::string> _used;
};

// Builds detached objects from descriptions and collects the references to resolve at the end.
class Builder {
 public:
  Builder(TemplateLibrary& templates, std::string file)
      : _templates(templates), _file(std::move(file)) {}

  std::vector<std::unique_ptr<SceneObject>> BuildSceneRoots(const json& document) {
    Place place{_file, "", "", ""};
    if (!document.is_object()) place.Fail("expected {\"objects\": [...]}");
    for (const auto& [key, unused] : document.items()) {
      if (key != "objects") place.Fail("unknown key " + Quote(key));
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
      place.Fail("expected {\"objects\": [...]}");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const json& description : *objects) {
      roots.push_back(BuildObject(description, _file, "", nullptr));
      _roots.push_back(roots.back().get());
    }
    ResolveReferences();
    return roots;
  }

  std::unique_ptr<SceneObject> BuildTemplateRoot(const TemplateAsset& asset) {
    std::unique_ptr<SceneObject> root = BuildInstanceOf(asset, "");
    ResolveReferences();
    return root;
  }

  void AddPending(PendingRef pending) { _pending.push_back(std::move(pending)); }

  const TemplateAsset* Template(const std::string& file, const Place& place) {
    std::string error;
    const TemplateAsset* asset = _templates.Get(file, error);
    if (asset == nullptr) place.Fail(error);
    return asset;
  }

 private:
  // `file` is the file the description comes from; `parentPath` the path of its parent in the
  // scene (for messages); `refBase` the object that references start from (nullptr: the
  // scene's roots).
  std::unique_ptr<SceneObject> BuildObject(const json& description, const std::string& file,
                                           const std::string& parentPath, SceneObject* refBase) {
    Place place{file, parentPath, "", ""};
    if (!description.is_object()) place.Fail("expected an object description");
    if (auto name = description.find("name"); name != description.end() && name->is_string()) {
      place.objectPath = ChildPath(parentPath, name->get<std::string>());
    }
    static const std::set<std::string> kKeys = {"name",     "tag",      "active",     "position",
                                                "rotation", "scale",    "components", "children",
                                                "template", "overrides"};
    CheckKeys(description, kKeys, place);

    std::unique_ptr<SceneObject> object;
    if (auto tmpl = description.find("template"); tmpl != description.end()) {
      if (!tmpl->is_string()) place.Fail("\"template\" must be a template file's path");
      object = BuildInstanceOf(*Template(tmpl->get<std::string>(), place), parentPath);
    } else {
      if (description.contains("overrides")) place.Fail("\"overrides\" needs a \"template\"");
      object = std::make_unique<SceneObject>();
    }
    BuildContent(*object, description, file, parentPath, refBase);
    if (auto overrides = description.find("overrides"); overrides != description.end()) {
      place.objectPath = ChildPath(parentPath, object->Name());
      ApplyOverrides(*object, *overrides, place, refBase);
    }
    return object;
  }

  // A template's root object; references inside the template start from that root.
  std::unique_ptr<SceneObject> BuildInstanceOf(const TemplateAsset& asset,
                                               const std::string& parentPath) {
    Place place{asset.file, "", "", ""};
    if (std::find(_templateStack.begin(), _templateStack.end(), asset.file) !=
        _templateStack.end()) {
      place.Fail("the template contains itself");
    }
    const json& description = asset.description;
    if (!description.is_object()) place.Fail("expected an object description");
    static const std::set<std::string> kKeys = {"name",     "tag",   "active",     "position",
                                                "rotation", "scale", "components", "children"};
    CheckKeys(description, kKeys, place);
    _templateStack.push_back(asset.file);
    auto root = std::make_unique<SceneObject>();
    BuildContent(*root, description, asset.file, parentPath, root.get());
    _templateStack.pop_back();
    return root;
  }

  // Name, tag, pose, components and children of a description, onto `object`.
  void BuildContent(SceneObject& object, const json& description, const std::string& file,
                    const std::string& parentPath, SceneObject* refBase) {
    Place place{file, parentPath, "", ""};
    ApplyObjectKeys(object, description, place);
    place.objectPath = ChildPath(parentPath, object.Name());
    if (auto components = description.find("components"); components != description.end()) {
      if (!components->is_array()) place.Fail("\"components\" must be an array");
      for (const json& component : *components) AddComponent(object, component, place, refBase);
    }
    if (auto children = description.find("children"); children != description.end()) {
      if (!children->is_array()) place.Fail("\"children\" must be an array");
      for (const json& child : *children) {
        object.AddChild(BuildObject(child, file, place.objectPath, refBase));
      }
    }
  }

  static void CheckKeys(const json& description, const std::set<std::string>& keys,
                        const Place& place) {
    for (const auto& [key, unused] : description.items()) {
      if (keys.count(key) == 0) place.Fail("unknown key " + Quote(key));
    }
  }

  void ApplyObjectKeys(SceneObject& object, const json& description, const Place& place) {
    if (auto name = description.find("name"); name != description.end()) {
      if (!name->is_string()) place.Fail("\"name\" must be a text");
      object.SetName(name->get<std::string>());
    }
    if (auto tag = description.find("tag"); tag != description.end()) {
      if (!tag->is_string()) place.Fail("\"tag\" must be a text");
      object.SetTag(tag->get<std::string>());
    }
    if (auto active = description.find("active"); active != description.end()) {
      if (!active->is_boolean()) place.Fail("\"active\" must be true or false");
      object.SetActive(active->get<bool>());
    }
    auto vec3 = [&](const char* key, Vec3 fallback) {
      auto it = description.find(key);
      if (it == description.end()) return fallback;
      if (!it->is_array() || it->size() != 3 ||
          !std::all_of(it->begin(), it->end(), [](const json& n) { return n.is_number(); })) {
        place.Fail(Quote(key) + " must be an array of 3 numbers");
      }
      return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    };
    object.SetLocalPosition(vec3("position", object.LocalPosition()));
    if (description.contains("rotation")) {
      object.SetLocalRotation(EulerToQuat(vec3("rotation", Vec3(0.0f))));
    }
    object.SetLocalScale(vec3("scale", object.LocalScale()));
  }

  void AddComponent(SceneObject& object, const json& description, const Place& objectPlace,
                    SceneObject* refBase) {
    Place place = objectPlace;
    if (!description.is_object()) place.Fail("a component is {\"type\": \"Name\", fields...}");
    auto type = description.find("type");
    if (type == description.end() || !type->is_string()) {
      place.Fail("a component needs a \"type\"");
    }
    place.component = type->get<std::string>();
    ComponentRegistry::Made made = ComponentRegistry::Global().Make(place.component);
    if (!made.component) place.Fail("unknown component type");
    Component& component =
        object.AttachComponent(std::move(made.component), made.wantsFrame, made.wantsPhysicsStep);
    ReadFields(component, description, place, refBase);
  }

  void ReadFields(Component& component, const json& fields, const Place& place,
                  SceneObject* refBase) {
    if (auto enabled = fields.find("enabled"); enabled != fields.end()) {
      if (!enabled->is_boolean()) {
        Place at = place;
        at.field = "enabled";
        at.Fail("expected true or false");
      }
      component.SetEnabled(enabled->get<bool>());
    }
    JsonFieldReader reader(*this, fields, place, refBase);
    component.DescribeFields(reader);
    reader.CheckAllUsed();
  }

  void ApplyOverrides(SceneObject& instance, const json& overrides, const Place& instancePlace,
                      SceneObject* refBase) {
    if (!overrides.is_array()) instancePlace.Fail("\"overrides\" must be an array");
    for (const json& entry : overrides) {
      Place place = instancePlace;
      if (!entry.is_object() || !entry.contains("component") || !entry["component"].is_string() ||
          !entry.contains("fields") || !entry["fields"].is_object()) {
        place.Fail("an override is {\"object\": path, \"component\": type, \"fields\": {...}}");
      }
      const std::string path = entry.value("object", std::string());
      SceneObject* target = instance.Find(path);
      if (!path.empty()) place.objectPath += "/" + path;
      if (target == nullptr) place.Fail("the template has no such object");
      place.component = entry["component"].get<std::string>();
      Component* component = nullptr;
      for (const auto& candidate : target->Components()) {
        if (place.component == candidate->TypeName()) {
          component = candidate.get();
          break;
        }
      }
      if (component == nullptr) place.Fail("the object has no such component");
      ReadFields(*component, entry["fields"], place, refBase);
    }
  }

  // A reference is "path" or, to pick one of several components, "path:ComponentType".
  void ResolveReferences() {
    for (const PendingRef& pending : _pending) {
      const std::size_t colon = pending.path.find(':');
      const std::string path = pending.path.substr(0, colon);
      const std::string typeName =
          colon == std::string::npos ? std::string() : pending.path.substr(colon + 1);
      SceneObject* object = nullptr;
      if (pending.base != nullptr) {
        object = pending.base->Find(path);
      } else {
        const std::size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        const std::string rest =
            slash == std::string::npos ? std::string() : path.substr(slash + 1);
        for (SceneObject* root : _roots) {
          if (root->Name() == rootName && (object = root->Find(rest)) != nullptr) break;
        }
      }
      if (object == nullptr) pending.place.Fail("no object at " + Quote(path));
      if (pending.target.IsObject()) {
        if (!typeName.empty()) pending.place.Fail("a reference to an object names no component");
        *pending.slot = object->Id();
        continue;
      }
      Component* match = nullptr;
      for (const auto& component : object->Components()) {
        if (pending.target.matches(*component) &&
            (typeName.empty() || typeName == component->TypeName())) {
          match = component.get();
          break;
        }
      }
      if (match == nullptr) {
        const std::string wanted =
            typeName.empty() ? ComponentRegistry::Global().NameOf(*pending.target.componentType)
                             : typeName;
        pending.place.Fail("the object at " + Quote(path) + " has no " + wanted);
      }
      *pending.slot = match->Id();
    }
    _pending.clear();
  }

  TemplateLibrary& _templates;
  std::string _file;
  std::vector<SceneObject*> _roots;
  std::vector<PendingRef> _pending;
  std::vector<std::string> _templateStack;
};

void JsonFieldReader::RefField(const char* name, ObjectId& value, const RefTarget& target) {
  const json* v = Take(name);
  if (v == nullptr) return;
  value = {};
  if (v->is_null()) return;
  if (!v->is_string()) Fail(name, "expected an object's path or null");
  Place place = _place;
  place.field = name;
  _builder.AddPending({&value, v->get<std::string>(), _refBase, target, place});
}

void JsonFieldReader::RefListField(const char* name, RefListAccess& list, const RefTarget& target) {
  const json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_array()) Fail(name, "expected an array of object paths");
  list.Resize(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& item = (*v)[i];
    list.At(i) = {};
    if (item.is_null()) continue;
    if (!item.is_string()) Fail(name, "expected an array of object paths");
    Place place = _place;
    place.field = std::string(name) + "[" + std::to_string(i) + "]";
    _builder.AddPending({&list.At(i), item.get<std::string>(), _refBase, target, place});
  }
}

void JsonFieldReader::TemplateField(const char* name, const TemplateAsset*& value,
                                    const RefTarget& target) {
  const json* v = Take(name);
  if (v == nullptr) return;
  value = nullptr;
  if (v->is_null()) return;
  if (!v->is_string()) Fail(name, "expected a template file's path or null");
  Place place = _place;
  place.field = name;
  const TemplateAsset* asset = _builder.Template(v->get<std::string>(), place);
  if (!target.IsObject()) {
    // The template's root must carry the component the field expects.
    const json& components = asset->description.value("components", json::array());
    bool found = false;
    for (const json& component : components) {
      ComponentRegistry::Made made =
          ComponentRegistry::Global().Make(component.value("type", std::string()));
      if (made.component && target.matches(*made.component)) found = true;
    }
    if (!found) {
      place.Fail("the template's root has no " +
                 std::string(ComponentRegistry::Global().NameOf(*target.componentType)));
    }
  }
  value = asset;
}

}  // namespace

bool ReadDataFile(const std::filesystem::path& dataDir, const std::string& file, std::string& text,
                  std::string& error) {
  if (!IsSafeDataPath(file)) {
    error = Quote(file) + ": a data file is named by a relative path inside the data folder";
    return false;
  }
  std::ifstream stream(dataDir / file, std::ios::binary);
  if (!stream) {
    error = file + ": cannot be read (looked in " + (dataDir / file).string() + ")";
    return false;
  }
  std::ostringstream contents;
  contents << stream.rdbuf();
  text = contents.str();
  return true;
}

const TemplateAsset* TemplateLibrary::Get(const std::string& file, std::string& error) {
  if (auto it = _cache.find(file); it != _cache.end()) return it->second.get();
  std::string text;
  if (!ReadDataFile(_dataDir, file, text, error)) return nullptr;
  json description;
  try {
    description = json::parse(text);
  } catch (const json::parse_error& parseError) {
    error = file + ": malformed JSON: " + parseError.what();
    return nullptr;
  }
  auto asset = std::make_unique<TemplateAsset>(TemplateAsset{file, std::move(description)});
  // Build one copy now, so that a bad template is reported where it is named, not in play.
  const TemplateAsset* stored = asset.get();
  _cache[file] = std::move(asset);
  std::string buildError;
  if (!BuildTemplate(*stored, *this, buildError)) {
    _cache.erase(file);
    error = buildError;
    return nullptr;
  }
  return stored;
}

SceneBuild BuildScene(const std::string& text, const std::string& file,
                      TemplateLibrary& templates) {
  SceneBuild build;
  try {
    const json document = json::parse(text);
    Builder builder(templates, file);
    build.roots = builder.BuildSceneRoots(document);
  } catch (const json::parse_error& parseError) {
    build.roots.clear();
    build.error = file + ": malformed JSON: " + parseError.what();
  } catch (const LoadError& error) {
    build.roots.clear();
    build.error = error.message;
  }
  return build;
}

std::unique_ptr<SceneObject> BuildTemplate(const TemplateAsset& asset, TemplateLibrary& templates,
                                           std::string& error) {
  try {
    Builder builder(templates, asset.file);
    return builder.BuildTemplateRoot(asset);
  } catch (const LoadError& loadError) {
    error = loadError.message;
    return nullptr;
  }
}

}  // namespace engine
