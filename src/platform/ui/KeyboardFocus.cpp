#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <memory>

#include "platform/input/Input.h"
#include "platform/ui/KeyFocus.h"

namespace engine {

KeyboardFocus& KeyboardFocus::Of(Engine& engine) {
  if (KeyboardFocus* system = engine.GetSystem<KeyboardFocus>()) return *system;
  auto system = std::make_unique<KeyboardFocus>();
  KeyboardFocus& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void KeyboardFocus::Step(Engine& engine, int direction) {
  const UiSystem* ui = engine.GetSystem<UiSystem>();
  if (ui != nullptr) ui->FocusTargets(_targets);
  // A button slid out of sight (the in-game restart before the level starts) is not picked.
  const Input& input = engine.GetInput();
  std::erase_if(_targets, [&](const FocusTarget& target) {
    return target.centre.x < 0 || target.centre.y < 0 ||
           target.centre.x > static_cast<float>(input.ScreenWidth()) ||
           target.centre.y > static_cast<float>(input.ScreenHeight());
  });
  if (ui == nullptr || _targets.empty() || direction == 0) {
    Drop();
    return;
  }
  const auto count = static_cast<int>(_targets.size());
  const auto at = std::find_if(_targets.begin(), _targets.end(),
                               [this](const FocusTarget& t) { return t.focus == _picked.Get(); });
  int next = direction > 0 ? 0 : count - 1;
  if (at != _targets.end()) {
    next = (static_cast<int>(at - _targets.begin()) + (direction > 0 ? 1 : -1) + count) % count;
  }
  _picked = _targets[static_cast<std::size_t>(next)].focus;
}

std::optional<FocusTarget> KeyboardFocus::Picked(const Engine& engine) const {
  const KeyFocus* picked = _picked.Get();
  const UiSystem* ui = engine.GetSystem<UiSystem>();
  if (picked == nullptr || ui == nullptr) return std::nullopt;
  ui->FocusTargets(_targets);
  for (const FocusTarget& target : _targets) {
    if (target.focus == picked) return target;
  }
  return std::nullopt;
}

}  // namespace engine
