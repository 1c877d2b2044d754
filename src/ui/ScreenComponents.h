#pragma once

// Registers the types of the level's screens, overlays and feedback under their class names,
// the operations their buttons bind to, and the pictures they draw.
void RegisterScreenComponents();
