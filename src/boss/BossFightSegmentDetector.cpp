/*
 * Passes both kinds of contact, collision and trigger entry, to the same call without looking at
 * what touched, so repeats must be harmless in PrepareBossFight.
 */
#include "boss/BossFightSegmentDetector.h"

#include "boss/BossFightSegment.h"
#include "platform/scene/Fields.h"

void BossFightSegmentDetector::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_bossFightSegment", _bossFightSegment, engine::Required);
}

void BossFightSegmentDetector::OnCollision(engine::SceneObject& /*other*/) {
  _bossFightSegment->PrepareBossFight();
}

void BossFightSegmentDetector::OnTriggerEnter(engine::SceneObject& /*other*/) {
  _bossFightSegment->PrepareBossFight();
}
