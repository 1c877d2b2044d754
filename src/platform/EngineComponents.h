#pragma once

namespace engine {

// Registers the engine's own component types under their class names for scene files.
void RegisterEngineComponents();

}  // namespace engine
