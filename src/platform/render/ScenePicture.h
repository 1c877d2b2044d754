#pragma once
// A picture of the scene seen from a pose (and, if asked, in a light) of its own rather than
// the scene's camera: the meshes, world quads, lines and particles (not the screen's interface)
// drawn at once into a framebuffer of the picture's size, smoothed by 4 samples a pixel, and read
// back into a Picture in a later frame, once the GPU has drawn it. The frame that draws it asks
// the GPU nothing (1 to 2 ms in the browser on a software rasterizer, where a question waits
// about 10 ms for the GPU to catch up); the one that takes it waits that once. The frame
// around it keeps its target, viewport and everything it draws.
//
//   const auto view = engine::PictureView::LookingAt(eye, target, 38, 0.5f, 100);
//   std::string why;
//   engine::DrawScenePicture(engine, view, 160, 160, [id, &store](engine::Picture picture) {
//     store.Replace(id, std::move(picture));
//   }, why);
//
// It costs a pass of the picture's size: for the odd picture made in play (a portrait), not
// for every frame.

#include <functional>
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

// Gets the picture, width x height with rows from the top.
using PictureReady = std::function<void(Picture)>;

enum class PictureDrawn {
  Yes,         // `ready` gets it in the render phase of a later frame (the next, mostly)
  NoRenderer,  // the headless front end draws nothing; the caller keeps what it had
  Failed,      // the reason is in `why`
};

// Draws the active scene from `view`, now. `ready` is never called where nothing was drawn:
// without a renderer, or (Failed) with a bad size or a renderer whose GL resources failed; nor
// where the renderer goes before the GPU is done.
PictureDrawn DrawScenePicture(Engine& engine, const PictureView& view, int width, int height,
                              PictureReady ready, std::string& why);

}  // namespace engine
