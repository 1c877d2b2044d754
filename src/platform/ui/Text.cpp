/*
 * Lays out a block of text and adds one quad per visible glyph to the draw list. The whole layout
 * is repeated for the shadow, the outline and the fill, added in that order so that the fill comes
 * last; the copies differ only in offset, colour and the level at which the distance field is cut.
 * Glyph metrics are in baked pixels and are scaled to the font size on the way out.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Font.h"

namespace engine {

namespace {

// Room left around a glyph's edge (or its outline's) for smoothing it, in baked pixels: half a
// screen pixel down to a text a sixth of the baked size.
constexpr float kSmoothingRoom = 3;

float LineWidth(const Font& font, std::string_view line, float scale) {
  float width = 0;
  // NextCodepoint moves `at` on, so the loop has no step of its own.
  for (std::size_t at = 0; at < line.size();) width += font.Find(NextCodepoint(line, at)).advance;
  return width * scale;
}

}  // namespace

void Text::Draw(const UiBox& box, const UiTransform& transform, float alpha, UiDrawList& list) {
  if (_text.empty() || alpha <= 0) return;
  const Font* font = list.GetFont();
  if (font == nullptr) return;
  if (_shadowOffset != Vec2(0.0f) && _shadowColour.w > 0) {
    DrawCopy(*font, box, transform, _shadowOffset, 0,
             Vec4(Vec3(_shadowColour), _shadowColour.w * alpha), list);
  }
  if (_outlineWidth > 0 && _outlineColour.w > 0) {
    // The outline's width is turned from the element's units into baked pixels: a width of 2 at
    // font size 32 is 2 * 64 / 32 = 4.
    DrawCopy(*font, box, transform, Vec2(0.0f), _outlineWidth * Font::kBakedSize / _fontSize,
             Vec4(Vec3(_outlineColour), _outlineColour.w * alpha), list);
  }
  if (_colour.w > 0) {
    DrawCopy(*font, box, transform, Vec2(0.0f), 0, Vec4(Vec3(_colour), _colour.w * alpha), list);
  }
}

void Text::DrawCopy(const Font& font, const UiBox& box, const UiTransform& transform, Vec2 offset,
                    float outset, Vec4 colour, UiDrawList& list) const {
  const float scale = _fontSize / Font::kBakedSize;
  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
  std::size_t lines = 1;
  for (char c : _text) lines += c == '\n' ? 1 : 0;
  const float blockHeight =
      static_cast<float>(lines - 1) * lineHeight + (font.Ascent() - font.Descent()) * scale;
  // Centres the block on the box, with y up, then goes down from its top by the ascent to the
  // first baseline. With an ascent of 60, a descent of -15 and scale 0.5, one line is 37.5 high
  // and its baseline lies 18.75 - 30 = -11.25 from the centre.
  float baseline = box.Centre().y + blockHeight * 0.5f - font.Ascent() * scale + offset.y;
  const float edge = Font::EdgeLevel(outset);
  // Each glyph's quad takes in the part of its field that the cut and its smoothing reach.
  const float margin =
      std::min(std::min(outset, Font::kWidestOutline) + kSmoothingRoom, float{Font::kSpread});
  // The uv box grows by the same margin as the quad, or the glyph would be stretched. An outset of
  // 0 gives a margin of 3, an outset of 4 gives 7, and from 5 on it stays at 8, the reach of the
  // baked field.
  const Vec2 uvMargin = font.UvPerPixel() * margin;

  const std::string_view text(_text);
  std::size_t lineStart = 0;
  // Equality is let in so that a trailing newline yields its empty last line, as the line count
  // above assumes; the step past the line's end then finishes the loop.
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    float pen = box.min.x + offset.x;
    if (_align != Alignment::Left) {
      // Negative for a line wider than the box: centred text then spills out evenly on both sides,
      // and right-aligned text to the left.
      const float room = box.Size().x - LineWidth(font, line, scale);
      pen += _align == Alignment::Centre ? room * 0.5f : room;
    }
    for (std::size_t at = 0; at < line.size();) {
      const Glyph& glyph = font.Find(NextCodepoint(line, at));
      // A space has an empty box: it adds no quad but still moves the pen.
      if (glyph.max.x > glyph.min.x) {
        const UiBox glyphBox{Vec2(pen, baseline) + (glyph.min - margin) * scale,
                             Vec2(pen, baseline) + (glyph.max + margin) * scale};
        list.Add(transform.Apply(glyphBox), glyph.uvMin - uvMargin, glyph.uvMax + uvMargin, colour,
                 font.Picture(), edge);
      }
      pen += glyph.advance * scale;
    }
    baseline -= lineHeight;
    lineStart = lineEnd + 1;
  }
}

void Text::DescribeFields(FieldVisitor& fields) {
  fields.Field("_text", _text);
  fields.Field("_fontSize", _fontSize);
  fields.Field("_colour", _colour);
  fields.Field("_alignment", _alignment);
  fields.Field("_outlineWidth", _outlineWidth);
  fields.Field("_outlineColour", _outlineColour);
  fields.Field("_shadowOffset", _shadowOffset);
  fields.Field("_shadowColour", _shadowColour);
}

void Text::OnCreate() {
  UiGraphic::OnCreate();
  // Drawing reads only `_align`, so the alignment's name takes effect here, on creation.
  if (_alignment == "left") {
    _align = Alignment::Left;
  } else if (_alignment == "right") {
    _align = Alignment::Right;
  } else {
    _align = Alignment::Centre;
    if (_alignment != "centre") {
      Log::Error("Text on \"" + Object().Path() + "\": field \"_alignment\": \"" + _alignment +
                 "\" is none of \"left\", \"centre\", \"right\"; the text is centred");
    }
  }
}

}  // namespace engine
