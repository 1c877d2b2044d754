/*
 * Both contact hooks lead to one method, which passes the touch on to the absorbable, the vehicle
 * and the parts managers, skipping whichever reference is unset.
 */
#include "absorb/AbsorbDetector.h"

#include "absorb/AbsorbableObject.h"
#include "absorb/PartsManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "road/Vehicle.h"

void AbsorbDetector::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_absorbable", _absorbable, engine::Required);
  fields.Field("_vehicleBehaviour", _vehicleBehaviour);
  fields.Field("_partsManagers", _partsManagers);
}

void AbsorbDetector::OnCollision(engine::SceneObject& /*other*/) {
  Detect();
}

void AbsorbDetector::OnTriggerEnter(engine::SceneObject& /*other*/) {
  Detect();
}

void AbsorbDetector::Detect() {
  // The disabled collider is the only record of a detection, so a direct call to Detect runs
  // everything below again.
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  if (_absorbable) _absorbable->EnableAbsorbability();
  if (_vehicleBehaviour) _vehicleBehaviour->StopVehicle();
  for (const engine::Ref<PartsManager>& manager : _partsManagers) {
    if (manager) manager->RefreshParts();
  }
}
