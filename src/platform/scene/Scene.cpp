/*
 * Resolves a path in two steps: the first name picks a root, and that root's own search takes the
 * rest.
 */
#include "platform/scene/Scene.h"

namespace engine {

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (const auto& root : _roots) {
    if (root->Name() == rootName) {
      // Roots may share a name, so a miss moves on to the next.
      if (SceneObject* found = root->Find(rest)) return found;
    }
  }
  return nullptr;
}

}  // namespace engine
