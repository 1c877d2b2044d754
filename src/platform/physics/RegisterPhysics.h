#pragma once

namespace engine {

// Registers the physics component types under their class names for scene files.
void RegisterPhysicsComponents();

}  // namespace engine
