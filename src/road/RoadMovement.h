#pragma once
// Moves the road toward the player's machine: along world -z at a base speed times a speed
// multiplier. The multiplier is 0 in the main menu, rises to a start boost when the level
// starts, settles to 1 and eases to 0 when the boss fight is prepared.

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class RoadMovement final : public engine::Component {
 public:
  float SpeedMult() const { return _speedMult; }
  float BaseSpeed() const { return _speed; }

  void StartMovement();
  void StopMovement();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Routine ChangeSpeedMult(float finalValue, float acceleration);
  engine::Routine StartAcceleration(float duration, float speedMult);

  // Default speed settings.
  float _speed = 6;
  float _acceleration = 2;
  // Start speed settings.
  float _startSpeedDuration = 1;
  float _startSpeedMult = 3;
  float _startDeceleration = 1;

  float _speedMult = 0;
  CustomCoroutine<float, float> _changingSpeedMult{this, &RoadMovement::ChangeSpeedMult};
  engine::Subscriptions _subscriptions;
};
