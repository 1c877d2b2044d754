/*
 * Once a frame, updates the active controllers and then calls the active followers, so that
 * followers find the poses already written. Both kinds enlist through Add and AddFollower, which
 * hold them by Ref and sweep out dead entries at each call. Definitions are parsed on first
 * request and kept as long as the system.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationFollower.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

AnimationSystem::AnimationSystem() {
  _controllers.reserve(64);
  _followers.reserve(16);
}

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (AnimationSystem* system = engine.GetSystem<AnimationSystem>()) return *system;
  auto system = std::make_unique<AnimationSystem>();
  AnimationSystem& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

const AnimationDefinition* AnimationSystem::Definition(Engine& engine, const std::string& file,
                                                       std::string& error) {
  // A file that fails to read or parse is not stored, so the next request tries it again.
  if (auto it = _definitions.find(file); it != _definitions.end()) return it->second.get();
  std::string text;
  if (!ReadDataFile(engine.Settings().dataDir, file, text, error)) return nullptr;
  std::unique_ptr<AnimationDefinition> definition = ParseAnimationDefinition(text, file, error);
  if (!definition) return nullptr;
  // The map holds a pointer, so the address handed out stays good as more files are added.
  return (_definitions[file] = std::move(definition)).get();
}

void AnimationSystem::Add(AnimationController& controller) {
  if (const Scene* scene = controller.Object().GetScene(); scene != _readiedScene) {
    // Set before the walk, so that an Add for this scene made during it starts no second one.
    _readiedScene = scene;
    std::vector<AnimationController*> all;
    for (const auto& root : scene->Roots()) root->GetComponentsInChildren(all, true);
    for (AnimationController* each : all) each->EnsureLoaded();
  }
  std::erase_if(_controllers, [](const Ref<AnimationController>& entry) { return !entry; });
  // A controller switched off and on again is still listed; a second entry would update it twice a
  // frame.
  if (std::find(_controllers.begin(), _controllers.end(), &controller) == _controllers.end()) {
    _controllers.emplace_back(controller);
  }
}

void AnimationSystem::AddFollower(AnimationFollower& follower) {
  std::erase_if(_followers, [](const Ref<AnimationFollower>& entry) { return !entry; });
  if (std::find(_followers.begin(), _followers.end(), &follower) == _followers.end()) {
    _followers.emplace_back(follower);
  }
}

// A controller may switch objects on and off, and so add controllers or disable others: the
// lists are walked by index and every entry is checked when its turn comes.
void AnimationSystem::OnLateFrame(Engine& engine) {
  const float deltaTime = engine.GetTime().FrameTime();
  for (std::size_t i = 0; i < _controllers.size(); ++i) {
    // Taken out of its entry first, since Update may grow the list and move the entries.
    AnimationController* controller = _controllers[i].Get();
    if (controller != nullptr && controller->IsActiveAndEnabled()) controller->Update(deltaTime);
  }
  for (std::size_t i = 0; i < _followers.size(); ++i) {
    AnimationFollower* follower = _followers[i].Get();
    if (follower != nullptr && follower->IsActiveAndEnabled()) follower->OnAnimated();
  }
}

}  // namespace engine
