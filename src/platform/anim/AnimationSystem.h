#pragma once
// Runs the animation controllers late in the frame, before the interface is laid out, with the
// frame time, and then the components that follow what they posed (AnimationFollower.h); and
// keeps every controller file it has read, shared by the controllers naming it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationDefinition.h"
#include "platform/engine/Engine.h"

namespace engine {

class AnimationController;
class AnimationFollower;
class Scene;

class AnimationSystem final : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  // The engine's animation system, added on first use.
  static AnimationSystem& Of(Engine& engine);

  // The definition in a data file, read once; nullptr with `error` set for a bad file.
  const AnimationDefinition* Definition(Engine& engine, const std::string& file,
                                        std::string& error);
  // Called by controllers when they are enabled; they drop out once destroyed. The first one of
  // a scene readies every controller of that scene, active or not, so that an object first
  // switched on in play (a machine's upgrade part) reads no file and allocates nothing then.
  void Add(AnimationController& controller);
  // Called by followers when they are enabled; they drop out once destroyed.
  void AddFollower(AnimationFollower& follower);

  void OnLateFrame(Engine& engine) override;

 private:
  std::map<std::string, std::unique_ptr<AnimationDefinition>, std::less<>> _definitions;
  std::vector<Ref<AnimationController>> _controllers;
  std::vector<Ref<AnimationFollower>> _followers;
  const Scene* _readiedScene = nullptr;  // compared, never followed
};

}  // namespace engine
