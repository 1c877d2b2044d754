/*
 * Takes a required list of scene objects from the level data and switches each one off on the
 * first frame.
 */
#include "core/SwitchOffAfterSetUp.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void SwitchOffAfterSetUp::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_targets", _targets, engine::Required);
}

void SwitchOffAfterSetUp::OnFirstFrame() {
  for (const engine::Ref<engine::SceneObject>& target : _targets) target->SetActive(false);
}
