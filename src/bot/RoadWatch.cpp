#include "bot/RoadWatch.h"

#include "absorb/AbsorbableObject.h"
#include "absorb/AbsorbablePart.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "road/DamagingItem.h"
#include "road/Vehicle.h"

namespace bot {

namespace {

// The ray breaks a vehicle once it reaches this near the vehicle's middle (its detector covers
// the middle of its width); an item says its own radius.
constexpr float kVehicleRadius = 0.4f;
// A loose piece, about.
constexpr float kPieceRadius = 0.3f;
// What the ray must not swallow carries this tag.
constexpr const char* kDamagingTag = "Damaging";

// Where a thing is, seen from above.
engine::Vec2 Seen(const engine::SceneObject& object) {
  // Height is dropped and world z becomes y: a thing at (2, 5, 30) is seen at (2, 30).
  const engine::Vec3 position = object.Position();
  return {position.x, position.z};
}

template <class T>
void Gather(const engine::Scene& scene, std::vector<T*>& out) {
  for (const auto& root : scene.Roots()) root->GetComponentsInChildren(out, true);
}

}  // namespace

void RoadWatch::Survey(engine::Engine& engine) {
  const engine::Scene& scene = engine.ActiveScene();
  std::vector<AbsorbableObject*> objects;
  std::vector<AbsorbablePart*> pieces;
  std::vector<DamagingItem*> mines;
  Gather(scene, objects);
  Gather(scene, pieces);
  Gather(scene, mines);

  _objects.clear();
  for (AbsorbableObject* object : objects) {
    // The item is looked for before the vehicle, and a damaging item is left out here because the
    // mines' list holds it. Kept in both, it would be reported as a target and a danger at once.
    // An object under neither an item nor a vehicle is dropped.
    if (Item* item = object->Object().GetComponentInParent<Item>()) {
      if (!dynamic_cast<DamagingItem*>(item)) _objects.push_back({object, item, item->Radius()});
    } else if (Vehicle* vehicle = object->Object().GetComponentInParent<Vehicle>()) {
      _objects.push_back({object, vehicle, kVehicleRadius});
    }
  }
  _pieces.assign(pieces.begin(), pieces.end());
  _mines.assign(mines.begin(), mines.end());
}

void RoadWatch::Look(std::vector<Sighting>& out) const {
  out.clear();
  for (const Watched& watched : _objects) {
    const AbsorbableObject* absorbable = watched.absorbable.Get();
    const engine::Component* user = watched.user.Get();
    // The position is that of the vehicle or item, not of its absorbable part. Once shattered, the
    // whole no longer counts and its loose pieces are reported by the next loop instead.
    if (absorbable && user && user->IsActiveAndEnabled() && !absorbable->IsShattered()) {
      out.push_back({Seen(user->Object()), watched.radius, false});
    }
  }
  for (const engine::Ref<AbsorbablePart>& ref : _pieces) {
    const AbsorbablePart* piece = ref.Get();
    // A piece with the damaging tag is skipped altogether, neither target nor danger, since only
    // the mine itself is reported as damaging.
    if (piece && piece->Object().ActiveInHierarchy() && !piece->IsPulling() &&
        !piece->Object().CompareTag(kDamagingTag)) {
      out.push_back({Seen(piece->Object()), kPieceRadius, false});
    }
  }
  for (const engine::Ref<DamagingItem>& ref : _mines) {
    const DamagingItem* mine = ref.Get();
    // The radius is read from the mine at each look, whereas an ordinary item's was fixed at the
    // survey.
    if (mine && mine->IsActiveAndEnabled()) {
      out.push_back({Seen(mine->Object()), mine->Radius(), true});
    }
  }
}

}  // namespace bot
