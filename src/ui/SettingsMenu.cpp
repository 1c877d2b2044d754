#include "ui/SettingsMenu.h"

#include <algorithm>

#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr float kSmallest = 0.6f;

// From 0 to 1 with an overshoot of about a tenth before it settles.
float BackOut(float t) {
  constexpr float kC1 = 1.70158f;
  constexpr float kC3 = kC1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + kC3 * u * u * u + kC1 * u * u;
}

}  // namespace

void SettingsMenu::OpenSettings() {
  if (IsOpen() && !_closing) return;
  if (GameStatesManager::Instance && GameStatesManager::Instance->State() != GameState::MainMenu) {
    return;
  }
  _panel->SetActive(true);
  _popping.Start(true);
}

void SettingsMenu::CloseSettings() {
  if (!IsOpen() || _closing) return;
  _popping.Start(false);
}

bool SettingsMenu::IsOpen() const {
  return _panel && _panel->ActiveSelf();
}

void SettingsMenu::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_panel", _panel, engine::Required);
  fields.Field("_box", _box, engine::Required);
  fields.Field("_openButton", _openButton, engine::Required);
}

void SettingsMenu::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &SettingsMenu::HideSettings);
}

void SettingsMenu::HideSettings() {
  _popping.Stop();
  _closing = false;
  _panel->SetActive(false);
  _openButton->SetActive(false);
}

engine::Routine SettingsMenu::Popping(bool opening) {
  _closing = !opening;
  const float duration = opening ? kOpenSeconds : kCloseSeconds;
  const engine::Vec3 from(opening ? kSmallest : _box->LocalScale().x);
  for (float elapsed = 0; elapsed < duration; elapsed += GetEngine().GetTime().DeltaTime()) {
    const float t = elapsed / duration;
    const float scale =
        opening ? kSmallest + (1.0f - kSmallest) * BackOut(t) : from.x + (kSmallest - from.x) * t;
    _box->SetLocalScale(engine::Vec3(scale, scale, 1.0f));
    co_await engine::WaitFrame{};
  }
  _box->SetLocalScale(engine::Vec3(1.0f));
  if (!opening) _panel->SetActive(false);
  _closing = false;
}
