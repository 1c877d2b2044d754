#pragma once
// The roots of the interface. Everything below a canvas object is laid out in its area and drawn
// in hierarchy order, later siblings over earlier ones.
//
// A screen canvas covers the screen and scales to a portrait reference resolution:
//   {"type": "Canvas", "_referenceSize": [1080, 1920], "_match": 0, "_sortOrder": 0}
// `_match` 0 keeps the reference width across the screen (taller phones get more height), 1
// keeps the reference height; canvases with a higher sort order draw over lower ones.
//
// A world canvas is a flat panel in the world, centred on its object and facing along the
// object's -z (turn it with a FaceCamera); it is drawn with the scene and takes no pointer input:
//   {"type": "WorldCanvas", "_size": [400, 60], "_unitSize": 0.01}

#include <cstdint>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPart.h"

namespace engine {

class CanvasBase : public UiPart {
 public:
  // The area that the canvas's children are laid out in, in canvas units.
  virtual UiBox RootBox() const = 0;
  // From canvas units to the output: pixels on the screen, canvas units in the world.
  virtual UiTransform RootTransform() const = 0;
  // Canvases with a higher sort order draw over, and take the pointer before, lower ones.
  virtual std::int32_t SortOrder() const { return 0; }

  void OnEnable() override;
};

class Canvas final : public CanvasBase {
 public:
  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  UiBox RootBox() const override;
  UiTransform RootTransform() const override;
  std::int32_t SortOrder() const override { return _sortOrder; }

  void DescribeFields(FieldVisitor& fields) override;

 private:
  Vec2 _referenceSize{1080.0f, 1920.0f};
  float _match = 0;
  std::int32_t _sortOrder = 0;
};

class WorldCanvas final : public CanvasBase {
 public:
  // World units per canvas unit.
  float UnitSize() const { return _unitSize; }
  UiBox RootBox() const override;
  UiTransform RootTransform() const override { return {}; }

  void DescribeFields(FieldVisitor& fields) override;

 private:
  Vec2 _size{100.0f};
  float _unitSize = 0.01f;
};

}  // namespace engine
