#include "boss/LazerLine.h"

#include "platform/render/LineRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void LazerLine::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_beamLine", _beamLine, engine::Required);
}

// A beam that has not been fired yet has no points to be drawn between.
void LazerLine::OnCreate() {
  _beamLine->SetVisible(false);
}

void LazerLine::Shoot(engine::Vec3 targetPoint) {
  _beamLine->SetPoints(Object().Position(), targetPoint);
}

void LazerLine::SetLazerActive(bool value) {
  _beamLine->SetVisible(value);
}
