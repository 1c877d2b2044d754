/*
 * Turns the project's layer file into a name list and a parallel list of bit masks, where a
 * layer's index is both its position in each list and its bit in each mask. Load reads the text
 * and hands it to Parse, which settles the names first because the masks and the ignored pairs are
 * built on their indices. Physics code later looks a collider's layer up by name and filters pairs
 * with its mask.
 */
#include "platform/physics/PhysicsLayers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/io/DataDocument.h"
#include "platform/io/SceneLoader.h"
#include "platform/log/Log.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::uint32_t kAllLayers = 0xffffffffu;

// Built by appending: GCC 12 warns wrongly about `"\"" + std::string(...)` at -O3.
std::string Quote(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

}  // namespace

PhysicsLayers::PhysicsLayers() : _names{kDefault}, _meets{kAllLayers} {}

PhysicsLayers PhysicsLayers::Load(const std::filesystem::path& dataDir) {
  // With an error code, exists() reports a failed check as false and does not throw, so such a
  // path also gives the default layer, without a log line.
  std::error_code ignored;
  if (!std::filesystem::exists(dataDir / kFile, ignored)) return PhysicsLayers();
  std::string text;
  std::string error;
  if (!ReadDataFile(dataDir, kFile, text, error)) {
    Log::Error(error + "; every collider is on \"Default\"");
    return PhysicsLayers();
  }
  return Parse(text, kFile);
}

PhysicsLayers PhysicsLayers::Parse(const std::string& text, const std::string& file) {
  auto fail = [&](const std::string& problem) {
    Log::Error(file + ": " + problem + "; every collider is on \"Default\"");
    return PhysicsLayers();
  };
  json document;
  std::string error;
  if (!ParseDataDocument(text, file, document, error)) {
    Log::Error(error + "; every collider is on \"Default\"");
    return PhysicsLayers();
  }
  if (!document.is_object()) {
    return fail("expected {\"layers\": [...], \"ignore\": [[a, b], ...]}");
  }
  for (const auto& [key, unused] : document.items()) {
    if (key != "layers" && key != "ignore") Log::Error(file + ": unknown key " + Quote(key));
  }
  const auto layers = document.find("layers");
  if (layers == document.end() || !layers->is_array() || layers->empty()) {
    return fail("\"layers\" must be a list of layer names");
  }
  // Masks have 32 bits, and shifting a 32-bit value by 32 or more is undefined.
  if (layers->size() > static_cast<std::size_t>(kMaxLayers)) {
    return fail("there are " + std::to_string(layers->size()) + " layers, at most " +
                std::to_string(kMaxLayers) + " are possible");
  }

  PhysicsLayers result;
  // The constructor has already put in "Default", which would make the file's own "Default" look
  // like a duplicate.
  result._names.clear();
  for (const json& name : *layers) {
    if (!name.is_string()) return fail("\"layers\" must be a list of layer names");
    if (result.Find(name.get<std::string>()) >= 0) {
      return fail("layer " + Quote(name.get<std::string>()) + " is listed twice");
    }
    result._names.push_back(name.get<std::string>());
  }
  // Attaching a collider with an unknown layer falls back to this name's index, so it must exist.
  if (result.Find(kDefault) < 0) return fail("\"layers\" must include \"Default\"");
  result._meets.assign(result._names.size(), kAllLayers);

  const auto ignore = document.find("ignore");
  if (ignore == document.end()) return result;
  if (!ignore->is_array()) {
    Log::Error(file + ": \"ignore\" must be a list of [layer, layer] pairs");
    return result;
  }
  for (std::size_t i = 0; i < ignore->size(); ++i) {
    const json& pair = (*ignore)[i];
    const std::string where = file + ": \"ignore\" entry " + std::to_string(i + 1) + ": ";
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      Log::Error(where + "expected a pair of layer names");
      continue;
    }
    const int a = result.Find(pair[0].get<std::string>());
    const int b = result.Find(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      Log::Error(where + "layer " + Quote(pair[a < 0 ? 0 : 1].get<std::string>()) +
                 " is not in \"layers\"");
      continue;
    }
    // Both masks change because the compound child check reads only one side's. With Default,
    // Road, Player, the pair [Player, Road] gives a = 2, b = 1: Player's mask becomes 0xfffffffd
    // and Road's 0xfffffffb. A layer paired with itself clears its own bit.
    result._meets[static_cast<std::size_t>(a)] &= ~(1u << b);
    result._meets[static_cast<std::size_t>(b)] &= ~(1u << a);
  }
  return result;
}

int PhysicsLayers::Find(std::string_view name) const {
  const auto it = std::find(_names.begin(), _names.end(), name);
  return it == _names.end() ? -1 : static_cast<int>(it - _names.begin());
}

}  // namespace engine
