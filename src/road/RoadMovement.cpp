/*
 * Slides the road object each frame at a speed scaled by one shared multiplier. Game events start
 * routines that ease this multiplier, and OnFrame only reads it.
 */
#include "road/RoadMovement.h"

#include <cmath>

#include "core/GameStatesManager.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

void RoadMovement::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_speed", _speed, engine::Range{0.1, 1000});
  fields.Field("_acceleration", _acceleration, engine::Range{0.01, 1000});
  fields.Field("_startSpeedDuration", _startSpeedDuration, engine::Range{0.01, 600});
  fields.Field("_startSpeedMult", _startSpeedMult, engine::Range{0.01, 100});
  fields.Field("_startDeceleration", _startDeceleration, engine::Range{0.01, 1000});
}

void RoadMovement::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &RoadMovement::StartMovement);
  _subscriptions.Subscribe(manager->OnPrepareBossFight, this, &RoadMovement::StopMovement);
}

void RoadMovement::OnFrame() {
  // An exact comparison is enough, because a finished change assigns its final value outright.
  if (_speedMult == 0.0f) return;
  Object().Translate(engine::Vec3(0, 0, -1) * _speed * _speedMult * GetTime().DeltaTime());
}

void RoadMovement::StartMovement() {
  // Runs outside _changingSpeedMult, so it can wait out the boost while the change it started is
  // under way.
  StartRoutine(StartAcceleration(_startSpeedDuration, _startSpeedMult));
}

void RoadMovement::StopMovement() {
  _changingSpeedMult.Start(0.0f, _acceleration);
}

// Closes the share acceleration x frame time of the gap each frame, then snaps within 0.01.
engine::Routine RoadMovement::ChangeSpeedMult(float finalValue, float acceleration) {
  while (std::abs(_speedMult - finalValue) > 0.01f) {
    co_await engine::WaitFrame{};
    // From 0 toward 3 at acceleration 2 and a frame of 0.02 s, the share is 0.04: the first step
    // gives 0.12, the next 0.2352. Steps shrink with the gap, hence the snap at the end.
    _speedMult = engine::Lerp(_speedMult, finalValue, acceleration * GetTime().DeltaTime());
  }
  _speedMult = finalValue;
}

// The boost's last step replaces whatever change runs then, a stop included.
engine::Routine RoadMovement::StartAcceleration(float duration, float speedMult) {
  _changingSpeedMult.Start(speedMult, _acceleration);
  co_await engine::WaitSeconds{duration};
  _changingSpeedMult.Start(1.0f, _startDeceleration);
}
