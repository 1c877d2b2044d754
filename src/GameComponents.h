#pragma once

// Registers every component type of the engine and of the game under its class name for scene
// files: each game folder registers its own, and this list joins them.
void RegisterGameComponents();
