#include "platform/scene/EngineObject.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
  EngineObject* object = nullptr;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = 0;
};

// Slot 0 stays empty so that a default ObjectId never resolves.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}

std::uint32_t gFirstFree = 0;

}  // namespace

EngineObject::EngineObject() {
  std::vector<Slot>& slots = Slots();
  std::uint32_t index = gFirstFree;
  if (index != 0) {
    gFirstFree = slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = this;
  _id = {index, slots[index].generation};
}

EngineObject::~EngineObject() {
  Slot& slot = Slots()[_id.index];
  slot.object = nullptr;
  ++slot.generation;
  slot.nextFree = gFirstFree;
  gFirstFree = _id.index;
}

EngineObject* EngineObject::Resolve(ObjectId id) {
  const std::vector<Slot>& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
