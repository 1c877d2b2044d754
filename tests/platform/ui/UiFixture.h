/*
 * Gives interface tests a complete engine that they drive one frame at a time. Pointer steps set
 * the input state and then run a frame, during which the interface calls the hooks of the logging
 * component. That component writes to the journal of the running test through a static pointer,
 * which the fixture sets on construction and clears on destruction. Tests then read the journal or
 * the overlay's quads.
 */
#pragma once
// Interface tests: an engine on a throw-away data folder (for pictures, fonts and controller
// files), a tiny scene from a JSON string, and a finger that presses and releases.

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiComponents.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

namespace test {

// Writes the pointer hooks it receives into the fixture's journal as "label:down" and so on.
class PointerLog : public engine::Component {
 public:
  // Static because the registry creates the components from scene data, which leaves no way to
  // hand each one its journal.
  inline static Journal* journal = nullptr;

  void DescribeFields(engine::FieldVisitor& fields) override { fields.Field("_label", _label); }
  void OnPointerDown(const engine::PointerEvent&) override { Note("down"); }
  void OnPointerUp(const engine::PointerEvent&) override { Note("up"); }
  void OnPointerClick(const engine::PointerEvent&) override { Note("click"); }

 private:
  void Note(const char* what) {
    if (journal != nullptr) journal->push_back(_label + ":" + what);
  }
  std::string _label;
};

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiTest() {
    RegisterTestComponents();
    engine::RegisterUiComponents();
    engine::ComponentRegistry::Global().Register<PointerLog>("PointerLog");
    PointerLog::journal = &journal;
  }
  // Runs before the members are destroyed, so a hook called while the engine shuts down finds null
  // instead of a dead journal.
  ~UiTest() override { PointerLog::journal = nullptr; }

  void Load(const std::string& json) { ASSERT_TRUE(engine.LoadSceneFromText(json, "ui-test")); }

  template <class T>
  T& Get(const std::string& path) {
    engine::SceneObject* object = engine.ActiveScene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  engine::SceneObject& Object(const std::string& path) { return *engine.ActiveScene().Find(path); }

  void Frames(int count, float frameTime = kFrame) {
    for (int i = 0; i < count; ++i) engine.RunFrame(frameTime);
  }
  void Press(engine::Vec2 at) {
    // The flags are down, held and up. Down lasts for one frame only; afterwards the pointer stays
    // held, so further frames do not count as new presses.
    engine.GetInput().SetPointer({true, true, false, at});
    engine.RunFrame(kFrame);
    engine.GetInput().SetPointer({false, true, false, at});
  }
  void Release(engine::Vec2 at) {
    engine.GetInput().SetPointer({false, false, true, at});
    engine.RunFrame(kFrame);
    engine.GetInput().SetPointer({false, false, false, at});
  }
  void Tap(engine::Vec2 at) {
    Press(at);
    Release(at);
  }

  std::vector<engine::ScreenQuad>& ScreenQuads() {
    return engine::Overlay::Of(engine).ScreenQuads();
  }

  Journal journal;
  DataFolder data;
  // Declared last because it is built from the data folder's root. It is also destroyed first,
  // while the folder still exists.
  engine::Engine engine{engine::EngineSettings{data.Root(), 1}};
};

}  // namespace test
