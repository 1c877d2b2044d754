#include "platform/ui/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far a flattened curve may stray from the curve, in pixels: a fifth of a screen pixel on the
// biggest titles, drawn at twice the baked size.
constexpr float kFlatness = 0.1f;
// Where contours overlap, the length of the pieces of them told apart as edges or not, in pixels.
constexpr float kOverlapPiece = 0.25f;

// Room for `count` values, grown and never shrunk, so that glyph after glyph reuses it; its
// values are left as they were.
template <class T>
T* Room(std::vector<T>& values, std::size_t count) {
  if (values.size() < count) values.resize(count);
  return values.data();
}

int StepsFor(float bend) {
  return std::max(1, static_cast<int>(std::ceil(std::sqrt(bend / kFlatness))));
}

}  // namespace

void Outline::MoveTo(Vec2 point) {
  Close();
  _start = point;
  _pen = point;
}

void Outline::LineTo(Vec2 point) {
  if (point != _pen) _segments.push_back({_pen, point});
  _pen = point;
}

// A quadratic strays from its chords by at most |p0 - 2 p1 + p2| / (4 n^2) over n equal steps.
void Outline::QuadraticTo(Vec2 control, Vec2 point) {
  const Vec2 from = _pen;
  Flatten(StepsFor(glm::length(from - 2.0f * control + point) / 4), [&](float t) {
    const float u = 1 - t;
    return u * u * from + 2 * u * t * control + t * t * point;
  });
}

// A cubic by at most 3/4 of its larger second difference over n^2.
void Outline::CubicTo(Vec2 control1, Vec2 control2, Vec2 point) {
  const Vec2 from = _pen;
  const float bend = std::max(glm::length(from - 2.0f * control1 + control2),
                              glm::length(control1 - 2.0f * control2 + point));
  Flatten(StepsFor(bend * 0.75f), [&](float t) {
    const float u = 1 - t;
    return u * u * u * from + 3 * u * u * t * control1 + 3 * u * t * t * control2 +
           t * t * t * point;
  });
}

template <class Curve>
void Outline::Flatten(int steps, const Curve& at) {
  for (int i = 1; i <= steps; ++i) LineTo(at(static_cast<float>(i) / static_cast<float>(steps)));
}

void DistanceFieldMaker::Make(const Outline& outline, const FieldTarget& target, float spread,
                              float depth) {
  const int width = target.width;
  const int height = target.height;
  const bool overlapping = FindInside(outline, width, height);
  // Where contours overlap, their parts inside another contour are no edge of the shape: each
  // segment is cut into short pieces, and a piece with the shape on both sides is left out.
  const std::vector<Outline::Segment>* edges = &outline.Segments();
  if (overlapping) {
    _edges.clear();
    for (const Outline::Segment& segment : outline.Segments()) {
      const Vec2 along = segment.to - segment.from;
      const float length = glm::length(along);
      const Vec2 side = Vec2(-along.y, along.x) * (0.01f / length);
      const int pieces = static_cast<int>(std::ceil(length / kOverlapPiece));
      for (int i = 0; i < pieces; ++i) {
        const Vec2 from = segment.from + along * (static_cast<float>(i) / pieces);
        const Vec2 to = segment.from + along * (static_cast<float>(i + 1) / pieces);
        const Vec2 middle = (from + to) * 0.5f;
        if (WindingAt(outline, middle + side) == 0 || WindingAt(outline, middle - side) == 0) {
          _edges.push_back({from, to});
        }
      }
    }
    edges = &_edges;
  }
  // The shape lies on the same side of every edge, going along it, whichever way its contours
  // wind: the side that their area, counted with its sign, says.
  float area = 0;
  for (const Outline::Segment& segment : outline.Segments()) {
    area += segment.from.x * segment.to.y - segment.to.x * segment.from.y;
  }
  FindNearest(*edges, area < 0 ? -1.0f : 1.0f, width, height, spread, depth);

  const float levelsPerPixel = 127.5f / spread;
  const float* nearest = _nearest.data();
  const std::uint8_t* inside = _inside.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = target.first + static_cast<std::ptrdiff_t>(y) * target.rowStep;
    for (int x = 0; x < width; ++x, ++nearest, ++inside, pixel += target.pixelStep) {
      const float distance = std::sqrt(*nearest);
      const float level = 127.5f + (*inside != 0 ? distance : -distance) * levelsPerPixel;
      *pixel = static_cast<std::uint8_t>(level <= 0 ? 0 : level >= 255 ? 255 : level + 0.5f);
    }
  }
}

// Which pixels' centres the shape holds, from where its outline crosses each row's centre line:
// a crossing changes the winding of every pixel after it. Whether any is inside more than one
// contour.
bool DistanceFieldMaker::FindInside(const Outline& outline, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  int* const winding = Room(_winding, count);
  std::fill_n(winding, count, 0);
  for (const Outline::Segment& segment : outline.Segments()) {
    const bool down = segment.to.y > segment.from.y;
    const float top = down ? segment.from.y : segment.to.y;
    const float bottom = down ? segment.to.y : segment.from.y;
    const int firstRow = std::max(static_cast<int>(std::ceil(top - 0.5f)), 0);
    const int endRow = std::min(static_cast<int>(std::ceil(bottom - 0.5f)), height);
    if (firstRow >= endRow) continue;  // level, or between two rows' centres
    const float slope = (segment.to.x - segment.from.x) / (segment.to.y - segment.from.y);
    for (int y = firstRow; y < endRow; ++y) {
      const float crossing =
          segment.from.x + (static_cast<float>(y) + 0.5f - segment.from.y) * slope;
      const int after = std::max(static_cast<int>(std::floor(crossing - 0.5f)) + 1, 0);
      if (after < width) winding[static_cast<std::size_t>(y) * width + after] += down ? 1 : -1;
    }
  }
  std::uint8_t* inside = Room(_inside, count);
  bool overlapping = false;
  for (int y = 0; y < height; ++y) {
    int turns = 0;
    for (int x = 0; x < width; ++x, ++inside) {
      turns += winding[static_cast<std::size_t>(y) * width + x];
      *inside = turns != 0;
      overlapping = overlapping || turns > 1 || turns < -1;
    }
  }
  return overlapping;
}

// How many times the outline winds around a point: the crossings of the row through it, to its
// right.
int DistanceFieldMaker::WindingAt(const Outline& outline, Vec2 point) {
  int winding = 0;
  for (const Outline::Segment& segment : outline.Segments()) {
    if ((segment.from.y <= point.y) == (segment.to.y <= point.y)) continue;
    const float along = (point.y - segment.from.y) / (segment.to.y - segment.from.y);
    if (segment.from.x + along * (segment.to.x - segment.from.x) > point.x) {
      winding += segment.to.y > segment.from.y ? 1 : -1;
    }
  }
  return winding;
}

// Each segment visits only the pixels within the spread of it, row by row, and on its inside
// only those within the depth of its line: farther ones are clamped. `insideSide` is the sign of
// the cross product of a segment and the way from its start to a point inside.
void DistanceFieldMaker::FindNearest(const std::vector<Outline::Segment>& edges, float insideSide,
                                     int width, int height, float spread, float depth) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  float* const nearest = Room(_nearest, count);
  std::fill_n(nearest, count, spread * spread);
  // The first pixel whose centre is at `low` or after, and the one after the last at `high` or
  // before.
  const auto first = [](float low, int size) {
    return std::clamp(static_cast<int>(std::ceil(low - 0.5f)), 0, size);
  };
  const auto end = [](float high, int size) {
    return std::clamp(static_cast<int>(std::floor(high - 0.5f)) + 1, 0, size);
  };
  for (const Outline::Segment& segment : edges) {
    // Plain arithmetic: the web build, optimised for size, calls what it does not inline.
    const float fromX = segment.from.x;
    const float fromY = segment.from.y;
    const float alongX = segment.to.x - fromX;
    const float alongY = segment.to.y - fromY;
    const float inverseLength = 1.0f / (alongX * alongX + alongY * alongY);
    const float left = std::min(fromX, segment.to.x);
    const float right = std::max(fromX, segment.to.x);
    const float top = std::min(fromY, segment.to.y);
    const float bottom = std::max(fromY, segment.to.y);
    // How far inside the line a point is: inward + acrossX * (x - fromX), for a row's inward.
    const float inverseNorm = std::sqrt(inverseLength);
    const float acrossX = -alongY * insideSide * inverseNorm;
    const float inwardPerRow = alongX * insideSide * inverseNorm;
    const int rowEnd = end(bottom + spread, height);
    for (int y = first(top - spread, height); y < rowEnd; ++y) {
      const float centreY = static_cast<float>(y) + 0.5f;
      const float off = centreY < top ? top - centreY : centreY > bottom ? centreY - bottom : 0;
      const float reach = std::sqrt(std::max(spread * spread - off * off, 0.0f));
      float low = left - reach;
      float high = right + reach;
      const float dy = centreY - fromY;
      const float inward = inwardPerRow * dy;
      if (acrossX > 1e-6f) {
        high = std::min(high, fromX + (depth - inward) / acrossX);
      } else if (acrossX < -1e-6f) {
        low = std::max(low, fromX + (depth - inward) / acrossX);
      } else if (inward > depth) {
        continue;
      }
      const int x1 = end(high, width);
      float* row = nearest + static_cast<std::size_t>(y) * width;
      for (int x = first(low, width); x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - fromX;
        float t = (dx * alongX + dy * alongY) * inverseLength;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const float ox = dx - t * alongX;
        const float oy = dy - t * alongY;
        const float squared = ox * ox + oy * oy;
        row[x] = squared < row[x] ? squared : row[x];
      }
    }
  }
}

}  // namespace engine
