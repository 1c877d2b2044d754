#pragma once
// Operations that data can bind to, such as the actions of a button: game components register
// their public operations by name once, before scenes load.
//
//   engine::RegisterOperation<MenusManager>("NextLevel", &MenusManager::NextLevel);
//
// A bound list names, for each entry, a component by its object's path and type, and one of its
// operations:
//   "_actionTargets": ["Screens/Menus:MenusManager"], "_actionOperations": ["NextLevel"]

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class FieldVisitor;

class OperationRegistry {
 public:
  static OperationRegistry& Global();

  template <class T>
  void Register(std::string_view name, void (T::*operation)()) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    Add(
        name, typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        static_cast<void (Component::*)()>(operation));
  }

  // Runs the named operation on the component; false when its type has none by that name.
  bool Invoke(Component& target, std::string_view name) const;
  bool Has(const Component& target, std::string_view name) const;
  // The operations that the component's type offers, for messages: "NextLevel, RestartLevel".
  std::string NamesFor(const Component& target) const;

 private:
  struct Entry {
    std::string name;
    const std::type_info* type;
    bool (*matches)(const Component&);
    // The operation as a member of the base, called only on a component that `matches`: a
    // plain pointer, where a std::function would bring each type a class of its own.
    void (Component::*invoke)();
  };

  const Entry* Find(const Component& target, std::string_view name) const;
  // Out of line, the part of registering that is the same for every type; replaces an entry of
  // the same name and type.
  void Add(std::string_view name, const std::type_info& type, bool (*matches)(const Component&),
           void (Component::*invoke)());

  std::vector<Entry> _entries;
};

template <class T>
void RegisterOperation(std::string_view name, void (T::*operation)()) {
  OperationRegistry::Global().Register<T>(name, operation);
}

// A list of bound operations, run in order. Check it once its references are resolved (on
// creation): every fault is reported with the owner's object, type and the entry's index, and
// faulty entries are skipped when the list runs.
class OperationList {
 public:
  void DescribeFields(FieldVisitor& fields);
  void Check(const Component& owner) const;
  void Invoke() const;
  bool Empty() const { return _targets.empty(); }

 private:
  std::vector<Ref<Component>> _targets;
  std::vector<std::string> _operations;
};

}  // namespace engine
