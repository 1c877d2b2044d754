/*
 * Computes an element's box on demand by climbing the parents to the nearest canvas and laying out
 * each rectangle on the way back down; nothing is cached, so every call repeats the climb.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

UiBox UiRect::Box() const {
  const SceneObject* parent = Object().Parent();
  return LayoutBox(parent != nullptr ? LayoutBoxOf(*parent) : UiBox{}, _layout);
}

void UiRect::DescribeFields(FieldVisitor& fields) {
  fields.Field("_anchorMin", _layout.anchorMin);
  fields.Field("_anchorMax", _layout.anchorMax);
  fields.Field("_anchoredPosition", _layout.anchoredPosition);
  fields.Field("_size", _layout.size);
  fields.Field("_pivot", _layout.pivot);
}

UiBox LayoutBoxOf(const SceneObject& object) {
  // The canvas is tested first, so a UiRect on the canvas's own object has no say here.
  if (const CanvasBase* canvas = object.GetComponent<CanvasBase>()) return canvas->RootBox();
  if (const UiRect* rect = object.GetComponent<UiRect>()) return rect->Box();
  const SceneObject* parent = object.Parent();
  return parent != nullptr ? LayoutBoxOf(*parent) : UiBox{};
}

}  // namespace engine
