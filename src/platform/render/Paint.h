#pragma once
// One colour for a chosen set of a model's renderers, so that one model comes in many colours:
// the template lists the painted parts (a car's shell, whole and in pieces) and gives its own
// colour; an instance overrides `_colour` alone.
//
//   {"type": "Paint", "_colour": "#FF6B6B", "_renderers": ["Full/Body:MeshRenderer", ...]}

#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Paint final : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override;
  // Before anything is drawn: the fields are final once the object is created.
  void OnCreate() override;

 private:
  Vec4 _colour{1.0f};
  std::vector<Ref<MeshRenderer>> _renderers;
};

}  // namespace engine
