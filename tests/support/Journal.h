#pragma once
// Test helpers: a component that writes every hook it receives into a shared journal, and an
// engine fixture that steps frames of a fixed length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/render/Drawable.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("step"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  void DescribeFields(engine::FieldVisitor& fields) override {
    fields.Field("_label", _label);
    fields.Field("_count", _count);
    fields.Field("_speed", _speed);
    fields.Field("_flag", _flag);
    fields.Field("_offset", _offset);
    fields.Field("_colour", _colour);
    fields.Field("_target", _target);
    fields.Field("_partner", _partner);
    fields.Field("_drawn", _drawn);
    fields.Field("_list", _list);
  }

  void Note(const std::string& what) {
    if (_journal != nullptr) _journal->push_back(_label + ":" + what);
  }

  Journal* _journal = nullptr;
  std::string _label;
  std::int32_t _count = 0;
  float _speed = 0;
  bool _flag = false;
  engine::Vec3 _offset{0.0f};
  engine::Vec4 _colour{1.0f};
  engine::Ref<engine::SceneObject> _target;
  engine::Ref<Recorder> _partner;
  engine::Ref<engine::Drawable> _drawn;  // a base of several registered types
  std::vector<engine::Ref<engine::SceneObject>> _list;
};

// A component that no other test type derives from, for references of a specific type.
class Marker : public engine::Component {
 public:
  void DescribeFields(engine::FieldVisitor& fields) override { fields.Field("_value", _value); }
  float _value = 0;
};

// Something drawn, for the parts of the game that switch models off.
class Model : public engine::Drawable {};

inline void RegisterTestComponents() {
  RegisterGameComponents();
  engine::ComponentRegistry::Global().Register<Recorder>("Recorder");
  engine::ComponentRegistry::Global().Register<Marker>("Marker");
  engine::ComponentRegistry::Global().Register<Model>("Model");
}

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineTest() { RegisterTestComponents(); }

  void Frames(int count, float frameTime = kFrame) {
    for (int i = 0; i < count; ++i) engine.RunFrame(frameTime);
  }

  Recorder& AddRecorder(engine::SceneObject& object, const std::string& label) {
    return object.AddComponent<Recorder>(&journal, label);
  }

  Journal journal;
  engine::Engine engine{engine::EngineSettings{GAME_DATA_DIR, 1}};
};

}  // namespace test
