#include "platform/ui/UiLayout.h"

#include <cmath>

namespace engine {

UiBox LayoutBox(const UiBox& parent, const RectLayout& layout) {
  const Vec2 parentSize = parent.Size();
  const Vec2 anchorLow = parent.min + layout.anchorMin * parentSize;
  const Vec2 anchorHigh = parent.min + layout.anchorMax * parentSize;
  const Vec2 size = (anchorHigh - anchorLow) + layout.size;
  const Vec2 pivotPoint =
      anchorLow + (anchorHigh - anchorLow) * layout.pivot + layout.anchoredPosition;
  const Vec2 min = pivotPoint - layout.pivot * size;
  return {min, min + size};
}

float CanvasScale(Vec2 screenPixels, Vec2 referenceSize, float match) {
  if (!(screenPixels.x > 0 && screenPixels.y > 0 && referenceSize.x > 0 && referenceSize.y > 0)) {
    return 1.0f;
  }
  // A screen turned the other way from the reference (a landscape window, a phone on its side)
  // is measured as if turned back, so the interface scales to the shorter side as it does on an
  // upright screen and stays as large as there.
  if ((screenPixels.x > screenPixels.y) != (referenceSize.x > referenceSize.y)) {
    screenPixels = Vec2(screenPixels.y, screenPixels.x);
  }
  const float widthLog = std::log2(screenPixels.x / referenceSize.x);
  const float heightLog = std::log2(screenPixels.y / referenceSize.y);
  return std::exp2(Lerp(widthLog, heightLog, match));
}

UiBox UiTransform::Apply(const UiBox& box) const {
  const Vec2 a = Apply(box.min);
  const Vec2 b = Apply(box.max);
  return {glm::min(a, b), glm::max(a, b)};
}

UiTransform ElementTransform(Vec2 pivotPoint, Vec2 localPosition, Vec2 localScale) {
  return {pivotPoint + localPosition - localScale * pivotPoint, localScale};
}

}  // namespace engine
