/*
 * Enters the absorb classes in the shared registry, each under the name scene files give it.
 */
#include "absorb/AbsorbComponents.h"

#include "absorb/AbsorbDetector.h"
#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbableObject.h"
#include "absorb/AbsorbablePart.h"
#include "absorb/PartsManager.h"
#include "absorb/RayRotation.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterAbsorbComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // A scene's {"type": "AbsorbDetector"} is matched to this string, so changing it breaks scenes
  // that still use the old name.
  registry.Register<AbsorbDetector>("AbsorbDetector");
  registry.Register<AbsorbRay>("AbsorbRay");
  registry.Register<AbsorbableObject>("AbsorbableObject");
  registry.Register<AbsorbablePart>("AbsorbablePart");
  registry.Register<PartsManager>("PartsManager");
  registry.Register<RayRotation>("RayRotation");
}
