/*
 * Keeps enabled meshes in the engine's render lists and turns the _mesh and _material names into
 * the enum values that the getters return. Resolve does the translation: OnCreate runs it once the
 * fields are set, and both setters run it again so that the cached values follow the names.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/RenderLists.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
  fields.Field("_mesh", _mesh);
  fields.Field("_colour", _colour);
  fields.Field("_material", _material);
}

// Names are resolved once here rather than every frame; fields are final by creation.
void MeshRenderer::OnCreate() {
  Resolve();
}

void MeshRenderer::OnEnable() {
  RenderLists::Of(GetEngine()).Meshes().Add(*this);
}

void MeshRenderer::OnDisable() {
  RenderLists::Of(GetEngine()).Meshes().Remove(*this);
}

void MeshRenderer::SetMesh(std::string mesh) {
  _mesh = std::move(mesh);
  Resolve();
}

void MeshRenderer::SetMaterial(std::string material) {
  _material = std::move(material);
  Resolve();
}

void MeshRenderer::Resolve() {
  // Starts afresh, so correcting a bad name makes the mesh drawable again. Both names are checked
  // each time, and two bad ones give two errors.
  _drawable = true;
  if (!PrimitiveFromName(_mesh, _primitive)) {
    Log::Error("MeshRenderer on " + Object().Path() + ": unknown _mesh \"" + _mesh +
               "\" (known: " + PrimitiveNames() + "); it draws nothing");
    _drawable = false;
  }
  if (_material == "lit") {
    _materialKind = Material::Lit;
  } else if (_material == "unlit") {
    _materialKind = Material::Unlit;
  } else if (_material == "transparent") {
    _materialKind = Material::Transparent;
  } else {
    Log::Error("MeshRenderer on " + Object().Path() + ": unknown _material \"" + _material +
               "\" (known: lit, unlit, transparent); it draws nothing");
    // _materialKind keeps its previous value here, so callers must check Drawable() before using
    // it.
    _drawable = false;
  }
}

}  // namespace engine
