#pragma once
// The sounds the game can play, by name: recipes registered once before the game starts, like
// component types and operations. The audio system turns every one into samples when it is made.
//
//   engine::SoundLibrary::Global().Add("click", ClickRecipe());

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace engine {

class SoundLibrary {
 public:
  static SoundLibrary& Global();

  // A second recipe under a name replaces the first.
  void Add(std::string name, SoundRecipe recipe);
  const SoundRecipe* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  struct Entry {
    std::string name;
    SoundRecipe recipe;
  };
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
};

}  // namespace engine
