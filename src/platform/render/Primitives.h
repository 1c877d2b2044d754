#pragma once
// The meshes every model is built from: low-poly primitives, flat-shaded. Each fits the unit
// cube centred on its object's origin, so an object's scale is the primitive's size.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

enum class Primitive : std::uint8_t { Box, Cylinder, Sphere, Cone, Plane };
inline constexpr int kPrimitiveCount = 5;

// "box", "cylinder", "sphere", "cone", "plane"; false for any other name.
bool PrimitiveFromName(std::string_view name, Primitive& primitive);
// The names above, separated by commas, for messages.
const char* PrimitiveNames();

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Separate triangles, each vertex carrying its face's normal. The cross product of a triangle's
// edges (b - a) x (c - a) points out of the solid. The cylinder and the cone stand along y with
// the cone's tip up; the plane lies in xz and faces +y.
std::vector<MeshVertex> BuildPrimitive(Primitive primitive);

}  // namespace engine
