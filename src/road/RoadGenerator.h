#pragma once
// Keeps the road endless and keeps the level's time. A segment whose RoadSegment is switched
// off asks for the next free position, one segment length beyond the farthest child of the
// road root. When the level time is over the final segment is placed at the front, and once the
// road has grown past it no segment moves again.

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class BossFightSegment;
class GameStatesManager;

class RoadGenerator final : public engine::Component {
 public:
  bool StopGeneration() const { return _stopGeneration; }
  float Offset() const { return _offset; }
  float LevelDuration() const { return _levelDuration; }

  // Where the next recycled or placed segment goes; may set StopGeneration.
  engine::Vec3 GetNextSegmentPosition();
  void StartGenerating();
  void EnableFinalSegment();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine RoadGenerating(float duration);

  float _levelDuration = 20;
  engine::Ref<BossFightSegment> _bossFightSegment;

  float _offset = 0;
  bool _finalGenerations = false;
  engine::Vec3 _lastAllowedPosition{0.0f};
  bool _stopGeneration = false;
  engine::Ref<GameStatesManager> _statesManager;
  CustomCoroutine<float> _generating{this, &RoadGenerator::RoadGenerating};
  engine::Subscriptions _subscriptions;
};
