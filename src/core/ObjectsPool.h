#pragma once
// A pool of scene objects: the children of the pool's object. An object is free while its
// object is inactive; whoever takes one activates it, and it deactivates itself when done. When
// none is free the pool grows by one copy of its template. It never shrinks.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

template <class T>
class ObjectsPool : public engine::Component {
 public:
  // A free object, or a new copy. It is not activated, moved or reset: the caller does that.
  T* GetObject() {
    for (const engine::Ref<T>& object : _objects) {
      if (T* candidate = object.Get(); candidate != nullptr && Condition(*candidate))
        return candidate;
    }
    if (!_template) {
      engine::Log::Error("pool \"" + Object().Path() + "\" has no template to copy");
      return nullptr;
    }
    // The copy keeps the template's position and rotation, taken relative to the pool.
    engine::SceneObject* copy = GetEngine().Instantiate(*_template.asset, &Object());
    T* made = copy != nullptr ? copy->GetComponent<T>() : nullptr;
    if (made != nullptr) _objects.emplace_back(made);
    return made;
  }

  const std::vector<engine::Ref<T>>& Objects() const { return _objects; }

  void DescribeFields(engine::FieldVisitor& fields) override {
    fields.Field("_template", _template);
  }
  void OnCreate() override { Init(); }

 protected:
  // Takes the objects placed under the pool into it, inactive. Each is switched on once first,
  // so that it is created (an effect's particles given their room) with the level rather than
  // when it is first used in play; it is off again before it does anything.
  virtual void Init() {
    if (!_objects.empty()) return;
    engine::SceneObject& self = Object();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      engine::SceneObject& child = self.Child(i);
      if (!child.ActiveSelf() || child.ActiveInHierarchy()) continue;
      child.SetActive(false);
      child.SetActive(true);
    }
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      engine::SceneObject& child = self.Child(i);
      if (T* object = child.GetComponent<T>()) {
        _objects.emplace_back(object);
        child.SetActive(false);
      }
    }
  }

  // Whether an object of the pool may be handed out.
  virtual bool Condition(T& /*object*/) { return true; }

 private:
  engine::TemplateRef<T> _template;
  std::vector<engine::Ref<T>> _objects;
};
