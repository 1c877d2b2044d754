// The interface font's start-up cost: making its atlas from the font file, as the first frame
// that shows text does, natively. The web build's font keeps only Latin-1, so its atlas has
// fewer glyphs than this one.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/io/FileRead.h"
#include "platform/render/Overlay.h"
#include "platform/ui/Font.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void BM_BakeInterfaceFont(benchmark::State& state) {
  std::vector<unsigned char> bytes;
  std::string error;
  if (!engine::ReadWholeFile(kFontFile, bytes, error)) {
    state.SkipWithError((std::string(kFontFile) + ": " + error).c_str());
    return;
  }
  for (auto _ : state) {
    engine::PictureStore store;
    auto font = engine::Font::Bake(bytes, "font", store, error);
    if (!font) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(font.get());
  }
}
BENCHMARK(BM_BakeInterfaceFont)->Unit(benchmark::kMillisecond);

}  // namespace
