#pragma once
// What the scene has to draw: the cameras, light settings, meshes and lines that are active and
// enabled, each list in creation order, kept by the components as they are enabled and
// disabled. No GL here, so headless runs keep them too and FaceCamera finds the camera the
// renderer draws from. Particle effects are the particle system's (ParticleSystem.h).

#include "platform/engine/Engine.h"
#include "platform/scene/ServedList.h"

namespace engine {

class Camera;
class LineRenderer;
class MeshRenderer;
class RenderSettings;

class RenderLists final : public EngineSystem {
 public:
  // The engine's lists, added on first use.
  static RenderLists& Of(Engine& engine);
  // nullptr when no component has ever joined, so nothing is drawn.
  static const RenderLists* Find(const Engine& engine);

  // The first enabled camera on an active object: the one the scene is drawn from.
  Camera* MainCamera() const;
  // The first enabled settings on an active object; nullptr: the defaults.
  RenderSettings* Settings() const;

  ServedList<Camera>& Cameras() { return _cameras; }
  ServedList<RenderSettings>& AllSettings() { return _settings; }
  ServedList<MeshRenderer>& Meshes() { return _meshes; }
  const ServedList<MeshRenderer>& Meshes() const { return _meshes; }
  ServedList<LineRenderer>& Lines() { return _lines; }
  const ServedList<LineRenderer>& Lines() const { return _lines; }

 private:
  ServedList<Camera> _cameras{4};
  ServedList<RenderSettings> _settings{4};
  ServedList<MeshRenderer> _meshes{1024};
  ServedList<LineRenderer> _lines{16};
};

}  // namespace engine
