#pragma once

// Registers the types of the level's screens and overlays under their class names.
void RegisterScreenComponents();
