/*
 * Turns the boxes that graphics draw into quads of the overlay. A list without a panel matrix
 * passes pixel boxes straight on; one with a matrix turns each box into a transform for a world
 * quad.
 */
#include "platform/ui/UiGraphic.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Overlay.h"
#include "platform/ui/UiSystem.h"

namespace engine {

UiDrawList::UiDrawList(Overlay& overlay, UiSystem& system, Engine& engine)
    : _overlay(overlay), _system(system), _engine(engine) {}

UiDrawList::UiDrawList(Overlay& overlay, UiSystem& system, Engine& engine, const Mat4& panelToWorld,
                       float unitSize)
    : _overlay(overlay),
      _system(system),
      _engine(engine),
      _inWorld(true),
      _panelToWorld(panelToWorld),
      _unitSize(unitSize) {}

void UiDrawList::Add(const UiBox& box, Vec2 uvMin, Vec2 uvMax, Vec4 colour, std::uint32_t picture,
                     float glyphEdge) {
  if (!_inWorld) {
    _overlay.ScreenQuads().push_back({box.min, box.max, uvMin, uvMax, colour, picture, glyphEdge});
    return;
  }
  // The world quad is a unit square about its origin: move it to the box and stretch it.
  const Vec2 centre = box.Centre() * _unitSize;
  const Vec2 size = box.Size() * _unitSize;
  // The stretch acts first, then the move, then the panel's matrix. At a unit size of 0.01 the box
  // (0, 0) to (200, 100) becomes 2 by 1 about (1, 0.5).
  const Mat4 transform =
      glm::scale(glm::translate(_panelToWorld, Vec3(centre, 0.0f)), Vec3(size, 1.0f));
  _overlay.WorldQuads().push_back({transform, uvMin, uvMax, colour, picture, glyphEdge});
}

const Font* UiDrawList::GetFont() {
  return _system.GetFont(_engine);
}

}  // namespace engine
