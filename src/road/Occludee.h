#pragma once
// What distance culling switches for one object: whole objects, components and renderers.

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"

class Occludee final : public engine::Component {
 public:
  bool IsRendered() const { return _rendered; }
  engine::Vec3 Position() const;

  void EnableRender();
  void DisableRender();
  // Components first, then renderers, then objects, each list in its order.
  void SetComponentsActivity(bool value);
  // The manager's bookkeeping of the switched state.
  void SetRendered(bool rendered) { _rendered = rendered; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> _sceneObjects;
  std::vector<engine::Ref<engine::Component>> _behaviours;
  std::vector<engine::Ref<engine::Drawable>> _renderers;
  bool _rendered = true;
};
