#include "ui/ScreenComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/LevelTitle.h"
#include "ui/SafeArea.h"
#include "ui/TapHandler.h"
#include "ui/TutorialManager.h"

void RegisterScreenComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<LevelTitle>("LevelTitle");
  registry.Register<SafeArea>("SafeArea");
  registry.Register<TapHandler>("TapHandler");
  registry.Register<TutorialManager>("TutorialManager");
}
