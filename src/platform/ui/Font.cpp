#include "platform/ui/Font.h"

#include <algorithm>

#include "platform/io/FileRead.h"
#include "platform/render/Overlay.h"
#include "platform/ui/DistanceField.h"

// Kept private to this file, so that another part of the engine may use the same libraries.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 2048;
// How deep inside a glyph its field is exact, in baked pixels: every cut is at the edge or out of
// it, and the smoothing of one on a text a sixth of the baked size reaches 3 pixels in.
constexpr float kInsideDepth = 4;

struct CodepointRange {
  char32_t first;
  char32_t last;
};
// Printable ASCII, Latin-1 and Cyrillic: enough for every text the game shows.
constexpr CodepointRange kRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x400, 0x45F}};

// The caller makes sure that at + count lies within the bytes. The bytes 0x01 0x02 read as 258;
// four bytes fill the result exactly.
std::uint32_t ReadBigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

// The library trusts the file: check that its table directory and every table it lists lie
// inside the bytes before handing them over, so that a truncated file is refused, not overrun.
bool TablesInside(const std::vector<unsigned char>& bytes) {
  // A TrueType file starts with a 12-byte header holding the table count at byte 4, followed by
  // one 16-byte record per table with its offset at byte 8 and its length at byte 12.
  constexpr std::size_t kHeader = 12;
  constexpr std::size_t kRecord = 16;
  if (bytes.size() < kHeader) return false;
  const std::size_t tables = ReadBigEndian(bytes, 4, 2);
  if (bytes.size() < kHeader + tables * kRecord) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = kHeader + i * kRecord;
    // Held in 64 bits, so that the sum of two 32-bit values below cannot wrap round and pass the
    // check.
    const std::uint64_t offset = ReadBigEndian(bytes, record + 8, 4);
    const std::uint64_t length = ReadBigEndian(bytes, record + 12, 4);
    if (offset + length > bytes.size()) return false;
  }
  return true;
}

// A glyph's pixels from the pen on the baseline, y down.
struct Box {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// A glyph's outline in the pixels of its cell: the font's units scaled, y turned down, and
// moved by `offset`.
void ReadOutline(const stbtt_fontinfo& info, int glyph, float scale, Vec2 offset,
                 Outline& outline) {
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
  const auto at = [&](float x, float y) { return Vec2(x * scale, -y * scale) + offset; };
  outline.Clear();
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const Vec2 point = at(v.x, v.y);
    switch (v.type) {
      case STBTT_vmove:
        outline.MoveTo(point);
        break;
      case STBTT_vline:
        outline.LineTo(point);
        break;
      case STBTT_vcurve:
        outline.QuadraticTo(at(v.cx, v.cy), point);
        break;
      case STBTT_vcubic:
        outline.CubicTo(at(v.cx, v.cy), at(v.cx1, v.cy1), point);
        break;
      default:
        break;
    }
  }
  outline.Close();
  stbtt_FreeShape(&info, vertices);
}

// Places the cells in the atlas, which grows taller by an eighth of its width until all fit
// (every pixel of it is made, kept and uploaded); its height, or 0 when they do not fit the
// tallest.
int PackCells(std::vector<stbrp_rect>& cells) {
  std::vector<stbrp_node> nodes(kAtlasWidth);
  for (int height = kAtlasWidth / 8; height <= kMaxAtlasHeight; height += kAtlasWidth / 8) {
    stbrp_context context;
    stbrp_init_target(&context, kAtlasWidth, height, nodes.data(), kAtlasWidth);
    if (stbrp_pack_rects(&context, cells.data(), static_cast<int>(cells.size())) != 0) {
      return height;
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<Font> Font::Bake(const std::vector<unsigned char>& fontFile,
                                 const std::string& name, PictureStore& store, std::string& error) {
  stbtt_fontinfo info;
  if (!TablesInside(fontFile) || stbtt_GetFontOffsetForIndex(fontFile.data(), 0) != 0 ||
      !stbtt_InitFont(&info, fontFile.data(), 0)) {
    error = "not a TrueType font";
    return nullptr;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);

  // Each of the font's glyphs once, however many code points show it (every code point the
  // font lacks shows its one missing-glyph box).
  auto font = std::make_unique<Font>();
  std::vector<int> shapeOfGlyph(static_cast<std::size_t>(std::max(info.numGlyphs, 1)), -1);
  std::vector<int> glyphOfShape;
  std::vector<std::size_t> shapeOfCodepoint;
  for (const CodepointRange& range : kRanges) {
    const std::uint32_t count = range.last - range.first + 1;
    font->_ranges.push_back({range.first, count, shapeOfCodepoint.size()});
    for (char32_t codepoint = range.first; codepoint <= range.last; ++codepoint) {
      int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
      if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;  // a character map gone astray
      int& shape = shapeOfGlyph[static_cast<std::size_t>(glyph)];
      if (shape < 0) {
        shape = static_cast<int>(glyphOfShape.size());
        glyphOfShape.push_back(glyph);
      }
      shapeOfCodepoint.push_back(static_cast<std::size_t>(shape));
    }
  }

  // A cell for each shape: its pixels and its field's margin, and one pixel between cells so
  // that filtering never reaches a neighbour.
  std::vector<Box> boxes(glyphOfShape.size());
  std::vector<stbrp_rect> cells(glyphOfShape.size());
  for (std::size_t i = 0; i < glyphOfShape.size(); ++i) {
    Box& box = boxes[i];
    stbtt_GetGlyphBitmapBox(&info, glyphOfShape[i], scale, scale, &box.x0, &box.y0, &box.x1,
                            &box.y1);
    const bool drawn = box.x1 > box.x0 && box.y1 > box.y0;
    cells[i].id = static_cast<int>(i);
    cells[i].w = drawn ? box.x1 - box.x0 + 2 * kSpread + 1 : 0;
    cells[i].h = drawn ? box.y1 - box.y0 + 2 * kSpread + 1 : 0;
  }
  const int height = PackCells(cells);
  if (height == 0) {
    error = "its glyphs do not fit an atlas of " + std::to_string(kAtlasWidth) + " x " +
            std::to_string(kMaxAtlasHeight) + " pixels";
    return nullptr;
  }

  // White everywhere, each glyph's field in alpha (clear between them), so that a quad's colour
  // tints the glyph. Made in a plain buffer: a vector filled byte by byte is slow where the web
  // build, optimised for size, calls its element functions instead of inlining them.
  const std::size_t atlasBytes = static_cast<std::size_t>(kAtlasWidth) * height * 4;
  const std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[atlasBytes]);
  for (std::uint8_t *pixel = rgba.get(), *end = pixel + atlasBytes; pixel < end; pixel += 4) {
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = 0;
  }
  Outline outline;
  DistanceFieldMaker maker;
  const Vec2 atlasSize(static_cast<float>(kAtlasWidth), static_cast<float>(height));
  std::vector<Glyph> shapes(glyphOfShape.size());
  for (std::size_t i = 0; i < glyphOfShape.size(); ++i) {
    const Box& box = boxes[i];
    Glyph& glyph = shapes[i];
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphOfShape[i], &advance, &leftBearing);
    glyph.advance = scale * static_cast<float>(advance);
    if (cells[i].w == 0) continue;
    glyph.min = Vec2(box.x0, -box.y1);
    glyph.max = Vec2(box.x1, -box.y0);
    const Vec2 topLeft(cells[i].x + kSpread, cells[i].y + kSpread);
    glyph.uvMin = topLeft / atlasSize;
    glyph.uvMax = (topLeft + Vec2(box.x1 - box.x0, box.y1 - box.y0)) / atlasSize;
    ReadOutline(info, glyphOfShape[i], scale, Vec2(kSpread - box.x0, kSpread - box.y0), outline);
    const std::size_t cell = (static_cast<std::size_t>(cells[i].y) * kAtlasWidth + cells[i].x) * 4;
    maker.Make(outline, {rgba.get() + cell + 3, cells[i].w - 1, cells[i].h - 1, 4, kAtlasWidth * 4},
               kSpread, kInsideDepth);
  }
  for (std::size_t shape : shapeOfCodepoint) font->_glyphs.push_back(shapes[shape]);

  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  font->_ascent = static_cast<float>(ascent) * scale;
  font->_descent = static_cast<float>(descent) * scale;
  font->_lineGap = static_cast<float>(lineGap) * scale;
  font->_uvPerPixel = Vec2(1.0f) / atlasSize;

  engine::Picture atlas;
  atlas.width = kAtlasWidth;
  atlas.height = height;
  atlas.rgba.assign(rgba.get(), rgba.get() + atlasBytes);
  font->_picture = store.Add(name, std::move(atlas));
  return font;
}

float Font::EdgeLevel(float outset) {
  return 0.5f - 0.5f * std::clamp(outset, 0.0f, kWidestOutline) / static_cast<float>(kSpread);
}

const Glyph& Font::Find(char32_t codepoint) const {
  for (const Range& range : _ranges) {
    if (codepoint >= range.first && codepoint - range.first < range.count) {
      // U+0410 lies 16 into the range that starts at glyph 191, which gives index 207.
      return _glyphs[range.glyphs + (codepoint - range.first)];
    }
  }
  // Works because the first range contains '?' and its glyphs start at index 0: 0x3F - 0x20 is 31.
  return _glyphs['?' - _ranges.front().first];
}

std::unique_ptr<Font> LoadInterfaceFont(const std::filesystem::path& dataDir, PictureStore& store,
                                        std::string& error) {
  const std::filesystem::path candidates[] = {
      dataDir / "assets/fonts/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  for (const std::filesystem::path& path : candidates) {
    std::error_code ignored;
    // With an error code the check does not throw; a path that cannot be examined is passed over
    // like a missing one.
    if (!std::filesystem::is_regular_file(path, ignored)) continue;
    std::vector<unsigned char> bytes;
    std::string problem;
    if (!ReadWholeFile(path, bytes, problem)) {
      // The first file that exists decides. If it cannot be read or baked, the error is returned
      // and the next candidate is not tried.
      error = path.string() + ": " + problem;
      return nullptr;
    }
    std::unique_ptr<Font> font = Font::Bake(bytes, "font:DejaVuSans-Bold", store, problem);
    if (!font) error = path.string() + ": " + problem;
    return font;
  }
  error = "no font file: looked for " + candidates[0].string() + " and " + candidates[1].string();
  return nullptr;
}

// Needs at < text.size(). Every path moves at forward by at least one byte, so a loop over the
// text ends. On a malformed sequence it skips just the lead byte and returns U+FFFD, and decoding
// resumes at the byte after it.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t codepoint = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    codepoint = lead & 0x07;
  } else {
    ++at;
    return 0xFFFD;
  }
  // at + extra is the index of the sequence's last byte, so a character cut off by the end of the
  // text is caught before it is read.
  if (at + extra >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: 0xD0 0x90 starts with 0x10 from the lead, which
    // becomes 0x400 and then 0x410.
    codepoint = (codepoint << 6) | (byte(at + i) & 0x3F);
  }
  at += extra + 1;
  return codepoint;
}

}  // namespace engine
