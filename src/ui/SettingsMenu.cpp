/*
 * Runs one panel as both the settings and the pause menu. OnFrame compares the engine's pause with
 * what the panel shows and opens or closes it to match, while the buttons open it, close it or
 * resume the game. Popping does the scaling both ways, and _closing marks a panel that is still
 * active but on its way out. The start of the level cuts all this short through HideSettings.
 */
#include "ui/SettingsMenu.h"

#include <algorithm>

#include "core/GameStatesManager.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kSmallest = 0.6f;

// From 0 to 1 with an overshoot of about a tenth before it settles.
float BackOut(float t) {
  // The cubic starts at 0 and ends at 1: at t = 0.5, u is -0.5 and the result about 1.09, which
  // makes the box about 1.035 of its full size.
  constexpr float kC1 = 1.70158f;
  constexpr float kC3 = kC1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + kC3 * u * u * u + kC1 * u * u;
}

}  // namespace

void SettingsMenu::OpenSettings() {
  // A panel still shrinking counts as closed, so the button can bring it back.
  if (IsOpen() && !_closing) return;
  if (GameStatesManager::Instance && GameStatesManager::Instance->State() != GameState::MainMenu) {
    return;
  }
  _panel->SetActive(true);
  _popping.Start(true);
}

void SettingsMenu::CloseSettings() {
  // Stands before the early return, so the game resumes even if the panel is already closing.
  if (_pauseMode) GetEngine().SetPaused(false);
  if (!IsOpen() || _closing) return;
  _popping.Start(false);
}

void SettingsMenu::QuitGame() {
  GetEngine().RequestQuit();
}

void SettingsMenu::SaveReplay() {
  if (engine::ReplayRecorder* recorder = engine::ReplayRecorder::Of(GetEngine())) recorder->Save();
}

bool SettingsMenu::IsOpen() const {
  // Stays true while the panel shrinks, which is why callers also look at _closing.
  return _panel && _panel->ActiveSelf();
}

void SettingsMenu::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_panel", _panel, engine::Required);
  fields.Field("_box", _box, engine::Required);
  fields.Field("_openButton", _openButton, engine::Required);
  fields.Field("_title", _title);
  fields.Field("_doneLabel", _doneLabel);
  fields.Field("_quitButton", _quitButton);
  fields.Field("_saveReplayButton", _saveReplayButton);
  fields.Field("_pauseTitle", _pauseTitle);
  fields.Field("_pauseDone", _pauseDone);
}

void SettingsMenu::OnFirstFrame() {
  if (_saveReplayButton) {
    const engine::ReplayRecorder* recorder = engine::ReplayRecorder::Of(GetEngine());
    _saveReplayButton->SetActive(recorder != nullptr && recorder->CanSave());
  }
  // The scene's own texts are kept before pause mode can overwrite them, and before the return
  // below, so they are there even without a manager.
  if (_title) _settingsTitle = _title->GetText();
  if (_doneLabel) _settingsDone = _doneLabel->GetText();
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &SettingsMenu::HideSettings);
}

// The pause follows the engine, whoever paused or resumed it.
void SettingsMenu::OnFrame() {
  const bool paused = GetEngine().Paused();
  // Also true for open settings: the pause takes the panel over.
  if (paused && (!IsOpen() || _closing || !_pauseMode)) {
    OpenPause();
  } else if (!paused && _pauseMode && IsOpen() && !_closing) {
    _popping.Start(false);
  }
}

void SettingsMenu::HideSettings() {
  _popping.Stop();
  // A stopped Popping does not reach its own reset of _closing, so it is done here.
  _closing = false;
  _panel->SetActive(false);
  _openButton->SetActive(false);
  SetPauseMode(false);
}

void SettingsMenu::OpenPause() {
  SetPauseMode(true);
  // Read before SetActive, which would make a hidden panel look open. Settings already open just
  // change their texts, without a second pop.
  const bool wasOpen = IsOpen() && !_closing;
  _panel->SetActive(true);
  if (!wasOpen) _popping.Start(true);
}

void SettingsMenu::SetPauseMode(bool pause) {
  _pauseMode = pause;
  if (_title) _title->SetText(pause ? _pauseTitle : _settingsTitle);
  if (_doneLabel) _doneLabel->SetText(pause ? _pauseDone : _settingsDone);
  if (_quitButton) _quitButton->SetActive(pause && GetEngine().Settings().canQuit);
}

engine::Routine SettingsMenu::Popping(bool opening) {
  _closing = !opening;
  const float duration = opening ? kOpenSeconds : kCloseSeconds;
  // Closing starts from the current scale, so a box caught half-way through opening does not jump.
  const engine::Vec3 from(opening ? kSmallest : _box->LocalScale().x);
  for (float elapsed = 0; elapsed < duration; elapsed += GetEngine().GetTime().RealFrameTime()) {
    const float t = elapsed / duration;
    const float scale =
        opening ? kSmallest + (1.0f - kSmallest) * BackOut(t) : from.x + (kSmallest - from.x) * t;
    _box->SetLocalScale(engine::Vec3(scale, scale, 1.0f));
    co_await engine::WaitFrame{};
  }
  // Closing also restores full size, but the panel is hidden before the next wait. The texts
  // change back after that, out of sight.
  _box->SetLocalScale(engine::Vec3(1.0f));
  _closing = false;
  if (!opening) {
    _panel->SetActive(false);
    SetPauseMode(false);
  }
}
