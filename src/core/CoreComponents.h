#pragma once

// Registers the types of the game's flow (states, levels, pools, set-up helpers) under their
// class names, and the game's sounds.
void RegisterCoreComponents();
