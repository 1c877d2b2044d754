/*
 * Counts quick repeats as steps and turns the steps into a playback rate, where 12 semitones
 * double it.
 */
#include "platform/audio/PitchStreak.h"

#include <algorithm>
#include <cmath>

namespace engine {

float PitchStreak::Next(double now) {
  // A clock that has gone backwards also starts over. With the default settings, plays at 0, 0.2
  // and 0.4 s give steps 0, 1 and 2, the last at a rate of about 1.122.
  const bool inStreak = _started && now >= _last && now - _last <= _settings.window;
  _steps = inStreak ? std::min(_steps + 1, _settings.maxSteps) : 0;
  _last = now;
  _started = true;
  return SemitonesToPitch(static_cast<float>(_steps) * _settings.stepSemitones);
}

float SemitonesToPitch(float semitones) {
  return std::exp2(semitones / 12.0f);
}

}  // namespace engine
