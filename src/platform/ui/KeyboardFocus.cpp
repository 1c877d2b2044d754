/*
 * Keeps the keyboard's pick as a reference to a component, not as an index, because the list of
 * targets is gathered anew for each step and each query. A pick therefore survives a reordering of
 * the list, and one absent from it reads as no pick. The list itself is only scratch space.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <memory>

#include "platform/ui/KeyFocus.h"

namespace engine {

KeyboardFocus& KeyboardFocus::Of(Engine& engine) {
  if (KeyboardFocus* system = engine.GetSystem<KeyboardFocus>()) return *system;
  auto system = std::make_unique<KeyboardFocus>();
  // Taken before the move, which leaves `system` null.
  KeyboardFocus& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void KeyboardFocus::Step(const Engine& engine, int direction) {
  LookAtTargets(engine);
  if (_targets.empty() || direction == 0) {
    Drop();
    return;
  }
  const auto count = static_cast<int>(_targets.size());
  const auto at = std::find_if(_targets.begin(), _targets.end(),
                               [this](const FocusTarget& t) { return t.focus == _picked.Get(); });
  int next = direction > 0 ? 0 : count - 1;
  if (at != _targets.end()) {
    // Adding the count keeps the remainder from going negative: with three targets, stepping back
    // from index 0 gives (0 - 1 + 3) % 3 = 2, the last.
    next = (static_cast<int>(at - _targets.begin()) + (direction > 0 ? 1 : -1) + count) % count;
  }
  _picked = _targets[static_cast<std::size_t>(next)].focus;
}

std::optional<FocusTarget> KeyboardFocus::Picked(const Engine& engine) const {
  const KeyFocus* picked = _picked.Get();
  if (picked == nullptr) return std::nullopt;
  LookAtTargets(engine);
  for (const FocusTarget& target : _targets) {
    if (target.focus == picked) return target;
  }
  return std::nullopt;
}

void KeyboardFocus::LookAtTargets(const Engine& engine) const {
  _targets.clear();
  if (const UiSystem* ui = engine.GetSystem<UiSystem>()) ui->FocusTargets(_targets);
}

}  // namespace engine
