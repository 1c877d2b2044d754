/*
 * Draws one tinted rectangle, textured when the image names a picture. The name is turned into a
 * store id on creation and again when a live image is renamed; drawing and the size query read
 * only that id. Id 0 stands for no picture, which leaves the plain colour.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Pictures.h"

namespace engine {

void Image::SetPicture(const std::string& name) {
  _picture = name;
  // A detached image resolves its picture when it joins a scene.
  if (Object().IsLive()) ResolvePicture();
}

Vec2 Image::PictureSize() const {
  if (_pictureId == 0) return Vec2(0.0f);
  const Picture* picture = Overlay::Of(GetEngine()).Pictures().Get(_pictureId);
  return {static_cast<float>(picture->width), static_cast<float>(picture->height)};
}

void Image::SetFillAmount(float amount) {
  _fillAmount = Clamp01(amount);
}

void Image::Draw(const UiBox& box, const UiTransform& transform, float alpha, UiDrawList& list) {
  const Vec4 colour(Vec3(_colour), _colour.w * alpha);
  // Clamped again because a value set through DescribeFields does not pass SetFillAmount.
  const float fill = Clamp01(_fillAmount);
  if (colour.w <= 0 || fill <= 0) return;
  UiBox shown = transform.Apply(box);
  // The box and its uv are cut by the same share, so the picture is cropped rather than squeezed:
  // at fill 0.25 a box from x 100 to 300 ends at 150 and shows u from 0 to 0.25.
  shown.max.x = shown.min.x + fill * (shown.max.x - shown.min.x);
  list.Add(shown, Vec2(0.0f), Vec2(fill, 1.0f), colour, _pictureId);
}

void Image::DescribeFields(FieldVisitor& fields) {
  fields.Field("_picture", _picture);
  fields.Field("_colour", _colour);
  fields.Field("_fillAmount", _fillAmount);
  fields.Field("_pointerTarget", _pointerTarget);
}

void Image::OnCreate() {
  UiGraphic::OnCreate();
  ResolvePicture();
}

void Image::ResolvePicture() {
  // Cleared first, so that an empty name or a failed load does not leave the former picture
  // showing.
  _pictureId = 0;
  if (_picture.empty()) return;
  std::string error;
  _pictureId = LoadPicture(GetEngine(), _picture, error);
  if (_pictureId == 0) {
    Log::Error("Image on \"" + Object().Path() + "\": picture \"" + _picture + "\": " + error);
  }
}

}  // namespace engine
