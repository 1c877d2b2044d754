#include "platform/ui/PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

struct NamedPainter {
  std::string name;
  PicturePainter painter;
};

// Registered once, before the game starts, like component types and operations.
std::vector<NamedPainter>& Painters() {
  static std::vector<NamedPainter> painters;
  return painters;
}

}  // namespace

void RegisterPicturePainter(std::string name, PicturePainter painter) {
  for (NamedPainter& entry : Painters()) {
    if (entry.name == name) {
      entry.painter = std::move(painter);
      return;
    }
  }
  Painters().push_back({std::move(name), std::move(painter)});
}

const PicturePainter* FindPicturePainter(const std::string& name) {
  for (const NamedPainter& entry : Painters()) {
    if (entry.name == name) return &entry.painter;
  }
  return nullptr;
}

std::vector<std::string> PicturePainterNames() {
  std::vector<std::string> names;
  for (const NamedPainter& entry : Painters()) names.push_back(entry.name);
  return names;
}

// Only pixels that an edge may cross are sampled 4 x 4 times: where the shape reads the same,
// wholly in or wholly out, at a pixel's four corners (each read once, shared with the
// neighbours), the pixel takes that value. A tip finer than a pixel can slip between the corners
// and lose a shade on that pixel: three pixels of the game's icons, at most half their alpha.
Picture PaintPicture(int width, int height, const std::function<float(Vec2)>& covers) {
  constexpr int kSamples = 4;  // per axis
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const auto at = [&](float x, float y) {
    return std::clamp(covers(Vec2(x / static_cast<float>(width), y / static_cast<float>(height))),
                      0.0f, 1.0f);
  };
  std::vector<float> corners(static_cast<std::size_t>(width + 1) * (height + 1));
  for (int y = 0; y <= height; ++y) {
    for (int x = 0; x <= width; ++x) {
      corners[static_cast<std::size_t>(y) * (width + 1) + x] =
          at(static_cast<float>(x), static_cast<float>(y));
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float* above = &corners[static_cast<std::size_t>(y) * (width + 1) + x];
      const float* below = above + width + 1;
      float coverage = above[0];
      const bool plain = (coverage == 0 || coverage == 1) && above[1] == coverage &&
                         below[0] == coverage && below[1] == coverage;
      if (!plain) {
        coverage = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            coverage += at(static_cast<float>(x) + (sx + 0.5f) / kSamples,
                           static_cast<float>(y) + (sy + 0.5f) / kSamples);
          }
        }
        coverage /= kSamples * kSamples;
      }
      std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0f * coverage));
    }
  }
  return picture;
}

namespace shapes {

float Circle(Vec2 p, Vec2 centre, float radius) {
  return glm::length(p - centre) <= radius ? 1.0f : 0.0f;
}

float Ring(Vec2 p, Vec2 centre, float inner, float outer, float fromDegrees, float toDegrees) {
  const float distance = glm::length(p - centre);
  if (distance < inner || distance > outer) return 0;
  if (fromDegrees == toDegrees) return 1;
  float angle = std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / std::numbers::pi_v<float>;
  if (angle < fromDegrees) angle += 360;
  return angle <= toDegrees || angle - 360 >= fromDegrees ? 1.0f : 0.0f;
}

float RoundedBox(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 nearest = glm::clamp(p, min + radius, max - radius);
  return glm::length(p - nearest) <= radius ? 1.0f : 0.0f;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
  const Vec2 along = b - a;
  const float share = std::clamp(glm::dot(p - a, along) / glm::dot(along, along), 0.0f, 1.0f);
  return glm::length(p - (a + share * along)) <= thickness / 2 ? 1.0f : 0.0f;
}

float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  bool inside = false;
  const Vec2* previous = points.end() - 1;
  for (const Vec2& point : points) {
    if ((point.y > p.y) != (previous->y > p.y) &&
        p.x < (previous->x - point.x) * (p.y - point.y) / (previous->y - point.y) + point.x) {
      inside = !inside;
    }
    previous = &point;
  }
  return inside ? 1.0f : 0.0f;
}

}  // namespace shapes

}  // namespace engine
