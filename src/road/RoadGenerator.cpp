#include "road/RoadGenerator.h"

#include <cmath>

#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void RoadGenerator::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_levelDuration", _levelDuration, engine::Range{0.01, 600});
  fields.Field("_bossFightSegment", _bossFightSegment, engine::Required);
}

void RoadGenerator::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (_statesManager) {
    _subscriptions.Subscribe(_statesManager->OnStartLevel, this, &RoadGenerator::StartGenerating);
    _subscriptions.Subscribe(_statesManager->OnEnableFinalSegment, this,
                             &RoadGenerator::EnableFinalSegment);
  }

  const engine::SceneObject& root = Object();
  if (root.ChildCount() >= 2) {
    _offset = std::abs(root.Child(0).Position().z - root.Child(1).Position().z);
  } else {
    engine::Log::Error("Нужно хотя бы 2 сегмента для корректной работы генератора.");
  }
}

// The farthest child along z gives x and y; a later child at the same z does not replace an
// earlier one, and children at z <= 0 never beat the starting point.
engine::Vec3 RoadGenerator::GetNextSegmentPosition() {
  engine::Vec3 best(0.0f);
  const engine::SceneObject& root = Object();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    const engine::Vec3 position = root.Child(i).Position();
    if (position.z > best.z) best = position;
  }
  if (_finalGenerations && best.z > _lastAllowedPosition.z) _stopGeneration = true;
  return {best.x, best.y, best.z + _offset};
}

void RoadGenerator::StartGenerating() {
  _generating.Start(_levelDuration);
}

void RoadGenerator::EnableFinalSegment() {
  const engine::Vec3 position = GetNextSegmentPosition();
  engine::SceneObject& segment = _bossFightSegment->Object();
  segment.SetPosition(position);
  segment.SetParent(&Object());
  segment.SetActive(true);
  _lastAllowedPosition = segment.Position();
}

// _finalGenerations is set first, so the final segment is placed with the stop test armed.
engine::Routine RoadGenerator::RoadGenerating(float duration) {
  co_await engine::WaitSeconds{duration};
  _finalGenerations = true;
  if (_statesManager) _statesManager->CallFinalSegment();
}
