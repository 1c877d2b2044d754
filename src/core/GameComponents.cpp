/*
 * Fills the one global registry through which scene files name component types, so it has to run
 * before a scene using those names is loaded. The engine's types go in first, then the game's own
 * by area; the boss and screen types come from their own functions, and the sounds close the list.
 * The strings are what scene data refers to: renaming a class leaves scenes intact as long as its
 * string stays.
 */
#include "core/GameComponents.h"

#include "absorb/AbsorbDetector.h"
#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbableObject.h"
#include "absorb/AbsorbablePart.h"
#include "absorb/PartsManager.h"
#include "absorb/RayRotation.h"
#include "boss/BossComponents.h"
#include "core/EffectsPool.h"
#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/LevelNumber.h"
#include "core/SwitchOffAfterSetUp.h"
#include "platform/app/EngineComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/CameraController.h"
#include "player/DamageVisualization.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"
#include "player/UpgradeOption.h"
#include "player/UpgradeProgressBar.h"
#include "road/DamagingItem.h"
#include "road/ItemSpawner.h"
#include "road/Occludee.h"
#include "road/OccludeeManager.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"
#include "road/RoadSegment.h"
#include "road/SpawnersManager.h"
#include "road/Target.h"
#include "road/TrafficStop.h"
#include "road/Vehicle.h"
#include "road/VehicleSpawner.h"
#include "ui/GameFeedback.h"
#include "ui/ScreenComponents.h"

void RegisterGameComponents() {
  engine::RegisterEngineComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // Apart from GameFeedback, RegisterCoreComponents makes these same entries; the two lists are
  // kept by hand, so a type added here does not appear there.
  registry.Register<EffectsPool>("EffectsPool");
  registry.Register<GameFeedback>("GameFeedback");
  registry.Register<GameStatesManager>("GameStatesManager");
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelNumber>("LevelNumber");
  registry.Register<SwitchOffAfterSetUp>("SwitchOffAfterSetUp");

  // The exact class matters to bot::RoadWatch, which tells a mine from something to swallow by a
  // cast to DamagingItem: a mine registered as a plain Item would be steered toward.
  registry.Register<DamagingItem>("DamagingItem");
  registry.Register<Item>("Item");
  registry.Register<ItemSpawner>("ItemSpawner");
  registry.Register<Occludee>("Occludee");
  registry.Register<OccludeeManager>("OccludeeManager");
  registry.Register<RoadGenerator>("RoadGenerator");
  registry.Register<RoadMovement>("RoadMovement");
  registry.Register<RoadSegment>("RoadSegment");
  registry.Register<SpawnersManager>("SpawnersManager");
  registry.Register<Target>("Target");
  registry.Register<TrafficStop>("TrafficStop");
  registry.Register<Vehicle>("Vehicle");
  registry.Register<VehicleSpawner>("VehicleSpawner");

  registry.Register<AbsorbDetector>("AbsorbDetector");
  registry.Register<AbsorbRay>("AbsorbRay");
  registry.Register<AbsorbableObject>("AbsorbableObject");
  registry.Register<AbsorbablePart>("AbsorbablePart");
  registry.Register<PartsManager>("PartsManager");
  registry.Register<RayRotation>("RayRotation");

  registry.Register<CameraController>("CameraController");
  registry.Register<DamageVisualization>("DamageVisualization");
  registry.Register<PlayerHealth>("PlayerHealth");
  registry.Register<PlayerMovementController>("PlayerMovementController");
  registry.Register<UpgradeManager>("UpgradeManager");
  registry.Register<UpgradeOption>("UpgradeOption");
  registry.Register<UpgradeProgressBar>("UpgradeProgressBar");

  // Takes no registry argument, so it has to reach the shared one by itself.
  RegisterBossComponents();

  RegisterScreenComponents();
  // Sounds are not components, but they too must be in place before the audio system is made.
  RegisterGameSounds();
}
