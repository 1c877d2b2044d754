#pragma once

// Registers the types of the player's machine (steering, upgrades, camera, damage) under their
// class names.
void RegisterPlayerComponents();
