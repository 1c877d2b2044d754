#include "platform/app/EngineComponents.h"

#include "platform/particles/ParticleEffect.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterRenderComponents();
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<Text>("Text");
}

}  // namespace engine
