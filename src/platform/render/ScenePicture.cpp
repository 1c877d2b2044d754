/*
 * Builds a view from an eye point and a target, and passes picture requests to the engine's
 * Renderer, folding its outcome into three results.
 */
#include "platform/render/ScenePicture.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace engine {

PictureView PictureView::LookingAt(Vec3 position, Vec3 target, float fieldOfView, float nearPlane,
                                   float farPlane) {
  return {position, LookRotation(target - position), fieldOfView, nearPlane, farPlane, {}};
}

PictureDrawn DrawScenePicture(Engine& engine, const PictureView& view, int width, int height,
                              PictureReady ready, std::string& why) {
  Renderer* renderer = engine.GetSystem<Renderer>();
  // `why` stays as the caller passed it here, so only Failed comes with a reason to read.
  if (renderer == nullptr) return PictureDrawn::NoRenderer;
  return renderer->DrawPicture(engine, view, width, height, std::move(ready), why)
             ? PictureDrawn::Yes
             : PictureDrawn::Failed;
}

}  // namespace engine
