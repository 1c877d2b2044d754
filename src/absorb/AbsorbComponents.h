#pragma once

// Registers the types of the absorb ray and the absorbable pieces under their class names.
void RegisterAbsorbComponents();
