// Glyphs drawn from the font's distance field on real GL (Mesa's software rasterizer): magnified,
// their edges stay one pixel wide and their outline is as wide as asked.

#include <string>
#include <vector>

#include "platform/io/FileRead.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Font.h"

using namespace engine;

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kMagnified = 4;
constexpr float kOutline = 2;  // baked pixels

// Each frame: a black background, then a hyphen four times its baked size about the screen's
// middle, its red outline first and its white fill over it, as a text draws them.
class Hyphen final : public EngineSystem {
 public:
  explicit Hyphen(const Font& font) : _font(font) {}
  void OnLateFrame(Engine& engine) override {
    std::vector<ScreenQuad>& quads = Overlay::Of(engine).ScreenQuads();
    quads.push_back({{0, 0}, {64, 96}, {0, 0}, {1, 1}, Vec4(0, 0, 0, 1), 0});
    const Glyph& glyph = _font.Find(U'-');
    const Vec2 origin = Vec2(32, 48) - (glyph.min + glyph.max) * 0.5f * kMagnified;
    const auto copy = [&](float margin, Vec4 colour, float edge) {
      const Vec2 uvMargin = _font.UvPerPixel() * margin;
      quads.push_back({origin + (glyph.min - margin) * kMagnified,
                       origin + (glyph.max + margin) * kMagnified, glyph.uvMin - uvMargin,
                       glyph.uvMax + uvMargin, colour, _font.Picture(), edge});
    };
    copy(kOutline + 3, Vec4(1, 0, 0, 1), Font::EdgeLevel(kOutline));
    copy(3, Vec4(1), Font::EdgeLevel(0));
  }

 private:
  const Font& _font;
};

class GlyphRendering : public test::RenderTest {};

TEST_F(GlyphRendering, AMagnifiedGlyphHasOnePixelEdgesAndItsOutlineAsWideAsAsked) {
  std::vector<unsigned char> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(kFontFile, bytes, error)) << kFontFile << ": " << error;
  const std::unique_ptr<Font> font =
      Font::Bake(bytes, "font", Overlay::Of(*game).Pictures(), error);
  ASSERT_TRUE(font) << error;
  Load("", false);
  game->AddSystem(std::make_unique<Hyphen>(*font));
  Render();

  // Up the middle column: black, red, white, red, black, and between them only pixels of the
  // edges' smoothing.
  enum Kind { kBlack, kRed, kWhite, kBetween };
  const auto kind = [](Vec3 c) {
    if (c.x < 0.1f && c.y < 0.1f) return kBlack;
    if (c.x > 0.9f && c.y < 0.1f) return kRed;
    if (c.x > 0.9f && c.y > 0.9f && c.z > 0.9f) return kWhite;
    return kBetween;
  };
  std::vector<Kind> bands;
  std::vector<int> widths;
  int between = 0;
  for (int y = 0; y < kHeight; ++y) {
    const Kind k = kind(Pixel(32, y));
    if (k == kBetween) {
      ++between;
    } else if (bands.empty() || bands.back() != k) {
      bands.push_back(k);
      widths.push_back(1);
    } else {
      ++widths.back();
    }
  }
  ASSERT_EQ(bands, (std::vector<Kind>{kBlack, kRed, kWhite, kRed, kBlack}));
  EXPECT_LE(between, 4 * 2) << "each of the four edges smoothed over at most two pixels";
  EXPECT_NEAR(widths[1], kOutline * kMagnified, 1.5f);
  EXPECT_NEAR(widths[3], kOutline * kMagnified, 1.5f);
  const float inkHeight = (font->Find(U'-').max.y - font->Find(U'-').min.y) * kMagnified;
  EXPECT_GT(static_cast<float>(widths[2]), inkHeight - 2 * kMagnified) << "the bar's thickness";
  EXPECT_LE(static_cast<float>(widths[2]), inkHeight);
}

}  // namespace
