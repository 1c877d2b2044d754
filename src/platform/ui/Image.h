#pragma once
// A picture (or a plain colour) filling its element's rectangle.
//
//   {"type": "Image", "_picture": "button", "_colour": "#FFB703", "_fillAmount": 1,
//    "_pointerTarget": true}
//
// The picture is found by name (see Pictures.h); without one the image is its colour. The fill
// amount shows that share of the image from its left edge, for bars. While `_pointerTarget` is on
// the image catches pointer events for its object; while it is off they pass to what lies below.

#include <cstdint>
#include <string>

#include "platform/ui/UiGraphic.h"

namespace engine {

class Image : public UiGraphic {
 public:
  const std::string& GetPicture() const { return _picture; }
  // An empty name shows the plain colour; a missing picture is reported and does the same.
  void SetPicture(const std::string& name);
  // The picture's size in pixels; zero without a picture.
  Vec2 PictureSize() const;

  Vec4 Colour() const { return _colour; }
  void SetColour(Vec4 colour) { _colour = colour; }
  float FillAmount() const { return _fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);
  bool PointerTarget() const { return _pointerTarget; }
  void SetPointerTarget(bool on) { _pointerTarget = on; }

  void Draw(const UiBox& box, const UiTransform& transform, float alpha, UiDrawList& list) override;

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  void ResolvePicture();

  std::string _picture;
  Vec4 _colour{1.0f};
  float _fillAmount = 1;
  bool _pointerTarget = true;
  std::uint32_t _pictureId = 0;
};

}  // namespace engine
