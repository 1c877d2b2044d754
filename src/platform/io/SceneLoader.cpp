/*
 * Turns the JSON of scene and template files into detached object trees with their references
 * filled in. A Builder walks the description depth first, creates objects and components, and lets
 * each component pull its fields through a JsonFieldReader. References are only queued during the
 * walk, because their targets may not exist yet; once the tree stands they are resolved, and then
 * required fields are checked. Templates named by fields are collected on the way and, unless they
 * already passed, built once by themselves as a test. Faults travel as LoadError exceptions up to
 * Guarded, which turns them into the error text callers get.
 */
#include "platform/io/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/io/DataDocument.h"
#include "platform/io/FileRead.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace engine {

using nlohmann::json;

// A parsed template file. Template fields, the builder's stack and the list of copied templates
// hold plain pointers to it, so it must stay at its address while any of them is in use.
struct TemplateAsset {
  std::string file;  // path in the data folder, for messages
  json description;
  // What the loader learnt of it: whether one copy made by itself passed every check, or why
  // one failed. The library hands assets out as const; this is bookkeeping, not content.
  mutable bool complete = false;
  // Empty until a check fails. Empty together with `complete` being false means the template has
  // not been tried yet, which is the state CheckCopiedTemplates looks for.
  mutable std::string incompleteError;
};

namespace {

// The class name in a type's mangled name, without its namespaces: "N6engine8DrawableE" and
// "8Drawable" both give "Drawable". Component classes are plain named classes, so reading the
// length-prefixed names is enough; the full demangler would add 18 KB to the web download.
std::string UnqualifiedClassName(std::string_view mangled) {
  // For "N6engine8DrawableE" the scan starts after the N, reads 6 and takes "engine", then reads 8
  // and takes "Drawable", and stops at the E, which is no digit. A name that has no length where
  // the scan starts comes back whole, since `last` begins as the full text.
  std::string_view last = mangled;
  std::size_t at = mangled.starts_with('N') ? 1 : 0;
  while (at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at]))) {
    std::size_t length = 0;
    while (at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at]))) {
      length = length * 10 + static_cast<std::size_t>(mangled[at++] - '0');
    }
    // A length that runs past the end means the text does not have the expected form, so it is
    // shown unchanged instead of being cut at a wrong place.
    if (length > mangled.size() - at) return std::string(mangled);
    last = mangled.substr(at, length);
    at += length;
  }
  return std::string(last);
}

// A component type as the files name it; a type that is no component of its own (the base of
// several, such as every drawable) by its class name in the code.
std::string ComponentTypeName(const std::type_info& type) {
  const std::string registered = ComponentRegistry::Global().NameOf(type);
  if (registered != "?") return registered;
  return UnqualifiedClassName(type.name());
}

// What an object holds, for a report that it lacks something: "BoxCollider, AbsorbableObject".
std::string ComponentList(const SceneObject& object) {
  std::string list;
  for (const auto& component : object.Components()) {
    if (!list.empty()) list += ", ";
    list += component->TypeName();
  }
  // Worded to follow "it has" in the message of ResolveReferences: "it has only BoxCollider" or
  // "it has no components".
  return list.empty() ? "no components" : "only " + list;
}

// A number as a file would write it: 600, 0.01, 1e-40. printf rather than a string stream,
// which would bring the stream library into the web download; the game never changes the C
// locale, so the decimal point is a point.
std::string NumberText(double number) {
  // "%g" keeps six significant digits, so 2147483647 shows as 2.14748e+09. The longest such text,
  // like "-1.79769e+308", fits the buffer with room to spare.
  char text[32];
  std::snprintf(text, sizeof(text), "%g", number);
  return text;
}

// Thrown inside the loader only, caught at its edge and turned into a SceneBuild error.
struct LoadError {
  std::string message;
};

// Wraps the text without escaping anything in it, so the result suits messages and not JSON.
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

  // Leaves out the parts that are empty, so a place can be filled in step by step as the loader
  // goes from file to object, component and field. It never returns, and callers count on that:
  // after a failed check they go straight on to use the iterator or value that the check was
  // about.
  [[noreturn]] void Fail(const std::string& problem) const {
    std::string message = file;
    if (!objectPath.empty()) message += ": object " + Quote(objectPath);
    if (!component.empty()) message += ": component " + Quote(component);
    if (!field.empty()) message += ": field " + Quote(field);
    throw LoadError{message + ": " + problem};
  }
};

// A root has no parent path and so gets no leading slash; "Road" and "Segment 1" give
// "Road/Segment 1", the same form that references in a scene are written in.
std::string ChildPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// Any fault of the file (syntax, a number beyond double range, nesting past the limit) becomes
// a LoadError naming the file.
json ParseJson(const std::string& text, const std::string& file) {
  json document;
  std::string error;
  if (!ParseDataDocument(text, file, document, error)) throw LoadError{std::move(error)};
  return document;
}

// A JSON number as a float; false for anything else or a number beyond float range.
bool ToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double number = v.get<double>();
  // The range is tested on the double before the cast, because converting a double beyond float's
  // range is undefined behaviour. 1e39 is refused here, while 1e-50 passes and rounds to 0.
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

// Judges the path by its text alone, without touching the disk. Any ".." part is refused, even in
// "scenes/../a.json", which would stay inside the folder; parts are compared whole, so a file
// called "a..b.json" is accepted.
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
  // The address of the field or list entry that receives the id. It holds until the end of the
  // build because components are kept by pointer and do not move with their objects' owners; list
  // entries can move, so RefListField forgets them before it resizes.
  ObjectId* slot;  // nullptr once a later value of the field (an override) replaced it
  std::string path;
  SceneObject* base;  // resolve below this object; nullptr: from the scene's roots
  RefTarget target;
  // Kept with the reference because a missing target shows only at the end of the build, when the
  // reader that knew the place is gone.
  Place place;
};

// Declared ahead because reader and builder need each other: the builder creates readers, and
// readers queue their references with the builder. The reader's members that call the builder are
// therefore defined after it.
class Builder;

// Reads the described fields of one component from its JSON object and records which keys it
// used, so that keys that name no field can be reported.
class JsonFieldReader final : public FieldVisitor {
 public:
  // Holds the builder and the JSON by reference, so both must outlive the reader; ReadFields makes
  // one for a single pass over one component.
  JsonFieldReader(Builder& builder, const json& fields, Place place, SceneObject* refBase)
      : _builder(builder), _fields(fields), _place(std::move(place)), _refBase(refBase) {}

  // A key that is absent leaves the value as it was. That makes the component's own initial value
  // the default, and lets an override change just the keys it names; the other overloads keep the
  // same rule.
  void Field(const char* name, bool& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_boolean()) Fail(name, "expected true or false");
      value = v->get<bool>();
    }
  }
  void Field(const char* name, std::int32_t& value) override {
    if (const json* v = Take(name)) value = WholeNumber(name, *v);
  }
  void Field(const char* name, std::int32_t& value, Range range) override {
    if (const json* v = Take(name)) {
      const std::int32_t number = WholeNumber(name, *v);
      if (number < range.min || number > range.max) {
        Fail(name, "expected a whole number from " + NumberText(range.min) + " to " +
                       NumberText(range.max) + ", got " + std::to_string(number));
      }
      value = number;
    }
  }
  void Field(const char* name, float& value) override {
    if (const json* v = Take(name)) value = Number(name, *v);
  }
  void Field(const char* name, float& value, Range range) override {
    if (const json* v = Take(name)) value = Bounded(name, Number(name, *v), range);
  }
  // The bounds are applied to the stored list and not to the JSON, so they hold for the
  // component's default numbers too when the key is absent.
  void Field(const char* name, std::vector<float>& value, Range range) override {
    Field(name, value);
    for (float number : value) Bounded(name, number, range);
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
  // Files give a rotation as three Euler angles, not as the four parts of a quaternion.
  void Field(const char* name, Quat& value) override {
    if (const json* v = Take(name)) value = EulerToQuat(ReadVec3(name, *v));
  }
  void Field(const char* name, std::vector<float>& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array()) Fail(name, "expected an array of numbers");
      // A given list replaces the whole old one, defaults included; an override cannot append to
      // what the template listed.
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
    // Must run after DescribeFields, which fills `_used` through Take. "type" and "enabled" are
    // handled by the builder before the component sees its fields, so they would otherwise be
    // reported as unknown.
    for (const auto& [key, unused] : _fields.items()) {
      if (key == "type" || key == "enabled") continue;
      if (_used.count(key) == 0) Fail(key.c_str(), "the component has no such field");
    }
  }

 protected:
  void RefField(const char* name, ObjectId& value, const RefTarget& target, bool required) override;
  void RefListField(const char* name, RefListAccess& list, const RefTarget& target,
                    bool required) override;
  void TemplateField(const char* name, const TemplateAsset*& value, const RefTarget& target,
                     bool required) override;

 private:
  // The Field, RefField, RefListField and TemplateField members all look their key up here, which
  // marks it as used. A new overload that went to `_fields` directly would have its key reported
  // by CheckAllUsed.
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
  std::int32_t WholeNumber(const char* name, const json& v) const {
    // Goes by how the number is written, not by its value: the JSON library holds 5.0 as a
    // floating-point number, so it is refused where 5 is accepted.
    if (!v.is_number_integer()) Fail(name, "expected a whole number");
    // The library keeps non-negative whole numbers of a file as unsigned 64-bit and negative ones
    // as signed, and each has to be compared in its own type. Read as signed, 18446744073709551615
    // would turn into -1 and seem to fit.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                          : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) Fail(name, "the number does not fit a 32-bit integer");
    return static_cast<std::int32_t>(v.get<std::int64_t>());
  }
  // The bounds are compared as floats, as the value was read: 0.01 in a file is a float a little
  // below the double 0.01, and still the bound.
  float Bounded(const char* name, float number, Range range) const {
    if (number < static_cast<float>(range.min) || number > static_cast<float>(range.max)) {
      Fail(name, "expected a number from " + NumberText(range.min) + " to " +
                     NumberText(range.max) + ", got " + NumberText(number));
    }
    return number;
  }
  float Number(const char* name, const json& v) const {
    if (!v.is_number()) Fail(name, "expected a number");
    float number = 0;
    if (!ToFloat(v, number)) Fail(name, "the number is out of range");
    return number;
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
      // The length is tested first, so `text[0]` is there to read, and the search for a character
      // that is no hex digit starts after the '#'.
      const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
      if (!shapeOk) Fail(name, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
      // The digits are checked above; std::stoul would bring its exceptions into the download.
      auto digit = [&](std::size_t at) {
        // Lowering the letter first makes 'F' and 'f' both 15. One comparison with '9' is enough
        // to tell digits from letters, because only hex digits get this far.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        return c <= '9' ? c - '0' : c - 'a' + 10;
      };
      auto channel = [&](std::size_t at) {
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502; "FF" gives 255 and so exactly
        // 1.
        return static_cast<float>(digit(at) * 16 + digit(at + 1)) / 255.0f;
      };
      return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    // The array form always needs its fourth number; only the text form may leave alpha out and
    // get 1.
    const auto n = Numbers(name, v, 4);
    return {n[0], n[1], n[2], n[3]};
  }

  Builder& _builder;
  const json& _fields;
  Place _place;
  SceneObject* _refBase;
  std::set<std::string> _used;
};

// Reports the first required field that a finished build leaves unset.
class RequiredFieldCheck final : public ReferenceFieldVisitor {
 public:
  // Goes through the same DescribeFields as the reader, but only looks at the values. It has to
  // run after the references are resolved, since a queued reference still looks unset.
  explicit RequiredFieldCheck(Place place) : _place(std::move(place)) {}

 protected:
  void RefField(const char* name, ObjectId& value, const RefTarget&, bool required) override {
    // An explicit null in the file ends up here just like a missing key, because both leave the
    // empty id in the field.
    if (required && value == ObjectId{}) Fail(name, "a required reference is unset");
  }
  void RefListField(const char* name, RefListAccess& list, const RefTarget&,
                    bool required) override {
    if (!required) return;
    if (list.Size() == 0) Fail(name, "a required list of references is empty");
    // A null item keeps its entry in the list, so a list of the right length can still have gaps.
    // The message names the entry by its index, counted from 0.
    for (std::size_t i = 0; i < list.Size(); ++i) {
      if (list.At(i) == ObjectId{}) {
        Fail((std::string(name) + "[" + std::to_string(i) + "]").c_str(),
             "an entry of a required list of references is unset");
      }
    }
  }
  void TemplateField(const char* name, const TemplateAsset*& value, const RefTarget&,
                     bool required) override {
    if (required && value == nullptr) Fail(name, "a required template is not named");
  }

 private:
  [[noreturn]] void Fail(const char* field, const std::string& problem) const {
    Place place = _place;
    place.field = field;
    place.Fail(problem);
  }

  Place _place;
};

// A template named by a template field: copies of it are made during play, so it must pass
// every check by itself.
struct CopiedTemplate {
  const TemplateAsset* asset;
  // The field that asked for the template, so that a fault inside the template file is also
  // reported where someone chose to use it.
  Place namedAt;
};

// Builds detached objects from descriptions and collects the references to resolve at the end.
class Builder {
 public:
  // One Builder serves one build: the object count, the roots and the queue of references start
  // empty and are not reset for another. `copied` belongs to the caller and is only added to, so
  // it can be worked through after the builder is gone.
  Builder(TemplateLibrary& templates, std::string file, std::vector<CopiedTemplate>& copied)
      : _templates(templates), _file(std::move(file)), _copied(copied) {}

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
      roots.push_back(BuildObject(description, _file, "", nullptr, 1));
      // The plain pointer stays good while `roots` grows, because the vector moves the owning
      // pointers and not the objects.
      _roots.push_back(roots.back().get());
    }
    // Only now do all the roots exist, so a reference in the first object may lead to one in the
    // last.
    Finish();
    return roots;
  }

  std::unique_ptr<SceneObject> BuildTemplateRoot(const TemplateAsset& asset) {
    // `_roots` stays empty in this kind of build; it is not needed, since references inside a
    // template start from the template's own root.
    std::unique_ptr<SceneObject> root = BuildInstanceOf(asset, "", 1);
    Finish();
    return root;
  }

  void AddPending(PendingRef pending) {
    // Keeps at most one live entry for a slot. The map stores an index and not a pointer, because
    // `_pending` may move its entries as it grows.
    ForgetPending(pending.slot);
    _pendingBySlot[pending.slot] = _pending.size();
    _pending.push_back(std::move(pending));
  }

  // A field read again (an override) replaces what was read before, and a list may move.
  void ForgetPending(const ObjectId* slot) {
    auto it = _pendingBySlot.find(slot);
    if (it == _pendingBySlot.end()) return;
    // The entry is blanked and left in place, since erasing it would shift the indexes that the
    // map holds for later entries. ResolveReferences skips blanked ones.
    _pending[it->second].slot = nullptr;
    _pendingBySlot.erase(it);
  }

  const TemplateAsset* Template(const std::string& file, const Place& place) {
    std::string error;
    const TemplateAsset* asset = _templates.Get(file, error);
    if (asset == nullptr) place.Fail(error);
    return asset;
  }

  void NameCopiedTemplate(const TemplateAsset& asset, const Place& place) {
    // The same template may be listed several times before it is checked; CheckCopiedTemplates
    // still builds it only once.
    if (!asset.complete) _copied.push_back({&asset, place});
  }

 private:
  // `file` is the file the description comes from; `parentPath` the path of its parent in the
  // scene (for messages); `refBase` the object that references start from (nullptr: the
  // scene's roots); `depth` the object's depth in the build, 1 for a root.
  std::unique_ptr<SceneObject> BuildObject(const json& description, const std::string& file,
                                           const std::string& parentPath, SceneObject* refBase,
                                           int depth) {
    Place place{file, parentPath, "", ""};
    if (!description.is_object()) place.Fail("expected an object description");
    // The name is looked up ahead of everything else so that faults found before the object exists
    // can already point to it. A name of the wrong type is passed over here and reported by
    // BuildContent.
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
      object = BuildInstanceOf(*Template(tmpl->get<std::string>(), place), parentPath, depth);
    } else {
      if (description.contains("overrides")) place.Fail("\"overrides\" needs a \"template\"");
      object = NewObject(place, depth);
    }
    // This runs for template instances as well. The name, tag, active flag and pose given here
    // replace those of the template, while components and children are added to the ones it
    // brought.
    BuildContent(*object, description, file, parentPath, refBase, depth);
    if (auto overrides = description.find("overrides"); overrides != description.end()) {
      // The path is taken anew from the object, because an instance whose description gives no
      // name keeps the one from its template.
      place.objectPath = ChildPath(parentPath, object->Name());
      // References in overrides start from `refBase`, as do the others in the file that holds the
      // overrides, and not from the root of the instance they change.
      ApplyOverrides(*object, *overrides, place, refBase);
    }
    return object;
  }

  // A template's root object; references inside the template start from that root.
  std::unique_ptr<SceneObject> BuildInstanceOf(const TemplateAsset& asset,
                                               const std::string& parentPath, int depth) {
    Place place{asset.file, parentPath, "", ""};
    const json& description = asset.description;
    if (auto name = description.find("name"); name != description.end() && name->is_string()) {
      place.objectPath = ChildPath(parentPath, name->get<std::string>());
    }
    // The depth limit bounds the stack, so this search stays short.
    if (std::find(_templateStack.begin(), _templateStack.end(), &asset) != _templateStack.end()) {
      // Comparing addresses works because the library keeps one asset for each file name. With
      // a.json > b.json > a.json the second a.json is stopped here, before the recursion runs on
      // to the depth limit.
      place.Fail("the template contains itself");
    }
    if (!description.is_object()) place.Fail("expected an object description");
    // "template" and "overrides" are not among the keys, so a template's root cannot itself be an
    // instance. Templates nest only through children, which makes each nested one at least a level
    // deeper.
    static const std::set<std::string> kKeys = {"name",     "tag",   "active",     "position",
                                                "rotation", "scale", "components", "children"};
    CheckKeys(description, kKeys, place);
    // A fault thrown below skips the matching pop. The stack is not used again then, as the whole
    // Builder is dropped along with the failed build.
    _templateStack.push_back(&asset);
    std::unique_ptr<SceneObject> root = NewObject(place, depth);
    BuildContent(*root, description, asset.file, parentPath, root.get(), depth);
    _templateStack.pop_back();
    return root;
  }

  std::unique_ptr<SceneObject> NewObject(const Place& place, int depth) {
    // The objects of a build are all made here, those of template instances included, so the
    // limits cover the expanded tree and not one file's text. A template of ten objects placed ten
    // times counts as a hundred, which is how a few short files could otherwise grow without
    // bound.
    if (depth > kMaxObjectDepth) {
      place.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels" +
                 TemplateChain());
    }
    if (++_objectCount > kMaxObjects) {
      place.Fail("the file makes more than " + std::to_string(kMaxObjects) + " objects" +
                 TemplateChain());
    }
    return std::make_unique<SceneObject>();
  }

  // " (in templates a.json > b.json)", the instances being built, outermost first; a long
  // chain shows its ends.
  std::string TemplateChain() const {
    constexpr std::size_t kEnds = 4;
    const std::size_t count = _templateStack.size();
    if (count == 0) return "";
    std::string chain = " (in templates ";
    for (std::size_t i = 0; i < count; ++i) {
      // Up to nine names are shown in full. With twelve, the first four are written, then "... 4
      // more", and `i` is set to 7 so that the loop's own increment carries on at 8 with the last
      // four.
      if (count > 2 * kEnds + 1 && i == kEnds) {
        chain += " > ... " + std::to_string(count - 2 * kEnds) + " more";
        i = count - kEnds - 1;
        continue;
      }
      chain += (i > 0 ? " > " : "") + _templateStack[i]->file;
    }
    return chain + ")";
  }

  // Name, tag, pose, components and children of a description, onto `object`.
  void BuildContent(SceneObject& object, const json& description, const std::string& file,
                    const std::string& parentPath, SceneObject* refBase, int depth) {
    Place place{file, parentPath, "", ""};
    if (auto name = description.find("name"); name != description.end()) {
      if (!name->is_string()) place.Fail("\"name\" must be a text");
      object.SetName(name->get<std::string>());
    }
    // Built from the object's name and not from the JSON, so it is right for an instance that kept
    // its template's name.
    place.objectPath = ChildPath(parentPath, object.Name());
    ApplyObjectKeys(object, description, place);
    if (auto components = description.find("components"); components != description.end()) {
      if (!components->is_array()) place.Fail("\"components\" must be an array");
      for (const json& component : *components) AddComponent(object, component, place, refBase);
    }
    if (auto children = description.find("children"); children != description.end()) {
      if (!children->is_array()) place.Fail("\"children\" must be an array");
      for (const json& child : *children) {
        // The file and `refBase` pass on unchanged, so objects described in the same file look
        // their references up from the same starting point; only the path and the depth grow.
        object.AddChild(BuildObject(child, file, place.objectPath, refBase, depth + 1));
      }
    }
  }

  static void CheckKeys(const json& description, const std::set<std::string>& keys,
                        const Place& place) {
    // Refusing unknown keys makes a misspelt "postion" fail the load, where it would otherwise
    // quietly leave the default in place.
    for (const auto& [key, unused] : description.items()) {
      if (keys.count(key) == 0) place.Fail("unknown key " + Quote(key));
    }
  }

  // Tag, active flag and pose.
  void ApplyObjectKeys(SceneObject& object, const json& description, const Place& place) {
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
      Vec3 value;
      if (!it->is_array() || it->size() != 3 || !ToFloat((*it)[0], value.x) ||
          !ToFloat((*it)[1], value.y) || !ToFloat((*it)[2], value.z)) {
        place.Fail(Quote(key) + " must be an array of 3 numbers within range");
      }
      return value;
    };
    // The object's present value is the fallback, so an instance that gives no position or scale
    // keeps what its template set.
    object.SetLocalPosition(vec3("position", object.LocalPosition()));
    // The object holds its rotation as a quaternion, so there are no angles to pass as the
    // fallback. Setting it without the key would put zero in place of the template's rotation.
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
    // Remembered for the required-field check in Finish. The file is the one that describes the
    // component, which for parts of an instance is the template's and not the scene's.
    _built.push_back({&component, place.file});
    ReadFields(component, description, place, refBase);
  }

  void ReadFields(Component& component, const json& fields, const Place& place,
                  SceneObject* refBase) {
    // Handled here because it belongs to the component as such and is not one of its described
    // fields.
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
    // Entries are applied in order, so when two set the same field of the same component the later
    // one wins.
    for (const json& entry : overrides) {
      Place place = instancePlace;
      const auto text = [&](const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? &*it : nullptr;
      };
      const json* objectPath = entry.is_object() ? text("object") : nullptr;
      const json* componentType = entry.is_object() ? text("component") : nullptr;
      const auto fields = entry.is_object() ? entry.find("fields") : entry.end();
      // "object" may be left out but must be a text when present. The extra `contains` test tells
      // a value of the wrong type from an absent key, as both give a null `objectPath`.
      if (componentType == nullptr || fields == entry.end() || !fields->is_object() ||
          (entry.contains("object") && objectPath == nullptr)) {
        place.Fail("an override is {\"object\": path, \"component\": type, \"fields\": {...}}");
      }
      const std::string path = objectPath != nullptr ? objectPath->get<std::string>() : "";
      // Without "object" the path is empty and stands for the instance itself, so the path in
      // messages is not extended either.
      SceneObject* target = instance.Find(path);
      if (!path.empty()) place.objectPath += "/" + path;
      if (target == nullptr) place.Fail("the template has no such object");
      place.component = componentType->get<std::string>();
      Component* component = nullptr;
      for (const auto& candidate : target->Components()) {
        // The first component with the type name is taken; an override has no way to name a second
        // one of the same type on the object.
        if (place.component == candidate->TypeName()) {
          component = candidate.get();
          break;
        }
      }
      if (component == nullptr) place.Fail("the object has no such component");
      ReadFields(*component, *fields, place, refBase);
    }
  }

  void Finish() {
    // The order matters: the check below looks for empty ids, and a queued reference stays empty
    // until it is resolved. Waiting until the end also lets an override supply a required field
    // that the template left open.
    ResolveReferences();
    for (const auto& [component, file] : _built) {
      RequiredFieldCheck check(Place{file, component->Object().Path(), component->TypeName(), ""});
      component->DescribeFields(check);
    }
  }

  // A reference is "path" or, to pick one of several components, "path:ComponentType".
  void ResolveReferences() {
    for (const PendingRef& pending : _pending) {
      if (pending.slot == nullptr) continue;
      // "Road/Gate:BoxCollider" splits into the path "Road/Gate" and the type "BoxCollider".
      // Without a colon `find` gives npos, and `substr` then takes the whole text as the path.
      const std::size_t colon = pending.path.find(':');
      const std::string path = pending.path.substr(0, colon);
      const std::string typeName =
          colon == std::string::npos ? std::string() : pending.path.substr(colon + 1);
      SceneObject* object = nullptr;
      if (pending.base != nullptr) {
        object = pending.base->Find(path);
      } else {
        // "Road/Segment 1" looks for a root named "Road" and then for "Segment 1" below it; a path
        // without a slash leaves `rest` empty and means the root itself.
        const std::size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        const std::string rest =
            slash == std::string::npos ? std::string() : path.substr(slash + 1);
        for (SceneObject* root : _roots) {
          // Roots may share a name, so the search goes on past one that lacks the rest of the path
          // until another has it.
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
        // The field's type has to accept the component even when the reference names one, so a
        // written type can narrow the choice but not put a wrong kind into the field. Among
        // several that fit, the first is taken.
        if (pending.target.matches(*component) &&
            (typeName.empty() || typeName == component->TypeName())) {
          match = component.get();
          break;
        }
      }
      if (match == nullptr) {
        const std::string wanted =
            typeName.empty() ? ComponentTypeName(*pending.target.componentType) : typeName;
        pending.place.Fail("the object at " + Quote(path) + " has no " + wanted + " (it has " +
                           ComponentList(*object) + ")");
      }
      *pending.slot = match->Id();
    }
    // The slots point into components that leave the builder together with the roots, so none are
    // kept beyond this step.
    _pending.clear();
    _pendingBySlot.clear();
  }

  TemplateLibrary& _templates;
  std::string _file;
  std::vector<CopiedTemplate>& _copied;
  std::vector<SceneObject*> _roots;
  std::vector<PendingRef> _pending;
  std::unordered_map<const ObjectId*, std::size_t> _pendingBySlot;
  std::vector<const TemplateAsset*> _templateStack;
  std::vector<std::pair<Component*, std::string>> _built;  // and the file that describes it
  std::size_t _objectCount = 0;
};

// `required` is left to RequiredFieldCheck, because a field that is unset now may still be filled
// by an override.
void JsonFieldReader::RefField(const char* name, ObjectId& value, const RefTarget& target,
                               bool /*required*/) {
  const json* v = Take(name);
  if (v == nullptr) return;
  // An override may replace a reference that is still queued. If the old one stayed, resolving it
  // at the end would write over the new value, even over an explicit null.
  _builder.ForgetPending(&value);
  value = {};
  if (v->is_null()) return;
  if (!v->is_string()) Fail(name, "expected an object's path or null");
  Place place = _place;
  place.field = name;
  _builder.AddPending({&value, v->get<std::string>(), _refBase, target, place});
}

void JsonFieldReader::RefListField(const char* name, RefListAccess& list, const RefTarget& target,
                                   bool /*required*/) {
  const json* v = Take(name);
  if (v == nullptr) return;
  if (!v->is_array()) Fail(name, "expected an array of object paths");
  // Resizing may move the entries that references read earlier are waiting to fill.
  for (std::size_t i = 0; i < list.Size(); ++i) _builder.ForgetPending(&list.At(i));
  list.Resize(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const json& item = (*v)[i];
    // Cleared on purpose, so that a null item ends up unset whatever the entry held before.
    list.At(i) = {};
    if (item.is_null()) continue;
    if (!item.is_string()) Fail(name, "expected an array of object paths");
    Place place = _place;
    place.field = std::string(name) + "[" + std::to_string(i) + "]";
    // The entry's address may be taken now because the list has its final size; a later read of
    // the same list forgets these entries first.
    _builder.AddPending({&list.At(i), item.get<std::string>(), _refBase, target, place});
  }
}

// Whether a template's root lists a component that the field's type accepts.
bool RootCarries(const TemplateAsset& asset, const RefTarget& target) {
  if (!asset.description.is_object()) return false;
  auto components = asset.description.find("components");
  if (components == asset.description.end() || !components->is_array()) return false;
  // Works on the description without building the template. Parts with a wrong shape or an unknown
  // type are passed over, since this only asks about a match and the full build reports such
  // faults.
  for (const json& component : *components) {
    if (!component.is_object()) continue;
    auto type = component.find("type");
    if (type == component.end() || !type->is_string()) continue;
    // `matches` needs an actual component to test, so one is made just for the question and
    // dropped at the end of the loop step.
    ComponentRegistry::Made made = ComponentRegistry::Global().Make(type->get<std::string>());
    if (made.component && target.matches(*made.component)) return true;
  }
  return false;
}

void JsonFieldReader::TemplateField(const char* name, const TemplateAsset*& value,
                                    const RefTarget& target, bool /*required*/) {
  const json* v = Take(name);
  if (v == nullptr) return;
  // Unlike a reference to an object, a template is settled at once: only its file has to be
  // loaded, and nothing in the tree under construction is needed.
  value = nullptr;
  if (v->is_null()) return;
  if (!v->is_string()) Fail(name, "expected a template file's path or null");
  Place place = _place;
  place.field = name;
  const TemplateAsset* asset = _builder.Template(v->get<std::string>(), place);
  if (!target.IsObject() && !RootCarries(*asset, target)) {
    place.Fail("the template's root has no " + ComponentTypeName(*target.componentType));
  }
  // Only noted here and checked after the build. Building it on the spot would never end for a
  // template that names itself as the thing to copy.
  _builder.NameCopiedTemplate(*asset, place);
  value = asset;
}

// Checks, one after another, every template that the build named for copies during play, and
// those that they name in turn; each is checked once for the library's life.
void CheckCopiedTemplates(TemplateLibrary& templates, std::vector<CopiedTemplate>& copied) {
  // A list instead of recursion, to which each test build may add more. A template that names
  // itself is added again while it is being tested, but by the time that entry comes up it is
  // marked complete and passes without another build.
  while (!copied.empty()) {
    const CopiedTemplate next = copied.back();
    copied.pop_back();
    const TemplateAsset& asset = *next.asset;
    if (!asset.complete && asset.incompleteError.empty()) {
      try {
        // The built object is thrown away at once; only whether it could be made counts.
        Builder(templates, asset.file, copied).BuildTemplateRoot(asset);
        asset.complete = true;
      } catch (const LoadError& error) {
        asset.incompleteError = error.message;
      }
    }
    // Also reached for a template that failed earlier: the remembered message is reported at the
    // new place without building it again.
    if (!asset.complete) {
      next.namedAt.Fail(
          "copies of the template are made during play, so it must be complete "
          "by itself: " +
          asset.incompleteError);
    }
  }
}

// The one edge where a loader fault becomes an error message; nothing else escapes.
template <class Build>
std::string Guarded(const std::string& file, Build&& build) {
  try {
    build();
    // The empty string means success, so a fault's message must never be empty; callers test
    // nothing else.
    return "";
  } catch (const LoadError& error) {
    return error.message;
  } catch (const json::exception& fault) {
    // A fault of the JSON library does not know the file, so its name is put in front; a LoadError
    // already carries its own.
    return file + ": " + fault.what();
  }
}

}  // namespace

bool ReadDataFile(const std::filesystem::path& dataDir, const std::string& file, std::string& text,
                  std::string& error) {
  if (!IsSafeDataPath(file)) {
    error = Quote(file) + ": a data file is named by a relative path inside the data folder";
    return false;
  }
  const std::filesystem::path path = dataDir / file;
  // Passing an error code keeps `is_regular_file` from throwing. A path that does not exist then
  // simply counts as no file and gets the message below.
  std::error_code ignored;
  // A folder, a pipe or a device in place of a file would read as empty or never end.
  if (!std::filesystem::is_regular_file(path, ignored)) {
    error = file + ": cannot be read, it is not a file (looked in " + path.string() + ")";
    return false;
  }
  std::string problem;
  if (!ReadWholeFile(path, text, problem)) {
    error = file + ": " + problem + " (looked in " + path.string() + ")";
    return false;
  }
  return true;
}

bool ReadSceneList(const std::filesystem::path& dataDir, std::vector<std::string>& files,
                   std::string& error) {
  const std::string file = "scenes/scenes.json";
  std::string text;
  if (!ReadDataFile(dataDir, file, text, error)) return false;
  // Collected apart from `files`, so that a fault in a later entry leaves the caller's list as it
  // was.
  std::vector<std::string> read;
  error = Guarded(file, [&] {
    const json list = ParseJson(text, file);
    const Place place{file, "", "", ""};
    auto scenes = list.is_object() ? list.find("scenes") : list.end();
    if (scenes == list.end() || !scenes->is_array() || scenes->empty()) {
      place.Fail("expected {\"scenes\": [\"boot.json\", ...]} with at least one scene");
    }
    for (const json& entry : *scenes) {
      if (!entry.is_string()) place.Fail("every scene is a file name in scenes/");
      // Entries are relative to the scenes folder: "boot.json" becomes "scenes/boot.json". Whether
      // such a file exists is not looked at here.
      read.push_back("scenes/" + entry.get<std::string>());
    }
  });
  if (!error.empty()) return false;
  files = std::move(read);
  return true;
}

TemplateLibrary::TemplateLibrary(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

// Defined in this file because the cache's owning pointers can delete a TemplateAsset only where
// its full definition is known.
TemplateLibrary::~TemplateLibrary() = default;

const TemplateAsset* TemplateLibrary::Get(const std::string& file, std::string& error) {
  // The key is the path as it is written, so two spellings of one file give two assets. A hit
  // returns without touching `error`, so callers go by the returned pointer.
  if (auto it = _cache.find(file); it != _cache.end()) return it->second.get();
  std::string text;
  if (!ReadDataFile(_dataDir, file, text, error)) return nullptr;
  json description;
  error = Guarded(file, [&] { description = ParseJson(text, file); });
  if (!error.empty()) return nullptr;
  // Stored only after reading and parsing succeeded. A failed file leaves no entry behind and is
  // read again the next time it is asked for.
  auto& stored = _cache[file];
  stored = std::make_unique<TemplateAsset>();
  stored->file = file;
  stored->description = std::move(description);
  return stored.get();
}

SceneBuild BuildScene(const std::string& text, const std::string& file,
                      TemplateLibrary& templates) {
  SceneBuild build;
  build.error = Guarded(file, [&] {
    const json document = ParseJson(text, file);
    std::vector<CopiedTemplate> copied;
    build.roots = Builder(templates, file, copied).BuildSceneRoots(document);
    CheckCopiedTemplates(templates, copied);
  });
  // A fault in a copied template is found after the roots were stored, so they are dropped here; a
  // build with an error holds no objects.
  if (!build.error.empty()) build.roots.clear();
  return build;
}

std::unique_ptr<SceneObject> BuildTemplate(const TemplateAsset& asset, TemplateLibrary& templates,
                                           std::string& error) {
  std::unique_ptr<SceneObject> copy;
  error = Guarded(asset.file, [&] {
    std::vector<CopiedTemplate> copied;
    copy = Builder(templates, asset.file, copied).BuildTemplateRoot(asset);
    CheckCopiedTemplates(templates, copied);
  });
  if (!error.empty()) return nullptr;
  // Set only after the templates it names have passed as well. From then on this one is no longer
  // listed for checking when a field names it.
  asset.complete = true;
  return copy;
}

}  // namespace engine
