#include "platform/engine/Engine.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

Engine::Engine(EngineSettings settings, std::unique_ptr<Preferences> preferences)
    : _settings(std::move(settings)),
      _random(_settings.seed),
      _preferences(preferences ? std::move(preferences) : std::make_unique<MemoryPreferences>()),
      _scheduler(_time),
      _templates(_settings.dataDir),
      _activeScene(std::make_unique<Scene>(*this, "Untitled", -1)),
      _persistentScene(std::make_unique<Scene>(*this, "SurvivesLoads", -1)) {
  _time.SetPhysicsStep(_settings.physicsStep);
  _time.SetMaxFrameTime(_settings.maxFrameTime);
  _components.reserve(1024);
  _firstFramePending.reserve(256);
  _destroyObjects.reserve(64);
  _destroyComponents.reserve(16);
}

Engine::~Engine() {
  const HookScope hooks(*this);
  UnloadScene(*_activeScene);
  UnloadScene(*_persistentScene);
  _scheduler.StopAll();
}

std::size_t Engine::NextSystemKey() {
  static std::size_t next = 0;
  return next++;
}

// Systems may be added while others run (a collider's first enable adds the physics world), so
// the frame walks them by index.
void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  _systems.push_back(std::move(system));
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame(float frameTime) {
  if (!std::isfinite(frameTime) || frameTime < 0.0f) {
    if (!_reportedBadFrameTime) {
      Log::Error("frame time " + std::to_string(frameTime) +
                 " s is not a finite, non-negative number; the frame runs with 0 s");
      _reportedBadFrameTime = true;
    }
    frameTime = 0.0f;
  }
  frameTime = std::min(frameTime, _time.MaxFrameTime());
  const HookScope hooks(*this);
  _time.BeginFrame(_paused ? 0.0f : frameTime, frameTime);

  // What became enabled since the last frame is ready before the pointer reaches it: a tap in
  // the first frame of a scene finds its handlers set up.
  RunFirstFrameHooks();
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput(*this);

  // A step is taken when the time owed reaches a step, give or take rounding: sixty frames of
  // 1/60 s must give fifty steps of 0.02 s.
  const double step = _time.PhysicsStep();
  _physicsAccumulator += _time.FrameTime();
  while (step > 0 && _physicsAccumulator >= step - 1e-7) {
    _physicsAccumulator -= step;
    RunPhysicsStep();
  }

  RunFirstFrameHooks();
  _frameHooks.WalkWhileChanging([](Component& component) {
    if (component._firstFrameDone) component.OnFrame();
  });

  _scheduler.ResumeFrameAndTimeWaits();
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLateFrame(*this);
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender(*this);

  ProcessDestroyQueue();
  // Loads asked for by the new scene's own hooks wait for the end of the next frame.
  if (_pendingLoad && !_holdRequestedScenes) SwapInPendingLoad();
  CompactComponents();
}

bool Engine::SwapInHeldScene() {
  if (!_pendingLoad || _hookDepth > 0) return false;
  SwapInPendingLoad();
  return true;
}

void Engine::SwapInPendingLoad() {
  PendingLoad load = std::move(*_pendingLoad);
  _pendingLoad.reset();
  ReplaceActiveScene(std::move(load.build), load.name, load.index);
}

CarriedState Engine::Carried() const {
  return {_random.State(), _time.Now(), _time.FrameCount(), _physicsAccumulator, _paused};
}

void Engine::SetCarried(const CarriedState& state) {
  _random.SetState(state.random);
  _time.SetClock(state.now, state.frameCount);
  _physicsAccumulator = state.physicsAccumulator;
  _paused = state.paused;
}

void Engine::RunPhysicsStep() {
  _time.SetInPhysicsStep(true);
  RunFirstFrameHooks();
  _physicsHooks.WalkWhileChanging([](Component& component) {
    if (component._firstFrameDone) component.OnPhysicsStep();
  });
  for (std::size_t i = 0; i < _systems.size(); ++i) {
    _systems[i]->OnSimulate(*this, _time.PhysicsStep());
  }
  _scheduler.ResumeAfterPhysicsStep();
  _time.SetInPhysicsStep(false);
}

// Components enabled by a first-frame hook get theirs in the same pass.
void Engine::RunFirstFrameHooks() {
  for (std::size_t i = 0; i < _firstFramePending.size(); ++i) {
    Component* component = _firstFramePending[i].Get();
    if (component == nullptr) continue;
    component->_firstFramePending = false;
    if (component->_active && !component->_firstFrameDone) {
      component->_firstFrameDone = true;
      component->OnFirstFrame();
    }
  }
  _firstFramePending.clear();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::AdoptComponent(Component& component) {
  const HookScope hooks(*this);
  Register(component);
  if (!component.Object().ActiveInHierarchy()) return;
  component._created = true;
  component.OnCreate();
  EnableComponent(component);
}

void Engine::ComponentEnabledChanged(Component& component) {
  if (!component.Object().IsLive()) return;
  const HookScope hooks(*this);
  if (component._enabled) {
    EnableComponent(component);
  } else {
    DisableComponent(component);
  }
}

void Engine::EnableComponent(Component& component) {
  if (component._active || !component._enabled || component._destroyRequested) return;
  if (!component.Object().ActiveInHierarchy()) return;
  component._active = true;
  if (component._wantsFrame) _frameHooks.Add(component);
  if (component._wantsPhysicsStep) _physicsHooks.Add(component);
  component.OnEnable();
  if (component._active && !component._firstFrameDone && !component._firstFramePending) {
    component._firstFramePending = true;
    _firstFramePending.emplace_back(component);
  }
}

void Engine::DisableComponent(Component& component) {
  if (!component._active) return;
  component._active = false;
  LeaveHookLists(component);
  component.OnDisable();
}

void Engine::LeaveHookLists(Component& component) {
  if (component._wantsFrame) _frameHooks.Remove(component);
  if (component._wantsPhysicsStep) _physicsHooks.Remove(component);
}

void Engine::RefreshActivation(SceneObject& object) {
  const bool parentActive = object._parent == nullptr || object._parent->_activeInHierarchy;
  const bool shouldBeActive = object._activeSelf && parentActive;
  if (shouldBeActive == object._activeInHierarchy) return;
  const HookScope hooks(*this);
  if (shouldBeActive) {
    if (IsUnloaded(object)) return;  // its destroy hooks have run
    Activate(object);
  } else {
    Deactivate(object);
  }
}

// Hooks may change the hierarchy while it is walked: every step re-reads the live state, and
// children are visited by index with the bound checked on each turn.
void Engine::Activate(SceneObject& object) {
  object._activeInHierarchy = true;
  const Ref<SceneObject> self(object);
  for (std::size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i) {
    Component& component = *object._components[i];
    if (component._destroyRequested) continue;
    if (!component._created) {
      component._created = true;
      component.OnCreate();
      if (!self || !object._activeInHierarchy) return;
    }
    EnableComponent(component);
  }
  for (std::size_t i = 0; i < object._children.size() && object._activeInHierarchy; ++i) {
    SceneObject& child = *object._children[i];
    if (child._activeSelf && !child._activeInHierarchy) Activate(child);
  }
}

void Engine::Deactivate(SceneObject& object) {
  object._activeInHierarchy = false;
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    DisableComponent(*object._components[i]);
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) {
    SceneObject& child = *object._children[i];
    if (child._activeInHierarchy && !object._activeInHierarchy) Deactivate(child);
  }
  for (const auto& component : object._components) _scheduler.StopAllOf(component->Id());
}

// Registered objects count as inactive until their activation runs the hooks.
void Engine::RegisterSubtree(SceneObject& object) {
  object._activeInHierarchy = false;
  for (const auto& component : object._components) Register(*component);
  for (const auto& child : object._children) RegisterSubtree(*child);
}

void Engine::Register(Component& component) {
  component._listIndex = _components.size();
  component._creationOrder = ++_creationCount;
  _components.push_back(&component);
  ++_liveComponents;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& created = *object;
  if (parent != nullptr) {
    parent->AddChild(std::move(object));
  } else {
    created.SetSceneRecursive(_activeScene.get());
    _activeScene->_roots.push_back(std::move(object));
  }
  return created;
}

SceneObject* Engine::Instantiate(const TemplateAsset& asset, SceneObject* parent) {
  std::string error;
  std::unique_ptr<SceneObject> copy = BuildTemplate(asset, _templates, error);
  if (!copy) {
    Log::Error(error);
    return nullptr;
  }
  SceneObject& created = *copy;
  if (parent != nullptr) {
    parent->AddChild(std::move(copy));
  } else {
    created.SetSceneRecursive(_activeScene.get());
    _activeScene->_roots.push_back(std::move(copy));
    AdoptSubtree(created);
  }
  return &created;
}

void Engine::AdoptSubtree(SceneObject& root) {
  const HookScope hooks(*this);
  // Hooks wait until the whole subtree is registered, as after a scene load.
  const bool active = root._activeSelf;
  root._activeSelf = false;
  RegisterSubtree(root);
  root._activeSelf = active;
  RefreshActivation(root);
}

void Engine::Destroy(SceneObject& object) {
  if (object._destroyRequested) return;
  object._destroyRequested = true;
  _destroyObjects.emplace_back(object);
}

void Engine::Destroy(Component& component) {
  if (component._destroyRequested) return;
  component._destroyRequested = true;
  _destroyComponents.emplace_back(component);
}

void Engine::ProcessDestroyQueue() {
  // Destroy hooks may ask for more destruction; it happens in the same pass.
  while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
    for (std::size_t i = 0; i < _destroyComponents.size(); ++i) {
      if (Component* component = _destroyComponents[i].Get()) DestroyComponentNow(*component);
    }
    _destroyComponents.clear();
    for (std::size_t i = 0; i < _destroyObjects.size(); ++i) {
      if (SceneObject* object = _destroyObjects[i].Get()) DestroyNow(*object);
    }
    _destroyObjects.clear();
  }
}

void Engine::DestroyNow(SceneObject& object) {
  const Ref<SceneObject> self(object);
  if (object._activeInHierarchy) Deactivate(object);
  if (!self) return;
  RunDestroyHooks(object);
  if (!self) return;
  std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
  // owned goes out of scope here: the subtree is deleted and its references read as none.
}

void Engine::RunDestroyHooks(SceneObject& object) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& component = *object._components[i];
    _scheduler.StopAllOf(component.Id());
    UnregisterComponent(component);
    if (component._created) {
      component._created = false;
      component.OnDestroy();
    }
    _scheduler.StopAllOf(component.Id());  // routines that the hook itself started
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) RunDestroyHooks(*object._children[i]);
}

void Engine::DestroyComponentNow(Component& component) {
  SceneObject& object = component.Object();
  DisableComponent(component);
  _scheduler.StopAllOf(component.Id());
  UnregisterComponent(component);
  if (component._created) {
    component._created = false;
    component.OnDestroy();
  }
  _scheduler.StopAllOf(component.Id());
  std::erase_if(object._components, [&](const auto& owned) { return owned.get() == &component; });
}

void Engine::UnregisterComponent(Component& component) {
  LeaveHookLists(component);  // no hook list keeps a component that is going
  const std::size_t index = component._listIndex;
  if (index < _components.size() && _components[index] == &component) {
    _components[index] = nullptr;
    --_liveComponents;
    _componentsHaveGaps = true;
  }
}

void Engine::CompactComponents() {
  if (!_componentsHaveGaps) return;
  _componentsHaveGaps = false;
  std::erase(_components, nullptr);
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_listIndex = i;
}

void Engine::MarkSurvivesLoads(SceneObject& object) {
  if (object._parent != nullptr) object.SetParent(nullptr);
  if (object._scene == _persistentScene.get()) return;
  std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
  owned->SetSceneRecursive(_persistentScene.get());
  _persistentScene->_roots.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool Engine::LoadSceneList() {
  std::vector<std::string> files;
  std::string error;
  if (!ReadSceneList(_settings.dataDir, files, error)) {
    Log::Error(error);
    return false;
  }
  _sceneFiles = std::move(files);
  return true;
}

void Engine::LoadScene(int index) {
  std::string file;
  SceneBuild build;
  if (!ReadScene(index, file, build)) {
    _failedSceneLoad = index;
    return;
  }
  _pendingLoad = PendingLoad{std::move(build), file, index};
}

bool Engine::LoadSceneNow(int index) {
  std::string file;
  SceneBuild build;
  return ReadScene(index, file, build) && Load(std::move(build), file, index);
}

bool Engine::LoadSceneFromText(const std::string& json, const std::string& name) {
  SceneBuild build = BuildScene(json, name, _templates);
  if (!build.error.empty()) {
    Log::Error(build.error + " (the scene was not loaded)");
    return false;
  }
  return Load(std::move(build), name, -1);
}

// Reads and builds the scene, detached; false, with the error logged, for a bad file.
bool Engine::ReadScene(int index, std::string& file, SceneBuild& build) {
  if (index < 0 || index >= SceneCount()) {
    Log::Error("LoadScene(" + std::to_string(index) + "): the scene list has " +
               std::to_string(SceneCount()) + " scenes");
    return false;
  }
  file = _sceneFiles[static_cast<std::size_t>(index)];
  std::string text;
  std::string error;
  if (!ReadDataFile(_settings.dataDir, file, text, error)) {
    Log::Error(error);
    return false;
  }
  build = BuildScene(text, file, _templates);
  if (!build.error.empty()) {
    Log::Error(build.error + " (the scene was not loaded)");
    return false;
  }
  return true;
}

// A sound scene replaces the active one at once, or at the end of the frame when hooks are
// running: they may be walking the very objects and component list a load replaces.
bool Engine::Load(SceneBuild build, const std::string& name, int index) {
  if (_hookDepth > 0) {
    _pendingLoad = PendingLoad{std::move(build), name, index};
    return true;
  }
  return ReplaceActiveScene(std::move(build), name, index);
}

bool Engine::ReplaceActiveScene(SceneBuild build, const std::string& name, int index) {
  const HookScope hooks(*this);
  UnloadScene(*_activeScene);
  ProcessDestroyQueue();
  CompactComponents();
  for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnSceneBuilding(*this, index);
  _activeScene = std::make_unique<Scene>(*this, name, index);

  // Register every object first and run the hooks afterwards, so that creation and enable
  // hooks see the whole scene.
  std::vector<SceneObject*> roots;
  for (auto& root : build.roots) {
    SceneObject& object = *root;
    const bool active = object._activeSelf;
    object._activeSelf = false;
    object._activeInHierarchy = false;
    object.SetSceneRecursive(_activeScene.get());
    _activeScene->_roots.push_back(std::move(root));
    RegisterSubtree(object);
    if (active) roots.push_back(&object);
  }
  _scheduler.CoverAllOwners();
  Log::Info("scene loaded: " + name + (index >= 0 ? " (index " + std::to_string(index) + ")" : ""));
  for (SceneObject* root : roots) {
    root->_activeSelf = true;
    RefreshActivation(*root);
  }
  return true;
}

// Every root gets its disable and destroy hooks, front to back, and then all are deleted at
// once: taking roots out one by one from the front would make unloading quadratic. Hooks may
// add, move or take away roots meanwhile, so the walk repeats until it finds none unvisited.
void Engine::UnloadScene(Scene& scene) {
  for (bool visitedAll = false; !visitedAll;) {
    visitedAll = true;
    for (std::size_t i = 0; i < scene._roots.size(); ++i) {
      SceneObject& root = *scene._roots[i];
      if (root._unloaded) continue;
      visitedAll = false;
      root._unloaded = true;
      if (root._activeInHierarchy) Deactivate(root);
      RunDestroyHooks(root);
    }
  }
  scene._roots.clear();
}

bool Engine::IsUnloaded(const SceneObject& object) {
  const SceneObject* root = &object;
  while (root->_parent != nullptr) root = root->_parent;
  return root->_unloaded;
}

}  // namespace engine
