#pragma once
// How a component describes its tunable fields, once, for everything that needs them: the scene
// file loader, the copies a pool makes of a template, tests and tools.
//
//   void DescribeFields(FieldVisitor& fields) override {
//     fields.Field("_speed", _speed);
//     fields.Field("_target", _target);   // a Ref<SceneObject> or Ref<SomeComponent>
//     fields.Field("_player", _player, engine::Required);
//     fields.Field("_maxParticles", _maxParticles, engine::Range{1, 10000});
//     fields.Field("_duration", _duration, engine::Range{0.01, 600});
//     fields.Field("_share", _share, engine::kFraction);
//   }
//
// Required: a reference the component cannot work without. The loader rejects a scene or a
// template that leaves it unset, after a scene's overrides of its template instances are
// applied; a template copied during play must set it by itself. A required reference list needs
// at least one entry and every entry set; a required template field must name a template.
//
// Range: the bounds, both included, of a number; the loader rejects a file with a value outside
// them. Every whole number that sizes memory or work has one, and so has every number that play
// divides by or waits on: a speed or a duration of 0, or of 1e-40, never ends a level, and one
// of 3.4e38 never begins the next step. A list of numbers holds each of them to the range.

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/EngineObject.h"

namespace engine {

class Component;
class SceneObject;
struct TemplateAsset;

struct RequiredField {};
inline constexpr RequiredField Required{};

struct Range {
  double min;
  double max;
};

// A share of something: from 0 to 1.
inline constexpr Range kFraction{0, 1};

// What a reference field may point at: a scene object, or a component of some type found on
// the object that the reference names.
struct RefTarget {
  const std::type_info* componentType;  // nullptr: the reference names a scene object
  bool (*matches)(const Component&);

  bool IsObject() const { return componentType == nullptr; }

  template <class T>
  static RefTarget Of() {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return {nullptr, nullptr};
    } else if constexpr (std::is_same_v<T, Component>) {
      return {&typeid(T), [](const Component&) { return true; }};
    } else {
      return {&typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
    }
  }
};

// A list of references of one type, seen without its element type.
class RefListAccess {
 public:
  virtual ~RefListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual ObjectId& At(std::size_t index) = 0;
};

// A field that names a template file, of which copies can be made during play.
template <class T>
struct TemplateRef {
  const TemplateAsset* asset = nullptr;
  explicit operator bool() const { return asset != nullptr; }
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, std::int32_t& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char* name, Vec2& value) = 0;
  virtual void Field(const char* name, Vec3& value) = 0;
  virtual void Field(const char* name, Vec4& value) = 0;  // colours: [r, g, b, a] or "#RRGGBB"
  virtual void Field(const char* name, Quat& value) = 0;  // Euler angles in degrees in files
  virtual void Field(const char* name, std::vector<float>& value) = 0;
  virtual void Field(const char* name, std::vector<Vec3>& value) = 0;
  virtual void Field(const char* name, std::vector<std::string>& value) = 0;
  // Visitors that check no bounds see a bounded number as any other.
  virtual void Field(const char* name, std::int32_t& value, Range /*range*/) { Field(name, value); }
  virtual void Field(const char* name, float& value, Range /*range*/) { Field(name, value); }
  virtual void Field(const char* name, std::vector<float>& value, Range /*range*/) {
    Field(name, value);
  }

  template <class T>
  void Field(const char* name, Ref<T>& value) {
    RefField(name, reinterpret_cast<ObjectId&>(value), RefTarget::Of<T>(), false);
  }
  template <class T>
  void Field(const char* name, Ref<T>& value, RequiredField) {
    RefField(name, reinterpret_cast<ObjectId&>(value), RefTarget::Of<T>(), true);
  }

  template <class T>
  void Field(const char* name, std::vector<Ref<T>>& value) {
    RefList(name, value, false);
  }
  template <class T>
  void Field(const char* name, std::vector<Ref<T>>& value, RequiredField) {
    RefList(name, value, true);
  }

  template <class T>
  void Field(const char* name, TemplateRef<T>& value) {
    TemplateField(name, value.asset, RefTarget::Of<T>(), false);
  }
  template <class T>
  void Field(const char* name, TemplateRef<T>& value, RequiredField) {
    TemplateField(name, value.asset, RefTarget::Of<T>(), true);
  }

  // Enumerations are stored as their integer value.
  template <class E>
  requires std::is_enum_v<E>
  void Field(const char* name, E& value) {
    auto raw = static_cast<std::int32_t>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }

 protected:
  virtual void RefField(const char* name, ObjectId& value, const RefTarget& target,
                        bool required) = 0;
  virtual void RefListField(const char* name, RefListAccess& list, const RefTarget& target,
                            bool required) = 0;
  virtual void TemplateField(const char* name, const TemplateAsset*& value, const RefTarget& target,
                             bool required) = 0;

 private:
  template <class T>
  void RefList(const char* name, std::vector<Ref<T>>& value, bool required) {
    // The loader and the dereference check see each entry as the id it holds.
    static_assert(sizeof(Ref<T>) == sizeof(ObjectId));
    struct Access final : RefListAccess {
      explicit Access(std::vector<Ref<T>>& list) : list(list) {}
      std::size_t Size() const override { return list.size(); }
      void Resize(std::size_t size) override { list.resize(size); }
      ObjectId& At(std::size_t index) override { return reinterpret_cast<ObjectId&>(list[index]); }
      std::vector<Ref<T>>& list;
    } access(value);
    RefListField(name, access, RefTarget::Of<T>(), required);
  }
};

// A visitor that looks at references only (checks and searches over the described fields):
// every value field is passed over.
class ReferenceFieldVisitor : public FieldVisitor {
 public:
  void Field(const char*, bool&) override {}
  void Field(const char*, std::int32_t&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vec2&) override {}
  void Field(const char*, Vec3&) override {}
  void Field(const char*, Vec4&) override {}
  void Field(const char*, Quat&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Field(const char*, std::vector<Vec3>&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  using FieldVisitor::Field;
};

}  // namespace engine
