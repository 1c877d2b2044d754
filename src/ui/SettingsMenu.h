#pragma once
// The main menu's settings: a button that opens a panel, and the panel, which pops in over
// everything and closes with its own button or a tap beside it. The panel catches every tap
// while it is open, and its button lies over the level's tap image, so neither the tap that
// opens it nor the one that closes it starts the level. Once the level starts both are gone.
//
//   {"type": "SettingsMenu", "_panel": "Canvas/Settings/Panel",
//    "_box": "Canvas/Settings/Panel/Box", "_openButton": "Canvas/Settings/Corner/Open"}
//
// Operations for buttons: OpenSettings, CloseSettings.

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class SettingsMenu final : public engine::Component {
 public:
  static constexpr float kOpenSeconds = 0.25f;
  static constexpr float kCloseSeconds = 0.12f;

  // Only on the main menu.
  void OpenSettings();
  void CloseSettings();
  bool IsOpen() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  void HideSettings();
  engine::Routine Popping(bool opening);

  engine::Ref<engine::SceneObject> _panel;
  engine::Ref<engine::SceneObject> _box;
  engine::Ref<engine::SceneObject> _openButton;
  bool _closing = false;
  CustomCoroutine<bool> _popping{this, &SettingsMenu::Popping};
  engine::Subscriptions _subscriptions;
};
