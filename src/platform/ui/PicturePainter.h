#pragma once
// Pictures drawn by code: a painter registered under a name draws its picture the first time an
// image asks for that name, so the game ships no picture files for its icons.
//
//   engine::RegisterPicturePainter("disc", [] {
//     return engine::PaintPicture(64, 64, [](engine::Vec2 p) {
//       return engine::shapes::Circle(p, {0.5f, 0.5f}, 0.5f);
//     });
//   });
//
// Shapes are coverage functions over the unit square (x right, y down, as a picture is stored):
// 1 inside, 0 outside. PaintPicture samples each pixel 4 x 4 times, so edges come out smooth, and
// paints white at that coverage: an Image's colour tints it.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Overlay.h"

namespace engine {

using PicturePainter = std::function<Picture()>;

// A second painter under a name replaces the first.
void RegisterPicturePainter(std::string name, PicturePainter painter);
// The painter registered under the name, or nullptr.
const PicturePainter* FindPicturePainter(const std::string& name);
// The names painters are registered under, in the order of their registration.
std::vector<std::string> PicturePainterNames();

Picture PaintPicture(int width, int height, const std::function<float(Vec2)>& covers);

namespace shapes {

float Circle(Vec2 p, Vec2 centre, float radius);
// The part of a ring between two radii, between two angles in degrees (0 to the right, growing
// clockwise on the screen); from == to takes the whole ring.
float Ring(Vec2 p, Vec2 centre, float inner, float outer, float fromDegrees = 0,
           float toDegrees = 0);
float RoundedBox(Vec2 p, Vec2 min, Vec2 max, float radius);
// A thick line with round ends.
float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness);
float Polygon(Vec2 p, std::initializer_list<Vec2> points);

}  // namespace shapes

}  // namespace engine
