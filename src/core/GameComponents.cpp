#include "core/GameComponents.h"

#include "core/EffectsPool.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/LevelNumber.h"
#include "platform/app/EngineComponents.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterGameComponents() {
  engine::RegisterEngineComponents();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<EffectsPool>("EffectsPool");
  registry.Register<GameStatesManager>("GameStatesManager");
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelNumber>("LevelNumber");
}
