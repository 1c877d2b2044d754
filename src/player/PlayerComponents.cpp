/*
 * Enters the player's component types in the global registry, pairing each type with a string key.
 */
#include "player/PlayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/CameraController.h"
#include "player/DamageVisualization.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"
#include "player/UpgradeOption.h"
#include "player/UpgradeProgressBar.h"

void RegisterPlayerComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // The key is plain text, independent of the type: renaming a class does not change it, so
  // anything that looks a component up by its key depends on this string staying the same.
  registry.Register<CameraController>("CameraController");
  registry.Register<DamageVisualization>("DamageVisualization");
  registry.Register<PlayerHealth>("PlayerHealth");
  registry.Register<PlayerMovementController>("PlayerMovementController");
  registry.Register<UpgradeManager>("UpgradeManager");
  registry.Register<UpgradeOption>("UpgradeOption");
  registry.Register<UpgradeProgressBar>("UpgradeProgressBar");
}
