#pragma once
// The base of every component: a piece of behaviour attached to a scene object.
//
// The engine calls the hooks below; a component overrides those it needs. Their order, for a
// component on an active object:
//   OnCreate (once) -> OnEnable -> OnFirstFrame (once, before any OnFrame / OnPhysicsStep)
//   -> OnPhysicsStep / OnFrame every step and frame -> OnDisable -> OnDestroy (once).
// Disabling the component, or deactivating its object or an ancestor, calls OnDisable at once;
// deactivation also ends the component's routines, disabling the component alone does not.

#include <cstdint>
#include <type_traits>

#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/EngineObject.h"

namespace engine {

class Engine;
class FieldVisitor;
class SceneObject;
class Time;

struct PointerEvent {
  Vec2 position;  // pixels, origin at the bottom left of the screen
};

class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *_object; }
  Engine& GetEngine() const;
  const Time& GetTime() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // True between OnEnable and OnDisable: enabled, and the object active in the hierarchy.
  bool IsActiveAndEnabled() const { return _active; }
  // Destroy was called; the component goes at the end of the frame, and searches skip it now.
  bool MarkedForDestruction() const { return _destroyRequested; }

  // The name under which the component type was registered ("?" if it was not).
  const char* TypeName() const;
  // Rises with every component that joins a live scene: the order of creation that scene-wide
  // searches and the systems' lists follow.
  std::uint64_t CreationOrder() const { return _creationOrder; }

  // Starts a routine on behalf of this component and runs its first step at once. A routine
  // cannot start on an inactive object: that is logged and nothing runs.
  RoutineHandle StartRoutine(Routine routine);
  // The first half of StartRoutine: takes the routine in without running it, so that the caller
  // can store the handle before the first step runs (RunPreparedRoutine runs it).
  RoutineHandle PrepareRoutine(Routine routine);
  void RunPreparedRoutine(RoutineHandle handle);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  // Describes the tunable fields for scene files and copies; see Fields.h.
  virtual void DescribeFields(FieldVisitor& /*fields*/) {}

  // Hooks, called by the engine only.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollision(SceneObject& /*other*/) {}
  virtual void OnTriggerEnter(SceneObject& /*other*/) {}
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* _object = nullptr;
  std::size_t _listIndex = 0;  // place in the engine's list of components
  std::uint64_t _creationOrder = 0;
  bool _enabled = true;
  bool _created = false;
  bool _active = false;
  bool _firstFrameDone = false;
  bool _firstFramePending = false;
  bool _destroyRequested = false;
  // Whether the type overrides the per-step hooks, so the frame loop can skip the rest.
  bool _wantsFrame = true;
  bool _wantsPhysicsStep = true;
};

template <class T>
constexpr bool kOverridesOnFrame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
template <class T>
constexpr bool kOverridesOnPhysicsStep =
    !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;

}  // namespace engine
