#pragma once
// The interface's layout maths, free of components so that it can be checked on its own.
//
// Interface units: a screen canvas measures its area in units of its reference resolution
// (1080 x 1920 for our portrait screens), so a layout looks the same on every phone; the canvas
// scale turns units into pixels. Boxes have the origin at the bottom left, y up, like the screen.

#include "platform/math/Math.h"

namespace engine {

struct UiBox {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Centre() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

// Where a rectangle sits in its parent. Anchors are fractions of the parent's box; where the two
// anchors of an axis meet, `size` is the rectangle's size on it, and where they are apart it is
// added to the distance between them (0: the rectangle spans exactly the anchored part). The
// anchored position is the pivot's offset from the pivot's place between the anchors.
struct RectLayout {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 size{100.0f};
  Vec2 pivot{0.5f};
};

UiBox LayoutBox(const UiBox& parent, const RectLayout& layout);

// Pixels per interface unit on a screen of the given size: the width's ratio at match 0, the
// height's at match 1, blended between them on a logarithmic scale so that halving one and
// doubling the other keeps the scale at match 0.5. A screen turned the other way from the
// reference is measured as if turned back: at match 0 a landscape window fits a portrait
// reference's width to its height, the shorter side. A degenerate size or reference gives 1.
float CanvasScale(Vec2 screenPixels, Vec2 referenceSize, float match);

// A scale about the origin and then an offset: how an element's box maps to the output (pixels
// for a screen canvas, canvas units for one in the world).
struct UiTransform {
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};

  Vec2 Apply(Vec2 point) const { return offset + scale * point; }
  // A box stays a box; a negative scale swaps its corners back into order.
  UiBox Apply(const UiBox& box) const;
  // This transform after `inner`.
  UiTransform Then(const UiTransform& inner) const {
    return {offset + scale * inner.offset, scale * inner.scale};
  }
};

// An element's own transform: its object's local scale about the pivot, then its local position,
// both in the x and y of the interface. Pop-in and press animations use these.
UiTransform ElementTransform(Vec2 pivotPoint, Vec2 localPosition, Vec2 localScale);

}  // namespace engine
