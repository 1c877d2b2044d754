#pragma once
// The rectangle of an interface element inside its parent's (see RectLayout for the rules).
//
//   {"type": "UiRect", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_anchoredPosition": [0, -120],
//    "_size": [0, 160], "_pivot": [0.5, 1]}
//
// An element without one fills its parent's rectangle. The object's local position and scale
// move and scale the drawn element about its pivot without changing the layout of its children.

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPart.h"

namespace engine {

class UiRect : public UiPart {
 public:
  const RectLayout& Layout() const { return _layout; }
  Vec2 AnchorMin() const { return _layout.anchorMin; }
  Vec2 AnchorMax() const { return _layout.anchorMax; }
  Vec2 AnchoredPosition() const { return _layout.anchoredPosition; }
  Vec2 Size() const { return _layout.size; }
  Vec2 Pivot() const { return _layout.pivot; }
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    _layout.anchorMin = anchorMin;
    _layout.anchorMax = anchorMax;
  }
  void SetAnchoredPosition(Vec2 position) { _layout.anchoredPosition = position; }
  void SetSize(Vec2 size) { _layout.size = size; }
  void SetPivot(Vec2 pivot) { _layout.pivot = pivot; }

  // The box in its parent's units, laid out now from the canvas down: width and height of
  // elements can be read at any time, before the first frame has been drawn too. Outside a
  // canvas the parent counts as an empty box at the origin.
  UiBox Box() const;

  void DescribeFields(FieldVisitor& fields) override;

 private:
  RectLayout _layout;
};

// The box that children of `object` are laid out in: the canvas's area for a canvas, the parent's
// box for an object without a UiRect.
UiBox LayoutBoxOf(const SceneObject& object);

}  // namespace engine
