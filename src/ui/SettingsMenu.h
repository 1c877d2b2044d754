#pragma once
// The main menu's settings: a button that opens a panel, and the panel, which pops in over
// everything and closes with its own button or a tap beside it. The panel catches every tap
// while it is open, and its button lies over the level's tap image, so neither the tap that
// opens it nor the one that closes it starts the level. Once the level starts both are gone.
//
// The same panel is the pause menu: whenever the engine is paused (the window lost its focus,
// Escape) it pops in titled "PAUSED", its button reads "RESUME", and a quit button shows where
// the front end can quit; closing it resumes the game, and a game resumed otherwise closes it.
// It moves on the wall clock, since the game's clock stands still in a pause. Where the front
// end keeps the last levels as replays (the browser), a small button saves them.
//
//   {"type": "SettingsMenu", "_panel": "Canvas/Settings/Panel",
//    "_box": "Canvas/Settings/Panel/Box", "_openButton": "Canvas/Settings/Corner/Open",
//    "_title": "Canvas/Settings/Panel/Box/Title:Text",
//    "_doneLabel": "Canvas/Settings/Panel/Box/Done/Label:Text",
//    "_quitButton": "Canvas/Settings/Panel/Box/Quit",
//    "_saveReplayButton": "Canvas/Settings/Panel/Box/Save Replay"}
//
// Operations for buttons: OpenSettings, CloseSettings, QuitGame, SaveReplay.

#include <string>

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

namespace engine {
class Text;
}  // namespace engine

class SettingsMenu final : public engine::Component {
 public:
  static constexpr float kOpenSeconds = 0.25f;
  static constexpr float kCloseSeconds = 0.12f;

  // Only on the main menu.
  void OpenSettings();
  // In a pause, also resumes the game.
  void CloseSettings();
  // Asks the front end to end the game.
  void QuitGame();
  // Hands the front end the replays of the last levels, to save.
  void SaveReplay();
  bool IsOpen() const;
  bool ShowsPause() const { return _pauseMode; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void HideSettings();
  void OpenPause();
  void SetPauseMode(bool pause);
  engine::Routine Popping(bool opening);

  engine::Ref<engine::SceneObject> _panel;
  engine::Ref<engine::SceneObject> _box;
  engine::Ref<engine::SceneObject> _openButton;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _doneLabel;
  engine::Ref<engine::SceneObject> _quitButton;
  engine::Ref<engine::SceneObject> _saveReplayButton;
  std::string _pauseTitle = "PAUSED";  // the title's text when paused
  std::string _pauseDone = "RESUME";   // the done button's text when paused
  std::string _settingsTitle;  // what the texts read in the settings, kept on the first frame
  std::string _settingsDone;
  bool _closing = false;
  bool _pauseMode = false;
  CustomCoroutine<bool> _popping{this, &SettingsMenu::Popping};
  engine::Subscriptions _subscriptions;
};
