#pragma once
// The collider on an absorbable object that notices the ray: on contact the object shows its
// shattered version, its vehicle (if it is one) slows to a stop and every piece is reset. Any
// contact counts, a trigger's entry as much as a collision: the detector is a trigger, so that
// nothing bounces off an object's outline.
//
// It reacts once per use: its own collider is switched off at the detection, and whatever
// brings the object into use again (the distance culling) switches it back on. A ray that
// leaves and touches the object again must not reset pieces that it is already pulling.

#include <vector>

#include "platform/scene/Component.h"

class AbsorbableObject;
class PartsManager;
class Vehicle;

class AbsorbDetector final : public engine::Component {
 public:
  void Detect();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCollision(engine::SceneObject& other) override;
  void OnTriggerEnter(engine::SceneObject& other) override;

 private:
  engine::Ref<AbsorbableObject> _absorbable;
  engine::Ref<Vehicle> _vehicleBehaviour;
  std::vector<engine::Ref<PartsManager>> _partsManagers;
};
