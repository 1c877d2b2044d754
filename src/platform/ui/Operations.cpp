/*
 * Binds operation names in data to member functions of components. Registration fills one shared
 * table; a list of targets and names is checked against it to report faults, then run through it
 * by the same lookup. An entry applies to a component by its dynamic type, so operations
 * registered for a base class also serve the classes derived from it.
 */
#include "platform/ui/Operations.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace engine {

OperationRegistry& OperationRegistry::Global() {
  static OperationRegistry registry;
  return registry;
}

bool OperationRegistry::Invoke(Component& target, std::string_view name) const {
  const Entry* entry = Find(target, name);
  // Past this test the component is known to be of the type the operation was registered for,
  // which the call through a base member pointer depends on.
  if (entry == nullptr) return false;
  (target.*entry->invoke)();
  return true;
}

bool OperationRegistry::Has(const Component& target, std::string_view name) const {
  return Find(target, name) != nullptr;
}

std::string OperationRegistry::NamesFor(const Component& target) const {
  std::string names;
  for (const Entry& entry : _entries) {
    if (!entry.matches(target)) continue;
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names.empty() ? "none" : names;
}

const OperationRegistry::Entry* OperationRegistry::Find(const Component& target,
                                                        std::string_view name) const {
  // The earliest registered match wins, which matters when a base and a derived type both register
  // the same name.
  for (const Entry& entry : _entries) {
    if (entry.name == name && entry.matches(target)) return &entry;
  }
  return nullptr;
}

// Registering again replaces, so that a test may register the same operations twice.
void OperationRegistry::Add(std::string_view name, const std::type_info& type,
                            bool (*matches)(const Component&), void (Component::*invoke)()) {
  // The types are compared by value, since one type may have several type_info objects. A replaced
  // entry moves to the end of the table, and so behind other matches of its name.
  std::erase_if(_entries,
                [&](const Entry& entry) { return entry.name == name && *entry.type == type; });
  _entries.push_back({std::string(name), &type, matches, invoke});
}

void OperationList::DescribeFields(FieldVisitor& fields) {
  fields.Field("_actionTargets", _targets);
  fields.Field("_actionOperations", _operations);
}

void OperationList::Check(const Component& owner) const {
  const std::string where =
      std::string(owner.TypeName()) + " on \"" + owner.Object().Path() + "\": action ";
  if (_targets.size() != _operations.size()) {
    Log::Error(where + "list: " + std::to_string(_targets.size()) + " targets in " +
               "\"_actionTargets\" but " + std::to_string(_operations.size()) +
               " names in \"_actionOperations\"");
  }
  const OperationRegistry& registry = OperationRegistry::Global();
  // Runs to the longer of the two lengths, so that entries without a partner are reported too:
  // with two targets and one name, entry 1 is logged as having no operation named.
  for (std::size_t i = 0; i < std::max(_targets.size(), _operations.size()); ++i) {
    const std::string entry = where + std::to_string(i) + ": ";
    const Component* target = i < _targets.size() ? _targets[i].Get() : nullptr;
    if (target == nullptr) {
      Log::Error(entry + "no target component");
    } else if (i >= _operations.size()) {
      Log::Error(entry + "no operation named");
    } else if (!registry.Has(*target, _operations[i])) {
      Log::Error(entry + target->TypeName() + " has no operation \"" + _operations[i] +
                 "\" (it has: " + registry.NamesFor(*target) + ")");
    }
  }
}

void OperationList::Invoke() const {
  // Only complete pairs run: three targets with two names give two calls.
  const std::size_t count = std::min(_targets.size(), _operations.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Each reference is read just before its own call, after the earlier operations have run, and
    // a null one does not stop the rest.
    if (Component* target = _targets[i].Get()) {
      OperationRegistry::Global().Invoke(*target, _operations[i]);
    }
  }
}

}  // namespace engine
