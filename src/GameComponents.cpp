/*
 * Runs the engine's registration, then the game folders' in turn, before a scene is built.
 */
#include "GameComponents.h"

#include "absorb/AbsorbComponents.h"
#include "boss/BossComponents.h"
#include "core/CoreComponents.h"
#include "platform/EngineComponents.h"
#include "player/PlayerComponents.h"
#include "road/RoadComponents.h"
#include "ui/ScreenComponents.h"

// Benchmarks call this repeatedly in one process, so each registration must bear repeating.
void RegisterGameComponents() {
  engine::RegisterEngineComponents();
  RegisterCoreComponents();
  RegisterRoadComponents();
  RegisterPlayerComponents();
  RegisterAbsorbComponents();
  RegisterBossComponents();
  RegisterScreenComponents();
}
