#pragma once
// What interface elements that show something draw into: quads on the screen, in pixels, or on
// a world canvas's panel.

#include <cstdint>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPart.h"

namespace engine {

class Font;
class Overlay;
class UiSystem;

class UiDrawList {
 public:
  // A screen canvas's list: boxes arrive in pixels.
  UiDrawList(Overlay& overlay, UiSystem& system, Engine& engine);
  // A world canvas's list: boxes arrive in canvas units of the panel at `panelToWorld`.
  UiDrawList(Overlay& overlay, UiSystem& system, Engine& engine, const Mat4& panelToWorld,
             float unitSize);

  // uvMin is the picture's point at the box's top left, uvMax at its bottom right. A glyph edge
  // above 0 draws the picture as glyphs' distance field cut at that level (Overlay.h).
  void Add(const UiBox& box, Vec2 uvMin, Vec2 uvMax, Vec4 colour, std::uint32_t picture,
           float glyphEdge = 0);
  // The interface font; nullptr (reported once) when there is none.
  const Font* GetFont();

 private:
  Overlay& _overlay;
  UiSystem& _system;
  Engine& _engine;
  bool _inWorld = false;
  Mat4 _panelToWorld{1.0f};
  float _unitSize = 1;
};

// An element that shows something: an image or a text. `box` is the element's rectangle in its
// parent's layout units, `transform` takes those units to the output, and `alpha` is the product
// of the groups above.
class UiGraphic : public UiPart {
 public:
  virtual void Draw(const UiBox& box, const UiTransform& transform, float alpha,
                    UiDrawList& list) = 0;
};

}  // namespace engine
