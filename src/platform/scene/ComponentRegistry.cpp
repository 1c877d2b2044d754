/*
 * Looks component types up in the two maps that Register fills: by name to build one, by dynamic
 * type to get its name.
 */
#include "platform/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::Made ComponentRegistry::Make(std::string_view name) const {
  auto it = _entries.find(name);
  if (it == _entries.end()) return {};
  return {it->second.make(), it->second.wantsFrame, it->second.wantsPhysicsStep};
}

const char* ComponentRegistry::NameOf(const std::type_info& type) const {
  auto it = _names.find(std::type_index(type));
  // Points into the map's own string, so callers must not free it.
  return it != _names.end() ? it->second.c_str() : "?";
}

}  // namespace engine
