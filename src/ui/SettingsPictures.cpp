/*
 * Describes each picture as a function from a point to its coverage, 0 for empty and 1 for filled,
 * with both coordinates running from 0 to 1 across the picture. Shapes are joined with max and cut
 * out by multiplying with one minus the other shape. RegisterSettingsPictures ties the functions
 * to the names that images use; the painting itself happens later, when a registered painter is
 * called.
 */
#include "ui/SettingsPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/PicturePainter.h"

using engine::PaintPicture;
using engine::Vec2;
namespace shapes = engine::shapes;

namespace {

constexpr int kIconSize = 128;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kStroke = 0.075f;

float Gear(Vec2 p) {
  constexpr int kTeeth = 8;
  const Vec2 d = p - kCentre;
  const float sector = 2.0f * std::numbers::pi_v<float> / kTeeth;
  // atan2 gives negative angles for half the circle and fmod keeps the sign, so a full turn is
  // added to keep share between 0 and 1.
  const float angle = std::atan2(d.y, d.x) + 2.0f * std::numbers::pi_v<float>;
  const float share = std::fmod(angle, sector) / sector;
  // A tooth fills the middle 0.4 of its 45 degree sector, so 18 degrees, and reaches out to 0.47;
  // the gaps stop at 0.36.
  const float outer = std::abs(share - 0.5f) < 0.2f ? 0.47f : 0.36f;
  const float radius = glm::length(d);
  return radius <= outer && radius >= 0.15f ? 1.0f : 0.0f;
}

float Speaker(Vec2 p) {
  const float body = shapes::RoundedBox(p, {0.1f, 0.37f}, {0.3f, 0.63f}, 0.03f);
  // Starts at 0.28, inside the body that ends at 0.3, so no seam shows between them.
  const float cone =
      shapes::Polygon(p, {{0.28f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.28f, 0.63f}});
  return std::max(body, cone);
}

float SpeakerOn(Vec2 p) {
  // Both arcs share this centre on the cone's wide edge; the outer one reaches 0.5 + 0.345 =
  // 0.845, still inside the picture.
  const Vec2 mouth{0.5f, 0.5f};
  return std::max({Speaker(p), shapes::Ring(p, mouth, 0.12f, 0.12f + kStroke, -50, 50),
                   shapes::Ring(p, mouth, 0.27f, 0.27f + kStroke, -50, 50)});
}

float Cross(Vec2 p, Vec2 centre, float half) {
  return std::max(
      shapes::Segment(p, centre - Vec2(half, half), centre + Vec2(half, half), kStroke * 1.2f),
      shapes::Segment(p, centre + Vec2(-half, half), centre + Vec2(half, -half), kStroke * 1.2f));
}

float SpeakerOff(Vec2 p) {
  return std::max(Speaker(p), Cross(p, {0.74f, 0.5f}, 0.13f));
}

float Phone(Vec2 p) {
  const float outline = shapes::RoundedBox(p, {0.33f, 0.12f}, {0.67f, 0.88f}, 0.07f);
  const float screen = shapes::RoundedBox(p, {0.39f, 0.2f}, {0.61f, 0.72f}, 0.02f);
  const float button = shapes::Circle(p, {0.5f, 0.8f}, 0.035f);
  return std::max(outline * (1.0f - screen) * (1.0f - button), 0.0f);
}

float PhoneBuzzing(Vec2 p) {
  float buzz = 0;
  for (const float side : {-1.0f, 1.0f}) {
    // The phone spans 0.33 to 0.67, so the near lines at 0.24 and 0.76 and the shorter far ones at
    // 0.12 and 0.88 lie clear of it.
    const float near = 0.5f + side * 0.26f;
    const float far = 0.5f + side * 0.38f;
    buzz = std::max({buzz, shapes::Segment(p, {near, 0.36f}, {near, 0.64f}, kStroke * 0.8f),
                     shapes::Segment(p, {far, 0.42f}, {far, 0.58f}, kStroke * 0.8f)});
  }
  return std::max(Phone(p), buzz);
}

// The phone with a slash across it, the slash set off from the phone by a gap.
float PhoneOff(Vec2 p) {
  const Vec2 from{0.2f, 0.85f};
  const Vec2 to{0.8f, 0.15f};
  const float gap = shapes::Segment(p, from, to, kStroke * 2.4f);
  // The gap is cut from the phone before the slash is added; cutting afterwards would erase the
  // slash too.
  return std::max(Phone(p) * (1.0f - gap), shapes::Segment(p, from, to, kStroke));
}

// A ball with the lines of its speed behind it: motion. With reduced motion on, the lines are
// gone and the ball rests.
float BallAt(Vec2 p) {
  return shapes::Circle(p, {0.66f, 0.5f}, 0.2f);
}

float Moving(Vec2 p) {
  float lines = 0;
  for (const float y : {0.36f, 0.5f, 0.64f}) {
    // The middle line starts farther back than its neighbours. The exact comparison holds because
    // y is the same literal, 0.5f.
    const float from = y == 0.5f ? 0.08f : 0.16f;
    lines = std::max(lines, shapes::Segment(p, {from, y}, {0.38f, y}, kStroke));
  }
  return std::max(BallAt(p), lines);
}

float Resting(Vec2 p) {
  return std::max(shapes::Circle(p, {0.5f, 0.46f}, 0.2f),
                  shapes::Segment(p, {0.16f, 0.76f}, {0.84f, 0.76f}, kStroke));
}

void AddIcon(const char* name, float (*shape)(Vec2)) {
  // The function pointer is captured by value, since the painter outlives this call. A lambda
  // passed as the shape must therefore capture nothing.
  engine::RegisterPicturePainter(name,
                                 [shape] { return PaintPicture(kIconSize, kIconSize, shape); });
}

}  // namespace

void RegisterSettingsPictures() {
  AddIcon("gear", Gear);
  AddIcon("speaker", SpeakerOn);
  AddIcon("speaker_off", SpeakerOff);
  AddIcon("phone", PhoneBuzzing);
  AddIcon("phone_off", PhoneOff);
  AddIcon("motion", Moving);
  AddIcon("motion_reduced", Resting);
  AddIcon("disc", [](Vec2 p) { return shapes::Circle(p, kCentre, 0.5f); });
  // The pictures are stretched over their elements: these are drawn in their elements' shapes.
  engine::RegisterPicturePainter("pill", [] {
    return PaintPicture(128, 64, [](Vec2 p) {
      // Doubling x matches the 2 to 1 picture, so the radius of 0.5, half the height, gives round
      // ends instead of stretched ones.
      return shapes::RoundedBox(Vec2(p.x * 2.0f, p.y), {0, 0}, {2, 1}, 0.5f);
    });
  });
  engine::RegisterPicturePainter("panel", [] {
    return PaintPicture(225, 250, [](Vec2 p) {
      // Works in units of 900 by 1000 at a quarter of that in pixels: the corner radius of 56
      // comes out as 14 pixels.
      const Vec2 units(p.x * 900.0f, p.y * 1000.0f);
      return shapes::RoundedBox(units, {0, 0}, {900, 1000}, 56);
    });
  });
}
