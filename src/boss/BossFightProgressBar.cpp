/*
 * Shows the duel's balance as a filled bar with a moving border, and the boss's picture beside it.
 * Game state events only trigger the slide in and out; the fight itself pushes the balance through
 * SetBarValue and the picture through SetBossIcon.
 */
#include "boss/BossFightProgressBar.h"

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

void BossFightProgressBar::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_playerBar", _playerBar, engine::Required);
  fields.Field("_bossIcon", _bossIcon, engine::Required);
  fields.Field("_border", _border, engine::Required);
  fields.Field("_animator", _animator, engine::Required);
}

void BossFightProgressBar::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (_statesManager) {
    _subscriptions.Subscribe(_statesManager->OnPrepareBossFight, this,
                             &BossFightProgressBar::Appear);
    _subscriptions.Subscribe(_statesManager->OnPostBossFight, this,
                             &BossFightProgressBar::Disappear);
    _subscriptions.Subscribe(_statesManager->OnDefeat, this, &BossFightProgressBar::Disappear);
  }
  // The width is read once, whether or not a states manager was found. Until then it is 0 and
  // SetBarValue keeps the border at the start.
  if (const engine::UiRect* rect = _playerBar->GetComponent<engine::UiRect>()) {
    _barWidth = rect->Box().Size().x;
  }
}

void BossFightProgressBar::SetBarValue(float percents) {
  const float share = engine::Clamp01(percents);
  _playerBar->SetFillAmount(share);
  engine::Vec2 position = _border->AnchoredPosition();
  // A bar 400 wide at a share of 0.25 puts the border at x = 100; its y is kept.
  position.x = _barWidth * share;
  _border->SetAnchoredPosition(position);
}

void BossFightProgressBar::SetBossIcon(const std::string& icon) {
  _bossIcon->SetPicture(icon);
  engine::UiRect* rect = _bossIcon->GetComponent<engine::UiRect>();
  // Read after SetPicture, so the size belongs to the new picture.
  const engine::Vec2 picture = _bossIcon->PictureSize();
  if (rect == nullptr || picture.y <= 0.0f) return;
  const float height = rect->Box().Size().y;
  // An icon 80 high with a 200 by 100 picture becomes 160 by 80.
  rect->SetSize(engine::Vec2(height * (picture.x / picture.y), height));
}

void BossFightProgressBar::Appear() {
  _animator->SetTrigger("Appear");
}

// Out in both outcomes; the delay is not used.
void BossFightProgressBar::Disappear(float /*delay*/) {
  _animator->SetTrigger("Disappear");
}
