#pragma once
// Component types by the names that scene files use for them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  struct Made {
    std::unique_ptr<Component> component;
    bool wantsFrame = true;
    bool wantsPhysicsStep = true;
  };

  static ComponentRegistry& Global();

  // The name is the component's "type" in scene files, as the names of DescribeFields are its
  // fields': renaming either breaks every scene that uses it.
  template <class T>
  void Register(std::string_view name) {
    Add(name, typeid(T),
        {[] { return std::unique_ptr<Component>(std::make_unique<T>()); }, kOverridesOnFrame<T>,
         kOverridesOnPhysicsStep<T>});
  }

  bool Has(std::string_view name) const { return _entries.find(name) != _entries.end(); }
  // An empty result for an unknown name.
  Made Make(std::string_view name) const;
  // The registered name of a type, or "?" for one that is not registered.
  const char* NameOf(const std::type_info& type) const;

 private:
  struct Entry {
    // A plain function, not a std::function: one small function a type, where a std::function
    // would bring each type its own class, table of functions and type name into the download.
    std::unique_ptr<Component> (*make)() = nullptr;
    bool wantsFrame = true;
    bool wantsPhysicsStep = true;
  };
  // Out of line: the part of registering that is the same for every type.
  void Add(std::string_view name, const std::type_info& type, Entry entry);

  std::map<std::string, Entry, std::less<>> _entries;
  std::map<std::type_index, std::string> _names;
};

}  // namespace engine
