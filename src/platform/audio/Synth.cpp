/*
 * Turns a recipe of tones into 16-bit samples plus an envelope of peak levels. Synthesise sizes a
 * float mix, lets AddTone add each tone into it, trims or fades the ends, scales the result to the
 * recipe's peak and converts it. The envelope is taken from the scaled samples, so LevelAt can
 * later tell how loud a stretch of the clip is without reading the samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/random/Random.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Every sound that does not loop fades in and out over this long, so its edges never click.
constexpr float kEdgeFade = 0.003f;

// The phase is counted in turns, from 0 up to 1, not in radians. The triangle starts at 1, crosses
// 0 at a quarter turn and reaches -1 at half; noise ignores the phase.
float Oscillate(Wave wave, float phase, Random& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Noise:
      return noise.Range(-1.0f, 1.0f);
  }
  return 0;
}

// Moves by equal ratios, which the ear hears as an even slide: from 200 to 800 Hz, halfway is 400
// and not 500. A ratio needs both ends above zero, otherwise the move is linear.
float Glide(float from, float to, float share) {
  if (from <= 0 || to <= 0) return from + (to - from) * share;
  return from * std::pow(to / from, share);
}

// Adds one tone into the mix; the noise source is seeded by the tone's place in the recipe, so a
// sound is the same in every run.
void AddTone(const Tone& tone, std::uint32_t index, bool loop, int sampleRate,
             std::vector<float>& mix) {
  Random noise(0x50D + index);
  // A loop's tones sound all through it, at a steady level but for the tremolo.
  const auto first = loop ? 0 : static_cast<std::size_t>(std::lround(tone.start * sampleRate));
  const auto count =
      loop ? mix.size() : static_cast<std::size_t>(std::lround(tone.length * sampleRate));
  const float rate = static_cast<float>(sampleRate);
  const float length = loop ? static_cast<float>(count) / rate : tone.length;
  // At most 30% of the tone, so short ones are not all release: 0.05 s gives 0.015 s, while 0.2 s
  // gives the full 0.02 s.
  const float release = loop ? 0.0f : std::min(0.02f, tone.length * 0.3f);
  double phase = 0;
  float lowpassed = 0;
  // Start and length are rounded separately and may together pass the end of the mix by a sample,
  // hence the second check.
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float share = t / length;
    float hz = Glide(tone.fromHz, tone.toHz, share);
    if (tone.vibratoHz > 0) {
      hz *= std::exp2(tone.vibratoSemitones / 12.0f * std::sin(kTwoPi * tone.vibratoHz * t));
    }
    float sample = Oscillate(tone.wave, static_cast<float>(phase), noise);
    // The phase is summed up step by step instead of computed from t, so a gliding or wavering
    // pitch bends the wave without a jump.
    phase += hz / rate;
    phase -= std::floor(phase);
    if (tone.lowpassFromHz > 0) {
      const float corner = Glide(tone.lowpassFromHz, tone.lowpassToHz, share);
      // One-pole filter: each sample moves the output by this share of the remaining distance. A
      // 1000 Hz corner at 44100 samples a second gives about 0.13; a lower corner gives less and a
      // duller sound.
      const float alpha = 1.0f - std::exp(-kTwoPi * corner / rate);
      lowpassed += alpha * (sample - lowpassed);
      sample = lowpassed;
    }
    float level = tone.gain;
    if (!loop) {
      if (tone.attack > 0 && t < tone.attack) level *= t / tone.attack;
      // The decay counts from the end of the attack: at a decay of 10, the level is down to about
      // 37% after another 0.1 s.
      if (tone.decay > 0 && t > tone.attack) level *= std::exp(-tone.decay * (t - tone.attack));
      if (release > 0 && tone.length - t < release) level *= (tone.length - t) / release;
    }
    if (tone.tremoloHz > 0) {
      // Swings between full level and 1 - tremoloDepth, starting at full: a depth of 0.4 goes from
      // 1 down to 0.6 and back.
      level *= 1.0f - tone.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * tone.tremoloHz * t));
    }
    mix[first + i] += sample * level;
  }
}

}  // namespace

float SoundClip::Duration() const {
  return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
}

float SoundClip::Peak() const {
  return envelope.empty() ? 0.0f : *std::max_element(envelope.begin(), envelope.end());
}

float SoundClip::LevelAt(float seconds, float window) const {
  if (envelope.empty() || seconds < 0) return envelope.empty() ? 0.0f : envelope.front();
  const auto blocks = static_cast<std::ptrdiff_t>(envelope.size());
  auto first = static_cast<std::ptrdiff_t>(seconds / kEnvelopeBlock);
  // One block more than the window fills, because it may begin inside a block: 2.5 blocks from
  // position 1.8 end at 4.3 and touch blocks 1 to 4.
  const auto span = static_cast<std::ptrdiff_t>(std::ceil(window / kEnvelopeBlock)) + 1;
  if (!loop && first >= blocks) return 0;
  float level = 0;
  for (std::ptrdiff_t i = 0; i < span; ++i) {
    std::ptrdiff_t block = first + i;
    if (loop) {
      // A loop reads on from its beginning; the empty envelope was already answered above, so
      // blocks is not zero here.
      block %= blocks;
    } else if (block >= blocks) {
      break;
    }
    level = std::max(level, envelope[static_cast<std::size_t>(block)]);
  }
  return level;
}

SoundClip Synthesise(const SoundRecipe& recipe, int sampleRate) {
  // A loop is made twice over and the second turn kept: by then every filter has settled, so the
  // end joins the start.
  float length = recipe.loop ? 2.0f * recipe.loopLength : 0.0f;
  if (!recipe.loop) {
    for (const Tone& tone : recipe.tones) length = std::max(length, tone.start + tone.length);
  }
  std::vector<float> mix(static_cast<std::size_t>(std::lround(length * sampleRate)), 0.0f);
  for (std::size_t i = 0; i < recipe.tones.size(); ++i) {
    AddTone(recipe.tones[i], static_cast<std::uint32_t>(i), recipe.loop, sampleRate, mix);
  }
  if (recipe.loop)
    mix.erase(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(mix.size() / 2));

  if (!recipe.loop) {
    // At most half the clip, so that the fade in and the fade out never overlap.
    const auto fade = std::min(mix.size() / 2, static_cast<std::size_t>(kEdgeFade * sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
      const float share = static_cast<float>(i) / static_cast<float>(fade);
      mix[i] *= share;
      mix[mix.size() - 1 - i] *= share;
    }
  }
  float loudest = 0;
  for (const float sample : mix) loudest = std::max(loudest, std::abs(sample));
  // Brings the loudest sample to the recipe's peak, so tone gains count only relative to each
  // other: a loudest of 1.6 and a peak of 0.8 scale by 0.5. A silent mix gets 0 instead of a
  // division by zero.
  const float scale = loudest > 0 ? std::clamp(recipe.peak, 0.0f, 1.0f) / loudest : 0.0f;

  SoundClip clip;
  clip.sampleRate = sampleRate;
  clip.loop = recipe.loop;
  clip.samples.reserve(mix.size());
  const auto block = static_cast<std::size_t>(SoundClip::kEnvelopeBlock * sampleRate);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float sample = mix[i] * scale;
    // With the peak held to 1 at most, the product stays within 32767 either way and fits 16 bits.
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(sample * 32767.0f)));
    // The very first sample opens a block, so back() below has an element to update.
    if (i % block == 0) clip.envelope.push_back(0);
    clip.envelope.back() = std::max(clip.envelope.back(), std::abs(sample));
  }
  return clip;
}

}  // namespace engine
