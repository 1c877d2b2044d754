/*
 * Builds vertex lists for the basic shapes and looks shapes up by name. BuildPrimitive hands a
 * MeshBuilder to the function for the shape; that function adds triangles and quads, and Take
 * moves the finished list out. The shape functions may give corners in either winding, since the
 * builder turns each triangle away from a point inside the solid.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Few enough sides to read as low-poly, enough to read as round.
constexpr int kRoundSides = 12;

class MeshBuilder {
 public:
  // Adds a triangle facing away from `inside`.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside = Vec3(0.0f)) {
    // The cross product follows the winding, so a negative dot with the way out from `inside`
    // means the triangle faces inwards. The box's x = -0.5 face starts with normal (1, 0, 0) and
    // centre x = -0.5, so b and c are swapped and the normal becomes (-1, 0, 0). The corners must
    // span an area, or there is no normal to normalise.
    Vec3 normal = glm::cross(b - a, c - a);
    if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f) {
      std::swap(b, c);
      normal = -normal;
    }
    normal = glm::normalize(normal);
    _vertices.push_back({a, normal});
    _vertices.push_back({b, normal});
    _vertices.push_back({c, normal});
  }
  // A flat quad of corners in order around its edge.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = Vec3(0.0f)) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
  }
  // Empties the builder, so it comes after the last triangle.
  std::vector<MeshVertex> Take() { return std::move(_vertices); }

 private:
  std::vector<MeshVertex> _vertices;
};

// A point on the circle of radius 0.5 at height y. Side 3 of 12 is a quarter turn, (0, y, 0.5);
// side 12 meets side 0 again up to rounding, which closes the ring.
Vec3 OnCircle(int side, float y) {
  const float angle = glm::two_pi<float>() * static_cast<float>(side) / kRoundSides;
  return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

void Box(MeshBuilder& mesh) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-0.5f, 0.5f}) {
      // Two axes that span the face, in corner order around it.
      Vec3 u(0.0f), v(0.0f), centre(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      centre[axis] = sign;
      mesh.Quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v);
    }
  }
}

// Each side adds a wall quad and one wedge of each cap: four triangles, so 144 vertices in all.
void Cylinder(MeshBuilder& mesh) {
  const Vec3 top(0.0f, 0.5f, 0.0f), bottom(0.0f, -0.5f, 0.0f);
  for (int side = 0; side < kRoundSides; ++side) {
    const Vec3 a = OnCircle(side, -0.5f), b = OnCircle(side + 1, -0.5f);
    const Vec3 c = OnCircle(side + 1, 0.5f), d = OnCircle(side, 0.5f);
    mesh.Quad(a, b, c, d);
    mesh.Triangle(top, d, c, bottom);
    mesh.Triangle(bottom, a, b, top);
  }
}

void Cone(MeshBuilder& mesh) {
  const Vec3 tip(0.0f, 0.5f, 0.0f), bottom(0.0f, -0.5f, 0.0f);
  for (int side = 0; side < kRoundSides; ++side) {
    const Vec3 a = OnCircle(side, -0.5f), b = OnCircle(side + 1, -0.5f);
    mesh.Triangle(tip, a, b);
    mesh.Triangle(bottom, a, b, tip);
  }
}

// An icosahedron cut once into four: 80 faces, round without looking smooth.
void Sphere(MeshBuilder& mesh) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  const std::array<Vec3, 12> corners = {Vec3(-1, t, 0),  Vec3(1, t, 0),   Vec3(-1, -t, 0),
                                        Vec3(1, -t, 0),  Vec3(0, -1, t),  Vec3(0, 1, t),
                                        Vec3(0, -1, -t), Vec3(0, 1, -t),  Vec3(t, 0, -1),
                                        Vec3(t, 0, 1),   Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
  constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  auto onSphere = [](Vec3 p) { return 0.5f * glm::normalize(p); };
  for (const auto& face : kFaces) {
    const Vec3 a = onSphere(corners[face[0]]), b = onSphere(corners[face[1]]),
               c = onSphere(corners[face[2]]);
    // The sum needs no halving, because onSphere rescales any length to 0.5. Neighbouring faces
    // get the same midpoint for a shared edge, so no cracks open.
    const Vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
    mesh.Triangle(a, ab, ca);
    mesh.Triangle(ab, b, bc);
    mesh.Triangle(ca, bc, c);
    mesh.Triangle(ab, bc, ca);
  }
}

// The origin lies in the plane and could not tell its two sides apart, so a point below serves as
// the inside and the face turns to +y.
void Plane(MeshBuilder& mesh) {
  mesh.Quad(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f), Vec3(-0.5f, 0, 0.5f),
            Vec3(0.0f, -1.0f, 0.0f));
}

constexpr std::array<std::pair<std::string_view, Primitive>, kPrimitiveCount> kNames = {{
    {"box", Primitive::Box},
    {"cylinder", Primitive::Cylinder},
    {"sphere", Primitive::Sphere},
    {"cone", Primitive::Cone},
    {"plane", Primitive::Plane},
}};

}  // namespace

bool PrimitiveFromName(std::string_view name, Primitive& primitive) {
  for (const auto& [known, value] : kNames) {
    if (known == name) {
      primitive = value;
      return true;
    }
  }
  return false;
}

// Written out by hand, so a change to kNames has to be repeated here.
const char* PrimitiveNames() {
  return "box, cylinder, sphere, cone, plane";
}

std::vector<MeshVertex> BuildPrimitive(Primitive primitive) {
  MeshBuilder mesh;
  switch (primitive) {
    case Primitive::Box:
      Box(mesh);
      break;
    case Primitive::Cylinder:
      Cylinder(mesh);
      break;
    case Primitive::Sphere:
      Sphere(mesh);
      break;
    case Primitive::Cone:
      Cone(mesh);
      break;
    case Primitive::Plane:
      Plane(mesh);
      break;
  }
  return mesh.Take();
}

}  // namespace engine
