/*
 * Tilts its object by comparing where it is now with where it was about _delay seconds ago.
 * OnPhysicsStep first just fills a queue of positions; once the timer has passed the delay it also
 * takes one entry out per step for UpdateRayRotation, so the look-back stays constant.
 */
#include "absorb/RayRotation.h"

#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

constexpr float kTurnRate = 10;  // share of the gap closed per second
constexpr float kStandingStill = 1e-6f;

}  // namespace

void RayRotation::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_delay", _delay, engine::Range{0, 600});
}

// Room for the delay's worth of steps twice over: spent entries are dropped at half.
void RayRotation::OnCreate() {
  const float steps = std::max(_delay, 0.0f) / GetTime().PhysicsStep();
  // A delay of 1 second with a step of 0.02 gives 50 steps and room for 104; the cap bounds the
  // reservation for very long delays.
  _savedPositions.reserve(2 * static_cast<std::size_t>(std::min(steps, 1e5f)) + 4);
}

engine::Vec3 RayRotation::Position() const {
  return Object().Position();
}

void RayRotation::OnPhysicsStep() {
  const engine::Vec3 own = Position();
  _savedPositions.push_back({own.x, 0.0f, own.z});
  if (_delay < _timer) {
    const engine::Vec3 point = _savedPositions[_oldest++];
    if (_oldest * 2 >= _savedPositions.size()) {
      _savedPositions.erase(_savedPositions.begin(),
                            _savedPositions.begin() + static_cast<std::ptrdiff_t>(_oldest));
      _oldest = 0;
    }
    UpdateRayRotation(point);
  } else {
    _timer += GetTime().DeltaTime();
  }
}

void RayRotation::UpdateRayRotation(const engine::Vec3& point) {
  engine::SceneObject& self = Object();
  const engine::Vec3 own = Position();
  const engine::Vec3 moved = own - point;
  const float length = glm::length(moved);
  // A move this small has no usable direction: zero avoids the division and makes the target no
  // tilt.
  const engine::Vec3 direction = length > kStandingStill ? moved / length : engine::Vec3(0.0f);
  const float angle = engine::Angle(own, point);
  const engine::Quat target =
      engine::EulerToQuat({direction.z * angle, 0.0f, -direction.x * angle});
  // With a step of 0.02 the weight is 10 * 0.02 = 0.2, so the tilt trails its target.
  self.SetRotation(engine::Nlerp(self.Rotation(), target, kTurnRate * GetTime().DeltaTime()));
}
