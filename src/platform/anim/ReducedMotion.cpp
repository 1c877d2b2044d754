/*
 * Keeps the setting in memory, read from the preferences once at construction; a change goes to
 * both.
 */
#include "platform/anim/ReducedMotion.h"

namespace engine {

// The system's default counts only while nothing is stored, and is not written back: a stored 0
// wins over a default of true.
ReducedMotion::ReducedMotion(Preferences& preferences, bool systemDefault)
    : _preferences(preferences),
      _enabled(preferences.GetInt(kPreference, systemDefault ? 1 : 0) != 0) {}

ReducedMotion& ReducedMotion::Of(Engine& engine) {
  if (ReducedMotion* system = engine.GetSystem<ReducedMotion>()) return *system;
  auto system =
      std::make_unique<ReducedMotion>(engine.GetPreferences(), engine.Settings().reducedMotion);
  ReducedMotion& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void ReducedMotion::SetEnabled(bool enabled) {
  _enabled = enabled;
  _preferences.SetInt(kPreference, enabled ? 1 : 0);
}

}  // namespace engine
