#pragma once
// The arena's entry collider: whatever touches it prepares the fight. The machine is the only
// thing that reaches it; a second contact changes nothing.
//
// The machine is moved by its transform (a kinematic body), so the entry is a trigger and the
// contact arrives as a trigger entry; a solid entry reports it as a collision. Either starts.

#include "platform/scene/Component.h"

class BossFightSegment;

class BossFightSegmentDetector final : public engine::Component {
 public:
  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCollision(engine::SceneObject& other) override;
  void OnTriggerEnter(engine::SceneObject& other) override;

 private:
  engine::Ref<BossFightSegment> _bossFightSegment;
};
