#pragma once
// Collision layers: every collider sits on one named layer, and the project's layer file says
// which pairs of layers never meet.
//
// The file is scenes/physics.json in the data folder:
//   {"layers": ["Default", "Road", "Player"], "ignore": [["Road", "Road"], ["Player", "Road"]]}
// "layers" lists at most 32 distinct names and must include "Default"; every pair not listed
// under "ignore" meets. Without the file there is one "Default" layer that meets everything.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhysicsLayers {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr const char* kFile = "scenes/physics.json";
  static constexpr const char* kDefault = "Default";

  PhysicsLayers();

  // Reads the layer file from the data folder. A fault is logged with the file's name; a bad
  // layer list gives the single default layer, a bad "ignore" entry is left out.
  static PhysicsLayers Load(const std::filesystem::path& dataDir);
  static PhysicsLayers Parse(const std::string& text, const std::string& file);

  int Count() const { return static_cast<int>(_names.size()); }
  const std::string& Name(int layer) const { return _names[static_cast<std::size_t>(layer)]; }
  // The layer's index, or -1 for a name that is not in the list.
  int Find(std::string_view name) const;
  // The layers that `layer` meets, one bit per layer.
  std::uint32_t MeetMask(int layer) const { return _meets[static_cast<std::size_t>(layer)]; }
  bool Meet(int a, int b) const { return (MeetMask(a) >> b & 1u) != 0; }

 private:
  std::vector<std::string> _names;
  std::vector<std::uint32_t> _meets;
};

}  // namespace engine
