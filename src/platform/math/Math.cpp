#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this cosine of the pitch, yaw and roll can no longer be told apart.
constexpr float kGimbalLockCos = 1e-4f;
// Below this length two unit vectors are treated as parallel.
constexpr float kParallelEpsilon = 1e-6f;

float ReadBackDegrees(float radians) {
  return Repeat(glm::degrees(radians), 360.0f);
}

// The shortest turn that takes +z onto the unit vector `to`. Straight back is ambiguous, so it
// turns about the world up, as a plain 180° yaw would.
Quat TurnFromForward(Vec3 to) {
  float cosine = glm::dot(kForward, to);
  if (cosine <= -1.0f + kParallelEpsilon) return glm::angleAxis(glm::pi<float>(), kWorldUp);
  return glm::normalize(Quat(1.0f + cosine, glm::cross(kForward, to)));
}

}  // namespace

Quat EulerToQuat(Vec3 degrees) {
  Vec3 radians = glm::radians(degrees);
  Quat yaw = glm::angleAxis(radians.y, kWorldUp);
  Quat pitch = glm::angleAxis(radians.x, kRight);
  Quat roll = glm::angleAxis(radians.z, kForward);
  return yaw * pitch * roll;
}

Vec3 QuatToEuler(Quat q) {
  q = glm::normalize(q);
  // The entries of the rotation matrix Ry * Rx * Rz that the angles are read from (row, column).
  float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  // atan2 of the pitch's sine and cosine stays accurate near ±90°, where asin does not.
  float pitchCos = std::sqrt(m02 * m02 + m22 * m22);
  float pitch = std::atan2(-m12, pitchCos);
  if (pitchCos < kGimbalLockCos) {
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    return {ReadBackDegrees(pitch), ReadBackDegrees(std::atan2(-m20, m00)), 0.0f};
  }
  return {ReadBackDegrees(pitch), ReadBackDegrees(std::atan2(m02, m22)),
          ReadBackDegrees(std::atan2(m10, m11))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float forwardLength = glm::length(forward);
  if (!(forwardLength > 0.0f) || !std::isfinite(forwardLength)) return glm::identity<Quat>();
  Vec3 f = forward / forwardLength;
  float upLength = glm::length(up);
  Vec3 right = upLength > 0.0f ? glm::cross(up / upLength, f) : Vec3(0.0f);
  float rightLength = glm::length(right);
  if (!(rightLength > kParallelEpsilon)) return TurnFromForward(f);
  right /= rightLength;
  return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

Quat Nlerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

Quat Slerp(Quat a, Quat b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

// Both angles use atan2 of sine and cosine rather than acos of the cosine: it is the same angle,
// never NaN, and stays accurate for nearly equal and nearly opposite directions.
float Angle(Quat a, Quat b) {
  Quat delta = glm::conjugate(a) * b;
  float sine = glm::length(Vec3(delta.x, delta.y, delta.z));
  return glm::degrees(2.0f * std::atan2(sine, std::abs(delta.w)));
}

float Angle(Vec3 a, Vec3 b) {
  if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) return 0.0f;
  return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return glm::mix(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
  return std::lerp(a, b, t);
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  maxDelta = std::max(maxDelta, 0.0f);
  float difference = target - current;
  if (std::abs(difference) <= maxDelta) return target;
  return current + std::copysign(maxDelta, difference);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  maxDistance = std::max(maxDistance, 0.0f);
  Vec3 difference = target - current;
  float distance = glm::length(difference);
  if (distance <= maxDistance) return target;
  return current + difference * (maxDistance / distance);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  maxDegrees = std::max(maxDegrees, 0.0f);
  if (angle <= maxDegrees) return to;
  return Slerp(from, to, maxDegrees / angle);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float wrapped = std::fmod(t, length);
  if (wrapped < 0.0f) wrapped += length;
  // A tiny negative remainder plus length can round up to length itself.
  return wrapped < length ? wrapped : 0.0f;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace engine
