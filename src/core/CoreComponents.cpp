/*
 * Fills the shared component registry with the level-flow types alone, a short counterpart of
 * RegisterGameComponents, then adds the sounds, so it has to run before the audio system is made.
 */
#include "core/CoreComponents.h"

#include "core/EffectsPool.h"
#include "core/GameSounds.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/LevelNumber.h"
#include "core/SwitchOffAfterSetUp.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterCoreComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<EffectsPool>("EffectsPool");
  registry.Register<GameStatesManager>("GameStatesManager");
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelNumber>("LevelNumber");
  registry.Register<SwitchOffAfterSetUp>("SwitchOffAfterSetUp");
  RegisterGameSounds();
}
