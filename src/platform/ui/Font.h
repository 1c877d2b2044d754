#pragma once
// The interface's one typeface, baked once into a picture atlas: Latin, Latin-1 and Cyrillic
// glyphs at a single size that text of every size scales from. The atlas holds each glyph's
// distance field (DistanceField.h) in its alpha, so that big text keeps smooth edges and an
// outline is the same glyph cut at a lower level.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

class PictureStore;

struct Glyph {
  // The glyph's box from the pen on the baseline, y up, in baked pixels; empty for a space. Its
  // field goes on for Font::kSpread pixels around the box in the atlas.
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};  // top left in the atlas
  Vec2 uvMax{0.0f};
  float advance = 0;
};

class Font {
 public:
  static constexpr float kBakedSize = 64.0f;
  // How far, in baked pixels, each glyph's field reaches out of its shape: the widest outline
  // the font draws, with room to smooth its edge.
  static constexpr int kSpread = 8;
  static constexpr float kWidestOutline = kSpread - 1.0f;

  // The atlas's level at `outset` baked pixels out of the glyphs' edges (0.5 on the edge),
  // the outset kept within the widest outline.
  static float EdgeLevel(float outset);

  // Bakes the atlas from a TrueType file's bytes and adds it to the store under `name`; nullptr
  // with `error` set when the bytes are not a font.
  static std::unique_ptr<Font> Bake(const std::vector<unsigned char>& fontFile,
                                    const std::string& name, PictureStore& store,
                                    std::string& error);

  // The glyph of a code point, or of '?' for one the atlas lacks.
  const Glyph& Find(char32_t codepoint) const;
  // Vertical metrics in baked pixels, y up (the descent is negative).
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }
  float LineGap() const { return _lineGap; }
  std::uint32_t Picture() const { return _picture; }
  // The size of one baked pixel in the atlas's uv.
  Vec2 UvPerPixel() const { return _uvPerPixel; }

 private:
  struct Range {
    char32_t first;
    std::uint32_t count;
    std::size_t glyphs;  // index of its first glyph in _glyphs
  };

  std::vector<Range> _ranges;
  std::vector<Glyph> _glyphs;
  float _ascent = 0;
  float _descent = 0;
  float _lineGap = 0;
  std::uint32_t _picture = 0;
  Vec2 _uvPerPixel{0.0f};
};

// The font file in the data folder (assets/fonts/DejaVuSans-Bold.ttf), else the system's copy.
std::unique_ptr<Font> LoadInterfaceFont(const std::filesystem::path& dataDir, PictureStore& store,
                                        std::string& error);

// The code point that starts at `at` in UTF-8 text, moving `at` past it; a malformed sequence
// reads as one U+FFFD per byte.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace engine
