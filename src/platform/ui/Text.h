#pragma once
// A text of the interface, in the one interface typeface (Font.h), centred vertically in its
// element's rectangle and aligned left, centre or right; lines break at '\n'.
//
//   {"type": "Text", "_text": "LEVEL 1", "_fontSize": 72, "_colour": "#FFFFFF",
//    "_alignment": "centre", "_outlineWidth": 4, "_outlineColour": "#1D1D2C",
//    "_shadowOffset": [0, -6], "_shadowColour": "#00000080"}
//
// The font size is the height from the lowest descender to the highest ascender, in canvas
// units. An outline of width 0 and a shadow at offset (0, 0) are not drawn; an outline is at most
// 7/64 of the font size wide (the reach of the font's distance field).

#include <string>

#include "platform/ui/UiGraphic.h"

namespace engine {

class Font;

class Text : public UiGraphic {
 public:
  enum class Alignment { Left, Centre, Right };

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Vec4 Colour() const { return _colour; }
  void SetColour(Vec4 colour) { _colour = colour; }

  void Draw(const UiBox& box, const UiTransform& transform, float alpha, UiDrawList& list) override;

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;

 private:
  // One copy of the whole text, moved by `offset` canvas units and grown by `outset` baked
  // pixels: the shadow, the outline, or the text itself.
  void DrawCopy(const Font& font, const UiBox& box, const UiTransform& transform, Vec2 offset,
                float outset, Vec4 colour, UiDrawList& list) const;

  std::string _text;
  float _fontSize = 48;
  Vec4 _colour{1.0f};
  std::string _alignment = "centre";
  Alignment _align = Alignment::Centre;
  float _outlineWidth = 0;
  Vec4 _outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  Vec2 _shadowOffset{0.0f};
  Vec4 _shadowColour{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace engine
