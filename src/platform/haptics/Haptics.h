#pragma once
// Short vibrations of the phone, for hits and wins. The front end gives the motor (in the browser
// `navigator.vibrate`, where it exists); without one, as on the desktop, nothing happens.
//
//   engine::Haptics::Of(GetEngine()).Vibrate({60, 40, 60});  // on, off, on, ... in milliseconds
//
// "Vibration" in the preferences (1 or 0, default 1) switches it on or off at once, and is kept.

#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/engine/Engine.h"

namespace engine {

class Haptics final : public EngineSystem {
 public:
  static constexpr std::string_view kPreference = "Vibration";  // fixed: a stored key
  // Longer patterns are cut: a phone's buzz is a cue, never a tune.
  static constexpr int kMaxPattern = 8;
  static constexpr int kMaxMilliseconds = 1000;

  // Runs a pattern of on and off times in milliseconds.
  using Motor = std::function<void(const int* pattern, int count)>;

  explicit Haptics(Preferences& preferences);
  // The engine's haptics, added without a motor on first use.
  static Haptics& Of(Engine& engine);

  void SetMotor(Motor motor) { _motor = std::move(motor); }
  bool HasMotor() const { return static_cast<bool>(_motor); }

  // Each time clamped to [0, kMaxMilliseconds]; nothing while vibration is off.
  void Vibrate(std::initializer_list<int> pattern);

  bool Enabled() const { return _enabled; }
  // Also writes "Vibration" to the preferences.
  void SetEnabled(bool enabled);

 private:
  Preferences& _preferences;
  Motor _motor;
  bool _enabled;
};

}  // namespace engine
