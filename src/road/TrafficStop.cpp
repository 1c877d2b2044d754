#include "road/TrafficStop.h"

#include "core/GameStatesManager.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "road/Vehicle.h"

void TrafficStop::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_traffic", _traffic, engine::Required);
}

void TrafficStop::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnEnableFinalSegment, this, &TrafficStop::StopTraffic);
}

// A vehicle placed but not yet switched on by the culling keeps the order for when it is.
void TrafficStop::StopTraffic() {
  if (!_traffic) return;
  const engine::SceneObject& traffic = *_traffic;
  for (std::size_t i = 0; i < traffic.ChildCount(); ++i) {
    if (auto* vehicle = traffic.Child(i).GetComponent<Vehicle>()) vehicle->StopVehicle();
  }
}
