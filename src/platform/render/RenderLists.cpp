/*
 * Creates the engine's render lists on first request and answers which camera and settings count.
 * Of adds the system when it is absent, while Find just looks.
 */
#include "platform/render/RenderLists.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace engine {

RenderLists& RenderLists::Of(Engine& engine) {
  if (RenderLists* lists = engine.GetSystem<RenderLists>()) return *lists;
  auto lists = std::make_unique<RenderLists>();
  // Taken before the move, which leaves `lists` empty.
  RenderLists& added = *lists;
  engine.AddSystem(std::move(lists));
  return added;
}

const RenderLists* RenderLists::Find(const Engine& engine) {
  return engine.GetSystem<RenderLists>();
}

Camera* RenderLists::MainCamera() const {
  return _cameras.First();
}

RenderSettings* RenderLists::Settings() const {
  return _settings.First();
}

}  // namespace engine
