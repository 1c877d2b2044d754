/*
 * Drives a world-space progress bar from game and upgrade events. The first frame subscribes to
 * level start, boss preparation and level changes, and records the camera and the label's resting
 * place. From then on the events set triggers and text, while callers push the fill through
 * SetProgress. After each frame's animations OnAnimated turns the bar and then refits the label,
 * in that order, as the fit is measured on the turned panel.
 */
#include "player/UpgradeProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "player/UpgradeManager.h"

void UpgradeProgressBar::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_progressLine", _progressLine, engine::Required);
  fields.Field("_animator", _animator, engine::Required);
  fields.Field("_levelLabel", _levelLabel);
  fields.Field("_labelMargin", _labelMargin, engine::Range{0, 1000});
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
  // Zero scale hides the bar without deactivating it; Show brings it back to 1.
  SetParentScale(0);
  if (_levelLabel) {
    _labelRect = _levelLabel->GetComponent<engine::UiRect>();
    // Taken before the label has ever been slid, since every later fit starts from this place.
    if (_labelRect) _labelHome = _labelRect->AnchoredPosition();
  }
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    // Must be set before ShowLevel runs: with the initial -1, level 0 would already count as the
    // top and read "MAX".
    _topLevel = upgrades->UpgradesCount();
    _subscriptions.Subscribe(upgrades->OnUpgrading, this, &UpgradeProgressBar::ShowLevel);
    ShowLevel(upgrades->UpgradeLevel());
  }
}

// Written on a change of level only, and short enough to stay in the string's own buffer.
void UpgradeProgressBar::ShowLevel(std::int32_t upgradeLevel) {
  if (!_levelLabel) return;
  // With a top level of 3, level 2 reads "LV 3" and level 3 reads "MAX".
  if (upgradeLevel >= _topLevel) {
    _levelLabel->SetText("MAX");
    return;
  }
  // Room for "LV ", a sign, ten digits and the terminator, 15 bytes, so the returned length never
  // passes the end of the buffer.
  char text[16];
  const int length = std::snprintf(text, sizeof text, "LV %d", static_cast<int>(upgradeLevel) + 1);
  _levelLabel->SetText(std::string(text, static_cast<std::size_t>(length)));
}

void UpgradeProgressBar::OnAnimated() {
  if (const engine::SceneObject* camera = _mainCamera.Get()) {
    // Takes the camera's viewing direction rather than aiming at its position, which keeps the
    // panel parallel to the screen even when the bar is off centre.
    Object().SetRotation(engine::LookRotation(camera->Forward()));
  }
  KeepLabelInSafeArea();
}

// The bar faces the camera squarely, so its panel lies parallel to the screen and a canvas unit
// spans the same pixels anywhere on it: the label's ends, seen at its home, say how far to slide.
void UpgradeProgressBar::KeepLabelInSafeArea() {
  engine::UiRect* rect = _labelRect.Get();
  const engine::SceneObject* cameraObject = _mainCamera.Get();
  const auto* canvas = GetComponent<engine::WorldCanvas>();
  const engine::Camera* camera =
      cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  if (rect == nullptr || camera == nullptr || canvas == nullptr) return;
  // Back to home before measuring; otherwise last frame's slide would be measured too and the
  // shift would feed on itself. The early return further down therefore leaves the label at home.
  rect->SetAnchoredPosition(_labelHome);
  const engine::UiBox box = rect->Box();
  const engine::Mat4 panelToWorld = Object().LocalToWorld();
  const float unit = canvas->UnitSize();
  const engine::Input& input = GetEngine().GetInput();
  const engine::Vec2 screen(static_cast<float>(input.ScreenWidth()),
                            static_cast<float>(input.ScreenHeight()));
  const auto onScreen = [&](float x) {
    // The panel is the plane z = 0 of this object, and the label's x and y are in canvas units,
    // which UnitSize turns into local ones.
    const engine::Vec4 world = panelToWorld * engine::Vec4(x * unit, box.Centre().y * unit, 0, 1);
    return camera->WorldToScreenPoint(engine::Vec3(world), screen);
  };
  const engine::Vec3 left = onScreen(box.min.x);
  const float pixelsPerUnit = (onScreen(box.max.x).x - left.x) / box.Size().x;
  // Written as a negated test so that NaN from a label of zero width is caught as well as the 0
  // that a zero parent scale gives. The shift is divided by this value below.
  if (left.z <= 0 || !(pixelsPerUnit > 0)) return;  // hidden, or behind the camera
  const engine::PixelRect& safe = input.SafeArea();
  const float margin = _labelMargin * pixelsPerUnit;
  const float tooFarLeft = safe.x + margin - left.x;
  const float tooFarRight = left.x + box.Size().x * pixelsPerUnit - (safe.x + safe.width - margin);
  // At 2 pixels per unit a margin of 8 is 16 pixels. With the safe area starting at 0 and the
  // label's left end at 4, tooFarLeft is 12 and the label moves 6 units right. If both ends
  // overrun, the left one decides.
  const float shift = tooFarLeft > 0 ? tooFarLeft : -std::max(tooFarRight, 0.0f);
  rect->SetAnchoredPosition(_labelHome + engine::Vec2(shift / pixelsPerUnit, 0));
}

// Showing and hiding within one frame: the later call wins, the earlier trigger is dropped.
void UpgradeProgressBar::Show() {
  SetParentScale(1);
  if (!_animator) return;
  _animator->ResetTrigger("Disappear");
  _animator->SetTrigger("Appear");
}

// The parent's scale stays at 1, so only the animation takes the bar away.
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

// Scales the parent, not this object; without a parent it does nothing.
void UpgradeProgressBar::SetParentScale(float scale) {
  if (engine::SceneObject* parent = Object().Parent()) parent->SetLocalScale(engine::Vec3(scale));
}
