#pragma once

// Registers the types of the road and its traffic under their class names.
void RegisterRoadComponents();
