#pragma once
// Registers the boss fight's component types under the names the scene files use.

void RegisterBossComponents();
