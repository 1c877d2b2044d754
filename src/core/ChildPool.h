#pragma once
// The components of one type on the children of an object, and a random pick among those that
// are free at the moment of the pick. A spawner keeps one for what it places:
//
//   _vehicles.Collect(Object());                                     // once, on the first frame
//   Vehicle* vehicle = _vehicles.PickFree(random, [](const Vehicle& v) { return !v.Enabled(); });
//
// The children are collected once, in their order; a child without the component, or whose
// component is gone, is never picked. A pick draws once, Range(0, number free), and draws
// nothing when none is free. Picks do not touch the heap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/random/Random.h"
#include "platform/scene/EngineObject.h"
#include "platform/scene/SceneObject.h"

template <class T>
class ChildPool {
 public:
  void Collect(const engine::SceneObject& parent) {
    _members.clear();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      if (T* member = parent.Child(i).GetComponent<T>()) _members.emplace_back(member);
    }
    _free.reserve(_members.size());
  }

  // A member for which isFree(member) holds, drawn at random; nullptr if there is none.
  template <class IsFree>
  T* PickFree(engine::Random& random, IsFree isFree) {
    _free.clear();
    for (const engine::Ref<T>& member : _members) {
      if (T* candidate = member.Get(); candidate != nullptr && isFree(*candidate)) {
        _free.push_back(candidate);
      }
    }
    if (_free.empty()) return nullptr;
    const auto count = static_cast<std::int32_t>(_free.size());
    return _free[static_cast<std::size_t>(random.Range(0, count))];
  }

 private:
  std::vector<engine::Ref<T>> _members;
  std::vector<T*> _free;  // reused by every pick
};
