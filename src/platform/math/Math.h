#pragma once
// The engine's maths conventions, shared by the scene, the road and the camera.
//
// World space is left-handed: +x right, +y up, +z forward. Rotations are unit quaternions and
// every angle the game sees is in degrees. Euler angles are applied about z first, then x, then y,
// so a yaw turns +z toward +x, a positive pitch points the nose down (+z toward -y) and a positive
// roll turns +x toward +y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Euler angles in degrees (pitch x, yaw y, roll z) to a rotation: q = qy * qx * qz.
Quat EulerToQuat(Vec3 degrees);
// The inverse of EulerToQuat, each angle read back in [0, 360). When the pitch is ±90° yaw and
// roll turn about the same axis; the roll then reads as 0 and the yaw carries the whole turn.
Vec3 QuatToEuler(Quat q);

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity; a forward parallel to `up` gives the shortest turn from +z.
Quat LookRotation(Vec3 forward, Vec3 up = kWorldUp);

// Both take the shortest path and clamp t to [0, 1].
Quat Nlerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);

// Angles in degrees, in [0, 180]. A zero-length vector gives 0.
float Angle(Quat a, Quat b);
float Angle(Vec3 a, Vec3 b);

float Clamp01(float value);
// Lerp clamps t to [0, 1]; both return exactly a at t = 0 and b at t = 1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

// Step toward the target by at most the given amount and never past it. A negative step does
// not move away; it leaves the value where it is.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// t wrapped into [0, length); 0 when length is not positive.
float Repeat(float t, float length);
// The shortest turn in degrees from current to target, in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace engine
