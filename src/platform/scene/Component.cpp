/*
 * Connects a component to its engine through the object it sits on, looked up at each call.
 * Changes of state and routine calls first test that this object is set and live. Starting a
 * routine takes two steps, prepare then run, and StartRoutine does both.
 */
#include "platform/scene/Component.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace engine {

// Needs an attached object with a scene; neither is tested here.
Engine& Component::GetEngine() const {
  return _object->GetScene()->GetEngine();
}

const Time& Component::GetTime() const {
  return GetEngine().GetTime();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Stored before the engine is told, so that ComponentEnabledChanged already reads the new value.
  _enabled = enabled;
  if (_object != nullptr && _object->IsLive()) GetEngine().ComponentEnabledChanged(*this);
}

const char* Component::TypeName() const {
  return ComponentRegistry::Global().NameOf(typeid(*this));
}

RoutineHandle Component::PrepareRoutine(Routine routine) {
  if (_object == nullptr || !_object->IsLive() || !_object->ActiveInHierarchy()) {
    Log::Error(std::string("a routine of ") + TypeName() + " on \"" +
               (_object != nullptr ? _object->Path() : std::string("?")) +
               "\" cannot start: the object is inactive");
    return {};
  }
  return GetEngine().GetScheduler().Prepare(Id(), std::move(routine));
}

void Component::RunPreparedRoutine(RoutineHandle handle) {
  if (handle) GetEngine().GetScheduler().Run(handle);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  const RoutineHandle handle = PrepareRoutine(std::move(routine));
  if (!handle) return {};
  RunPreparedRoutine(handle);
  // The first step has run by now; a routine that ended within it gives an empty handle.
  return GetEngine().GetScheduler().IsRunning(handle) ? handle : RoutineHandle{};
}

void Component::StopRoutine(RoutineHandle handle) {
  if (_object != nullptr && _object->IsLive()) GetEngine().GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
  if (_object != nullptr && _object->IsLive()) GetEngine().GetScheduler().StopAllOf(Id());
}

}  // namespace engine
