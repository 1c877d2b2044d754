#pragma once

namespace engine {

// Registers the interface's component types under their class names.
void RegisterUiComponents();

}  // namespace engine
