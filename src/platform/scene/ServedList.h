#pragma once
// The components a system serves (meshes to draw, effects to simulate), as one list kept by
// the components themselves: each adds itself in OnEnable and takes itself out in OnDisable,
// so the list holds exactly the active and enabled ones, in the order they joined the scene.
// Nothing scans the scene for them.
//
// Taking out leaves a hole that is closed once holes are half the list, so a scene unloading
// thousands of components stays linear. A walk whose steps may enable or disable components
// works on a copy (CopyTo).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

template <class T>
class ServedList {
 public:
  explicit ServedList(std::size_t capacity = 64) { _entries.reserve(capacity); }

  void Add(T& component) {
    const std::uint64_t order = component.CreationOrder();
    if (_entries.empty() || _entries.back().order < order) {
      _entries.push_back({order, &component});
      return;
    }
    const auto at = Find(order);
    if (at != _entries.end() && at->order == order) {
      if (at->component == nullptr) --_holes;
      at->component = &component;
      return;
    }
    _entries.insert(at, {order, &component});
  }

  void Remove(T& component) {
    const auto at = Find(component.CreationOrder());
    if (at == _entries.end() || at->component != &component) return;
    at->component = nullptr;
    if (++_holes * 2 > _entries.size()) {
      std::erase_if(_entries, [](const Entry& entry) { return entry.component == nullptr; });
      _holes = 0;
    }
  }

  // Calls f for every component in creation order, but for those marked for destruction, as
  // every search skips them; f must not enable or disable components.
  template <class F>
  void ForEach(F&& f) const {
    for (const Entry& entry : _entries) {
      if (Served(entry)) f(*entry.component);
    }
  }
  // The earliest one, or nullptr.
  T* First() const {
    for (const Entry& entry : _entries) {
      if (Served(entry)) return entry.component;
    }
    return nullptr;
  }
  void CopyTo(std::vector<T*>& out) const {
    out.clear();
    ForEach([&](T& component) { out.push_back(&component); });
  }

 private:
  struct Entry {
    std::uint64_t order;
    T* component;
  };

  static bool Served(const Entry& entry) {
    return entry.component != nullptr && !entry.component->MarkedForDestruction();
  }
  typename std::vector<Entry>::iterator Find(std::uint64_t order) {
    return std::lower_bound(
        _entries.begin(), _entries.end(), order,
        [](const Entry& entry, std::uint64_t wanted) { return entry.order < wanted; });
  }

  std::vector<Entry> _entries;  // by creation order
  std::size_t _holes = 0;
};

}  // namespace engine
