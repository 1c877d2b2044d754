#pragma once
// The components a system serves (meshes to draw, effects to simulate), as one list kept by
// the components themselves: each adds itself in OnEnable and takes itself out in OnDisable,
// so the list holds exactly the active and enabled ones, in the order they joined the scene.
// Nothing scans the scene for them.
//
// Taking out leaves a hole that is closed once holes are half the list, so a scene unloading
// thousands of components stays linear. A walk whose steps may enable or disable components
// works on a copy (CopyTo), or is the engine's walk of the per-step hooks (WalkWhileChanging).

#include <algorithm>
#include <cstddef>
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
    if (_walking && at - _entries.begin() < static_cast<std::ptrdiff_t>(_walkNext)) ++_walkNext;
    _entries.insert(at, {order, &component});
  }

  void Remove(T& component) {
    const auto at = Find(component.CreationOrder());
    if (at == _entries.end() || at->component != &component) return;
    at->component = nullptr;
    if (++_holes * 2 > _entries.size() && !_walking) CloseHoles();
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

  // Calls f for every component in creation order, those marked for destruction too; f may
  // enable and disable components, with the effect a walk over every component in creation
  // order would see: one that leaves before its turn is skipped, one that joins after the
  // walk's place has its turn in this walk, one that joins before it waits for the next.
  // Walks do not nest.
  template <class F>
  void WalkWhileChanging(F&& f) {
    _walking = true;
    for (_walkNext = 0; _walkNext < _entries.size();) {
      if (T* component = _entries[_walkNext++].component) f(*component);
    }
    _walking = false;
    if (_holes * 2 > _entries.size()) CloseHoles();
  }

 private:
  struct Entry {
    std::uint64_t order;
    T* component;
  };

  void CloseHoles() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.component == nullptr; });
    _holes = 0;
  }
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
  std::size_t _walkNext = 0;  // while walking: the place of the next turn
  bool _walking = false;
};

}  // namespace engine
