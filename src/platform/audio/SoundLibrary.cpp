/*
 * Holds the recipes in one shared list, created on first use, in the order they were added, and
 * finds them by comparing names one after another.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>

namespace engine {

SoundLibrary& SoundLibrary::Global() {
  static SoundLibrary library;
  return library;
}

void SoundLibrary::Add(std::string name, SoundRecipe recipe) {
  const auto same = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const Entry& entry) { return entry.name == name; });
  if (same != _entries.end()) {
    same->recipe = std::move(recipe);
  } else {
    // Growing the list may move its entries, so a pointer from Find must not be kept across an
    // Add.
    _entries.push_back({std::move(name), std::move(recipe)});
  }
}

const SoundRecipe* SoundLibrary::Find(std::string_view name) const {
  for (const Entry& entry : _entries) {
    if (entry.name == name) return &entry.recipe;
  }
  return nullptr;
}

}  // namespace engine
