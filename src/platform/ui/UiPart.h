#pragma once
// A component that makes its object an interface element or a part of one: its rectangle, a
// group, a graphic, a canvas. The interface keeps each object's parts from their creation to
// their destruction, so that its walks over the elements, every frame, search no components.

#include "platform/scene/Component.h"

namespace engine {

class UiPart : public Component {
 public:
  // Types that override these call them too.
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine
