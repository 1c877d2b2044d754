#pragma once
// A glyph's signed distance field, from its outline: text drawn from it keeps smooth edges at any
// size, and an outline is the same field cut at a lower level.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

// A shape's outline as straight segments in a picture's pixels (x right, y down, a pixel's
// centre at its index plus one half); curves are flattened to within a tenth of a pixel. Its
// closed contours may wind either way; where they overlap, the shape is filled (non-zero).
class Outline {
 public:
  struct Segment {
    Vec2 from;
    Vec2 to;
  };

  void Clear() {
    _segments.clear();
    _start = _pen = Vec2(0.0f);
  }
  // Starts a contour, closing the one before.
  void MoveTo(Vec2 point);
  void LineTo(Vec2 point);
  void QuadraticTo(Vec2 control, Vec2 point);
  void CubicTo(Vec2 control1, Vec2 control2, Vec2 point);
  // Closes the last contour.
  void Close() { LineTo(_start); }
  const std::vector<Segment>& Segments() const { return _segments; }

 private:
  // The curve in `steps` straight pieces; `at(t)` is its point at t from 0 to 1.
  template <class Curve>
  void Flatten(int steps, const Curve& at);

  std::vector<Segment> _segments;
  Vec2 _start{0.0f};
  Vec2 _pen{0.0f};
};

// Where a field is written: one byte a pixel, `pixelStep` bytes apart along a row and `rowStep`
// from one row to the next (in an RGBA picture's alpha: 4, and 4 times its width).
struct FieldTarget {
  std::uint8_t* first;
  int width;
  int height;
  int pixelStep;
  int rowStep;
};

// Writes the distance field of an outline: a pixel becomes 255 * (0.5 + 0.5 * d / spread),
// clamped, d being the distance from its centre to the outline in pixels, positive inside the
// shape. The edge lies at level one half; the field reaches 0 `spread` pixels outside the shape.
// Inside, it is exact only `depth` pixels deep, and at least that deep beyond: the time goes
// where the field is cut.
class DistanceFieldMaker {
 public:
  void Make(const Outline& outline, const FieldTarget& target, float spread, float depth);

 private:
  bool FindInside(const Outline& outline, int width, int height);
  static int WindingAt(const Outline& outline, Vec2 point);
  void FindNearest(const std::vector<Outline::Segment>& edges, float insideSide, int width,
                   int height, float spread, float depth);

  // Kept between glyphs: the change of winding at each pixel, whether each pixel is inside, its
  // squared distance to the nearest edge (up to the spread's), the edges of overlapping contours.
  std::vector<int> _winding;
  std::vector<std::uint8_t> _inside;
  std::vector<float> _nearest;
  std::vector<Outline::Segment> _edges;
};

}  // namespace engine
