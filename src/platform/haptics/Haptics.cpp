/*
 * Turns a list of on and off times into one bounded call of the motor; the on/off switch is read
 * from the preferences once, at construction, and written back on each change.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>

namespace engine {

Haptics::Haptics(Preferences& preferences)
    : _preferences(preferences), _enabled(preferences.GetInt(kPreference, 1) != 0) {}

Haptics& Haptics::Of(Engine& engine) {
  if (Haptics* system = engine.GetSystem<Haptics>()) return *system;
  auto system = std::make_unique<Haptics>(engine.GetPreferences());
  Haptics& added = *system;
  engine.AddSystem(std::move(system));
  return added;
}

void Haptics::Vibrate(std::initializer_list<int> pattern) {
  if (!_enabled || !_motor || pattern.size() == 0) return;
  int times[kMaxPattern];
  int count = 0;
  for (const int time : pattern) {
    if (count == kMaxPattern) break;
    // Clamping keeps every entry in its place, so on and off still alternate: {60, -5, 2000}
    // becomes 60, 0, 1000.
    times[count++] = std::clamp(time, 0, kMaxMilliseconds);
  }
  _motor(times, count);
}

void Haptics::SetEnabled(bool enabled) {
  _enabled = enabled;
  _preferences.SetInt(kPreference, enabled ? 1 : 0);
}

}  // namespace engine
