#include "platform/ui/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far a flattened curve may stray from the curve, in pixels: under a level of the field.
constexpr float kFlatness = 0.05f;
// Where contours overlap, the length of the pieces of them told apart as edges or not, in pixels.
constexpr float kOverlapPiece = 0.25f;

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

void DistanceFieldMaker::Make(const Outline& outline, std::uint8_t* pixels, int width, int height,
                              int stride, float spread) {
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
  FindNearest(*edges, width, height, spread);

  const float levelsPerPixel = 127.5f / spread;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const float distance = std::sqrt(_nearest[i]);
      const float into = _inside[i] != 0 ? distance : -distance;
      const float level = std::clamp(127.5f + into * levelsPerPixel, 0.0f, 255.0f);
      pixels[y * stride + x] = static_cast<std::uint8_t>(level + 0.5f);
    }
  }
}

// Which pixels' centres the shape holds, from where its outline crosses each row; whether any is
// inside more than one contour.
bool DistanceFieldMaker::FindInside(const Outline& outline, int width, int height) {
  _inside.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  bool overlapping = false;
  for (int y = 0; y < height; ++y) {
    const float row = static_cast<float>(y) + 0.5f;
    _crossings.clear();
    for (const Outline::Segment& segment : outline.Segments()) {
      if ((segment.from.y <= row) == (segment.to.y <= row)) continue;
      const float along = (row - segment.from.y) / (segment.to.y - segment.from.y);
      _crossings.emplace_back(segment.from.x + along * (segment.to.x - segment.from.x),
                              segment.to.y > segment.from.y ? 1 : -1);
    }
    std::sort(_crossings.begin(), _crossings.end());
    std::size_t crossed = 0;
    int winding = 0;
    for (int x = 0; x < width; ++x) {
      const float column = static_cast<float>(x) + 0.5f;
      while (crossed < _crossings.size() && _crossings[crossed].first < column) {
        winding += _crossings[crossed++].second;
      }
      _inside[static_cast<std::size_t>(y) * width + x] = winding != 0;
      overlapping = overlapping || winding > 1 || winding < -1;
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

// Each segment visits only the pixels within the spread of its box: farther ones are clamped.
void DistanceFieldMaker::FindNearest(const std::vector<Outline::Segment>& edges, int width,
                                     int height, float spread) {
  _nearest.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                  spread * spread);
  const auto first = [&](float low, int size) {
    return std::clamp(static_cast<int>(std::floor(low - spread - 0.5f)), 0, size);
  };
  const auto last = [&](float high, int size) {
    return std::clamp(static_cast<int>(std::ceil(high + spread - 0.5f)) + 1, 0, size);
  };
  for (const Outline::Segment& segment : edges) {
    const Vec2 along = segment.to - segment.from;
    const float inverseLength = 1.0f / glm::dot(along, along);
    const int x0 = first(std::min(segment.from.x, segment.to.x), width);
    const int x1 = last(std::max(segment.from.x, segment.to.x), width);
    const int y0 = first(std::min(segment.from.y, segment.to.y), height);
    const int y1 = last(std::max(segment.from.y, segment.to.y), height);
    for (int y = y0; y < y1; ++y) {
      float* nearest = _nearest.data() + static_cast<std::size_t>(y) * width;
      const float dy = static_cast<float>(y) + 0.5f - segment.from.y;
      for (int x = x0; x < x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - segment.from.x;
        const float t = std::clamp((dx * along.x + dy * along.y) * inverseLength, 0.0f, 1.0f);
        const float ox = dx - t * along.x;
        const float oy = dy - t * along.y;
        nearest[x] = std::min(nearest[x], ox * ox + oy * oy);
      }
    }
  }
}

}  // namespace engine
