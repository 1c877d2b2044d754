/*
 * Keeps two maps that Add fills together: name to maker and hook flags for Make, and C++ type back
 * to name for NameOf.
 */
#include "platform/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  // Built on the first call, so registering during static initialization works in whatever order
  // files are initialized.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string_view name, const std::type_info& type, Entry entry) {
  _names.insert_or_assign(std::type_index(type), std::string(name));
  _entries.insert_or_assign(std::string(name), entry);
}

ComponentRegistry::Made ComponentRegistry::Make(std::string_view name) const {
  auto it = _entries.find(name);
  if (it == _entries.end()) return {};
  return {it->second.make(), it->second.wantsFrame, it->second.wantsPhysicsStep};
}

const char* ComponentRegistry::NameOf(const std::type_info& type) const {
  auto it = _names.find(std::type_index(type));
  return it != _names.end() ? it->second.c_str() : "?";
}

}  // namespace engine
