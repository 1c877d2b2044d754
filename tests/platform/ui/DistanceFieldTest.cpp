#include "platform/ui/DistanceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using namespace engine;

namespace {

constexpr int kSide = 48;
constexpr float kSpread = 8;
constexpr float kDepth = 4;

// The distance a level of the field stands for, in pixels.
float Distance(std::uint8_t level) {
  return (static_cast<float>(level) / 255.0f - 0.5f) * 2 * kSpread;
}

// A box of half sides `half` about `centre`, turned by `angle`: its outline, and its exact
// distance into it (negative outside).
struct TurnedBox {
  Vec2 centre;
  Vec2 half;
  float angle;

  Vec2 Corner(float sx, float sy) const {
    const Vec2 c(sx * half.x, sy * half.y);
    return centre + Vec2(c.x * std::cos(angle) - c.y * std::sin(angle),
                         c.x * std::sin(angle) + c.y * std::cos(angle));
  }
  void Draw(Outline& outline) const {
    outline.MoveTo(Corner(-1, -1));
    outline.LineTo(Corner(1, -1));
    outline.LineTo(Corner(1, 1));
    outline.LineTo(Corner(-1, 1));
  }
  float Into(Vec2 p) const {
    const Vec2 d = p - centre;
    const Vec2 local(d.x * std::cos(angle) + d.y * std::sin(angle),
                     -d.x * std::sin(angle) + d.y * std::cos(angle));
    const Vec2 q = glm::abs(local) - half;
    return -glm::length(glm::max(q, Vec2(0.0f))) - std::min(std::max(q.x, q.y), 0.0f);
  }
};

// A disc drawn as four cubics (the usual 0.5523 of the radius for the handles, a few
// thousandths of a pixel off the circle), a box on pixel boundaries, one across pixels and one
// turned: every pixel within the field's reach tells its distance to the shape's edge, outside
// and to the depth inside, to within the flattening of curves and the field's rounding.
TEST(DistanceField, EachPixelTellsItsDistanceToTheOutline) {
  const Vec2 centre(23.6f, 24.2f);
  constexpr float kRadius = 14.3f;
  const auto disc = [&](Outline& outline) {
    const float k = 0.5523f * kRadius;
    const Vec2 right(kRadius, 0), up(0, kRadius), handleX(k, 0), handleY(0, k);
    outline.MoveTo(centre + right);
    outline.CubicTo(centre + right + handleY, centre + up + handleX, centre + up);
    outline.CubicTo(centre + up - handleX, centre - right + handleY, centre - right);
    outline.CubicTo(centre - right - handleY, centre - up - handleX, centre - up);
    outline.CubicTo(centre - up + handleX, centre + right - handleY, centre + right);
  };
  const TurnedBox onBoundaries{{24, 24}, {10, 7}, 0};
  const TurnedBox acrossPixels{{23.85f, 24.3f}, {11.35f, 6.1f}, 0};
  const TurnedBox turned{{24.2f, 23.7f}, {12.1f, 5.3f}, 0.6435f};
  struct Case {
    const char* name;
    std::function<void(Outline&)> draw;
    std::function<float(Vec2)> into;
  };
  const Case cases[] = {
      {"disc", disc, [&](Vec2 p) { return kRadius - glm::length(p - centre); }},
      {"box on pixel boundaries", [&](Outline& o) { onBoundaries.Draw(o); },
       [&](Vec2 p) { return onBoundaries.Into(p); }},
      {"box across pixels", [&](Outline& o) { acrossPixels.Draw(o); },
       [&](Vec2 p) { return acrossPixels.Into(p); }},
      {"turned box", [&](Outline& o) { turned.Draw(o); }, [&](Vec2 p) { return turned.Into(p); }},
  };
  DistanceFieldMaker maker;
  for (const Case& c : cases) {
    Outline outline;
    c.draw(outline);
    outline.Close();
    std::vector<std::uint8_t> field(kSide * kSide, 77);
    maker.Make(outline, {field.data(), kSide, kSide, 1, kSide}, kSpread, kDepth);
    float worst = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const float exact = c.into(Vec2(x + 0.5f, y + 0.5f));
        const float found = Distance(field[y * kSide + x]);
        // Deeper inside than the depth, at least the depth.
        const float error = exact > kDepth ? std::max(kDepth - found, 0.0f)
                                           : std::abs(found - std::max(exact, -kSpread));
        worst = std::max(worst, error);
      }
    }
    EXPECT_LT(worst, 0.15f) << c.name;
  }
}

// Two squares that overlap, wound the same way, are one shape: their overlap is inside, as a
// glyph drawn from overlapping contours fills it, with no seam where the contours cross it, and
// the part of a side that is still the shape's edge is one.
TEST(DistanceField, OverlappingContoursAreOneShape) {
  Outline outline;
  TurnedBox{{18, 24}, {8, 8}, 0}.Draw(outline);  // x 10 to 26, y 16 to 32
  TurnedBox{{30, 28}, {8, 8}, 0}.Draw(outline);  // x 22 to 38, y 20 to 36
  outline.Close();
  std::vector<std::uint8_t> field(kSide * kSide);
  DistanceFieldMaker().Make(outline, {field.data(), kSide, kSide, 1, kSide}, kSpread, kDepth);
  const auto at = [&](int x, int y) { return Distance(field[y * kSide + x]); };
  EXPECT_GE(at(24, 25), kDepth - 0.1f) << "the middle of the overlap, 6 from the nearest corner";
  EXPECT_NEAR(at(26, 17), -0.5f, 0.1f) << "beside the first square's side, before the second";
  EXPECT_NEAR(at(39, 30), -1.5f, 0.1f) << "beside the second square";
}

}  // namespace
