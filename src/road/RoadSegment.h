#pragma once
// One segment of the road. When distance culling switches it off behind the player, it jumps
// to the front of the road.

#include "platform/scene/Component.h"

class RoadGenerator;

class RoadSegment final : public engine::Component {
 public:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::Ref<RoadGenerator> _generator;
};
