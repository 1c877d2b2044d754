#pragma once
// A scene object: a name, a tag, an active flag, a transform in a hierarchy and components.
//
// The object owns its children and its components. An object is "live" once it belongs to a
// scene of the running engine; only then are hooks called. Objects built by the scene file
// loader stay detached until the whole file has been built and checked, so that a bad file
// never leaves half a scene behind.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineObject.h"

namespace engine {

class Scene;

class SceneObject final : public EngineObject {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Runs the enable or disable hooks of everything under this object at once.
  void SetActive(bool active);

  Scene* GetScene() const { return _scene; }
  bool IsLive() const { return _scene != nullptr; }

  // Hierarchy.
  SceneObject* Parent() const { return _parent; }
  std::size_t ChildCount() const { return _children.size(); }
  SceneObject& Child(std::size_t index) const { return *_children[index]; }
  std::size_t SiblingIndex() const;
  // Moves the object under another parent (nullptr: to the scene root) and, unless told
  // otherwise, keeps its world pose.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Room for this many children, for an object that takes them in during play.
  void ReserveChildren(std::size_t count) { _children.reserve(count); }
  // Takes a detached object (built by a loader) as the last child.
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  // A descendant by a path of child names separated by '/'; "" or "." is the object itself.
  SceneObject* Find(std::string_view relativePath) const;
  // The names from the scene root down to this object, separated by '/'.
  std::string Path() const;

  // Local pose, relative to the parent.
  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  void SetLocalPose(const Vec3& position, const Quat& rotation);

  // World pose.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  const Mat4& LocalToWorld() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetPose(const Vec3& position, const Quat& rotation);
  void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kWorldUp; }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  void LookAt(const Vec3& worldPoint, const Vec3& up = kWorldUp);

  // Components.
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component), kOverridesOnFrame<T>, kOverridesOnPhysicsStep<T>);
    return added;
  }
  // For the loader, which knows the type only at run time.
  Component& AttachComponent(std::unique_ptr<Component> component, bool wantsFrame,
                             bool wantsPhysicsStep);

  // Every search, here and scene-wide, skips components marked for destruction.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (component->_destroyRequested) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components) {
      if (component->_destroyRequested) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
      if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && IsLive()) return nullptr;
    if (T* match = GetComponent<T>()) return match;
    for (const auto& child : _children) {
      if (T* match = child->GetComponentInChildren<T>(includeInactive)) return match;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy && IsLive()) return;
    GetComponents(out);
    for (const auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
  }

 private:
  friend class Engine;
  friend class Scene;

  void MarkWorldDirty();
  void UpdateWorld() const;
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<SceneObject> DetachFromOwner();

  std::string _name;
  std::string _tag;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  bool _unloaded = false;  // its scene is being unloaded and its hooks have run
  Scene* _scene = nullptr;
  SceneObject* _parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;

  Vec3 _localPosition{0.0f};
  Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 _localScale{1.0f};

  mutable bool _worldDirty = true;
  mutable Mat4 _localToWorld{1.0f};
  mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 _worldScale{1.0f};
};

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

}  // namespace engine
