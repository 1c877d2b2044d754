/*
 * Draws one text element at a time and checks the screen quads it leaves behind: their number,
 * order, place, colour and part of the font atlas. Most tests go through LoadText, which builds
 * the scene and runs a frame, so the quads can be read straight after it. Coordinates grow
 * upwards, and a text's copies lie in the list from the bottom layer to the top. The last test
 * needs no scene and decodes UTF-8 directly.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

class TextDrawing : public test::UiTest {
 protected:
  // One text in a 600 x 200 element in the middle of the screen: (240, 860)-(840, 1060).
  void LoadText(const std::string& fields) {
    // The fields are pasted into the JSON as they are, so they must be whole members separated by
    // commas, with no comma at the end. Escapes in the callers' raw strings, such as \n, reach the
    // JSON parser undecoded.
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "UiRect", "_size": [600, 200]},
                                         {"type": "Text", )" +
         fields + "}]}]}]}");
    Frames(1);
  }
};

TEST_F(TextDrawing, EveryVisibleGlyphIsAQuadOfTheFontAtlas) {
  LoadText(R"("_text": "LEVEL 12", "_fontSize": 72, "_colour": "#FFD166")");
  auto& quads = ScreenQuads();
  ASSERT_EQ(quads.size(), 7u) << "the space takes room but draws nothing";
  const std::uint32_t atlas = Overlay::Of(engine).Pictures().Find("font:DejaVuSans-Bold");
  // Zero must be ruled out first, or the comparison in the loop could pass without any font atlas.
  ASSERT_NE(atlas, 0u);
  for (const ScreenQuad& quad : quads) {
    EXPECT_EQ(quad.picture, atlas);
    EXPECT_LT(quad.min.x, quad.max.x);
    EXPECT_LT(quad.min.y, quad.max.y);
    EXPECT_LT(quad.uvMin.x, quad.uvMax.x);
    EXPECT_NEAR(quad.colour.x, 1.0f, 1e-6f);
    EXPECT_GT(quad.min.y, 860.0f);
    EXPECT_LT(quad.max.y, 1060.0f);
    EXPECT_LE(quad.max.y - quad.min.y, 72.0f) << "a capital stays within the font size";
  }
  for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
  EXPECT_NE(quads[0].uvMin, quads[1].uvMin) << "L and E are different glyphs";
  // The quads are L, E, V, E, L, 1, 2, so indices 1 and 3 are the two E.
  EXPECT_EQ(quads[1].uvMin, quads[3].uvMin) << "both E are the same glyph";
}

// Give or take the glyphs' side bearings.
TEST_F(TextDrawing, AlignmentPutsTheLineAtTheLeftTheMiddleOrTheRight) {
  using Quads = std::vector<ScreenQuad>;
  struct Case {
    const char* alignment;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    float (*measure)(const Quads&);
    float expected;
  };
  const Case cases[] = {
      {"left", [](const Quads& q) { return q.front().min.x; }, 240},
      {"right", [](const Quads& q) { return q.back().max.x; }, 840},
      {"centre", [](const Quads& q) { return (q.front().min.x + q.back().max.x) / 2; }, 540},
  };
  for (const Case& c : cases) {
    LoadText(std::string(R"("_text": "HUD", "_fontSize": 60, "_alignment": ")") + c.alignment +
             "\"");
    // Exactly three quads also shows that the text of the previous case is gone.
    ASSERT_EQ(ScreenQuads().size(), 3u) << c.alignment;
    EXPECT_NEAR(c.measure(ScreenQuads()), c.expected, 8) << c.alignment;
  }
}

// One copy each, cut from the glyphs' distance field: the shadow and the text at the glyphs'
// edge, the outline (4 units at 64, 4 baked pixels) further out on quads grown to hold it.
TEST_F(TextDrawing, ShadowOutlineAndTextAreOneCopyEachCutAtTheirEdges) {
  LoadText(R"("_text": "GO", "_fontSize": 64, "_outlineWidth": 4, "_outlineColour": "#1D1D2C",
              "_shadowOffset": [0, -6], "_shadowColour": "#00000080")");
  const auto& quads = ScreenQuads();
  // Two glyphs in three layers: quads 0 and 1 are the shadow, 2 and 3 the outline, 4 and 5 the
  // text.
  ASSERT_EQ(quads.size(), 2u * 3);
  const ScreenQuad& shadow = quads[0];
  const ScreenQuad& outline = quads[2];
  const ScreenQuad& text = quads[4];
  EXPECT_NEAR(shadow.colour.w, 128.0f / 255.0f, 1e-6f) << "the shadow first";
  EXPECT_NEAR(shadow.min.x, text.min.x, 1e-3f);
  // Up is positive, so an offset of -6 puts the shadow below the text.
  EXPECT_NEAR(shadow.min.y, text.min.y - 6, 1e-3f);
  EXPECT_EQ(outline.colour, Vec4(0x1D / 255.0f, 0x1D / 255.0f, 0x2C / 255.0f, 1));
  EXPECT_EQ(quads.back().colour, Vec4(1.0f)) << "the text on top";

  EXPECT_FLOAT_EQ(text.glyphEdge, 0.5f);
  EXPECT_FLOAT_EQ(shadow.glyphEdge, 0.5f);
  // The field's level is 0.5 on the glyph's edge and drops by 0.5 over kSpread baked pixels
  // outwards, so an edge 4 pixels out is cut 0.5 * 4 / kSpread lower.
  EXPECT_FLOAT_EQ(outline.glyphEdge, 0.5f - 0.5f * 4 / Font::kSpread);
  // Only the difference between the two quads counts, so a margin that both share does not matter.
  EXPECT_NEAR(text.min.x - outline.min.x, 4, 1e-3f);
  EXPECT_NEAR(outline.max.y - text.max.y, 4, 1e-3f);
  // The grown quad shows the same glyph at the same size, with more of its surroundings.
  const Vec2 textUvPerUnit = (text.uvMax - text.uvMin) / (text.max - text.min);
  const Vec2 outlineUvPerUnit = (outline.uvMax - outline.uvMin) / (outline.max - outline.min);
  EXPECT_NEAR(outlineUvPerUnit.x, textUvPerUnit.x, 1e-6f);
  EXPECT_NEAR(outlineUvPerUnit.y, textUvPerUnit.y, 1e-6f);
}

// The field reaches only so far: a wider outline is drawn at the widest, within the glyph's
// part of the atlas.
TEST_F(TextDrawing, AnOutlineWiderThanTheFieldReachesIsDrawnAtTheWidest) {
  LoadText(R"("_text": "I", "_fontSize": 64, "_outlineWidth": 40)");
  const auto& quads = ScreenQuads();
  // There is no shadow here, so the outline is quad 0 and the text quad 1.
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].glyphEdge, 0.5f - 0.5f * Font::kWidestOutline / Font::kSpread);
  const Font& font = *UiSystem::Of(engine).GetFont(engine);
  const Glyph& glyph = font.Find('I');
  // The furthest the quad may sample beyond the glyph's box, kSpread atlas pixels turned into
  // texture coordinates, with a little slack for float rounding.
  const Vec2 reach = font.UvPerPixel() * float{Font::kSpread} + Vec2(1e-6f);
  EXPECT_GE(quads[0].uvMin.x, glyph.uvMin.x - reach.x);
  EXPECT_GE(quads[0].uvMin.y, glyph.uvMin.y - reach.y);
  EXPECT_LE(quads[0].uvMax.x, glyph.uvMax.x + reach.x);
  EXPECT_LE(quads[0].uvMax.y, glyph.uvMax.y + reach.y);
}

TEST_F(TextDrawing, CyrillicHasGlyphsAndAnUnknownCharacterShowsAQuestionMark) {
  LoadText(R"("_text": "Ж?\u4E2D")");
  const auto& quads = ScreenQuads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_NE(quads[0].uvMin, quads[1].uvMin);
  // The question mark typed in the text is the reference: the unknown character after it must show
  // the same part of the atlas.
  EXPECT_EQ(quads[2].uvMin, quads[1].uvMin);
}

TEST_F(TextDrawing, LinesBreakAtNewlinesAndStackDownwards) {
  LoadText(R"("_text": "A\nB")");
  const auto& quads = ScreenQuads();
  ASSERT_EQ(quads.size(), 2u);
  // The bottom of the first line lies above the top of the second.
  EXPECT_GT(quads[0].min.y, quads[1].max.y);
  // The middle between the top of A and the bottom of B is compared with the element's centre at y
  // 960. The tolerance leaves room for the space around the capitals in their lines.
  EXPECT_NEAR((quads[0].max.y + quads[1].min.y) / 2, 960, 12) << "the block is centred";
}

TEST_F(TextDrawing, AnUnknownAlignmentIsReportedAndCentred) {
  // The capture must exist before the scene loads, or the error would be missed.
  LogCapture log;
  LoadText(R"("_text": "X", "_alignment": "middle")");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Text on \"Canvas/Label\": field \"_alignment\""));
  EXPECT_NEAR((ScreenQuads()[0].min.x + ScreenQuads()[0].max.x) / 2, 540, 4);
}

// The data folder's font comes first; one that is not a font is reported once and the texts
// draw nothing.
TEST_F(TextDrawing, ABadFontFileIsReportedOnceAndNothingIsDrawn) {
  // The bad file must be in place before the text asks for its font.
  data.Write("assets/fonts/DejaVuSans-Bold.ttf", "this is not a font");
  LogCapture log;
  LoadText(R"("_text": "LEVEL 1")");
  Frames(2);
  EXPECT_TRUE(ScreenQuads().empty());
  // Three frames have run, one in LoadText and two here, so a failed load that was tried and
  // reported again each frame would count more than one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "assets/fonts/DejaVuSans-Bold.ttf: not a TrueType font"));
}

TEST(Utf8, CodePointsAreDecodedAndMalformedBytesReplaced) {
  // Sequences of one, two, two, three and four bytes, then FF, which can never start a character,
  // and D0, whose second byte is cut off by the end of the text.
  const std::string text = "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x99\x82\xFF\xD0";
  const char32_t expected[] = {U'A', 0xE9, 0x416, 0x20AC, 0x1F642, 0xFFFD, 0xFFFD};
  std::size_t at = 0;
  for (char32_t codepoint : expected) {
    ASSERT_LT(at, text.size());
    // Each call moves the position past what it read: 0, 1, 3, 5, 8, 12, 13 and finally 14. The
    // check before it keeps a decoder that skips too far from being called at the end.
    EXPECT_EQ(NextCodepoint(text, at), codepoint);
  }
  // A malformed byte uses up just itself, so the 14 bytes give exactly seven code points with
  // nothing left over.
  EXPECT_EQ(at, text.size());
}

}  // namespace
