#pragma once
// Distance culling: switches registered occludees on while they are within range of the
// player's machine and off once they leave it. Ahead and behind are told apart by z alone;
// range is the straight distance.

#include <vector>

#include "platform/scene/Component.h"

class Occludee;

class OccludeeManager final : public engine::Component {
 public:
  inline static engine::Ref<OccludeeManager> Instance;

  void AddOccludee(Occludee& occludee);
  void RemoveOccludee(Occludee& occludee);
  const std::vector<engine::Ref<Occludee>>& Occludees() const { return _occludees; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  float _forwardRenderDistance = 35;   // world units ahead of the machine (z)
  float _backwardRenderDistance = 10;  // world units behind the machine (z)
  engine::Ref<engine::SceneObject> _player;
  std::vector<engine::Ref<Occludee>> _occludees;
};
