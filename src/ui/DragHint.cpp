/*
 * Starts the hint on the level's start event and then polls the pointer each frame until a drag or
 * the time limit ends it. Show resets the timer and the press tracking, and _showing gates both
 * the polling and Hide.
 */
#include "ui/DragHint.h"

#include <cmath>

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Fields.h"
#include "platform/time/Time.h"

void DragHint::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_animator", _animator, engine::Required);
  fields.Field("_duration", _duration, engine::Range{0.01, 600});
  fields.Field("_lastLevel", _lastLevel);
  fields.Field("_dragShare", _dragShare, engine::kFraction);
}

void DragHint::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &DragHint::Show);
}

void DragHint::Show() {
  const LevelManager* levels = LevelManager::Instance.Get();
  // Without a LevelManager the hint shows on whatever level is running.
  if (levels != nullptr && levels->CurrentLevel() > _lastLevel) return;
  _showing = true;
  _shownFor = 0;
  _tracking = false;
  if (_animator) _animator->SetTrigger("Appear");
}

void DragHint::Hide() {
  if (!_showing) return;
  _showing = false;
  if (_animator) _animator->SetTrigger("Disappear");
}

void DragHint::OnFrame() {
  if (!_showing) return;
  _shownFor += GetTime().DeltaTime();
  if (Dragged() || _shownFor >= _duration) Hide();
}

// The finger that tapped the start may stay down and drag at once: a press is taken up wherever
// the pointer is held when first seen.
bool DragHint::Dragged() {
  const engine::Input& input = GetEngine().GetInput();
  if (!input.PointerHeld()) {
    // Lifting the finger drops the start point, so separate short touches do not add up to a drag.
    _tracking = false;
    return false;
  }
  const engine::Vec2 at = input.PointerPosition();
  if (!_tracking) {
    _tracking = true;
    _pressedAt = at;
    return false;
  }
  // Measured from where the press was taken up, to either side: at 0.04, a screen 1000 wide needs
  // a shift of 40.
  return std::abs(at.x - _pressedAt.x) >= _dragShare * static_cast<float>(input.ScreenWidth());
}
