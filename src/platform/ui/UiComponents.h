#pragma once

namespace engine {

// Registers the interface's and the animation's component types under their class names.
void RegisterUiComponents();

}  // namespace engine
