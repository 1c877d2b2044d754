#pragma once
// The enabled components that have one per-step hook (OnFrame or OnPhysicsStep), in creation
// order: the frame walks these instead of every component, so pooled and switched-off ones
// cost nothing.
//
// Components join when enabled and leave when disabled, also while the list is walked, and
// the walk behaves as one over every component in creation order would: one that leaves
// before its turn is skipped, one that joins after the walk's place has its turn in this walk,
// one that joins before it waits for the next.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class HookList {
 public:
  void Reserve(std::size_t count) { _entries.reserve(count); }
  std::size_t Size() const { return _entries.size(); }

  void Add(Component& component) {
    const auto at = Find(component.CreationOrder());
    if (at != _entries.end() && at->order == component.CreationOrder()) {
      at->component = &component;  // left during this walk and back before its end
      return;
    }
    const auto index = static_cast<std::size_t>(at - _entries.begin());
    _entries.insert(at, Entry{component.CreationOrder(), &component});
    if (_walking && index < _next) ++_next;
  }

  // Nothing happens for a component that is not in the list.
  void Remove(const Component& component) {
    const auto at = Find(component.CreationOrder());
    if (at == _entries.end() || at->component != &component) return;
    if (_walking) {
      at->component = nullptr;  // the walk's places stay; the gap closes after it
      _hasGaps = true;
    } else {
      _entries.erase(at);
    }
  }

  // Calls visit(component) for each member in turn; visit may enable and disable components.
  template <class Visit>
  void Walk(Visit&& visit) {
    _walking = true;
    for (_next = 0; _next < _entries.size();) {
      if (Component* component = _entries[_next++].component) visit(*component);
    }
    _walking = false;
    if (_hasGaps) {
      _hasGaps = false;
      std::erase_if(_entries, [](const Entry& entry) { return entry.component == nullptr; });
    }
  }

 private:
  struct Entry {
    std::uint64_t order;
    Component* component;  // nullptr: left during a walk
  };

  std::vector<Entry>::iterator Find(std::uint64_t order) {
    return std::lower_bound(
        _entries.begin(), _entries.end(), order,
        [](const Entry& entry, std::uint64_t key) { return entry.order < key; });
  }

  std::vector<Entry> _entries;
  std::size_t _next = 0;  // while walking: the place of the next turn
  bool _walking = false;
  bool _hasGaps = false;
};

}  // namespace engine
