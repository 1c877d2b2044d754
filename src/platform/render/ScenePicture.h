#pragma once
// A picture of the scene seen from a pose (and, if asked, in a light) of its own rather than
// the scene's camera: the meshes, world quads, lines and particles (not the screen's interface)
// drawn into a framebuffer of the picture's size, smoothed like the screen, and read back once
// into a Picture for the overlay's store. The frame around it keeps its target, viewport and
// everything it draws.
//
//   engine::Picture picture;
//   std::string why;
//   const auto view = engine::PictureView::LookingAt(eye, target, 38, 0.5f, 100);
//   using engine::PictureDrawn;
//   if (DrawScenePicture(engine, view, 160, 160, picture, why) == PictureDrawn::Yes) {
//     store.Replace(id, std::move(picture));
//   }
//
// It costs a pass of the picture's size and a wait for the GPU to finish it: for the odd
// picture made in play (a portrait), not for every frame.

#include <optional>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class Engine;

struct PictureView {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its +z with its +y up, as a camera
  float fieldOfView = 60.0f;              // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 400.0f;
  // Light, fog and sky of the picture's own (a portrait's studio look); the scene's when empty.
  std::optional<SceneLighting> lighting;

  // Turned to look at `target` with the world's up.
  static PictureView LookingAt(Vec3 position, Vec3 target, float fieldOfView, float nearPlane,
                               float farPlane);
};

enum class PictureDrawn {
  Yes,
  NoRenderer,  // the headless front end draws nothing; the caller keeps what it had
  Failed,      // the reason is in `why`
};

// Draws the active scene from `view` into `picture` (width x height, rows from the top). Where
// nothing can be drawn `picture` is left as it was: without a renderer, or (Failed) with a bad
// size, a renderer whose GL resources failed, or a framebuffer GL refused.
PictureDrawn DrawScenePicture(Engine& engine, const PictureView& view, int width, int height,
                              Picture& picture, std::string& why);

}  // namespace engine
