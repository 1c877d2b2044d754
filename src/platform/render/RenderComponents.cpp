/*
 * Ties component classes to the type names by which scene files ask for them, all in the global
 * registry. Renaming a string here breaks the scenes that use it, even if the class stays.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Paint.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Paint>("Paint");
  registry.Register<Camera>("Camera");
  registry.Register<RenderSettings>("RenderSettings");
  registry.Register<LineRenderer>("LineRenderer");
}

}  // namespace engine
