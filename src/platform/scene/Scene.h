#pragma once
// A loaded scene: the root objects that came from one scene file (or were created while it was
// the active scene). The engine keeps one active scene and one scene whose objects survive
// every scene load.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex)
      : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return _engine; }
  const std::string& Name() const { return _name; }
  // Index in the scene list; -1 for a scene that is not in it.
  int BuildIndex() const { return _buildIndex; }

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
  // An object by its path from the scene root ("Canvas/StartHint").
  SceneObject* Find(std::string_view path) const;
  // Every object of the scene, roots and all below them.
  std::size_t ObjectCount() const { return _objectCount; }

 private:
  friend class Engine;
  friend class SceneObject;

  Engine& _engine;
  std::string _name;
  int _buildIndex;
  std::size_t _objectCount = 0;  // kept by the objects as they join and leave
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
