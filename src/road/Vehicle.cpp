/*
 * Moves a vehicle along its forward direction and, once it has been told to stop, shrinks its
 * speed a little each frame.
 */
#include "road/Vehicle.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

void Vehicle::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_movementSpeed", _movementSpeed, engine::Range{0, 1000});
  fields.Field("_decelerationSpeed", _decelerationSpeed, engine::Range{0.01, 1000});
}

void Vehicle::OnFrame() {
  const float dt = GetTime().DeltaTime();
  Object().Translate(Object().Forward() * _currentSpeed * dt);
  // With the default 5 and a 0.02 s frame the factor is 0.1, so a speed of 3 becomes 2.7.
  if (_isDecelerating) _currentSpeed = engine::Lerp(_currentSpeed, 0.0f, _decelerationSpeed * dt);
}
