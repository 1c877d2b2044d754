#pragma once
// "Reduced motion", for players whom movement on the screen troubles: with it on, the game keeps
// its camera still (no shakes or punches), shows a hit by a short flash instead of a spin, throws
// half the confetti, slower, and flashes nothing more than three times a second.
//
//   if (engine::ReducedMotion::Of(GetEngine()).Enabled()) ...
//
// Kept in the preferences as "ReducedMotion" (1 or 0) once the player has switched it; until then
// it follows the system's setting, which the front end gives (the browser's
// prefers-reduced-motion).

#include <string_view>

#include "platform/engine/Engine.h"

namespace engine {

class ReducedMotion final : public EngineSystem {
 public:
  static constexpr std::string_view kPreference = "ReducedMotion";
  // The shortest time between two flashes: three a second at most.
  static constexpr float kFlashInterval = 1.0f / 3.0f;

  ReducedMotion(Preferences& preferences, bool systemDefault);
  // The engine's setting, added on first use with the engine's system default.
  static ReducedMotion& Of(Engine& engine);

  bool Enabled() const { return _enabled; }
  // Also writes "ReducedMotion" to the preferences.
  void SetEnabled(bool enabled);

 private:
  Preferences& _preferences;
  bool _enabled;
};

}  // namespace engine
