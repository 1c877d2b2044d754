#pragma once
// What the self-playing machine sees of a level's road. The road's vehicles, items and their
// pieces are a fixed set of objects, reused all level long, so they are gathered once a level
// and then only looked at: which are in use, intact or shattered, and where.

#include <vector>

#include "bot/SteeringChoice.h"
#include "platform/scene/EngineObject.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine
class AbsorbableObject;
class AbsorbablePart;
class DamagingItem;

namespace bot {

class RoadWatch {
 public:
  // Gathers the road's objects of the active scene, once its objects have been created.
  void Survey(engine::Engine& engine);
  // Everything on the road now: intact vehicles and items in use, loose pieces not yet taken,
  // and mines in use. `out` is cleared first.
  void Look(std::vector<Sighting>& out) const;

 private:
  struct Watched {
    engine::Ref<AbsorbableObject> absorbable;
    engine::Ref<engine::Component> user;  // its vehicle or item: in use while enabled
    float radius = 1;
  };

  std::vector<Watched> _objects;
  std::vector<engine::Ref<AbsorbablePart>> _pieces;
  std::vector<engine::Ref<DamagingItem>> _mines;
};

}  // namespace bot
