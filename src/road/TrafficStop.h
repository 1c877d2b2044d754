#pragma once
// When the final segment is placed, the traffic already on the road pulls up: every vehicle
// under `_traffic` slows to a stop and rides the road from then on, so that nothing but the
// arena reaches the arena.

#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class TrafficStop final : public engine::Component {
 public:
  void StopTraffic();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::SceneObject> _traffic;  // where the spawners put their vehicles
  engine::Subscriptions _subscriptions;
};
