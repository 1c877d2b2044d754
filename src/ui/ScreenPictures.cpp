#include "ui/ScreenPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "platform/ui/PicturePainter.h"

using engine::Picture;
using engine::Vec2;
using engine::Vec4;

namespace {

// A shape as its signed distance in pixels: negative inside, positive outside.
using Shape = std::function<float(Vec2)>;

Vec4 Colour(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

const Vec4 kFace = Colour(0xFFB703);
const Vec4 kFaceHeld = Colour(0xF2A900);
const Vec4 kHighlight = Colour(0xFFD166);
const Vec4 kLip = Colour(0xFB8500);
const Vec4 kDrop = Colour(0x1D1D2C, 0.35f);
const Vec4 kWhite = Colour(0xFFFFFF);
const Vec4 kOutline = Colour(0x1D1D2C);
const Vec4 kRibbon = Colour(0x00C2FF);
const Vec4 kRibbonFold = Colour(0x0089B8);

// Paints shapes over each other onto a transparent picture (y down, as pictures are stored).
// Edges are smoothed over one pixel by the distance; pixels just outside a shape that nothing
// covers yet take its colour at zero alpha, so that filtering never pulls in a dark fringe.
class Painter {
 public:
  Painter(int width, int height)
      : _width(width),
        _height(height),
        _pixels(static_cast<std::size_t>(width) * height, Vec4(0)) {}

  // Block by block: a distance changes by at most the distance moved, so a block whose middle is
  // farther from the shape than the block's half diagonal is left alone, or covered whole, after
  // one reading instead of one a pixel. The pictures come out the same, several times faster.
  void Fill(const Shape& shape, Vec4 colour) {
    const float reach = kBlock * std::numbers::sqrt2_v<float> * 0.5f;
    for (int top = 0; top < _height; top += kBlock) {
      for (int left = 0; left < _width; left += kBlock) {
        const int right = std::min(left + kBlock, _width);
        const int bottom = std::min(top + kBlock, _height);
        const float middle = shape(Vec2(left + kBlock * 0.5f, top + kBlock * 0.5f));
        if (middle - reach > 2.0f) continue;
        const bool inside = middle + reach < -0.5f;
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            const float distance = inside ? -1.0f : shape(Vec2(x + 0.5f, y + 0.5f));
            if (distance <= 2.0f)
              Blend(_pixels[static_cast<std::size_t>(y) * _width + x], distance, colour);
          }
        }
      }
    }
  }

  Picture Finish() const {
    Picture picture;
    picture.width = _width;
    picture.height = _height;
    picture.rgba.reserve(_pixels.size() * 4);
    for (const Vec4& pixel : _pixels) {
      for (int i = 0; i < 4; ++i) {
        picture.rgba.push_back(static_cast<std::uint8_t>(std::lround(pixel[i] * 255.0f)));
      }
    }
    return picture;
  }

 private:
  static constexpr int kBlock = 8;

  static engine::Vec3 Vec3Of(Vec4 colour) { return {colour.x, colour.y, colour.z}; }

  static void Blend(Vec4& pixel, float distance, Vec4 colour) {
    const float a = colour.w * std::clamp(0.5f - distance, 0.0f, 1.0f);
    const float out = a + pixel.w * (1 - a);
    if (out <= 0) {
      pixel = Vec4(Vec3Of(colour), 0);
      return;
    }
    const engine::Vec3 rgb = (Vec3Of(colour) * a + Vec3Of(pixel) * pixel.w * (1 - a)) / out;
    pixel = Vec4(rgb, out);
  }

  int _width;
  int _height;
  std::vector<Vec4> _pixels;
};

Shape RoundedBox(Vec2 min, Vec2 max, float radius) {
  return [=](Vec2 p) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f - Vec2(radius);
    const Vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

// A convex polygon, corners in either winding: the farthest of its sides' outward distances.
Shape Polygon(std::initializer_list<Vec2> corners) {
  struct Side {
    Vec2 point;
    Vec2 outward;
  };
  Vec2 centroid(0.0f);
  for (const Vec2& corner : corners) centroid += corner / static_cast<float>(corners.size());
  std::vector<Side> sides;
  const std::vector<Vec2> points(corners);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    Vec2 normal = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
    if (glm::dot(normal, centroid - a) > 0) normal = -normal;
    sides.push_back({a, normal});
  }
  return [sides = std::move(sides)](Vec2 p) {
    float outside = -1e9f;
    for (const Side& side : sides)
      outside = std::max(outside, glm::dot(side.outward, p - side.point));
    return outside;
  };
}

// A ring of the given thickness, open over the gap (degrees) centred on `gapAt` (degrees, 0 to
// the right, growing clockwise on the picture), with round ends.
Shape Arc(Vec2 centre, float radius, float thickness, float gapAt, float gap) {
  return [=](Vec2 p) {
    const Vec2 d = p - centre;
    const float ring = std::abs(glm::length(d) - radius) - thickness * 0.5f;
    const float toRadians = std::numbers::pi_v<float> / 180.0f;
    float angle = std::atan2(d.y, d.x) / toRadians - gapAt;
    angle = std::remainder(angle, 360.0f);
    if (std::abs(angle) >= gap * 0.5f) return ring;
    // Inside the gap the distance is to the nearer round end.
    float nearest = 1e9f;
    for (const float end : {gapAt - gap * 0.5f, gapAt + gap * 0.5f}) {
      const Vec2 tip = centre + radius * Vec2(std::cos(end * toRadians), std::sin(end * toRadians));
      nearest = std::min(nearest, glm::length(p - tip) - thickness * 0.5f);
    }
    return nearest;
  };
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Grown(Shape shape, float by) {
  return [shape = std::move(shape), by](Vec2 p) { return shape(p) - by; };
}

Shape Shifted(Shape shape, Vec2 by) {
  return [shape = std::move(shape), by](Vec2 p) { return shape(p - by); };
}

// A stroke with round ends from a to b, `radius` thick on each side.
Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return [=](Vec2 p) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) - radius;
  };
}

Shape Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

// A raised button: a soft drop shadow, the lip, the face with a lighter upper half. Held down,
// the face sinks by most of the lip and darkens a little.
Picture Button(int width, int height, bool held) {
  Painter painter(width, height);
  const float lip = std::round(height * 0.12f);
  const float sink = held ? lip * 0.7f : 0.0f;
  const float margin = 3;
  const float radius = height * 0.26f;
  const Vec2 min(margin, margin);
  const Vec2 max(width - margin, height - margin - 4);
  painter.Fill(Shifted(RoundedBox(min, max, radius), Vec2(0, 4)), kDrop);
  painter.Fill(RoundedBox(min + Vec2(0, sink), max, radius), kLip);
  const Vec2 faceMin = min + Vec2(0, sink);
  const Vec2 faceMax = max - Vec2(0, lip - sink);
  painter.Fill(RoundedBox(faceMin, faceMax, radius), held ? kFaceHeld : kFace);
  if (!held) {
    const float inset = height * 0.07f;
    const Vec2 shineMin = faceMin + Vec2(inset * 2, inset);
    const Vec2 shineMax(faceMax.x - inset * 2, faceMin.y + (faceMax.y - faceMin.y) * 0.42f);
    painter.Fill(RoundedBox(shineMin, shineMax, (shineMax.y - shineMin.y) * 0.5f),
                 Vec4(kHighlight.x, kHighlight.y, kHighlight.z, 0.55f));
  }
  return painter.Finish();
}

// An icon drawn white over a dark outline of `outline` pixels.
Picture Icon(int size, const Shape& shape, float outline) {
  Painter painter(size, size);
  painter.Fill(Grown(shape, outline), kOutline);
  painter.Fill(shape, kWhite);
  return painter.Finish();
}

// A circular arrow: a ring open at the upper right, with its head at the top end.
Picture RestartIcon() {
  const float size = 128;
  const Vec2 centre(size * 0.5f, size * 0.54f);
  const float radius = size * 0.3f;
  const float thickness = size * 0.12f;
  Shape arrow = Arc(centre, radius, thickness, -50, 70);
  // The head points along the ring at its end, 85 degrees above the right.
  const float end = -85 * std::numbers::pi_v<float> / 180.0f;
  const Vec2 tip = centre + radius * Vec2(std::cos(end), std::sin(end));
  const Vec2 along(-std::sin(end), std::cos(end));  // clockwise on the picture
  const Vec2 across(std::cos(end), std::sin(end));
  const float head = size * 0.16f;
  arrow = Union(std::move(arrow),
                Polygon({tip + along * head * 1.1f, tip - across * head, tip + across * head}));
  return Icon(static_cast<int>(size), arrow, size * 0.05f);
}

// A chevron pointing right.
Picture NextIcon() {
  const float size = 128;
  const float thick = size * 0.13f;
  const Vec2 top(size * 0.36f, size * 0.2f);
  const Vec2 point(size * 0.68f, size * 0.5f);
  const Vec2 bottom(size * 0.36f, size * 0.8f);
  return Icon(static_cast<int>(size),
              Union(Capsule(top, point, thick), Capsule(point, bottom, thick)), size * 0.05f);
}

// The drag hint's hand: a finger pointing up from a palm with a thumb and folded fingers, white
// over a dark outline with a soft shadow below and to the right. The fingertip is at the top
// middle, 14 pixels down.
Picture HintHand() {
  const int width = 160;
  const int height = 200;
  Shape hand = Capsule({76, 36}, {76, 112}, 22);
  hand = Union(std::move(hand), RoundedBox({44, 98}, {136, 186}, 32));
  hand = Union(std::move(hand), Capsule({52, 132}, {26, 104}, 16));
  hand = Union(std::move(hand), Circle({106, 104}, 19));
  hand = Union(std::move(hand), Circle({128, 114}, 16));
  Painter painter(width, height);
  painter.Fill(Shifted(Grown(hand, 5), Vec2(7, 9)), kDrop);
  painter.Fill(Grown(hand, 5), kOutline);
  painter.Fill(hand, kWhite);
  return painter.Finish();
}

// The path the hand slides along: white dots on a shallow arc that sags in the middle, from
// 60 pixels down at the ends to 120 in the middle of a 600 by 160 picture.
Picture HintArc() {
  const int width = 600;
  const int height = 160;
  const Vec2 centre(300, -560);
  const float radius = 680;
  constexpr int kDots = 15;
  const float reach = std::asin(280.0f / radius);
  Shape dots = Circle(centre + radius * Vec2(-std::sin(reach), std::cos(reach)), 9);
  for (int i = 1; i < kDots; ++i) {
    const float angle = -reach + 2 * reach * static_cast<float>(i) / (kDots - 1);
    dots =
        Union(std::move(dots), Circle(centre + radius * Vec2(std::sin(angle), std::cos(angle)), 9));
  }
  Painter painter(width, height);
  painter.Fill(Grown(dots, 3), Colour(0x1D1D2C, 0.5f));
  painter.Fill(dots, Colour(0xFFFFFF, 0.9f));
  return painter.Finish();
}

// A ribbon: a wide band in front of two darker tails with a notch cut into their outer ends.
Picture Banner() {
  const int width = 512;
  const int height = 144;
  Painter painter(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float top = h * 0.3f;
  const float middle = h * 0.64f;
  const float bottom = h - 8;
  for (const bool left : {true, false}) {
    const float outer = left ? 4 : w - 4;
    const float inner = left ? w * 0.2f : w * 0.8f;
    const float notch = left ? w * 0.07f : w * 0.93f;
    const Shape tail =
        Union(Polygon({{outer, top}, {inner, top}, {inner, middle}, {notch, middle}}),
              Polygon({{notch, middle}, {inner, middle}, {inner, bottom}, {outer, bottom}}));
    painter.Fill(Shifted(tail, Vec2(0, 5)), kDrop);
    painter.Fill(tail, kRibbonFold);
  }
  const Shape band = RoundedBox({w * 0.1f, 6}, {w * 0.9f, h * 0.8f}, 12);
  painter.Fill(Shifted(band, Vec2(0, 5)), kDrop);
  painter.Fill(band, kRibbon);
  painter.Fill(RoundedBox({w * 0.13f, 14}, {w * 0.87f, h * 0.3f}, 8), Vec4(1, 1, 1, 0.2f));
  return painter.Finish();
}

// A white rounded bar, to be tinted: the road's progress bar's track and fill.
Picture RoundedBar() {
  const int width = 256;
  const int height = 32;
  Painter painter(width, height);
  painter.Fill(RoundedBox({1, 1}, {width - 1.0f, height - 1.0f}, (height - 2) * 0.5f), kWhite);
  return painter.Finish();
}

// The machine seen from above on a white disc with a dark rim: the hull with its cyan stripe
// and canopy, the emitter at the front (the top).
Picture MachineIcon() {
  const int size = 96;
  Painter painter(size, size);
  const Vec2 centre(size * 0.5f, size * 0.5f);
  painter.Fill(Circle(centre, size * 0.5f - 1), kOutline);
  painter.Fill(Circle(centre, size * 0.5f - 6), kWhite);
  painter.Fill(RoundedBox({30, 26}, {66, 74}, 12), kOutline);
  painter.Fill(RoundedBox({33, 29}, {63, 71}, 10), Colour(0xF1F3F8));
  painter.Fill(RoundedBox({44, 30}, {52, 70}, 4), kRibbon);
  painter.Fill(Circle({48, 54}, 8), kRibbon);
  painter.Fill(RoundedBox({40, 18}, {56, 30}, 5), kFace);
  return painter.Finish();
}

}  // namespace

void RegisterScreenPictures() {
  engine::RegisterPicturePainter("button", [] { return Button(320, 112, false); });
  engine::RegisterPicturePainter("button_pressed", [] { return Button(320, 112, true); });
  engine::RegisterPicturePainter("button_round", [] { return Button(112, 112, false); });
  engine::RegisterPicturePainter("button_round_pressed", [] { return Button(112, 112, true); });
  engine::RegisterPicturePainter("icon_restart", RestartIcon);
  engine::RegisterPicturePainter("icon_next", NextIcon);
  engine::RegisterPicturePainter("banner", Banner);
  engine::RegisterPicturePainter("hint_hand", HintHand);
  engine::RegisterPicturePainter("hint_arc", HintArc);
  engine::RegisterPicturePainter("bar_rounded", RoundedBar);
  engine::RegisterPicturePainter("icon_machine", MachineIcon);
}
