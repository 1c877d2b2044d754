#pragma once
// The game's name as the front ends write it where the player's system keeps it: the data folder
// of the desktop preferences, the prefix of the browser's storage keys, the page's test hook.
// Stored progress is found by it, so it never changes.

inline constexpr const char* kGameName = "rayrunner";
