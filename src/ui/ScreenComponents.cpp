/*
 * Ties text names to the classes, button operations and pictures of the level's interface.
 * Components go into the global registry first, then the operations are bound to methods of those
 * classes, and last the two picture functions add their painters.
 */
#include "ui/ScreenComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Operations.h"
#include "ui/BlackoutManager.h"
#include "ui/ConfettiManager.h"
#include "ui/CustomButton.h"
#include "ui/DragHint.h"
#include "ui/GainNumbers.h"
#include "ui/GameFeedback.h"
#include "ui/LevelTitle.h"
#include "ui/MenusManager.h"
#include "ui/RestartButton.h"
#include "ui/RoadProgressBar.h"
#include "ui/SafeArea.h"
#include "ui/ScreenFlash.h"
#include "ui/ScreenPictures.h"
#include "ui/SettingToggle.h"
#include "ui/SettingsMenu.h"
#include "ui/SettingsPictures.h"
#include "ui/TapHandler.h"
#include "ui/TutorialManager.h"
#include "ui/VersionLabel.h"

void RegisterScreenComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // The name is a literal apart from the class: renaming a class in the code leaves the registered
  // name as it was, while changing the literal breaks the data that uses it as a "type".
  registry.Register<BlackoutManager>("BlackoutManager");
  registry.Register<ConfettiManager>("ConfettiManager");
  registry.Register<CustomButton>("CustomButton");
  registry.Register<DragHint>("DragHint");
  registry.Register<GainNumbers>("GainNumbers");
  registry.Register<GameFeedback>("GameFeedback");
  registry.Register<LevelTitle>("LevelTitle");
  registry.Register<MenusManager>("MenusManager");
  registry.Register<RestartButton>("RestartButton");
  registry.Register<RoadProgressBar>("RoadProgressBar");
  registry.Register<SafeArea>("SafeArea");
  registry.Register<ScreenFlash>("ScreenFlash");
  registry.Register<SettingToggle>("SettingToggle");
  registry.Register<SettingsMenu>("SettingsMenu");
  registry.Register<TapHandler>("TapHandler");
  registry.Register<TutorialManager>("TutorialManager");
  registry.Register<VersionLabel>("VersionLabel");

  // An operation is registered for one component class under a name of its own. These two load
  // through the level manager, whereas RestartLevel below reloads the active scene and does
  // nothing unless the level is being played.
  engine::RegisterOperation<MenusManager>("NextLevel", &MenusManager::NextLevel);
  engine::RegisterOperation<MenusManager>("PlayAgain", &MenusManager::PlayAgain);
  engine::RegisterOperation<RestartButton>("RestartLevel", &RestartButton::RestartLevel);
  engine::RegisterOperation<SettingsMenu>("OpenSettings", &SettingsMenu::OpenSettings);
  engine::RegisterOperation<SettingsMenu>("CloseSettings", &SettingsMenu::CloseSettings);
  engine::RegisterOperation<SettingsMenu>("QuitGame", &SettingsMenu::QuitGame);
  engine::RegisterOperation<SettingsMenu>("SaveReplay", &SettingsMenu::SaveReplay);
  engine::RegisterOperation<SettingToggle>("Toggle", &SettingToggle::Toggle);
  // The painters are registered by name too, so a new picture is added in these functions and not
  // here.
  RegisterScreenPictures();
  RegisterSettingsPictures();
}
