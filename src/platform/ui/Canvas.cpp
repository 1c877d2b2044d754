/*
 * Supplies the root area and scale that a canvas's children are laid out with, and hands each
 * canvas to the UiSystem when it is enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void CanvasBase::OnEnable() {
  UiSystem::Of(GetEngine()).AddCanvas(*this);
}

namespace {

// A canvas that is not in a running scene yet lays out on a screen of the reference size.
Vec2 ScreenSize(const Component& canvas, Vec2 referenceSize) {
  if (!canvas.Object().IsLive()) return referenceSize;
  const Input& input = canvas.GetEngine().GetInput();
  return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

}  // namespace

float Canvas::ScaleFactor() const {
  return CanvasScale(ScreenSize(*this, _referenceSize), _referenceSize, _match);
}

UiBox Canvas::RootBox() const {
  // Pixels divided by the scale give canvas units: with `_match` 0, a 540 x 1200 screen scales by
  // 0.5 and the box becomes 1080 x 2400.
  return {Vec2(0.0f), ScreenSize(*this, _referenceSize) / ScaleFactor()};
}

UiTransform Canvas::RootTransform() const {
  return {Vec2(0.0f), Vec2(ScaleFactor())};
}

void Canvas::DescribeFields(FieldVisitor& fields) {
  fields.Field("_referenceSize", _referenceSize);
  fields.Field("_match", _match);
  fields.Field("_sortOrder", _sortOrder);
}

UiBox WorldCanvas::RootBox() const {
  // The origin is the middle: a 400 x 60 panel runs from (-200, -30) to (200, 30).
  return {-_size * 0.5f, _size * 0.5f};
}

void WorldCanvas::DescribeFields(FieldVisitor& fields) {
  fields.Field("_size", _size);
  fields.Field("_unitSize", _unitSize);
}

}  // namespace engine
