/*
 * Keeps a tree of objects in which each parent owns its children, and holds their scene
 * membership, activation and poses in step. A pose change only marks the subtree dirty; the cached
 * world values are rebuilt on the next read, parents first. Belonging to a scene decides how
 * activation is settled: through the engine for live objects, by setting a flag for detached ones.
 * Every change of parent therefore updates links, scene, pose and activation, in that order.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

// Children and components go first, while this object is still whole.
SceneObject::~SceneObject() {
  _children.clear();
  _components.clear();
  // Each object counts itself out, so the scene must still exist here. It does when the scene
  // itself goes: its list of roots is declared after the count, and members are destroyed in
  // reverse order.
  if (_scene != nullptr) --_scene->_objectCount;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  if (IsLive()) {
    _scene->GetEngine().RefreshActivation(*this);
  } else {
    _activeInHierarchy = active && (_parent == nullptr || _parent->_activeInHierarchy);
  }
}

std::size_t SceneObject::SiblingIndex() const {
  // Needs a parent or a scene, because the siblings of a root are listed by its scene.
  const auto& siblings = _parent != nullptr ? _parent->_children : _scene->Roots();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* object = _parent; object != nullptr; object = object->_parent) {
    if (object == &ancestor) return true;
  }
  return false;
}

// Needs a parent or a scene, and the object must be in that owner's list. The pointer is moved out
// before the erase, which would otherwise destroy the object. The scene and its count stay as they
// are; the caller settles them.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  auto& owner = _parent != nullptr ? _parent->_children : _scene->_roots;
  auto it =
      std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  owner.erase(it);
  _parent = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  // Moving an object under itself or a descendant would close a loop that no root owns.
  if (parent == _parent || parent == this || (parent != nullptr && parent->IsDescendantOf(*this)))
    return;
  // Read while the old parent is still linked, since the world pose is worked out through it.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  // A detached root belongs to whoever built it; it joins a hierarchy through AddChild.
  const bool ownerKnown = _parent != nullptr || _scene != nullptr;
  // A move to the root goes into the list of the object's current scene, so without a scene there
  // is nowhere to put it.
  const bool destinationKnown = parent != nullptr || _scene != nullptr;
  if (!ownerKnown || !destinationKnown) {
    Log::Error("SetParent of \"" + Path() + "\": the object is not part of a scene");
    return;
  }
  std::unique_ptr<SceneObject> self = DetachFromOwner();
  auto& siblings = parent != nullptr ? parent->_children : _scene->_roots;
  // Pools hand their objects out one by one (traffic onto the road): a list that must grow to
  // take a child makes room for every object of the scene at once, so that a running level
  // does not allocate whenever its traffic reaches a new high.
  if (siblings.size() == siblings.capacity()) {
    const Scene* destination = parent != nullptr ? parent->_scene : _scene;
    const std::size_t objects = destination != nullptr ? destination->ObjectCount() : 0;
    // With 4 children in a full list and 300 objects in the scene this reserves 300; under a
    // detached parent it reserves 9. The added 1 gives an empty list room too.
    siblings.reserve(std::max(2 * siblings.size() + 1, objects));
  }
  if (parent != nullptr) {
    _parent = parent;
    siblings.push_back(std::move(self));
    // Within one scene the count goes down and up again for each object, so it ends unchanged. A
    // move to the root keeps its scene and needs no such call.
    SetSceneRecursive(parent->_scene);
  } else {
    siblings.push_back(std::move(self));
  }

  if (keepWorldPose) {
    if (_parent != nullptr) {
      const Quat parentRotation = _parent->Rotation();
      const Vec3 parentScale = _parent->LossyScale();
      _localPosition = _parent->InverseTransformPoint(worldPosition);
      _localRotation = glm::normalize(glm::inverse(parentRotation) * worldRotation);
      // Divides axis by axis: world scale 6 under a parent scale of 2 gives local scale 3. The
      // parent's scale must not be 0 on any axis.
      _localScale = worldScale / parentScale;
    } else {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    }
  }
  MarkWorldDirty();
  if (IsLive()) {
    _scene->GetEngine().RefreshActivation(*this);
  } else {
    _activeInHierarchy = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
  }
}

// The child must not be null. It is linked and counted in its scene before the engine adopts it,
// so adoption starts from a complete hierarchy.
SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject& added = *child;
  added._parent = this;
  _children.push_back(std::move(child));
  added.SetSceneRecursive(_scene);
  added.MarkWorldDirty();
  if (IsLive()) {
    _scene->GetEngine().AdoptSubtree(added);
  } else {
    added._activeInHierarchy = added._activeSelf && _activeInHierarchy;
  }
  return added;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  if (_scene != nullptr) --_scene->_objectCount;
  _scene = scene;
  if (_scene != nullptr) ++_scene->_objectCount;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

// Walks down one name at a time, skipping empty parts and ".", so "A/./B" finds the same object as
// "A/B". The first child with a matching name is taken and there is no backtracking: if two
// children are called "A" and only the second holds "B", the result is nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const SceneObject* next = nullptr;
    for (const auto& child : current->_children) {
      if (child->_name == name) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  std::string path = _name;
  for (const SceneObject* object = _parent; object != nullptr; object = object->_parent) {
    path = object->_name + "/" + path;
  }
  return path;
}

void SceneObject::SetLocalPosition(const Vec3& position) {
  _localPosition = position;
  MarkWorldDirty();
}

void SceneObject::SetLocalRotation(const Quat& rotation) {
  _localRotation = rotation;
  MarkWorldDirty();
}

void SceneObject::SetLocalScale(const Vec3& scale) {
  _localScale = scale;
  MarkWorldDirty();
}

void SceneObject::SetLocalPose(const Vec3& position, const Quat& rotation) {
  _localPosition = position;
  _localRotation = rotation;
  MarkWorldDirty();
}

// A clean object always has a clean parent, so a dirty object's subtree is dirty already.
void SceneObject::MarkWorldDirty() {
  if (_worldDirty) return;
  _worldDirty = true;
  for (auto& child : _children) child->MarkWorldDirty();
}

void SceneObject::UpdateWorld() const {
  if (!_worldDirty) return;
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
  Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
               glm::scale(Mat4(1.0f), _localScale);
  if (_parent != nullptr) {
    _parent->UpdateWorld();
    _localToWorld = _parent->_localToWorld * local;
    // Normalizing keeps rounding errors from building up down a deep hierarchy.
    _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    // Multiplied per axis without regard to rotation, so it can differ from the matrix. Under a
    // parent scaled (2, 1, 1), a child turned 90 degrees about z reports 2 on x, though its x axis
    // lies along the parent's unscaled y.
    _worldScale = _parent->_worldScale * _localScale;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
  }
  _worldDirty = false;
}

Vec3 SceneObject::Position() const {
  UpdateWorld();
  return Vec3(_localToWorld[3]);
}

Quat SceneObject::Rotation() const {
  UpdateWorld();
  return _worldRotation;
}

Vec3 SceneObject::LossyScale() const {
  UpdateWorld();
  return _worldScale;
}

// The reference is to the cached matrix, which a later update overwrites.
const Mat4& SceneObject::LocalToWorld() const {
  UpdateWorld();
  return _localToWorld;
}

void SceneObject::SetPosition(const Vec3& position) {
  SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const Quat& rotation) {
  SetLocalRotation(_parent != nullptr ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation)
                                      : rotation);
}

void SceneObject::SetPose(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  // The 1 in w makes the translation count. The inverse is computed on every call and needs a
  // matrix without a zero scale.
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

Vec3 SceneObject::InverseTransformDirection(const Vec3& world) const {
  // Uses the rotation alone, so position and scale leave the vector's length unchanged.
  return glm::inverse(Rotation()) * world;
}

void SceneObject::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 direction = worldPoint - Position();
  // A point at the object's own position gives no direction, so the rotation stays as it was.
  if (glm::dot(direction, direction) > 0.0f) SetRotation(LookRotation(direction, up));
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component, bool wantsFrame,
                                        bool wantsPhysicsStep) {
  Component& attached = *component;
  // The owner and both flags are set before the engine sees the component.
  attached._object = this;
  attached._wantsFrame = wantsFrame;
  attached._wantsPhysicsStep = wantsPhysicsStep;
  _components.push_back(std::move(component));
  if (IsLive()) _scene->GetEngine().AdoptComponent(attached);
  return attached;
}

}  // namespace engine
