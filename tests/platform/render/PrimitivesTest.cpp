/*
 * Builds each primitive by name and walks its triangles once, checking winding and normals on the
 * way while gathering the bounds and the sum of the face areas, which are judged after the walk.
 */
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Culling keeps only the faces wound as the renderer expects, so a face turned the wrong way
// is a hole in the model.
TEST(Primitives, EveryFaceIsWoundOutwardAndEveryMeshFitsTheUnitCube) {
  for (const char* name : {"box", "cylinder", "sphere", "cone", "plane"}) {
    Primitive primitive{};
    ASSERT_TRUE(PrimitiveFromName(name, primitive)) << name;
    const std::vector<MeshVertex> mesh = BuildPrimitive(primitive);
    ASSERT_FALSE(mesh.empty());
    // There is no index list: every three vertices are one face, and the loop reads them in
    // threes.
    ASSERT_EQ(mesh.size() % 3, 0u);
    Vec3 low(1e9f), high(-1e9f), areaSum(0.0f);
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
      const Vec3 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
      const Vec3 cross = glm::cross(b - a, c - a);
      ASSERT_GT(glm::length(cross), 1e-6f) << name << ": a degenerate face";
      EXPECT_GT(glm::dot(glm::normalize(cross), mesh[i].normal), 0.999f) << name;
      // The sum of the corners points from the origin through the face's middle, which is outward
      // for a convex shape centred there. The plane contains the origin, so up is used.
      const Vec3 outward = primitive == Primitive::Plane ? Vec3(0, 1, 0) : (a + b + c);
      EXPECT_GT(glm::dot(cross, outward), 0.0f) << name << ": a face turned inward";
      areaSum += cross;
      for (const Vec3& p : {a, b, c}) {
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    EXPECT_NEAR(glm::length(high - Vec3(0.5f, primitive == Primitive::Plane ? 0 : 0.5f, 0.5f)),
                0.0f, 0.03f)
        << name;
    EXPECT_NEAR(glm::length(low + Vec3(0.5f, primitive == Primitive::Plane ? 0 : 0.5f, 0.5f)), 0.0f,
                0.03f)
        << name;
    if (primitive != Primitive::Plane) {
      // The area vectors of a closed surface cancel out; a missing face would leave its own
      // behind.
      EXPECT_NEAR(glm::length(areaSum), 0.0f, 1e-4f) << name << " is not closed";
    }
  }
  Primitive unknown{};
  EXPECT_FALSE(PrimitiveFromName("torus", unknown));
}

}  // namespace
