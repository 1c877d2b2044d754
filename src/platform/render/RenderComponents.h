#pragma once

namespace engine {

// Registers MeshRenderer, Paint, Camera, RenderSettings and LineRenderer for scene files.
void RegisterRenderComponents();

}  // namespace engine
