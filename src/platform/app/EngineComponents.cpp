/*
 * Fills the global component registry: physics, rendering and interface add their types through
 * functions of their own, while the particle effect is registered here directly, under its name.
 */
#include "platform/app/EngineComponents.h"

#include "platform/particles/ParticleEffect.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
