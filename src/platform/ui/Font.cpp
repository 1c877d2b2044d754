/*
 * Bakes a TrueType font into one atlas picture plus a glyph table, and decodes the UTF-8 text to
 * look up in it. LoadInterfaceFont picks a file and passes its bytes to Font::Bake, which checks
 * them, packs the glyphs and gives the picture to the store. NextCodepoint yields codepoints for
 * Font::Find, which falls back to a question mark, so malformed or unsupported text still draws
 * something.
 */
#include "platform/ui/Font.h"

#include "platform/io/FileRead.h"
#include "platform/render/Overlay.h"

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

}  // namespace

std::unique_ptr<Font> Font::Bake(const std::vector<unsigned char>& fontFile,
                                 const std::string& name, PictureStore& store, std::string& error) {
  stbtt_fontinfo info;
  // The order matters: the library sees the bytes only after TablesInside accepts them. An offset
  // other than 0 means no font or a font collection, whose table directory is not at the start,
  // where TablesInside looked.
  if (!TablesInside(fontFile) || stbtt_GetFontOffsetForIndex(fontFile.data(), 0) != 0 ||
      !stbtt_InitFont(&info, fontFile.data(), 0)) {
    error = "not a TrueType font";
    return nullptr;
  }

  auto font = std::make_unique<Font>();
  std::size_t glyphCount = 0;
  for (const CodepointRange& range : kRanges) glyphCount += range.last - range.first + 1;
  // Sized in full up front, because the pack ranges below keep pointers into it. The three ranges
  // hold 95, 96 and 96 glyphs, 287 in all.
  std::vector<stbtt_packedchar> packed(glyphCount);
  std::vector<stbtt_pack_range> ranges;
  std::size_t first = 0;
  for (const CodepointRange& range : kRanges) {
    const std::uint32_t count = range.last - range.first + 1;
    // first is where the range's glyphs begin in the shared table: 0, 95 and 191. Find relies on
    // _glyphs having this same order.
    font->_ranges.push_back({range.first, count, first});
    stbtt_pack_range pack{};
    pack.font_size = kBakedSize;
    pack.first_unicode_codepoint_in_range = static_cast<int>(range.first);
    pack.num_chars = static_cast<int>(count);
    pack.chardata_for_range = packed.data() + first;
    ranges.push_back(pack);
    first += count;
  }

  // The atlas grows taller until every glyph fits.
  std::vector<unsigned char> coverage;
  // Tries heights of 256, 512, 1024 and 2048.
  int height = 256;
  bool fits = false;
  while (!fits && height <= kMaxAtlasHeight) {
    // Each try starts from a blank bitmap, so nothing drawn by a failed one remains.
    coverage.assign(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    stbtt_pack_context context;
    // The 1 leaves a pixel of padding between glyphs, which keeps neighbours from bleeding in when
    // the atlas is sampled with filtering.
    if (!stbtt_PackBegin(&context, coverage.data(), kAtlasWidth, height, 0, 1, nullptr)) break;
    fits = stbtt_PackFontRanges(&context, fontFile.data(), 0, ranges.data(),
                                static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&context);
    if (!fits) height *= 2;
  }
  if (!fits) {
    error = "its glyphs do not fit an atlas of " + std::to_string(kAtlasWidth) + " x " +
            std::to_string(kMaxAtlasHeight) + " pixels";
    return nullptr;
  }

  const Vec2 atlasSize(static_cast<float>(kAtlasWidth), static_cast<float>(height));
  for (const stbtt_packedchar& c : packed) {
    Glyph glyph;
    // The library measures y downwards from the baseline, glyphs here upwards, so the values are
    // negated and swap roles: yoff -20 and yoff2 5 give a box from -5 to 20. The uv values keep
    // the picture's downward order, so uvMin belongs to the top edge.
    glyph.min = {c.xoff, -c.yoff2};
    glyph.max = {c.xoff2, -c.yoff};
    glyph.uvMin = Vec2(c.x0, c.y0) / atlasSize;
    glyph.uvMax = Vec2(c.x1, c.y1) / atlasSize;
    glyph.advance = c.xadvance;
    font->_glyphs.push_back(glyph);
  }

  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // The metrics come in the font's own units; this brings them to the size the glyphs were baked
  // at. Descent is usually negative, as it lies below the baseline.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  font->_ascent = static_cast<float>(ascent) * scale;
  font->_descent = static_cast<float>(descent) * scale;
  font->_lineGap = static_cast<float>(lineGap) * scale;

  // White everywhere, coverage in alpha, so that a quad's colour tints the glyph.
  engine::Picture atlas;
  atlas.width = kAtlasWidth;
  atlas.height = height;
  atlas.rgba.assign(coverage.size() * 4, 255);
  for (std::size_t i = 0; i < coverage.size(); ++i) atlas.rgba[i * 4 + 3] = coverage[i];
  font->_picture = store.Add(name, std::move(atlas));
  return font;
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
