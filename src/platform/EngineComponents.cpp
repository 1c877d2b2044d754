/*
 * Fills the component registry with the engine's own types: physics, rendering and interface types
 * through a function each, the remaining three directly.
 */
#include "platform/EngineComponents.h"

#include "platform/anim/AnimationController.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Operations.h"
#include "platform/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  ComponentRegistry& registry = ComponentRegistry::Global();
  // Scene files name a type by this text, so it has to stay as it is even if the class is renamed.
  registry.Register<AnimationController>("AnimationController");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<SoundPlayer>("SoundPlayer");
  RegisterOperation<SoundPlayer>("Play", &SoundPlayer::Play);
}

}  // namespace engine
