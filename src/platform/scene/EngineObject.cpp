/*
 * Gives each engine object a numbered slot, and turns an id back into a pointer only while its
 * generation matches the slot's. Construction takes a slot from the free list or appends one, and
 * destruction puts it back. The same table is walked to name the component field behind an empty
 * reference before the process aborts. The table and the free list are shared without a lock.
 */
#include "platform/scene/EngineObject.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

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

// Head of the chain through `nextFree`; 0 ends it, as slot 0 is never handed out.
std::uint32_t gFirstFree = 0;

// FieldAtAddress matches a Ref's address against that of the ObjectId inside it, so a Ref may hold
// nothing else.
static_assert(sizeof(Ref<EngineObject>) == sizeof(ObjectId));

// Finds the described reference field, or the entry of a reference list, stored at an address.
class FieldAtAddress final : public ReferenceFieldVisitor {
 public:
  explicit FieldAtAddress(const void* address) : _address(address) {}

  const std::string& Found() const { return _found; }

 protected:
  void RefField(const char* name, ObjectId& value, const RefTarget&, bool) override {
    // Compares addresses, not ids, since many empty references hold equal ids.
    if (&value == _address) _found = name;
  }
  void RefListField(const char* name, RefListAccess& list, const RefTarget&, bool) override {
    for (std::size_t i = 0; i < list.Size(); ++i) {
      if (&list.At(i) == _address) _found = std::string(name) + "[" + std::to_string(i) + "]";
    }
  }
  void TemplateField(const char*, const TemplateAsset*&, const RefTarget&, bool) override {}

 private:
  const void* _address;
  std::string _found;
};

// "field "_player" of OccludeeManager on "Road/Culling"", or a note that no live component
// describes a field at that address (a local variable, an undescribed member).
std::string DescribeHolder(const void* reference) {
  for (const Slot& slot : Slots()) {
    // Gives null for a free slot as well as for an object that is no component.
    auto* component = dynamic_cast<Component*>(slot.object);
    if (component == nullptr) continue;
    FieldAtAddress finder(reference);
    component->DescribeFields(finder);
    if (!finder.Found().empty()) {
      return "field \"" + finder.Found() + "\" of " + component->TypeName() + " on \"" +
             component->Object().Path() + "\"";
    }
  }
  return "a reference that no live component describes as a field";
}

}  // namespace

std::size_t EngineObject::SlotCount() {
  return Slots().size();
}

void ReportEmptyDereference(const void* reference) {
  Log::Error("followed an empty or destroyed reference: " + DescribeHolder(reference));
  // abort need not flush open streams, so buffered log text could be lost without this.
  std::fflush(nullptr);
  std::abort();
}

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
  // Outdates every id taken so far: {5, 1} no longer matches slot 5 at generation 2, even once a
  // new object lives there.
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
