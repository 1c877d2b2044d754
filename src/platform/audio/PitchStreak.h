#pragma once
// The pitch of a sound that climbs while it repeats quickly: every play within `window` seconds
// of the one before goes a step higher, up to a ceiling; a pause starts again from the bottom.
// Absorb pops use it, so a quick run of swallowed pieces rings up a scale.
//
//   PitchStreak _popPitch;
//   audio.Play("pop", 1, _popPitch.Next(time.Now()));

namespace engine {

class PitchStreak {
 public:
  struct Settings {
    float window = 0.35f;        // seconds between plays that still count as one streak
    float stepSemitones = 1.0f;  // how much higher each play in a streak is
    int maxSteps = 12;           // the ceiling, in steps
  };

  PitchStreak() = default;
  explicit PitchStreak(Settings settings) : _settings(settings) {}

  // The pitch (a rate: 1 is the sound as made) of a play at game time `now`.
  float Next(double now);
  int Steps() const { return _steps; }

 private:
  Settings _settings;
  int _steps = 0;
  double _last = 0;
  bool _started = false;
};

// A rate that raises (or, negative, lowers) a sound by so many semitones.
float SemitonesToPitch(float semitones);

}  // namespace engine
