/*
 * Toggles a road object between two models by setting their active flags. Every change goes
 * through ShowVersions, so no call here leaves both showing, and disabling the component hides
 * both.
 */
#include "absorb/AbsorbableObject.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void AbsorbableObject::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_fullVersion", _fullVersion, engine::Required);
  fields.Field("_shatteredVersion", _shatteredVersion, engine::Required);
}

void AbsorbableObject::ShowVersions(bool full, bool shattered) {
  if (_fullVersion) _fullVersion->SetActive(full);
  if (_shatteredVersion) _shatteredVersion->SetActive(shattered);
}

void AbsorbableObject::EnableAbsorbability() {
  ShowVersions(false, true);
}

// Read from the model's own flag, so the answer turns false again after OnDisable or OnEnable.
bool AbsorbableObject::IsShattered() const {
  return _shatteredVersion && _shatteredVersion->ActiveSelf();
}

void AbsorbableObject::OnEnable() {
  ShowVersions(true, false);
}

void AbsorbableObject::OnDisable() {
  ShowVersions(false, false);
}
