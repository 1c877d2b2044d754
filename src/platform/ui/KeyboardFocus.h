#pragma once
// The button the keyboard has picked on the screen shown. Tab and Shift+Tab step through the
// elements a press would reach now (UiSystem::FocusTargets, in their focus order), round and
// round; Space or Enter then press the pick, and without one the screen's first key-tap target
// (KeyFocus). A pick that has left the screen (its panel closed, another screen came) counts as
// none, and the next Tab starts from the first again; using the pointer drops it.
//
//   engine::KeyboardFocus::Of(engine).Step(engine, +1);  // Tab
//   if (const auto* focus = engine.GetSystem<engine::KeyboardFocus>()) focus->Picked(engine);

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace engine {

class KeyboardFocus final : public EngineSystem {
 public:
  // The engine's, added on first use.
  static KeyboardFocus& Of(Engine& engine);

  // +1 for Tab, -1 for Shift+Tab: the element after (before) the pick; without a pick on the
  // screen, the first (last). Nothing to press drops the pick.
  void Step(const Engine& engine, int direction);
  void Drop() { _picked.Reset(); }
  // The picked element while a press still reaches it.
  std::optional<FocusTarget> Picked(const Engine& engine) const;

 private:
  // The targets a press reaches now, into _targets.
  void LookAtTargets(const Engine& engine) const;

  Ref<const KeyFocus> _picked;
  mutable std::vector<FocusTarget> _targets;  // kept between looks, so a look takes no heap
};

}  // namespace engine
