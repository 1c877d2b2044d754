// Writes every sound of the game to a WAV file of its own, as the game makes it at start-up, so
// that the sounds can be heard and measured away from the game:
//
//   ./build/release/tools/render_sounds build/sounds
//   sox build/sounds/pop.wav -n stat
//
// A looping sound is written twice over, so that the join can be heard.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameSounds.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/Synth.h"

namespace {

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& file, const engine::SoundClip& clip, int turns) {
  std::ofstream out(file, std::ios::binary);
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2 * turns);
  out.write("RIFF", 4);
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // the format chunk's size
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(clip.sampleRate * 2), 4);
  PutLittleEndian(out, 2, 2);  // bytes per frame
  PutLittleEndian(out, 16, 2);
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (int turn = 0; turn < turns; ++turn) {
    for (const std::int16_t sample : clip.samples) {
      PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  RegisterGameSounds();
  for (const engine::SoundLibrary::Entry& entry : engine::SoundLibrary::Global().Entries()) {
    const engine::SoundClip clip = engine::Synthesise(entry.recipe);
    const std::filesystem::path file = folder / (entry.name + ".wav");
    if (!WriteWav(file, clip, clip.loop ? 2 : 1)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%-16s %5.2f s  peak %.2f%s\n", entry.name.c_str(), clip.Duration(), clip.Peak(),
                clip.loop ? "  (loops; written twice)" : "");
  }
  return 0;
}
