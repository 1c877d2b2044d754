#pragma once

namespace engine {

// Registers MeshRenderer, Camera, RenderSettings and LineRenderer for scene files.
void RegisterRenderComponents();

}  // namespace engine
