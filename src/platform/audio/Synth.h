#pragma once
// Sounds made by code: a sound is a few tones laid over one another, each an oscillator with a
// pitch glide, an envelope and an optional low-pass sweep. The game's sounds are recipes, turned
// into samples once at start-up, so the download carries no sound files.
//
//   SoundRecipe pop;
//   pop.tones.push_back({.wave = Wave::Sine, .length = 0.08f, .fromHz = 900, .toHz = 1500,
//                        .decay = 30});
//   SoundClip clip = Synthesise(pop);

#include <cstdint>
#include <vector>

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  float start = 0;        // seconds after the sound begins
  float length = 0.1f;    // seconds from the start of the attack to silence
  float attack = 0.004f;  // seconds of linear rise
  // The pitch glides exponentially from one to the other over the length (noise ignores it).
  float fromHz = 440;
  float toHz = 440;
  float gain = 1;
  // After the attack the level falls as exp(-decay * t); 0 holds it until the release.
  float decay = 0;
  // A one-pole low-pass whose corner glides over the length; 0 leaves the tone as it is.
  float lowpassFromHz = 0;
  float lowpassToHz = 0;
  // A slow wobble of the pitch (semitones) and of the level (share of it), for hums.
  float vibratoHz = 0;
  float vibratoSemitones = 0;
  float tremoloHz = 0;
  float tremoloDepth = 0;
};

struct SoundRecipe {
  std::vector<Tone> tones;
  // The loudest sample after mixing the tones; every sound is normalised to its own peak, so a
  // recipe's gains only set the balance of its tones.
  float peak = 0.7f;
  // A looping sound lasts exactly `loopLength` seconds with neither fade nor release, so its
  // tones must fit whole cycles into it to join seamlessly.
  bool loop = false;
  float loopLength = 0;
};

// Mono 16-bit samples and what the mixer needs to know of them.
struct SoundClip {
  static constexpr float kEnvelopeBlock = 0.01f;  // seconds per envelope entry

  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  bool loop = false;
  std::vector<float> envelope;  // the peak |sample| (0..1) of each block

  float Duration() const;
  float Peak() const;
  // The loudest the sound gets from `seconds` into it over the next `window` seconds (a looping
  // sound wraps round); 0 past the end of a sound that does not loop.
  float LevelAt(float seconds, float window) const;
};

inline constexpr int kSynthRate = 44100;

SoundClip Synthesise(const SoundRecipe& recipe, int sampleRate = kSynthRate);

}  // namespace engine
