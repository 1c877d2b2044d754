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

// A button slid out of sight (the in-game restart before the level starts, or once it ends) is
// not one to pick.
void KeyboardFocus::LookAtTargets(const Engine& engine) const {
  _targets.clear();
  const UiSystem* ui = engine.GetSystem<UiSystem>();
  if (ui == nullptr) return;
  ui->FocusTargets(_targets);
  const Input& input = engine.GetInput();
  const Vec2 screen(static_cast<float>(input.ScreenWidth()),
                    static_cast<float>(input.ScreenHeight()));
  std::erase_if(_targets, [&](const FocusTarget& target) {
    return glm::any(glm::lessThan(target.centre, Vec2(0.0f))) ||
           glm::any(glm::greaterThan(target.centre, screen));
  });
}

}  // namespace engine
