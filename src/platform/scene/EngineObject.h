#pragma once
// Weak references for everything the engine owns.
//
// Every scene object and component registers itself in one registry of slots. A reference
// stores the slot index and the slot's generation at the time it was taken; once the target is
// destroyed the slot's generation moves on, so the reference reads as none from then on and a
// stale pointer is never followed.
//
// Following an empty or dead reference (`->`, `*`) is a fault in the game or its data, never a
// silent crash: it is reported with the object, component and field that hold the reference,
// and the process stops. The test is one branch on the value Get() computes anyway, so it is
// kept in every build.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never a live slot: a default id reads as none
  std::uint32_t generation = 0;

  friend bool operator==(ObjectId, ObjectId) = default;
};

class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  ObjectId Id() const { return _id; }

  // The live object behind an id, or nullptr once it is destroyed.
  static EngineObject* Resolve(ObjectId id);
  // How many slots the registry holds: every id's index is below it.
  static std::size_t SlotCount();

 private:
  ObjectId _id;
};

// Logs which field holds the empty reference at `reference` (when a live component describes
// it), then aborts.
[[noreturn]] void ReportEmptyDereference(const void* reference);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _id(target != nullptr ? target->Id() : ObjectId{}) {}
  Ref(T& target) : _id(target.Id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : _id(other.Id()) {}

  T* Get() const {
    static_assert(std::is_base_of_v<EngineObject, T>, "references point at engine objects");
    return static_cast<T*>(EngineObject::Resolve(_id));
  }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }

  ObjectId Id() const { return _id; }
  void Reset() { _id = {}; }

  // Two references are equal when taken of the same object, alive or not, as handles are: two
  // dead ones are not the same. Against a pointer a reference compares what it reads, so a dead
  // one equals nullptr.
  friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Checked() const {
    T* target = Get();
    if (target == nullptr) [[unlikely]]
      ReportEmptyDereference(this);
    return target;
  }

  ObjectId _id;  // alone: the loader reads and writes a Ref as the id it holds
};

}  // namespace engine
