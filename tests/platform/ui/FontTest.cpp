#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/FileRead.h"
#include "platform/render/Overlay.h"

// The rasterizer, to compare the atlas with the coverage the glyphs were drawn with before.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

using namespace engine;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A pixel the glyph covers whole has its centre at least half a pixel inside the edge, one it
// misses at least half a pixel outside: the field says so, in its cell and the margin around.
// An R (straight and round), a g (a hole and a descender) and an @ (curls).
TEST(InterfaceFont, TheFieldsEdgeLiesWhereTheGlyphsCoverageIsHalf) {
  std::vector<unsigned char> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(kFontFile, bytes, error)) << kFontFile << ": " << error;
  PictureStore store;
  const std::unique_ptr<Font> font = Font::Bake(bytes, "font", store, error);
  ASSERT_TRUE(font) << error;
  const Picture& atlas = *store.Get(font->Picture());
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
  const float scale = stbtt_ScaleForPixelHeight(&info, Font::kBakedSize);
  // Half a pixel, in the field's levels, less its rounding and the flattening of curves.
  constexpr float kHalfPixel = 0.5f * 127.5f / Font::kSpread - 1.5f;

  for (const char32_t codepoint : {U'R', U'g', U'@'}) {
    // Its coverage, the curves flattened finer than the rasterizer's usual third of a pixel.
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &left, &top, &right, &bottom);
    const int width = right - left;
    const int height = bottom - top;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    stbtt__bitmap bitmap{width, height, width, coverage.data()};
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, index, &vertices);
    stbtt_Rasterize(&bitmap, 0.01f, vertices, count, scale, scale, 0, 0, left, top, 1, nullptr);
    stbtt_FreeShape(&info, vertices);

    const Glyph& glyph = font->Find(codepoint);
    ASSERT_EQ(Vec2(left, -top - height), glyph.min);
    ASSERT_EQ(Vec2(left + width, -top), glyph.max);
    const int cellX = static_cast<int>(glyph.uvMin.x * static_cast<float>(atlas.width) + 0.5f);
    const int cellY = static_cast<int>(glyph.uvMin.y * static_cast<float>(atlas.height) + 0.5f);
    int wrong = 0;
    for (int y = -Font::kSpread; y < height + Font::kSpread; ++y) {
      for (int x = -Font::kSpread; x < width + Font::kSpread; ++x) {
        const bool inBox = x >= 0 && y >= 0 && x < width && y < height;
        const int covered = inBox ? coverage[y * width + x] : 0;
        const float level = atlas.rgba[((cellY + y) * atlas.width + cellX + x) * 4 + 3];
        wrong += (covered == 255 && level < 127.5f + kHalfPixel) ||
                 (covered == 0 && level > 127.5f - kHalfPixel) ||
                 (covered > 127 && level < 127.5f - kHalfPixel) ||
                 (covered < 128 && level > 127.5f + kHalfPixel);
      }
    }
    EXPECT_EQ(wrong, 0) << "U+" << std::hex << static_cast<unsigned>(codepoint);
  }
}

}  // namespace
