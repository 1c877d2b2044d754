#pragma once

// Registers the game's component types under their class names for scene files.
void RegisterGameComponents();
