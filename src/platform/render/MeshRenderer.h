#pragma once
// Draws one primitive mesh with its object's world matrix in a flat colour. Models are several
// objects with a MeshRenderer each, put together in template files. Switching the component off
// hides the mesh.
//
//   {"type": "MeshRenderer", "_mesh": "cylinder", "_colour": "#222222", "_material": "lit"}

#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

// lit: the sun and the ambient light; unlit: the colour as it is (glowing eyes); transparent:
// unlit and see-through by the colour's alpha, with a brighter rim (the absorb ray).
enum class Material : std::uint8_t { Lit, Unlit, Transparent };
inline constexpr int kMaterialCount = 3;

class MeshRenderer : public Drawable {
 public:
  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Unknown names are reported and leave the renderer drawing nothing.
  void SetMesh(std::string mesh);
  void SetMaterial(std::string material);
  void SetColour(const Vec4& colour) { _colour = colour; }

  const Vec4& Colour() const { return _colour; }
  Primitive GetPrimitive() const { return _primitive; }
  Material GetMaterial() const { return _materialKind; }
  // False while the mesh or the material name is unknown.
  bool Drawable() const { return _drawable; }

 private:
  void Resolve();

  std::string _mesh = "box";
  Vec4 _colour{1.0f};
  std::string _material = "lit";

  Primitive _primitive = Primitive::Box;
  Material _materialKind = Material::Lit;
  bool _drawable = true;
};

}  // namespace engine
