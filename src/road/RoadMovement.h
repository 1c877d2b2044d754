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
  float _speed = 6;         // world units per second at cruising
  float _acceleration = 2;  // share of the gap to the target speed closed per second
  // Start speed settings.
  float _startSpeedDuration = 1;  // seconds of the start boost
  float _startSpeedMult = 3;      // times _speed during the start boost
  float _startDeceleration = 1;   // share of the gap closed per second back to cruising

  float _speedMult = 0;
  CustomCoroutine<float, float> _changingSpeedMult{this, &RoadMovement::ChangeSpeedMult};
  engine::Subscriptions _subscriptions;
};
