// Feeds the replay reader any text. It must read or refuse with the line named, never crash;
// what it reads it must write back as text that reads to the same frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::Replay> replays;
  std::string error;
  if (!engine::ParseReplays(text, "fuzz", replays, error)) {
    if (error.rfind("fuzz:", 0) != 0) std::abort();
    return 0;
  }
  std::string written;
  for (const engine::Replay& replay : replays) written += engine::FormatReplay(replay);
  std::vector<engine::Replay> reread;
  if (!engine::ParseReplays(written, "fuzz", reread, error) || reread.size() != replays.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < replays.size(); ++i) {
    if (reread[i].frames.size() != replays[i].frames.size() ||
        reread[i].checks.size() != replays[i].checks.size() ||
        FormatReplay(reread[i]) != FormatReplay(replays[i])) {
      std::abort();
    }
  }
  return 0;
}
