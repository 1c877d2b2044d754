#include "player/UpgradeProgressBar.h"

#include <cstdio>
#include <string>

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/UpgradeManager.h"

void UpgradeProgressBar::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_progressLine", _progressLine, engine::Required);
  fields.Field("_animator", _animator, engine::Required);
  fields.Field("_levelLabel", _levelLabel);
}

void UpgradeProgressBar::OnFirstFrame() {
  if (GameStatesManager* states = GameStatesManager::Require(*this)) {
    _subscriptions.Subscribe(states->OnStartLevel, this, &UpgradeProgressBar::Show);
    _subscriptions.Subscribe(states->OnPrepareBossFight, this, &UpgradeProgressBar::Hide);
  }
  if (_progressLine) _progressLine->SetFillAmount(0);
  if (const auto* camera = GetEngine().FindComponent<engine::Camera>()) {
    _mainCamera = &camera->Object();
  }
  SetParentScale(0);
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    _subscriptions.Subscribe(upgrades->OnUpgrading, this, &UpgradeProgressBar::ShowLevel);
    ShowLevel(upgrades->UpgradeLevel());
  }
}

// Written on a change of level only, and short enough to stay in the string's own buffer.
void UpgradeProgressBar::ShowLevel(std::int32_t upgradeLevel) {
  if (!_levelLabel) return;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "LV %d", static_cast<int>(upgradeLevel) + 1);
  _levelLabel->SetText(std::string(text, static_cast<std::size_t>(length)));
}

void UpgradeProgressBar::OnFrame() {
  if (const engine::SceneObject* camera = _mainCamera.Get()) {
    Object().SetRotation(engine::LookRotation(camera->Forward()));
  }
}

// Showing and hiding within one frame: the later call wins, the earlier trigger is dropped.
void UpgradeProgressBar::Show() {
  SetParentScale(1);
  if (!_animator) return;
  _animator->ResetTrigger("Disappear");
  _animator->SetTrigger("Appear");
}

void UpgradeProgressBar::Hide() {
  if (!_animator) return;
  _animator->ResetTrigger("Appear");
  _animator->SetTrigger("Disappear");
}

void UpgradeProgressBar::UpgradeLevel() {
  if (_animator) _animator->SetTrigger("Increase");
}

void UpgradeProgressBar::SetProgress(float progress, bool toShake) {
  if (_progressLine) _progressLine->SetFillAmount(progress);
  if (toShake && _animator) _animator->SetTrigger("Shake");
}

void UpgradeProgressBar::SetParentScale(float scale) {
  if (engine::SceneObject* parent = Object().Parent()) parent->SetLocalScale(engine::Vec3(scale));
}
