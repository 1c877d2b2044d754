#pragma once
// The engine: owns the scenes, the routines and the services the game's components use, and
// runs the frame.
//
// One frame, in order:
//   1. input (set by the front end before RunFrame): first the first-frame hooks of components
//      enabled since the last frame (a scene loaded at its end, say), so that everything shown
//      is ready for the pointer; then the systems' input hooks (pointer routing);
//   2. physics steps while the accumulated time allows: first-frame hooks, every enabled
//      component's OnPhysicsStep, the systems' simulation (contacts and their hooks), then the
//      routines waiting for the physics step;
//   3. first-frame hooks of components enabled since, then every enabled component's OnFrame;
//   4. routines waiting one frame or a number of seconds that has now passed;
//   5. systems' late hooks (animation, particles, interface layout);
//   6. systems' render hooks;
//   7. deferred destruction, then a requested scene load.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/input/Input.h"
#include "platform/io/SceneLoader.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/ServedList.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Time.h"

namespace engine {

class Engine;

// A subsystem that plugs into fixed points of the frame (physics, interface, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput(Engine& /*engine*/) {}
  virtual void OnSimulate(Engine& /*engine*/, float /*step*/) {}
  virtual void OnLateFrame(Engine& /*engine*/) {}
  virtual void OnRender(Engine& /*engine*/) {}
  // A scene is about to be built in place of the active one, which is unloaded already.
  virtual void OnSceneBuilding(Engine& /*engine*/, int /*index*/) {}
};

// What a scene takes over from the frames before it: where the random sequence, the clocks and
// the physics steps stand. A replay of a level sets it before the level's scene is built, so
// that the level plays again as it did, whatever came before it.
struct CarriedState {
  RandomState random;
  double now = 0;
  std::uint64_t frameCount = 0;
  double physicsAccumulator = 0;
  bool paused = false;
  bool operator==(const CarriedState&) const = default;
};

struct EngineSettings {
  std::filesystem::path dataDir = ".";  // holds scenes/ and assets/
  std::uint32_t seed = 1;
  float physicsStep = Time::kDefaultPhysicsStep;
  float maxFrameTime = Time::kDefaultMaxFrameTime;
  // The front end can end the game when the game asks (a window can close, a page cannot).
  bool canQuit = false;
  // The system asks for reduced motion (ReducedMotion's default until the player chooses).
  bool reducedMotion = false;
};

class Engine {
 public:
  // Without a preferences store the engine keeps preferences in memory.
  explicit Engine(EngineSettings settings = {}, std::unique_ptr<Preferences> preferences = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of the given length in seconds. A negative or non-finite length counts as
  // 0 and is reported; a long one is clamped to the maximum frame time.
  void RunFrame(float frameTime);

  // Paused, the game holds still: its clock stops, so no physics step runs, timed waits wait
  // and every hook sees a frame time of 0, while the interface still takes the pointer, lays
  // out and draws (Time::RealFrameTime() moves on). The front ends pause when the window loses
  // focus or is minimised; the game's pause menu resumes.
  void SetPaused(bool paused) { _paused = paused; }
  bool Paused() const { return _paused; }
  // The game asks to end (its quit button); a front end that can quit closes once it sees it.
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  CarriedState Carried() const;
  void SetCarried(const CarriedState& state);

  Input& GetInput() { return _input; }
  const Input& GetInput() const { return _input; }
  Time& GetTime() { return _time; }
  Random& GetRandom() { return _random; }
  Preferences& GetPreferences() { return *_preferences; }
  Scheduler& GetScheduler() { return _scheduler; }
  TemplateLibrary& Templates() { return _templates; }
  const EngineSettings& Settings() const { return _settings; }
  void AddSystem(std::unique_ptr<EngineSystem> system);
  // The first system of the type, or nullptr. Components ask for theirs often (every enable of
  // a mesh or a collider), so a system once found is kept by its type: systems are never taken
  // away before the engine goes.
  template <class T>
  T* GetSystem() const {
    const std::size_t key = SystemKey<T>();
    if (key < _systemsByType.size() && _systemsByType[key] != nullptr) {
      return static_cast<T*>(_systemsByType[key]);
    }
    for (const auto& system : _systems) {
      if (auto* match = dynamic_cast<T*>(system.get())) {
        if (key >= _systemsByType.size()) _systemsByType.resize(key + 1, nullptr);
        _systemsByType[key] = match;
        return match;
      }
    }
    return nullptr;
  }

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Copies a template under the parent (nullptr: at the active scene's root); the copy's
  // creation and enable hooks run at once. nullptr (with the error logged) for a bad template.
  SceneObject* Instantiate(const TemplateAsset& asset, SceneObject* parent = nullptr);
  // Destruction happens at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Moves a root object (an object is first moved to the root) to the scene that is never
  // unloaded.
  void MarkSurvivesLoads(SceneObject& object);

  // The first component of the type on an active object, in creation order; like every
  // search, it skips components and objects marked for destruction.
  template <class T>
  T* FindComponent() const {
    for (Component* component : _components) {
      if (component == nullptr || component->_destroyRequested) continue;
      if (!component->Object().ActiveInHierarchy()) continue;
      if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out) const {
    for (Component* component : _components) {
      if (component == nullptr || component->_destroyRequested) continue;
      if (!component->Object().ActiveInHierarchy()) continue;
      if (auto* match = dynamic_cast<T*>(component)) out.push_back(match);
    }
  }
  std::size_t ComponentCount() const { return _liveComponents; }

  // Scenes. The scene list is scenes/scenes.json in the data folder; index 0 is the boot scene.
  Scene& ActiveScene() { return *_activeScene; }
  Scene& PersistentScene() { return *_persistentScene; }
  bool LoadSceneList();
  void SetSceneList(std::vector<std::string> files) { _sceneFiles = std::move(files); }
  int SceneCount() const { return static_cast<int>(_sceneFiles.size()); }
  int ActiveSceneIndex() const { return _activeScene->BuildIndex(); }
  // Loads the scene at the end of the frame; the last request of a frame wins. The file is
  // read and checked at once: a bad one is reported, and the current scene and any earlier
  // request stand.
  void LoadScene(int index);
  // Outside a frame (front ends at start-up, tests) these load at once; inside one (from a
  // hook) they wait for the end of the frame as LoadScene does, since the frame is walking the
  // scene they would replace. Either way they return whether the file was sound; on a bad
  // file the current scene stays and the error is logged.
  bool LoadSceneNow(int index);
  // The index of the last scene that LoadScene could not load (the reason was logged), or -1:
  // the game cannot go on, and the front end says so.
  int FailedSceneLoad() const { return _failedSceneLoad; }
  bool LoadSceneFromText(const std::string& json, const std::string& name);
  // A front end that starts in steps (the browser's page, which must stay able to paint and
  // answer) holds the scene that a frame asks for: the frame ends without it, and
  // SwapInHeldScene, outside a frame, brings it to life later, so that building a scene and
  // running its creation hooks are two tasks. False when no scene was held, or inside a frame.
  void HoldRequestedScenes(bool hold) { _holdRequestedScenes = hold; }
  bool SwapInHeldScene();

 private:
  friend class Component;
  friend class SceneObject;

  // A small number for each system type asked for, in the order they are first asked for.
  static std::size_t NextSystemKey();
  template <class T>
  static std::size_t SystemKey() {
    static const std::size_t key = NextSystemKey();
    return key;
  }

  // While the engine runs hooks (a frame, a scene load, activation), a load waits.
  class HookScope {
   public:
    explicit HookScope(Engine& engine) : _engine(engine) { ++_engine._hookDepth; }
    ~HookScope() { --_engine._hookDepth; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    Engine& _engine;
  };
  struct PendingLoad {
    SceneBuild build;
    std::string name;
    int index = -1;
  };

  // Lifecycle, for SceneObject and Component.
  void RefreshActivation(SceneObject& object);
  // Registers a detached subtree that has just joined a live scene and activates it.
  void AdoptSubtree(SceneObject& root);
  void AdoptComponent(Component& component);
  void ComponentEnabledChanged(Component& component);

  void RunFirstFrameHooks();
  void RunPhysicsStep();
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void LeaveHookLists(Component& component);
  void RegisterSubtree(SceneObject& object);
  void Register(Component& component);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void RunDestroyHooks(SceneObject& object);
  void UnregisterComponent(Component& component);
  void ProcessDestroyQueue();
  void CompactComponents();
  bool ReadScene(int index, std::string& file, SceneBuild& build);
  bool Load(SceneBuild build, const std::string& name, int index);
  bool ReplaceActiveScene(SceneBuild build, const std::string& name, int index);
  void SwapInPendingLoad();
  void UnloadScene(Scene& scene);
  static bool IsUnloaded(const SceneObject& object);

  EngineSettings _settings;
  Time _time;
  Random _random;
  Input _input;
  std::unique_ptr<Preferences> _preferences;
  Scheduler _scheduler;
  TemplateLibrary _templates;
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  mutable std::vector<EngineSystem*> _systemsByType;  // by SystemKey; nullptr: not found yet

  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _persistentScene;
  std::vector<std::string> _sceneFiles;
  std::optional<PendingLoad> _pendingLoad;
  int _hookDepth = 0;
  int _failedSceneLoad = -1;
  bool _holdRequestedScenes = false;

  std::vector<Component*> _components;  // creation order; destroyed ones read nullptr
  std::size_t _liveComponents = 0;
  std::uint64_t _creationCount = 0;
  bool _componentsHaveGaps = false;
  // The active components whose type has OnFrame, or OnPhysicsStep.
  ServedList<Component> _frameHooks{1024};
  ServedList<Component> _physicsHooks{256};
  std::vector<Ref<Component>> _firstFramePending;
  std::vector<Ref<SceneObject>> _destroyObjects;
  std::vector<Ref<Component>> _destroyComponents;
  double _physicsAccumulator = 0;
  bool _reportedBadFrameTime = false;
  bool _paused = false;
  bool _quitRequested = false;
};

}  // namespace engine
