#include "player/UpgradeProgressBar.h"

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

void UpgradeProgressBar::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_progressLine", _progressLine, engine::Required);
  fields.Field("_animator", _animator, engine::Required);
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
