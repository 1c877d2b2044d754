/*
 * Fills the global component registry with the road's types, pairing each class with a text name.
 * It keeps no state of its own.
 */
#include "road/RoadComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "road/DamagingItem.h"
#include "road/Item.h"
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

void RegisterRoadComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // The name is a plain string beside the template argument, and the compiler does not tie the two
  // together: renaming a class leaves its string as it was.
  registry.Register<DamagingItem>("DamagingItem");
  // Item has an entry of its own besides being the base of DamagingItem.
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
}
