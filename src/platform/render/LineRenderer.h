#pragma once
// A thick, bright line through two world points (the lasers), drawn as a strip that turns to
// face the camera, with a white core. The game sets the points every frame it fires.
//
//   {"type": "LineRenderer", "_width": 0.25, "_colour": "#00E5FF"}

#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class LineRenderer : public Drawable {
 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Field("_width", _width);
    fields.Field("_colour", _colour);
  }
  void OnEnable() override;
  void OnDisable() override;

  // World positions of the two ends; they are kept while the line is hidden.
  void SetPoints(const Vec3& start, const Vec3& end) {
    _start = start;
    _end = end;
  }
  void SetVisible(bool visible) { _visible = visible; }

  bool Visible() const { return _visible; }
  const Vec3& Start() const { return _start; }
  const Vec3& End() const { return _end; }
  float Width() const { return _width; }
  const Vec4& Colour() const { return _colour; }
  void SetWidth(float width) { _width = width; }
  void SetColour(const Vec4& colour) { _colour = colour; }

 private:
  float _width = 0.25f;
  Vec4 _colour{0.0f, 0xE5 / 255.0f, 1.0f, 1.0f};  // #00E5FF, the player's laser
  bool _visible = true;
  Vec3 _start{0.0f};
  Vec3 _end{0.0f};
};

}  // namespace engine
